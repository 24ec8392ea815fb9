#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

// The procedurally generated pictures by name; World-wide state (World::State<SpriteAtlas>()).
class SpriteAtlas {
public:
    static constexpr int MaxSide = 4096;

    // Adds or replaces a sprite. Refused (false, nothing changed) when a side is not 1..MaxSide, the pixel count
    // is not width * height * 4, or the borders do not fit inside the picture.
    bool Set(std::string name, int width, int height, std::vector<std::uint8_t> rgba, SliceBorder border = {});
    bool Remove(std::string_view name);
    const Sprite* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Changes pixels in place (the size stays), then gives the sprite a new version. False for an unknown name.
    bool Edit(std::string_view name, const std::function<void(std::vector<std::uint8_t>& rgba)>& change);
    std::vector<std::string> Names() const;
    std::size_t Count() const { return sprites.size(); }
    // Grows with every change; lets a renderer notice removals without comparing every sprite.
    std::uint64_t Revision() const { return revision; }

private:
    std::map<std::string, Sprite, std::less<>> sprites;
    std::uint64_t revision = 0;
};

} // namespace engine
