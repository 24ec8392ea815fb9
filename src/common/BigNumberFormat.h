#pragma once

#include <string>
#include <vector>

namespace engine {
class Culture;
}

// The big-number texts of the game: the letter notation (1.23K, 4.56aa) and the scientific one (1.23e6), with the
// player's choice kept World-wide. The main interface component exposes these under its own name; the rules
// (mining loop, prices, archaeologist descriptions) reach them here without pulling in the interface.
struct BigNumberFormat {
    enum class Notation { Simple = 0, Scientific = 1 };

    // The suffix of each power of one thousand: entry i belongs to 1000^i ("", K, M, B, T, aa … hz).
    static const std::vector<std::string>& Multipliers();

    // Writes value in the notation in use; the notation argument is ignored.
    static std::string FormatNumber(double value, Notation notation);
    // Letter notation: 999, 1.23K, 4.56M, 7.89aa.
    static std::string FormatNumberSimple(double value);
    // Scientific notation from one million on: 999, 123.46K, 1.23e6.
    static std::string FormatNumberScientific(double value);

    // The notation in use, World-wide.
    static Notation CurrentNotation();
    static void SetCurrentNotation(Notation notation);

    // The device's culture for decimal separators; the invariant culture when no World runs.
    static const engine::Culture& DeviceCulture();
};
