#pragma once

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"
#include "game/lobby/contexts/island_context.h"

namespace Gravewick::Contexts::Lobby {

/// The world map: pages of ten islands, the page buttons and the island taps.
class WorldContext : public engine::Context {
public:
    static constexpr int kIslandsPerPage = 10;

    /// `stage`: the player's reached stage; `maxStage`: the number of stage table rows. Opens
    /// on the page of the stage last started in this run (page 0 when none was).
    WorldContext(int stage, int maxStage);

    engine::Collection<IslandContext> IslandsItems{this, "IslandsItems"};
    engine::Property<int> Stage{this, "Stage", 0};
    engine::Property<int> MaxStage{this, "MaxStage", 0};
    engine::Property<int> StagePage{this, "StagePage", 0};
    engine::Property<bool> NextButton{this, "NextButton", false};
    engine::Property<bool> BackButton{this, "BackButton", false};

    engine::Signal<int> OnStagePageChange;  ///< the new page
    engine::Signal<int> OnStageClicked;     ///< an open island's stage
    engine::Signal<> OnAdsLoaded;
    engine::Signal<> OnAdsOpened;

    /// To the next page, only when it exists and its first stage is open.
    void NextWorld();
    /// To the previous page; nothing on page 0.
    void BackWorld();
    /// Rebuilds the islands of the current page on the zigzag.
    void Reload();
    /// Recomputes the page buttons.
    void NewMethod();
    /// A tapped island: a locked one shows "popup.stageFail", an open one raises
    /// OnStageClicked.
    void OnStageOpen(const IslandContext& island);
    /// The rewarded-ad service's events.
    void OnLoaded() { OnAdsLoaded.Emit(); }
    void OnAdOpeningEvent() { OnAdsOpened.Emit(); }
    /// Asks the rewarded-ad service to show its ad.
    void OnAdsLoad();
    /// Ends the subscriptions to the rewarded-ad service and the player manager.
    void Detach();

private:
    bool NextPageOpen() const;

    engine::Connection adLoaded_;
    engine::Connection adOpening_;
    engine::Connection stageChanged_;

    engine::Command OnNextWorld_{this, "OnNextWorld", [this] { NextWorld(); }};
    engine::Command OnBackWorld_{this, "OnBackWorld", [this] { BackWorld(); }};
    engine::Command OnAdsLoad_{this, "OnAdsLoad", [this] { OnAdsLoad(); }};
    engine::Command OnStageOpen_{this, "OnStageOpen", [this](const engine::BoundValue& arg) {
                                     if (auto island = engine::AsContext<IslandContext>(arg))
                                         OnStageOpen(*island);
                                 }};
};

}  // namespace Gravewick::Contexts::Lobby
