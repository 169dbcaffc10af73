/*
 * Moves the front screen and the stats panel sideways by one screen_shift, covering half of the
 * remaining distance on each step. Panel objects bring themselves in through slide_in, while the
 * way back moves both lists from a single call. A nonzero scroll_back on the back button or the
 * play button holds off the inward slide, so the two directions don't pull against each other.
 */
#include "hub/slides.h"

#include <cmath>

#include "hub/front_screen.h"
#include "hub/stats_screen.h"

namespace quillon {

namespace {

template <typename Base>
std::vector<Instance*> instances_of(const Engine& engine) {
  std::vector<Instance*> found;
  for (Instance* instance : engine.all())
    if (dynamic_cast<Base*>(instance)) found.push_back(instance);
  return found;
}

}  // namespace

std::vector<Instance*> list_scroll(const Engine& engine) { return instances_of<FrontScreenObject>(engine); }
std::vector<Instance*> list_scroll2(const Engine& engine) { return instances_of<StatsPanelObject>(engine); }

void StatsPanelObject::slide_in() {
  back* button = engine().first<back>();
  if (!button || button->scroll_back != 0) return;
  double target = xstart - screen_shift;
  if (x > target)
    x -= (x - target) / 2;
  else
    x = target;
}

void scroll_to_stats(play_button& button) {
  if (button.scroll_back != 0 || button.scroll != 1 || !(button.x > button.xstart - screen_shift)) return;
  for (Instance* object : list_scroll(button.engine())) {
    double target = object->xstart - screen_shift;
    object->x -= (object->x - target) / 2;
    // From 640 away, eleven halvings leave 0.3125, so the object then lands exactly on its target.
    if (std::abs(object->x - target) < 0.5) object->x = target;
  }
}

bool scroll_back_to_front(Engine& engine, Instance& back_button) {
  play_button* front = engine.first<play_button>();
  if (back_button.x < back_button.xstart) {
    // The back button is in this list too, so this loop also carries it to the xstart that ends
    // the slide.
    for (Instance* object : list_scroll2(engine)) object->x += (object->xstart - object->x) / 2;
    if (front) front->scroll_back = 1;
    for (Instance* object : list_scroll(engine)) {
      if (object->x < object->xstart) object->x += (object->xstart - object->x) / 2;
      if (object->x >= object->xstart) object->x = object->xstart;
    }
    return false;
  }
  if (front) {
    // If scroll stayed at 1, scroll_to_stats would send the front screen away again.
    front->scroll = 0;
    front->scroll_back = 0;
  }
  for (Instance* object : list_scroll2(engine)) object->destroy();
  return true;
}

}  // namespace quillon
