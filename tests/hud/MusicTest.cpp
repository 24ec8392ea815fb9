/*
 * Checks the composed tune as plain sample data, then its playback through a world. For playback
 * the test puts its own callbacks into the world's MusicOutput, so what the AudioManager asks for
 * is counted, not heard. Frames, a second scene load and the sound setting then drive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "hud/AudioManager.h"
#include "hud/ChiptuneComposer.h"
#include "hud/MusicOutput.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

class MusicTest : public GameWorldFixture {};

TEST(ChiptuneComposer, WritesTheSameAudibleLoopEveryTime) {
    const auto a = ChiptuneComposer::Compose(22050);
    const auto b = ChiptuneComposer::Compose(22050);
    EXPECT_EQ(a, b);
    // Samples divided by rate give seconds; 0.01 s at 22050 Hz leaves room for about 220 samples.
    EXPECT_NEAR(static_cast<double>(a.size()) / 22050.0, ChiptuneComposer::LoopSeconds(), 0.01);
    const auto [low, high] = std::minmax_element(a.begin(), a.end());
    EXPECT_LT(*low, -8000);
    EXPECT_GT(*high, 8000);
    double energy = 0;
    for (std::int16_t s : a) {
        energy += static_cast<double>(s) * s;
    }
    // Root mean square: one loud sample could satisfy the peaks above, but not this.
    EXPECT_GT(std::sqrt(energy / a.size()), 2000.0);
}

TEST_F(MusicTest, MusicPlaysWithTheSoundSettingAndSurvivesSceneLoads) {
    GetWorld().Scenes().RegisterScene("A", [](engine::SceneObject&) {});
    GetWorld().Scenes().LoadSceneNow("A");
    auto& output = GetWorld().State<MusicOutput>();
    int plays = 0;
    std::size_t samples = 0;
    output.Play = [&](const std::vector<std::int16_t>& pcm, int rate, bool loop) {
        ++plays;
        samples = pcm.size();
        EXPECT_EQ(rate, ChiptuneComposer::DefaultSampleRate);
        EXPECT_TRUE(loop);
    };
    int stops = 0;
    output.Stop = [&] { ++stops; };

    AudioManager& audio = AudioManager::Ensure();
    EXPECT_EQ(&AudioManager::Ensure(), &audio);
    RunFrames(1);
    EXPECT_EQ(plays, 1);
    EXPECT_GT(samples, 0u);
    EXPECT_TRUE(audio.IsPlaying());

    GetWorld().Scenes().LoadSceneNow("A");
    RunFrames(1);
    EXPECT_TRUE(AudioManager::HasInstance());
    EXPECT_EQ(plays, 1) << "a scene load does not start the tune over";

    Progress::settings().IsSound = false;
    audio.ToggleMusic();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(audio.IsPlaying());
    // The setting is still off and nothing is playing, so this toggle must not stop the output a
    // second time.
    audio.ToggleMusic();
    EXPECT_EQ(stops, 1);
}

} // namespace
