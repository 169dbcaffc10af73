/*
 * Checks and records an address in C++, then page script opens it at once during a live gesture or
 * parks it in Module.quillonWaitingLink until one ends.
 */
#include "platform/backend/web/browser_links.h"

#include <emscripten.h>

namespace quillon {

namespace {

// One address waits at a time: the latest one the game asked for.
// clang-format off
EM_JS(void, open_in_new_tab, (const char* address), {
  var open = function(url) { window.open(url, "_blank", "noopener"); };
  var url = UTF8ToString(address);
  var activation = navigator.userActivation;
  if (activation && activation.isActive) {
    open(url);
    return;
  }
  if (!Module.quillonWaitingLink) {
    var ends = ["touchend", "pointerup", "click", "keyup"];
    var fire = function() {
      // One tap can raise several of these events, so the first removes all four listeners and the
      // address opens once.
      ends.forEach(function(name) { window.removeEventListener(name, fire, true); });
      var waiting = Module.quillonWaitingLink;
      Module.quillonWaitingLink = null;
      open(waiting);
    };
    // Capturing on window runs this before handlers deeper in the page can stop the event.
    ends.forEach(function(name) { window.addEventListener(name, fire, true); });
  }
  Module.quillonWaitingLink = url;
});
// clang-format on

}  // namespace

void BrowserLinks::open(const std::string& address) {
  if (!is_safe_web_address(address)) {
    record_.add("links.refused");
    return;
  }
  record_.add("links.open " + address);
  open_in_new_tab(address.c_str());
}

}  // namespace quillon
