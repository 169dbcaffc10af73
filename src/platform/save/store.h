#pragma once

// The game's save store: open, read, write, close, as the game code expects.
//
// The document is loaded once, at the first open, and then lives in memory; writes
// change only that copy and the outermost close stores it, and only when a value
// really changed since the last store. The game writes through at every change (up
// to three small rewrites a second), so a close that changed nothing costs nothing.
//
// Storage never stops the game: when a store fails, the store says so once through the
// log callback, keeps the progress in memory and tries again at later closes. Opening
// twice before closing, or closing more often than opening, is a caller's mistake that
// is tolerated: opens nest, and a close without an open does nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/save/ini.h"

namespace quillon {

class SaveBackend {
public:
    virtual ~SaveBackend();

    // The stored text, or nothing when there is none or it cannot be read.
    virtual std::optional<std::string> load() = 0;

    // Replaces the stored text in one step; false leaves the old text in place.
    virtual bool store(const std::string& text) = 0;

    // Where the text lives, for messages.
    virtual std::string describe() const = 0;

    // Why the last store failed, for messages; empty when unknown.
    virtual std::string last_error() const;
};

// A file replaced atomically: the new text goes to `<path>.tmp`, is flushed to the
// disk and renamed over the old file, so a crash at any moment leaves either the old
// file or the new one, never a torn one.
class FileSaveBackend : public SaveBackend {
public:
    explicit FileSaveBackend(std::string path);

    std::optional<std::string> load() override;
    bool store(const std::string& text) override;
    std::string describe() const override;
    std::string last_error() const override;

    const std::string& path() const { return path_; }

private:
    bool fail(const std::string& step);
    void sync_directory() const;

    std::string path_;
    std::string directory_;
    std::string last_error_;
};

// Keeps the text in memory: for tests, and for a browser without storage.
class MemorySaveBackend : public SaveBackend {
public:
    explicit MemorySaveBackend(std::optional<std::string> text = std::nullopt);

    std::optional<std::string> load() override;
    bool store(const std::string& text) override;
    std::string describe() const override;
    std::string last_error() const override;

    // While set, every store fails and leaves the text as it was.
    void fail_stores(bool fail) { failing_ = fail; }

    const std::optional<std::string>& text() const { return text_; }
    int loads() const { return loads_; }
    int store_attempts() const { return store_attempts_; }

private:
    std::optional<std::string> text_;
    bool failing_ = false;
    int loads_ = 0;
    int store_attempts_ = 0;
};

class SaveStore {
public:
    explicit SaveStore(std::unique_ptr<SaveBackend> backend,
                       std::function<void(const std::string&)> log = {});

    void open();
    // Reads and writes outside an open work on the memory copy as well; such a write
    // is stored at the next outermost close.
    double read(std::string_view section, std::string_view key, double fallback);
    void write(std::string_view section, std::string_view key, double value);
    void close();

    bool is_open() const { return depth_ > 0; }
    const IniDocument& document() const { return document_; }

    // How many times a close really stored the document.
    int stores() const { return stores_; }

    // A new game: the document is emptied and stored at the next outermost close.
    void replace_with_defaults();

private:
    void load_once();
    void store_changes();

    std::unique_ptr<SaveBackend> backend_;
    std::function<void(const std::string&)> log_;
    IniDocument document_;
    bool loaded_ = false;
    bool changed_ = false;
    bool failure_reported_ = false;
    int depth_ = 0;
    int stores_ = 0;
};

// The folder of the desktop save file: $XDG_DATA_HOME/quillon, else
// $HOME/.local/share/quillon, created when missing. Creating it may fail; the store
// then just does not persist. Empty when neither variable gives an absolute path.
std::string default_save_dir();

}  // namespace quillon
