#include "engine/physics/convex_decomposition.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return Vec2::Cross(a - o, b - o);
}

// Drops repeated points, a closing copy of the first point and points on a straight line.
std::vector<Vec2> Clean(std::span<const Vec2> in, float eps) {
    std::vector<Vec2> pts;
    pts.reserve(in.size());
    for (Vec2 p : in)
        if (pts.empty() || (p - pts.back()).SqrLength() > eps * eps)
            pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= eps * eps)
        pts.pop_back();
    bool removed = true;
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const Vec2 a = pts[(i + pts.size() - 1) % pts.size()];
            const Vec2 b = pts[i];
            const Vec2 c = pts[(i + 1) % pts.size()];
            const float len = (c - a).Length();
            if (std::fabs(Cross(a, b, c)) <= eps * std::max(len, eps)) {
                pts.erase(pts.begin() + static_cast<long>(i));
                removed = true;
                --i;
            }
        }
    }
    return pts;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise outline into index triangles.
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<Vec2>& pts, float eps) {
    std::vector<std::array<size_t, 3>> tris;
    std::vector<size_t> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = i;
    while (ring.size() >= 3) {
        const size_t n = ring.size();
        size_t ear = n, fallback = n;
        float bestCross = 0;
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = pts[ring[(i + n - 1) % n]], b = pts[ring[i]], c = pts[ring[(i + 1) % n]];
            const float cr = Cross(a, b, c);
            if (cr <= eps * eps)
                continue;
            bool clear = true;
            for (size_t j = 0; j < n && clear; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n)
                    continue;
                const Vec2 p = pts[ring[j]];
                if (p == a || p == b || p == c)
                    continue;
                clear = !InTriangle(p, a, b, c);
            }
            if (clear) {
                ear = i;
                break;
            }
            if (cr > bestCross) {
                bestCross = cr;
                fallback = i;  // the most convex corner, for outlines that cross themselves
            }
        }
        if (ear == n)
            ear = fallback;
        if (ear == n) {
            // Nothing convex is left (a crossing outline): drop a point and go on.
            ring.erase(ring.begin());
            continue;
        }
        const size_t prev = ring[(ear + n - 1) % n], cur = ring[ear], next = ring[(ear + 1) % n];
        if (Cross(pts[prev], pts[cur], pts[next]) > eps * eps)
            tris.push_back({prev, cur, next});
        ring.erase(ring.begin() + static_cast<long>(ear));
    }
    return tris;
}

bool IsConvex(const std::vector<size_t>& poly, const std::vector<Vec2>& pts) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[poly[i]], b = pts[poly[(i + 1) % n]], c = pts[poly[(i + 2) % n]];
        if (Cross(a, b, c) < 0)
            return false;
    }
    return true;
}

// Joins `a` and `b` along their shared edge, or returns false when they share none.
bool Join(const std::vector<size_t>& a, const std::vector<size_t>& b, std::vector<size_t>& out) {
    for (size_t i = 0; i < a.size(); ++i) {
        const size_t u = a[i], v = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            if (b[j] != v || b[(j + 1) % b.size()] != u)
                continue;
            // a: … u v …, b: … v u …  →  a up to u, then b from u round to v, then a after v.
            out.clear();
            for (size_t k = 0; k <= i; ++k)
                out.push_back(a[k]);
            for (size_t k = 2; k < b.size(); ++k)
                out.push_back(b[(j + k) % b.size()]);
            for (size_t k = i + 1; k < a.size(); ++k)
                out.push_back(a[k]);
            return true;
        }
    }
    return false;
}

}  // namespace

float SignedArea2(std::span<const Vec2> outline) {
    float a = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        a += Vec2::Cross(outline[i], outline[(i + 1) % outline.size()]);
    return a;
}

std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> outline, int maxVertices) {
    std::vector<std::vector<Vec2>> result;
    float extent = 0;
    for (Vec2 p : outline)
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    const float eps = std::max(1e-6f, extent * 1e-6f);
    std::vector<Vec2> pts = Clean(outline, eps);
    if (pts.size() < 3)
        return result;
    if (SignedArea2(pts) < 0)
        std::reverse(pts.begin(), pts.end());

    std::vector<std::vector<size_t>> polys;
    for (auto& t : Triangulate(pts, eps))
        polys.push_back({t[0], t[1], t[2]});

    // Hertel–Mehlhorn: merge neighbours while the union stays convex and small enough.
    const size_t cap = static_cast<size_t>(std::max(3, maxVertices));
    std::vector<size_t> joined;
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < polys.size(); ++i) {
            for (size_t j = i + 1; j < polys.size(); ++j) {
                if (polys[i].size() + polys[j].size() - 2 > cap)
                    continue;
                if (!Join(polys[i], polys[j], joined) || !IsConvex(joined, pts))
                    continue;
                polys[i] = joined;
                polys.erase(polys.begin() + static_cast<long>(j));
                merged = true;
                --j;
            }
        }
    }
    for (auto& poly : polys) {
        std::vector<Vec2> piece;
        piece.reserve(poly.size());
        for (size_t k : poly)
            piece.push_back(pts[k]);
        result.push_back(std::move(piece));
    }
    return result;
}

}  // namespace engine
