#include "game/play/stage_framing.h"

#include <algorithm>
#include <vector>

namespace Gravewick {

namespace {

bool Overlaps(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The edges of the screen and of every rectangle, clamped to the screen, sorted, unique.
std::vector<float> Cuts(float extent, std::span<const engine::ScreenRect> rects, bool across) {
    std::vector<float> cuts{0, extent};
    for (const engine::ScreenRect& r : rects) {
        const float lo = across ? r.x : r.y;
        const float hi = lo + (across ? r.width : r.height);
        cuts.push_back(std::clamp(lo, 0.0f, extent));
        cuts.push_back(std::clamp(hi, 0.0f, extent));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

}  // namespace

StageView FitStageView(const engine::WorldBox& content, engine::Vec2 screen,
                       std::span<const engine::ScreenRect> keepClear, float leastHalfHeight,
                       const engine::WorldBox& stageArea) {
    const StageView plain{{0, 0}, leastHalfHeight};
    const engine::Vec2 size = content.size();
    if (content.empty() || size.x <= 0 || size.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return plain;

    // Every free rectangle worth trying has its sides on the screen's or the interface's
    // edges; an interface has a handful of parts, so trying them all is cheap.
    const std::vector<float> xs = Cuts(screen.x, keepClear, true);
    const std::vector<float> ys = Cuts(screen.y, keepClear, false);
    const engine::Vec2 mid = screen * 0.5f;
    engine::ScreenRect best;
    float bestScale = 0, bestArea = 0, bestOffCentre = 0;
    for (size_t x0 = 0; x0 < xs.size(); ++x0)
        for (size_t x1 = x0 + 1; x1 < xs.size(); ++x1) {
            // No rectangle this wide draws larger than its width allows, so once that falls
            // short of the best by more than the tie, none of them can win.
            const float width = xs[x1] - xs[x0];
            if (width / size.x < bestScale - bestScale * 1e-4f)
                continue;
            for (size_t y0 = 0; y0 < ys.size(); ++y0)
                for (size_t y1 = y0 + 1; y1 < ys.size(); ++y1) {
                    const engine::ScreenRect r{xs[x0], ys[y0], xs[x1] - xs[x0], ys[y1] - ys[y0]};
                    // Taller rectangles from the same bottom edge contain this one, so they
                    // overlap the interface too.
                    if (std::any_of(keepClear.begin(), keepClear.end(),
                                    [&](const engine::ScreenRect& k) { return Overlaps(r, k); }))
                        break;
                    const float scale = std::min(r.width / size.x, r.height / size.y);
                    const float area = r.width * r.height;
                    const engine::Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
                    const float offCentre = (c - mid).SqrLength();
                    // The largest drawing wins; among equals the roomier rectangle, then the
                    // one nearer the screen's centre.
                    const float tie = bestScale * 1e-4f;
                    const bool better =
                        scale > bestScale + tie ||
                        (scale >= bestScale - tie &&
                         (area > bestArea || (area == bestArea && offCentre < bestOffCentre)));
                    if (better) {
                        best = r;
                        bestScale = scale;
                        bestArea = area;
                        bestOffCentre = offCentre;
                    }
                }
        }
    if (!(bestScale > 0))
        return plain;

    // Pixels per world unit: as large as fits, but never closer than the stage's framing.
    const float scale = std::min(bestScale, screen.y / (2 * leastHalfHeight));
    const engine::Vec2 drawn = size * scale;
    const engine::Vec2 view = screen * (1 / scale);
    // The camera centre that puts the content's lower-left corner on screen point `at`.
    auto centreFor = [&](engine::Vec2 at) { return content.min - (at - mid) * (1 / scale); };
    // Centred across the rectangle and on its lower edge...
    engine::Vec2 centre = centreFor({best.x + (best.width - drawn.x) * 0.5f, best.y});
    // ...but, where the rectangle leaves room, with the view inside the stage's area, since
    // beyond it there is nothing to play with.
    const engine::Vec2 far =
        centreFor({best.x + best.width - drawn.x, best.y + best.height - drawn.y});
    const engine::Vec2 near = centreFor({best.x, best.y});
    auto settle = [](float want, float areaLo, float areaHi, float half, float lo, float hi) {
        want = half * 2 <= areaHi - areaLo ? std::clamp(want, areaLo + half, areaHi - half)
                                           : (areaLo + areaHi) * 0.5f;
        return std::clamp(want, std::min(lo, hi), std::max(lo, hi));
    };
    if (!stageArea.empty()) {
        centre.x = settle(centre.x, stageArea.min.x, stageArea.max.x, view.x * 0.5f, near.x, far.x);
        centre.y = settle(centre.y, stageArea.min.y, stageArea.max.y, view.y * 0.5f, near.y, far.y);
    }
    return {centre, screen.y / (2 * scale)};
}

}  // namespace Gravewick
