#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "mining/Apgreid.h"
#include "support/LevelSceneFixture.h"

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
    ASSERT_FALSE(EnglishWords().empty()) << "the check must see the English screen";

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

} // namespace
