/*
 * Checks the order in which components get their hooks, from creation through frames and scene
 * loads to destruction. Small components append "object.hook" to one shared log, and the tests
 * compare that log after creating objects or running frames. Creation and activation log at once,
 * while the closing hooks of a destroyed object wait for the end of a frame, so tests clear the
 * log between steps to look at one of them. References and template errors are checked as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"

using namespace engine;

namespace {

// Global so that components can reach it without knowing the test; SetUp empties it before each
// one.
std::vector<std::string> gLog;

// Records every hook with its object's name.
class Probe : public Component {
public:
    ENGINE_COMPONENT(Probe)
    void Deserialize(FieldReader& f) override { f.ReadRef("buddy", buddy); }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void Log(const char* hook) { gLog.push_back(gameObject().name() + "." + hook); }
    // Filled from a path in the template. A Ref reads as empty once its object is destroyed, which
    // a raw pointer would not.
    Ref<GameObject> buddy;
};

// Overrides Update alone, and says so by its declaration; can take a component with it.
class Ticker : public Component {
public:
    ENGINE_COMPONENT(Ticker)
    void Update() override {
        gLog.push_back(gameObject().name() + ".Tick");
        // The pointer is cleared before the call, so a later Update does not destroy the same
        // component again.
        if (victim)
            Destroy(*std::exchange(victim, nullptr));
    }
    Component* victim = nullptr;
};

// Adds a hook without declaring itself, so it cannot say which hooks it has.
class LateTicker : public Ticker {
public:
    void LateUpdate() override { gLog.push_back(gameObject().name() + ".Late"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        // Templates name components by text, so Probe needs a registered name. Ticker and
        // LateTicker are only added by type and need none.
        rt.registry().Register<Probe>("Probe");
    }
    Runtime rt;
};

TEST_F(LifecycleTest, InstantiateRunsAwakeAndEnableBeforeReturningThenStartBeforeFirstUpdate) {
    auto t = Template::Parse("test:a.json", R"({"name":"A","components":[{"type":"Probe"}],
        "children":[{"name":"B","components":[{"type":"Probe"}]}]})");
    Instantiate(*t);
    // The parent comes before its child, and each object gets both hooks before the next one is
    // begun.
    EXPECT_EQ(gLog, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    gLog.clear();
    rt.Frame(1.0 / 30);  // one fixed step owed
    // One hook runs through both objects before the next hook begins, so B has started before A
    // gets its first update.
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
                                        "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, FrameHooksRunInAwakeOrderForWhoeverOverridesThem) {
    Scene& scene = rt.scenes().activeScene();
    Ticker& a = scene.CreateObject("A").AddComponent<Ticker>();
    scene.CreateObject("B").AddComponent<LateTicker>();
    Probe& c = scene.CreateObject("C").AddComponent<Probe>();
    scene.CreateObject("D").AddComponent<Ticker>();
    // This frame gets the Start calls out of the way, so the log after the clear holds ordinary
    // frames only.
    rt.Frame(0.02);  // one fixed step
    gLog.clear();
    a.victim = &c;  // gone at once: C's LateUpdate this frame is not called
    rt.Frame(0.02);
    // C gets FixedUpdate because that runs before A's Update destroys it. Its Update and
    // LateUpdate are then skipped, and its closing hooks come after the last LateUpdate of the
    // frame.
    EXPECT_EQ(gLog, (std::vector<std::string>{"C.FixedUpdate", "A.Tick", "B.Tick", "D.Tick",
                                              "B.Late", "C.OnDisable", "C.OnDestroy"}));
    gLog.clear();
    scene.CreateObject("E").AddComponent<Probe>();  // after the lists closed their holes
    rt.Frame(0.02);
    // E was awoken last, so it comes last in each hook it shares with the others. B's late hook
    // still runs although its class never declared it.
    EXPECT_EQ(gLog, (std::vector<std::string>{"E.Awake", "E.OnEnable", "E.Start", "E.FixedUpdate",
                                              "A.Tick", "B.Tick", "D.Tick", "E.Update", "B.Late",
                                              "E.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsWaitingDisabledStartInAwakeOrderOnceEnabled) {
    Scene& scene = rt.scenes().activeScene();
    Probe& first = scene.CreateObject("O").AddComponent<Probe>();
    Probe& second = scene.CreateObject("P").AddComponent<Probe>();
    // Awake and OnEnable have already run inside AddComponent; only Start is still owed, and it
    // waits while the component is disabled.
    first.SetEnabled(false);
    second.SetEnabled(false);
    rt.Frame(0.02);
    rt.Frame(0.02);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "O.Start"), 0);
    gLog.clear();
    // Enabled in reverse on purpose: OnEnable follows the order of these calls, while Start
    // follows the order of awakening, so O starts first.
    second.SetEnabled(true);
    first.SetEnabled(true);
    rt.Frame(0.02);  // one fixed step
    EXPECT_EQ(gLog, (std::vector<std::string>{"P.OnEnable", "O.OnEnable", "O.Start", "P.Start",
                                              "O.FixedUpdate", "P.FixedUpdate", "O.Update",
                                              "P.Update", "O.LateUpdate", "P.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneLoadAwakensEveryObjectAndSingleLoadUnloadsTheOldScene) {
    auto first = Template::Parse(
        "test:one.json",
        R"({"name":"One","objects":[{"name":"X","components":[{"type":"Probe"}]}]})");
    auto second = Template::Parse("test:two.json", R"({"name":"Two","objects":[
        {"name":"P","components":[{"type":"Probe"}]},{"name":"Q","active":false,"components":[{"type":"Probe"}]}]})");
    rt.scenes().LoadScene(*first);
    GameObject& keeper = rt.scenes().activeScene().CreateObject("Keeper");
    keeper.AddComponent<Probe>();
    // Takes the object out of reach of the scene change, so loading the second scene logs no
    // closing hooks for it.
    rt.scenes().DontDestroyOnLoad(keeper);
    gLog.clear();
    rt.scenes().LoadScene(*second);
    // The old scene's object ends; the persistent one stays; inactive Q is not awoken.
    EXPECT_EQ(gLog,
              (std::vector<std::string>{"X.OnDisable", "X.OnDestroy", "P.Awake", "P.OnEnable"}));
    EXPECT_EQ(rt.scenes().activeScene().name(), "Two");
    EXPECT_NE(rt.scenes().Find("Keeper"), nullptr);
    // Find passes over inactive objects unless its second argument is true.
    EXPECT_EQ(rt.scenes().Find("Q"), nullptr);
    ASSERT_NE(rt.scenes().Find("Q", true), nullptr);
    gLog.clear();
    // An object loaded inactive gets its Awake on first activation, not during the load.
    rt.scenes().Find("Q", true)->SetActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"Q.Awake", "Q.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoHooks) {
    GameObject& o = rt.scenes().activeScene().CreateObject("O");
    // Switched off before the component is added; on an active object AddComponent would run Awake
    // straight away.
    o.SetActive(false);
    o.AddComponent<Probe>();
    rt.Frame(1.0 / 30);
    EXPECT_TRUE(gLog.empty());
    o.SetActive(true);
    rt.Frame(1.0 / 30);
    EXPECT_EQ(gLog.front(), "O.Awake");
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "O.Update"), gLog.end());
}

TEST_F(LifecycleTest, DestroyedObjectReadsAsGoneAtOnceAndIsFreedAtFrameEnd) {
    GameObject& o = rt.scenes().activeScene().CreateObject("O");
    Probe& p = o.AddComponent<Probe>();
    GameObject& child = o.CreateChild("C");
    // Taken while the objects are alive. After Destroy and the next frame only these may be used,
    // since the plain references o, p and child then refer to freed objects.
    Ref<GameObject> ref = MakeRef(&o);
    Ref<Probe> pref = MakeRef(&p);
    Ref<GameObject> cref = MakeRef(&child);
    rt.Frame(1.0 / 30);
    gLog.clear();
    Destroy(o);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);         // children go with their parent
    EXPECT_TRUE(gLog.empty());  // hooks wait for the end of the frame
    rt.Frame(1.0 / 30);
    EXPECT_EQ(gLog, (std::vector<std::string>{"O.OnDisable", "O.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt.scenes().Find("O"), nullptr);
    // Shows that the Probe was really freed and not just hidden from Find.
    EXPECT_EQ(rt.liveComponentCount(), 0);
}

TEST_F(LifecycleTest, CloneReferencesPointIntoTheClone) {
    // The path is looked up from the object that carries the component, so each copy finds its own
    // Hand.
    auto t = Template::Parse("test:pair.json",
                             R"({"name":"Pair","components":[{"type":"Probe","buddy":"Arm/Hand"}],
        "children":[{"name":"Arm","children":[{"name":"Hand"}]}]})");
    GameObject& a = Instantiate(*t);
    GameObject& b = Instantiate(*t);
    EXPECT_EQ(a.GetComponent<Probe>()->buddy.get(), a.FindByPath("Arm/Hand"));
    EXPECT_EQ(b.GetComponent<Probe>()->buddy.get(), b.FindByPath("Arm/Hand"));
    // Without this check, both copies sharing one target could go unnoticed.
    EXPECT_NE(a.GetComponent<Probe>()->buddy.get(), b.GetComponent<Probe>()->buddy.get());
}

TEST_F(LifecycleTest, MalformedTemplatesNameTheFileAndJsonPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"name":"A","components":[{"type":"Nope"}]})",
         "bad.json: $.components[0].type: unknown component type \"Nope\""},
        {R"({"name":"A","children":[{"name":"B","components":[{"type":"Probe","buddy":"Missing"}]}]})",
         "bad.json: $.children[0].components[0].buddy: path \"Missing\" names no object here"},
        {R"({"name":"A","components":[{"type":"Probe","buddy":3}]})",
         "bad.json: $.components[0].buddy: expected a path"},
        {R"({"name":"A","components":[{"type":"Probe","speed":3}]})",
         "bad.json: $.components[0].speed: unknown field of Probe"},
        {R"({"name":"A","position":"left"})", "bad.json: $.position: expected [x, y]"},
        {R"({"name":"A",)", "bad.json: $: not valid JSON"},
    };
    for (const Case& c : cases) {
        // Some mistakes may show up in parsing and others only when the object is built, so both
        // calls sit inside the try.
        try {
            auto t = Template::Parse("test:bad.json", c.json);
            Instantiate(*t);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::exception& e) {
            // The message is searched for and not compared whole, so text around it, such as the
            // "test:" in front of the file name, does not matter.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(rt.scenes().Find("A", true), nullptr);  // nothing half-built is left
    // No hook may have run, so a template has to be found good before any of its components is
    // awoken.
    EXPECT_TRUE(gLog.empty());
}

}  // namespace
