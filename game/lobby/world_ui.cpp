/*
 * Moves the boat over the world map in answer to the lobby's signals. Start connects to the world,
 * waiting in a routine if it does not exist yet, and Begin then places the boat. A clicked stage
 * becomes a path of island positions, and the information panel opens when the boat arrives.
 * selectIndex ties these steps together: it is the departure stage when a sail is planned and the
 * target by the time the panel is filled. Stages are stage numbers and must go through IslandIndex
 * before they can index the page's islands.
 */
#include "game/lobby/world_ui.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/tween/tweens.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_tweens.h"
#include "game/collection/ads_manager.h"
#include "game/content/sound_manager.h"
#include "game/lobby/lobby_master_view.h"
#include "game/lobby/stage_information_view.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick {

using Gravewick::Contexts::Lobby::WorldContext;

void WorldUI::Deserialize(engine::FieldReader& f) {
    f.ReadRef("lobbyMaster", lobbyMaster);
    f.ReadRef("worldScroll", worldScroll);
    f.ReadRef("boat", boat);
    f.ReadRef("adsBoat", adsBoat);
    f.ReadRefs("route", route);
}

// Connects the four world signals, or returns false with nothing connected while the lobby has no
// world. Start and WaitForWorld use the result to decide whether Begin may run, since Begin
// dereferences the world without a check.
bool WorldUI::Subscribe() {
    LobbyMasterView* master = lobbyMaster.get();
    WorldContext* world = master ? master->World() : nullptr;
    if (!world)
        return false;
    pageChanged_ = world->OnStagePageChange.Connect([this](int p) { OnWorldStageChanged(p); });
    stageClicked_ = world->OnStageClicked.Connect([this](int s) { OpenStageInfomation(s); });
    adsLoaded_ = world->OnAdsLoaded.Connect([this] { OnAdsIconEnable(); });
    adsOpened_ = world->OnAdsOpened.Connect([this] { OnAdsBoatDisable(); });
    return true;
}

void WorldUI::OnEnable() {
    // An enable before Start connects nothing, because Start makes the first connection itself.
    // Later enables restore what OnDisable dropped.
    if (started_)
        Subscribe();
}

void WorldUI::OnDisable() {
    pageChanged_.Disconnect();
    stageClicked_.Disconnect();
    adsLoaded_.Disconnect();
    adsOpened_.Disconnect();
}

void WorldUI::Start() {
    started_ = true;
    if (!lobbyMaster) {
        engine::LogError("content error: WorldUI on '" + gameObject().HierarchyPath() +
                         "' has no lobbyMaster");
        return;
    }
    if (Subscribe()) {
        Begin();
        return;
    }
    StartRoutine(WaitForWorld());  // the lobby is built once the tables have loaded
}

engine::Routine WorldUI::WaitForWorld() {
    // The lobby reference is tested on each poll as well, since it is weak and may read null
    // during the wait.
    co_await engine::Until([this] { return lobbyMaster && lobbyMaster->World(); });
    if (Subscribe())
        Begin();
}

void WorldUI::Begin() {
    if (engine::GameObject* ads = adsBoat.get())
        ads->SetActive(false);  // until the ad service reports a loaded ad
    AdsManager::Instance().RequestAndLoadRewardedAd();
    // Sets up the scroll and the route for the first page. It also moves the boat and selectIndex,
    // so the player's own stage has to be applied after it.
    OnWorldStageChanged(0);
    PlayerManager& player = PlayerManager::Instance();
    // A stage already chosen is used as it is; otherwise the player's stage is capped at 9.
    int stage = player.StageData() ? player.StageData()->ID : std::min(9, player.Stage());
    int k = IslandIndex(stage);
    const WorldContext& world = *lobbyMaster->World();
    if (k < 0 && !world.IslandsItems.empty()) {
        // Beyond a short table: the boat waits at the page's island nearest to that stage.
        k = stage < world.IslandsItems[0]->Stage ? 0
                                                 : static_cast<int>(world.IslandsItems.size()) - 1;
        stage = world.IslandsItems[static_cast<size_t>(k)]->Stage;
    }
    selectIndex = stage;
    // Berths the boat left of island k on a zigzag of two heights. For k = 3 that is x = 900 + 200
    // - 50 = 1050 and y = 250 + 60 = 310; for an even k, y is 250.
    if (engine::GameObject* b = boat.get(); b && k >= 0)
        b->transform().SetLocalPosition({300.f * static_cast<float>(k) + 200.f - kBerth,
                                         250.f + 60.f * static_cast<float>(k % 2), 0.f});
}

// Turns a stage number into an index in the current page's islands. -1 means that the page does
// not have the stage or that there is no world.
int WorldUI::IslandIndex(int stage) const {
    WorldContext* world = lobbyMaster ? lobbyMaster->World() : nullptr;
    if (!world)
        return -1;
    for (size_t i = 0; i < world->IslandsItems.size(); ++i)
        if (world->IslandsItems[i]->Stage == stage)
            return static_cast<int>(i);
    return -1;
}

engine::Vec3 WorldUI::IslandPosition(int index) const {
    WorldContext* world = lobbyMaster ? lobbyMaster->World() : nullptr;
    // An index outside the page, including the -1 of IslandIndex, gives the origin instead of
    // reading past the list.
    if (!world || index < 0 || static_cast<size_t>(index) >= world->IslandsItems.size())
        return {};
    return world->IslandsItems[static_cast<size_t>(index)]->Position.Get();
}

void WorldUI::ShowSailing(bool sailing) {
    engine::GameObject* b = boat.get();
    if (!b || b->childCount() < 2)
        return;
    b->child(0).SetActive(sailing);
    b->child(1).SetActive(!sailing);
}

// Takes 1 for right and -1 for left. The absolute value makes the result independent of the
// present facing: a scale of -2 with x = -1 stays -2, and the size is kept.
void WorldUI::Face(float x) {
    if (engine::GameObject* b = boat.get()) {
        engine::Vec3 scale = b->transform().localScale();
        scale.x = x * std::abs(scale.x);
        b->transform().SetLocalScale(scale);
    }
}

void WorldUI::OnWorldStageChanged(int page) {
    engine::GameObject* b = boat.get();
    WorldContext* world = lobbyMaster ? lobbyMaster->World() : nullptr;
    if (!b || !world)
        return;
    // A sail still under way would go on moving the boat after it has been placed on the new page.
    engine::KillTweens(*b);
    const int first = WorldContext::kIslandsPerPage * page;
    const int islands = static_cast<int>(world->IslandsItems.size());
    // Compares the page's first stage with the boat's stage to tell the direction. Turning back
    // puts the boat right of the last island, facing left, with the map scrolled to its right end;
    // turning forward puts it left of the first island with the map at its left end.
    if (first < selectIndex) {
        selectIndex = first + WorldContext::kIslandsPerPage - 1;
        if (worldScroll)
            engine::TweenHorizontalNormalizedPosition(*worldScroll, 1.f, 0.2);
        Face(-1);
        engine::Vec3 p = IslandPosition(islands - 1);
        b->transform().SetLocalPosition({p.x + kBerth, p.y, p.z});
    } else {
        selectIndex = first;
        if (worldScroll)
            engine::TweenHorizontalNormalizedPosition(*worldScroll, 0.f, 0.2);
        Face(1);
        engine::Vec3 p = IslandPosition(0);
        b->transform().SetLocalPosition({p.x - kBerth, p.y, p.z});
    }
    // Segment i joins island i to island i + 1.
    for (size_t i = 0; i < route.size(); ++i)
        if (engine::GameObject* segment = route[i].get())
            segment->SetActive(static_cast<int>(i) + 1 < islands);
}

void WorldUI::OpenStageInfomation(int stage) {
    engine::GameObject* b = boat.get();
    if (!b)
        return;
    engine::KillTweens(*b);
    const int t = IslandIndex(stage);
    const int c = IslandIndex(selectIndex);
    if (t < 0)
        return;
    lastSailSeconds_ = 0;
    // No path is needed when the boat is already at the stage, and none can be built when its
    // present stage is not on this page. The boat is then set down beside the target and the panel
    // opens at once.
    if (stage == selectIndex || c < 0) {
        engine::Vec3 p = IslandPosition(t);
        b->transform().SetLocalPosition({p.x - kBerth, p.y, p.z});
        selectIndex = stage;
        OnShowStageInfomation();
        return;
    }
    // The path passes through every island from the present one to the target, and its last point
    // is moved aside by kBerth on the side of arrival. From index 2 to 4 it visits islands 2, 3
    // and 4, ending 50 left of island 4; with stages two apart it takes 0.5 * 2 = 1 second.
    std::vector<engine::Vec3> waypoints;
    if (stage > selectIndex) {
        Face(1);
        for (int i = c; i <= t; ++i)
            waypoints.push_back(IslandPosition(i));
        waypoints.back().x -= kBerth;
    } else {
        Face(-1);
        for (int i = c; i >= t; --i)
            waypoints.push_back(IslandPosition(i));
        waypoints.back().x += kBerth;
    }
    ShowSailing(true);
    const double seconds = kSecondsPerIsland * std::abs(stage - selectIndex);
    lastSailSeconds_ = seconds;
    engine::TraceEvent("boat_sailed", {{"from", selectIndex}, {"to", stage}, {"seconds", seconds}});
    // The completion holds a weak reference, so a sail that outlasts this component does not call
    // into a destroyed object.
    engine::TweenLocalPath(b->transform(), std::move(waypoints), seconds)
        .OnComplete([self = engine::MakeRef(this)] {
            if (self)
                self->OnShowStageInfomation();
        });
    SoundManager::PlayEffect("Sinking_Ship");
    // Changed only after the duration and the trace have used the departure stage.
    // OnShowStageInfomation reads the target from it on arrival.
    selectIndex = stage;
}

void WorldUI::OnShowStageInfomation() {
    ShowSailing(false);
    if (UIView* view = UINavigation::Instance().Push("StageInfomation")) {
        // SetUp comes before Show so that the panel appears with this stage's contents. A panel of
        // another type with the same name is shown without it.
        if (auto* info = dynamic_cast<StageInformationView*>(view))
            info->SetUp(selectIndex);
        view->Show();
    }
}

void WorldUI::OnAdsIconEnable() {
    if (engine::GameObject* ads = adsBoat.get())
        ads->SetActive(true);
}

void WorldUI::OnAdsBoatDisable() {
    if (engine::GameObject* ads = adsBoat.get())
        ads->SetActive(false);
}

}  // namespace Gravewick
