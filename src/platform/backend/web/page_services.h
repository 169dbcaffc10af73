#pragma once
// What the web programs need of the page besides the loop (web_page.h), the
// save (local_storage.h) and links (browser_links.h): the deployment settings
// written into the page, its console, a fine clock, the hooks through which
// the browser test reads the running game, and the recording's download link.
#include <functional>
#include <string>

namespace quillon {

// The text of the page's <script type="text/plain" id="settings">, or "".
std::string page_settings_text();

// A line in the browser's console, as "quillon: <text>".
void console_line(const std::string& text);

// Milliseconds since the page opened, with a fraction.
double page_milliseconds();

// Module.quillonState(), Module.quillonSaveText() and Module.quillonOpenLink(address)
// for the browser test (tests/web): the state as JSON, the save text, a link to open.
struct DebugHooks {
  std::function<std::string()> state_json;
  std::function<std::string()> save_text;
  std::function<void(const std::string&)> open_link;
};
void install_debug_hooks(DebugHooks hooks);

// The page was opened with `?record`: the play is recorded.
bool page_asks_to_record();
// Shows the page's small link below the game; a click on it downloads `text()`, the
// recording up to that moment, as a file.
void offer_recording(std::function<std::string()> text);

}  // namespace quillon
