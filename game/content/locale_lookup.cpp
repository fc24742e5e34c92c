/*
 * Routes bound locale text lookups to the loaded locale table, choosing Korean particles in each
 * result.
 */
#include "game/content/locale_lookup.h"

#include "engine/ui/binding/locale_provider.h"
#include "game/content/locale_format.h"
#include "game/content/model_manager.h"

namespace Gravewick {

void InstallLocaleLookup() {
    engine::LocaleProvider::Current().SetLookup([](std::string_view key, std::string_view code) {
        // Manager and table are fetched afresh on each lookup, so a replaced table needs no
        // reinstalling.
        const ModelManager* model = ModelManager::TryInstance();
        const auto* table = model ? model->LocaleDataContainer().get() : nullptr;
        return table ? ChooseParticles(table->GetLocaleText(key, code)) : std::string();
    });
}

}  // namespace Gravewick
