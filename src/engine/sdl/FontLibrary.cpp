/*
 * Picks the font files once, at construction, and then opens them on request at each pixel size.
 * The constructor fills a table of regular and bold faces per FontId, from fixed paths for the
 * interface face and from fontconfig for the Japanese and Korean ones. Get reads that table, falls
 * back step by step when a face will not open, and keeps the opened fonts in an LRU cache.
 */
#include "engine/sdl/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>

namespace engine {

// Order is preference: the CJK files come before DejaVu, since the first one that opens wins.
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

// Opening the file, rather than testing that it exists, also rules out one the process may not
// read.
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

// Substitution must run before the match, as fontconfig expects a completed pattern. It may append
// fallback families, but index 0 still names the family asked for, which is what the result is
// compared with.
std::optional<FontLibrary::Face> FontLibrary::Match(const std::string& pattern) {
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!wanted) {
        return std::nullopt;
    }
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, wanted, &result);
    std::optional<Face> face;
    FcChar8* family = nullptr;
    FcChar8* wantedFamily = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // Fontconfig always offers something; only a font of the family asked for will do.
    if (found && FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(wanted, FC_FAMILY, 0, &wantedFamily) == FcResultMatch &&
        FcStrCmpIgnoreCase(family, wantedFamily) == 0 &&
        FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        // A pattern without an index leaves the 0 set above, the first face of the file.
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // The path is copied here because file points into found, which is destroyed below.
        face = Face{reinterpret_cast<const char*>(file), index};
    }
    if (found) {
        FcPatternDestroy(found);
    }
    FcPatternDestroy(wanted);
    return face;
}

FontLibrary::FontLibrary() {
    if (auto p = FindFirstExisting(RegularCandidates())) {
        regularPath = *p;
    }
    if (auto p = FindFirstExisting(BoldCandidates())) {
        // A bold face of another family would change the script coverage between styles; only pair like with
        // like and otherwise synthesise.
        if (IsCjkFont(*p) == IsCjkFont(regularPath)) {
            // With a CJK regular and only DejaVu bold installed, boldPath stays empty and Get
            // emboldens the regular face.
            boldPath = *p;
        }
    }
    faces[0][0] = {regularPath, 0};
    faces[0][1] = {boldPath, 0};
    const char* families[3] = {nullptr, "Noto Sans CJK JP", "Noto Sans CJK KR"};
    for (int id = 1; id < 3; ++id) {
        for (int bold = 0; bold < 2; ++bold) {
            const std::string pattern = std::string(families[id]) + (bold ? ":weight=bold" : ":weight=regular");
            // An unmatched bold may inherit an empty path from the interface row; Get then takes
            // the regular face of the same id.
            faces[id][bold] = Match(pattern).value_or(faces[0][bold]);
        }
    }
}

const FontLibrary::Face& FontLibrary::FaceOf(FontId face, bool bold) const {
    const int id = std::clamp(static_cast<int>(face), 0, 2);
    return faces[id][bold ? 1 : 0];
}

// The cache owns the font, so a later call that evicts the entry closes it; don't hold the pointer
// across calls.
TTF_Font* FontLibrary::Get(int pixelSize, bool bold, FontId id) {
    if (regularPath.empty()) {
        return nullptr;
    }
    // Clamped before the key is built, so requests for 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 512);
    Key key{pixelSize, bold, id};
    if (SdlFontPtr* f = fonts.Get(key)) {
        return f->get();
    }
    // Face 0 of the CJK collection is the Japanese one; every face carries Latin, kana, kanji and Hangul.
    const Face& regular = FaceOf(id, false);
    const Face& boldFace = FaceOf(id, true);
    // Tracks whether a real bold face is in use, so that the style below is never applied on top
    // of one.
    bool face = bold && !boldFace.Path.empty();
    SdlFontPtr font(face ? TTF_OpenFontIndex(boldFace.Path.c_str(), pixelSize, boldFace.Index) : nullptr);
    if (!font) {
        face = false;
        const Face& plain = regular.Path.empty() ? FaceOf(FontId::Interface, false) : regular;
        font.reset(TTF_OpenFontIndex(plain.Path.c_str(), pixelSize, plain.Index));
    }
    if (!font && id != FontId::Interface) {
        // Last resort for a language face whose file would not open: the interface font.
        font.reset(TTF_OpenFontIndex(regularPath.c_str(), pixelSize, 0));
    }
    if (!font) {
        // A failure is not cached, so the next request tries the files again.
        return nullptr;
    }
    if (bold && !face) {
        TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    }
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return fonts.Put(key, std::move(font)).get();
}

} // namespace engine
