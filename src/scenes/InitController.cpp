/*
 * Start launches Run as a coroutine, which waits one frame and WaitSeconds, then loads NextScene
 * by name.
 */
#include "scenes/InitController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

void InitController::Start() {
    StartCoroutine(Run());
}

engine::Task InitController::Run() {
    co_await engine::NextFrame();
    co_await engine::WaitSeconds(WaitSeconds);
    GetWorld().Scenes().LoadScene(NextScene);
}
