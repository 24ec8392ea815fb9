/*
 * Plays the real level scene and checks where its floating numbers appear. Taps go in through the
 * UI input or straight through the mining feedback signal, and enemy deaths through LootManager.
 * The tests then read the texts held by UI and LootManager and compare their rectangles in world
 * space. Damage numbers must stay few and apart, and gold must not climb over the hit points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/Text.h"
#include "hud/CoinTextObject.h"
#include "hud/LootManager.h"
#include "hud/TextDamage.h"
#include "hud/TextDamageStack.h"
#include "hud/UI.h"
#include "mining/Block.h"
#include "mining/MiningFeedback.h"
#include "support/LevelSceneFixture.h"

namespace {

class CombatTextTest : public LevelSceneFixture {
protected:
    // Goes through UI's list of damage texts and keeps those on show, in list order. The pointers
    // are borrowed and the list is a snapshot, so it has to be fetched again after frames have
    // run.
    std::vector<TextDamage*> ShownNumbers() {
        std::vector<TextDamage*> shown;
        for (TextDamage* number : UI::Instance()->TextsDamage) {
            if (number->Shown()) {
                shown.push_back(number);
            }
        }
        return shown;
    }
    static engine::Rect RectOf(const engine::Component& c) { return engine::RectTransform::WorldRect(c.Object()); }
    engine::Vector2 ActiveBlockCentre() {
        const engine::Rect r = RectOf(*Game::Instance()->ActiveBlock);
        return {r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f};
    }
};

TEST_F(CombatTextTest, FastTapsKeepAFewNumbersAliveAndNoneOverlap) {
    LoadLevel();
    for (int framesPerTap : {4, 1}) { // 15 and 60 taps a second, the automatic ones besides
        SCOPED_TRACE(framesPerTap);
        // Each round lasts 180 frames whatever the pace: 45 taps at four frames per tap, 180 at
        // one.
        for (int tap = 0; tap < 180 / framesPerTap; ++tap) {
            const engine::Vector2 point = engine::RectTransform::WorldRect(Obj("Canvas/Mine")).Center();
            engine::UIInput::Of(GetWorld()).PointerDown(point);
            engine::UIInput::Of(GetWorld()).PointerUp(point);
            RunFrames(framesPerTap);
            const std::vector<TextDamage*> shown = ShownNumbers();
            ASSERT_LE(shown.size(), TextDamageStack::MaxAlive);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                // Starting at i + 1 compares each pair once and no number with itself.
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    ASSERT_FALSE(RectOf(*shown[i]).Overlaps(RectOf(*shown[j])))
                        << shown[i]->Text->GetText() << " over " << shown[j]->Text->GetText() << " at tap " << tap;
                }
            }
        }
    }
}

TEST_F(CombatTextTest, AutomaticTapsShowTheirNumbersAtTheActiveBlock) {
    LoadLevel();
    auto& feedback = MiningFeedback::Get();
    // Without a listener the signal below would reach nobody, and the later checks would fail for
    // a less obvious reason.
    ASSERT_GT(feedback.TapDamage.ListenerCount(), 0u);
    const auto& screen = GetWorld().State<engine::ScreenInfo>();
    // Passes the middle of the canvas as the point, which the number must not use: it is expected
    // at the active block.
    feedback.TapDamage.Emit(7, false, false, {screen.CanvasSize.X * 0.5f, screen.CanvasSize.Y * 0.5f});
    const std::vector<TextDamage*> shown = ShownNumbers();
    ASSERT_FALSE(shown.empty());
    TextDamage* newest = shown.front();
    for (TextDamage* number : shown) {
        // On equal times the later entry in the list wins.
        newest = number->ShownAt() >= newest->ShownAt() ? number : newest;
    }
    EXPECT_EQ(newest->Place(), ActiveBlockCentre());
    EXPECT_NE(ActiveBlockCentre().Y, screen.CanvasSize.Y * 0.5f) << "the centre lies on another block";
}

TEST_F(CombatTextTest, GoldStaysBelowTheHitPointsReadOut) {
    LoadLevel();
    // Y grows downwards here, so the smallest Y of the gold text is its highest point and must not
    // be less than this bottom edge.
    const float hpBottom = RectOf(*UI::Instance()->TextHP).Bottom();
    LootManager::Instance()->OnEnemyDead(nullptr, 123);
    CoinTextObject* gold = nullptr;
    for (CoinTextObject* text : LootManager::Instance()->CoinTexts) {
        gold = text->Object().ActiveSelf() ? text : gold;
    }
    ASSERT_NE(gold, nullptr);
    float highest = RectOf(*gold).Y;
    // Follows the text until it is switched off, for at most 100 frames, so one that stays on
    // cannot hang the test.
    for (int frame = 0; frame < 100 && gold->Object().ActiveSelf(); ++frame) {
        RunFrames(1);
        highest = std::min(highest, RectOf(*gold).Y);
    }
    EXPECT_GE(highest, hpBottom);
    EXPECT_LT(highest, RectOf(*gold).Y + 1.0f) << "it still rises";
}

} // namespace
