#pragma once

// Private to engine/render: which part of the screen a recorded frame changed against the one
// drawn before it.

#include "engine/render/sdl_detail.h"

namespace engine {

/// The screen rectangle (logical pixels from the bottom-left, whole pixels, within
/// width × height) outside which `now` draws exactly what `last` drew, or false when the two
/// differ in a way no rectangle bounds (a clear colour, a clip, the order of what is drawn).
/// Draws whose triangles, picture or pixels changed count with the area of both frames.
bool ChangedArea(const RenderDevice::Impl::Frame& now, const RenderDevice::Impl::Frame& last,
                 int width, int height, ScreenRect& area);

}  // namespace engine
