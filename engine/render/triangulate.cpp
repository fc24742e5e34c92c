#include "engine/render/triangulate.h"

#include <algorithm>
#include <cmath>

namespace engine {

float SignedDoubleArea(std::span<const Vec2> outline) {
    double sum = 0;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(sum);
}

namespace {

double Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, double eps) {
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

}  // namespace

bool TriangulatePolygon(std::span<const Vec2> outline, std::vector<int>& indices) {
    const size_t n = outline.size();
    if (n < 3)
        return false;
    const double area = SignedDoubleArea(outline);
    // Tolerances scale with the outline's size so that world units and pixels both work.
    double extent = 0;
    for (Vec2 p : outline)
        extent = std::max(
            {extent, std::abs(static_cast<double>(p.x)), std::abs(static_cast<double>(p.y))});
    const double eps = 1e-9 * std::max(extent * extent, 1e-6);
    if (std::abs(area) <= eps)
        return false;
    std::vector<int> ring(n);
    for (size_t i = 0; i < n; ++i)
        ring[i] = static_cast<int>(area > 0 ? i : n - 1 - i);  // counter-clockwise

    const size_t start = indices.size();
    auto P = [&](int i) { return outline[static_cast<size_t>(i)]; };
    size_t guard = 0;
    size_t i = 0;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        const int ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
        const Vec2 a = P(ia), b = P(ib), c = P(ic);
        const double turn = Cross(a, b, c);
        bool ear = false;
        if (turn > eps) {
            ear = true;
            for (size_t k = 0; k < m && ear; ++k) {
                const int ik = ring[k];
                if (ik == ia || ik == ib || ik == ic)
                    continue;
                const Vec2 q = P(ik);
                // A point sitting on a corner of the ear (a pinch) does not block it.
                if (q == a || q == b || q == c)
                    continue;
                if (InTriangle(q, a, b, c, eps))
                    ear = false;
            }
        } else if (std::abs(turn) <= eps) {
            // In a straight line with its neighbours (or a repeated point): no area to cover.
            ring.erase(ring.begin() + static_cast<long>(i % m));
            guard = 0;
            continue;
        }
        if (ear) {
            indices.push_back(ia);
            indices.push_back(ib);
            indices.push_back(ic);
            ring.erase(ring.begin() + static_cast<long>(i % m));
            guard = 0;
            continue;
        }
        i = (i + 1) % m;
        if (++guard > m) {
            indices.resize(start);  // crosses itself: nothing sensible to fill
            return false;
        }
    }
    if (Cross(P(ring[0]), P(ring[1]), P(ring[2])) > eps) {
        indices.push_back(ring[0]);
        indices.push_back(ring[1]);
        indices.push_back(ring[2]);
    }
    return true;
}

}  // namespace engine
