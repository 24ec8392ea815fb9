#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "mining/Game.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"
#include "support/GameWorldFixture.h"
#include "tutorial/TutorialProgress.h"

// The real game scene, loaded headless; objects are reached by path as the automation runner reaches them.
class LevelSceneFixture : public GameWorldFixture {
protected:
    ProgressGame& Record() { return Progress::game(); }

    // The base rate of automatic taps keeps hitting the block; a record with minus three packs has none, so
    // hit points hold still between two read-outs.
    void StopAutomaticTaps() { Record().AutoTapsBought = -3; }

    // The scene as a player who has finished the tutorial meets it, so no lesson takes over the screen.
    void LoadLevel() {
        TutorialProgress::FinishAll();
        LoadLevelWithLessonsOpen();
    }
    // The scene for a player who has not done the lessons yet.
    void LoadLevelWithLessonsOpen() {
        LevelScene::RegisterScenes(GetWorld());
        GetWorld().Scenes().LoadSceneNow(LevelScene::Name);
        RunFrames(1);
    }
    engine::SceneObject& Obj(const std::string& path) {
        engine::SceneObject* obj = GetWorld().Scenes().Find(path);
        if (!obj) {
            throw std::runtime_error("no single object at " + path);
        }
        return *obj;
    }
    std::string TextOf(const std::string& path) { return Obj(path).GetComponent<engine::Text>()->GetText(); }
    bool Shown(const std::string& path) { return Obj(path).ActiveInHierarchy(); }
    bool Usable(const std::string& path) { return Obj(path).GetComponent<engine::Button>()->IsInteractable(); }
    // Presses and releases as a player would; false when the button is hidden or cannot be used.
    bool Press(const std::string& path) { return engine::UIInput::Of(GetWorld()).Press(Obj(path)); }
};
