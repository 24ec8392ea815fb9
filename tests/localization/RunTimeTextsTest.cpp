#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "achievements/Mission.h"
#include "achievements/UIPanelAchievementsItem.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mining/Apgreid.h"
#include "mining/SkillTexts.h"
#include "prestige/PrestigeUpgradesManager.h"
#include "support/LevelSceneFixture.h"
#include "weapons/PickaxeForge.h"
#include "weapons/SkinsManager.h"

namespace {

// Latin words a translated screen may still show: abbreviations the Japanese and Korean tables keep on purpose.
const std::set<std::string> KeptAbbreviations = {"DPS", "HP", "Lv", "OK"};

class RunTimeTextsTest : public LevelSceneFixture {
protected:
    // A player with gold to spare and an evacuation behind, so the heroes panel shows its buy-mode selector.
    void LoadRichPlayer() {
        Record().DonePrestige = true;
        Record().SetMoneyValue(1e7);
        StopAutomaticTaps();
        LoadLevel();
    }

    // Every text shown on screen under `root` (both roots when none is given), tags taken out.
    std::vector<std::string> ShownTexts(engine::SceneObject* root = nullptr) {
        std::vector<std::string> texts;
        std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& o) {
            if (!o.ActiveInHierarchy()) {
                return;
            }
            if (auto* text = o.GetComponent<engine::Text>()) {
                texts.push_back(engine::RichText::Strip(text->GetText()));
            }
            for (const auto& child : o.Children()) {
                walk(*child);
            }
        };
        if (root) {
            walk(*root);
        } else {
            walk(GetWorld().Scenes().ActiveRoot());
            walk(GetWorld().Scenes().PersistentRoot());
        }
        return texts;
    }

    // The Latin words of the shown texts that are neither a name nor a kept abbreviation.
    std::vector<std::string> EnglishWords(engine::SceneObject* root = nullptr) {
        static const std::regex word("[A-Za-z]{2,}");
        std::set<std::string> names(KeptAbbreviations);
        auto addWords = [&](const std::string& text) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
                names.insert(it->str());
            }
        };
        for (const std::string& name : Apgreid::DiggerNames()) {
            addWords(name);
        }
        addWords(Record().UserName);

        std::vector<std::string> found;
        for (const std::string& text : ShownTexts(root)) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
                if (!names.contains(it->str())) {
                    found.push_back(it->str() + " in \"" + text + "\"");
                }
            }
        }
        return found;
    }
};

TEST_F(RunTimeTextsTest, ChoosingJapaneseWithTheHeroesOpenRewritesEveryShownTextAtOnce) {
    LoadRichPlayer();
    ASSERT_TRUE(Press("ButtonUpgrades"));
    ASSERT_TRUE(Press("Apgreid_2/ButtonUpgrade"));
    RunFrames(1);
    ASSERT_EQ(TextOf("Apgreid_2/TextLevel"), "lvl 1");
    // A panel left open under the heroes (as under the settings) catches up as well.
    for (const char* open : {"PanelGemsUsage", "PanelAchievements", "PanelActiveSkills", "PanelBoosters", "PanelShop",
                             "UIPanelDailyBonus"}) {
        Obj(open).SetActive(true);
    }
    Obj("PanelUpgrades").SetAsLastSibling();
    RunFrames(1);
    ASSERT_FALSE(EnglishWords(&Obj("PanelGemsUsage")).empty()) << "the check must see the English screen";

    LocalizationManager::ChooseLanguage(Language::Japanese);
    for (const std::string& left : EnglishWords()) {
        ADD_FAILURE() << "English left on the Japanese screen: " << left;
    }
    EXPECT_EQ(TextOf("Apgreid_2/TextLevel"), "Lv.1");
    EXPECT_EQ(TextOf("Apgreid_2/TextName"), "Meronor");

    // Back in English the run-time texts read exactly as before.
    LocalizationManager::ChooseLanguage(Language::English);
    EXPECT_EQ(TextOf("Apgreid_2/TextLevel"), "lvl 1");
    EXPECT_EQ(TextOf("HUD/TextLevel"), "Level " + std::to_string(Record().LevelValue()));
}

TEST_F(RunTimeTextsTest, PanelsHiddenThroughTheChangeShowTheNewLanguageWhenOpened) {
    LoadRichPlayer();
    LocalizationManager::ChooseLanguage(Language::Korean);
    // The heroes and a hero's skills open by their buttons; the rest wait for later levels, so they are shown
    // as their buttons would show them.
    ASSERT_TRUE(Press("ButtonUpgrades"));
    ASSERT_TRUE(Press("Apgreid_1/ButtonSkills"));
    RunFrames(1);
    for (const char* panel : {"PanelUpgrades", "UIPanelHeroSkills", "PanelActiveSkills", "PanelBoosters",
                              "PanelAchievements", "PanelGemsUsage", "PanelShop", "UIPanelDailyBonus"}) {
        Obj(panel).SetActive(true);
        RunFrames(1);
        for (const std::string& left : EnglishWords(&Obj(panel))) {
            ADD_FAILURE() << "English left in " << panel << ": " << left;
        }
        Obj(panel).SetActive(false);
    }
}

// The templates that take a value built elsewhere: a target in hours, a hero's name, seconds.
TEST_F(RunTimeTextsTest, ValuesBuiltOutsideTheTemplateReadInTheChosenLanguage) {
    LoadLevel();
    Mission twoHours;
    twoHours.Type = MissionType::TimeSpent;
    twoHours.Value = 7200;
    Mission coins;
    coins.Type = MissionType::EarnCoins;
    coins.BigNumberValue = 10000;
    struct Case {
        Language Chosen;
        std::string Hours;
        std::string Coins;
        std::string Damage;
        std::string AutoTaps;
        std::string ArchaeologistRow;
        std::string ArchaeologistHire;
        std::string Pickaxe;
        std::string ForgeChance;
    };
    for (const Case& c :
         {Case{Language::English, "Spend 2 Hours In Game", "Earn 10.00K coins", "Increases Steve's damage by 100%",
               "Automatically tap 10 times per second for 30 seconds", "+45% critical tap damage",
               "Reduced miners cost", "+ 75% DPS\n+ 1% dps to tap damage", "Upgrade chance: 55%"},
          Case{Language::Japanese, "2時間プレイする", "ゴールドを10.00K稼ぐ", "Steveのダメージが100%アップ",
               "30秒間、毎秒10回自動でタップ", "会心タップダメージ +45%", "ヒーローの費用が下がる",
               "DPS +75%\nDPSの1%をタップダメージに加算", "強化成功率: 55%"},
          Case{Language::Korean, "2시간 동안 플레이", "골드 10.00K 벌기", "Steve의 대미지 100% 증가",
               "30초 동안 초당 10회 자동 탭", "치명타 탭 대미지 +45%", "영웅 비용 감소",
               "DPS +75%\nDPS의 1%를 탭 대미지에 추가", "강화 성공 확률: 55%"}}) {
        LocalizationManager::ChooseLanguage(c.Chosen);
        EXPECT_EQ(UIPanelAchievementsItem::Title(twoHours), c.Hours);
        EXPECT_EQ(UIPanelAchievementsItem::Title(coins), c.Coins);
        EXPECT_EQ(SkillTexts::Description(SkillType::DamageX2, "Steve"), c.Damage);
        EXPECT_EQ(SkillTexts::Description(SkillType::ActiveAutoClick, "30"), c.AutoTaps);
        EXPECT_EQ(PrestigeUpgradesManager::DescriptionText(PrestigeUpgradeType::CriticalDamage, 3), c.ArchaeologistRow);
        EXPECT_EQ(PrestigeUpgradesManager::DescriptionGenericText(PrestigeUpgradeType::UpgradeCostReduction),
                  c.ArchaeologistHire);
        EXPECT_EQ(SkinsManager::Description(1, 0), c.Pickaxe);
        EXPECT_EQ(PickaxeForge::ChanceText(1), c.ForgeChance);
    }
}

// The English table repeats the archaeologists' built-in lines, so an English screen reads as before.
TEST_F(RunTimeTextsTest, ArchaeologistTextsInEnglishAreTheBuiltInLines) {
    LoadLevel();
    LocalizationManager::ChooseLanguage(Language::English);
    using M = PrestigeUpgradesManager;
    for (int k = 0; k < M::KindCount; ++k) {
        const auto kind = static_cast<PrestigeUpgradeType>(k);
        std::string expected = M::Descriptions()[k];
        expected.replace(expected.find("{X}"), 3, M::FormatValuesForDescription(kind, 4));
        EXPECT_EQ(M::DescriptionText(kind, 4), expected) << k;
        EXPECT_EQ(M::DescriptionGenericText(kind), M::DescriptionsGeneric()[k]) << k;
    }
    EXPECT_EQ(M::DescriptionText(static_cast<PrestigeUpgradeType>(M::KindCount), 1), "");
}

} // namespace
