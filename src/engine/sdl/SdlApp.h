#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/sdl/SdlAppOptions.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/DrawCommand.h"

namespace engine {

// The desktop front end: one resizable window showing the World's scenes, its input fed to UIInput, and the
// audio device. The canvas is scaled to the window (letterboxed beyond the supported shapes) and ScreenInfo
// follows the window. An accelerated renderer is used when there is one, the software renderer otherwise;
// with SDL_VIDEODRIVER=offscreen it runs without a display. One SdlApp at a time: it owns SDL's start and end.
class SdlApp {
public:
    SdlApp(World& world, SdlAppOptions options = {});
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // False when SDL or the window could not be started; Error() says why.
    bool Ok() const { return ok; }
    const std::string& Error() const { return error; }

    // One frame: events to UIInput, the World stepped by the real frame time (capped), the draw list built,
    // drawn and shown. False once the window was closed or the World asked to quit.
    bool RunFrame();
    // Handles one event as RunFrame does; false for a request to quit.
    bool HandleEvent(const SDL_Event& event);
    // Draws the current state without stepping (not shown until Present).
    void Render();
    void Present();
    // Draws the current state and writes it to a PNG file; false (with Error()) when it cannot.
    bool Screenshot(const std::string& path);
    void SetWindowSize(int width, int height);

    SdlAudio& Audio() { return *audio; }
    SdlRenderer& Renderer() { return *renderer; }
    const DrawList& LastDrawList() const { return drawList; }
    SDL_Window* Window() const { return window.get(); }
    const std::string& RendererName() const { return rendererName; }
    // Frames drawn and shown by RunFrame so far; a frame that looks like the one before is not shown again.
    std::uint64_t PresentedFrames() const { return presentedFrames; }
    // True while the window is hidden or minimised, when RunFrame steps the World without drawing.
    bool WindowHidden() const;

private:
    // Builds and draws the frame into the back buffer; false when `onlyIfChanged` and it looks like the last one.
    bool Draw(bool onlyIfChanged);
    void SyncScreen();
    void AddNotice(DrawList& list);
    void WaitForNextFrame(std::uint64_t frameStart);
    void SyncTextInput();
    Vector2 EventToReference(float windowX, float windowY) const;
    int FingerPointer(SDL_FingerID finger);

    World& world;
    SdlAppOptions options;
    bool ok = false;
    bool sdlStarted = false;
    bool ttfStarted = false;
    bool imgStarted = false;
    bool vsync = false;
    bool paused = false;
    bool textInputOn = false;
    bool presentDue = true; // the window must be shown the frame again even if it did not change
    bool wasHidden = false;
    std::string error;
    std::string rendererName;
    SdlWindowPtr window;
    SdlRendererPtr sdlRenderer;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlAudio> audio;
    DrawList drawList;
    std::uint64_t lastCounter = 0;
    std::uint64_t nextDeadline = 0; // performance counter at which the next frame may begin
    std::uint64_t presentedFrames = 0;
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 1;
};

} // namespace engine
