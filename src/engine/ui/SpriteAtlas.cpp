/*
 * Keeps sprites in a map by name and numbers each change from one growing counter. Set and Edit
 * store that number as the sprite's version, while Remove only advances the counter. A sprite
 * added again under a removed name therefore gets a version not used before.
 */
#include "engine/ui/SpriteAtlas.h"

namespace engine {

bool SpriteAtlas::Set(std::string name, int width, int height, std::vector<std::uint8_t> rgba, SliceBorder border) {
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide) {
        return false;
    }
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    if (border.Left < 0 || border.Right < 0 || border.Top < 0 || border.Bottom < 0 ||
        border.Left + border.Right > width || border.Top + border.Bottom > height) {
        return false;
    }
    // Indexing inserts a missing name, so the checks must come first. It copies the key, which
    // leaves name free to be moved on the next line.
    Sprite& s = sprites[name];
    s.Name = std::move(name);
    s.Width = width;
    s.Height = height;
    s.Pixels = std::move(rgba);
    s.Border = border;
    s.Version = ++revision;
    return true;
}

bool SpriteAtlas::Remove(std::string_view name) {
    auto it = sprites.find(name);
    if (it == sprites.end()) {
        return false;
    }
    sprites.erase(it);
    ++revision;
    return true;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites.find(name);
    // The pointer survives adding or removing other sprites, since map nodes do not move; removing
    // this sprite ends it.
    return it == sprites.end() ? nullptr : &it->second;
}

bool SpriteAtlas::Edit(std::string_view name, const std::function<void(std::vector<std::uint8_t>&)>& change) {
    auto it = sprites.find(name);
    if (it == sprites.end()) {
        return false;
    }
    Sprite& s = it->second;
    change(s.Pixels);
    // The size is part of the picture's identity; a change that breaks it would be read past its end.
    s.Pixels.resize(static_cast<std::size_t>(s.Width) * static_cast<std::size_t>(s.Height) * 4);
    s.Version = ++revision;
    return true;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    out.reserve(sprites.size());
    for (const auto& [name, sprite] : sprites) {
        out.push_back(name);
    }
    return out;
}

} // namespace engine
