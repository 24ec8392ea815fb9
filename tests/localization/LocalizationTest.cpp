/*
 * Drives the language choice through a loaded level and checks what the player would read.
 * Choosing a language writes its name into the game record and rewrites the labels on screen, with
 * a font that fits the language. Labels in hidden panels keep their old text until they are
 * activated. The same choice also steers the save notice and the direct lookups by key, and a
 * fresh record takes its first language from the device.
 */
#include <gtest/gtest.h>

#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizedElement.h"
#include "progress/Save.h"
#include "support/LevelSceneFixture.h"

class LocalizationTest : public LevelSceneFixture {};

// The title follows two changes in a row, English to Japanese to Korean, with its font changing
// each time. The hidden labels are read once before and once after SetActive, which shows that
// activation is what brings them up to date.
TEST_F(LocalizationTest, ChoosingALanguageRewritesShownLabelsAtOnceAndHiddenOnesWhenShown) {
    LoadLevel();
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    EXPECT_EQ(TextOf("PanelSettings/TextTitle"), "Settings");
    EXPECT_EQ(Obj("PanelSettings/TextTitle").GetComponent<engine::Text>()->Font, engine::FontId::Interface);

    LocalizationManager::ChooseLanguage(Language::Japanese);
    EXPECT_EQ(Record().CurrentLanguage, "Japanese");
    EXPECT_EQ(TextOf("PanelSettings/TextTitle"), "設定");
    EXPECT_EQ(TextOf("RowMusic/Text"), "音楽");
    EXPECT_EQ(Obj("PanelSettings/TextTitle").GetComponent<engine::Text>()->Font, engine::FontId::Japanese);
    // The developer panel is hidden: its button keeps its English until the panel is shown.
    EXPECT_EQ(TextOf("ButtonCheat/Text"), "+1e10 gold");
    Obj("ObjCheats").SetActive(true);
    EXPECT_EQ(TextOf("ButtonCheat/Text"), "+1e10 ゴールド");

    // The boosters panel was hidden through the change; its labels catch up when it opens.
    EXPECT_EQ(TextOf("PanelBoosters/TextTitle"), "Boosters");
    Obj("PanelBoosters").SetActive(true);
    EXPECT_EQ(TextOf("PanelBoosters/TextTitle"), "ブースター");

    LocalizationManager::ChooseLanguage(Language::Korean);
    EXPECT_EQ(TextOf("PanelSettings/TextTitle"), "설정");
    EXPECT_EQ(Obj("PanelSettings/TextTitle").GetComponent<engine::Text>()->Font, engine::FontId::Korean);
}

TEST_F(LocalizationTest, APlainLabelKeepsItsFontAndAnUnknownKeyKeepsTheText) {
    LoadLevel();
    engine::SceneObject& root = GetWorld().Scenes().ActiveRoot();
    auto& plainObject = root.CreateChild("Plain");
    auto& plain = plainObject.AddComponent<engine::Text>();
    // Rich text is the switch that decides about the font: with it off, the label below is
    // translated but stays on the Interface font.
    plain.RichText = false;
    auto& plainLabel = plainObject.AddComponent<LocalizedElement>();
    plainLabel.Key = "settings.title";
    auto& unknownObject = root.CreateChild("Unknown");
    auto& unknown = unknownObject.AddComponent<engine::Text>();
    unknown.SetText("as built");
    unknownObject.AddComponent<LocalizedElement>().Key = "no.such.key";
    RunFrames(1);

    LocalizationManager::ChooseLanguage(Language::Japanese);
    EXPECT_EQ(plain.GetText(), "設定");
    EXPECT_EQ(plain.Font, engine::FontId::Interface);
    // The label keeps its own text on an unknown key, although the lookup in the next line answers
    // with the key itself. A label that simply took the lookup's answer would show "no.such.key"
    // to the player.
    EXPECT_EQ(unknown.GetText(), "as built");
    EXPECT_EQ(LocalizationManager::GetLocalizedElement("no.such.key"), "no.such.key");
}

TEST_F(LocalizationTest, TheSaveNoticeReadsInTheChosenLanguageWithItsFace) {
    LoadLevel();
    auto& notice = GetWorld().State<engine::PlayerNotice>();
    // The notice shows just the cause, which stands between "here: " and the bracket with the
    // commit detail. Here that is "the disk is full", for which the tables have words; the path
    // does not reach the player.
    const std::string full = "cannot write the save file /x/progress.db here: the disk is full (commit: disk I/O)";
    const std::string odd = "cannot write the save file /x/progress.db here: out of quota (commit: 13)";

    LocalizationManager::ChooseLanguage(Language::Japanese);
    EXPECT_EQ(Save::NoticeText(full, notice), "保存できませんでした（ディスクがいっぱいです）。再試行中...");
    EXPECT_EQ(Save::NoticeText(odd, notice), "保存できませんでした（out of quota）。再試行中...")
        << "a cause the game has no words for is shown as the store gave it";
    // Without a cause in the message the bracketed part is left out altogether.
    EXPECT_EQ(Save::NoticeText("no marker", notice), "保存できませんでした。再試行中...");
    notice.Show(Save::NoticeText(full, notice));
    EXPECT_EQ(notice.Font(), engine::FontId::Japanese);

    LocalizationManager::ChooseLanguage(Language::English);
    EXPECT_EQ(Save::NoticeText(full, notice), "Progress not saved (the disk is full). Retrying...");
    notice.Show(Save::NoticeText(full, notice));
    // The font has to return to Interface too, or an English notice would keep the Japanese face
    // of the one before it.
    EXPECT_EQ(notice.Font(), engine::FontId::Interface);
}

TEST_F(LocalizationTest, AFreshRecordFollowsTheDeviceAndAnyOtherLanguageStartsInEnglish) {
    struct Case {
        engine::SystemLanguage Device;
        const char* Expected;
        const char* Title;
    };
    for (const Case& c : {Case{engine::SystemLanguage::Korean, "Korean", "설정"},
                          Case{engine::SystemLanguage::Japanese, "Japanese", "設定"},
                          Case{engine::SystemLanguage::Other, "English", "Settings"}}) {
        // Every case gets its own world, so its record starts fresh. The scope is declared after
        // the world and therefore ends before it.
        engine::World world;
        engine::WorldScope scope(world);
        auto platform = std::make_unique<engine::HeadlessPlatform>();
        platform->SetSystemLanguage(c.Device);
        // The platform must be in place before the record is first asked for below, because the
        // device language is taken from it.
        world.SetPlatform(std::move(platform));
        EXPECT_EQ(Progress::game().CurrentLanguage, c.Expected);
        EXPECT_EQ(LocalizationManager::GetLocalizedElement("settings.title"), c.Title);
    }
}

// The mark is checked on both buttons after the switch, since moving it means showing one
// ObjActive and hiding the other.
TEST_F(LocalizationTest, TheSettingsChooserSwitchesTheLanguageAndMarksTheCurrentOne) {
    LoadLevel();
    ASSERT_TRUE(Press("HUD/ButtonSettings"));
    EXPECT_TRUE(Shown("LanguageEnglish/ObjActive"));
    EXPECT_FALSE(Shown("LanguageKorean/ObjActive"));
    ASSERT_TRUE(Press("LanguageKorean"));
    EXPECT_EQ(Record().CurrentLanguage, "Korean");
    EXPECT_EQ(TextOf("PanelSettings/TextTitle"), "설정");
    EXPECT_TRUE(Shown("LanguageKorean/ObjActive"));
    EXPECT_FALSE(Shown("LanguageEnglish/ObjActive"));
    // The bottom bar was shown all along and follows at once.
    ASSERT_TRUE(Press("LanguageEnglish"));
    EXPECT_EQ(TextOf("PanelSettings/TextTitle"), "Settings");
}
