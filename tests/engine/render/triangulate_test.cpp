/*
 * Triangulates concave outlines and judges the result by geometry, not by stored index lists. The
 * triangles must turn counter-clockwise, their areas must add up to the outline's, and a grid of
 * sample points must be covered once inside and not at all outside. Inside and outside come from a
 * separate even-odd test, so the triangulator is not checked against itself. Outlines without area
 * must be refused, with the index list left as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/triangulate.h"

using engine::Vec2;

namespace {

// Even-odd rule: inside when a ray to the right crosses the outline an odd number of times.
bool InsideOutline(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    // j trails i by one and starts at the last corner, so the edge that closes the outline is
    // tested too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // A corner shared by two edges counts once because one end is compared with > and the
        // other side takes equality. A horizontal edge never passes the first test, which also
        // keeps the division from being by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Vec2::Cross(b - a, p - a), d2 = Vec2::Cross(c - b, p - b),
                d3 = Vec2::Cross(a - c, p - c);
    // Strict signs leave a point on a shared edge in neither triangle, and a clockwise triangle
    // contains nothing.
    return d1 > 0 && d2 > 0 && d3 > 0;
}

struct Case {
    const char* name;
    std::vector<Vec2> outline;
};

// Alternates outer and inner corners at steps of pi / points, counter-clockwise from (outer, 0).
// Star(7, 3, 1.1f) gives 14 corners.
std::vector<Vec2> Star(int points, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 ? inner : outer;
        const float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

std::vector<Case> Cases() {
    std::vector<Vec2> u = {{0, 0}, {6, 0}, {6, 5}, {4, 5}, {4, 2}, {2, 2}, {2, 5}, {0, 5}};
    std::vector<Vec2> uClockwise(u.rbegin(), u.rend());
    return {
        {"U counter-clockwise", u},
        {"U clockwise", uClockwise},
        {"star", Star(7, 3, 1.1f)},
        {"comb",
         {{0, 0},
          {9, 0},
          {9, 4},
          {8, 4},
          {8, 1},
          {7, 1},
          {7, 4},
          {6, 4},
          {6, 1},
          {5, 1},
          {5, 4},
          {4, 4},
          {4, 1},
          {3, 1},
          {3, 4},
          {0, 4}}},
        {"straight runs", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {1.5f, 1}, {0, 2}}},
        {"spiral notch",
         {{0, 0},
          {5, 0},
          {5, 5},
          {1, 5},
          {1, 2},
          {3, 2},
          {3, 3},
          {2, 3},
          {2, 4},
          {4, 4},
          {4, 1},
          {0, 1}}},
    };
}

TEST(TriangulateTest, ConcaveOutlinesAreCoveredExactlyOnce) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<int> idx;
        ASSERT_TRUE(engine::TriangulatePolygon(c.outline, idx));
        ASSERT_EQ(idx.size() % 3, 0u);

        // The triangles' areas add up to the outline's, and each one turns counter-clockwise.
        double sum = 0;
        // The cross product is twice a triangle's area, so the sum is compared with the doubled
        // outline area. The U covers 30 - 6 = 24, which makes 48 here.
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vec2 a = c.outline[idx[t]], b = c.outline[idx[t + 1]], d = c.outline[idx[t + 2]];
            const float twice = Vec2::Cross(b - a, d - a);
            EXPECT_GT(twice, 0) << "triangle " << t / 3;
            sum += twice;
        }
        EXPECT_NEAR(sum, std::abs(engine::SignedDoubleArea(c.outline)), 1e-3);

        // Every sample point inside lies in exactly one triangle, every one outside in none.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (Vec2 p : c.outline) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        int insideSamples = 0;
        // The grid reaches half a unit past the bounding box on each side, so points beyond the
        // outline are sampled as well as its notches.
        for (int i = 0; i < 97; ++i) {
            for (int j = 0; j < 89; ++j) {
                // Odd offsets keep samples off the edges and corners.
                const Vec2 p{minX - 0.5f + (maxX - minX + 1) * (i + 0.37f) / 97.f,
                             minY - 0.5f + (maxY - minY + 1) * (j + 0.61f) / 89.f};
                int covering = 0;
                for (size_t t = 0; t < idx.size(); t += 3)
                    covering += InTriangle(p, c.outline[idx[t]], c.outline[idx[t + 1]],
                                           c.outline[idx[t + 2]]);
                const int expected = InsideOutline(c.outline, p) ? 1 : 0;
                insideSamples += expected;
                ASSERT_EQ(covering, expected) << "at (" << p.x << ", " << p.y << ")";
            }
        }
        // Without enough inside points the coverage check could pass on empty space alone.
        EXPECT_GT(insideSamples, 100);
    }
}

TEST(TriangulateTest, RefusesWhatHasNoArea) {
    // The 7 is a marker: a refused call must neither clear the list nor add to it.
    std::vector<int> idx = {7};
    EXPECT_FALSE(engine::TriangulatePolygon(std::vector<Vec2>{{0, 0}, {1, 1}}, idx));
    EXPECT_FALSE(engine::TriangulatePolygon(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}, idx));
    // A bow tie crosses itself: its two halves cancel out.
    EXPECT_FALSE(
        engine::TriangulatePolygon(std::vector<Vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, idx));
    EXPECT_EQ(idx, std::vector<int>{7});  // nothing appended
}

}  // namespace
