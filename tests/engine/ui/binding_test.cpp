/*
 * Builds screens from JSON, binds them to contexts and checks that texts, lists, panels and
 * transforms follow the properties, and that taps come back as commands. A path in the JSON begins
 * at the context of the BindingHolder or with the holder's own name, and goes on through
 * properties that hold further contexts. Screens may be built before or after their contexts are
 * filled, since a widget waits until its path can be resolved. Property changes reach the widgets
 * within the assignment; input is handled when a frame runs.
 */
#include <gmock/gmock.h>

#include "engine/ui/binding/active_switch.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/list_view.h"
#include "engine/ui/binding/locale_getter.h"
#include "engine/ui/binding/locale_provider.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using ::testing::HasSubstr;
using uitest::UiTest;

namespace {

class IslandContext : public Context {
public:
    // The body runs after Stage's own initialiser, so the value goes to a property that already
    // has its owner and name.
    explicit IslandContext(int stage) { Stage = stage; }
    Property<int> Stage{this, "Stage"};
};

// The string given to each member is the name that JSON paths use. Passing this ties the member to
// its context, where FindProperty and FindCommand look it up.
class GameMainContext : public Context {
public:
    Property<int> Knife{this, "Knife", 3};
    Property<AssetRef> KnifeIcon{this, "KnifeIcon"};
    Command OnKnife{this, "OnKnife"};
    Collection<IslandContext> IslandsItems{this, "IslandsItems"};
    Command OnStageOpen{this, "OnStageOpen"};
};

// The numbers matter: the ActiveSwitch test lists states by value in its JSON, 3 for Pause and 0
// for Clear.
enum class GameState { Clear = 0, Fail = 1, Game = 2, Pause = 3 };

class GameMasterContext : public Context {
public:
    // Holding a context inside a property is what lets a path continue after a dot. It starts
    // empty, and paths through it wait until it is filled.
    Property<std::shared_ptr<GameMainContext>> GameMain{this, "GameMain"};
    Property<std::string> LanguageCode{this, "LanguageCode", "ko"};
    // Name and member differ here: JSON binds to GameState, while code assigns State.
    Property<GameState> State{this, "GameState", GameState::Game};
    Property<std::vector<int>> Owned{this, "Owned"};  // observable, not shown
};

// The two binds show both forms of a path: GameMain.KnifeIcon starts at the holder's context, and
// GameMaster.GameMain.Knife starts with the holder's name. The button hangs from the bottom right
// corner, away from the spot tapped as "elsewhere".
constexpr const char* kScreen = R"({"name":"Canvas",
  "components":[{"type":"Canvas"},{"type":"BindingHolder","name":"GameMaster"}],
  "children":[
    {"name":"KnifeButton","rect":{"anchor":[1,0],"pos":[-160,120],"size":[140,140]},
     "components":[{"type":"Image","bind":{"sprite":"GameMain.KnifeIcon"}},
                   {"type":"Button","command":"GameMain.OnKnife","arg":7}],
     "children":[{"name":"Count","components":[
        {"type":"Text","size":40,"bind":{"text":"GameMaster.GameMain.Knife"}}]}]}]})";

class BindingTest : public UiTest {
protected:
    // The holder must sit on the root object, since it is looked up only there. The fixture keeps
    // master, so tests can go on changing it after binding.
    void Bind(GameObject& root) { root.GetComponent<BindingHolder>()->SetContext(master); }
    std::shared_ptr<GameMasterContext> master = std::make_shared<GameMasterContext>();
};

TEST(Binding, PropertiesSignalOnlyRealChanges) {
    // The context is used without a runtime or a screen, so signals and lookup by name need
    // neither.
    GameMainContext c;
    std::vector<int> seen;
    auto conn = c.Knife.changed.Connect([&](const int& v) { seen.push_back(v); });
    c.Knife = 3;  // same value
    c.Knife = 4;
    c.Knife = 5;
    // From here on no change reaches seen, which is why 6 is missing from the expected list.
    conn.Disconnect();
    c.Knife = 6;
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
    EXPECT_EQ(c.FindProperty("Knife"), &c.Knife);
    // Properties and commands are looked up separately, so the name of a property finds no
    // command.
    EXPECT_EQ(c.FindCommand("Knife"), nullptr);
}

TEST_F(BindingTest, WidgetFollowsItsPropertyThroughContextsAndClickRunsTheCommand) {
    GameObject& root = Build(kScreen);
    auto* count = root.FindByPath("KnifeButton/Count")->GetComponent<Text>();
    EXPECT_EQ(count->text(), "");  // the holder has no context yet: waits quietly
    Bind(root);
    EXPECT_EQ(count->text(), "");  // GameMain is still empty
    auto main = std::make_shared<GameMainContext>();
    master->GameMain = main;
    // No frame runs in between: filling GameMain resolves the waiting path and sets the text at
    // once.
    EXPECT_EQ(count->text(), "3");
    main->Knife = 12;
    EXPECT_EQ(count->text(), "12");

    // Replacing a context on the way re-binds to the new one and lets go of the old.
    auto next = std::make_shared<GameMainContext>();
    // Set before the context is attached, so the label has to read the current value on binding
    // and not wait for a change signal.
    next->Knife = 1;
    master->GameMain = next;
    EXPECT_EQ(count->text(), "1");
    // The label would show 99 if it were still connected to the old context.
    main->Knife = 99;
    EXPECT_EQ(count->text(), "1");

    std::vector<BoundValue> args;
    next->OnKnife.SetHandler([&](const BoundValue& a) { args.push_back(a); });
    Tap(CenterOf(*root.FindByPath("KnifeButton")));
    ASSERT_EQ(args.size(), 1u);
    // The 7 written as "arg" in the JSON arrives as an int.
    EXPECT_EQ(std::get<int>(args[0]), 7);
    Tap({10, 10});  // elsewhere
    EXPECT_EQ(args.size(), 1u);

    // The next tap hits the same spot, but a button that is not interactable runs no command, so
    // the count stays at 1.
    root.FindByPath("KnifeButton")->GetComponent<Button>()->SetInteractable(false);
    Tap(CenterOf(*root.FindByPath("KnifeButton")));
    EXPECT_EQ(args.size(), 1u);
}

TEST_F(BindingTest, PressedLookShowsWhileHeld) {
    GameObject& root = Build(kScreen);
    GameObject& knife = *root.FindByPath("KnifeButton");
    auto* image = knife.GetComponent<Image>();
    // Pushing only queues the event; the button sees it in the next frame. No context is bound
    // here, so the pressed look does not depend on the command being found.
    rt.input().PushPointer(PointerAction::Down, CenterOf(knife));
    Frame();
    EXPECT_TRUE(knife.GetComponent<Button>()->pressed());
    // The press darkens the image through its tint, and the release has to bring back plain white.
    EXPECT_LT(image->tint().r, 1);
    rt.input().PushPointer(PointerAction::Up, CenterOf(knife));
    Frame();
    EXPECT_FALSE(knife.GetComponent<Button>()->pressed());
    EXPECT_EQ(image->tint(), Color::White());
}

TEST_F(BindingTest, UnresolvedPathIsReportedOnceWithSceneObjectAndPath) {
    ::testing::internal::CaptureStderr();
    // GameMain exists but Knive does not, so only the last part of the path fails. The build comes
    // after the capture begins, so that a report made while building is caught too.
    GameObject& root = Build(R"({"name":"Canvas",
      "components":[{"type":"Canvas"},{"type":"BindingHolder","name":"GameMaster"}],
      "children":[{"name":"Label","components":[{"type":"Text","bind":{"text":"GameMain.Knive"}}]}]})");
    Bind(root);
    auto main = std::make_shared<GameMainContext>();
    // Until now GameMain was empty and the path was merely waiting. With a context in place, the
    // missing member can be told apart and reported.
    master->GameMain = main;
    for (int i = 0; i < 5; ++i) {
        main->Knife = i;  // changes elsewhere in the context do not report again
        Frame();
    }
    master->GameMain = std::make_shared<GameMainContext>();  // nor does re-resolving
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("Canvas/Label"));
    EXPECT_THAT(err, HasSubstr("GameMain.Knive"));
    EXPECT_THAT(err, HasSubstr("scene '"));
    EXPECT_THAT(err, HasSubstr("'Knive' is not a member"));
    size_t n = 0;
    // Counts each occurrence of the path. Searching on from at + 1 keeps find from returning the
    // same hit for ever.
    for (size_t at = err.find("GameMain.Knive"); at != std::string::npos;
         at = err.find("GameMain.Knive", at + 1))
        ++n;
    EXPECT_EQ(n, 1u) << err;
}

TEST_F(BindingTest, ListMakesOneItemPerContextAndPassesTheItemToItsCommand) {
    // The item file has to be in the asset store before the list needs it. Inside an item, Stage
    // is found on the item's own context, while GameMain is found further out, on that of the
    // holder. "$item" passes the item's context as the command argument.
    assets->files["lobby:ui/island.json"] = R"({"name":"Island","rect":{"size":[100,100]},
      "components":[{"type":"Image"},{"type":"Button","command":"GameMain.OnStageOpen","arg":"$item"}],
      "children":[{"name":"Label","components":[{"type":"Text","bind":{"text":"Stage"}}]}]})";
    GameObject& root = Build(R"({"name":"Canvas",
      "components":[{"type":"Canvas"},{"type":"BindingHolder","name":"GameMaster"}],
      "children":[{"name":"Map","rect":{"size":[300,0]},"components":[
        {"type":"List","items":"GameMain.IslandsItems","item":"lobby:ui/island.json",
         "layout":"Vertical","spacing":10}]}]})");
    auto main = std::make_shared<GameMainContext>();
    master->GameMain = main;
    // Filled before the screen is bound, so the list must create items for what is already there
    // as well as for later changes.
    main->IslandsItems.Add(std::make_shared<IslandContext>(10));
    main->IslandsItems.Add(std::make_shared<IslandContext>(12));
    Bind(root);
    auto* list = root.FindByPath("Map")->GetComponent<ListView>();
    // Reads the texts in the order of list->items(), so a wrong position shows up as well as a
    // wrong value.
    auto labels = [&] {
        std::vector<std::string> out;
        for (GameObject* item : list->items())
            out.push_back(item->FindByPath("Label")->GetComponent<Text>()->text());
        return out;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"10", "12"}));
    // An insert in the middle must shift the later item and not append the new one at the end.
    main->IslandsItems.Insert(1, std::make_shared<IslandContext>(11));
    EXPECT_EQ(labels(), (std::vector<std::string>{"10", "11", "12"}));
    // Changes a property of one item without touching the collection; that item's own binding has
    // to carry it.
    main->IslandsItems[2]->Stage = 20;
    EXPECT_EQ(labels(), (std::vector<std::string>{"10", "11", "20"}));
    main->IslandsItems.RemoveAt(0);
    Frame();
    EXPECT_EQ(labels(), (std::vector<std::string>{"11", "20"}));
    ASSERT_EQ(root.FindByPath("Map")->childCount(), 2u);
    // Stacked top down, 100 + 10 apart, inside a list grown to hold them.
    EXPECT_NEAR(CenterOf(*list->items()[0]).y - CenterOf(*list->items()[1]).y, 110, 1e-3);
    // Two items of 100 and one gap of 10 make 210, although the JSON gives the list a height of 0.
    EXPECT_NEAR(ScreenRectOf(*root.FindByPath("Map")).height, 210, 1e-3);
    // The list is centred at 540, half the reference height, so its top edge lies at 540 + 105 =
    // 645. The first item's top, its bottom plus 100, has to meet it.
    EXPECT_NEAR(ScreenRectOf(*list->items()[0]).y + 100, 540 + 105, 1e-3);
    // The order of the child objects matches the order of the items.
    EXPECT_EQ(&root.FindByPath("Map")->child(0), list->items()[0]);

    std::shared_ptr<IslandContext> opened;
    // AsContext turns the untyped argument back into the item's context. If the command never ran,
    // opened stays null and the ASSERT stops before it is used.
    main->OnStageOpen.SetHandler(
        [&](const BoundValue& a) { opened = AsContext<IslandContext>(a); });
    // The second item is the one whose Stage was changed to 20.
    Tap(CenterOf(*list->items()[1]));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->Stage.Get(), 20);

    main->IslandsItems.Clear();
    Frame();
    EXPECT_TRUE(list->items().empty());
}

TEST_F(BindingTest, LocaleGetterFollowsKeyLanguageAndLookup) {
    // Fixed has a constant key, while Bound takes its key from a property. Between them they also
    // use both path forms for the language.
    GameObject& root = Build(R"({"name":"Canvas",
      "components":[{"type":"Canvas"},{"type":"BindingHolder","name":"GameMaster"}],
      "children":[
        {"name":"Fixed","components":[{"type":"Text"},
          {"type":"LocaleGetter","Key":"splash.click","bind":{"LanguageCode":"LanguageCode"}}]},
        {"name":"Bound","components":[{"type":"Text"},
          {"type":"LocaleGetter","bind":{"Key":"GameMain.KnifeIcon","LanguageCode":"GameMaster.LanguageCode"}}]}]})");
    auto* fixed = root.FindByPath("Fixed")->GetComponent<Text>();
    auto* bound = root.FindByPath("Bound")->GetComponent<Text>();
    EXPECT_EQ(fixed->text(), "");  // no lookup yet
    // The lookup returns its two inputs joined by @, so a text shows which key and which language
    // were used. Setting it refreshes the labels without a frame.
    LocaleProvider::Current().SetLookup([](std::string_view key, std::string_view code) {
        return std::string(key) + "@" + std::string(code);
    });
    EXPECT_EQ(fixed->text(), "splash.click@ko");  // the provider's default code until bound
    Bind(root);
    master->LanguageCode = "jp";
    EXPECT_EQ(fixed->text(), "splash.click@jp");
    auto main = std::make_shared<GameMainContext>();
    // An asset reference can serve as a key: it is turned into text as "game:icons/knife.png"
    // before the lookup.
    main->KnifeIcon = AssetRef{"game", "icons/knife.png"};
    master->GameMain = main;
    EXPECT_EQ(bound->text(), "game:icons/knife.png@jp");
    // One change must reach both labels, whether their key is constant or bound.
    master->LanguageCode = "en";
    EXPECT_EQ(fixed->text(), "splash.click@en");
    EXPECT_EQ(bound->text(), "game:icons/knife.png@en");
    EXPECT_EQ(root.FindByPath("Bound")->GetComponent<LocaleGetter>()->Value(),
              "game:icons/knife.png@en");
}

TEST_F(BindingTest, ALocaleGetterMayShowAKeyWithoutTextAsWritten) {
    GameObject& root = Build(R"({"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"Plain","components":[{"type":"Text"},{"type":"LocaleGetter","showKeyWhenMissing":true}]},
        {"name":"Strict","components":[{"type":"Text"},{"type":"LocaleGetter"}]}]})");
    // An empty result is how a lookup says that it has no text for a key.
    LocaleProvider::Current().SetLookup([](std::string_view key, std::string_view) {
        return key == "mail.known" ? std::string("Known title") : std::string();
    });
    // One key and the text expected from each label: plain for the one with showKeyWhenMissing,
    // strict for the one without.
    struct Case {
        const char* key;
        const char* plain;
        const char* strict;
    };
    // The cases are a known key, an unknown one and an empty one. Only the unknown key sets the
    // labels apart; an empty key shows nothing in either.
    for (const Case c : {Case{"mail.known", "Known title", "Known title"},
                         Case{"A gift from us", "A gift from us", ""}, Case{"", "", ""}}) {
        for (const char* name : {"Plain", "Strict"})
            root.FindByPath(name)->GetComponent<LocaleGetter>()->SetKey(c.key);
        EXPECT_EQ(root.FindByPath("Plain")->GetComponent<Text>()->text(), c.plain) << c.key;
        EXPECT_EQ(root.FindByPath("Strict")->GetComponent<Text>()->text(), c.strict) << c.key;
    }
}

TEST_F(BindingTest, ActiveSwitchShowsPanelsByStateAndTheirWidgetsBindWhenShown) {
    // The first switch shows Pause at state 3. The second has a list and is inverted, so it hides
    // Hud at 3 or 0 and shows it otherwise. Both sit on the root, which stays active while the
    // panels they switch go off.
    GameObject& root = Build(R"({"name":"Canvas",
      "components":[{"type":"Canvas"},{"type":"BindingHolder","name":"GameMaster"},
        {"type":"ActiveSwitch","targets":["Pause"],"activeWhen":3,"bind":{"value":"GameState"}},
        {"type":"ActiveSwitch","targets":["Hud"],"activeWhen":[3, 0],"invert":true,
         "bind":{"value":"GameState"}}],
      "children":[
        {"name":"Pause","active":false,"children":[
          {"name":"Code","components":[{"type":"Text","bind":{"text":"LanguageCode"}}]}]},
        {"name":"Hud"}]})");
    // Pause starts inactive, and FindByPath still has to find it.
    GameObject& pause = *root.FindByPath("Pause");
    GameObject& hud = *root.FindByPath("Hud");
    // The state is Game, 2, which matches neither switch: Pause stays off, and the inverted Hud
    // switch shows its panel.
    Bind(root);
    EXPECT_FALSE(pause.activeSelf());
    EXPECT_TRUE(hud.activeSelf());
    master->State = GameState::Pause;
    EXPECT_TRUE(pause.activeSelf());
    EXPECT_FALSE(hud.activeSelf());
    // The label sat under an inactive parent when the context was set; it has its text as soon as
    // the panel is shown.
    EXPECT_EQ(pause.FindByPath("Code")->GetComponent<Text>()->text(), "ko");
    master->State = GameState::Game;
    EXPECT_FALSE(pause.activeSelf());
    master->Owned = {1, 2};
    // A vector has no form that a widget could show, so Value gives monostate. Assigning such a
    // property still works.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(master->Owned.Value()));
}

TEST_F(BindingTest, BindingFieldsWithAWrongShapeNameTheKey) {
    try {
        // A bind entry has to be a path, and 3 is a number. The message must name both the key and
        // the file, so that a mistake in a screen can be found.
        Build(R"({"name":"A","components":[{"type":"Text","bind":{"text":3}}]})");
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), HasSubstr("bind"));
        EXPECT_THAT(e.what(), HasSubstr("test:ui/screen.json"));
    }
    // An argument may be a number or "$item", as above, but a list is refused.
    EXPECT_ANY_THROW(Build(R"({"name":"A","components":[{"type":"Button","arg":[1]}]})"));
}

}  // namespace

namespace {

class CardContext : public Context {
public:
    Property<float> Scale{this, "Scale", 0.8f};
    // A Vec3 although the widget lies on a canvas: x and y go to the anchored position and z is
    // left out.
    Property<Vec3> Position{this, "Position", Vec3{300, 200, 0}};
};

TEST_F(BindingTest, AWidgetPlacesAndScalesItsOwnObject) {
    auto card = std::make_shared<CardContext>();
    // The anchor is the parent's bottom left corner, so the bound position is measured from there.
    GameObject& root = Build(R"({"name":"Canvas",
      "components":[{"type":"Canvas"},{"type":"BindingHolder","name":"Card"}],
      "children":[{"name":"Card","rect":{"anchor":[0,0],"pivot":[0.5,0]},
        "components":[{"type":"Image","bind":{"scale":"Scale","position":"Position"}}]}]})");
    root.GetComponent<BindingHolder>()->SetContext(card);
    Frame();
    GameObject& picture = *root.FindByPath("Card");
    EXPECT_FLOAT_EQ(picture.transform().localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(picture.transform().localScale().y, 0.8f);
    // One number scales x and y only; z stays at 1.
    EXPECT_FLOAT_EQ(picture.transform().localScale().z, 1.0f);
    EXPECT_EQ(picture.GetComponent<RectTransform>()->anchoredPosition(), (Vec2{300, 200}));
    card->Scale = 1.1f;
    // No frame runs after the change, so the binding itself must write the scale.
    EXPECT_FLOAT_EQ(picture.transform().localScale().x, 1.1f);
}

}  // namespace
