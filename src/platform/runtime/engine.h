#pragma once
// The frame-stepped runtime the game runs on.
//
// One frame: count every running timer and fire those that ran out, dispatch the new press of the
// primary touch, run every active instance's step, advance animations, then
// draw the visible active instances from the highest depth to the lowest.
//
// Instances made or destroyed during a frame: an instance runs its create
// handler at once and takes part in every later phase of the frame that made
// it (made by a timer, it is pressed, stepped and drawn in the same frame;
// made in a step, it is drawn in that frame and steps from the next one). A
// destroyed instance is gone at once for every query and handler for the rest
// of the frame; its memory is freed at the end of the frame, so the handler
// that destroyed it can still use it. A room change requested during a frame
// happens at the end of that frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/render/picture.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/fifo.h"
#include "platform/runtime/input.h"
#include "platform/runtime/instance.h"
#include "platform/runtime/random.h"
#include "platform/runtime/services.h"
#include "platform/runtime/sound.h"
#include "platform/runtime/workshop.h"

namespace quillon {

constexpr int room_width = 640;
constexpr int room_height = 960;
constexpr int frames_per_second = 30;

enum class OsKind { android, desktop, web };

struct Room {
  std::string name;
  int number = -1;  // rooms entered only by name have none
  std::function<void(Engine&)> build;
  // The picture groups it shows; entering it shows them (see SpriteBank).
  // A room without keeps what was shown before it.
  std::function<std::vector<PictureGroup>(Engine&)> pictures = nullptr;
  // Asks the workshop for what else its first frames would otherwise make on the spot.
  std::function<void(Engine&)> make_ahead = nullptr;
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock, uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Rooms.
  void add_room(Room room);
  bool goto_room(std::string_view name);  // false for an unknown room
  bool goto_room(int number);
  void start(std::string_view first_room);  // enters it at once
  const Room& room() const;
  int64_t frame_count() const { return frame_; }

  // One game frame with this frame's input.
  void frame(const FrameInput& input);

  // Instances.
  template <typename T, typename... Args>
  T* create(double x, double y, Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* instance = owned.get();
    adopt(std::move(owned), x, y);
    return instance;
  }
  template <typename T>
  bool exists() const {
    return first<T>() != nullptr;
  }
  template <typename T>
  T* first() const {
    for (const auto& instance : instances_)
      if (is_kind<T>(*instance)) return static_cast<T*>(instance.get());
    return nullptr;
  }
  template <typename T>
  std::vector<T*> every() const {
    std::vector<T*> found;
    for (const auto& instance : instances_)
      if (is_kind<T>(*instance)) found.push_back(static_cast<T*>(instance.get()));
    return found;
  }
  template <typename T>
  int count() const {
    return static_cast<int>(every<T>().size());
  }
  template <typename T>
  void destroy_every() {
    for (T* instance : every<T>()) instance->destroy();
  }
  std::vector<Instance*> all() const;  // active instances, in creation order
  Instance* find(uint64_t id) const;   // an active instance by id, or null

  void deactivate_all(const Instance* keep = nullptr);
  void activate_all();
  // Instances whose box (or position, without a sprite) overlaps the region, or not.
  void deactivate_region(double left, double top, double width, double height, bool inside, const Instance* keep);
  void activate_region(double left, double top, double width, double height, bool inside);

  // Asynchronous events reach every active instance before the next frame's timers.
  void post_async(AsyncEvent event) { async_.enqueue(std::move(event)); }

  // The platform.
  const Input& input() const { return input_; }
  Clock& clock() { return play_clock_ ? *play_clock_ : *clock_; }
  // A play runs on game time from the date-time it starts at, whatever the clock the
  // engine was given, so that its replay gives the same frames; the hub goes back to
  // the engine's own clock. Both clocks count every frame.
  void run_on_game_time(double now);
  void back_to_own_clock() { play_clock_.reset(); }
  Clock& own_clock() { return *clock_; }
  // The next frame's touches count as new: a play starts from no finger down, whatever
  // was held before it.
  void forget_touches() { input_.forget(); }
  // Told each frame's input before the frame runs, with the frame's number, in the order added.
  void add_input_listener(std::function<void(int64_t frame, const FrameInput&)> listener) {
    input_listeners_.push_back(std::move(listener));
  }
  Random& random() { return random_; }
  Renderer& renderer() { return renderer_; }
  SpriteBank& sprites() { return sprites_; }
  Text& text() { return text_; }
  Mixer& mixer() { return mixer_; }
  SoundPlayer& sound() { return sound_; }
  DebugLog& log() { return log_; }
  CallRecord& calls() { return calls_; }
  AdService& ads() { return *ads_; }
  RewardedVideo& video() { return *video_; }
  LocalRewardedVideo* local_video() { return local_video_; }
  LinkOpener& links() { return *links_; }
  OsKind os() const { return os_; }
  void set_os(OsKind os) { os_ = os; }
  void set_links(std::unique_ptr<LinkOpener> links) { links_ = std::move(links); }

  // Pictures and sounds made behind the frames. By default what was asked
  // for is made at the end of each frame, so that headless runs are the same
  // on every machine; a window or a page makes it beside the frames instead
  // (worker threads, or slices that the page runs between frames).
  Workshop& workshop() { return workshop_; }
  void make_behind_frames(bool on) { behind_frames_ = on; }
  // The groups that the room with this number shows.
  std::vector<PictureGroup> room_pictures(int number);
  // Wanted soon (by the next room): made behind the frames, kept till the next room.
  void prefetch_pictures(const std::vector<PictureGroup>& groups, const std::vector<std::string>& first = {});
  // Shown from now on in this room instead of what was, or as well, and made
  // behind the frames if need be.
  void show_pictures(const std::vector<PictureGroup>& groups);
  void show_pictures_also(const PictureGroup& group);
  void make_sound_soon(std::string_view name);
  void make_font_soon(Face face, double cap_height_px, std::string outlined = "");
  // The room's make_ahead, if it has one.
  void make_ahead_for_room(int number);
  // Lets go of the pictures no room wants, down to the budget less `room_for`,
  // and gives the memory back to the system.
  void let_pictures_go(size_t room_for = 0);

  // A game that makes no picture, sound or font at all (the board's verifier): what
  // would be made behind the frames is never asked for.
  void set_making(bool on) {
    making_ = on;
    sound_.set_silent(!on);
  }
  bool making() const { return making_; }

  // Long scenario tests may skip drawing; a frame's rules never depend on it.
  void set_drawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }

  // The game's own state, reached from every instance (see Instance kinds of the game).
  void set_context(void* context) { context_ = context; }
  void* context() const { return context_; }

 private:
  template <typename T>
  static bool is_kind(const Instance& instance) {
    return instance.active() && typeid(instance) == typeid(T);
  }
  void adopt(std::unique_ptr<Instance> instance, double x, double y);
  void run_timers(const std::vector<Instance*>& order);
  void run_presses(const std::vector<Instance*>& order);
  void run_steps(const std::vector<Instance*>& order);
  void run_animation(const std::vector<Instance*>& order);
  void run_drawing();
  void sweep();
  void change_room();
  void enter(size_t room);
  void make_soon(std::vector<SpriteId> pictures);
  std::vector<Instance*> snapshot() const;
  Box region_box(const Instance& instance) const;

  std::unique_ptr<Clock> clock_;
  std::unique_ptr<FrameClock> play_clock_;
  std::vector<std::function<void(int64_t, const FrameInput&)>> input_listeners_;
  Random random_;
  Input input_;
  Renderer renderer_;
  SpriteBank sprites_;
  Text text_;
  Mixer mixer_;
  SoundPlayer sound_;
  DebugLog log_;
  CallRecord calls_;
  std::unique_ptr<AdService> ads_;
  std::unique_ptr<RewardedVideo> video_;
  LocalRewardedVideo* local_video_ = nullptr;
  std::unique_ptr<LinkOpener> links_;
  OsKind os_ = OsKind::desktop;
  void* context_ = nullptr;
  bool drawing_ = true;
  bool making_ = true;
  bool behind_frames_ = false;

  std::vector<Room> rooms_;
  size_t room_ = 0;
  bool has_room_ = false;
  size_t next_room_ = 0;
  bool room_requested_ = false;

  std::vector<std::unique_ptr<Instance>> instances_;
  Fifo<AsyncEvent> async_;
  uint64_t next_id_ = 1;
  int64_t frame_ = 0;
  // Last, so that its workers stop before the pictures and sounds they make go.
  Workshop workshop_;
};

}  // namespace quillon
