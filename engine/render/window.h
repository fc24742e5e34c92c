#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Input;
enum class PointerAction : uint8_t;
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
    /// Queues a left-button event at window pixel (x, y) from the top-left, or a close, as the
    /// desktop would (automation and tests); PumpEvents then reports it.
    void QueuePointer(PointerAction action, int windowX, int windowY);
    void QueueClose();
    /// Resizes the window (as the player may); the picture keeps its aspect with bars.
    void SetSize(int width, int height);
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
