/*
 * Turns an effect name into a live object: the name is looked up in the effect table, the row's
 * template is loaded and a clone is placed in the scene. Content problems are logged and end in a
 * null result, so callers must check the pointer.
 */
#include "game/stage/effect_manager.h"

#include <exception>
#include <string>

#include "engine/core/asset_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/template_error.h"
#include "game/content/model_manager.h"

namespace Gravewick {

engine::GameObject* EffectManager::ShowEffect(std::string_view name, engine::Vec3 position) {
    Instance();
    const auto& table = ModelManager::Instance().EffectDataContainer();
    // A missing table is treated like a missing row.
    const EffectData* row = table ? table->FindByKey(name) : nullptr;
    if (!row) {
        engine::LogError("content error: no effect named \"" + std::string(name) +
                         "\" in the effect table");
        return nullptr;
    }
    try {
        auto tmpl = engine::Runtime::Current().LoadTemplate(row->Effect);
        return &engine::Instantiate(*tmpl, position, 0);
    } catch (const engine::AssetError& e) {
        // A template that cannot be loaded or built costs only this effect; control falls through
        // to the null return.
        engine::LogError(std::string("content error: effect \"") + std::string(name) +
                         "\": " + e.what());
    } catch (const engine::TemplateError& e) {
        engine::LogError(std::string("content error: effect \"") + std::string(name) +
                         "\": " + e.what());
    }
    return nullptr;
}

}  // namespace Gravewick
