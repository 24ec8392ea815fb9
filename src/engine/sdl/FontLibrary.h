#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/LruCache.h"
#include "engine/ui/FontId.h"
#include "engine/sdl/SdlHandles.h"

namespace engine {

// The interface font at the pixel sizes asked for. Noto Sans CJK covers Latin, Japanese and Korean; where it is
// missing, DejaVu Sans still shows Latin text. Bold comes from the bold face when it is installed and from a
// synthesised bold otherwise. Translated labels in Japanese or Korean ask for the face of their language, which
// fontconfig finds in the Noto CJK collection; without fontconfig or the face, the interface face stands in.
// Needs TTF_Init.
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
    TTF_Font* Get(int pixelSize, bool bold, FontId face = FontId::Interface);

    // A face of a font file: the file and the face's index in a collection.
    struct Face {
        std::string Path;
        int Index = 0;
        friend bool operator==(const Face&, const Face&) = default;
    };
    // What fontconfig offers for a pattern such as "Noto Sans CJK KR:weight=bold"; nothing when it knows no
    // font of that family.
    static std::optional<Face> Match(const std::string& pattern);
    const Face& FaceOf(FontId face, bool bold) const;

private:
    struct Key {
        int Size;
        bool Bold;
        FontId Id;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<int>()((k.Size * 2 + (k.Bold ? 1 : 0)) * 3 + static_cast<int>(k.Id));
        }
    };
    std::string regularPath;
    std::string boldPath;
    // Regular and bold of each FontId; an empty path means the interface face.
    Face faces[3][2];
    // Sizes follow the window's scale, so a few stay open and older ones are closed.
    LruCache<Key, SdlFontPtr, KeyHash> fonts{24};
};

} // namespace engine
