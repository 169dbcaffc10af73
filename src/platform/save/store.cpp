#include "platform/save/store.h"

#include <utility>

namespace quillon {

SaveBackend::~SaveBackend() = default;

std::string SaveBackend::last_error() const { return {}; }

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

std::string MemorySaveBackend::last_error() const {
    return failing_ ? "storage refused" : std::string();
}

SaveStore::SaveStore(std::unique_ptr<SaveBackend> backend, std::function<void(const std::string&)> log)
    : backend_(std::move(backend)), log_(std::move(log)) {
    // Without a backend the game still runs; it just saves nowhere that lasts.
    if (!backend_) backend_ = std::make_unique<MemorySaveBackend>();
}

void SaveStore::load_once() {
    if (loaded_) return;
    loaded_ = true;
    if (std::optional<std::string> text = backend_->load()) document_ = IniDocument::parse(*text);
}

void SaveStore::open() {
    load_once();
    ++depth_;
}

double SaveStore::read(std::string_view section, std::string_view key, double fallback) {
    load_once();
    return document_.get(section, key).value_or(fallback);
}

void SaveStore::write(std::string_view section, std::string_view key, double value) {
    load_once();
    if (document_.set(section, key, value)) changed_ = true;
}

void SaveStore::close() {
    if (depth_ == 0) return;
    if (--depth_ == 0 && changed_) store_changes();
}

void SaveStore::replace_with_defaults() {
    loaded_ = true;
    document_ = IniDocument{};
    changed_ = true;
}

void SaveStore::store_changes() {
    if (backend_->store(document_.serialize())) {
        changed_ = false;
        ++stores_;
        return;
    }
    if (failure_reported_) return;
    failure_reported_ = true;
    if (!log_) return;
    std::string reason = backend_->last_error();
    log_("save: cannot write " + backend_->describe() + (reason.empty() ? "" : ": " + reason) +
         "; progress is kept in memory only");
}

}  // namespace quillon
