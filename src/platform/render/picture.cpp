#include "platform/render/picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quillon {
namespace {

struct PixelBox {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};

PixelBox opaque_box(const Image& image, PixelBox box) {
    for (int y = 0; y < image.height; ++y) {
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

void set_box(Sprite& s) {
    PixelBox box{1 << 30, 1 << 30, -1, -1};
    for (size_t i = 0; i < s.frames.distinct_images(); ++i) box = opaque_box(s.frames.distinct_image(i), box);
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

int raster_size(float design, float scale) { return std::max(1, int(std::ceil(design * scale - 1e-4f))); }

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

Sprite rasterize_picture(const PictureDecl& decl) {
    Sprite s;
    s.name = decl.name;
    s.width = decl.width;
    s.height = decl.height;
    s.origin_x = decl.origin_x;
    s.origin_y = decl.origin_y;
    s.raster_scale = decl.raster_scale;
    s.speed = decl.speed;
    int w = raster_size(decl.width, decl.raster_scale), h = raster_size(decl.height, decl.raster_scale);
    int frames = std::max(1, decl.frames);
    s.frames.reserve(size_t(frames));
    for (int f = 0; f < frames; ++f) {
        Image image = Image::make(w, h);
        if (decl.draw) {
            VectorCanvas canvas(image);
            canvas.scale(decl.raster_scale);
            decl.draw(canvas, f);
        }
        s.frames.push_back(std::move(image));
    }
    set_box(s);
    return s;
}

SpriteId SpriteBank::declare(PictureDecl decl) {
    if (by_name_.count(decl.name)) throw std::invalid_argument("picture declared twice: " + decl.name);
    if (!(decl.width > 0 && decl.height > 0 && decl.raster_scale > 0))
        throw std::invalid_argument("picture without a size: " + decl.name);
    Entry e;
    e.sprite.name = decl.name;
    e.sprite.width = decl.width;
    e.sprite.height = decl.height;
    e.sprite.origin_x = decl.origin_x;
    e.sprite.origin_y = decl.origin_y;
    e.sprite.raster_scale = decl.raster_scale;
    e.sprite.speed = decl.speed;
    e.frame_count = std::max(1, decl.frames);
    e.group = std::move(decl.group);
    e.draw = std::move(decl.draw);
    SpriteId id = SpriteId(entries_.size());
    by_name_.emplace(e.sprite.name, id);
    entries_.push_back(std::move(e));
    return id;
}

void SpriteBank::build_one(Entry& e) {
    if (!e.alive || e.sprite.built()) return;
    PictureDecl decl{e.sprite.name, e.frame_count, e.sprite.width, e.sprite.height, e.sprite.origin_x,
                     e.sprite.origin_y, e.sprite.raster_scale, e.sprite.speed, std::move(e.draw), e.group};
    e.sprite = rasterize_picture(decl);
    // A built picture is never drawn again: what its drawing kept goes with it.
    e.draw = nullptr;
}

void SpriteBank::build() {
    for (Entry& e : entries_)
        if (e.group.empty()) build_one(e);
}

void SpriteBank::build_group(std::string_view group) {
    for (Entry& e : entries_)
        if (e.group == group) build_one(e);
}

SpriteId SpriteBank::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? no_sprite : it->second;
}

bool SpriteBank::exists(SpriteId id) const {
    return id >= 0 && size_t(id) < entries_.size() && entries_[size_t(id)].alive;
}

const std::string& SpriteBank::name_of(SpriteId id) const {
    if (!exists(id)) throw std::out_of_range("no sprite " + std::to_string(id));
    return entries_[size_t(id)].sprite.name;
}

const Sprite& SpriteBank::get(SpriteId id) const {
    if (!exists(id)) throw std::out_of_range("no sprite " + std::to_string(id));
    Entry& e = entries_[size_t(id)];
    if (!e.sprite.built()) build_one(e);
    return e.sprite;
}

SpriteId SpriteBank::add_image(std::string name, Image image, float origin_x, float origin_y) {
    if (by_name_.count(name)) throw std::invalid_argument("sprite name taken: " + name);
    Entry e;
    e.sprite.name = name;
    e.sprite.width = float(image.width);
    e.sprite.height = float(image.height);
    e.sprite.origin_x = origin_x;
    e.sprite.origin_y = origin_y;
    e.sprite.frames.push_back(std::move(image));
    set_box(e.sprite);
    SpriteId id = SpriteId(entries_.size());
    by_name_.emplace(std::move(name), id);
    entries_.push_back(std::move(e));
    return id;
}

void SpriteBank::remove(SpriteId id) {
    if (!exists(id)) return;
    Entry& e = entries_[size_t(id)];
    by_name_.erase(e.sprite.name);
    e = Entry{};
    e.alive = false;
}

void SpriteBank::absorb(SpriteBank&& other) {
    for (Entry& e : other.entries_) {
        if (!e.alive) continue;
        if (by_name_.count(e.sprite.name)) throw std::invalid_argument("picture declared twice: " + e.sprite.name);
        by_name_.emplace(e.sprite.name, SpriteId(entries_.size()));
        entries_.push_back(std::move(e));
    }
    preload_count_ += other.preload_count_;
    release_count_ += other.release_count_;
    other = SpriteBank();
}

void SpriteBank::preload(SpriteId id) {
    ++preload_count_;
    if (exists(id)) build_one(entries_[size_t(id)]);
}

}  // namespace quillon
