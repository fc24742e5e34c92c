/*
 * Opens an SDL window, fits the logical picture into it and turns SDL events into engine input.
 * Open builds everything in order: video driver, window, renderer, device, letterbox. PumpEvents
 * then drains the event queue, mapping mouse and touch positions through the current letterbox,
 * and recomputes that letterbox at the end because the output may have changed. The Queue methods
 * put made-up events on the same SDL queue, so they take effect at the next PumpEvents along the
 * path of real input.
 */
#include "engine/render/window.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/letterbox.h"
#include "engine/render/sdl_detail.h"

namespace engine {

// Holds the SDL state and undoes it in reverse order: the window first, then the video subsystem.
// Each step is recorded only once it has succeeded, so when Open throws halfway the destructor
// undoes just what was done.
struct Window::Impl {
    SDL_Window* window = nullptr;
    bool videoStarted = false;
    int logicalWidth = 0;
    int logicalHeight = 0;
    // The size last used outside fullscreen, in window points; it is kept while the window is
    // fullscreen.
    int windowedWidth = 0;
    int windowedHeight = 0;
    Letterbox letterbox;
    // At most one pointer is down at a time: while the mouse or a finger is held, a press from the
    // other is ignored.
    bool mouseHeld = false;
    bool fingerHeld = false;
    SDL_FingerID finger = 0;
    ~Impl() {
        if (window)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// An empty variable counts as unset; one non-empty name is enough, and whether it works is left
// for SDL to find out.
bool HasDisplay() {
    // A driver named outright (dummy in tests, kmsdrm on a console) is SDL's to judge.
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v)
            return true;
    return false;
}

// The window's first size: what was asked (or the logical size), kept within the desktop
// with the same aspect.
void FitToDesktop(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    // One factor for both sides, never above 1, so a window is not enlarged here. A request of
    // 4000 by 2000 on a usable area of 2000 by 1200 gives the smaller of 0.475 and 0.57, so about
    // 1900 by 950.
    const double shrink = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
    w = std::max(160, static_cast<int>(w * shrink));
    h = std::max(90, static_cast<int>(h * shrink));
}

}  // namespace

// Allocates the state only. Open must still fill in the window and device, which the other methods
// use without checking.
Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
    device_.reset();  // the renderer goes before its window
}

std::unique_ptr<Window> Window::Open(const std::string& title, int logicalWidth, int logicalHeight,
                                     const WindowOptions& options) {
    if (!HasDisplay())
        throw std::runtime_error(
            "no display found (DISPLAY and WAYLAND_DISPLAY are unset); run headless with "
            "--headless (add --screenshot FRAME:FILE.png to see frames), or in a virtual display "
            "with xvfb-run -s \"-screen 0 1920x1080x24\" gravewick");
    std::unique_ptr<Window> w(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start the video driver: ") + SDL_GetError() +
                                 " (run with --headless, or inside xvfb-run)");
    Impl& impl = *w->impl_;
    // Set only after the start succeeded, since the destructor pairs it with a quit.
    impl.videoStarted = true;
    impl.logicalWidth = logicalWidth;
    impl.logicalHeight = logicalHeight;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A mouse click is the first touch; keep SDL from reporting it twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Losing the focus pauses the game; it must not also drop out of fullscreen.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The asked size counts only when both sides are positive. 800 by 0 falls back to the logical
    // size for both, not to a mix of the two.
    int width = options.width > 0 && options.height > 0 ? options.width : logicalWidth;
    int height = options.width > 0 && options.height > 0 ? options.height : logicalHeight;
    FitToDesktop(width, height);
    impl.windowedWidth = width;
    impl.windowedHeight = height;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags);
    if (!impl.window)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(impl.window, 64, 36);
    // Index -1 with no flags leaves the choice of drawing driver to SDL.
    SDL_Renderer* r = SDL_CreateRenderer(impl.window, -1, 0);
    if (!r)
        throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
    // The device keeps the renderer from here on, which is why ~Window resets it before the window
    // is destroyed.
    w->device_ = RenderDevice::Adopt(r, logicalWidth, logicalHeight);
    w->device_->impl().letterboxed = true;
    w->UpdateLetterbox();
    return w;
}

// Fits the logical size into the renderer's output and copies the result to the device. The fit
// works in output pixels, which outnumber window points on a high-density display; the window size
// is only a fallback. Viewport and scale must be set before ApplyViewport puts them to use.
void Window::UpdateLetterbox() {
    int ow = 0, oh = 0;
    RenderDevice::Impl& d = device_->impl();
    if (SDL_GetRendererOutputSize(d.renderer, &ow, &oh) != 0)
        SDL_GetWindowSize(impl_->window, &ow, &oh);
    impl_->letterbox = Letterbox::Fit(ow, oh, impl_->logicalWidth, impl_->logicalHeight);
    const Letterbox& b = impl_->letterbox;
    d.viewport = {b.x, b.y, b.width, b.height};
    d.scale = b.scale;
    d.ApplyViewport();
}

// Handles everything waiting in the queue and returns false if a quit event or Ctrl+Q was among
// it. Events after the quit are still delivered, so a release behind it is not lost.
bool Window::PumpEvents(Input& input) {
    bool open = true;
    bool resized = false;
    int ww = 1, wh = 1;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    // Window points (mouse) and normalised positions (touch) to output pixels, then through
    // the letterbox, so both land where the picture shows them.
    auto fromPoints = [&](float x, float y) {
        const Letterbox& b = impl_->letterbox;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(device_->impl().renderer, &ow, &oh);
        // A window 1280 points wide with an output of 2560 pixels gives sx = 2, so x = 100 becomes
        // pixel 200. An unknown size leaves the position unscaled.
        const float sx = ww > 0 && ow > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
        const float sy = wh > 0 && oh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1;
        return std::pair{b.ToLogical(x * sx, y * sy), b.Contains(x * sx, y * sy)};
    };
    // Returns whether the action was passed on. Callers store the result of a press as the held
    // state, so a press in a bar also silences the moves and release that follow it.
    auto pointer = [&](PointerAction action, float x, float y) {
        auto [at, inside] = fromPoints(x, y);
        // A press in a bar touches nothing; a drag may leave the picture and ends at its edge.
        if (action == PointerAction::Down && !inside)
            return false;
        input.PushPointer(action, at);
        return true;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    input.PushFocus(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    input.PushFocus(true);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    resized = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !impl_->fingerHeld)
                    impl_->mouseHeld = pointer(PointerAction::Down, static_cast<float>(e.button.x),
                                               static_cast<float>(e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (impl_->mouseHeld)
                    pointer(PointerAction::Move, static_cast<float>(e.motion.x),
                            static_cast<float>(e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && impl_->mouseHeld) {
                    impl_->mouseHeld = false;
                    pointer(PointerAction::Up, static_cast<float>(e.button.x),
                            static_cast<float>(e.button.y));
                }
                break;
            case SDL_FINGERDOWN:
                // The held checks come first, because pointer() pushes the press as it is
                // evaluated. Touch positions run from 0 to 1 across the window; multiplied by its
                // size they become points and share the mouse's mapping.
                if (!impl_->fingerHeld && !impl_->mouseHeld &&
                    pointer(PointerAction::Down, e.tfinger.x * ww, e.tfinger.y * wh)) {
                    impl_->fingerHeld = true;
                    impl_->finger = e.tfinger.fingerId;
                }
                break;
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // Only the finger that began the press is followed; others neither move nor end
                // it.
                if (impl_->fingerHeld && e.tfinger.fingerId == impl_->finger) {
                    const bool up = e.type == SDL_FINGERUP;
                    pointer(up ? PointerAction::Up : PointerAction::Move, e.tfinger.x * ww,
                            e.tfinger.y * wh);
                    if (up)
                        impl_->fingerHeld = false;
                }
                break;
            case SDL_KEYDOWN: {
                // Without this, holding F11 would keep switching fullscreen on and off.
                if (e.key.repeat)
                    break;
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_q && (e.key.keysym.mod & KMOD_CTRL))
                    open = false;
                else if (k == SDLK_F11)
                    SetFullscreen(!fullscreen());
                else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK)
                    input.PushKey(Key::Escape);
                else if (k == SDLK_SPACE)
                    input.PushKey(Key::Space);
                else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                    input.PushKey(Key::Return);
                break;
            }
            default:
                break;
        }
    }
    // A size reported in fullscreen is the desktop's and must not replace the remembered windowed
    // size.
    if (resized && !fullscreen()) {
        impl_->windowedWidth = ww;
        impl_->windowedHeight = wh;
    }
    // SDL resets the viewport when the output changes size; set it again every frame.
    UpdateLetterbox();
    return open;
}

// Takes window points, as SDL reports the mouse, not logical coordinates. A move has an effect
// only after a press that landed inside the picture, because PumpEvents drops moves while nothing
// is held.
void Window::QueuePointer(PointerAction action, int windowX, int windowY) {
    SDL_Event e{};
    if (action == PointerAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(impl_->window);
        e.motion.x = windowX;
        e.motion.y = windowY;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.type = action == PointerAction::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(impl_->window);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == PointerAction::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = windowX;
        e.button.y = windowY;
    }
    // SDL copies the event into its queue, so the local variable may go out of scope.
    SDL_PushEvent(&e);
}

// Accepts exactly the four names below, in lower case, and throws before queueing anything for
// another. The zeroed event has repeat at 0, so PumpEvents does not discard it as a held key.
void Window::QueueKey(const std::string& name) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(impl_->window);
    e.key.state = SDL_PRESSED;
    if (name == "f11") {
        e.key.keysym.sym = SDLK_F11;
    } else if (name == "ctrl+q") {
        e.key.keysym.sym = SDLK_q;
        // One of the two bits in KMOD_CTRL; PumpEvents needs either to read the key as quit.
        e.key.keysym.mod = KMOD_LCTRL;
    } else if (name == "return") {
        e.key.keysym.sym = SDLK_RETURN;
    } else if (name == "escape") {
        e.key.keysym.sym = SDLK_ESCAPE;
    } else {
        throw std::invalid_argument("Window::QueueKey: unknown key \"" + name + "\"");
    }
    SDL_PushEvent(&e);
}

// Only sends the event that PumpEvents turns into PushFocus; the real focus of the window stays as
// it is.
void Window::QueueFocus(bool focused) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(impl_->window);
    e.window.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
}

void Window::QueueClose() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
    // In fullscreen the remembered windowed size is left alone.
    if (!fullscreen()) {
        impl_->windowedWidth = width;
        impl_->windowedHeight = height;
    }
    UpdateLetterbox();
}

// Does nothing when the state already matches. A failed switch is logged rather than thrown, and
// the letterbox is refreshed either way from the size the output then has.
void Window::SetFullscreen(bool on) {
    if (on == fullscreen())
        return;
    // The desktop's own mode: no mode switch, the picture is scaled and letterboxed.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        LogWarning(std::string("the window could not switch fullscreen ") + (on ? "on" : "off") +
                   ": " + SDL_GetError());
    UpdateLetterbox();
}

// The desktop flag is made of several bits and shares one with plain fullscreen, so the whole mask
// is compared instead of testing for non-zero.
bool Window::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Measured in window points, the unit QueuePointer takes, which can differ from the renderer's
// output pixels.
int Window::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return w;
}

int Window::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return h;
}

int Window::windowedWidth() const {
    return impl_->windowedWidth;
}

int Window::windowedHeight() const {
    return impl_->windowedHeight;
}

const Letterbox& Window::letterbox() const {
    return impl_->letterbox;
}

}  // namespace engine
