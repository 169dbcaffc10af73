/*
 * Holds the save document in memory and brings its changes to a backend, on the caller's thread or
 * through one writer thread. Each real change raises version_; the outermost close compares it
 * with stored_ and either stores at once or puts a copy in the single slot waiting_, which
 * write_loop empties. record notes the outcome, and a failure's log line waits in pending_log_
 * until the game's thread prints it. The document, its version and the open depth belong to the
 * game's thread and take no lock; what the writer shares is guarded by mutex_.
 */
#include "platform/save/store.h"

#include <algorithm>
#include <utility>

namespace quillon {

SaveBackend::~SaveBackend() = default;

std::string SaveBackend::last_error() const { return {}; }

bool SaveBackend::owned() { return true; }

bool SaveBackend::take_over() { return owned(); }

std::string SaveBackend::held_elsewhere() const {
  return "another copy of the game is using " + describe() + "; this one plays without saving";
}

MemorySaveBackend::MemorySaveBackend(std::optional<std::string> text) : text_(std::move(text)) {}

std::optional<std::string> MemorySaveBackend::load() {
  ++loads_;
  return text_;
}

bool MemorySaveBackend::store(const std::string& text) {
  ++store_attempts_;
  if (failing_) return false;
  text_ = text;
  return true;
}

std::string MemorySaveBackend::describe() const { return "memory"; }

std::string MemorySaveBackend::last_error() const { return failing_ ? "storage refused" : std::string(); }

SaveStore::SaveStore(std::unique_ptr<SaveBackend> backend, std::function<void(const std::string&)> log, Writer writer)
    : backend_(std::move(backend)), log_(std::move(log)) {
  // Without a backend the game still runs; it just saves nowhere that lasts.
  if (!backend_) backend_ = std::make_unique<MemorySaveBackend>();
  // Started in the body, once the members that write_loop uses are built.
  if (writer == Writer::thread) writer_ = std::thread([this] { write_loop(); });
}

SaveStore::~SaveStore() {
  if (!writer_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    // Waits for documents already handed over; a write that no outermost close followed is not
    // stored here.
    done_.wait(lock, [this] { return !busy_ && !waiting_; });
    stopping_ = true;
  }
  wake_.notify_one();
  writer_.join();
}

void SaveStore::load_once() {
  if (loaded_) return;
  loaded_ = true;
  owns_save();  // before the load, which leaves the keeper's temporary file alone
  // Loading is not tried again: when the backend gives nothing, the document stays empty and reads
  // return their fallbacks.
  if (std::optional<std::string> text = backend_->load()) document_ = IniDocument::parse(*text);
}

void SaveStore::open() {
  load_once();
  report_pending();
  ++depth_;
}

double SaveStore::read(std::string_view section, std::string_view key, double fallback) {
  load_once();
  return document_.get(section, key).value_or(fallback);
}

void SaveStore::write(std::string_view section, std::string_view key, double value) {
  load_once();
  // Writing the value already held leaves the version alone, so the next close has nothing to
  // store.
  if (document_.set(section, key, value)) ++version_;
}

bool SaveStore::owns_save() {
  if (backend_->owned()) return true;
  if (!told_held_elsewhere_) {
    told_held_elsewhere_ = true;
    std::string sentence = backend_->held_elsewhere();
    {
      std::lock_guard lock(mutex_);
      held_elsewhere_ = sentence;
    }
    // Told outside the lock, since a callback may ask problem(), which takes the same mutex and
    // would deadlock.
    tell(sentence);
  }
  return false;
}

bool SaveStore::take_over() {
  if (depth_ > 0 || owns_save() || !backend_->take_over()) return false;
  // What this copy played was never written; the keeper's file is the truth.
  std::optional<std::string> text = backend_->load();
  document_ = text ? IniDocument::parse(*text) : IniDocument{};
  loaded_ = true;
  // The document just read counts as stored already: from version 7, all three counters become 8,
  // and a close stores nothing until a write makes it 9.
  ++version_;
  submitted_ = version_;
  {
    std::lock_guard lock(mutex_);
    stored_ = version_;
    held_elsewhere_.clear();
  }
  told_held_elsewhere_ = false;
  tell("the other copy of the game has quit: this one read " + backend_->describe() + " again and saves from now on");
  return true;
}

void SaveStore::tell(const std::string& sentence) {
  if (log_) log_("save: " + sentence);
  if (notice_) notice_(sentence);
}

void SaveStore::close() {
  if (depth_ == 0) return;
  if (--depth_ == 0) store_changes();
  // After the store, so that a failure on this thread is logged within the same close.
  report_pending();
}

void SaveStore::replace_with_defaults() {
  // Marked as loaded, or a later load_once would bring the old text back over the emptied
  // document.
  loaded_ = true;
  document_ = IniDocument{};
  ++version_;
}

int SaveStore::stores() const {
  std::lock_guard lock(mutex_);
  return stores_;
}

std::string SaveStore::problem() const {
  std::lock_guard lock(mutex_);
  return held_elsewhere_.empty() ? problem_ : held_elsewhere_;
}

void SaveStore::set_problem_listener(std::function<void(const std::string&)> listener) {
  // The writer thread copies the listener in record, so it is swapped under the lock. One set
  // after the first failure was reported is not called for it.
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void SaveStore::flush() {
  if (writer_.joinable()) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !busy_ && !waiting_; });
  }
  report_pending();
}

void SaveStore::store_changes() {
  if (!owns_save()) return;
  std::unique_lock lock(mutex_);
  if (version_ <= stored_) return;
  if (!writer_.joinable()) {
    // record takes the mutex itself, so it must be free before the call.
    lock.unlock();
    record(version_, backend_->store(document_.serialize()));
    return;
  }
  // A document already handed over is not handed over again, unless its store failed:
  // a close is then a retry, as it is without the thread.
  bool retry = version_ == submitted_ && last_failed_ && !busy_ && !waiting_;
  if (version_ == submitted_ && !retry) return;
  lock.unlock();
  // The document is copied without the lock, so the writer is not held up. Only this thread fills
  // waiting_, so the choice made above still holds afterwards.
  Job job{version_, document_};
  lock.lock();
  // With version 4 being written and 5 waiting, a close at 6 replaces 5, which is then never
  // written.
  waiting_ = std::move(job);
  submitted_ = version_;
  lock.unlock();
  wake_.notify_one();
}

void SaveStore::write_loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || waiting_; });
    // Stopping ends the loop only when nothing waits, so a document handed over before is still
    // stored.
    if (!waiting_) return;
    Job job = std::move(*waiting_);
    waiting_.reset();
    // Set under the same lock that empties waiting_, so flush cannot find both clear while a
    // document is in hand.
    busy_ = true;
    lock.unlock();
    bool stored = backend_->store(job.document.serialize());
    // Recorded before busy_ is cleared, so whoever waits on done_ then finds the outcome in place.
    record(job.version, stored);
    lock.lock();
    busy_ = false;
    done_.notify_all();
  }
}

void SaveStore::record(uint64_t version, bool stored) {
  std::function<void(const std::string&)> listener;
  std::string why;
  {
    std::lock_guard lock(mutex_);
    last_failed_ = !stored;
    if (stored) {
      stored_ = std::max(stored_, version);
      ++stores_;
      problem_.clear();
      return;
    }
    std::string reason = backend_->last_error();
    problem_ = reason.empty() ? "cannot write " + backend_->describe() : reason;
    // reported_ stays set after a later success, so a second run of failures updates problem_ but
    // is neither logged nor sent to the listener.
    if (reported_) return;
    reported_ = true;
    pending_log_ = "save: progress is not being saved: " + problem_ + "; it is kept in memory";
    listener = listener_;
    why = problem_;
  }
  if (listener) listener(why);
}

void SaveStore::report_pending() {
  std::string line;
  {
    std::lock_guard lock(mutex_);
    // The swap takes the line and leaves an empty one, so it is logged once, and outside the lock.
    line.swap(pending_log_);
  }
  if (!line.empty() && log_) log_(line);
}

}  // namespace quillon
