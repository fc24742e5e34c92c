#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "engine/core/vec2.h"
#include "engine/ui/binding/signal.h"
#include "engine/ui/ui_painter.h"

namespace engine {

class Button;
class Canvas;
class Graphic;
class RenderDevice;
class ScrollView;

/// The interface's frame work: the canvases, drawing them, hit tests and the pointer:
/// a touch that begins on a button presses it, and ends as a click when released over it;
/// a touch that begins inside a scroll view and moves further than a few pixels drags it
/// instead. Pointer handling runs once per frame after LateUpdate.
///
/// The keyboard: Return presses the default button (a Button marked "default") that a tap
/// could press now: of those that are active, interactable and not covered at their centre
/// by another widget, the one drawn on top. So the topmost prompt answers, and a panel under
/// a popup's backdrop does not.
class UiSystem : public Subsystem {
public:
    /// Screen pixels a touch moves before it counts as a drag.
    static constexpr float kDragThreshold = 12;

    struct Hit {
        Graphic* graphic = nullptr;  ///< the topmost raycast target, or null
        bool interactable = false;   ///< no canvas group above it refuses interaction
    };

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    uint64_t NextCanvasSequence() { return ++sequence_; }
    /// Enabled root canvases, back to front (sorting layer, order, enabling order).
    /// The list is kept by the system and refilled on every call (so it is not to be held
    /// across another call).
    const std::vector<Canvas*>& RootCanvases();

    /// Draws one canvas (the overlay hook calls it) or every root canvas, back to front.
    void DrawCanvas(Canvas& canvas, RenderDevice& device);
    void DrawCanvases(RenderDevice& device);
    const UiPainter& painter() const { return painter_; }

    /// The topmost raycast-target widget at a screen point (pixels, bottom-left, y up).
    Hit Raycast(Vec2 screen);
    bool IsPointerOverUIObject(Vec2 screen) { return Raycast(screen).graphic != nullptr; }

    /// The default button Return would press now, or null.
    Button* DefaultButton();

    /// Raised after any button's click (the game plays its click sound from here).
    Signal<Button&> anyButtonClicked;

    void AnimateFrame() override;

private:
    void Release(bool click, Vec2 position);

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> roots_;
    uint64_t sequence_ = 0;
    UiPainter painter_;

    // The one touch being followed.
    bool tracking_ = false;
    int finger_ = 0;
    Vec2 start_, last_;
    bool dragging_ = false;
    Ref<Button> pressed_;
    Ref<ScrollView> scroll_;
    float scrollScale_ = 1;  ///< screen pixels per interface unit at the scroll view
};

/// Whether a screen point, or the current pointer position, lies over any raycast-target
/// interface widget.
bool IsPointerOverUIObject(Vec2 screen);
bool IsPointerOverUIObject();
/// Draws every root canvas of the current Runtime, back to front.
void DrawCanvases(RenderDevice& device);

}  // namespace engine
