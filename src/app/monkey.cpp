#include "app/monkey.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

#include "app/headless_run.h"
#include "core/modal.h"
#include "minigames/minigames.h"
#include "platform/backend/headless/headless.h"
#include "play/minigame_table.h"

namespace quillon {

namespace {

// Boxes this large are backdrops and modal cards that take every press: aiming
// at them is no better than a touch anywhere.
constexpr double button_area_limit = 0.5 * room_width * room_height;

// The reset question's yes (the first of its card's buttons).
const char* const reset_yes = "reset_confirm:0";

// A soak asks the monkey to stop when its time is up; it ends the frame and reports.
volatile std::sig_atomic_t stop_asked = 0;
void ask_to_stop(int) { stop_asked = 1; }

// The part of a box on screen; empty when none is.
Box on_screen(Box box) {
  box.left = std::max(box.left, 0.0);
  box.right = std::min(box.right, double(room_width));
  box.top = std::max(box.top, 0.0);
  box.bottom = std::min(box.bottom, double(room_height));
  return box;
}

bool is_button(const Box& box) {
  return box.right > box.left && box.bottom > box.top &&
         (box.right - box.left) * (box.bottom - box.top) < button_area_limit;
}

// What a player can press now. While a panel, card or dialog lies over the hub,
// only what it holds and what it made (the controls made after it) takes presses.
std::vector<Monkey::Button> buttons_on_screen(const Engine& engine) {
  std::vector<Instance*> all = engine.all();
  size_t first = 0;
  for (size_t i = 0; i < all.size(); ++i)
    if (auto* panel = dynamic_cast<const Panel*>(all[i]); panel && panel->covering()) first = i;
  std::vector<Monkey::Button> buttons;
  for (size_t i = first; i < all.size(); ++i) {
    const Instance& instance = *all[i];
    if (!instance.visible) continue;
    int part = 0;
    for (const Box& area : instance.press_areas()) {
      if (Box box = on_screen(area); is_button(box)) {
        std::string name = instance.kind_name();
        name += ':';
        name += std::to_string(part);
        buttons.push_back({box, std::move(name)});
      }
      ++part;
    }
  }
  return buttons;
}

}  // namespace

std::pair<double, double> Monkey::target(const Engine& engine) {
  std::vector<Button> buttons = buttons_on_screen(engine);
  // Yes to the reset question throws away what a soak gave the monkey (every room open,
  // coins); only a monkey that may reset presses it.
  std::vector<Box> avoided;
  if (!resets_) {
    for (auto it = buttons.begin(); it != buttons.end();) {
      if (it->name == reset_yes) {
        avoided.push_back(it->box);
        it = buttons.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (!buttons.empty() && random_.whole(9) < 8) {
    // What has been pressed less is pressed more often: the monkey wanders through
    // every panel and room instead of keeping to the first buttons it found.
    // A panel's body around its buttons is a backdrop: a player aims at the buttons.
    std::vector<double> weights;
    double total = 0;
    for (const Button& button : buttons) {
      bool backdrop = false;
      for (const Button& other : buttons)
        backdrop |= &other != &button &&
                    button.box.contains((other.box.left + other.box.right) / 2, (other.box.top + other.box.bottom) / 2);
      total += weights.emplace_back((backdrop ? 0.25 : 1.0) / (1 + aimed_[button.name]));
    }
    double pick = random_.real(total);
    size_t chosen = 0;
    while (chosen + 1 < buttons.size() && pick >= weights[chosen]) pick -= weights[chosen++];
    ++aimed_[buttons[chosen].name];
    const Box& box = buttons[chosen].box;
    return {random_.real_range(box.left, box.right), random_.real_range(box.top, box.bottom)};
  }
  for (;;) {
    double x = random_.real(room_width), y = random_.real(room_height);
    if (std::none_of(avoided.begin(), avoided.end(), [&](const Box& box) { return box.contains(x, y); })) return {x, y};
  }
}

void Monkey::start_touch(int finger, const Engine& engine, int frames, bool drag) {
  Touch& touch = touches_[finger];
  auto [x, y] = target(engine);
  touch = {frames, x, y, 0, 0};
  if (drag) {
    auto [to_x, to_y] = target(engine);
    touch.dx = (to_x - x) / frames;
    touch.dy = (to_y - y) / frames;
  }
}

void Monkey::start_gesture(const Engine& engine) {
  int roll = random_.whole(99);
  if (roll < 14) {
    // The same spot hammered, with pauses that let a slide or a bounce finish.
    start_touch(0, engine, random_.whole_range(1, 3), false);
    hammer_ = {random_.whole_range(1, 7), random_.whole_range(18, 30), touches_[0].x, touches_[0].y};
  } else if (roll < 60) {
    start_touch(0, engine, random_.whole_range(1, 4), false);  // a tap
  } else if (roll < 76) {
    start_touch(0, engine, random_.whole_range(6, 40), true);  // a drag
  } else if (roll < 86) {
    start_touch(0, engine, random_.whole_range(20, 90), false);  // a long hold
  } else if (roll < 96) {
    // Two fingers at once, each held its own time.
    start_touch(0, engine, random_.whole_range(1, 30), random_.whole(1) == 1);
    start_touch(1, engine, random_.whole_range(1, 30), random_.whole(1) == 1);
  } else if (roll < 99) {
    (random_.whole(1) == 0 ? key_up_ : key_down_) = true;
  } else {
    interrupt_ = true;
  }
  idle_ = random_.whole(10);
}

FrameInput Monkey::next(const Engine& engine) {
  FrameInput input;
  bool touching = touches_[0].frames_left > 0 || touches_[1].frames_left > 0;
  if (!touching && !key_up_ && !key_down_ && !interrupt_) {
    if (hammer_.taps_left > 0) {
      if (--hammer_.wait == 0) {
        touches_[0] = {random_.whole_range(1, 3), hammer_.x, hammer_.y, 0, 0};
        hammer_.wait = random_.whole_range(18, 30);
        --hammer_.taps_left;
      }
    } else if (idle_ > 0) {
      --idle_;
    } else {
      start_gesture(engine);
    }
  }
  for (int finger = 0; finger < finger_count; ++finger) {
    Touch& touch = touches_[finger];
    if (touch.frames_left <= 0) continue;
    input.fingers[finger] = {true, std::clamp(touch.x, 0.0, room_width - 1.0),
                             std::clamp(touch.y, 0.0, room_height - 1.0)};
    touch.x += touch.dx;
    touch.y += touch.dy;
    --touch.frames_left;
  }
  input.key_up = key_up_;
  input.key_down = key_down_;
  input.interrupted = interrupt_;
  key_up_ = key_down_ = interrupt_ = false;
  return input;
}

double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return -1;
  return resident * (static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20));
}

int run_monkey_command(const CommandLine& line, const MonkeyLimits& limits) {
  std::string error;
  CommandLine seeded = line;
  // Each monkey seed plays its own game too, unless the game's seed is given.
  if (!line.seed_given) seeded.seed = *line.monkey;
  std::optional<GameOptions> options = game_options(seeded, &error);
  if (!options) {
    std::cerr << "quillon: " << error << "\n";
    return 2;
  }
  set_headless_start(*options, seeded);

  Game game(std::move(*options));
  Engine& engine = game.engine();
  Monkey monkey(*line.monkey, line.monkey_resets);
  // Frames spent in each room, and how often it was entered.
  std::map<std::string, std::pair<int64_t, int64_t>> rooms{{engine.room().name, {0, 1}}};
  std::string previous = engine.room().name;
  bool hub_said = false;
  double longest = 0, peak = resident_mib();
  int64_t longest_at = 0, hangs = 0;
  using Seconds = std::chrono::duration<double>;
  stop_asked = 0;
  std::signal(SIGINT, ask_to_stop);
  std::signal(SIGTERM, ask_to_stop);
  for (int64_t f = 0; f < line.frames && !stop_asked; ++f) {
    auto start = std::chrono::steady_clock::now();
    // Frames are drawn one in three: a soak plays three times as far, and every
    // picture still gets drawn in every state it stays in for more than a frame or two.
    engine.set_drawing(engine.frame_count() % 3 == 0);
    engine.frame(monkey.next(engine));
    drain_audio(engine.mixer());
    double took = Seconds(std::chrono::steady_clock::now() - start).count();
    if (took > longest) longest = took, longest_at = engine.frame_count();
    if (took > limits.hang_seconds) {
      ++hangs;
      std::printf("monkey hang: frame %lld in %s took %.1f s\n", static_cast<long long>(engine.frame_count()),
                  engine.room().name.c_str(), took);
    }
    const std::string& room = engine.room().name;
    auto& [frames_in, entries] = rooms[room];
    ++frames_in;
    if (room != previous) {
      if (entries++ == 0)
        std::printf("monkey room=%s frame=%lld\n", room.c_str(), static_cast<long long>(engine.frame_count()));
      previous = room;
    }
    // What the first hub of this start loaded, for a kill test to hold against the file it found.
    if (!hub_said && room == "main") {
      hub_said = true;
      const State& s = game.state();
      std::printf("monkey hub: coins=%.17g char2=%.17g char3=%.17g minigame_size=%.17g,%.17g,%.17g\n", s.coins,
                  s.char2_got, s.char3_got, s.char1_minigame, s.char2_minigame, s.char3_minigame);
    }
    if (limits.progress_every > 0 && engine.frame_count() % limits.progress_every == 0) {
      double memory = resident_mib();
      peak = std::max(peak, memory);
      std::printf("monkey frame=%lld room=%s memory_mib=%.0f\n", static_cast<long long>(engine.frame_count()),
                  room.c_str(), memory);
    }
    std::fflush(stdout);
  }
  game.save().flush();

  std::string reached, unreached;
  int minigames = 0;
  // Each room as <name>:<times entered>x<frames spent>.
  for (const auto& [room, counts] : rooms) {
    if (!reached.empty()) reached += ',';
    reached += room;
    reached += ':' + std::to_string(counts.second) + 'x' + std::to_string(counts.first);
  }
  for (const MinigameRow& row : game_minigame_rows()) {
    if (rooms.count(row.room_name)) {
      ++minigames;
    } else {
      if (!unreached.empty()) unreached += ',';
      unreached += row.room_name;
    }
  }
  peak = std::max(peak, resident_mib());
  std::printf("room=%s frame=%lld\n", engine.room().name.c_str(), static_cast<long long>(engine.frame_count()));
  std::printf(
      "monkey seed=%llu frames=%lld minigames=%d/%zu rooms=%s unreached=%s longest_frame_ms=%.0f at=%lld "
      "hangs=%lld peak_memory_mib=%.0f\n",
      static_cast<unsigned long long>(*line.monkey), static_cast<long long>(engine.frame_count()), minigames,
      game_minigame_rows().size(), reached.c_str(), unreached.empty() ? "none" : unreached.c_str(), longest * 1000,
      static_cast<long long>(longest_at), static_cast<long long>(hangs), peak);
  return hangs > 0 ? 1 : 0;
}

}  // namespace quillon
