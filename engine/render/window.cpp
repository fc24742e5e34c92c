#include "engine/render/window.h"

#include <stdexcept>

#include "engine/core/input.h"
#include "engine/render/sdl_detail.h"

namespace engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    bool videoStarted = false;
    int logicalHeight = 0;
    bool mouseHeld = false;
    ~Impl() {
        if (window)
            SDL_DestroyWindow(window);
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
    device_.reset();  // the renderer goes before its window
}

std::unique_ptr<Window> Window::Open(const std::string& title, int logicalWidth,
                                     int logicalHeight) {
    std::unique_ptr<Window> w(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start the video driver: ") + SDL_GetError() +
                                 " (run with --headless, or inside xvfb-run)");
    w->impl_->videoStarted = true;
    w->impl_->logicalHeight = logicalHeight;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A mouse click is the first touch; keep SDL from reporting it twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, logicalWidth, logicalHeight,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->impl_->window)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateRenderer(w->impl_->window, -1, 0);
    if (!r)
        throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
    // The logical size letterboxes the picture and maps pointer events back to it.
    SDL_RenderSetLogicalSize(r, logicalWidth, logicalHeight);
    w->device_ = RenderDevice::Adopt(r, logicalWidth, logicalHeight);
    return w;
}

bool Window::PumpEvents(Input& input) {
    bool open = true;
    const float h = static_cast<float>(impl_->logicalHeight);
    auto at = [h](int x, int y) { return Vec2{static_cast<float>(x), h - static_cast<float>(y)}; };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    impl_->mouseHeld = true;
                    input.PushPointer(PointerAction::Down, at(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (impl_->mouseHeld)
                    input.PushPointer(PointerAction::Move, at(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && impl_->mouseHeld) {
                    impl_->mouseHeld = false;
                    input.PushPointer(PointerAction::Up, at(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat)
                    break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    input.PushKey(Key::Escape);
                else if (e.key.keysym.sym == SDLK_SPACE)
                    input.PushKey(Key::Space);
                else if (e.key.keysym.sym == SDLK_RETURN)
                    input.PushKey(Key::Return);
                break;
            default:
                break;
        }
    }
    return open;
}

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
    SDL_PushEvent(&e);
}

void Window::QueueClose() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
}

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

}  // namespace engine
