#pragma once

#include <memory>
#include <string>

namespace engine {

class Input;
class RenderDevice;

/// The program's window. It draws at a fixed logical size (the Runtime's screen size) and
/// scales that to whatever size the player gives the window, with bars where the aspect
/// differs; pointer positions come back in logical pixels.
class Window {
public:
    /// Throws std::runtime_error when SDL cannot open a window (no display).
    static std::unique_ptr<Window> Open(const std::string& title, int logicalWidth,
                                        int logicalHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RenderDevice& device() { return *device_; }
    /// Passes pending mouse, touch and key events to `input` (Escape and the Android back key
    /// are Key::Escape). False once the player closed the window.
    bool PumpEvents(Input& input);
    /// Size of the window on the desktop, in pixels.
    int outputWidth() const;
    int outputHeight() const;

private:
    struct Impl;
    Window();
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<RenderDevice> device_;
};

}  // namespace engine
