#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vec3.h"
#include "engine/ui/binding/signal.h"

namespace engine {
class GameObject;
class ScrollView;
}  // namespace engine

namespace Gravewick {

class LobbyMasterView;

/// The world map's motion: the boat standing at and sailing between islands, the map's
/// scroll on page changes, the route drawn between the page's islands and the
/// advertisement boat.
///
/// Content fields: "lobbyMaster", "worldScroll", "boat" (first child the sailing picture,
/// second the arrived one), "adsBoat", "route" (the segments between neighbouring islands,
/// in order; those beyond the page's last island are hidden). The boat and the islands
/// share one parent space whose origin is the map's bottom-left corner.
class WorldUI : public engine::Component {
public:
    ENGINE_COMPONENT(WorldUI)

    static constexpr double kSecondsPerIsland = 0.5;
    static constexpr float kBerth = 50.f;  ///< how far beside an island the boat stops

    int selectIndex = 0;  ///< the stage at which the boat stands
    engine::Ref<LobbyMasterView> lobbyMaster;
    engine::Ref<engine::ScrollView> worldScroll;
    engine::Ref<engine::GameObject> boat;
    engine::Ref<engine::GameObject> adsBoat;
    std::vector<engine::Ref<engine::GameObject>> route;

    void OnWorldStageChanged(int page);
    /// Sails to `stage` along the islands, then opens its information.
    void OpenStageInfomation(int stage);
    /// Opens the stage information panel for selectIndex.
    void OnShowStageInfomation();
    void OnAdsIconEnable();
    void OnAdsBoatDisable();

    /// The sailing time of the last OpenStageInfomation (0 when it opened at once).
    double lastSailSeconds() const { return lastSailSeconds_; }

    void Deserialize(engine::FieldReader& f) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Subscribe();
    void Begin();
    engine::Routine WaitForWorld();
    int IslandIndex(int stage) const;
    engine::Vec3 IslandPosition(int index) const;
    void ShowSailing(bool sailing);
    void Face(float x);

    bool started_ = false;
    double lastSailSeconds_ = 0;
    engine::Connection pageChanged_, stageClicked_, adsLoaded_, adsOpened_;
};

}  // namespace Gravewick
