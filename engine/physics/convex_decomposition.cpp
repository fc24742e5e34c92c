/*
 * Cuts an outline into convex pieces in three stages. The points are cleaned and put in
 * counter-clockwise order, ear clipping turns them into index triangles, and neighbouring
 * triangles are then merged while the result stays convex and within the vertex limit. Polygons
 * are lists of indices into the cleaned points until the very end, so shared edges can be matched
 * exactly. No new points are created.
 */
#include "engine/physics/convex_decomposition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Twice the signed area of triangle o, a, b: positive for a left turn, negative for a right turn,
// zero on a line.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return Vec2::Cross(a - o, b - o);
}

// Drops repeated points, a closing copy of the first point and points on a straight line.
std::vector<Vec2> Clean(std::span<const Vec2> in, float eps) {
    std::vector<Vec2> pts;
    pts.reserve(in.size());
    // Compares with the last point kept, not the last one read, so a slow run of tiny steps still
    // yields a point once it has moved more than eps.
    for (Vec2 p : in)
        if (pts.empty() || (p - pts.back()).SqrLength() > eps * eps)
            pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= eps * eps)
        pts.pop_back();
    bool removed = true;
    // Removing a point gives its neighbours new angles, so passes repeat until one removes
    // nothing.
    while (removed && pts.size() >= 3) {
        removed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const Vec2 a = pts[(i + pts.size() - 1) % pts.size()];
            const Vec2 b = pts[i];
            const Vec2 c = pts[(i + 1) % pts.size()];
            const float len = (c - a).Length();
            // The cross product is the length of a–c times b's distance from that line, so this
            // tests the distance against eps. With a–c 2 long and b 0.1 off it, 0.2 is compared
            // with 2 × eps.
            if (std::fabs(Cross(a, b, c)) <= eps * std::max(len, eps)) {
                pts.erase(pts.begin() + static_cast<long>(i));
                removed = true;
                // Stays on the same index after the erase. At 0 the unsigned value wraps and the
                // loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return pts;
}

// Needs a counter-clockwise triangle; points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise outline into index triangles. A cursor walks the ring
// and clips where it stands when it can, so a whole outline costs about n × (reflex corners).
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<Vec2>& pts, float eps) {
    const size_t n = pts.size();
    std::vector<std::array<size_t, 3>> tris;
    tris.reserve(n);
    std::vector<size_t> prev(n), next(n);
    for (size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    auto convex = [&](size_t i) { return Cross(pts[prev[i]], pts[i], pts[next[i]]) > eps * eps; };
    auto isEar = [&](size_t i) {
        if (!convex(i))
            return false;
        const size_t a = prev[i], c = next[i];
        for (size_t j = next[c]; j != a; j = next[j]) {
            if (convex(j))
                continue;  // only reflex corners can lie inside an ear
            const Vec2 p = pts[j];
            // An outline that touches itself can repeat a corner's position; since edges count as
            // inside, such a point would block the ear.
            if (p == pts[a] || p == pts[i] || p == pts[c])
                continue;
            if (InTriangle(p, pts[a], pts[i], pts[c]))
                return false;
        }
        return true;
    };
    size_t remaining = n, cursor = 0, misses = 0;
    while (remaining >= 3) {
        // misses counts the corners refused since the last cut, so this means a full lap without
        // an ear.
        if (misses >= remaining) {
            // No ear anywhere (the outline crosses itself): cut the most convex corner.
            size_t best = cursor;
            float bestCross = -1;
            size_t i = cursor;
            do {
                const float cr = Cross(pts[prev[i]], pts[i], pts[next[i]]);
                if (cr > bestCross)
                    bestCross = cr, best = i;
                i = next[i];
            } while (i != cursor);
            cursor = best;
        } else if (!isEar(cursor)) {
            cursor = next[cursor];
            ++misses;
            continue;
        }
        const size_t a = prev[cursor], c = next[cursor];
        // A forced cut may take a flat or reflex corner, which leaves the ring without a triangle.
        // Each cut shrinks the ring, so the loop ends after n - 2 cuts.
        if (Cross(pts[a], pts[cursor], pts[c]) > eps * eps)
            tris.push_back({a, cursor, c});
        next[a] = c;
        prev[c] = a;
        --remaining;
        // Cutting changed the angle at a, so it is tried next.
        cursor = a;
        misses = 0;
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

// Joins `a` and `b` along their shared edge u→v of `a` (v→u of `b`).
bool Join(const std::vector<size_t>& a, const std::vector<size_t>& b, size_t u, size_t v,
          std::vector<size_t>& out) {
    const auto ia = std::find(a.begin(), a.end(), u) - a.begin();
    const auto jb = std::find(b.begin(), b.end(), v) - b.begin();
    const size_t i = static_cast<size_t>(ia), j = static_cast<size_t>(jb);
    if (i >= a.size() || j >= b.size() || a[(i + 1) % a.size()] != v || b[(j + 1) % b.size()] != u)
        return false;
    // a: … u v …, b: … v u …  →  a up to u, then b after u round to before v, then a from v.
    out.clear();
    // For u = 0 and v = 2, a = [0, 2, 3] and b = [0, 1, 2] give 0, then 1, then 2 and 3: [0, 1, 2,
    // 3].
    for (size_t k = 0; k <= i; ++k)
        out.push_back(a[k]);
    for (size_t k = 2; k < b.size(); ++k)
        out.push_back(b[(j + k) % b.size()]);
    for (size_t k = i + 1; k < a.size(); ++k)
        out.push_back(a[k]);
    return true;
}

// Direction matters: 0→2 and 2→0 get different keys, which lets each side of a diagonal name its
// own polygon. Indices must fit in 32 bits.
uint64_t EdgeKey(size_t u, size_t v) {
    return (static_cast<uint64_t>(u) << 32) | static_cast<uint64_t>(v);
}

}  // namespace

float SignedArea2(std::span<const Vec2> outline) {
    float a = 0;
    // The last point pairs with the first. A unit square gives 2 and an empty outline 0.
    for (size_t i = 0; i < outline.size(); ++i)
        a += Vec2::Cross(outline[i], outline[(i + 1) % outline.size()]);
    return a;
}

std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> outline, int maxVertices) {
    std::vector<std::vector<Vec2>> result;
    float extent = 0;
    for (Vec2 p : outline)
        extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    // The tolerance follows the largest coordinate, as float rounding does: 100 gives 1e-4, and
    // anything up to 1 gives 1e-6.
    const float eps = std::max(1e-6f, extent * 1e-6f);
    std::vector<Vec2> pts = Clean(outline, eps);
    if (pts.size() < 3)
        return result;
    // The convexity and ear tests both take a left turn as convex, so clockwise input is reversed.
    if (SignedArea2(pts) < 0)
        std::reverse(pts.begin(), pts.end());

    std::vector<std::vector<size_t>> polys;
    for (auto& t : Triangulate(pts, eps))
        polys.push_back({t[0], t[1], t[2]});

    // Hertel–Mehlhorn: remove each inner diagonal whose two sides stay convex and small
    // enough when joined; one pass over the diagonals suffices.
    const size_t cap = static_cast<size_t>(std::max(3, maxVertices));
    std::unordered_map<uint64_t, size_t> owner;
    owner.reserve(polys.size() * 3);
    for (size_t p = 0; p < polys.size(); ++p)
        for (size_t k = 0; k < 3; ++k)
            owner[EdgeKey(polys[p][k], polys[p][(k + 1) % 3])] = p;
    std::vector<std::pair<size_t, size_t>> diagonals;
    for (size_t p = 0; p < polys.size(); ++p)
        for (size_t k = 0; k < 3; ++k) {
            const size_t u = polys[p][k], v = polys[p][(k + 1) % 3];
            // An edge of the outline has no opposite twin; u < v lists each shared edge once.
            if (u < v && owner.count(EdgeKey(v, u)))
                diagonals.push_back({u, v});
        }
    std::vector<bool> gone(polys.size(), false);
    std::vector<size_t> joined;
    for (auto [u, v] : diagonals) {
        // Looked up afresh, because earlier merges may have given the edge to another polygon. The
        // two shared corners are counted twice, hence the - 2: two triangles make 4.
        const size_t p = owner[EdgeKey(u, v)], q = owner[EdgeKey(v, u)];
        if (p == q || polys[p].size() + polys[q].size() - 2 > cap)
            continue;
        if (!Join(polys[p], polys[q], u, v, joined) || !IsConvex(joined, pts))
            continue;
        polys[p] = joined;
        gone[q] = true;
        owner.erase(EdgeKey(u, v));
        owner.erase(EdgeKey(v, u));
        // The edges taken over from q must now name p, or a later diagonal would join a polygon
        // already marked gone.
        for (size_t k = 0; k < joined.size(); ++k)
            owner[EdgeKey(joined[k], joined[(k + 1) % joined.size()])] = p;
    }
    std::vector<std::vector<size_t>> kept;
    for (size_t p = 0; p < polys.size(); ++p)
        if (!gone[p])
            kept.push_back(std::move(polys[p]));
    polys = std::move(kept);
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
