/*
 * Turns a line of points into a thick strip with mitred corners. StripSides and AppendStrip both
 * pass their input through Distinct and then Sides, so they agree on the corners. AppendStrip then
 * gives each segment its own four vertices, because two segments sharing a corner can need
 * different u there. StripSides clears its outputs, while AppendStrip adds to whatever its vectors
 * hold.
 */
#include "engine/render/line_strip.h"

#include <algorithm>

namespace engine {

namespace {
// A quarter turn counter-clockwise: direction (1, 0) gives (0, 1), the left side with y up.
Vec2 Perp(Vec2 d) {
    return {-d.y, d.x};
}

void AppendSegment(const Vertex2D& a0, const Vertex2D& a1, const Vertex2D& b0, const Vertex2D& b1,
                   bool wrapped, Vec2 uvMin, Vec2 uvMax, std::vector<Vertex2D>& vertices,
                   std::vector<int>& indices) {
    // Repeating needs single triangles, so the quad is split along the diagonal from a0 to b1.
    if (wrapped) {
        AppendWrapped(a0, b0, b1, uvMin, uvMax, vertices, indices);
        AppendWrapped(a0, b1, a1, uvMin, uvMax, vertices, indices);
    } else {
        AppendQuad(a0, b0, b1, a1, vertices, indices);
    }
}

// Drops repeated points: they have no direction. Says whether the strip still loops.
bool Distinct(std::span<const StripPoint> input, bool loop, std::vector<StripPoint>& pts) {
    // Each point is compared with the last one kept, not the last one read, so many tiny steps
    // still add up to a new point.
    pts.clear();
    for (const StripPoint& p : input)
        if (pts.empty() || (p.position - pts.back().position).SqrLength() > 1e-12f)
            pts.push_back(p);
    // A loop whose last point repeats the first would otherwise get a closing segment of no
    // length.
    if (loop && pts.size() > 2 &&
        (pts.front().position - pts.back().position).SqrLength() <= 1e-12f)
        pts.pop_back();
    // Closing takes three points: A, B, A loses its last point above and is drawn as an open strip
    // from A to B.
    return loop && pts.size() > 2;
}

// Mitred corners of distinct points.
void Sides(const std::vector<StripPoint>& pts, bool loop, std::vector<Vec2>& left,
           std::vector<Vec2>& right) {
    const size_t n = pts.size();
    left.resize(n);
    right.resize(n);
    // The indices wrap even on an open strip; hasPrev and hasNext keep the wrapped neighbour out
    // of the result at its ends.
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = loop || i > 0;
        const bool hasNext = loop || i + 1 < n;
        const Vec2 p = pts[i].position;
        const Vec2 prev = pts[(i + n - 1) % n].position;
        const Vec2 next = pts[(i + 1) % n].position;
        const Vec2 nIn = hasPrev ? Perp((p - prev).Normalized()) : Perp((next - p).Normalized());
        const Vec2 nOut = hasNext ? Perp((next - p).Normalized()) : nIn;
        Vec2 miter = (nIn + nOut).Normalized();
        if (miter.SqrLength() < 1e-12f)
            miter = nOut;  // the line turns right back on itself
        // Dividing by the cosine of half the turn keeps the edges parallel to the line: width 2
        // turning from east to north gives an offset of (-1, 1). The floor of 0.5 takes effect for
        // turns beyond 120 degrees and limits the offset to one width.
        const float cosHalf = std::max(Vec2::Dot(miter, nOut), 0.5f);
        const Vec2 off = miter * (pts[i].width * 0.5f / cosHalf);
        left[i] = p + off;
        right[i] = p - off;
    }
}

}  // namespace

void StripSides(std::span<const StripPoint> input, bool loop, std::vector<Vec2>& left,
                std::vector<Vec2>& right) {
    std::vector<StripPoint> pts;
    loop = Distinct(input, loop, pts);
    left.clear();
    right.clear();
    if (pts.size() >= 2)
        Sides(pts, loop, left, right);
}

void AppendStrip(std::span<const StripPoint> input, bool loop, float loopEndU, float vLeft,
                 float vRight, bool wrapped, Vec2 uvMin, Vec2 uvMax,
                 std::vector<Vertex2D>& vertices, std::vector<int>& indices) {
    thread_local std::vector<StripPoint> pts;
    loop = Distinct(input, loop, pts);
    const size_t n = pts.size();
    if (n < 2)
        return;
    thread_local std::vector<Vec2> left, right;
    Sides(pts, loop, left, right);
    const size_t segments = loop ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        const size_t i = s, j = (s + 1) % n;
        const float ui = pts[i].u;
        // The closing segment must run on to loopEndU, say from 0.75 to 1; the first point's own u
        // would send the picture backwards.
        const float uj = (loop && j == 0) ? loopEndU : pts[j].u;
        // A mitred corner lies ahead of or behind its point along the segment; taking u from
        // where a corner stands along the segment keeps the picture square to it, where equal
        // u across the mitre would shear it along the whole segment.
        const Vec2 from = pts[i].position;
        const Vec2 along = pts[j].position - from;
        const float perLength = (uj - ui) / along.SqrLength();
        // Projects the corner onto the segment: from (0, 0) to (4, 0) with u from 0 to 1, corner
        // (3, 1) gets 12 / 16 = 0.75. Distinct has dropped repeated neighbours, which would make
        // perLength a division by zero.
        auto u = [&](Vec2 corner) { return ui + Vec2::Dot(corner - from, along) * perLength; };
        const Vertex2D a0{left[i], pts[i].color, {u(left[i]), vLeft}};
        const Vertex2D a1{right[i], pts[i].color, {u(right[i]), vRight}};
        const Vertex2D b0{left[j], pts[j].color, {u(left[j]), vLeft}};
        const Vertex2D b1{right[j], pts[j].color, {u(right[j]), vRight}};
        AppendSegment(a0, a1, b0, b1, wrapped, uvMin, uvMax, vertices, indices);
    }
}

}  // namespace engine
