#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {
class SceneObject;
}
class PanelFrame;
class RandomRewardItem;

// The quality roulette: a row of cells lit in turn. Idle, the light moves on once a second; Spin(index) runs it
// ever slower until it stops on the cell wanted, flashes, calls OnRevealAct, settles and calls OnEndAct. The spin
// is a sequence of this component, so hiding the dialog it sits in stops it; while it runs, the dialog's close
// button (LockFrame) is locked.
//
// With N unclaimed, visible cells a spin takes indexNeed − CurrentActiveItem + 39 paced steps and one more,
// which ends on indexNeed when N divides 40 (the eight mercenary qualities).
class RandomRewardScroller : public engine::Component {
public:
    static constexpr int ExtraSteps = 39;
    static constexpr float IdleStepSeconds = 1.0f;
    static constexpr float WinScale = 1.226f;
    static constexpr float FlashScale = 80.0f;

    // The dialog that owns the roulette (the hire dialog), and the frame whose close button a spin locks.
    engine::SceneObject* PanelHireMercenary = nullptr;
    PanelFrame* LockFrame = nullptr;
    std::vector<RandomRewardItem*> Items;
    bool isAnim = false;
    // The pause before step i of n, from the fraction i / n.
    std::function<float(float)> AnimCurve = &DefaultCurve;
    engine::SceneObject* ObjParticleWin = nullptr;
    // Called when the light has stopped and flashed: the owner shows what was won.
    std::function<void()> OnRevealAct;
    // Called when a spin has settled.
    std::function<void()> OnEndAct;
    float timer = 0.0f;
    int CurrentActiveItem = 0;

    // Starts a spin that ends on cell indexNeed; does nothing while a spin runs.
    void Spin(int indexNeed);
    // Moves the light to the next unclaimed, visible cell.
    void Step();

    // Quick at first, then slowing sharply towards the end: 0.04 s to about 0.5 s.
    static float DefaultCurve(float t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Task SpinSequence(int indexNeed);
    engine::Task ScaleOver(engine::SceneObject* object, float from, float to, float seconds);
    void Lock(bool locked);
};
