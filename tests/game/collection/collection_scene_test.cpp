// The character and costume panels of the game's own lobby scene, bound as a player sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "game/content/scene_provider.h"
#include "game/lobby/lobby_master_view.h"
#include "game/lobby/popup_window.h"
#include "game/play/register_game_components.h"
#include "tests/game/game_content_runtime.h"
#include "tests/game/save/save_test_support.h"

using namespace Gravewick;

namespace {

// The folder is declared before the runtime, so it is destroyed after it: the runtime that was
// given this path never outlives the files under it.
struct CollectionLobbyScene {
    save_test::TempFolder folder;
    engine::Runtime rt;

    // Loads the Lobby scene and runs frames until the view has its context, at most 120 of them (4
    // seconds of game time at 30 per second). Running out of frames raises nothing here, so a test
    // has to check view() before it uses it.
    CollectionLobbyScene() {
        game_test::UseGameContent(rt, folder.path());
        rt.scenes().LoadScene("Lobby");
        for (int i = 0; i < 120 && !(view() && view()->LobbyMasterContext); ++i)
            Frames(1);
    }
    LobbyMasterView* view() const { return LobbyMasterView::TryInstance(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(1.0 / 30);
    }
    // Throws with the full path when the object is absent, so a renamed scene object fails the
    // test by name instead of through a null reference.
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* o =
            rt.scenes().GetSceneByName("Lobby")->FindByPath("LobbyMaster/" + path);
        if (!o)
            throw std::logic_error("no object LobbyMaster/" + path);
        return *o;
    }
    // The direct children in sibling order, which the tests compare index by index with the
    // context's items. The pointers are borrowed from the scene, so fetch them again after
    // anything that rebuilds the list.
    std::vector<engine::GameObject*> Items(const std::string& list) {
        std::vector<engine::GameObject*> out;
        engine::GameObject& o = Find(list);
        for (size_t i = 0; i < o.childCount(); ++i)
            out.push_back(&o.child(i));
        return out;
    }
};

// Index 3 is the Angler, the one character a new player owns and has chosen. It is therefore the
// one card without the lock and the one with the chosen mark, and its scale is 1.0.
TEST(CollectionScene, TheCardsStandBackToFrontAndTheCostumeListShowsItsMarks) {
    CollectionLobbyScene lobby;
    ASSERT_NE(lobby.view(), nullptr);
    lobby.view()->Profile()->OnOpenCharacterSelection();
    lobby.Frames(2);

    // The frames run before this let the bindings create the card objects and fill in their
    // values; the costume list below gets two frames for the same reason.
    const auto cards = lobby.Items("CharacterSelection/Picture/Cards");
    ASSERT_EQ(cards.size(), 4u);
    const float scales[] = {0.8f, 1.1f, 1.1f, 1.0f};  // BaseballBoy, Idol, Nurse, Angler
    const auto& selection = *lobby.view()->CharacterSelection();
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_FLOAT_EQ(cards[i]->transform().localScale().x, scales[i]) << i;
        // Card object i has to show the picture of context item i, which ties the drawing order in
        // the scene to the order of TestItems.
        EXPECT_EQ(cards[i]->GetComponent<engine::Image>()->spriteRef(),
                  selection.TestItems[i]->Profile.Get())
            << i;
        EXPECT_EQ(cards[i]->FindByPath("Locked")->activeSelf(), i != 3) << i;
        EXPECT_EQ(cards[i]->FindByPath("Chosen")->activeSelf(), i == 3) << i;
    }

    selection.TestItems[3]->OnOpenCostume();
    lobby.Frames(2);
    const auto costumes = lobby.Items("Costume/Card/Costumes/Content");
    ASSERT_EQ(costumes.size(), 2u);
    struct Marks {
        bool glow, worn, owned, price;
    };
    // Costume 0 is owned and worn, so its price is hidden. Costume 4 is neither and costs 30
    // jewels, so it shows Price, and within it Cost rather than Free.
    const Marks marks[] = {{true, true, true, false}, {false, false, false, true}};
    for (size_t i = 0; i < costumes.size(); ++i) {
        EXPECT_EQ(costumes[i]->FindByPath("Glow")->activeSelf(), marks[i].glow) << i;
        EXPECT_EQ(costumes[i]->FindByPath("Worn")->activeSelf(), marks[i].worn) << i;
        EXPECT_EQ(costumes[i]->FindByPath("Owned")->activeSelf(), marks[i].owned) << i;
        EXPECT_EQ(costumes[i]->FindByPath("Price")->activeSelf(), marks[i].price) << i;
    }
    EXPECT_TRUE(costumes[1]->FindByPath("Price/Cost")->activeSelf());
    EXPECT_FALSE(costumes[1]->FindByPath("Price/Free")->activeSelf());

    // Tapping the costume not owned offers it.
    EXPECT_TRUE(engine::ClickObject(*costumes[1]));
    lobby.Frames(1);
    EXPECT_EQ(lobby.rt.scenes().FindObjectsOfType<PopupWindow>(true).size(), 1u);
}

}  // namespace
