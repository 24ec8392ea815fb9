/*
 * Runs a World in an SDL window: it starts the libraries, feeds input to the world, steps it,
 * draws it and paces the loop. RunFrame handles one frame in a fixed order: drain events, sync the
 * window size, step, update text input, draw, present if needed, wait. ScreenInfo in the world
 * carries the window size that both pointer conversion and drawing depend on. If construction
 * fails, ok is not set and error says why; the frame and drawing calls then return without
 * touching SDL.
 */
#include "engine/sdl/SdlApp.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/platform/PlayerNotice.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenInfo.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UIInput.h"

namespace engine {

namespace {

// Whether an OpenGL renderer draws on the processor (Mesa's llvmpipe and softpipe, as on a machine without a
// graphics driver or under Xvfb): then SDL's own software renderer on the window's plain framebuffer draws the
// same frame for a fraction of the work, and without the rasteriser's threads.
bool IsSoftwareOpenGl(const SDL_RendererInfo& info) {
    // A prefix test, so the OpenGL ES drivers (opengles, opengles2) are checked as well.
    if (!info.name || std::string(info.name).rfind("opengl", 0) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through SDL so that nothing links against OpenGL; it queries the context of the
    // renderer that was just created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) {
        return false;
    }
    constexpr unsigned int GlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(GlRenderer));
    if (!name) {
        return false;
    }
    const std::string renderer(name);
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("Software Rasterizer") != std::string::npos;
}

} // namespace

// Each step that succeeds sets its flag before the next can fail, so after an early return the
// destructor undoes just what was started.
SdlApp::SdlApp(World& w, SdlAppOptions opts) : world(w), options(std::move(opts)) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return;
    }
    sdlStarted = true;
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return;
    }
    ttfStarted = true;
    imgStarted = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    // SDL reads this hint when a texture is created, so it has to be set before the renderer makes
    // any; 1 selects linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches arrive as finger events; the mouse events SDL would copy from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    window.reset(SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, options.Width), std::max(1, options.Height),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    if (!options.SoftwareRenderer) {
        sdlRenderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        SDL_RendererInfo accelerated;
        if (sdlRenderer && SDL_GetRendererInfo(sdlRenderer.get(), &accelerated) == 0 && IsSoftwareOpenGl(accelerated)) {
            // Leaves the pointer empty so that the software fallback below takes over, just as
            // when creating the accelerated renderer failed.
            sdlRenderer.reset();
        }
    }
    if (!sdlRenderer) {
        // The window's own framebuffer, not one SDL would emulate through OpenGL (on a software rasteriser).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!sdlRenderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer.get(), &info) == 0) {
        // Read back from the renderer because the fallback above may have replaced the one
        // requested, and with it the vsync setting.
        rendererName = info.name ? info.name : "";
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    // Works on the raw SDL_Renderer without owning it, which is why the destructor releases this
    // object first.
    renderer = std::make_unique<SdlRenderer>(sdlRenderer.get(), options.TextCacheEntries);
    if (!renderer->Fonts().Ok()) {
        world.Log("[UI] ERROR no font found; text will not be drawn");
    }
    auto log = [this](const std::string& line) { world.Log(line); };
    if (options.Audio) {
        audio = std::make_unique<SdlAudio>(log);
    } else {
        // Keeps the calls working with no device behind them.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        audio = std::make_unique<SdlAudio>(log);
    }
    // SDL starts with text input on; it is on only while an input field is focused.
    SDL_StopTextInput();
    // Gives ScreenInfo the real output size before the first step or pointer event uses it.
    SyncScreen();
    ok = true;
}

// Order matters: the renderer's textures and fonts go before the SDL_Renderer, that before its
// window, and the libraries shut down last. Members would otherwise be destroyed only after
// SDL_Quit had run.
SdlApp::~SdlApp() {
    audio.reset();
    renderer.reset();
    sdlRenderer.reset();
    window.reset();
    if (imgStarted) {
        IMG_Quit();
    }
    if (ttfStarted) {
        TTF_Quit();
    }
    if (sdlStarted) {
        SDL_Quit();
    }
}

// Takes the size in renderer pixels, not window points. A zero size is ignored so that layout
// never works with an empty screen, and an unchanged size does not call SetWindowSize again.
void SdlApp::SyncScreen() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(sdlRenderer.get(), &w, &h);
    ScreenInfo& screen = world.State<ScreenInfo>();
    if (w > 0 && h > 0 && (w != screen.WindowWidth || h != screen.WindowHeight)) {
        screen.SetWindowSize(w, h);
    }
}

// Scales points to pixels, then lets ScreenInfo map pixels to reference coordinates. In a window
// 800 points wide with 1600 pixels of output, x = 100 becomes 200 before that mapping.
Vector2 SdlApp::EventToReference(float x, float y) const {
    // Events come in window points; the renderer may have more pixels than points.
    int pw = 0;
    int ph = 0;
    int ww = 0;
    int wh = 0;
    SDL_GetRendererOutputSize(sdlRenderer.get(), &pw, &ph);
    SDL_GetWindowSize(window.get(), &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(ph) / wh : 1.0f;
    return world.State<ScreenInfo>().WindowToReference(Vector2{x * sx, y * sy});
}

// Gives each touch a small int id in place of SDL's 64-bit finger id, and the same id for as long
// as the finger stays in the map. After 1000000 has been handed out, numbering starts again at 1.
int SdlApp::FingerPointer(SDL_FingerID finger) {
    auto it = fingers.find(finger);
    if (it != fingers.end()) {
        return it->second;
    }
    int id = nextFinger++;
    if (nextFinger > 1000000) {
        nextFinger = 1;
    }
    fingers.emplace(finger, id);
    return id;
}

// Returns false for SDL_QUIT alone; events it does not know are ignored and count as handled.
bool SdlApp::HandleEvent(const SDL_Event& e) {
    UIInput& input = UIInput::Of(world);
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_APP_WILLENTERBACKGROUND:
        // The paused flag is shared with the minimise and restore cases below, so going to the
        // background while minimised does not pause the world twice, and a resume is sent only
        // after a pause.
        if (!paused) {
            paused = true;
            world.Pause(true);
        }
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        if (paused) {
            paused = false;
            world.Pause(false);
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // Render targets may have lost their contents, so what the renderer kept from earlier
        // frames can no longer be reused.
        renderer->Invalidate();
        presentDue = true;
        break;
    case SDL_WINDOWEVENT:
        // The window system may have lost what was shown: the kept frame is shown again even if nothing changed.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            presentDue = true;
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The window's surface may be a new one, whatever its address.
            renderer->Invalidate();
            SyncScreen();
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !paused) {
            paused = true;
            world.Pause(true);
        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) && paused) {
            paused = false;
            world.Pause(false);
        } else if (e.window.event == SDL_WINDOWEVENT_LEAVE && !input.IsPressed(UIInput::MousePointer)) {
            // Moves the idle mouse far off the canvas so that nothing stays hovered. While the
            // button is held the position is kept, so a drag that leaves the window is not thrown
            // away.
            input.PointerMove(Vector2{-1e6f, -1e6f}, UIInput::MousePointer);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Mouse events made from touches are skipped here too, since the finger cases already
        // report them.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            input.PointerDown(EventToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            input.PointerUp(EventToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            input.PointerMove(EventToReference(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        float notches = e.wheel.preciseY;
        // SDL negates the values when the system scrolls in the flipped direction; -1 is turned
        // back into 1 here.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        input.Wheel(EventToReference(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)), notches);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window.get(), &ww, &wh);
        // Finger positions are fractions of the window, so they become points first: 0.5 in a
        // window 800 points wide is 400.
        Vector2 p = EventToReference(e.tfinger.x * ww, e.tfinger.y * wh);
        int id = FingerPointer(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            input.PointerDown(p, id);
        } else if (e.type == SDL_FINGERMOTION) {
            input.PointerMove(p, id);
        } else {
            input.PointerUp(p, id);
            // Forgets the finger once it lifts; its next touch gets a fresh pointer id, and the
            // map holds only fingers still down.
            fingers.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_TEXTINPUT:
        input.TextInput(e.text.text);
        break;
    case SDL_TEXTEDITING:
        // Text an input method is still composing; it is passed on separately from committed text,
        // which arrives as SDL_TEXTINPUT.
        input.Composition(e.edit.text);
        break;
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
            // Held keys repeat. Escape and Enter act once per press, while the editing and cursor
            // keys below let repeats through.
            if (!e.key.repeat) {
                input.Key(UIKey::Escape);
            }
            break;
        case SDLK_BACKSPACE:
            input.Key(UIKey::Backspace);
            break;
        case SDLK_DELETE:
            input.Key(UIKey::Delete);
            break;
        case SDLK_LEFT:
            input.Key(UIKey::Left);
            break;
        case SDLK_RIGHT:
            input.Key(UIKey::Right);
            break;
        case SDLK_HOME:
            input.Key(UIKey::Home);
            break;
        case SDLK_END:
            input.Key(UIKey::End);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!e.key.repeat) {
                input.Key(UIKey::Enter);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return true;
}

// Acts only when focus appears or disappears, comparing the focused field with textInputOn, so SDL
// is not called every frame. It runs after the world's step and so sees focus changes made in that
// step.
void SdlApp::SyncTextInput() {
    InputField* field = UIInput::Of(world).FocusedField();
    if (field && !textInputOn) {
        // The IME's candidate window opens by the field.
        ScreenInfo& screen = world.State<ScreenInfo>();
        Rect r = screen.ReferenceToWindow(RectTransform::WorldRect(field->Object()));
        int pw = 0;
        int ww = 0;
        int h = 0;
        SDL_GetRendererOutputSize(sdlRenderer.get(), &pw, &h);
        SDL_GetWindowSize(window.get(), &ww, &h);
        // The reverse of EventToReference's scaling: SDL wants the rectangle in window points,
        // while r is in pixels. With 1600 pixels across 800 points, k is 0.5.
        float k = pw > 0 ? static_cast<float>(ww) / pw : 1.0f;
        SDL_Rect rect{static_cast<int>(r.X * k), static_cast<int>(r.Y * k), static_cast<int>(r.Width * k),
                      static_cast<int>(r.Height * k)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
        textInputOn = true;
    } else if (!field && textInputOn) {
        SDL_StopTextInput();
        textInputOn = false;
    }
}

// Testing ok first keeps this from asking SDL about a window that was never created.
bool SdlApp::WindowHidden() const {
    return ok && (SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

// Returns false when the caller's loop should end: construction failed, the window was closed or
// the world asked to quit.
bool SdlApp::RunFrame() {
    if (!ok) {
        return false;
    }
    std::uint64_t frameStart = SDL_GetPerformanceCounter();
    SDL_Event e;
    bool running = true;
    // The queue is drained even after a quit event, and the quit is acted on once afterwards.
    while (SDL_PollEvent(&e)) {
        if (!HandleEvent(e)) {
            running = false;
        }
    }
    if (!running) {
        world.Quit();
        return false;
    }
    SyncScreen();
    std::uint64_t now = SDL_GetPerformanceCounter();
    double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // The first frame has no earlier counter to measure from, so it counts as a sixtieth of a
    // second.
    float dt = lastCounter == 0 ? 1.0f / 60.0f : static_cast<float>((now - lastCounter) / freq);
    lastCounter = now;
    // After a long stall the world advances by MaxFrameSeconds at most instead of jumping by the
    // whole gap.
    dt = std::clamp(dt, 0.0f, options.MaxFrameSeconds);
    world.Step(dt);
    SyncTextInput();
    const bool hidden = WindowHidden();
    // Coming back from hidden, the window shows what the window system kept, maybe nothing.
    presentDue = presentDue || (wasHidden && !hidden);
    wasHidden = hidden;
    // A due present forces a full draw. While the window is hidden nothing is drawn and presentDue
    // stays set, so the request is met once the window shows again.
    if (!hidden && Draw(!presentDue)) {
        // A frame that looks like the last one is not presented: the window already shows it.
        Present();
        ++presentedFrames;
        presentDue = false;
    }
    // Measured from the start of the frame, so the time spent on events, stepping and drawing
    // counts towards the period.
    WaitForNextFrame(frameStart);
    return !world.QuitRequested();
}

void SdlApp::WaitForNextFrame(std::uint64_t frameStart) {
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    if (WindowHidden()) {
        // Wakes early for an event (the window shown again, a quit) and otherwise sleeps the whole step.
        nextDeadline = 0;
        // Passing no event leaves the one that woke it in the queue for the next RunFrame. A
        // HiddenStepSeconds of 0.1 sleeps for at most 100 ms.
        SDL_WaitEventTimeout(nullptr, static_cast<int>(options.HiddenStepSeconds * 1000.0f));
        return;
    }
    if (!options.LimitFrameRate) {
        return;
    }
    // The lower of the two positive limits wins: a cap of 60 with a target of 30 gives 30, and so
    // does a cap of 0 with a target of 30. With neither set there is no wait.
    int fps = options.FrameCap;
    if (world.Time().TargetFrameRate > 0) {
        fps = fps > 0 ? std::min(fps, world.Time().TargetFrameRate) : world.Time().TargetFrameRate;
    }
    if (fps <= 0) {
        return;
    }
    // In counter ticks: at a frequency of 1000000000 and 60 frames a second, 16666666.
    const std::uint64_t period = freq / static_cast<std::uint64_t>(fps);
    // Frames are paced against a running deadline rather than their own length, so the millisecond steps of
    // the sleep do not add up to a faster rate; a frame that ran late starts the count afresh.
    if (nextDeadline == 0 || frameStart > nextDeadline + period) {
        nextDeadline = frameStart;
    }
    nextDeadline += period;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now < nextDeadline) {
        // Multiplying before dividing keeps the milliseconds: 5500000 ticks left at 1000000000 a
        // second give 5. The lost half millisecond is not carried on, because the next deadline
        // adds a period to this one and not to the wake-up time.
        SDL_Delay(static_cast<Uint32>((nextDeadline - now) * 1000 / freq));
    }
}

// Runs after the world's own commands are in the list; the notice is appended behind them, backing
// first and text second, so it covers the scene.
void SdlApp::AddNotice(DrawList& list) {
    const PlayerNotice& notice = world.State<PlayerNotice>();
    if (!notice.Shown()) {
        return;
    }
    const Vector2 canvas = world.State<ScreenInfo>().CanvasSize;
    // A band near the top, over everything and clear of the mining column's taps.
    const Rect band{40.0f, 40.0f, canvas.X - 80.0f, 120.0f};
    DrawCommand back;
    back.Type = DrawCommandType::Quad;
    back.Dest = band;
    back.Tint = Color{0.55f, 0.08f, 0.08f, 0.92f};
    list.Commands.push_back(std::move(back));
    DrawCommand text;
    text.Type = DrawCommandType::Text;
    // Inset by 20 on each side: on a canvas 1080 wide the band spans 40 to 1040 and the text 60 to
    // 1020.
    text.Dest = Rect{band.X + 20.0f, band.Y, band.Width - 40.0f, band.Height};
    text.Runs.push_back(TextRun{notice.Text(), Color{1.0f, 1.0f, 1.0f, 1.0f}});
    text.Font = notice.Font();
    text.FontSize = 40.0f;
    text.Bold = true;
    text.Alignment = TextAlignment::MiddleCenter;
    // The middle of the text's own rectangle, in canvas coordinates.
    text.RotationCenter = Vector2{text.Dest.X + text.Dest.Width * 0.5f, text.Dest.Y + text.Dest.Height * 0.5f};
    list.Commands.push_back(std::move(text));
}

// Draws whether or not anything changed and leaves presenting to the caller.
void SdlApp::Render() {
    Draw(false);
}

// The size is synced first because both the draw list and the renderer read ScreenInfo. The result
// tells RunFrame whether there is a new frame to present.
bool SdlApp::Draw(bool onlyIfChanged) {
    if (!ok) {
        return false;
    }
    SyncScreen();
    DrawListBuilder::Build(world, drawList);
    AddNotice(drawList);
    return renderer->Render(drawList, world.State<SpriteAtlas>(), world.State<ScreenInfo>(), onlyIfChanged);
}

void SdlApp::Present() {
    if (ok) {
        SDL_RenderPresent(sdlRenderer.get());
    }
}

// Draws a frame of its own, so it does not depend on RunFrame having drawn one. On a capture, read
// or write failure it returns false and leaves the reason in error.
bool SdlApp::Screenshot(const std::string& path) {
    if (!ok) {
        return false;
    }
    Render();
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(sdlRenderer.get(), &w, &h);
    SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = std::string("cannot capture the frame: ") + SDL_GetError();
        return false;
    }
    // Must come before Present, since SDL leaves the back buffer's contents undefined after
    // presenting.
    if (SDL_RenderReadPixels(sdlRenderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
        0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    Present();
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        error = std::string("cannot write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// Sizes below 1 are raised to 1. The sync here updates ScreenInfo at once, without waiting for the
// size event to arrive in the next frame.
void SdlApp::SetWindowSize(int width, int height) {
    if (!ok) {
        return;
    }
    SDL_SetWindowSize(window.get(), std::max(1, width), std::max(1, height));
    SyncScreen();
}

} // namespace engine
