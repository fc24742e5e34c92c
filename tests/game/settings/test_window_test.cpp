/*
 * Checks the static actions of Gravewick::Test, the tap gesture that opens their window, and how
 * store links are handed on. The fixture adds locale rows, sets English and swaps in a link opener
 * that records addresses. Tests then call an action and compare the player's data, the popup texts
 * or the recorded links. The desktop link mapping at the end is a plain function and runs without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/services/desktop_services.h"
#include "engine/services/platform_services.h"
#include "engine/ui/button.h"
#include "game/content/character_data.h"
#include "game/content/character_skin_data.h"
#include "game/settings/store_page.h"
#include "game/settings/test.h"
#include "game/settings/test_window_gesture.h"
#include "tests/game/lobby/lobby_panels_fixture.h"

using namespace Gravewick;

namespace {

// Stands in for the platform's link opener. It refers to the test's own list and answer instead of
// copying them, so a test can read the list and change the answer after ownership has passed to
// the services. Both have to stay valid for as long as links can be opened.
class RecordingLinks : public engine::LinkOpener {
public:
    RecordingLinks(std::vector<std::string>& opened, const bool& answer)
        : opened_(opened), answer_(answer) {}
    bool OpenLink(const std::string& url) override {
        // Recorded before answering, so a refused link appears in the list too.
        opened_.push_back(url);
        return answer_;
    }

private:
    std::vector<std::string>& opened_;
    const bool& answer_;
};

class TestWindowTest : public lobby_test::LobbyPanelsTest {
protected:
    TestWindowTest() {
        ModelManager& model = ModelManager::Instance();
        // Extends a copy, so the table installed before is left unchanged and its rows remain
        // available to the lobby.
        auto locale = std::make_shared<LocaleDataContainer>(*model.LocaleDataContainer());
        // The text after the key is the Korean one and the next the English one, so with the
        // language set to en this key reads "Done!". The popup checks below rely on these English
        // texts.
        locale->ListItem.push_back({{}, "popup.buyComplete", "완료", "Done!", "", ""});
        locale->ListItem.push_back({{}, "좋아요", "좋아요", "Sure", "", ""});
        locale->ListItem.push_back({{}, "싫어요", "싫어요", "No way", "", ""});
        model.SetLocaleDataContainer(locale);
        player().SetLanguageCode("en");
        rt().Get<engine::PlatformServices>().SetLinks(
            std::make_unique<RecordingLinks>(opened, linksAnswer));
    }

    std::vector<std::string> opened;
    bool linksAnswer = true;
};

TEST_F(TestWindowTest, TwoJewelDropsOnANewPlayerGive2001) {
    // The expected total rests on this start: 1 + 1000 + 1000 = 2001.
    ASSERT_EQ(player().Jewel(), 1);
    Gravewick::Test::OnJewelDrop();
    Gravewick::Test::OnJewelDrop();
    EXPECT_EQ(player().Jewel(), 2001);
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"Done!", "Done!"}));
}

TEST_F(TestWindowTest, OpeningEveryStageReachesTheLastRowOfTheStageTable) {
    auto stages = std::make_shared<StageDataContainer>();
    // IDs run from 0 to 59, so the expected stage 60 is one past the last ID.
    for (int id = 0; id < 60; ++id) {
        StageData row;
        row.ID = id;
        stages->ListItem.push_back(row);
    }
    ModelManager::Instance().SetStageDataContainer(stages);
    Gravewick::Test::OnStageAllOpen();
    EXPECT_EQ(player().Stage(), 60);
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"Done!"}));
}

TEST_F(TestWindowTest, EveryCharacterAndSkinIsAddedAndWhatWasOwnedStaysAsItWas) {
    auto characters = std::make_shared<CharacterDataContainer>();
    auto skins = std::make_shared<CharacterSkinDataContainer>();
    for (int id = 0; id < 4; ++id) {
        CharacterData c;
        c.ID = id;
        c.CharacterType = static_cast<CharacterType>(id);
        characters->ListItem.push_back(c);
    }
    for (int id = 0; id < 8; ++id) {
        CharacterSkinData s;
        s.ID = id;
        // Gives each character two skins: 0 and 4 go to character 0, 3 and 7 to character 3.
        s.CharacterType = static_cast<CharacterType>(id % 4);
        skins->ListItem.push_back(s);
    }
    ModelManager::Instance().SetCharacterDataContainer(characters);
    ModelManager::Instance().SetCharacterSkinDataContainer(skins);
    // The costume is added to the player's list before it is put on.
    player().AddCostume(4);
    player().SetCostume(0, 4);  // the angler, owned, wears his second skin

    // Connected after the setup, so the count covers changes made by OnDropCharacter() alone. The
    // number of notifications is left open; there has to be at least one.
    int listChanges = 0;
    auto c = player().On_CostumeListChanged.Connect(
        [&](const std::vector<Save::Costume>&) { ++listChanges; });
    Gravewick::Test::OnDropCharacter();

    const auto save = player().CharacterSave();
    std::vector<std::pair<int, int>> worn;
    for (const auto& item : save.Characters.value())
        worn.emplace_back(item.CharacterID, item.Costume);
    // Character 0 keeps costume 4 instead of being reset to 0, while the added characters wear the
    // skin whose ID equals their own.
    EXPECT_EQ(worn, (std::vector<std::pair<int, int>>{{0, 4}, {1, 1}, {2, 2}, {3, 3}}));
    std::vector<int> costumes;
    for (const auto& costume : save.Costumes.value())
        costumes.push_back(costume.CostumeID);
    // Sorted because the order of ownership doesn't matter here. Costume 4 was owned already, so a
    // second copy of it would make the lists differ.
    std::sort(costumes.begin(), costumes.end());
    EXPECT_EQ(costumes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_GT(listChanges, 0);
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"Done!"}));
}

TEST_F(TestWindowTest, TheStoreLinkOpensOnlyWhenConfirmed) {
    Gravewick::Test::OnMarket();
    // The newest request is the one just made. At this point the action has only asked; no link
    // has been opened.
    auto popup = PopupRequests().back();
    EXPECT_EQ(popup->PopupName, "TestWindow");
    EXPECT_EQ(popup->Contents.Get(), "Done!");
    EXPECT_EQ(popup->Confirm.Get(), "Sure");
    EXPECT_EQ(popup->Cancel.Get(), "No way");
    popup->OnCloseWindow();
    // Leaves time for anything the closing popup might still trigger before the list is checked.
    Frames(12);
    EXPECT_TRUE(opened.empty()) << "cancelled";

    Gravewick::Test::OnMarket();
    // Confirming opens the link at once: no frame passes before the check.
    PopupRequests().back()->OnSummitWindow();
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.orvane.gravewick"}));

    // A platform that cannot hand the link over is told apart from one that did.
    EXPECT_TRUE(OpenStorePage());
    // Reaches the installed opener through its reference, so the same call now reports failure.
    linksAnswer = false;
    EXPECT_FALSE(OpenStorePage());
}

TEST_F(TestWindowTest, OnlyAQuickRunOfFiveTapsOpensTheWindow) {
    struct Case {
        const char* name;
        // One entry per tap, so its length is also the number of taps. Gaps of 3 frames count as
        // quick and 30 as a pause. After a pause the count starts again with the tap that follows:
        // {1, 3, 3, 3, 30} ends at one, while {1, 30, 3, 3, 3, 3} still reaches five.
        std::vector<int> framesBefore;  // frames passed before each tap
        bool opens;
    };
    const Case cases[] = {
        {"five quick taps", {1, 3, 3, 3, 3}, true},
        {"four taps", {1, 3, 3, 3}, false},
        {"a pause before the fifth", {1, 3, 3, 3, 30}, false},
        {"a pause, then five quick ones", {1, 30, 3, 3, 3, 3}, true},
    };
    // Each case builds its own objects and destroys them afterwards, so taps counted in one can't
    // carry over into the next.
    for (const Case& c : cases) {
        auto& root = Build(R"({"name":"Lobby","components":[{"type":"Canvas"}],"children":[
            {"name":"Title","components":[{"type":"Image"},{"type":"Button"},
              {"type":"TestWindowGesture"}]},
            {"name":"TestPanel","active":false,"components":[{"type":"UIView","viewName":"Test"}]}]})");
        // One frame lets the new components start before the first tap.
        Frames(1);
        auto* button = root.child(0).GetComponent<engine::Button>();
        for (int frames : c.framesBefore) {
            Frames(frames);
            button->Click();
        }
        EXPECT_EQ(root.child(1).activeSelf(), c.opens) << c.name;
        engine::Destroy(root);
        Frames(1);
    }
}

TEST(DesktopLinks, StoreLinksOpenTheStoresWebPageAndOtherSchemesNothing) {
    struct Case {
        const char* link;
        const char* web;
    };
    // A store link becomes the web page for the same id, but needs an id to do so. An https
    // address passes through unchanged, and a file address gives nothing to open.
    const Case cases[] = {
        {"market://details?id=com.orvane.gravewick",
         "https://play.google.com/store/apps/details?id=com.orvane.gravewick"},
        {"https://example.org/a", "https://example.org/a"},
        {"market://details?id=", ""},
        {"file:///etc/passwd", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::DesktopLinkOpener::WebAddressFor(c.link), c.web) << c.link;
}

}  // namespace
