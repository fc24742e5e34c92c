/*
 * Decides from the page table whether a stage's tutorial is due and steps the overlay through its
 * pages.
 */
#include "game/play/contexts/tutorial_context.h"

namespace Gravewick::Contexts::Game {

int TutorialContext::count(int stage) {
    if (stage < 0 || stage >= static_cast<int>(kPageCount.size()))
        return 0;
    return kPageCount[static_cast<size_t>(stage)];
}

bool TutorialContext::IsDue(int stageId, int tutorialCount) {
    return count(stageId) > 0 && stageId >= tutorialCount;
}

void TutorialContext::NextPage() {
    if (!Show)
        return;
    // Stage 0 has four pages: Index 3 fails 4 < 4, so the overlay hides.
    if (Index + 1 < count(Stage))
        Index = Index + 1;
    else
        Show = false;
}

}  // namespace Gravewick::Contexts::Game
