/*
 * Checks the short sound effects, first as composed samples and then as the game triggers them. In
 * the level test, taps, feedback signals and a purchase lead to plays that the world's SoundOutput
 * counts per effect, and a callback records them in order. The setting that silences them is
 * tested both in play and in its stored form, where it must stay separate from the music setting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInput.h"
#include "engine/xml/Xml.h"
#include "hud/AudioManager.h"
#include "hud/SoundEffectComposer.h"
#include "hud/SoundOutput.h"
#include "mining/MiningFeedback.h"
#include "support/LevelSceneFixture.h"

namespace {

constexpr SoundEffect All[] = {SoundEffect::Tap, SoundEffect::Crit, SoundEffect::BlockBroken, SoundEffect::Purchase,
                               SoundEffect::Boss};

TEST(SoundEffectComposer, EachEffectIsShortAudibleRepeatableAndItsOwn) {
    std::vector<std::vector<std::int16_t>> made;
    for (SoundEffect effect : All) {
        SCOPED_TRACE(static_cast<int>(effect));
        const auto pcm = SoundEffectComposer::Compose(effect, 22050);
        EXPECT_EQ(pcm, SoundEffectComposer::Compose(effect, 22050));
        ASSERT_FALSE(pcm.empty());
        EXPECT_LE(pcm.size(), 22050u / 2) << "well under half a second";
        const auto [low, high] = std::minmax_element(pcm.begin(), pcm.end());
        // Negating a 16-bit sample gives an int, so even -32768 has a positive counterpart here.
        EXPECT_GT(std::max<int>(-*low, *high), 4000);
        EXPECT_LT(std::abs(pcm.front()) + std::abs(pcm.back()), 2000) << "no click at either end";
        // Each effect is compared with the ones made before it, which covers every pair.
        for (const auto& other : made) {
            EXPECT_NE(pcm, other);
        }
        made.push_back(pcm);
    }
}

class SoundEffectsTest : public LevelSceneFixture {
protected:
    int Played(SoundEffect effect) { return GetWorld().State<SoundOutput>().Played[static_cast<std::size_t>(effect)]; }
    void TapTheMine() {
        // The rectangle is read at each tap, so the point follows wherever the layout has put the
        // mine. Press and release share that point and fall in the same frame.
        const engine::Vector2 point = engine::RectTransform::WorldRect(Obj("Canvas/Mine")).Center();
        engine::UIInput::Of(GetWorld()).PointerDown(point);
        engine::UIInput::Of(GetWorld()).PointerUp(point);
    }
};

TEST_F(SoundEffectsTest, TheGameSoundsItsMomentsWhileTheSettingIsOn) {
    StopAutomaticTaps();
    LoadLevel();
    std::vector<SoundEffect> heard;
    GetWorld().State<SoundOutput>().Play = [&](SoundEffect effect, const std::vector<std::int16_t>& pcm, int rate) {
        EXPECT_FALSE(pcm.empty());
        EXPECT_EQ(rate, SoundEffectComposer::DefaultSampleRate);
        heard.push_back(effect);
    };
    TapTheMine();
    // A tap may sound as either a plain or a critical one, so only the sum of the two counts is
    // certain.
    EXPECT_EQ(Played(SoundEffect::Tap) + Played(SoundEffect::Crit), 1);
    TapTheMine();
    EXPECT_EQ(Played(SoundEffect::Tap) + Played(SoundEffect::Crit), 1) << "a tap in the same frame is not heard twice";
    RunSeconds(0.1);
    TapTheMine();
    EXPECT_EQ(Played(SoundEffect::Tap) + Played(SoundEffect::Crit), 2);

    auto& feedback = MiningFeedback::Get();
    RunSeconds(0.1);
    // The taps above may already have broken a block, so the check below is relative to this
    // count.
    const int broken = Played(SoundEffect::BlockBroken);
    feedback.BlockGold.Emit(10, {});
    feedback.PrestigePoints.Emit(1, {});
    // Read after both signals: the prestige points sound as the boss and must not add a second
    // broken block.
    EXPECT_EQ(Played(SoundEffect::BlockBroken), broken + 1);
    EXPECT_EQ(Played(SoundEffect::Boss), 1);
    feedback.TapDamage.Emit(5, false, true, {});
    EXPECT_EQ(Played(SoundEffect::Crit) + Played(SoundEffect::Tap), 2) << "automatic taps stay quiet";

    // Enough money for the upgrade, so that the press below really buys and is heard.
    Record().SetMoneyValue(1e6);
    ASSERT_TRUE(Press("ButtonUpgrades"));
    ASSERT_TRUE(Press("Apgreid_1/ButtonUpgrade"));
    EXPECT_EQ(Played(SoundEffect::Purchase), 1);
    const std::size_t total = heard.size();

    // The toggle returns the new state: false here, true when switched on again at the end.
    EXPECT_FALSE(AudioManager::ToggleSoundEffects());
    EXPECT_FALSE(Progress::settings().IsSoundEffects);
    // Without this wait the silence could come from the limit on repeated taps instead of from the
    // setting.
    RunSeconds(0.1);
    TapTheMine();
    feedback.BlockGold.Emit(10, {});
    EXPECT_EQ(heard.size(), total) << "silent once switched off";
    EXPECT_TRUE(Progress::settings().IsSound) << "the music has its own setting";
    EXPECT_TRUE(AudioManager::ToggleSoundEffects());
}

TEST(SoundEffectsSetting, IsStoredBesideTheMusicAndOnForOlderRecords) {
    ProgressSettings off;
    off.IsSoundEffects = false;
    const std::string text = engine::xml::Serialize(off, {});
    // With its closing bracket, "<IsSound>" cannot match the start of "<IsSoundEffects>", so the
    // two positions are distinct.
    EXPECT_LT(text.find("<IsSound>"), text.find("<IsSoundEffects>false</IsSoundEffects>"));
    // A new record has the effects on, so the false found after reading can only come from the
    // text.
    ProgressSettings back;
    ASSERT_TRUE(engine::xml::Deserialize(text, back, {}).Clean());
    EXPECT_FALSE(back.IsSoundEffects);

    ProgressSettings older;
    // A missing element still counts as a clean read and leaves the field at its default, while
    // the music setting beside it is taken from the text.
    ASSERT_TRUE(engine::xml::Deserialize("<Settings><IsSound>false</IsSound></Settings>", older, {}).Clean());
    EXPECT_TRUE(older.IsSoundEffects);
    EXPECT_FALSE(older.IsSound);
}

} // namespace
