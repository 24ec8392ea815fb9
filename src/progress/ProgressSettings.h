#pragma once

// Device settings (Progress::Settings).
struct ProgressSettings {
    static constexpr const char* XmlName = "Settings";
    // The member's full type name as its store key spells it.
    static constexpr const char* StoreTypeName = "Progress+Settings";

    bool IsSetup = false;
    bool IsSound = true; // the music
    // The short sounds of taps, breaks, purchases and bosses, switched apart from the music.
    bool IsSoundEffects = true;
    bool IsVibration = true;

    template <class V> void Fields(V& v) {
        v("IsSetup", IsSetup);
        v("IsSound", IsSound);
        v("IsSoundEffects", IsSoundEffects);
        v("IsVibration", IsVibration);
    }

    friend bool operator==(const ProgressSettings&, const ProgressSettings&) = default;
};
