// Every step Box2D updates each polygon contact whose fattened boxes overlap, and most of them
// are a body beside or above a ground piece it does not touch: the library then searches every
// face of both polygons before it finds the one that separates them, a quarter of the whole
// step. This definition takes the library's place (it calls its own through the symbol table,
// like the time-of-impact filter) and first tries the face that separated the same pair last
// time; when that face, or one found by a quick search, holds every corner of the other
// polygon beyond the two radii by a safe margin, the library's own separation tests would
// stop with no contact points, and that count is all such an answer holds. Every other pair
// goes to the library, so the play is the same, only cheaper.
#include "engine/physics/detail/collide_filter.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace engine::physics_detail {

namespace {

/// Far beyond the library's single-precision rounding at stage sizes, well inside the
/// fattened boxes' margin, so pairs that are only near each other still take the quick path.
constexpr double kMargin = 0.25 * b2_linearSlop;

/// After a search finds no separating face, this many queries of the pair go straight to the
/// library: a resting contact stays touching for many steps.
constexpr int kTouchingRest = 4;

/// One polygon placed in the other's frame, as the library measures faces.
struct RelativePose {
    double c, s, x, y;

    /// The pose of the polygon placed by `xf1` in the frame of the one placed by `xf2`.
    RelativePose(const b2Transform& xf1, const b2Transform& xf2) {
        const double c1 = xf1.q.c, s1 = xf1.q.s, c2 = xf2.q.c, s2 = xf2.q.s;
        c = c2 * c1 + s2 * s1;
        s = c2 * s1 - s2 * c1;
        const double dx = static_cast<double>(xf1.p.x) - xf2.p.x;
        const double dy = static_cast<double>(xf1.p.y) - xf2.p.y;
        x = c2 * dx + s2 * dy;
        y = -s2 * dx + c2 * dy;
    }
};

/// How far every corner of `other` lies beyond face `i` of `poly` (negative when some corner
/// is behind it).
double FaceSeparation(const b2PolygonShape& poly, const RelativePose& pose, int i,
                      const b2PolygonShape& other) {
    const b2Vec2 n1 = poly.m_normals[i], v1 = poly.m_vertices[i];
    const double nx = pose.c * n1.x - pose.s * n1.y, ny = pose.s * n1.x + pose.c * n1.y;
    const double px = pose.c * v1.x - pose.s * v1.y + pose.x;
    const double py = pose.s * v1.x + pose.c * v1.y + pose.y;
    const double offset = nx * px + ny * py;
    double lowest = nx * other.m_vertices[0].x + ny * other.m_vertices[0].y;
    for (int j = 1; j < other.m_count; ++j)
        lowest = std::min(lowest, nx * other.m_vertices[j].x + ny * other.m_vertices[j].y);
    return lowest - offset;
}

/// What was learnt about a pair the last time it was asked.
struct PairMemo {
    const b2PolygonShape* a = nullptr;
    const b2PolygonShape* b = nullptr;
    int face = -1;  ///< a face that separated them, or -1
    bool onA = false;
    int rest = 0;  ///< queries still to pass to the library without a search
};
// Slots are shared by hash; a stale or overwritten slot only costs a search, never an answer.
thread_local PairMemo pairMemo[256];

std::atomic<bool> collideFilterOn{true};

PairMemo& PairMemoOf(const b2PolygonShape* a, const b2PolygonShape* b) {
    const auto key = reinterpret_cast<uintptr_t>(a) ^ (reinterpret_cast<uintptr_t>(b) >> 4);
    return pairMemo[(key ^ (key >> 8) ^ (key >> 16)) & 255];
}

using CollideFunction = void (*)(b2Manifold*, const b2PolygonShape*, const b2Transform&,
                                 const b2PolygonShape*, const b2Transform&);

CollideFunction LibraryCollide() {
    static const CollideFunction fn = [] {
        void* sym = dlsym(
            RTLD_NEXT, "_Z17b2CollidePolygonsP10b2ManifoldPK14b2PolygonShapeRK11b2TransformS3_S6_");
        if (!sym) {
            std::fprintf(stderr, "physics: Box2D's b2CollidePolygons was not found (%s)\n",
                         dlerror());
            std::abort();
        }
        return reinterpret_cast<CollideFunction>(sym);
    }();
    return fn;
}

}  // namespace

bool PolygonsProvablyApart(const b2PolygonShape& a, const b2Transform& xfA, const b2PolygonShape& b,
                           const b2Transform& xfB) {
    if (a.m_count < 3 || b.m_count < 3)
        return false;
    const double apart = static_cast<double>(a.m_radius) + b.m_radius + kMargin;
    PairMemo& memo = PairMemoOf(&a, &b);
    if (memo.a == &a && memo.b == &b) {
        if (memo.face >= 0) {
            const bool holds =
                memo.onA ? memo.face < a.m_count &&
                               FaceSeparation(a, RelativePose(xfA, xfB), memo.face, b) > apart
                         : memo.face < b.m_count &&
                               FaceSeparation(b, RelativePose(xfB, xfA), memo.face, a) > apart;
            if (holds)
                return true;
        } else if (memo.rest > 0) {
            --memo.rest;
            return false;
        }
    } else {
        memo = {&a, &b};
    }
    // A face of `poly` (the one placed by `xf`) with all of `other` beyond it, remembered.
    auto someFace = [&](const b2PolygonShape& poly, const b2Transform& xf,
                        const b2PolygonShape& other, const b2Transform& xfOther, bool onA) {
        const RelativePose pose(xf, xfOther);
        for (int i = 0; i < poly.m_count; ++i) {
            if (FaceSeparation(poly, pose, i, other) > apart) {
                memo.face = i;
                memo.onA = onA;
                return true;
            }
        }
        return false;
    };
    // The moving body is usually b, and its faces are the ones that part it from the ground.
    if (someFace(b, xfB, a, xfA, false) || someFace(a, xfA, b, xfB, true))
        return true;
    memo.face = -1;
    memo.rest = kTouchingRest;
    return false;
}

void LibraryCollidePolygons(b2Manifold* manifold, const b2PolygonShape* a, const b2Transform& xfA,
                            const b2PolygonShape* b, const b2Transform& xfB) {
    LibraryCollide()(manifold, a, xfA, b, xfB);
}

void UseCollideFilter(bool on) {
    collideFilterOn.store(on, std::memory_order_relaxed);
}

}  // namespace engine::physics_detail

void b2CollidePolygons(b2Manifold* manifold, const b2PolygonShape* polygonA, const b2Transform& xfA,
                       const b2PolygonShape* polygonB, const b2Transform& xfB) {
    using namespace engine::physics_detail;
    if (collideFilterOn.load(std::memory_order_relaxed) &&
        PolygonsProvablyApart(*polygonA, xfA, *polygonB, xfB)) {
        // All the library's separation tests leave behind.
        manifold->pointCount = 0;
        return;
    }
    LibraryCollidePolygons(manifold, polygonA, xfA, polygonB, xfB);
}
