/*
 * Tests the tutorial at two levels: the context that counts pages and decides whether a stage's
 * tutorial is due, and the view that shows them. The first tests use the context alone, with no
 * runtime. The view test binds a small interface to a root context, then changes only the context
 * and checks which page object is active and where the pointers stand.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "game/play/contexts/tutorial_context.h"
#include "game/play/tutorial_view.h"
#include "tests/game/play/contexts_fixture.h"

using namespace Gravewick::Contexts::Game;
using namespace Gravewick;

namespace {

TEST(TutorialContextTest, PagesTurnUntilTheLastThenTheOverlayHides) {
    struct Case {
        int stage;
        int pages;
    };
    // Stage 0 has four pages, stages 1 and 2 one each. For stage 0, three calls move Index to 3
    // and the fourth hides the overlay, leaving Index on the last page.
    for (Case c : {Case{0, 4}, Case{1, 1}, Case{2, 1}}) {
        TutorialContext tutorial;
        tutorial.Show = true;
        tutorial.Stage = c.stage;
        for (int page = 1; page < c.pages; ++page) {
            tutorial.NextPage();
            EXPECT_TRUE(tutorial.Show.Get());
            EXPECT_EQ(tutorial.Index.Get(), page);
        }
        tutorial.NextPage();
        EXPECT_FALSE(tutorial.Show.Get()) << "stage " << c.stage;
        EXPECT_EQ(tutorial.Index.Get(), c.pages - 1);
        tutorial.NextPage();  // hidden: nothing more turns
        EXPECT_EQ(tutorial.Index.Get(), c.pages - 1);
    }
    // A stage without a tutorial, or a negative number, has zero pages.
    EXPECT_EQ(TutorialContext::count(3), 0);
    EXPECT_EQ(TutorialContext::count(-1), 0);
}

TEST(TutorialContextTest, ShowsForTutorialStagesNotYetDone) {
    struct Case {
        int stage, tutorialCount;
        bool due;
    };
    // The cases fit one rule: a stage with pages is due while its number is not below the count.
    // With a count of 1, stage 0 is done and stage 1 is due; a count of 3 ends all three
    // tutorials.
    for (Case c : {Case{0, 0, true}, Case{0, 1, false}, Case{1, 1, true}, Case{2, 0, true},
                   Case{0, 3, false}, Case{1, 3, false}, Case{2, 3, false}, Case{3, 0, false},
                   Case{7, 0, false}})
        EXPECT_EQ(TutorialContext::IsDue(c.stage, c.tutorialCount), c.due)
            << "stage " << c.stage << ", TutorialCount " << c.tutorialCount;
}

class TutorialViewTest : public contexts_test::ContextsTest {};

TEST_F(TutorialViewTest, ShowsThePageOfTheStageAndIndexAndPlacesThePointers) {
    // The view gets its pages and pointers as paths below its own object, with a separate list of
    // pages for each stage.
    engine::GameObject& root = Build(R"({"name":"Ui","components":[{"type":"Canvas"},
        {"type":"BindingHolder","name":"GameMaster"},
        {"type":"TutorialView","overlay":"Overlay",
         "stage0":["Overlay/A0","Overlay/A1","Overlay/A2","Overlay/A3"],"stage1":["Overlay/B0"],
         "stage2":["Overlay/C0"],"characterPointers":["Overlay/A1/Hand"],
         "zombiePointers":["Overlay/A0/Hand","Overlay/C0/Hand"],
         "bind":{"show":"Tutorial.Show","stage":"Tutorial.Stage","index":"Tutorial.Index",
                 "characterPosition":"Tutorial.CharacterPosition",
                 "zombiePosition":"Tutorial.ZombiePosition"}}],
      "children":[{"name":"Overlay","children":[
        {"name":"A0","children":[{"name":"Hand"}]},{"name":"A1","children":[{"name":"Hand"}]},
        {"name":"A2"},{"name":"A3"},{"name":"B0"},{"name":"C0","children":[{"name":"Hand"}]}]}]})");
    auto screen = Screen();
    root.GetComponent<engine::BindingHolder>()->SetContext(screen);
    auto& view = *root.GetComponent<TutorialView>();
    auto& tutorial = *screen->Tutorial.Get();
    engine::GameObject& overlay = *root.FindByPath("Overlay");
    EXPECT_FALSE(overlay.activeSelf());

    tutorial.ZombiePosition = engine::Vec3{300, 200, 0};
    tutorial.CharacterPosition = engine::Vec3{-500, -100, 0};
    tutorial.Show = true;
    EXPECT_TRUE(overlay.activeSelf());
    const char* pages[] = {"Overlay/A0", "Overlay/A1", "Overlay/A2", "Overlay/A3"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view.shownPage(), root.FindByPath(pages[i]));
        // Both pointers come from the same array, so comparing them tells whether this is the
        // current page; the other three must be hidden.
        for (const char* other : pages)
            EXPECT_EQ(root.FindByPath(other)->activeSelf(), other == pages[i]);
        tutorial.NextPage();
    }
    EXPECT_FALSE(overlay.activeSelf());
    EXPECT_EQ(root.FindByPath("Overlay/A0/Hand")->transform().position().x, 300);
    // C0 belongs to stage 2 and has not been shown yet, so pointers are placed on hidden pages as
    // well.
    EXPECT_EQ(root.FindByPath("Overlay/C0/Hand")->transform().position().y, 200);
    EXPECT_EQ(root.FindByPath("Overlay/A1/Hand")->transform().position().x, -500);

    tutorial.Stage = 2;
    // Index stayed at 3 after the last page of stage 0, so it has to return to 0 for the single
    // page of stage 2.
    tutorial.Index = 0;
    tutorial.Show = true;
    EXPECT_EQ(view.shownPage(), root.FindByPath("Overlay/C0"));
    EXPECT_FALSE(root.FindByPath("Overlay/A0")->activeSelf());
}

}  // namespace
