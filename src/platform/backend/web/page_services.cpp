/*
 * Carries text and calls between the game and its page in both directions. Going out, C++ calls
 * the script functions for settings, console and links. Coming back, script calls the exported
 * functions at the end, which run the callbacks kept in hooks and recording_text. Both installers
 * store their callbacks before exposing the script side that uses them.
 */
#include "platform/backend/web/page_services.h"

#include <emscripten.h>

#include <cstdlib>

namespace quillon {

namespace {

DebugHooks hooks;  // JavaScript reaches them only through the exports below
std::function<std::string()> recording_text;

// clang-format off
EM_JS(char*, settings_element_text, (), {
  var element = document.getElementById("settings");
  var text = element ? element.textContent : "";
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
// clang-format on

// clang-format off
EM_JS(void, console_info, (const char* text), {
  console.info("quillon: " + UTF8ToString(text));
});
// clang-format on

// clang-format off
EM_JS(void, export_debug_hooks, (), {
  var text = function(pointer) { return UTF8ToString(pointer); };
  Module.quillonState = function() { return JSON.parse(text(_quillon_debug_state())); };
  Module.quillonSaveText = function() { return text(_quillon_debug_save_text()); };
  Module.quillonOpenLink = function(address) {
    // The length is in UTF-8 bytes plus the closing zero: "é" is one character but needs 3 bytes.
    var size = lengthBytesUTF8(address) + 1;
    var copy = _malloc(size);
    stringToUTF8(address, copy, size);
    _quillon_debug_open_link(copy);
    _free(copy);
  };
});
// clang-format on

// clang-format off
EM_JS(int, address_asks_to_record, (), {
  return new URLSearchParams(location.search).has("record") ? 1 : 0;
});
// clang-format on

// The link gets a new file at each click, made before the browser follows it.
// clang-format off
EM_JS(void, show_recording_link, (), {
  var link = document.getElementById("record-link");
  if (!link) return;
  document.documentElement.classList.add("recording");
  link.hidden = false;
  link.addEventListener("click", function() {
    // Each blob URL keeps its file in memory until revoked, so the previous click's is released
    // before a new one is made.
    if (link.href.indexOf("blob:") === 0) URL.revokeObjectURL(link.href);
    var text = UTF8ToString(_quillon_recording_text());
    link.href = URL.createObjectURL(new Blob([text], {type: "text/plain"}));
  });
});
// clang-format on

}  // namespace

// Only the parameter's presence counts: `?record`, `?record=1` and `?record=0` all give true.
bool page_asks_to_record() { return address_asks_to_record() != 0; }

void offer_recording(std::function<std::string()> text) {
  recording_text = std::move(text);
  show_recording_link();
}

std::string page_settings_text() {
  // The script allocates this copy with malloc and the caller owns it, even when the text is
  // empty.
  char* copy = settings_element_text();
  std::string text = copy;
  std::free(copy);
  return text;
}

void console_line(const std::string& text) { console_info(text.c_str()); }

double page_milliseconds() { return emscripten_get_now(); }

void install_debug_hooks(DebugHooks given) {
  hooks = std::move(given);
  export_debug_hooks();
}

}  // namespace quillon

extern "C" EMSCRIPTEN_KEEPALIVE const char* quillon_debug_state() {
  // Static, so the pointer outlives the return; the next call overwrites the text, and script
  // therefore decodes it at once. Without a hook, "{}" still parses as JSON.
  static std::string json;
  json = quillon::hooks.state_json ? quillon::hooks.state_json() : "{}";
  return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* quillon_debug_save_text() {
  static std::string text;
  text = quillon::hooks.save_text ? quillon::hooks.save_text() : "";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void quillon_debug_open_link(const char* address) {
  if (quillon::hooks.open_link) quillon::hooks.open_link(address);
}

// Runs inside the link's click handler, so the callback must return the whole text synchronously.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillon_recording_text() {
  static std::string text;
  text = quillon::recording_text ? quillon::recording_text() : "";
  return text.c_str();
}
