#pragma once
// Pictures are declared as vector drawing code and rasterized into sprites at
// start-up, at the size they are drawn (raster_scale), never shrunk later.

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/vector.h"

namespace quillon {

using SpriteId = int;
constexpr SpriteId no_sprite = -1;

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
        const_iterator& operator++() { ++at_; return *this; }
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
    const Image& front() const { return *frames_.front(); }
    const_iterator begin() const { return const_iterator(frames_.begin()); }
    const_iterator end() const { return const_iterator(frames_.end()); }
    size_t distinct_images() const { return hashes_.size(); }
    const Image& distinct_image(size_t i) const { return *hashes_[i].image; }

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

class SpriteBank {
public:
    // Throws std::invalid_argument if the name is taken or the size is not positive.
    SpriteId declare(PictureDecl decl);
    // Rasterizes every picture of no group that is not built yet.
    void build();
    // Rasterizes every picture of `group` that is not built yet.
    void build_group(std::string_view group);
    SpriteId find(std::string_view name) const;
    // Valid for any id that declare/add_image returned and that was not removed.
    // A picture not made yet is made on the spot: nothing is ever drawn missing.
    const Sprite& get(SpriteId id) const;
    bool exists(SpriteId id) const;
    // The name of a declared picture, without making it.
    const std::string& name_of(SpriteId id) const;
    // One frame, origin in pixels (raster_scale 1).
    SpriteId add_image(std::string name, Image image, float origin_x, float origin_y);
    void remove(SpriteId id);
    size_t size() const { return by_name_.size(); }

    // Moves every picture of `other` into this bank, after its own (a bank
    // built on another thread). Throws std::invalid_argument on a name taken.
    void absorb(SpriteBank&& other);

    // "Draw it once so it is loaded": builds it if needed. Counted.
    void preload(SpriteId id);
    int preload_count() const { return preload_count_; }
    // Frees nothing here (sprites live in memory); counted for the game's bookkeeping.
    void release_textures() { ++release_count_; }
    int release_count() const { return release_count_; }

private:
    struct Entry {
        Sprite sprite;
        std::function<void(VectorCanvas&, int)> draw;
        int frame_count = 1;
        std::string group;
        bool alive = true;
    };
    static void build_one(Entry& entry);
    mutable std::vector<Entry> entries_;
    std::unordered_map<std::string, SpriteId> by_name_;
    int preload_count_ = 0;
    int release_count_ = 0;
};

// Rasterizes one picture's frames (what the bank does for each declaration).
Sprite rasterize_picture(const PictureDecl& decl);

}  // namespace quillon
