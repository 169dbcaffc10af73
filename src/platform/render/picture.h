#pragma once
// Pictures: vector drawing code made (rasterized) into sprites at the size
// they are drawn, when a room needs them, and let go when none does.
//
// Each area of the art declares its pictures once, at start-up: name, size,
// origin, frames, the code that draws a frame, and its group: the splash's,
// the hub's, the play frame's and results', or a mini-game room's, named
// like the room (a picture that another room shows too names that group in
// `shared_with`; a mini-game's character pictures are declared for every
// character and body state with play_art::declare_figure_pictures, and only
// the chosen character's at its state is made). Declaring makes nothing: a
// room shows its groups (show, show_also) and asks for the next room's
// (prefetch); their pictures are made behind the frames in short, even steps
// (`making`: what a step's Work pays for, a few shapes of a frame or a band of
// rows of a large one, or several small pictures), on worker threads or in the browser's slices, and one
// drawn before it is made is made on the spot, so nothing is ever drawn
// missing (one drawn outside the groups shown is noted as a stray, for the
// tests). Pictures no longer wanted are let go, those needed longest ago
// first, until the made ones fit the memory budget; within it, a group made
// and still held is not made again.
//
// Threads: all of this belongs to the game's thread except the jobs that
// `making` returns, which may run on any thread. A picture is made by one
// thread at a time, and its sprite is only read once it is complete.

#include <atomic>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/vector.h"

namespace quillon {

using SpriteId = int;
constexpr SpriteId no_sprite = -1;

// A character (0 to 2) at a body state (0 to 5).
struct Figure {
  int character = 0;
  int body_state = 0;
  friend bool operator==(const Figure&, const Figure&) = default;
};

struct PictureDecl {
  std::string name;
  int frames = 1;
  float width = 0, height = 0;  // design units
  float origin_x = 0, origin_y = 0;
  float raster_scale = 1;  // a picture drawn at 40% is rasterized at 0.4
  float speed = 1;         // frames advanced per game frame at image_speed 1
  // Draws frame `frame` in design units (0..width, 0..height).
  std::function<void(VectorCanvas&, int frame)> draw = nullptr;
  // Pictures of a group are made when the group is built, or when first
  // drawn; pictures of no group are made by build().
  std::string group = {};
  std::vector<std::string> shared_with = {};  // other groups that show it too
  std::optional<Figure> figure = {};          // whom a figure picture shows
  // A large frame made behind the frames is made a band of rows at a time
  // (`draw` runs once a band, see VectorCanvas::set_rows). False for a
  // drawing that reads or copies the canvas's pixels itself, or whose
  // shapes cost far more than their pixels. Either way a step may stop
  // between two shapes, and `draw` runs again in the next to paint the rest
  // (VectorCanvas::set_work).
  bool in_bands = true;
};

// A group as a room shows it: its pictures, and of its figure pictures those of `figure`.
struct PictureGroup {
  std::string name;
  std::optional<Figure> figure = {};
  friend bool operator==(const PictureGroup&, const PictureGroup&) = default;
};

// The frames of a sprite. Frames that came out pixel for pixel the same keep
// one image between them (a breathing loop repeats its drawings), and copies
// of a sprite share its images, so a long loop costs only its distinct frames.
class FrameList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Image;
    using difference_type = std::ptrdiff_t;
    using pointer = const Image*;
    using reference = const Image&;
    explicit const_iterator(std::vector<std::shared_ptr<const Image>>::const_iterator at) : at_(at) {}
    const Image& operator*() const { return **at_; }
    const Image* operator->() const { return at_->get(); }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }
    bool operator!=(const const_iterator& other) const { return at_ != other.at_; }

   private:
    std::vector<std::shared_ptr<const Image>>::const_iterator at_;
  };

  // Adds a frame; an image equal to one already held is not kept twice.
  void push_back(Image image);
  void reserve(size_t count) { frames_.reserve(count); }
  size_t size() const { return frames_.size(); }
  bool empty() const { return frames_.empty(); }
  const Image& operator[](size_t i) const { return *frames_[i]; }
  const std::shared_ptr<const Image>& shared(size_t i) const { return frames_[i]; }
  const Image& front() const { return *frames_.front(); }
  const_iterator begin() const { return const_iterator(frames_.begin()); }
  const_iterator end() const { return const_iterator(frames_.end()); }
  size_t distinct_images() const { return hashes_.size(); }
  const Image& distinct_image(size_t i) const { return *hashes_[i].image; }
  size_t bytes() const;  // of the distinct images

 private:
  std::vector<std::shared_ptr<const Image>> frames_;
  struct Distinct {
    uint64_t hash;
    bool hashed;
    std::shared_ptr<const Image> image;
  };
  std::vector<Distinct> hashes_;  // one per distinct image
};

struct Sprite {
  std::string name;
  float width = 0, height = 0, origin_x = 0, origin_y = 0, raster_scale = 1, speed = 1;
  FrameList frames;  // empty until built
  // Bounds of the non-transparent pixels over all frames, in design units
  // relative to the origin (for touch hit-tests). All zero if none.
  float box_left = 0, box_top = 0, box_right = 0, box_bottom = 0;

  bool built() const { return !frames.empty(); }
};

// Made pictures that several banks of the same declarations share: tests
// and benchmarks run many games, and each picture is made once for all.
class MadePictures {
 public:
  std::optional<Sprite> find(const std::string& name) const;
  void keep(const Sprite& sprite);

 private:
  mutable std::mutex lock_;
  std::unordered_map<std::string, Sprite> sprites_;
};

class SpriteBank {
 public:
  SpriteBank();
  ~SpriteBank();
  // A copy has the same declarations and shares the images made so far.
  // Only while no job of `making` runs.
  SpriteBank(const SpriteBank& other);
  SpriteBank& operator=(const SpriteBank& other);

  // Throws std::invalid_argument if the name is taken or the size is not positive.
  SpriteId declare(PictureDecl decl);
  // While it lives, pictures declared without a group get this one.
  class Grouping {
   public:
    Grouping(SpriteBank& bank, std::string group);
    ~Grouping();
    Grouping(const Grouping&) = delete;
    Grouping& operator=(const Grouping&) = delete;

   private:
    SpriteBank& bank_;
    std::string before_;
  };
  // One frame, origin in pixels (raster_scale 1); kept until removed. It may
  // take the id of an image removed before (a snapshot a screen takes each
  // time it opens), so the bank does not grow with them.
  SpriteId add_image(std::string name, Image image, float origin_x, float origin_y);
  void remove(SpriteId id);
  SpriteId find(std::string_view name) const;
  bool exists(SpriteId id) const;
  size_t size() const { return by_name_.size(); }
  // Every id given out so far is below this.
  SpriteId id_limit() const { return SpriteId(entries_.size()); }

  // Valid for any id that declare/add_image returned and that was not removed.
  // A picture not made yet is made on the spot: nothing is ever drawn missing.
  const Sprite& get(SpriteId id) const;
  // What is known before a picture is made.
  const std::string& name(SpriteId id) const;     // "" for none
  const std::string& name_of(SpriteId id) const;  // throws std::out_of_range for none
  const std::string& group(SpriteId id) const;    // empty for none
  int frame_count(SpriteId id) const;
  float speed(SpriteId id) const;
  bool made(SpriteId id) const;

  // Makes at once, on this thread: every picture of no group, or those of one group.
  void build();
  void build_group(std::string_view group, std::optional<Figure> figure = {});

  // The groups the room shows from now on (what the last room asked for is
  // no longer wanted, unless this room shows it or asks again).
  void show(std::vector<PictureGroup> groups);
  void show_also(PictureGroup group);
  // Wanted soon: kept and worth making, though not shown yet.
  void prefetch(PictureGroup group);
  // Lets made pictures that are not wanted go, down to the budget less
  // `room_for` (what pictures about to be made will take); the bytes let go.
  size_t let_go(size_t room_for = 0);
  // At most what these pictures take once made (frames that come out the same take less).
  size_t bytes_at_most(const std::vector<SpriteId>& ids) const;
  const std::vector<PictureGroup>& shown() const { return shown_; }
  // The pictures of these groups not made yet, in the order declared.
  std::vector<SpriteId> unmade(const std::vector<PictureGroup>& groups) const;
  bool ready(const std::vector<PictureGroup>& groups) const { return unmade(groups).empty(); }
  // A job that makes these pictures, a step's work per call, skipping those
  // made meanwhile or no longer wanted; true once none is left. It may run
  // on any thread while the bank lives.
  std::function<bool()> making(std::vector<SpriteId> ids);

  // Made pictures that no room wants are kept while all made ones fit (0: none are kept).
  void set_budget(size_t bytes);
  size_t budget() const { return budget_; }
  size_t made_bytes() const { return made_bytes_.load(); }

  // For a game whose pixels nobody looks at (a replay checked with nothing drawn): a
  // picture not made yet stays unmade, and its box for presses is the one `known` gives
  // by its name, from a table made once from the pictures themselves; one it does not
  // know is made as before.
  using KnownBox = bool (*)(std::string_view name, float box[4]);
  void use_known_boxes(KnownBox known) { known_box_ = known; }
  bool boxes_only() const { return known_box_ != nullptr; }

  // Pictures drawn outside the groups shown at the time, each named once.
  const std::vector<std::string>& strays() const { return strays_; }
  // How many pictures were drawn before they were made.
  int made_on_the_spot() const { return made_on_the_spot_; }
  void share_made_pictures(std::shared_ptr<MadePictures> made);

 private:
  struct Entry;
  static bool in_group(const Entry& entry, const PictureGroup& group);
  bool in_any(const Entry& entry, const std::vector<PictureGroup>& groups) const;
  // With entry.making held; true once the picture is made. Makes what
  // `work` pays for of it, or all of it without.
  bool make_step(Entry& entry, Work* work) const;
  void make_all(Entry& entry) const;
  void mark(Entry& entry, bool shown);
  void copy_from(const SpriteBank& other);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<SpriteId> free_images_;  // ids of removed images, for the next
  std::unordered_map<std::string, SpriteId> by_name_;
  std::vector<PictureGroup> shown_, prefetched_;
  std::string grouping_;
  uint64_t visit_ = 0;
  size_t budget_ = 0;
  mutable std::atomic<size_t> made_bytes_{0};
  mutable std::vector<std::string> strays_;
  mutable int made_on_the_spot_ = 0;
  std::shared_ptr<MadePictures> shared_;
  KnownBox known_box_ = nullptr;
};

// Rasterizes one picture's frames (what the bank does for each declaration).
Sprite rasterize_picture(const PictureDecl& decl);

}  // namespace quillon
