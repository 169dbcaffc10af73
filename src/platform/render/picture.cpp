#include "platform/render/picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillon {
namespace {

struct PixelBox {
  int x0, y0, x1, y1;  // x1, y1 exclusive
};

constexpr PixelBox no_pixels{1 << 30, 1 << 30, -1, -1};

// The box grown by the opaque pixels of rows [first, end).
PixelBox opaque_box(const Image& image, PixelBox box, int first, int end) {
  for (int y = first; y < end; ++y) {
    const uint32_t* row = image.row(y);
    int left = 0, right = image.width;
    while (left + 4 <= right && ((row[left] | row[left + 1] | row[left + 2] | row[left + 3]) >> 24) == 0) left += 4;
    while (left < right && alpha_of(row[left]) == 0) ++left;
    if (left == right) continue;
    while (alpha_of(row[right - 1]) == 0) --right;
    box.x0 = std::min(box.x0, left);
    box.x1 = std::max(box.x1, right);
    box.y0 = std::min(box.y0, y);
    box.y1 = std::max(box.y1, y + 1);
  }
  return box;
}

void set_box(Sprite& s, PixelBox box) {
  if (box.x1 < 0) {
    s.box_left = s.box_top = s.box_right = s.box_bottom = 0;
    return;
  }
  float k = 1 / s.raster_scale;
  s.box_left = box.x0 * k - s.origin_x;
  s.box_top = box.y0 * k - s.origin_y;
  s.box_right = box.x1 * k - s.origin_x;
  s.box_bottom = box.y1 * k - s.origin_y;
}

void set_box(Sprite& s) {
  PixelBox box = no_pixels;
  for (size_t i = 0; i < s.frames.distinct_images(); ++i) {
    const Image& image = s.frames.distinct_image(i);
    box = opaque_box(image, box, 0, image.height);
  }
  set_box(s, box);
}

// Rounds up so that a partly covered pixel is kept: 40.2 gives 41. The small subtraction stops
// float error from adding a pixel, so 40.00005 gives 40.
int raster_size(float design, float scale) { return std::max(1, int(std::ceil(design * scale - 1e-4f))); }

// What one step behind the frames may do (see Work): about a quarter of a
// millisecond of a desktop core, its steps then taking at most some 3 ms in
// a page four times slower, so that none holds a browser's frame up. A step goes through as many frames and
// pictures as fit, and stops between two shapes of a drawing when the next
// does not: a later step draws it again and paints the shapes after.
constexpr double step_work = 250'000;
// The rest of a step's work, in the same units: the drawing code run again
// with its canvas set up, a frame's rows cleared as they are first drawn (the
// first touch of new memory, dearer than the clearing), their opaque box
// found, and a new frame told apart from those before.
constexpr double draw_cost = 2'000, clear_pixel_cost = 1.5, box_pixel_cost = 0.2, compare_pixel_cost = 0.4;

// A large frame is drawn a band of rows at a time, each drawing only the
// shapes that reach it: no shape's pixels then cost a step more than this.
constexpr int band_pixels = 32 * 1024;

// The rows of one band of a frame, or all of them for a small frame.
int band_rows(const PictureDecl& decl, const Image& image) {
  if (!decl.in_bands || image.width * image.height < 2 * band_pixels) return image.height;
  return std::max(1, band_pixels / image.width);
}

}  // namespace

// Only tells frames apart, so it can be quick: two pixels a step.
static uint64_t frame_hash(const Image& image) {
  // Four lanes so that the multiplies overlap; it only tells frames apart.
  uint64_t lane[4] = {uint64_t(image.width), uint64_t(image.height), 0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full};
  const uint32_t* p = image.pixels.data();
  size_t n = image.pixels.size(), i = 0;
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) lane[k] = (lane[k] ^ p[i + k]) * 0x9E3779B97F4A7C15ull + (lane[k] >> 31);
  for (; i < n; ++i) lane[0] = (lane[0] ^ p[i]) * 0x9E3779B97F4A7C15ull;
  return lane[0] ^ (lane[1] << 1) ^ (lane[2] << 2) ^ (lane[3] << 3);
}

void FrameList::push_back(Image image) {
  auto same = [&image](const Image& kept) {
    return kept.width == image.width && kept.height == image.height && kept.pixels == image.pixels;
  };
  // Loops repeat a drawing over neighbouring frames: the last frame is the
  // likely twin, and a one-frame sprite (a screen snapshot) needs no hash at all.
  if (!frames_.empty() && same(*frames_.back())) {
    frames_.push_back(frames_.back());
    return;
  }
  if (!hashes_.empty()) {
    uint64_t hash = frame_hash(image);
    for (Distinct& seen : hashes_) {
      if (!seen.hashed) {
        seen.hash = frame_hash(*seen.image);
        seen.hashed = true;
      }
      if (seen.hash == hash && same(*seen.image)) {
        frames_.push_back(seen.image);
        return;
      }
    }
    auto kept = std::make_shared<const Image>(std::move(image));
    hashes_.push_back({hash, true, kept});
    frames_.push_back(std::move(kept));
    return;
  }
  auto kept = std::make_shared<const Image>(std::move(image));
  hashes_.push_back({0, false, kept});
  frames_.push_back(std::move(kept));
}

size_t FrameList::bytes() const {
  size_t total = 0;
  for (const Distinct& d : hashes_) total += d.image->pixels.size() * sizeof(uint32_t);
  return total;
}

namespace {

Sprite unmade_sprite(const PictureDecl& decl) {
  Sprite s;
  s.name = decl.name;
  s.width = decl.width;
  s.height = decl.height;
  s.origin_x = decl.origin_x;
  s.origin_y = decl.origin_y;
  s.raster_scale = decl.raster_scale;
  s.speed = decl.speed;
  return s;
}

Image blank_frame(const PictureDecl& decl) {
  return Image::make(raster_size(decl.width, decl.raster_scale), raster_size(decl.height, decl.raster_scale));
}

// A frame's size with none of its rows there yet: they are added, cleared, a
// band at a time as they are drawn, so that no one step clears a full screen.
Image unmade_frame(const PictureDecl& decl) {
  Image image;
  image.width = raster_size(decl.width, decl.raster_scale);
  image.height = raster_size(decl.height, decl.raster_scale);
  image.pixels.reserve(size_t(image.width) * size_t(image.height));
  return image;
}

Image draw_frame(const PictureDecl& decl, int frame) {
  Image image = blank_frame(decl);
  if (!decl.draw) return image;
  VectorCanvas canvas(image);
  canvas.scale(decl.raster_scale);
  decl.draw(canvas, frame);
  return image;
}

}  // namespace

Sprite rasterize_picture(const PictureDecl& decl) {
  Sprite s = unmade_sprite(decl);
  int frames = std::max(1, decl.frames);
  s.frames.reserve(size_t(frames));
  for (int f = 0; f < frames; ++f) s.frames.push_back(draw_frame(decl, f));
  set_box(s);
  return s;
}

std::optional<Sprite> MadePictures::find(const std::string& name) const {
  std::lock_guard hold(lock_);
  auto found = sprites_.find(name);
  if (found == sprites_.end()) return std::nullopt;
  return found->second;
}

void MadePictures::keep(const Sprite& sprite) {
  std::lock_guard hold(lock_);
  sprites_.emplace(sprite.name, sprite);
}

struct SpriteBank::Entry {
  PictureDecl decl;       // its drawing is kept: a picture let go is made again from it
  bool declared = false;  // false: an image added as it is, which is never let go
  bool alive = true;

  std::mutex making;  // held by whoever advances `partial` or lets the picture go
  std::atomic<bool> made{false};
  std::atomic<bool> wanted{false};  // shown or prefetched, so worth making
  Sprite sprite;                    // complete once `made`
  std::unique_ptr<Sprite> partial;  // the frames made so far
  Image next_frame;                 // the frame being made, with the rows drawn so far
  int rows_made = 0;                // of next_frame, with every shape painted
  int band_end = 0;                 // the rows after those being drawn: to band_end
  int shapes_made = 0;              // painted in them by earlier steps
  int note = 0;                     // their drawing's (VectorCanvas::note)
  PixelBox box = no_pixels;         // of the opaque pixels made so far, of every frame
  size_t bytes = 0;

  void drop_partial() {
    partial.reset();
    next_frame = Image{};
    rows_made = shapes_made = note = 0;
    box = no_pixels;
  }

  // The game's thread only.
  bool shown = false;
  bool strayed = false;
  uint64_t needed_at = 0;  // the last show() that wanted it
};

SpriteBank::SpriteBank() = default;
SpriteBank::~SpriteBank() = default;

SpriteBank::SpriteBank(const SpriteBank& other) { copy_from(other); }

SpriteBank& SpriteBank::operator=(const SpriteBank& other) {
  if (this != &other) copy_from(other);
  return *this;
}

void SpriteBank::copy_from(const SpriteBank& other) {
  entries_.clear();
  for (const auto& from : other.entries_) {
    auto e = std::make_unique<Entry>();
    e->decl = from->decl;
    e->declared = from->declared;
    e->alive = from->alive;
    e->made.store(from->made.load());
    e->wanted.store(from->wanted.load());
    if (e->made) e->sprite = from->sprite;
    e->bytes = e->made ? from->bytes : 0;
    e->shown = from->shown;
    e->strayed = from->strayed;
    e->needed_at = from->needed_at;
    entries_.push_back(std::move(e));
  }
  by_name_ = other.by_name_;
  free_images_ = other.free_images_;
  shown_ = other.shown_;
  prefetched_ = other.prefetched_;
  visit_ = other.visit_;
  budget_ = other.budget_;
  grouping_ = other.grouping_;
  size_t bytes = 0;
  for (const auto& e : entries_) bytes += e->bytes;
  made_bytes_ = bytes;
  strays_ = other.strays_;
  made_on_the_spot_ = other.made_on_the_spot_;
  shared_ = other.shared_;
}

SpriteId SpriteBank::declare(PictureDecl decl) {
  if (by_name_.count(decl.name)) throw std::invalid_argument("picture declared twice: " + decl.name);
  if (!(decl.width > 0 && decl.height > 0 && decl.raster_scale > 0))
    throw std::invalid_argument("picture without a size: " + decl.name);
  decl.frames = std::max(1, decl.frames);
  if (decl.group.empty()) decl.group = grouping_;
  auto e = std::make_unique<Entry>();
  e->declared = true;
  e->sprite = unmade_sprite(decl);
  e->decl = std::move(decl);
  Entry& entry = *e;
  SpriteId id = SpriteId(entries_.size());
  by_name_.emplace(entry.decl.name, id);
  entries_.push_back(std::move(e));
  // A picture declared while a room shows its group is wanted at once.
  mark(entry, in_any(entry, shown_));
  if (!entry.shown && in_any(entry, prefetched_)) entry.wanted = true;
  return id;
}

SpriteBank::Grouping::Grouping(SpriteBank& bank, std::string group) : bank_(bank), before_(bank.grouping_) {
  bank_.grouping_ = std::move(group);
}

// Puts back the group that was in force before, so groupings can nest as long as they end in
// reverse order.
SpriteBank::Grouping::~Grouping() { bank_.grouping_ = before_; }

SpriteId SpriteBank::add_image(std::string name, Image image, float origin_x, float origin_y) {
  if (by_name_.count(name)) throw std::invalid_argument("sprite name taken: " + name);
  auto e = std::make_unique<Entry>();
  e->decl.name = name;
  e->decl.width = float(image.width);
  e->decl.height = float(image.height);
  e->decl.origin_x = origin_x;
  e->decl.origin_y = origin_y;
  e->sprite = unmade_sprite(e->decl);
  e->sprite.frames.push_back(std::move(image));
  set_box(e->sprite);
  e->made = true;
  SpriteId id = SpriteId(entries_.size());
  if (!free_images_.empty()) {
    id = free_images_.back();
    free_images_.pop_back();
    entries_[size_t(id)] = std::move(e);
  } else {
    entries_.push_back(std::move(e));
  }
  by_name_.emplace(std::move(name), id);
  return id;
}

void SpriteBank::remove(SpriteId id) {
  if (!exists(id)) return;
  Entry& e = *entries_[size_t(id)];
  std::lock_guard hold(e.making);
  by_name_.erase(e.decl.name);
  if (e.made) made_bytes_ -= e.bytes;
  e.alive = false;
  e.made = false;
  e.wanted = false;
  e.sprite = Sprite{};
  e.drop_partial();
  e.decl = PictureDecl{};
  e.bytes = 0;
  // No job ever holds an added image, so its slot can go to the next one.
  if (!e.declared) free_images_.push_back(id);
}

SpriteId SpriteBank::find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? no_sprite : it->second;
}

bool SpriteBank::exists(SpriteId id) const {
  return id >= 0 && size_t(id) < entries_.size() && entries_[size_t(id)]->alive;
}

bool SpriteBank::make_step(Entry& e, Work* work) const {
  if (e.made.load(std::memory_order_acquire)) return true;
  if (!e.partial) {
    if (shared_) {
      if (std::optional<Sprite> kept = shared_->find(e.decl.name)) {
        e.partial = std::make_unique<Sprite>(std::move(*kept));
      }
    }
    if (!e.partial) {
      e.partial = std::make_unique<Sprite>(unmade_sprite(e.decl));
      e.partial->frames.reserve(size_t(e.decl.frames));
    }
  }
  Sprite& s = *e.partial;
  // Whether what is next, at this cost, is done in this step.
  auto afford = [work](double cost) {
    if (!work) return true;
    if (!work->fits(cost)) return false;
    work->spend(cost);
    return true;
  };
  while (int(s.frames.size()) < e.decl.frames) {
    if (work && work->spent()) return false;
    if (e.next_frame.empty()) e.next_frame = unmade_frame(e.decl);
    Image& image = e.next_frame;
    if (e.rows_made < image.height) {
      // A band begun stays the rows it was: its first shapes are painted in them only.
      if (e.shapes_made == 0)
        e.band_end = work ? std::min(image.height, e.rows_made + band_rows(e.decl, image)) : image.height;
      int end = e.band_end;
      size_t pixels = size_t(end) * size_t(image.width);
      if (image.pixels.size() < pixels) {
        if (!afford(clear_pixel_cost * double(pixels - image.pixels.size()))) return false;
        image.pixels.resize(pixels);
      }
      if (e.decl.draw) {
        VectorCanvas canvas(image);
        canvas.set_rows(e.rows_made, end);
        canvas.set_work(work, e.shapes_made);
        canvas.note() = e.note;
        canvas.scale(e.decl.raster_scale);
        if (work) work->charge(draw_cost);
        e.decl.draw(canvas, int(s.frames.size()));
        if (canvas.stopped()) {
          e.shapes_made = canvas.stopped_at();
          e.note = canvas.note();
          return false;
        }
      }
      if (work) work->charge(box_pixel_cost * double(end - e.rows_made) * double(image.width));
      e.box = opaque_box(image, e.box, e.rows_made, end);
      e.rows_made = end;
      e.shapes_made = e.note = 0;
      continue;
    }
    if (e.decl.frames > 1 && !afford(compare_pixel_cost * double(image.pixels.size()))) return false;
    s.frames.push_back(std::move(image));
    e.next_frame = Image{};
    e.rows_made = 0;
    if (int(s.frames.size()) == e.decl.frames) {
      set_box(s, e.box);
      if (shared_) shared_->keep(s);
    }
  }
  e.bytes = s.frames.bytes();
  e.sprite = std::move(s);
  e.partial.reset();
  e.box = no_pixels;
  made_bytes_ += e.bytes;
  e.made.store(true, std::memory_order_release);
  return true;
}

void SpriteBank::make_all(Entry& e) const {
  std::lock_guard hold(e.making);
  make_step(e, nullptr);
}

const Sprite& SpriteBank::get(SpriteId id) const {
  if (!exists(id)) throw std::out_of_range("no sprite " + std::to_string(id));
  Entry& e = *entries_[size_t(id)];
  if (e.declared && !e.shown && !e.strayed && !e.decl.group.empty()) {
    e.strayed = true;
    strays_.push_back(e.decl.name);
  }
  if (!e.made.load(std::memory_order_acquire)) {
    float box[4];
    if (known_box_ && e.declared && known_box_(e.decl.name, box)) {
      e.sprite.box_left = box[0];
      e.sprite.box_top = box[1];
      e.sprite.box_right = box[2];
      e.sprite.box_bottom = box[3];
      return e.sprite;
    }
    make_all(e);
    ++made_on_the_spot_;
  }
  return e.sprite;
}

const std::string& SpriteBank::name(SpriteId id) const {
  static const std::string none;
  return exists(id) ? entries_[size_t(id)]->decl.name : none;
}

const std::string& SpriteBank::name_of(SpriteId id) const {
  if (!exists(id)) throw std::out_of_range("no sprite " + std::to_string(id));
  return entries_[size_t(id)]->decl.name;
}

const std::string& SpriteBank::group(SpriteId id) const {
  static const std::string none;
  return exists(id) ? entries_[size_t(id)]->decl.group : none;
}

int SpriteBank::frame_count(SpriteId id) const {
  if (!exists(id)) return 0;
  const Entry& e = *entries_[size_t(id)];
  return e.declared ? e.decl.frames : 1;
}

float SpriteBank::speed(SpriteId id) const { return exists(id) ? entries_[size_t(id)]->decl.speed : 1; }

bool SpriteBank::made(SpriteId id) const { return exists(id) && entries_[size_t(id)]->made.load(); }

void SpriteBank::build() {
  for (auto& e : entries_)
    if (e->alive && e->declared && e->decl.group.empty()) make_all(*e);
}

void SpriteBank::build_group(std::string_view group, std::optional<Figure> figure) {
  PictureGroup wanted{std::string(group), figure};
  for (auto& e : entries_)
    if (e->alive && e->declared && in_group(*e, wanted)) make_all(*e);
}

bool SpriteBank::in_group(const Entry& e, const PictureGroup& group) {
  if (e.decl.figure && (!group.figure || *group.figure != *e.decl.figure)) return false;
  if (e.decl.group == group.name) return true;
  for (const std::string& other : e.decl.shared_with)
    if (other == group.name) return true;
  return false;
}

bool SpriteBank::in_any(const Entry& e, const std::vector<PictureGroup>& groups) const {
  for (const PictureGroup& g : groups)
    if (in_group(e, g)) return true;
  return false;
}

void SpriteBank::mark(Entry& e, bool shown) {
  e.shown = shown;
  e.wanted = shown;
  if (shown) e.needed_at = visit_;
}

void SpriteBank::show(std::vector<PictureGroup> groups) {
  shown_ = std::move(groups);
  prefetched_.clear();
  ++visit_;
  for (auto& e : entries_)
    if (e->alive && e->declared) mark(*e, in_any(*e, shown_));
}

void SpriteBank::show_also(PictureGroup group) {
  for (auto& e : entries_)
    if (e->alive && e->declared && in_group(*e, group)) mark(*e, true);
  shown_.push_back(std::move(group));
}

void SpriteBank::prefetch(PictureGroup group) {
  for (auto& e : entries_) {
    if (!e->alive || !e->declared || !in_group(*e, group)) continue;
    e->wanted = true;
    e->needed_at = visit_;
  }
  prefetched_.push_back(std::move(group));
}

std::vector<SpriteId> SpriteBank::unmade(const std::vector<PictureGroup>& groups) const {
  std::vector<SpriteId> ids;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = *entries_[i];
    if (e.alive && e.declared && !e.made && in_any(e, groups)) ids.push_back(SpriteId(i));
  }
  return ids;
}

std::function<bool()> SpriteBank::making(std::vector<SpriteId> ids) {
  std::vector<Entry*> pictures;
  for (SpriteId id : ids)
    if (exists(id) && entries_[size_t(id)]->declared) pictures.push_back(entries_[size_t(id)].get());
  return [this, pictures = std::move(pictures), next = size_t(0)]() mutable {
    Work work{step_work};
    while (next < pictures.size()) {
      Entry& e = *pictures[next];
      if (e.made.load(std::memory_order_acquire) || !e.wanted.load()) {
        ++next;
        continue;
      }
      // Held elsewhere: the game's thread is finishing it, or another job is.
      std::unique_lock hold(e.making, std::try_to_lock);
      if (!hold.owns_lock()) {
        ++next;
        continue;
      }
      if (!make_step(e, &work)) return false;
      ++next;
      if (work.spent()) break;
    }
    return next >= pictures.size();
  };
}

void SpriteBank::set_budget(size_t bytes) {
  budget_ = bytes;
  let_go();
}

size_t SpriteBank::bytes_at_most(const std::vector<SpriteId>& ids) const {
  size_t total = 0;
  for (SpriteId id : ids) {
    if (!exists(id) || made(id)) continue;
    const PictureDecl& d = entries_[size_t(id)]->decl;
    total += size_t(raster_size(d.width, d.raster_scale)) * size_t(raster_size(d.height, d.raster_scale)) *
             sizeof(uint32_t) * size_t(d.frames);
  }
  return total;
}

size_t SpriteBank::let_go(size_t room_for) {
  size_t before = made_bytes_;
  std::vector<Entry*> idle;
  for (auto& e : entries_)
    if (e->alive && e->declared && !e->wanted && (e->made || e->partial)) idle.push_back(e.get());
  std::stable_sort(idle.begin(), idle.end(),
                   [](const Entry* a, const Entry* b) { return a->needed_at < b->needed_at; });
  for (Entry* e : idle) {
    // Half-made pictures that no one wants are dropped whatever the budget.
    if (e->made && made_bytes_ + room_for <= budget_) continue;
    std::unique_lock hold(e->making, std::try_to_lock);
    if (!hold.owns_lock()) continue;  // a job is on it: it goes at the next change
    e->drop_partial();
    if (!e->made) continue;
    made_bytes_ -= e->bytes;
    e->bytes = 0;
    e->made = false;
    e->sprite.frames = FrameList();
  }
  return before > made_bytes_ ? before - made_bytes_ : 0;
}

// Consulted when a picture is started, so those already made or in progress are not looked up in
// it.
void SpriteBank::share_made_pictures(std::shared_ptr<MadePictures> made) { shared_ = std::move(made); }

}  // namespace quillon
