#pragma once

#include <optional>
#include <string>

// Typed promo codes and what they do, over the progress record. One-time gift codes are used once per record
// (a whole progress reset makes them usable again); developer commands can be used any number of times.
// A code is compared exactly as typed: no trimming, no case folding.
class PromoCodes {
public:
    static constexpr const char* AlreadyUsed = "CODE ALREADY USED";
    static constexpr const char* Invalid = "INVALID CODE";

    struct Outcome {
        // The message to show; nothing for the codes that show none.
        std::optional<std::string> Message;
        // The whole progress was reset: the scene must be loaded again.
        bool ReloadScene = false;
    };

    static Outcome Submit(const std::string& input);

    // The number after a developer prefix: a finite decimal, or a whole number that fits 32 bits.
    static std::optional<double> ParseDecimal(const std::string& text);
    static std::optional<int> ParseWhole(const std::string& text);
};
