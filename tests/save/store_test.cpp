/*
 * Drives SaveStore against fake backends and checks both what it reads back and what text reaches
 * storage. A test hands the backend to the store, usually keeps a raw pointer to it, and then
 * opens, writes and closes. Writes change the document in memory, and the outermost close passes a
 * changed document to the backend. The first group stores within the close itself, so its results
 * can be checked at once. The SaveWriterThread group stores on another thread, so a test must
 * flush or destroy the store before it checks the final result.
 */
#include "platform/save/store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quillon {
namespace {

// A store over memory that remembers what it logged; the backend stays reachable.
struct MemoryStore {
  // The raw pointer is taken before the move, because `owned` is null afterwards. The store owns
  // the backend, so `backend` is valid only while the store lives. The log callback captures
  // `this`, so the object must stay where it was built.
  explicit MemoryStore(std::optional<std::string> text = std::nullopt) {
    auto owned = std::make_unique<MemorySaveBackend>(std::move(text));
    backend = owned.get();
    store = std::make_unique<SaveStore>(std::move(owned), [this](const std::string& line) { log.push_back(line); });
  }
  // One full open and close, so each call gives the store exactly one chance to reach the backend,
  // provided no outer open is active.
  void write_once(const std::string& section, const std::string& key, double value) {
    store->open();
    store->write(section, key, value);
    store->close();
  }

  MemorySaveBackend* backend;
  // Declared before `store`, so it is destroyed after it and the callback has a live vector for as
  // long as the store exists.
  std::vector<std::string> log;
  std::unique_ptr<SaveStore> store;
};

TEST(SaveStore, LoadsOnceAtTheFirstOpenAndReadsDefaultsForWhatIsMissing) {
  MemoryStore memory("[sec1]\ncoins=40\nenergy=inf\n");
  EXPECT_EQ(memory.backend->loads(), 0);
  EXPECT_FALSE(memory.store->is_open());
  memory.store->open();
  EXPECT_TRUE(memory.store->is_open());
  EXPECT_EQ(memory.store->read("sec1", "coins", 0), 40);
  // The key is present, but infinity is not accepted as a value, so the caller's default of 6
  // comes back.
  EXPECT_EQ(memory.store->read("sec1", "energy", 6), 6);
  EXPECT_EQ(memory.store->read("weight", "0", 300), 300);
  memory.store->close();
  memory.store->open();
  memory.store->close();
  EXPECT_EQ(memory.backend->loads(), 1);
  EXPECT_FALSE(memory.store->is_open());
}

TEST(SaveStore, MissingTextIsANewGame) {
  MemoryStore memory;
  memory.store->open();
  EXPECT_EQ(memory.store->read("daily", "day", -1), -1);
  memory.store->close();
  EXPECT_TRUE(memory.store->document().empty());
  // Opening and reading a missing save changes nothing, so the close does not even try to store.
  EXPECT_EQ(memory.backend->store_attempts(), 0);
}

TEST(SaveStore, StoresOnlyAtACloseAfterARealChange) {
  MemoryStore memory("[sec1]\ncoins=40\n");
  struct Step {
    const char* label;
    const char* key;
    double value;
    int stores_after;
  };
  // The rows build on each other: every step starts from the document the previous one left, and
  // `stores_after` is a running total. Minus zero for the absent char2 adds a key and raises the
  // total from 2 to 3; plain zero then equals what is held and leaves it at 3. Moving a row can
  // change the totals after it.
  const Step steps[] = {
      {"same value as loaded", "coins", 40, 0},
      {"new value", "coins", 41, 1},
      {"same value again", "coins", 41, 1},
      {"new key", "energy", 5, 2},
      {"minus zero where zero is not held", "char2", -0.0, 3},
      {"zero where minus zero was written", "char2", 0.0, 3},
      {"not a number for a missing key", "char3", std::nan(""), 3},
      {"bad name", "a=b", 1, 3},
  };
  for (const Step& step : steps) {
    memory.write_once("sec1", step.key, step.value);
    EXPECT_EQ(memory.store->stores(), step.stores_after) << step.label;
    EXPECT_EQ(memory.backend->store_attempts(), step.stores_after) << step.label;
  }
  // Keys keep the order in which they were first written, minus zero is written as plain 0, and
  // the NaN and the key with an equals sign left no trace.
  EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=41\nenergy=5\nchar2=0\n");
  EXPECT_TRUE(memory.log.empty());
}

TEST(SaveStore, NestedOpensStoreAtTheOutermostClose) {
  MemoryStore memory;
  memory.store->open();
  memory.store->write("sec1", "coins", 1);
  memory.store->open();
  memory.store->write("sec1", "energy", 2);
  // This ends only the inner open. Storing here would put a half-finished group of changes on
  // disk.
  memory.store->close();
  EXPECT_TRUE(memory.store->is_open());
  EXPECT_EQ(memory.store->stores(), 0);
  memory.store->close();
  EXPECT_EQ(memory.store->stores(), 1);
  EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=1\nenergy=2\n");

  // Surplus closes must not push the nesting count below zero. If they did, the next open would
  // not count as an outermost one and the write of 3 would not be stored at its close.
  memory.store->close();
  memory.store->close();
  EXPECT_FALSE(memory.store->is_open());
  memory.store->open();
  memory.store->write("sec1", "coins", 3);
  memory.store->close();
  EXPECT_EQ(memory.store->stores(), 2);
}

TEST(SaveStore, WriteOutsideAnOpenIsStoredAtTheNextClose) {
  MemoryStore memory;
  memory.store->write("sec1", "coins", 9);
  EXPECT_EQ(memory.store->read("sec1", "coins", 0), 9);
  EXPECT_EQ(memory.store->stores(), 0);
  // Nothing is written between this open and close. The change still pending from before the open
  // is what makes the close store, and the first open must not discard it.
  memory.store->open();
  memory.store->close();
  EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=9\n");
}

TEST(SaveStore, FailedStoresKeepProgressInMemoryLogOnceAndRetry) {
  MemoryStore memory("[sec1]\ncoins=1\n");
  memory.backend->fail_stores(true);
  // Four values, 2 to 5, mean four closes and four refused attempts. Each refusal leaves the new
  // value readable in memory and the backend's text at coins=1.
  for (int coins = 2; coins <= 5; ++coins) {
    memory.write_once("sec1", "coins", coins);
    EXPECT_EQ(memory.store->read("sec1", "coins", 0), coins);
  }
  EXPECT_EQ(memory.store->stores(), 0);
  EXPECT_EQ(memory.backend->store_attempts(), 4);
  EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=1\n");
  ASSERT_EQ(memory.log.size(), 1u);
  EXPECT_EQ(memory.log[0], "save: progress is not being saved: storage refused; it is kept in memory");
  EXPECT_EQ(memory.store->problem(), "storage refused");

  // A close with no new write still owes the disk the pending changes.
  memory.backend->fail_stores(false);
  memory.store->open();
  memory.store->close();
  EXPECT_EQ(memory.store->stores(), 1);
  EXPECT_EQ(*memory.backend->text(), "[sec1]\ncoins=5\n");
  EXPECT_EQ(memory.store->problem(), "") << "a store that succeeds again clears the problem";

  memory.backend->fail_stores(true);
  memory.write_once("sec1", "coins", 6);
  // The recovery cleared the problem but not the memory of having logged it: a later failure sets
  // the problem again without a second line.
  EXPECT_EQ(memory.log.size(), 1u);
  EXPECT_EQ(memory.store->problem(), "storage refused");
}

// Calling an empty std::function throws, so the failing close has to check for a callback before
// it reports.
TEST(SaveStore, WithoutALogCallbackFailuresAreSilent) {
  auto backend = std::make_unique<MemorySaveBackend>();
  backend->fail_stores(true);
  SaveStore store(std::move(backend));
  store.open();
  store.write("sec1", "coins", 1);
  store.close();
  EXPECT_EQ(store.read("sec1", "coins", 0), 1);
}

// With a null backend there is nothing to load or store, yet writes must outlive the close in
// memory: 5 is read back instead of the default 6.
TEST(SaveStore, WithoutABackendTheGameStillRuns) {
  SaveStore store(nullptr);
  store.open();
  EXPECT_EQ(store.read("sec1", "energy", 6), 6);
  store.write("sec1", "energy", 5);
  store.close();
  EXPECT_EQ(store.read("sec1", "energy", 6), 5);
}

TEST(SaveStore, ReplaceWithDefaultsStoresAnEmptyFile) {
  MemoryStore memory("[sec1]\ncoins=40\n");
  memory.store->open();
  memory.store->replace_with_defaults();
  EXPECT_EQ(memory.store->read("sec1", "coins", 0), 0);
  // The replacement empties the document at once but counts as an ordinary pending change, so
  // storage keeps the old text until the close.
  EXPECT_EQ(memory.store->stores(), 0);
  memory.store->close();
  EXPECT_EQ(memory.store->stores(), 1);
  EXPECT_EQ(*memory.backend->text(), "");
}

TEST(SaveStore, ReplaceWithDefaultsBeforeTheFirstOpenNeverReadsTheOldText) {
  MemoryStore memory("[sec1]\ncoins=40\n");
  memory.store->replace_with_defaults();
  memory.store->open();
  EXPECT_EQ(memory.store->read("sec1", "coins", 0), 0);
  memory.store->write("sec1", "energy", 6);
  memory.store->close();
  // Replacing stands in for the first load. If the open still loaded, coins=40 would return and be
  // stored beside energy.
  EXPECT_EQ(memory.backend->loads(), 0);
  EXPECT_EQ(*memory.backend->text(), "[sec1]\nenergy=6\n");
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// What a disk stored, in order; it outlives the store that owns the disk.
struct DiskLog {
  // Guards `stored`, which the writer thread appends to while the test thread may be copying it.
  std::mutex mutex;
  std::vector<std::string> stored;
};

// A disk that takes its time, and remembers every text it stored, in order.
class SlowBackend : public SaveBackend {
 public:
  explicit SlowBackend(std::chrono::milliseconds pause, std::shared_ptr<DiskLog> log = std::make_shared<DiskLog>())
      : pause_(pause), log_(std::move(log)) {}
  std::optional<std::string> load() override { return std::nullopt; }
  // The pause comes before the lock, so a test can read the log while a store is under way. The
  // failure flag is read after the pause, so a change made during it still decides that store.
  bool store(const std::string& text) override {
    std::this_thread::sleep_for(pause_);
    if (failing_) return false;
    std::lock_guard lock(log_->mutex);
    log_->stored.push_back(text);
    return true;
  }
  std::string describe() const override { return "slow disk"; }
  std::string last_error() const override { return "the slow disk refused it"; }
  // Returns a copy made under the lock, so the caller can walk it while the writer goes on.
  std::vector<std::string> stored() const {
    std::lock_guard lock(log_->mutex);
    return log_->stored;
  }
  void fail(bool failing) { failing_ = failing; }

 private:
  std::chrono::milliseconds pause_;
  std::shared_ptr<DiskLog> log_;
  // Atomic because the test thread sets it while the writer thread may be reading it.
  std::atomic<bool> failing_{false};
};

std::string coins_text(int coins) { return "[sec1]\ncoins=" + std::to_string(coins) + "\n"; }

TEST(SaveWriterThread, ACloseReturnsBeforeTheDiskIsDoneAndStoresKeepTheirOrder) {
  auto log = std::make_shared<DiskLog>();
  auto owned = std::make_unique<SlowBackend>(std::chrono::milliseconds(20), log);
  SlowBackend* disk = owned.get();
  {
    SaveStore store(std::move(owned), {}, SaveStore::Writer::thread);
    auto start = std::chrono::steady_clock::now();
    for (int coins = 1; coins <= 50; ++coins) {
      store.open();
      store.write("sec1", "coins", coins);
      store.close();
    }
    // If each close waited, fifty stores of 20 ms would take at least 1000 ms, twice this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500))
        << "fifty closes waited for a disk that takes 20 ms a store";
    EXPECT_LT(disk->stored().size(), 50u);
    // Destroying the store waits for the last document.
  }
  // No lock is needed now: the store and its writer are gone, and the shared pointer kept the log
  // alive. `disk` pointed into the destroyed store and must not be used here.
  std::vector<std::string> stored = log->stored;
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.back(), coins_text(50));
  // Starting below the first value lets one strict comparison reject repeats as well as reversals.
  // Gaps are fine: 1, 7, 50 would pass.
  int last = 0;
  for (const std::string& text : stored) {
    int coins = static_cast<int>(*IniDocument::parse(text).get("sec1", "coins"));
    EXPECT_GT(coins, last) << "an older document was written after a newer one";
    last = coins;
  }
  EXPECT_LT(stored.size(), 50u) << "documents still waiting are replaced by newer ones";
}

TEST(SaveWriterThread, FlushWaitsForTheLastStoreAndAnUnchangedCloseStoresNothing) {
  auto owned = std::make_unique<SlowBackend>(std::chrono::milliseconds(5));
  SlowBackend* disk = owned.get();
  SaveStore store(std::move(owned), {}, SaveStore::Writer::thread);
  store.open();
  store.write("sec1", "coins", 3);
  store.close();
  store.flush();
  EXPECT_EQ(disk->stored(), std::vector<std::string>{coins_text(3)});
  EXPECT_EQ(store.stores(), 1);
  store.open();
  store.write("sec1", "coins", 3);
  store.close();
  // Without this second flush, a needless store could still be waiting when the count is checked.
  store.flush();
  EXPECT_EQ(store.stores(), 1);
}

TEST(SaveWriterThread, AFailedStoreIsSaidOnceAndRetriedAtTheNextClose) {
  auto owned = std::make_unique<SlowBackend>(std::chrono::milliseconds(1));
  SlowBackend* disk = owned.get();
  // `log` and `told` are captured by reference, so both are declared before the store and outlive
  // it.
  std::vector<std::string> log;
  std::atomic<int> told{0};
  SaveStore store(
      std::move(owned), [&log](const std::string& line) { log.push_back(line); }, SaveStore::Writer::thread);
  store.set_problem_listener([&told](const std::string&) { ++told; });
  disk->fail(true);
  // Flushing in every round makes each failure finish before the next close. Otherwise waiting
  // documents could replace one another and fewer than three failures would occur.
  for (int coins = 1; coins <= 3; ++coins) {
    store.open();
    store.write("sec1", "coins", coins);
    store.close();
    store.flush();
  }
  EXPECT_EQ(store.problem(), "the slow disk refused it");
  EXPECT_EQ(told, 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "save: progress is not being saved: the slow disk refused it; it is kept in memory");
  disk->fail(false);
  store.open();
  store.close();
  store.flush();
  EXPECT_EQ(store.problem(), "");
  EXPECT_EQ(disk->stored(), std::vector<std::string>{coins_text(3)});
}

}  // namespace
}  // namespace quillon
