#pragma once
// Opens https addresses in a new browser tab, with no way back to this page
// (noopener). Browsers let a page open a tab only during a user's gesture, and
// the game reacts to a press one frame later, on the next animation frame.
// When the page has no live gesture at that moment the address waits for the
// next end of a touch, click or key, which the finger lifting off the button
// provides.
#include <string>

#include "platform/runtime/services.h"

namespace quillon {

class BrowserLinks : public LinkOpener {
 public:
  explicit BrowserLinks(CallRecord& record) : record_(record) {}
  void open(const std::string& address) override;

 private:
  CallRecord& record_;
};

}  // namespace quillon
