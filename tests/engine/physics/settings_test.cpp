/*
 * Checks that physics settings refuse values out of range or not finite, and that a refusal leaves
 * the component as it was. A table pairs each bad value in template form with a setter call, and
 * one test drives every row through both routes, comparing the error texts. A second test covers
 * settings handed over as a whole struct, where one bad member must keep the good ones from being
 * applied.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/template.h"
#include "engine/core/template_error.h"
#include "engine/physics/constant_force2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/settings_error.h"
#include "engine/physics/surface_effector2d.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// NaN makes every ordered comparison false, so a check written as "refuse if mass <= 0" would let
// it through. These rows catch that.
const float kNaN = std::nanf("");

// One bad value of one field, as a template writes it and as code hands it to the setter.
struct BadField {
    // Used both as the template's type key and as the first word expected in the setter's error.
    const char* type;
    // Must match the template key exactly, as it is also looked for in both errors.
    const char* field;
    const char* json;  // 1e39 is past the largest float: it reads as infinity
    // Adds the component to the given object and makes the one call that has to throw.
    std::function<void(GameObject&)> set;
};

template <class T>
T& Add(GameObject& o) {
    return o.AddComponent<T>();
}

// The two values of a row need not be equal, only both bad. JSON cannot write NaN, so a row that
// gives NaN to the setter has a negative number or 1e39 in its template.
const BadField kBadFields[] = {
    {"Rigidbody2D", "mass", "0", [](GameObject& o) { Add<Rigidbody2D>(o).SetMass(0); }},
    {"Rigidbody2D", "mass", "-2", [](GameObject& o) { Add<Rigidbody2D>(o).SetMass(kNaN); }},
    {"Rigidbody2D", "linearDrag", "-0.5",
     [](GameObject& o) { Add<Rigidbody2D>(o).SetLinearDrag(-0.5f); }},
    {"Rigidbody2D", "angularDrag", "-1",
     [](GameObject& o) { Add<Rigidbody2D>(o).SetAngularDrag(-1); }},
    {"Rigidbody2D", "gravityScale", "1e39",
     [](GameObject& o) { Add<Rigidbody2D>(o).SetGravityScale(kInf); }},
    {"BoxCollider2D", "offset", "[1e39, 0]",
     [](GameObject& o) {
         Add<BoxCollider2D>(o).SetOffset({kNaN, 0});
     }},
    {"BoxCollider2D", "friction", "-0.1",
     [](GameObject& o) { Add<BoxCollider2D>(o).SetFriction(-0.1f); }},
    {"CircleCollider2D", "bounciness", "-1",
     [](GameObject& o) { Add<CircleCollider2D>(o).SetBounciness(-1); }},
    {"BoxCollider2D", "size", "[-1, 1]",
     [](GameObject& o) {
         Add<BoxCollider2D>(o).SetSize({-1, 1});
     }},
    {"BoxCollider2D", "edgeRadius", "-0.1",
     [](GameObject& o) { Add<BoxCollider2D>(o).SetEdgeRadius(-0.1f); }},
    {"CircleCollider2D", "radius", "-0.5",
     [](GameObject& o) { Add<CircleCollider2D>(o).SetRadius(-0.5f); }},
    {"EdgeCollider2D", "edgeRadius", "-0.1",
     [](GameObject& o) { Add<EdgeCollider2D>(o).SetEdgeRadius(-0.1f); }},
    {"DistanceJoint2D", "distance", "-1",
     [](GameObject& o) { Add<DistanceJoint2D>(o).SetDistance(-1); }},
    {"DistanceJoint2D", "anchor", "[0, 1e39]",
     [](GameObject& o) {
         Add<DistanceJoint2D>(o).SetAnchor({0, kInf});
     }},
    {"HingeJoint2D", "connectedAnchor", "[1e39, 1e39]",
     [](GameObject& o) {
         Add<HingeJoint2D>(o).SetConnectedAnchor({kNaN, kNaN});
     }},
    {"HingeJoint2D", "lowerAngle", "1e39",
     [](GameObject& o) { Add<HingeJoint2D>(o).SetLimits(true, kNaN, 30); }},
    {"HingeJoint2D", "upperAngle", "1e39",
     [](GameObject& o) { Add<HingeJoint2D>(o).SetLimits(true, -30, kInf); }},
    {"HingeJoint2D", "motorSpeed", "1e39",
     [](GameObject& o) { Add<HingeJoint2D>(o).SetMotor(true, kInf, 10); }},
    {"HingeJoint2D", "maxMotorTorque", "-5",
     [](GameObject& o) { Add<HingeJoint2D>(o).SetMotor(true, 90, -5); }},
    {"ConstantForce2D", "force", "[0, 1e39]",
     [](GameObject& o) {
         Add<ConstantForce2D>(o).SetForce({0, kInf});
     }},
    {"ConstantForce2D", "relativeForce", "[1e39, 0]",
     [](GameObject& o) {
         Add<ConstantForce2D>(o).SetRelativeForce({kNaN, 0});
     }},
    {"ConstantForce2D", "torque", "1e39",
     [](GameObject& o) { Add<ConstantForce2D>(o).SetTorque(kInf); }},
    {"SurfaceEffector2D", "speed", "1e39",
     [](GameObject& o) { Add<SurfaceEffector2D>(o).SetSpeed(kNaN); }},
};

using Settings = PhysicsTest;

TEST_F(Settings, TemplatesAndSettersRefuseTheSameValuesNamingComponentObjectAndField) {
    // Gives the crate a parent, so the setter's error has to show a path, Shelf/Crate, and not
    // just a name.
    GameObject& shelf = Object("Shelf", {0, 0});
    for (const BadField& c : kBadFields) {
        const std::string row = std::string(c.type) + "." + c.field + " = " + c.json;
        // The value is spliced in unquoted, so arrays work as well as numbers. The first row
        // yields a component of {"type": "Rigidbody2D", "mass": 0}. Parsing stands outside the
        // try: the refusal is expected from Instantiate.
        auto t = Template::Parse("test:bad.json",
                                 std::string(R"({"name": "Crate", "components": [{"type": ")") +
                                     c.type + R"(", ")" + c.field + R"(": )" + c.json + "}]}");
        try {
            Instantiate(*t);
            ADD_FAILURE() << row << ": the template was taken";
        } catch (const TemplateError& e) {
            const std::string what = e.what();
            // The template error must lead its reader to the asset, the place inside it and the
            // component type.
            EXPECT_NE(what.find("test:bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find(std::string("components[0].") + c.field), std::string::npos)
                << what;
            EXPECT_NE(what.find(c.type), std::string::npos) << what;
        }

        GameObject& crate = Object("Crate", {0, 0}, &shelf);
        try {
            c.set(crate);
            ADD_FAILURE() << row << ": the setter took it";
        } catch (const PhysicsSettingsError& e) {
            const std::string what = e.what();
            EXPECT_EQ(e.field(), c.field) << what;
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix such as "Rigidbody2D on Shelf/Crate: mass".
            EXPECT_EQ(what.rfind(std::string(c.type) + " on Shelf/Crate: " + c.field, 0), 0u)
                << what;
        }
        // No frame runs inside this loop, so the crate is removed at once and the next row starts
        // with an empty shelf.
        rt.DestroyImmediate(crate);
    }
}

TEST_F(Settings, ARefusedSettingsStructChangesNothing) {
    GameObject& o = Box("Crate", {0, 2}, {1, 1});
    Rigidbody2D& rb = Body(o);
    RigidbodySettings s;
    // Mass and gravity scale are good and only the drag is bad, so either of the first two
    // changing would reveal a struct applied halfway.
    s.mass = 4;
    s.gravityScale = -1;
    s.linearDrag = -3;
    EXPECT_THROW(rb.SetSettings(s), PhysicsSettingsError);
    EXPECT_FLOAT_EQ(rb.mass(), 1);
    EXPECT_FLOAT_EQ(rb.gravityScale(), 1);
    try {
        rb.SetMass(0);
        ADD_FAILURE() << "a mass of 0 was taken";
    } catch (const PhysicsSettingsError& e) {
        // The full text is fixed here. An object without a parent appears under its bare name.
        EXPECT_STREQ(e.what(), "Rigidbody2D on Crate: mass must be above 0, got 0");
    }
    EXPECT_FLOAT_EQ(rb.mass(), 1);

    // Good settings are taken whole, and the body falls up at its new mass.
    s.linearDrag = 0;
    // With gravity scale -1 the body rises by about 1.2 in half a second, from y = 2 to well above
    // 2.5.
    rb.SetSettings(s);
    Run(0.5);
    EXPECT_FLOAT_EQ(rb.mass(), 4);
    EXPECT_GT(rb.position().y, 2.5f);

    BoxCollider2D& box = *o.GetComponent<BoxCollider2D>();
    // The size is good and the second value is not, so the old size must survive.
    EXPECT_THROW(box.SetBox({{2, 2}, -0.5f}), PhysicsSettingsError);
    EXPECT_EQ(box.size(), Vec2(1, 1));
    // Zero is a size, and the edge of what is allowed.
    box.SetBox({{0, 2}, 0});
    // A size of 0 passes, unlike a mass of 0, which has to be above it.
    EXPECT_EQ(box.size(), Vec2(0, 2));
}

}  // namespace
