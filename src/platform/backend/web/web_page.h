#pragma once
// The game on a web page. The browser owns the loop: once per display refresh
// (requestAnimationFrame) the page turns real time into whole 30 Hz game
// frames, gives each the touches latched since the last one and puts the
// finished framebuffer on the canvas with putImageData, from an ImageData that
// views the wasm memory (remade when that memory grows). Touches of fingers 0
// and 1 and the mouse (as one more touch) reach the game through html5.h callbacks
// that return true, so the browser sends no emulated mouse events after a
// touch; their positions are read at full precision by a listener of our own
// and mapped into the room through the canvas's box. Sound comes from a
// ScriptProcessor that pulls the mixer; browsers start it only after a
// gesture, so it is resumed at every touch end, click and key, and when the
// page is shown again. Until it runs, each game frame drains its share of the
// mix so that one-shot sounds end in game time as they do elsewhere. The
// letterbox bars take the colours of the frame's top and bottom edges. With
// no threads, the pictures and sounds that coming rooms need are made after
// each refresh's frames, in what is left of about 10 ms.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/web/resampler.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/frame_pacer.h"
#include "platform/runtime/touch_latch.h"

namespace quillon {

class WebPage {
 public:
  explicit WebPage(Engine& engine);
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Registers the callbacks and starts the loop; returns at once.
  void start();

  // For the page's callbacks. A pointer is a touch or, with identifier -1, the mouse.
  enum class Phase { start, move, end };
  void animation_frame();
  void pointer(Phase phase, long identifier, double page_x, double page_y);
  void key(Key which, bool down) { latch_.key(which, down); }
  void let_go();
  void fill_audio(float* out, int frames, double rate);
  // How long the refreshes took, in milliseconds, counted under the room whose
  // frame each one showed last (or the name set_scene gives), the refresh that
  // entered it included.
  struct RefreshTimes {
    double entering_ms = 0;  // the refresh of the last visit's first frame
    double longest_ms = 0;
    double first_second_ms = 0;  // the longest in the first second of any visit
    double busy_ms = 0;          // all refreshes together
    int64_t refreshes = 0;
  };
  const std::map<std::string, RefreshTimes>& refresh_times() const { return times_; }
  // The longest refreshes of the visit, longest first, with where their time went.
  struct LongRefresh {
    std::string scene;
    int64_t frame = 0;  // the game frame shown after it
    int frames = 0;     // game frames it ran
    double ms = 0, frames_ms = 0, present_ms = 0, work_ms = 0;
    std::vector<Workshop::Step> steps;
  };
  const std::vector<LongRefresh>& long_refreshes() const { return longest_; }
  // Each job's longest step of making so far, by its label, and each room's
  // longest run of game frames with their present ("frames in <room>").
  const std::map<std::string, double>& longest_steps() const { return longest_steps_; }
  // What a refresh is counted under instead of its room's name (a screen inside a room).
  void set_scene(std::function<std::string()> scene) { scene_ = std::move(scene); }

  // Each frame's input, just before the frame runs (recording a play).
  void set_on_input(std::function<void(int64_t frame, const FrameInput& input)> hook) { on_input_ = std::move(hook); }
  // After the frames of each animation frame (the save note follows the store).
  void set_after_frames(std::function<void()> hook) { after_frames_ = std::move(hook); }

 private:
  void present();
  // Keeps the refresh just run among the longest, with the steps of making it ran.
  void note_if_long(const std::string& scene, int frames, double ms, double frames_ms, double present_ms,
                    double work_ms);
  void paint_bars_like(const Image& frame);
  RoomPoint room_point(double page_x, double page_y) const;

  Engine& engine_;
  std::function<void(int64_t, const FrameInput&)> on_input_;
  std::function<void()> after_frames_;
  FramePacer pacer_;
  TouchLatch latch_;
  FingerSlots slots_;
  Resampler audio_;
  std::array<int, 2> bars_{-1, -1};
  double last_ms_ = 0;
  bool shown_ = false;
  std::function<std::string()> scene_;
  std::vector<LongRefresh> longest_;
  std::map<std::string, double> longest_steps_;
  std::map<std::string, RefreshTimes> times_;
  std::string entered_scene_;
  int64_t entered_at_ = 0;
};

}  // namespace quillon
