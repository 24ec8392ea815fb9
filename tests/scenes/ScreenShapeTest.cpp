#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kit/ButtonAnimatorController.h"
#include "common/kit/PriceButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "hud/AspectRatioScaleFixer.h"
#include "hud/ButtonDisableChild.h"
#include "hud/CanvasScaler.h"
#include "hud/OrthographicCamera.h"
#include "mining/Block.h"
#include "mining/HeroPanelBuilder.h"
#include "support/LevelSceneFixture.h"

namespace {

struct Shape {
    int Width;
    int Height;
};

// The reference phone, a 3:4 tablet, a small phone and a tall 9:19.5 phone.
constexpr Shape Shapes[] = {{540, 960}, {768, 1024}, {360, 640}, {1080, 2340}};

// What the bottom bar and the settings button open: the button, the panel it shows and, for a container, the
// frame the player sees in it. A dialog stands in the middle of the screen, over the bottom bar.
struct Opened {
    const char* Button;
    const char* Panel;
    const char* Frame = nullptr;
    bool Dialog = false;
};

constexpr Opened Panels[] = {{"BottomBar/ButtonUpgrades", "Canvas/PanelUpgrades"},
                             {"BottomBar/ButtonSkills", "Canvas/PanelActiveSkills"},
                             {"BottomBar/ButtonBoosters", "Canvas/PanelBoosters"},
                             {"BottomBar/ButtonPrestigeUpgrades", "Canvas/PanelPrestigeUpgrades"},
                             {"BottomBar/ButtonDoPrestige", "Canvas/PanelPrestige"},
                             {"BottomBar/ButtonSkins", "Canvas/PanelSkins", "PanelSkins/PanelCharacterSkins"},
                             {"BottomBar/ButtonWeapons", "Canvas/PanelWeapons", "PanelWeapons/PanelPortal"},
                             {"BottomBar/ButtonAchievements", "Canvas/PanelAchievements"},
                             {"BottomBar/ButtonShop", "Canvas/PanelShop"},
                             {"BottomBar/ButtonGemsUsage", "Canvas/PanelGemsUsage"},
                             {"BottomBar/ButtonMercenaries", "Canvas/PanelMercenaries"},
                             {"BottomBar/ButtonLeaderboard", "Canvas/PanelLeaderboard"},
                             {"HUD/ButtonSettings", "Canvas/PanelSettings"},
                             // Panels opened from other panels, and the dialogs; shown straight away.
                             {nullptr, "Canvas/UIPanelHeroSkills"},
                             {nullptr, "Canvas/UIPanelDailyBonus"},
                             {nullptr, "Canvas/PanelPromoCode"},
                             {nullptr, "UIPanelHireMercenary", nullptr, true},
                             {nullptr, "UIPanelChooseQuests", nullptr, true},
                             {nullptr, "PanelMercenariesHelp", nullptr, true},
                             {nullptr, "PanelNewYear"},
                             {nullptr, "PanelEaster"}};

class EveryScreenShapeTest : public LevelSceneFixture {
protected:
    void LoadAt(const Shape& shape) {
        GetWorld().State<engine::ScreenInfo>().SetWindowSize(shape.Width, shape.Height);
        // Far enough on that every feature button can be used and the hero rows have something to say.
        Record().SetLevelValue(60);
        Record().SetMoneyValue(1e12);
        Record().SetPremiumMoneyValue(5000.0);
        Record().SetPrestigePointsValue(10.0);
        LoadLevel();
        RunFrames(40);
    }
    // Through its button as a player would, or straight away for a feature this record has not unlocked.
    void Open(const Opened& p) {
        if (!p.Button || !Press(p.Button)) {
            Obj(p.Panel).SetActive(true);
        }
        RunFrames(10);
        ASSERT_TRUE(Shown(p.Panel));
    }
    void Close(const Opened& p) {
        Obj(p.Panel).SetActive(false);
        RunFrames(2);
    }
    engine::Rect Canvas() { return GetWorld().State<engine::ScreenInfo>().CanvasRect(); }
    engine::Rect RectOf(const engine::SceneObject& o) { return engine::RectTransform::WorldRect(o, Canvas()); }
    engine::Rect ActiveBlock() { return RectOf(Game::Instance()->ActiveBlock->Object()); }
    bool Covers(const engine::Rect& panel, const engine::Rect& block) {
        return panel.Overlaps(block.Intersect(Canvas()));
    }

    // The shown buttons of a panel that lie outside it, or under the bottom bar; a scroll view counts for what it
    // holds, which the player scrolls to.
    void Unreachable(const engine::SceneObject& o, const engine::Rect& panel, bool overBar,
                     std::vector<std::string>& out) {
        if (!o.ActiveInHierarchy()) {
            return;
        }
        const bool scrolls = o.GetComponent<engine::ScrollRect>() != nullptr;
        if (scrolls || o.GetComponent<engine::Button>()) {
            const engine::Rect r = RectOf(o);
            const engine::Rect bar = RectOf(Obj("Canvas/BottomBar"));
            if (r.Left() < panel.Left() - 1.0f || r.Right() > panel.Right() + 1.0f || r.Top() < panel.Top() - 1.0f ||
                r.Bottom() > panel.Bottom() + 1.0f || (!overBar && r.Bottom() > bar.Top())) {
                out.push_back(o.Path());
            }
        }
        if (scrolls) {
            return;
        }
        for (const auto& child : o.Children()) {
            Unreachable(*child, panel, overBar, out);
        }
    }

    // The texts a player sees now that are drawn smaller than the minimum, by their paths; `seen` counts the
    // texts looked at.
    std::vector<std::string> SmallTexts(int* seen = nullptr) {
        std::vector<std::string> small;
        int count = 0;
        const auto& screen = GetWorld().State<engine::ScreenInfo>();
        const float least = static_cast<float>(engine::Text::MinFontSize) * screen.Scale;
        for (const engine::DrawCommand& cmd : engine::DrawListBuilder::Build(GetWorld()).Commands) {
            if (cmd.Type != engine::DrawCommandType::Text || !cmd.Dest.Overlaps(Canvas()) ||
                (cmd.Clip && !cmd.Clip->Overlaps(cmd.Dest))) {
                continue;
            }
            ++count;
            // Half a window pixel of rounding is what the font sizes come in.
            if (cmd.FontSize * screen.Scale < least - 0.5f) {
                small.push_back(cmd.Object->Path() + " at " + std::to_string(cmd.FontSize));
            }
        }
        if (seen) {
            *seen = count;
        }
        return small;
    }
};

// On the small phone the minimum is 9 window pixels; the tall phone draws the canvas at its own size. (A tablet
// shrinks a few panels below it on purpose, as its screen is large.)
TEST_F(EveryScreenShapeTest, OnPhonesNoTextIsDrawnBelowTheMinimum) {
    for (const Shape& shape : {Shape{360, 640}, Shape{1080, 2340}}) {
        SCOPED_TRACE(testing::Message() << shape.Width << "x" << shape.Height);
        LoadAt(shape);
        int seen = 0;
        EXPECT_EQ(SmallTexts(&seen), std::vector<std::string>{}) << "main screen";
        EXPECT_GT(seen, 10);
        for (const Opened& p : Panels) {
            SCOPED_TRACE(p.Panel);
            Open(p);
            EXPECT_EQ(SmallTexts(&seen), std::vector<std::string>{});
            EXPECT_GT(seen, 5);
            Close(p);
        }
    }
}

// Every panel keeps inside the canvas and, unless it is a dialog, clear of the bottom bar, with every button in
// reach; and one that leaves the active block in view on the reference phone leaves it in view on every other
// shape too.
TEST_F(EveryScreenShapeTest, PanelsFitEveryShapeAndKeepTheBlockInViewWhereThePhoneDoes) {
    std::vector<bool> blockInView;
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(testing::Message() << shape.Width << "x" << shape.Height);
        LoadAt(shape);
        const engine::Rect canvas = Canvas();
        const engine::Rect bar = RectOf(Obj("Canvas/BottomBar"));
        for (std::size_t i = 0; i < std::size(Panels); ++i) {
            const Opened& p = Panels[i];
            SCOPED_TRACE(p.Panel);
            Open(p);
            const engine::Rect panel = RectOf(Obj(p.Frame ? p.Frame : p.Panel));
            EXPECT_GE(panel.Top(), canvas.Top());
            EXPECT_GE(panel.Left(), canvas.Left());
            EXPECT_LE(panel.Right(), canvas.Right());
            EXPECT_LE(panel.Bottom(), p.Dialog ? canvas.Bottom() : bar.Top());
            std::vector<std::string> unreachable;
            Unreachable(Obj(p.Frame ? p.Frame : p.Panel), panel, p.Dialog, unreachable);
            EXPECT_EQ(unreachable, std::vector<std::string>{});
            const bool inView = !Covers(panel, ActiveBlock());
            if (blockInView.size() < std::size(Panels)) {
                blockInView.push_back(inView);
            } else if (blockInView[i]) {
                EXPECT_TRUE(inView);
            }
            Close(p);
        }
    }
    // The hero list is one the player keeps open while digging.
    EXPECT_TRUE(blockInView[0]);
}

TEST_F(EveryScreenShapeTest, TheCameraAndTheCanvasFollowTheShape) {
    struct Case {
        Shape Size;
        float Camera;
        float Match;
    };
    for (const Case& c :
         {Case{{768, 1024}, 6.0f, 0.4f}, Case{{540, 960}, 8.0f, 0.5f}, Case{{1080, 2340}, 9.0f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.Size.Width << "x" << c.Size.Height);
        LoadAt(c.Size);
        EXPECT_EQ(Obj("Main Camera").GetComponent<OrthographicCamera>()->OrthographicSize, c.Camera);
        EXPECT_FLOAT_EQ(Obj("Canvas").GetComponent<CanvasScaler>()->MatchWidthOrHeight, c.Match);
    }
}

// The coin beside a hero's price and the currency icon of a price button grey with their buttons.
TEST_F(EveryScreenShapeTest, PicturesOfAButtonGreyWithIt) {
    LoadAt({540, 960});
    Record().SetMoneyValue(0.0);
    ASSERT_TRUE(Press("BottomBar/ButtonUpgrades"));
    RunFrames(20);
    const engine::Image& coin = *Obj("Apgreid_1/IconGold").GetComponent<engine::Image>();
    ASSERT_FALSE(Usable("Apgreid_1/ButtonUpgrade"));
    EXPECT_FLOAT_EQ(coin.Color.R, ButtonDisableChild::DisabledShade);
    Record().SetMoneyValue(1e12);
    RunFrames(20);
    ASSERT_TRUE(Usable("Apgreid_1/ButtonUpgrade"));
    EXPECT_FLOAT_EQ(coin.Color.R, 1.0f);

    Record().SetPremiumMoneyValue(0.0);
    Obj("Canvas/PanelGemsUsage").SetActive(true);
    RunFrames(20);
    const PriceButton* price = Obj("Canvas/PanelGemsUsage").GetComponentInChildren<PriceButton>();
    ASSERT_NE(price, nullptr);
    ASSERT_FALSE(price->Button->IsInteractable());
    EXPECT_FLOAT_EQ(price->Icon->Color.G, ButtonDisableChild::DisabledShade);
}

TEST_F(EveryScreenShapeTest, ThePortalTurnsWhileItShows) {
    LoadAt({540, 960});
    Obj("Canvas/PanelWeapons").SetActive(true);
    RunFrames(60);
    ASSERT_TRUE(Shown("PanelWeapons/PanelPortal/Body/ObjPortal/Portal"));
    EXPECT_NEAR(Obj("PanelWeapons/PanelPortal/Body/ObjPortal/Portal").GetTransform().Rotation, 12.0f, 1.0f);
}

// The hero list shows at least a row and a half on every shape; on a tablet, where it is shortest, the buy-mode
// selector takes the title's place, clear of the close button.
TEST_F(EveryScreenShapeTest, TheHeroListMakesTheMostOfItsHeight) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(testing::Message() << shape.Width << "x" << shape.Height);
        LoadAt(shape);
        ASSERT_TRUE(Press("BottomBar/ButtonUpgrades"));
        RunFrames(5);
        ASSERT_TRUE(Press("Apgreid_2/ButtonUpgrade"));
        RunFrames(40);
        ASSERT_TRUE(Shown("PanelUpgrades/ObjUpgradesMultiplier"));
        const bool tablet = shape.Width == 768;
        EXPECT_EQ(Shown("PanelUpgrades/TextTitle"), !tablet);
        const engine::Rect panel = RectOf(Obj("Canvas/PanelUpgrades"));
        const engine::Rect list = RectOf(Obj("PanelUpgrades/Scroll"));
        const engine::Rect selector = RectOf(Obj("ObjUpgradesMultiplier/ButtonXMax"));
        EXPECT_GE(list.Height, HeroPanelBuilder::RowHeight * 1.5f);
        EXPECT_GE(list.Top(), selector.Bottom());
        EXPECT_LE(list.Bottom(), panel.Bottom());
        EXPECT_FALSE(selector.Overlaps(RectOf(Obj("PanelUpgrades/ButtonClose"))));
        // Closed, the title is back for the next opening.
        ASSERT_TRUE(Press("BottomBar/ButtonUpgrades"));
        RunFrames(2);
        EXPECT_TRUE(Obj("PanelUpgrades/TextTitle").ActiveSelf());
    }
}

// A button's scale is its press feedback's: a fixer that sets the scale of one would freeze it every frame.
TEST_F(EveryScreenShapeTest, NoFixerTakesTheScaleOfAButton) {
    LoadAt({768, 1024});
    std::vector<std::string> both;
    std::vector<const engine::SceneObject*> open{&GetWorld().Scenes().ActiveRoot()};
    while (!open.empty()) {
        const engine::SceneObject* o = open.back();
        open.pop_back();
        const auto* fixer = o->GetComponent<AspectRatioScaleFixer>();
        if (fixer && fixer->NeedChangeSize && o->GetComponent<ButtonAnimatorController>()) {
            both.push_back(o->Path());
        }
        for (const auto& child : o->Children()) {
            open.push_back(child.get());
        }
    }
    EXPECT_EQ(both, std::vector<std::string>{});
}

// The settings are packed to fit a tablet; the developer panel, once shown, still ends above the version line.
TEST_F(EveryScreenShapeTest, TheDeveloperPanelClearsTheVersionLine) {
    for (const Shape& shape : {Shape{540, 960}, Shape{768, 1024}}) {
        SCOPED_TRACE(testing::Message() << shape.Width << "x" << shape.Height);
        LoadAt(shape);
        ASSERT_TRUE(Press("HUD/ButtonSettings"));
        RunFrames(2);
        Obj("PanelSettings/ObjCheats").SetActive(true);
        const engine::Rect cheats = RectOf(Obj("PanelSettings/ObjCheats"));
        EXPECT_LE(cheats.Bottom(), RectOf(Obj("PanelSettings/ButtonCounter")).Top());
        EXPECT_GE(cheats.Top(), RectOf(Obj("PanelSettings/UILanguagesPanel")).Bottom());
    }
}

} // namespace
