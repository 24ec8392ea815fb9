#include "engine/sdl/FontLibrary.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::vector<std::string> FontLibrary::RegularCandidates() {
    return {
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/opentype/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
        "/usr/local/share/fonts/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
    };
}

std::vector<std::string> FontLibrary::BoldCandidates() {
    return {
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/opentype/noto-cjk/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/truetype/noto/NotoSansCJK-Bold.ttc",
        "/usr/local/share/fonts/NotoSansCJK-Bold.ttc",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
    };
}

std::optional<std::string> FontLibrary::FindFirstExisting(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            std::fclose(f);
            return path;
        }
    }
    return std::nullopt;
}

namespace {
bool IsCjkFont(const std::string& path) {
    return path.find("CJK") != std::string::npos;
}
} // namespace

FontLibrary::FontLibrary() {
    if (auto p = FindFirstExisting(RegularCandidates())) {
        regularPath = *p;
    }
    if (auto p = FindFirstExisting(BoldCandidates())) {
        // A bold face of another family would change the script coverage between styles; only pair like with
        // like and otherwise synthesise.
        if (IsCjkFont(*p) == IsCjkFont(regularPath)) {
            boldPath = *p;
        }
    }
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    if (regularPath.empty()) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 4, 512);
    Key key{pixelSize, bold};
    if (SdlFontPtr* f = fonts.Get(key)) {
        return f->get();
    }
    bool face = bold && !boldPath.empty();
    // Face 0 of the CJK collection is the Japanese one; every face carries Latin, kana, kanji and Hangul.
    SdlFontPtr font(TTF_OpenFontIndex(face ? boldPath.c_str() : regularPath.c_str(), pixelSize, 0));
    if (!font && face) {
        font.reset(TTF_OpenFontIndex(regularPath.c_str(), pixelSize, 0));
        face = false;
    }
    if (!font) {
        return nullptr;
    }
    if (bold && !face) {
        TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    }
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return fonts.Put(key, std::move(font)).get();
}

} // namespace engine
