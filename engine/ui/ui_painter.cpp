/*
 * Batches triangles until the picture or clip changes, between a Begin and an End that frame one
 * device's drawing.
 */
#include "engine/ui/ui_painter.h"

namespace engine {

void UiPainter::Begin(RenderDevice& device) {
    device_ = &device;
    picture_ = nullptr;
    clipped_ = false;
    drawCalls_ = 0;
    vertices_.clear();
    indices_.clear();
    device.SetClip(nullptr);
}

void UiPainter::End() {
    Flush();
    if (device_ && clipped_)
        device_->SetClip(nullptr);
    clipped_ = false;
    device_ = nullptr;
}

void UiPainter::Flush() {
    if (device_ && !indices_.empty()) {
        device_->DrawTriangles(picture_, vertices_, indices_);
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

void UiPainter::UsePicture(Picture* picture) {
    if (picture == picture_)
        return;
    Flush();
    picture_ = picture;
}

void UiPainter::UseClip(const ScreenRect* clip) {
    // Compared by value, because a caller may reuse one address for different clips.
    const bool same = clip ? (clipped_ && clip->x == clip_.x && clip->y == clip_.y &&
                              clip->width == clip_.width && clip->height == clip_.height)
                           : !clipped_;
    if (same)
        return;
    // Gathered triangles must go out while the device still has the old clip.
    Flush();
    clipped_ = clip != nullptr;
    if (clip)
        clip_ = *clip;
    if (device_)
        device_->SetClip(clip);
}

}  // namespace engine
