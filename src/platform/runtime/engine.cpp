/*
 * Owns the room's instances and drives them through the phases of a frame. Handlers may create,
 * destroy or switch instances at any moment, so phases walk copied lists of plain pointers and ask
 * again whether each instance is active before calling it. Those pointers hold because destroy()
 * just marks an instance; the memory goes in sweep() or change_room(), after the last phase.
 * Pictures, sounds and fonts wanted soon become jobs for the workshop.
 */
#include "platform/runtime/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/memory.h"

namespace quillon {

// The mark is set before the handler runs, so a handler that destroys its own instance again does
// not run twice.
void Instance::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  on_destroy();
}

// A negative scale mirrors the box and swaps its sides, so they are put back in order: x 100,
// sides 0 and 10, scale -2 give 80 to 100. The draw angle plays no part.
Box Instance::box() const {
  if (sprite == no_sprite) return {x, y, x, y};
  const Sprite& s = engine_->sprites().get(sprite);
  double left = x + s.box_left * image_xscale, right = x + s.box_right * image_xscale;
  double top = y + s.box_top * image_yscale, bottom = y + s.box_bottom * image_yscale;
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

void Instance::draw_self() const {
  if (sprite == no_sprite) return;
  const Sprite& s = engine_->sprites().get(sprite);
  DrawParams params;
  params.xscale = image_xscale;
  params.yscale = image_yscale;
  params.angle = image_angle;
  params.tint = image_blend;
  params.alpha = image_alpha;
  engine_->renderer().draw_sprite(s, static_cast<int>(std::floor(image_index)), x, y, params);
}

void Instance::on_draw() { draw_self(); }

Engine::Engine(std::unique_ptr<Clock> clock, uint64_t seed)
    : clock_(std::move(clock)), random_(seed), renderer_(room_width, room_height), sound_(mixer_) {
  ads_ = std::make_unique<RecordingAds>(calls_);
  // The engine keeps a plain pointer beside the owning one, since frame() must advance this kind
  // of video itself.
  auto video = std::make_unique<LocalRewardedVideo>(
      calls_, [this](AsyncEvent event) { post_async(std::move(event)); }, [this] { return clock_->now(); });
  local_video_ = video.get();
  video_ = std::move(video);
  links_ = std::make_unique<RecordingLinks>(calls_);
}

Engine::~Engine() {
  // Handlers may still reach the engine while instances go away.
  instances_.clear();
}

void Engine::add_room(Room room) { rooms_.push_back(std::move(room)); }

// Just notes the wish; frame() carries it out at its end. A later request replaces an earlier one,
// and an unknown name leaves the earlier one standing.
bool Engine::goto_room(std::string_view name) {
  for (size_t i = 0; i < rooms_.size(); ++i) {
    if (rooms_[i].name == name) {
      next_room_ = i;
      room_requested_ = true;
      return true;
    }
  }
  return false;
}

bool Engine::goto_room(int number) {
  for (size_t i = 0; i < rooms_.size(); ++i) {
    // Rooms entered by name alone carry -1, so a negative number must match nothing.
    if (rooms_[i].number == number && number >= 0) {
      next_room_ = i;
      room_requested_ = true;
      return true;
    }
  }
  return false;
}

void Engine::start(std::string_view first_room) {
  if (goto_room(first_room)) change_room();
}

const Room& Engine::room() const {
  static const Room none{"none", -1, {}};
  return has_room_ ? rooms_[room_] : none;
}

// Engine, id and position are set after the constructor has run, so an instance can first use them
// in on_create. It is in the list by then, so its handler can find it and may create others.
void Engine::adopt(std::unique_ptr<Instance> owned, double x, double y) {
  Instance* instance = owned.get();
  instance->engine_ = this;
  instance->id_ = next_id_;
  instance->order_ = next_id_;
  ++next_id_;
  instance->x = instance->xstart = x;
  instance->y = instance->ystart = y;
  instances_.push_back(std::move(owned));
  instance->on_create();
}

std::vector<Instance*> Engine::snapshot() const {
  std::vector<Instance*> order;
  order.reserve(instances_.size());
  for (const auto& instance : instances_) order.push_back(instance.get());
  return order;
}

std::vector<Instance*> Engine::all() const {
  std::vector<Instance*> found;
  for (const auto& instance : instances_)
    if (instance->active()) found.push_back(instance.get());
  return found;
}

Instance* Engine::find(uint64_t id) const {
  for (const auto& instance : instances_)
    if (instance->id_ == id && instance->active()) return instance.get();
  return nullptr;
}

// The new clock counts from frame 0, so milliseconds() starts again at 0 too.
void Engine::run_on_game_time(double now) { play_clock_ = std::make_unique<FrameClock>(now); }

void Engine::frame(const FrameInput& input) {
  for (const auto& listener : input_listeners_) listener(frame_, input);
  input_.advance(input);
  clock_->advance_frame();
  if (play_clock_) play_clock_->advance_frame();
  if (local_video_) local_video_->advance_frame();

  // Runs until the queue is empty, so an event posted by a handler here still goes out in this
  // frame. Each event takes a new snapshot and reaches instances made by the one before.
  while (auto event = async_.dequeue()) {
    for (Instance* instance : snapshot())
      if (instance->active()) instance->on_async(*event);
  }

  // Each phase walks the instances that existed when it began, so an instance
  // made during a phase joins from the next phase on.
  run_timers(snapshot());
  run_presses(snapshot());
  run_steps(snapshot());
  run_animation(snapshot());
  if (drawing_) run_drawing();
  sweep();
  // Comes after every phase because it frees all instances, whose pointers the phases hold. The
  // frame number goes up afterwards, so a room is built under the number of the frame that ends.
  if (room_requested_) change_room();
  ++frame_;
  if (!behind_frames_) workshop_.finish();
}

void Engine::run_timers(const std::vector<Instance*>& order) {
  // Every running timer counts first and the handlers run after, so a timer
  // that a handler starts counts from the next frame, whichever timer or
  // instance started it.
  std::vector<std::pair<Instance*, int>> fired;
  for (Instance* instance : order) {
    if (!instance->active()) continue;
    for (int n = 0; n < timer_count; ++n) {
      int& timer = instance->alarm[n];
      // A timer set to 1 runs out at the next count, one at 0 or below stands still. It is made
      // idle before its handler runs, so the handler can set it again.
      if (timer > 0 && --timer == 0) {
        timer = idle_timer;
        fired.emplace_back(instance, n);
      }
    }
  }
  for (auto [instance, n] : fired) {
    if (instance->destroyed()) continue;
    // Deactivated by an earlier handler of this frame: it fires once it is back.
    if (!instance->active())
      instance->alarm[n] = 1;
    else
      instance->on_alarm(n);
  }
}

// An interruption is told to all active instances, whether or not there is a press. A press goes
// to each active instance under the touch, in creation order and not by depth, so overlapping ones
// all get it. Boxes without area, such as those of instances without a sprite, are never pressed.
void Engine::run_presses(const std::vector<Instance*>& order) {
  if (input_.interrupted())
    for (Instance* instance : order)
      if (instance->active()) instance->on_interrupt();
  if (!input_.pressed(0)) return;
  double px = input_.x(0), py = input_.y(0);
  for (Instance* instance : order) {
    if (!instance->active()) continue;
    Box box = instance->box();
    if (box.right > box.left && box.bottom > box.top && box.contains(px, py)) instance->on_press();
  }
}

void Engine::run_steps(const std::vector<Instance*>& order) {
  for (Instance* instance : order)
    if (instance->active()) instance->on_step();
}

void Engine::run_animation(const std::vector<Instance*>& order) {
  for (Instance* instance : order) {
    if (!instance->active() || instance->sprite == no_sprite) continue;
    int frames = sprites_.frame_count(instance->sprite);
    if (frames <= 1) continue;
    instance->image_index += instance->image_speed * sprites_.speed(instance->sprite);
    // Whole rounds are taken off at once, however fast the animation: with 4 frames, 9.5 becomes
    // 1.5, and on the next line -0.5 becomes 3.5.
    if (instance->image_index >= frames) instance->image_index -= frames * std::floor(instance->image_index / frames);
    if (instance->image_index < 0) instance->image_index += frames * std::ceil(-instance->image_index / frames);
  }
}

void Engine::run_drawing() {
  std::vector<Instance*> order;
  for (const auto& instance : instances_)
    if (instance->active() && instance->visible) order.push_back(instance.get());
  // The sort is stable, so at equal depth the instance made later is drawn later, on top.
  std::stable_sort(order.begin(), order.end(),
                   [](const Instance* a, const Instance* b) { return a->depth > b->depth; });
  renderer_.begin_frame();
  for (Instance* instance : order)
    if (instance->active()) instance->on_draw();
  renderer_.end_frame();
}

void Engine::sweep() {
  std::erase_if(instances_, [](const std::unique_ptr<Instance>& instance) { return instance->destroyed_; });
}

void Engine::change_room() {
  // Cleared before the new room is built, so a room that asks for another one while being built
  // has its request kept for the end of a frame.
  room_requested_ = false;
  // Leaving a room ends its instances without their destroy handlers, as a
  // room's end is not a destruction of its objects.
  for (auto& instance : instances_) instance->destroyed_ = true;
  instances_.clear();
  enter(next_room_);
}

// The room counts as current before its functions run, so room() already names it. Its pictures
// are asked for before the build, and old ones are let go after it.
void Engine::enter(size_t room) {
  room_ = room;
  has_room_ = true;
  if (rooms_[room].pictures) {
    std::vector<PictureGroup> groups = rooms_[room].pictures(*this);
    sprites_.show(groups);
    make_soon(sprites_.unmade(groups));
  }
  if (rooms_[room].build) rooms_[room].build(*this);
  // After the room's objects were made: what they asked for stays.
  if (rooms_[room].pictures) let_pictures_go();
}

std::vector<PictureGroup> Engine::room_pictures(int number) {
  for (const Room& room : rooms_)
    if (room.number == number && number >= 0) return room.pictures ? room.pictures(*this) : std::vector<PictureGroup>{};
  return {};
}

// One job a picture, so that several workers share a group.
void Engine::make_soon(std::vector<SpriteId> pictures) {
  if (!making_) return;
  for (SpriteId id : pictures) workshop_.add(sprites_.making({id}), sprites_.name(id));
}

// The groups are marked as wanted before anything is let go. Pictures named in `first` then move
// to the front of the queue, both parts keeping their order.
void Engine::prefetch_pictures(const std::vector<PictureGroup>& groups, const std::vector<std::string>& first) {
  for (const PictureGroup& group : groups) sprites_.prefetch(group);
  std::vector<SpriteId> unmade = sprites_.unmade(groups);
  // Room is made before the new pictures come, not after.
  let_pictures_go(sprites_.bytes_at_most(unmade));
  std::stable_partition(unmade.begin(), unmade.end(), [&](SpriteId id) {
    return std::find(first.begin(), first.end(), sprites_.name(id)) != first.end();
  });
  make_soon(std::move(unmade));
}

void Engine::show_pictures(const std::vector<PictureGroup>& groups) {
  sprites_.show(groups);
  make_soon(sprites_.unmade(groups));
}

void Engine::show_pictures_also(const PictureGroup& group) {
  sprites_.show_also(group);
  make_soon(sprites_.unmade({group}));
}

// Memory goes back to the system only when some picture was really let go.
void Engine::let_pictures_go(size_t room_for) {
  if (sprites_.let_go(room_for) > 0) give_back_free_memory();
}

// An unknown sound, or one already made, adds no job.
void Engine::make_sound_soon(std::string_view name) {
  if (!making_) return;
  SoundId id = mixer_.find(name);
  if (id != no_sound && !mixer_.made(id)) workshop_.add(mixer_.making(id), "sound " + mixer_.name(id));
}

void Engine::make_font_soon(Face face, double cap_height_px, std::string outlined) {
  if (!making_) return;
  workshop_.add(text_.making(face, cap_height_px, std::move(outlined)),
                "font " + std::to_string(static_cast<int>(face)) + " " + std::to_string(std::lround(cap_height_px)));
}

void Engine::make_ahead_for_room(int number) {
  for (Room& room : rooms_)
    if (room.number == number && number >= 0 && room.make_ahead) room.make_ahead(*this);
}

// Gives an instance without a sprite a tiny area at its position, where box() would give none.
Box Engine::region_box(const Instance& instance) const {
  if (instance.sprite == no_sprite) return {instance.x, instance.y, instance.x + 1e-9, instance.y + 1e-9};
  return instance.box();
}

void Engine::deactivate_all(const Instance* keep) {
  for (auto& instance : instances_)
    if (instance.get() != keep) instance->active_ = false;
}

void Engine::activate_all() {
  for (auto& instance : instances_) instance->active_ = true;
}

// Touching the region in part counts as inside: with `inside` false, only instances wholly clear
// of it are switched off.
void Engine::deactivate_region(double left, double top, double width, double height, bool inside,
                               const Instance* keep) {
  Box region{left, top, left + width, top + height};
  for (auto& instance : instances_) {
    if (instance.get() == keep || !instance->active()) continue;
    if (region.overlaps(region_box(*instance)) == inside) instance->active_ = false;
  }
}

// The other way round: wakes sleeping instances by the same test, but never one already destroyed
// and waiting for sweep().
void Engine::activate_region(double left, double top, double width, double height, bool inside) {
  Box region{left, top, left + width, top + height};
  for (auto& instance : instances_) {
    if (instance->active_ || instance->destroyed_) continue;
    if (region.overlaps(region_box(*instance)) == inside) instance->active_ = true;
  }
}

}  // namespace quillon
