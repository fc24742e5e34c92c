/*
 * Tests splines from their mathematics up to the shapes and strips drawn from them. Make builds a
 * Spline whose sampled points are compared with values worked out by hand. The shape tests build
 * SplineShape components in a RenderWorld and check what derives from the spline: outline, strip
 * outline, bounding box and shared mesh, each of which must follow later edits. The rest covers
 * picture coordinates along a mitred strip and the errors that bad template points give.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/template_error.h"
#include "engine/render/camera.h"
#include "engine/render/drawn_bounds.h"
#include "engine/render/line_strip.h"
#include "engine/render/spline.h"
#include "engine/render/spline_mesh.h"
#include "engine/render/spline_shape.h"
#include "render_test_support.h"

using namespace engine;

namespace {

// The default tolerance suits curve points worked out in single precision. Values taken over
// unchanged, such as linear corners, are compared exactly elsewhere.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Appends the points in order, so each has to keep its distance from the one before or
// InsertPointAt throws. The mode is set after the insertion because its index must already exist.
Spline Make(std::vector<Vec2> pts, bool open, TangentMode mode = TangentMode::Linear) {
    Spline s;
    s.SetOpenEnded(open);
    for (size_t i = 0; i < pts.size(); ++i) {
        s.InsertPointAt(static_cast<int>(i), pts[i]);
        s.SetTangentMode(static_cast<int>(i), mode);
    }
    return s;
}

TEST(SplineTest, LinearPointsSampleToTheirCorners) {
    std::vector<Vec2> out;
    // A straight segment needs no points in between, so asking for 16 steps still gives just the
    // three corners.
    Make({{0, 0}, {2, 0}, {2, 1}}, true).Sample(16, out, nullptr);
    EXPECT_EQ(out, (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}}));
    out.clear();
    Make({{0, 0}, {2, 0}, {2, 1}}, false).Sample(16, out, nullptr);
    EXPECT_EQ(out, (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}}));  // no repeated first point
}

// Tangents are offsets from their own point: (3, 0) plus the left tangent (0, 3) gives the control
// point (3, 3). At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so y = (0 + 9 + 9 + 0) / 8 =
// 2.25.
TEST(SplineTest, BrokenTangentsMakeACubicCurve) {
    Spline s = Make({{0, 0}, {3, 0}}, true, TangentMode::Broken);
    s.SetRightTangent(0, {0, 3});
    s.SetLeftTangent(1, {0, 3});
    // Control points (0,0) (0,3) (3,3) (3,0): at t = 0.5 the curve is at (1.5, 2.25).
    ExpectNear(s.Evaluate(0, 0.5f), {1.5f, 2.25f});
    ExpectNear(s.Evaluate(0, 0), {0, 0});
    ExpectNear(s.Evaluate(0, 1), {3, 0});
    std::vector<Vec2> out;
    std::vector<float> heights;
    s.SetHeight(1, 3);
    // Four steps give five points, as the open end is included. out[2] is then t = 0.5, and the
    // height runs linearly from the default 1 to 3.
    s.Sample(4, out, &heights);
    ASSERT_EQ(out.size(), 5u);
    ExpectNear(out[2], {1.5f, 2.25f});
    EXPECT_FLOAT_EQ(heights[2], 2);  // halfway from 1 to 3
    EXPECT_FLOAT_EQ(heights[4], 3);

    // The same tangents on a Linear point are ignored.
    s.SetTangentMode(0, TangentMode::Linear);
    s.SetTangentMode(1, TangentMode::Linear);
    ExpectNear(s.Evaluate(0, 0.5f), {1.5f, 0});
}

TEST(SplineTest, ContinuousPointsAreSmoothAndBrokenOnesMayKink) {
    // Middle point with a right tangent (1, 1) and a left tangent that does not mirror it.
    auto slopes = [](TangentMode mode) {
        Spline s = Make({{-2, 0}, {0, 0}, {2, 0}}, true, mode);
        s.SetRightTangent(1, {1, 1});
        s.SetLeftTangent(1, {-1, 0.2f});
        const float h = 1e-3f;
        const Vec2 in = (s.Evaluate(0, 1) - s.Evaluate(0, 1 - h)).Normalized();
        const Vec2 out = (s.Evaluate(1, h) - s.Evaluate(1, 0)).Normalized();
        return Vec2::Dot(in, out);
    };
    EXPECT_NEAR(slopes(TangentMode::Continuous), 1, 1e-3);
    EXPECT_LT(slopes(TangentMode::Broken), 0.9f);
}

TEST(SplineTest, ClosedCurveSamplesEverySegmentOnce) {
    Spline s = Make({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false, TangentMode::Continuous);
    for (int i = 0; i < 4; ++i)
        s.SetRightTangent(i, {0.5f, 0.5f});
    std::vector<Vec2> out;
    s.Sample(8, out, nullptr);
    // Four points make four segments when closed, the last one leading back to the first point. At
    // 8 steps each that is 32, so segment i starts at index 8i and the first point is not repeated
    // at the end.
    EXPECT_EQ(out.size(), 32u);
    EXPECT_EQ(out.front(), Vec2(0, 0));
    ExpectNear(out[8], {4, 0});
    ExpectNear(out[24], {0, 4});
}

// The refused distances are 0.001 and 0.002 and the accepted one is 0.01, so the limit lies
// between them. Both insertion and SetPosition check it. Inserting at the current count appends,
// while an index beyond it is out of range.
TEST(SplineTest, RefusesPointsOnTopOfTheirNeighboursAndBadIndices) {
    Spline s = Make({{0, 0}, {1, 0}}, true);
    EXPECT_THROW(s.InsertPointAt(1, {0.001f, 0}), std::invalid_argument);
    EXPECT_THROW(s.InsertPointAt(2, {1.002f, 0}), std::invalid_argument);
    EXPECT_NO_THROW(s.InsertPointAt(2, {1.01f, 0}));
    EXPECT_THROW(s.InsertPointAt(5, {3, 0}), std::out_of_range);
    EXPECT_THROW(s.SetHeight(3, 1), std::out_of_range);
    EXPECT_THROW(s.SetPosition(0, {1, 0}), std::invalid_argument);
    // Two points from Make plus the one accepted insertion; the refused calls must leave no
    // half-inserted point behind.
    EXPECT_EQ(s.GetPointCount(), 3);
}

TEST(SplineShapeTest, ClosedShapeFillsAndOpenShapeDrawsAStrip) {
    rendertest::RenderWorld w;
    nlohmann::json points = nlohmann::json::array();
    for (auto p : std::vector<std::pair<float, float>>{{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}})
        points.push_back(nlohmann::json{{"position", {p.first, p.second}}, {"mode", "Linear"}});
    auto& closed =
        *w.Build(nlohmann::json{{"name", "ground"},
                                {"components", nlohmann::json::array({{{"type", "SplineShape"},
                                                                       {"open", false},
                                                                       {"points", points}}})}})
             .GetComponent<SplineShape>();
    EXPECT_EQ(closed.outline().size(), 5u);
    EXPECT_TRUE(closed.filled());
    EXPECT_FALSE(closed.spline().isOpenEnded());

    GameObject& o = w.Build(nlohmann::json{
        {"name", "wire"},
        {"position", {1, 2}},
        {"components",
         nlohmann::json::array({{{"type", "SplineShape"}, {"open", true}, {"points", points}}})}});
    auto& open = *o.GetComponent<SplineShape>();
    EXPECT_FALSE(open.filled());
    EXPECT_EQ(open.outline().size(), 5u);
    // The outline is kept in the object's own space. WorldOutline applies the transform, so point
    // 1 at (4, 0) plus the position (1, 2) becomes (5, 2).
    EXPECT_EQ(open.WorldOutline()[1], Vec2(5, 2));

    // Editing the spline rebuilds the outline, and bumps the version colliders watch.
    const auto before = open.geometryVersion();
    // The tangent counts only once the point has left Linear mode. The two segments that meet
    // there may then be curved and need points in between, so the outline grows beyond its five
    // corners.
    open.spline().SetTangentMode(1, TangentMode::Broken);
    open.spline().SetRightTangent(1, {0, 1});
    EXPECT_GT(open.outline().size(), 5u);
    EXPECT_GT(open.geometryVersion(), before);
}

// A closed, textured ground: the fill is cut into many repeats of its small picture.
GameObject& TexturedGround(rendertest::RenderWorld& w, Color fill) {
    GameObject& o = w.Make("ground");
    auto& shape = o.AddComponent<SplineShape>();
    shape.spline() = Make({{0, 0}, {9, 0.5f}, {8, 4}, {3, 2}, {0.5f, 3.5f}}, false);
    shape.SetFillColor(fill);
    shape.SetFillTexture(rendertest::SolidSprite(8, 8, 0xff806040)->picture, {0.7f, 0.45f});
    shape.SetBorderTexture(rendertest::SolidSprite(16, 4, 0xff40a040)->picture);
    return o;
}

// Compares without a tolerance: the quick box must equal the gathered one to the last bit, not
// merely contain it.
void ExpectSameBox(const WorldBox& a, const WorldBox& b) {
    EXPECT_EQ(a.min.x, b.min.x);
    EXPECT_EQ(a.min.y, b.min.y);
    EXPECT_EQ(a.max.x, b.max.x);
    EXPECT_EQ(a.max.y, b.max.y);
}

TEST(SplineShapeTest, ItsBoxIsExactlyWhatItsDrawingGathersAndFollowsMovesAndEdits) {
    rendertest::RenderWorld w;
    auto& cam = w.Make("cam").AddComponent<Camera>();
    GameObject& o = TexturedGround(w, Color::White());
    auto& shape = *o.GetComponent<SplineShape>();
    const WorldBox first = DrawnBounds(shape, cam);
    // The qualified name calls Renderer's own version even if SplineShape overrides it, so the two
    // sides of the comparison are worked out in different ways.
    ExpectSameBox(first, shape.Renderer::DrawnBox(cam));  // the box of every drawn triangle
    EXPECT_FALSE(first.empty());

    o.transform().SetLocalPosition({-3.3f, 1.7f, 0});
    // Under a rotation, turning the corners of the local box would give too large a result: the
    // corner (9, 0) is no point of the ground but would reach farther right than any that is.
    // Equality therefore requires the box to come from the transformed shape itself.
    o.transform().SetLocalRotation(23);
    o.transform().SetLocalScale({1.5f, 0.8f, 1});
    const WorldBox moved = DrawnBounds(shape, cam);
    ExpectSameBox(moved, shape.Renderer::DrawnBox(cam));
    EXPECT_NE(moved.max.x, first.max.x);

    // Edits the spline after its box has been asked for twice, so anything remembered from before
    // has to be given up.
    shape.spline().SetPosition(2, {12, 6});
    const WorldBox edited = DrawnBounds(shape, cam);
    ExpectSameBox(edited, shape.Renderer::DrawnBox(cam));
    EXPECT_GT(edited.max.y, moved.max.y);
}

TEST(SplineShapeTest, ShapesMadeAlikeShareOneMeshAndAnyDifferenceBuildsItsOwn) {
    rendertest::RenderWorld w;
    auto& cam = w.Make("cam").AddComponent<Camera>();
    // Asking for the bounds is enough to build the mesh and put it in the cache; no frame is drawn
    // in this test.
    const WorldBox a =
        DrawnBounds(*TexturedGround(w, Color::White()).GetComponent<SplineShape>(), cam);
    EXPECT_EQ(w.gfx().splineMeshes().size(), 1u);
    const WorldBox b =
        DrawnBounds(*TexturedGround(w, Color::White()).GetComponent<SplineShape>(), cam);
    EXPECT_EQ(w.gfx().splineMeshes().size(), 1u);
    ExpectSameBox(a, b);
    // The same outline with a red fill needs a mesh of its own, so the fill colour is part of what
    // makes two shapes alike.
    DrawnBounds(*TexturedGround(w, Color(1, 0, 0)).GetComponent<SplineShape>(), cam);
    EXPECT_EQ(w.gfx().splineMeshes().size(), 2u);

    // The cache keeps the newest meshes only.
    SplineMeshCache few(2);
    for (const char* key : {"one", "two", "three"})
        few.Keep(key, std::make_shared<SplineMesh>());
    EXPECT_EQ(few.size(), 2u);
    EXPECT_EQ(few.Find("one"), nullptr);
    EXPECT_NE(few.Find("three"), nullptr);
}

// Half the thickness at a point is border width times height divided by 2: 0.2 * 1 / 2 = 0.1 at
// the start and 0.2 * 3 / 2 = 0.3 at the end. The outline runs along the upper side and comes back
// along the lower one, forming a closed ring.
TEST(SplineShapeTest, AnOpenShapesStripOutlineIsAsThickAsEachPointsHeight) {
    rendertest::RenderWorld w;
    const nlohmann::json points = nlohmann::json::array(
        {{{"position", {0, 0}}, {"height", 1}}, {{"position", {4, 0}}, {"height", 3}}});
    auto& open = *w.Build(nlohmann::json{{"name", "ledge"},
                                         {"components", nlohmann::json::array({{
                                                            {"type", "SplineShape"},
                                                            {"open", true},
                                                            {"borderWidth", 0.2},
                                                            {"points", points},
                                                        }})}})
                      .GetComponent<SplineShape>();
    const std::vector<Vec2> expected{{0, 0.1f}, {4, 0.3f}, {4, -0.3f}, {0, -0.1f}};
    ASSERT_EQ(open.stripOutline().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(open.stripOutline()[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(open.stripOutline()[i].y, expected[i].y, 1e-5f) << i;
    }
    open.spline().SetOpenEnded(false);
    EXPECT_TRUE(open.stripOutline().empty()) << "a closed shape's collider follows its outline";
}

TEST(LineStripTest, PicturesRunSquareAlongEachSegmentPastItsMitredCorners) {
    // An L of two unit-wide segments, u counting distance: along the first u is x, along the
    // second 4 + y, at inner and outer corners alike (no shear across the strip).
    const std::vector<StripPoint> points{{{0, 0}, 1, Color::White(), 0},
                                         {{4, 0}, 1, Color::White(), 4},
                                         {{4, 4}, 1, Color::White(), 8}};
    std::vector<Vertex2D> vertices;
    std::vector<int> indices;
    // Four vertices per segment, with none shared at the corner. The outer corner (4.5, -0.5)
    // needs u = 4.5 for the first segment but 4 - 0.5 = 3.5 for the second, and one vertex could
    // not hold both.
    AppendStrip(points, false, 0, 0, 1, false, {0, 0}, {1, 1}, vertices, indices);
    ASSERT_EQ(vertices.size(), 8u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(vertices[k].uv.x, vertices[k].position.x, 1e-5f) << k;
    for (size_t k = 4; k < 8; ++k)
        EXPECT_NEAR(vertices[k].uv.x, 4 + vertices[k].position.y, 1e-5f) << k;
    EXPECT_NEAR(vertices[2].position.x, 4.5f, 1e-5f) << "the outer corner reaches past the point";
}

TEST(SplineShapeTest, BadPointsNameThePointInTheError) {
    rendertest::RenderWorld w;
    auto build = [&](nlohmann::json points) {
        w.Build(nlohmann::json{{"name", "bad"},
                               {"components", nlohmann::json::array({{{"type", "SplineShape"},
                                                                      {"points", points}}})}});
    };
    // Returns the error's text, or "no error" when the build succeeds. That fallback contains none
    // of the words searched for, so a build that wrongly succeeds fails the check. Exceptions of
    // other types pass through and fail the test.
    auto message = [&](nlohmann::json points) {
        try {
            build(std::move(points));
        } catch (const TemplateError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Points count from 0 in the message, so the second entry with its unknown mode is "point 1".
    EXPECT_NE(message(nlohmann::json::parse(
                          R"([{"position": [0, 0]}, {"position": [1, 0], "mode": "Curvy"}])"))
                  .find("point 1"),
              std::string::npos);
    // The points are 0.001 apart, which Spline itself refuses with std::invalid_argument. Here the
    // refusal has to arrive as a TemplateError.
    EXPECT_NE(message(nlohmann::json::parse(R"([{"position": [0, 0]}, {"position": [0.001, 0]}])"))
                  .find("too close"),
              std::string::npos);
    // A tangent without a position is no usable point; the message has to name the missing field.
    EXPECT_NE(message(nlohmann::json::parse(R"([{"left": [0, 0]}])")).find("position"),
              std::string::npos);
    // Modes by name and by number read the same.
    GameObject& ok = w.Build(R"({"name": "ok", "components": [{"type": "SplineShape", "points": [
        {"position": [0, 0], "mode": "Broken"}, {"position": [1, 0], "mode": 2}]}]})");
    const Spline& s = ok.GetComponent<SplineShape>()->spline();
    // Both points must read as Broken, one from its name and one from the number 2, so the numeric
    // values of TangentMode are part of the template format and can't be reordered freely.
    EXPECT_EQ(s.GetTangentMode(0), TangentMode::Broken);
    EXPECT_EQ(s.GetTangentMode(1), TangentMode::Broken);
}

}  // namespace
