/*
 * Loads the game tables in a fixed sequence inside one coroutine, storing each in the manager as
 * soon as it is read. Built-in tables come first and need no waiting; then each bundle is
 * requested, awaited, mounted and read before the next is asked for. The first failure ends the
 * routine, leaving the tables and bundles already loaded in place.
 */
#include "game/content/model_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/content/bundle_manager.h"
#include "game/content/locale_lookup.h"
#include "game/content/table_reader.h"

namespace Gravewick {

namespace {

// The built-in resource path of a table ("Container/LocaleDataContainer") or its asset name
// in a bundle ("SoundDataContainer") is stored as a JSON file of that name.
engine::AssetRef TableRef(const std::string& bundle, const std::string& name) {
    return engine::AssetRef{bundle, name + ".json"};
}

// Loads one table into `set`; the content error when it cannot, else empty.
template <class Table, class Setter>
std::string LoadInto(engine::AssetSource& source, const engine::AssetRef& ref, Setter set) {
    // Only asset and content errors become a message; an exception of another type passes through
    // to the routine. An empty result means success, which is why the messages carry a prefix.
    try {
        set(LoadTable<Table>(source, ref));
        return {};
    } catch (const engine::AssetError& e) {
        return std::string("content error: ") + e.what();
    } catch (const ContentError& e) {
        return std::string("content error: ") + e.what();
    }
}

// Resumes once the request has completed. The predicate holds no owning capture: the
// routine's own `request` keeps the request alive while it waits.
engine::WaitAwaiter UntilDone(const engine::BundleRequest& request) {
    const engine::BundleRequest* r = &request;
    return engine::Until([r] { return r->done(); });
}

}  // namespace

engine::AssetSource& ModelManager::BuiltinSource() {
    // The override is consulted on each call, so it has to be set before Load starts to affect the
    // built-in tables.
    return builtin_ ? *builtin_ : engine::Runtime::Current().assets();
}

engine::Routine ModelManager::Load(std::function<void()> action, Failed failed) {
    // Capturing `failed` by reference works across suspensions because it is a by-value parameter,
    // kept in the coroutine's own frame.
    auto fail = [&failed](const std::string& why) {
        if (failed)
            failed(why);
        else
            engine::LogError(why);
    };
// A macro rather than a function, because co_return must stand in Load's own body to end it. The
// table name also forms the setter: SoundDataContainer calls SetSoundDataContainer.
#define GRAVEWICK_LOAD(Table, source, bundle, name)                                           \
    if (const std::string why = LoadInto<Gravewick::Table>(                                   \
            source, TableRef(bundle, name),                                                   \
            [this](std::shared_ptr<const Gravewick::Table> t) { Set##Table(std::move(t)); }); \
        !why.empty()) {                                                                       \
        fail(why);                                                                            \
        co_return;                                                                            \
    }

    engine::AssetSource& builtin = BuiltinSource();
    GRAVEWICK_LOAD(AttendanceDataContainer, builtin, "builtin", "Container/AttendanceDataContainer")
    GRAVEWICK_LOAD(AbsRewardDataContainer, builtin, "builtin", "Container/AbsRewardDataContainer")
    GRAVEWICK_LOAD(LocaleDataContainer, builtin, "builtin", "Container/LocaleDataContainer")
    InstallLocaleLookup();
    // The locale lookup is already installed at this point, so texts resolve even if this table or
    // a later one fails.
    GRAVEWICK_LOAD(EffectDataContainer, builtin, "builtin", "Container/EffectDataContainer")
    GRAVEWICK_LOAD(MailIconDataContainer, builtin, "builtin", "Container/MailIconDataContainer")

    // One bundle at a time, each asked for only once the previous tables are in.
    std::shared_ptr<engine::AssetSource> bundle;
    // Drops only the local reference to the previous bundle; openBundles_ still holds it.
    auto open = [&bundle](const std::string& name) -> std::shared_ptr<engine::BundleRequest> {
        bundle.reset();
        return BundleManager::Instance().GetBundle(name);
    };
    // Call this only after the request has completed. On false the failure is already reported, so
    // the caller just returns.
    auto opened = [this, &bundle, &fail](const engine::BundleRequest& request) {
        if (!request.bundle()) {
            fail("content error: bundle \"" + request.bundleName() +
                 "\" could not be opened: " + request.error());
            return false;
        }
        // The bundle is mounted and kept before its tables are read, so a bad table afterwards
        // leaves it mounted and open.
        bundle = request.bundle();
        BundleManager::Instance().Mount(bundle);
        openBundles_.push_back(bundle);
        return true;
    };

    auto request = open("audio");
    // The local `request` must stay untouched during this wait, since the predicate holds just a
    // raw pointer to it.
    co_await UntilDone(*request);
    if (!opened(*request))
        co_return;
    GRAVEWICK_LOAD(SoundDataContainer, *bundle, "audio", "SoundDataContainer")

    request = open("costuome");
    // Reassigning `request` released the previous one, which is fine because its wait had ended
    // and its bundle is held elsewhere.
    co_await UntilDone(*request);
    if (!opened(*request))
        co_return;
    GRAVEWICK_LOAD(CharacterSkinDataContainer, *bundle, "costuome", "CharacterSkinDataContainer")

    request = open("character");
    co_await UntilDone(*request);
    if (!opened(*request))
        co_return;
    GRAVEWICK_LOAD(CharacterDataContainer, *bundle, "character", "CharacterDataContainer")

    request = open("scenario");
    co_await UntilDone(*request);
    if (!opened(*request))
        co_return;
    // All three scenario tables read from the one bundle still held in `bundle`.
    GRAVEWICK_LOAD(ScenarioEventDataContainer, *bundle, "scenario", "ScenarioEventDataContainer")
    GRAVEWICK_LOAD(ScenarioTalkDataContainer, *bundle, "scenario", "ScenarioTalkDataContainer")
    GRAVEWICK_LOAD(ScenarioDataContainer, *bundle, "scenario", "ScenarioDataContainer")

    request = open("stage");
    co_await UntilDone(*request);
    if (!opened(*request))
        co_return;
    GRAVEWICK_LOAD(StageDataContainer, *bundle, "stage", "StageDataContainer")
    GRAVEWICK_LOAD(MissionDataContainer, *bundle, "stage", "MissionDataContainer")
#undef GRAVEWICK_LOAD

    if (action)
        action();
}

// May return while the routine is still waiting for a bundle, so callers learn the outcome through
// the callbacks.
void ModelManager::LoadAll(std::function<void()> action, Failed failed) {
    StartRoutine(Load(std::move(action), std::move(failed)));
}

}  // namespace Gravewick
