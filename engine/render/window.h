#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Input;
enum class PointerAction : uint8_t;
class RenderDevice;
struct Letterbox;

/// How the window opens: its size on the desktop (0: the logical size, shrunk to fit the
/// desktop) and whether it fills the screen.
struct WindowOptions {
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

/// The program's window. It draws at a fixed logical size (the Runtime's screen size) and
/// scales that to whatever size the player gives the window, with bars where the aspect
/// differs (see Letterbox); pointer and touch positions come back in logical pixels through
/// the same mapping. F11 switches fullscreen (the desktop's mode, no mode switch); Ctrl+Q
/// and the close button end the pump.
class Window {
public:
    /// Throws std::runtime_error when no window can be opened; without a display the message
    /// says so and how to run headless.
    static std::unique_ptr<Window> Open(const std::string& title, int logicalWidth,
                                        int logicalHeight, const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    RenderDevice& device() { return *device_; }
    /// Passes pending mouse, touch, key and focus events to `input` (Escape and the Android
    /// back key are Key::Escape). False once the player closed the window or pressed Ctrl+Q.
    bool PumpEvents(Input& input);
    /// Queues a left-button event at window pixel (x, y) from the top-left, a key press (F11,
    /// Ctrl+Q as "ctrl+q", "return", "escape"), a focus change or a close, as the desktop
    /// would (automation and tests); PumpEvents then reports it.
    void QueuePointer(PointerAction action, int windowX, int windowY);
    void QueueKey(const std::string& name);
    void QueueFocus(bool focused);
    void QueueClose();
    /// Resizes the window (as the player may); the picture keeps its aspect with bars.
    void SetSize(int width, int height);
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;
    /// Size of the window on the desktop, in pixels.
    int outputWidth() const;
    int outputHeight() const;
    /// The size the window has when not fullscreen: what to open with next time.
    int windowedWidth() const;
    int windowedHeight() const;
    /// Where the logical screen lies in the window's output now.
    const Letterbox& letterbox() const;

private:
    struct Impl;
    Window();
    void UpdateLetterbox();
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<RenderDevice> device_;
};

}  // namespace engine
