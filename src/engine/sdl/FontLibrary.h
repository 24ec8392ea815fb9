#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/LruCache.h"
#include "engine/sdl/SdlHandles.h"

namespace engine {

// The interface font at the pixel sizes asked for. Noto Sans CJK covers Latin, Japanese and Korean; where it is
// missing, DejaVu Sans still shows Latin text. Bold comes from the bold face when it is installed and from a
// synthesised bold otherwise. Needs TTF_Init.
class FontLibrary {
public:
    static std::vector<std::string> RegularCandidates();
    static std::vector<std::string> BoldCandidates();
    // The first path that names a readable file.
    static std::optional<std::string> FindFirstExisting(const std::vector<std::string>& paths);

    FontLibrary();
    bool Ok() const { return !regularPath.empty(); }
    const std::string& RegularPath() const { return regularPath; }
    const std::string& BoldPath() const { return boldPath; }
    // nullptr when no font could be opened.
    TTF_Font* Get(int pixelSize, bool bold);

private:
    struct Key {
        int Size;
        bool Bold;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<int>()(k.Size * 2 + (k.Bold ? 1 : 0)); }
    };
    std::string regularPath;
    std::string boldPath;
    // Sizes follow the window's scale, so a few stay open and older ones are closed.
    LruCache<Key, SdlFontPtr, KeyHash> fonts{24};
};

} // namespace engine
