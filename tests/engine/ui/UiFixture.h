#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"

// A World whose active scene has a full-screen "Canvas" (1080x1920 headless) to build interfaces on.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        world.Scenes().RegisterScene("Test", [this](engine::SceneObject& root) {
            canvas = &root.CreateChild("Canvas");
            Stretch(*canvas);
        });
        world.Scenes().LoadSceneNow("Test");
    }

    static void Stretch(engine::SceneObject& o) {
        auto& t = o.GetTransform();
        t.AnchorMin = {0.0f, 0.0f};
        t.AnchorMax = {1.0f, 1.0f};
        t.SizeDelta = {0.0f, 0.0f};
        t.AnchoredPosition = {0.0f, 0.0f};
    }

    // A child placed by its top-left corner inside a parent, in the parent's pixels.
    static engine::SceneObject& Place(engine::SceneObject& parent, const std::string& name, engine::Rect r) {
        auto& o = parent.CreateChild(name);
        auto& t = o.GetTransform();
        t.AnchorMin = {0.0f, 0.0f};
        t.AnchorMax = {0.0f, 0.0f};
        t.Pivot = {0.0f, 0.0f};
        t.AnchoredPosition = {r.X, r.Y};
        t.SizeDelta = {r.Width, r.Height};
        return o;
    }

    engine::World world;
    engine::WorldScope scope{world};
    engine::SceneObject* canvas = nullptr;
};
