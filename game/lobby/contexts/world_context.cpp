/*
 * Pages through the stage table ten islands at a time and turns taps into signals. Each change of
 * page or reached stage runs NewMethod() for the buttons and Reload() for the islands, both of
 * which read Stage, MaxStage and StagePage, so these are set first.
 */
#include "game/lobby/contexts/world_context.h"

#include <algorithm>
#include <memory>

#include "game/collection/ads_manager.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_manager.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick::Contexts::Lobby {

WorldContext::WorldContext(int stage, int maxStage) {
    MaxStage = maxStage;
    Stage = stage;
    const Gravewick::StageData* current = PlayerManager::Instance().StageData();
    // Stage ID 14 opens page 1; a negative ID is raised to 0 and opens page 0.
    StagePage = current ? std::max(0, current->ID) / kIslandsPerPage : 0;
    NewMethod();
    Reload();
    AdsManager& ads = AdsManager::Instance();
    adLoaded_ = ads.OnAdLoadedEvent.Connect([this] { OnLoaded(); });
    adOpening_ = ads.OnAdOpeningEvent.Connect([this] { OnAdOpeningEvent(); });
    // Progress can change under an open map (the test window opens every stage).
    stageChanged_ = PlayerManager::Instance().On_StageChanged.Connect([this](int reached) {
        // Only the reached stage changes; the player stays on the page being viewed.
        Stage = reached;
        NewMethod();
        Reload();
    });
}

void WorldContext::OnAdsLoad() {
    AdsManager::Instance().ShowReward();
}

void WorldContext::Detach() {
    adLoaded_.Disconnect();
    adOpening_.Disconnect();
    stageChanged_.Disconnect();
}

bool WorldContext::NextPageOpen() const {
    // From page 0 the next page starts at 10, so it needs stage 10 reached and at least 11 rows.
    const int nextFirst = kIslandsPerPage * StagePage.Get() + kIslandsPerPage;
    return Stage.Get() >= nextFirst && nextFirst < MaxStage.Get();
}

void WorldContext::NewMethod() {
    NextButton = NextPageOpen();
    BackButton = StagePage.Get() >= 1;
}

void WorldContext::Reload() {
    IslandsItems.Clear();
    for (int i = 0; i < kIslandsPerPage; ++i) {
        const int id = kIslandsPerPage * StagePage.Get() + i;
        // The last page may be short: with 25 rows, page 2 holds stages 20 to 24.
        if (id >= MaxStage.Get())
            break;
        auto island = std::make_shared<IslandContext>(id);
        // The first three islands stand at x 200, 500 and 800 with y 250, 310 and 250.
        island->Position =
            engine::Vec3{200.f + 300.f * static_cast<float>(i), i % 2 == 0 ? 250.f : 310.f, 0.f};
        IslandsItems.Add(std::move(island));
    }
}

void WorldContext::NextWorld() {
    if (!NextPageOpen())
        return;
    StagePage = StagePage.Get() + 1;
    NewMethod();
    Reload();
    // Raised last, so listeners find the new page's islands and buttons in place.
    OnStagePageChange.Emit(StagePage.Get());
}

void WorldContext::BackWorld() {
    if (StagePage.Get() == 0)
        return;
    StagePage = StagePage.Get() - 1;
    NewMethod();
    Reload();
    OnStagePageChange.Emit(StagePage.Get());
}

void WorldContext::OnStageOpen(const IslandContext& island) {
    // Asks the player's live progress rather than the island's StageOpen, which was set when the
    // island was built.
    if (PlayerManager::Instance().Stage() < island.Stage) {
        PopupManager::ShowPopup(PopupContext::Builder("popup.stageFail").Build());
        return;
    }
    OnStageClicked.Emit(island.Stage);
}

}  // namespace Gravewick::Contexts::Lobby
