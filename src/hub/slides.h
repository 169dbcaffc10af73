#pragma once
// The slide between the front screen and the stats panel, both objects of the
// `main` room. Picking a character creates the panel one screen to the right;
// every frame the front screen's objects (the front list) and the panel's
// objects (the panel list) each move half of their remaining way one screen
// to the left. The back button runs the way back and then removes the panel.
//
// A kind joins a list by deriving from FrontScreenObject or StatsPanelObject,
// so a new decoration slides with its screen without touching the slides.
#include <vector>

#include "core/game.h"

namespace quillon {

class play_button;

constexpr double screen_shift = 640;

class FrontScreenObject : public Object {};
class StatsPanelObject : public Object {
 protected:
  // The slide-in of one panel object (`stat_scroll_in`), run in its own step.
  void slide_in();
};

// The existing objects of the front list and of the panel list.
std::vector<Instance*> list_scroll(const Engine& engine);
std::vector<Instance*> list_scroll2(const Engine& engine);

// The front screen's slide-in step, run every frame by the play button.
void scroll_to_stats(play_button& button);

// The way back, one frame of it, run by the back button while it slides out;
// true once the panel is gone.
bool scroll_back_to_front(Engine& engine, Instance& back_button);

}  // namespace quillon
