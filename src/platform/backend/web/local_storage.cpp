#include "platform/backend/web/local_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace quillon {

namespace {

// Touching window.localStorage itself throws where storage is off, so every access is guarded.
// clang-format off
EM_JS(char*, storage_read, (const char* key), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(key));
    // Null means the key is absent; a stored empty text still gets a one-byte buffer, so load()
    // can tell them apart.
    if (text === null) return 0;
    // lengthBytesUTF8 leaves out the terminating zero: "é" takes 2 bytes and needs 3.
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// Returns a malloc'd message on failure, 0 when stored.
// clang-format off
// The text is decoded by its length: UTF8ToString looks for its end a byte at a time in script.
EM_JS(char*, storage_write, (const char* key, const char* text, int length), {
  try {
    if (Module.quillonOwnsSave === false) throw new Error("another tab plays");
    Module.quillonUtf8 = Module.quillonUtf8 || new TextDecoder();
    window.localStorage.setItem(UTF8ToString(key), Module.quillonUtf8.decode(HEAPU8.subarray(text, text + length)));
    return 0;
  } catch (e) {
    var message = String((e && e.name) || e);
    var size = lengthBytesUTF8(message) + 1;
    var copy = _malloc(size);
    stringToUTF8(message, copy, size);
    return copy;
  }
});
// clang-format on

// clang-format off
EM_JS(int, storage_probe, (), {
  try {
    var storage = window.localStorage;
    var key = "quillon.probe";
    storage.setItem(key, "1");
    var ok = storage.getItem(key) === "1";
    storage.removeItem(key);
    return ok ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(void, note_unsaved, (int shown), {
  var note = document.getElementById("unsaved-note");
  if (note) note.hidden = !shown;
});
// clang-format on

// The page says which tab plays (page.js); a page without that word plays.
// clang-format off
EM_JS(int, page_owns_save, (), {
  return Module.quillonOwnsSave === false ? 0 : 1;
});
// clang-format on

std::string take(char* text) {
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

LocalStorageSave::LocalStorageSave(std::string key) : key_(std::move(key)) {}

std::optional<std::string> LocalStorageSave::load() {
  char* text = storage_read(key_.c_str());
  if (!text) return std::nullopt;
  return take(text);
}

bool LocalStorageSave::store(const std::string& text) {
  char* failure = storage_write(key_.c_str(), text.data(), static_cast<int>(text.size()));
  if (!failure) {
    last_error_.clear();
    return true;
  }
  last_error_ = "the browser refused to store it (" + take(failure) + ")";
  return false;
}

std::string LocalStorageSave::describe() const { return "browser storage (" + key_ + ")"; }

std::string LocalStorageSave::last_error() const { return last_error_; }

bool LocalStorageSave::owned() { return page_owns_save() == 1; }

bool LocalStorageSave::take_over() { return owned(); }

std::string LocalStorageSave::held_elsewhere() const { return "Quillon is open in another tab"; }

bool LocalStorageSave::available() { return storage_probe() == 1; }

void show_unsaved_note(bool shown) { note_unsaved(shown ? 1 : 0); }

}  // namespace quillon
