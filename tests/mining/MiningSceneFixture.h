#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "mining/Block.h"
#include "mining/Game.h"
#include "mining/MiningFeedback.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"
#include "support/GameWorldFixture.h"
#include "tutorial/TutorialProgress.h"
#include "weapons/WeaponFactors.h"

// The game scene "Level" as the player meets it, headless. Taps are recorded through the feedback the mining
// loop reports, beside the main screen's own damage numbers.
class MiningSceneFixture : public GameWorldFixture {
protected:
    struct TapRecord {
        double Damage;
        bool Manual;
        bool Critical;
    };

    ProgressGame& Record() { return Progress::game(); }
    Game& TheGame() { return *Game::Instance(); }
    Block& Active() { return *TheGame().ActiveBlock; }

    // The scene as a player who has finished the tutorial meets it, so no lesson takes over the screen.
    void LoadLevel() {
        TutorialProgress::FinishAll();
        LoadLevelWithLessonsOpen();
    }
    // The scene for a player who has not done the lessons yet.
    void LoadLevelWithLessonsOpen() {
        LevelScene::RegisterScenes(GetWorld());
        GetWorld().Scenes().LoadSceneNow(LevelScene::Name);
        // The main screen listens too; this one only records.
        tapToken =
            MiningFeedback::Get().TapDamage.Connect([this](double damage, bool manual, bool critical, engine::Vector2) {
                Taps.push_back({damage, manual, critical});
            });
        RunFrames(1);
    }

    // Automatic taps run at 15 a second even for a new player; tests of other damage switch them off.
    void StopAutoTaps() { WeaponFactors::Get().AutoTap = -1000; }

    engine::SceneObject& Obj(const std::string& path) {
        engine::SceneObject* obj = GetWorld().Scenes().Find(path);
        EXPECT_NE(obj, nullptr) << "no single object at " << path;
        if (!obj) {
            throw std::runtime_error("no single object at " + path);
        }
        return *obj;
    }

    // Presses a button the way the automation runner does; false when it is hidden or not interactable.
    bool Press(const std::string& path) {
        auto* button = Obj(path).GetComponent<engine::Button>();
        return button && button->Click();
    }

    std::string TextOf(const std::string& path) { return Obj(path).GetComponent<engine::Text>()->GetText(); }

    // A press and release at the centre of the mining area, through the interface input.
    void TapMine() {
        engine::Rect r = engine::RectTransform::WorldRect(Obj("Canvas/Mine"));
        engine::Vector2 centre{r.X + r.Width * 0.5f, r.Y + r.Height * 0.5f};
        auto& input = engine::UIInput::Of(GetWorld());
        input.PointerDown(centre);
        input.PointerUp(centre);
    }

    std::vector<TapRecord> Taps;

private:
    MiningFeedback::TapDamageSignal::Token tapToken;
};
