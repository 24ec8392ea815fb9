#include "progress/Progress.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/platform/Platform.h"
#include "progress/AchievementCatalog.h"

namespace {

constexpr std::array<const char*, 14> StartingWeapons = {"Com_1",  "Com_2",  "Com_3",  "Good_1", "Good_2",
                                                         "Good_3", "Rare_1", "Rare_2", "Rare_3", "Epic_1",
                                                         "Epic_2", "Epic_3", "Leg_1",  "Leg_2"};

// Lists that hold `limit` entries or fewer grow to `length`; a list between the two stays as it is.
template <class E> void PadList(std::vector<E>& list, std::size_t limit, std::size_t length) {
    if (list.size() <= limit) {
        list.resize(length, E{});
    }
}

// A damaged stored count must not wrap round when it is added up.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(sum);
}

template <class E> void ZeroFrom(std::vector<E>& list, std::size_t first) {
    for (std::size_t i = first; i < list.size(); ++i) {
        list[i] = E{};
    }
}

ProgressAchievement NewAchievement(int kind) {
    ProgressAchievement entry;
    entry.Type = AchievementCatalog::KindName(kind);
    entry.Level = 1;
    return entry;
}

// The key of the first level of the entry's kind; an entry whose kind name is unknown keeps its key.
void SetFirstMissionId(ProgressAchievement& entry) {
    std::string id = AchievementCatalog::FirstId(entry.Type);
    if (!id.empty()) {
        entry.ID = std::move(id);
    }
}

} // namespace

void Progress::SetupStartingProgressData() {
    Game& g = _game;

    // 1. Fragments that earlier versions kept in the obscured field move to the portal currency.
    if (g.WeaponFragmentsValue() > 50) {
        g.WeaponFragments = SaturatingAdd(g.WeaponFragments, g.WeaponFragmentsValue());
        g.SetWeaponFragmentsValue(0);
    }

    // 2. The starting weapons.
    if (g.Weapons.empty()) {
        for (const char* id : StartingWeapons) {
            Game::Weapon weapon;
            weapon.ID = id;
            weapon.IsBought = false;
            weapon.SetLevel(1);
            g.Weapons.push_back(std::move(weapon));
        }
    }

    // 3. Whether the player started under the current gem balance.
    if (g.IsNewGemsBalanceUser == -1) {
        const bool veteran = g.DonePrestige || g.PremiumMoneyValue() > 100 || g.TopScoreValue() > 50;
        g.IsNewGemsBalanceUser = veteran ? 0 : 1;
    }

    // 4. The interface language follows the device until the player picks one.
    if (g.CurrentLanguage == "NONE") {
        switch (GetWorld().GetPlatform().GetSystemLanguage()) {
        case engine::SystemLanguage::Japanese:
            g.CurrentLanguage = "Japanese";
            break;
        case engine::SystemLanguage::Korean:
            g.CurrentLanguage = "Korean";
            break;
        default:
            g.CurrentLanguage = "English";
            break;
        }
    }

    // 5. The first twelve achievement kinds.
    if (g.Achievements.size() <= 11) {
        g.Achievements.clear();
        for (int kind = 0; kind <= 11; ++kind) {
            g.Achievements.push_back(NewAchievement(kind));
        }
        for (Game::Achievement& entry : g.Achievements) {
            SetFirstMissionId(entry);
        }
    }

    // 6. The mercenary kinds came later and are appended, keeping the progress of the first twelve.
    if (g.Achievements.size() <= 16) {
        for (int kind = 12; kind <= 16; ++kind) {
            g.Achievements.push_back(NewAchievement(kind));
        }
        for (std::size_t i = 12; i <= 16; ++i) {
            SetFirstMissionId(g.Achievements[i]);
        }
    }

    // 7. Lists grow with the game; a list one short of its size gets one spare entry too.
    PadList(g.Upgrades, 49, 51);
    PadList(g.UpgradesPrestige, 19, 21);
    PadList(g.PromoCodesUsed, 9, 11);
    PadList(g.CharacterSkins, 24, 26);
    g.CharacterSkins[0] = true; // the first character skin is always owned
    PadList(g.PickaxSkins, 9, 11);
    PadList(g.PickaxSkinsUpgradeLevels, 9, 11);
    g.PickaxSkins[0] = true; // and so is the first pickaxe
    if (g.HeroSkillsBought.empty()) {
        g.HeroSkillsBought.assign(50, 0);
    } else {
        PadList(g.HeroSkillsBought, 48, 50);
    }

    // 8. The rebalance: heroes beyond the 28th start again and gold is capped at what the new balance pays.
    // It destroys progress, so it runs only for a record that was read whole and really lacks the flag. A
    // damaged entry whose flag could not be read keeps every hero it had; the flag is set all the same, so the
    // next start does not take the saved copy for an old record.
    if (!g.IsNewBalance && !FieldWasRead("_game", "IsNewBalance")) {
        g.IsNewBalance = true;
    }
    if (!g.IsNewBalance) {
        ZeroFrom(g.HeroSkillsBought, 28);
        ZeroFrom(g.Upgrades, 29);
        if (g.MoneyValue() >= 1e70) {
            g.SetMoneyValue(1e70);
        }
        g.IsNewBalance = true;
    }

    // 9.
    _settings.IsSetup = true;
}

void Progress::Reset() {
    engine::KeyValueStore& store = GetWorld().Store();
    store.DeleteAll();
    if (!store.Flush()) {
        GetWorld().Log(std::string(DamagedEntry::LogPrefix) + "could not commit the reset: " + store.LastError());
    }
    ClearAllFields();
    ForgetLoadDamage();
}

void Progress::ResetProgress() {
    Progress& progress = Instance();
    progress.Reset();
    progress.SetupStartingProgressData();
}
