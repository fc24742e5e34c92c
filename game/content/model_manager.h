#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/bundle_request.h"
#include "engine/core/asset_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "game/content/abs_reward_data.h"
#include "game/content/attendance_data.h"
#include "game/content/character_data.h"
#include "game/content/character_skin_data.h"
#include "game/content/effect_data.h"
#include "game/content/locale_data.h"
#include "game/content/mail_icon_data.h"
#include "game/content/mission_data.h"
#include "game/content/scenario_data.h"
#include "game/content/scenario_event_data.h"
#include "game/content/scenario_talk_data.h"
#include "game/content/singleton_manager.h"
#include "game/content/sound_data.h"
#include "game/content/stage_data.h"

// Declares the property `Name` of type `std::shared_ptr<const Name>` with its setter; empty
// until the load step that fills it has run.
#define GRAVEWICK_TABLE_PROPERTY(Name)                             \
public:                                                            \
    const std::shared_ptr<const Gravewick::Name>& Name() const {   \
        return Name##_;                                            \
    }                                                              \
    void Set##Name(std::shared_ptr<const Gravewick::Name> table) { \
        Name##_ = std::move(table);                                \
    }                                                              \
                                                                   \
private:                                                           \
    std::shared_ptr<const Gravewick::Name> Name##_;

namespace Gravewick {

/// Loads the thirteen shared game tables once per run and hands them to every other part.
/// The built-in tables come from the application's own resources ("builtin:Container/…"),
/// the others from the bundles opened through BundleManager::GetBundle, one at a time.
class ModelManager : public Gravewick::SingletonManager<ModelManager> {
public:
    static constexpr const char* kServiceName = "ModelManager";
    ENGINE_COMPONENT(ModelManager)

    using Failed = std::function<void(const std::string& contentError)>;

    /// The table load, in this order: the five built-in tables at once (before the call that
    /// starts the routine returns), then "audio", "costuome", "character", "scenario" and
    /// "stage", each bundle asked for only after the previous table is in, then `action`.
    /// A missing bundle or table, or a malformed one, stops the load with a content error
    /// naming it, handed to `failed` (logged when there is none); `action` is then never
    /// invoked. Start it on the manager itself.
    engine::Routine Load(std::function<void()> action, Failed failed = {});
    /// Starts Load(action, failed) on the manager.
    void LoadAll(std::function<void()> action, Failed failed = {});

    /// Where built-in tables are read; the runtime's asset source unless set.
    void SetBuiltinSource(std::shared_ptr<engine::AssetSource> source) {
        builtin_ = std::move(source);
    }
    /// The bundles opened by the load; they stay open for the run.
    const std::vector<std::shared_ptr<engine::AssetSource>>& openBundles() const {
        return openBundles_;
    }

    GRAVEWICK_TABLE_PROPERTY(MailIconDataContainer)
    GRAVEWICK_TABLE_PROPERTY(AttendanceDataContainer)
    GRAVEWICK_TABLE_PROPERTY(AbsRewardDataContainer)
    GRAVEWICK_TABLE_PROPERTY(MissionDataContainer)
    GRAVEWICK_TABLE_PROPERTY(ScenarioEventDataContainer)
    GRAVEWICK_TABLE_PROPERTY(ScenarioDataContainer)
    GRAVEWICK_TABLE_PROPERTY(ScenarioTalkDataContainer)
    GRAVEWICK_TABLE_PROPERTY(EffectDataContainer)
    GRAVEWICK_TABLE_PROPERTY(StageDataContainer)
    GRAVEWICK_TABLE_PROPERTY(CharacterDataContainer)
    GRAVEWICK_TABLE_PROPERTY(CharacterSkinDataContainer)
    GRAVEWICK_TABLE_PROPERTY(LocaleDataContainer)
    GRAVEWICK_TABLE_PROPERTY(SoundDataContainer)

private:
    engine::AssetSource& BuiltinSource();

    std::shared_ptr<engine::AssetSource> builtin_;
    std::vector<std::shared_ptr<engine::AssetSource>> openBundles_;
};

#undef GRAVEWICK_TABLE_PROPERTY

}  // namespace Gravewick
