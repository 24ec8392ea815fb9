#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/BigNumberFormat.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "mining/MultType.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

// One hero row of the hero list, and the hero tables and price and damage rules every other part uses.
// Position 1 is the player's own character (its level sets the tap damage); 2 to 42 are the digging heroes.
class Apgreid : public engine::Component {
public:
    static constexpr int HeroCount = 42;
    static constexpr int SkillSlots = 6;
    // The single-precision 1.07 widened to double: each level costs 7 % more than the one before.
    static constexpr double CoofPrice = 1.0700000524520874;
    static constexpr float CoofTapDamage = 1.01f;
    // The most levels one press of the max mode buys.
    static constexpr int MaxPurchaseLevels = 2000;

    // Price of the first level, by position - 1.
    static const std::array<double, HeroCount>& startPrices();
    // Damage per level, by position - 1 (the character's entry is not used).
    static const std::array<double, HeroCount>& startDamage();
    static const std::array<std::string, HeroCount>& DiggerNames();
    // The display name of a hero position; empty outside 1..42.
    static const std::string& HeroName(int position);

    // Share of the DPS a tap adds, in percent; World-wide, 1 until the character's damage is first computed.
    static std::int32_t TapMultiplicatorDps();
    static void SetTapMultiplicatorDps(std::int32_t value);

    // The hero's level in the record (0 for a position the record does not hold).
    static std::int32_t HeroLevel(int position);

    // Price of one level from `level`.
    static double GetPrice(int position, int level);
    // Price of one press in the given mode, priceReduction being the archaeologists' price coefficient.
    // For max, `count` receives the number of levels the gold pays for (at most MaxPurchaseLevels).
    struct PressPrice {
        double Price = 0.0;
        std::int32_t Count = 0;
    };
    static PressPrice GetPressPrice(int position, int level, MultType mode, double gold, float priceReduction);
    // The hero's damage at `level`: the character's tap damage, or a digging hero's damage per second.
    static double GetDamage(int position, int level);
    // The damage rule with every input explicit; also returns the character's share of the DPS for taps.
    static double ComputeDamage(int position, int level, double prestigePoints, double skillMultiplier,
                                double globalDPSBonus, std::int32_t* tapMultiplicatorDps = nullptr);

    // Row state.
    std::int32_t Index = 0;
    engine::Text* TextName = nullptr;
    engine::Text* TextPrice = nullptr;
    engine::Text* TextDPS = nullptr;
    engine::Text* TextLevel = nullptr;
    engine::Text* TextPurchaseCount = nullptr;
    bool IsOpen = false;
    std::array<engine::Image*, SkillSlots> Skills{};
    engine::Button* ButtonUpgrade = nullptr;
    engine::Button* ButtonSkills = nullptr;
    // Levels affordable in the max mode, from the last price computed for this row.
    std::int32_t canPurchase = 1;

    // Price of one press in the current mode; in the max mode also sets canPurchase and TextPurchaseCount.
    double GetTotalPrice(int position, int level);
    // What the row texts are written in: the notation, the device culture's name and the record's language.
    // The strings belong to the World and the record; a snapshot holds only for the refresh that takes it.
    // With them the purchase mode, which the price and the purchase count follow.
    struct TextInputs {
        BigNumberFormat::Notation Notation = BigNumberFormat::Notation::Simple;
        const std::string* Culture = nullptr;
        const std::string* Language = nullptr;
        MultType Mode = MultType::x1;
        static TextInputs Now();
    };
    // Refreshes every text, the buy button and the skill icons.
    void Setup();
    // The same with the text inputs read once for a whole list.
    void Setup(const TextInputs& inputs);
    // The buy button: buys the current mode's levels when the gold suffices.
    void OnClickUpgrade();
    // The skills button: opens the hero-skills panel for this hero.
    void OnClickSkills();

    void OnEnable() override;
    void OnDisable() override;

private:
    // A text as last formatted, with the number it came from.
    struct FormattedText {
        double Number = 0.0;
        std::string Text;
        bool Valid = false;
    };
    // Rows refresh ten times a second while their numbers rarely move, and formatting them was most of a frame:
    // a text is formatted again only when its number, the notation, the culture or the language has changed.
    void CheckTextInputs(const TextInputs& inputs);
    double TotalPrice(int position, int level, MultType mode, double gold);
    double RowDamage(int position, std::int32_t level, double prestigePoints, std::int32_t bought);
    void ForgetTexts();
    const std::string& PriceText(double price);
    const std::string& DamageText(double damage);
    const std::string& LevelText(std::int32_t level);

    // The last press price of a fixed mode, with what it was summed from.
    struct FixedPrice {
        int Position = 0;
        int Level = 0;
        MultType Mode = MultType::x1;
        float Reduction = 0.0f;
        double Price = 0.0;
        bool Valid = false;
    };
    FixedPrice fixedPrice;

    // The damage last shown, with every input it was worked out from: the rows refresh ten times a second and
    // these rarely move.
    struct ShownDamage {
        int Position = 0;
        std::int32_t Level = 0;
        std::int32_t Bought = 0; // the record's skills bought for the hero, -1 where it holds none
        double PrestigePoints = 0.0;
        double GlobalBonus = 0.0;
        double Damage = 0.0;
        std::int32_t TapMultiplicatorDps = 0;
        bool Valid = false;
    };
    ShownDamage shownDamage;

    BigNumberFormat::Notation formattedNotation = BigNumberFormat::Notation::Simple;
    std::string formattedCulture;
    std::string formattedLanguage;
    FormattedText priceText;
    FormattedText damageText;
    FormattedText levelText;
    FormattedText purchaseCountText;

    std::uint64_t upgradeToken = 0;
    std::uint64_t skillsToken = 0;
    engine::Signal<>::Token languageToken;
    // The skill icons take their pictures from the graphics collection the first time the row shows.
    bool skillPicturesSet = false;
};
