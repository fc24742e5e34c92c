/*
 * Checks the stack of open lobby panels and the back key that works through it. Opening takes two
 * steps, a push by view name that finds the panel and puts it on the stack, and a Show that makes
 * it visible. The back key and CloseTop take the newest panel off and hide it. The navigation
 * object outlives scene changes, so panels of a scene that is gone have to drop out of it.
 */
#include "game/lobby/ui_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "game/lobby/ui_view.h"
#include "lobby_fixture.h"

using namespace Gravewick;

namespace {

// All panels start inactive, so Push has to find hidden ones. The first has an object name that
// differs from its view name: Open takes the view name, while Panel and Shown use the object name.
constexpr const char* kPanels = R"({"name":"Lobby","objects":[
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"StageInfo","active":false,"components":[{"type":"UIView","viewName":"StageInfomation"}]},
    {"name":"Shop","active":false,"components":[{"type":"UIView","viewName":"Shop"}]},
    {"name":"Mail","active":false,"components":[{"type":"UIView","viewName":"Mail"}]},
    {"name":"Option","active":false,"components":[{"type":"UIView","viewName":"Option"}]}]},
  {"name":"LobbyMaster"}]})";

class NavigationTest : public lobby_test::LobbyTest {
protected:
    NavigationTest() { LoadLobby(); }
    // The key reader lives in the scene and goes with it, so each load has to add a new one.
    void LoadLobby() {
        rt().scenes().LoadScene(*engine::Template::Parse("test:lobby.json", kPanels));
        rt().scenes().Find("LobbyMaster")->AddComponent<lobby_test::BackKeyReader>();
    }
    engine::GameObject& Panel(const char* name) {
        return *rt().scenes().Find("Canvas")->FindChild(name);
    }
    // Push returns null for an unknown name, so the view is checked before Show is called on it.
    void Open(const char* viewName) {
        UIView* view = UINavigation::Instance().Push(viewName);
        ASSERT_NE(view, nullptr) << viewName;
        view->Show();
    }
    // The key is only queued by PushKey; the frame that follows lets the reader act on it.
    void PressBack() {
        rt().input().PushKey(engine::Key::Escape);
        Frame();
    }
    // The names of the panel objects that are shown.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // The result follows this fixed list and not the order of opening, so the expected names
        // are written in the same order.
        for (const char* name : {"StageInfo", "Shop", "Mail", "Option"})
            if (Panel(name).activeSelf())
                out.push_back(name);
        return out;
    }
};

using Names = std::vector<std::string>;

TEST_F(NavigationTest, BackKeyClosesOnePanelPerPressFromTheNewest) {
    PressBack();  // an empty stack: nothing happens
    EXPECT_TRUE(UINavigation::Instance().Empty());

    Open("Shop");
    Open("Mail");
    Open("Option");
    EXPECT_EQ(Shown(), (Names{"Shop", "Mail", "Option"}));
    EXPECT_EQ(UINavigation::Instance().Count(), 3u);

    PressBack();
    EXPECT_EQ(Shown(), (Names{"Shop", "Mail"}));
    // Escape was used up by the previous frame. If it still counted, Mail would close here as
    // well.
    Frame();  // no new press: the key counts once
    EXPECT_EQ(Shown(), (Names{"Shop", "Mail"}));
    PressBack();
    EXPECT_EQ(Shown(), (Names{"Shop"}));
    PressBack();
    EXPECT_EQ(Shown(), Names{});
    EXPECT_TRUE(UINavigation::Instance().Empty());
    // Pressing with nothing open must leave the stack usable; Pop then answers with null.
    PressBack();
    EXPECT_EQ(UINavigation::Instance().Pop(), nullptr);
}

TEST_F(NavigationTest, PushFindsInactivePanelsByExactNameAndAllowsDuplicates) {
    UINavigation& nav = UINavigation::Instance();
    EXPECT_EQ(nav.Push("shop"), nullptr);  // names compare case-sensitively
    EXPECT_EQ(nav.Push("NoSuchPanel"), nullptr);
    EXPECT_TRUE(nav.Empty());

    UIView* shop = nav.Push("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(&shop->gameObject(), &Panel("Shop"));
    // A second push of the same panel adds another entry for the same view, so it takes two pops
    // to empty the stack.
    EXPECT_EQ(nav.Push("Shop"), shop);
    EXPECT_EQ(nav.Count(), 2u);
    EXPECT_EQ(nav.Pop(), shop);
    EXPECT_EQ(nav.Pop(), shop);
    EXPECT_TRUE(nav.Empty());
}

TEST_F(NavigationTest, CloseCommandClicksPopsAndHides) {
    Open("Mail");
    const auto before = clicks();
    UINavigation::Instance().CloseTop();
    // The click is counted for the close itself: the counter is read after Open, so opening cannot
    // account for it.
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(Shown(), Names{});
    EXPECT_TRUE(UINavigation::Instance().Empty());
}

TEST_F(NavigationTest, PanelsLeftOpenInASceneThatIsGoneAreDropped) {
    UINavigation& nav = UINavigation::Instance();
    Open("Shop");
    Open("StageInfomation");  // left open as a stage starts

    rt().scenes().LoadScene(
        *engine::Template::Parse("test:game.json", R"({"name":"Game","objects":[]})"));
    // The stack is read after a frame in the new scene, and by then neither panel of the old lobby
    // may be left on it.
    Frame();
    EXPECT_EQ(&UINavigation::Instance(), &nav) << "the stack outlives scene changes";
    EXPECT_TRUE(nav.Empty());
    EXPECT_EQ(nav.Pop(), nullptr);
    PressBack();  // must not reach a gone panel

    // Back in a new lobby: only its own panels are ever shown or hidden.
    LoadLobby();
    Frame();
    EXPECT_TRUE(nav.Empty());
    Open("Mail");
    // A count of one shows that the entries from the first lobby did not come back with the new
    // scene, although its panels have the same names.
    EXPECT_EQ(nav.Count(), 1u);
    PressBack();
    EXPECT_EQ(Shown(), Names{});
    EXPECT_TRUE(nav.Empty());
}

}  // namespace
