/*
 * Builds a stage from map data by cloning one template per entity entry and then applying settings
 * in passes. The text and parameterless entry points both end in the MapGenerator overload that
 * takes the data, which checks the map, stores it in stage and runs the generator steps in a fixed
 * order. The steps share entities, the list of what was built, and building_, the description of
 * the entry in hand that goes into error messages. A failure during building destroys the built
 * entities and is reported as a MapError.
 */
#include "game/stage/stage_generator.h"

#include <exception>

#include "engine/core/asset_source.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_group.h"
#include "engine/util/composite_format.h"
#include "game/content/table_cache.h"
#include "game/save/player_manager.h"
#include "game/stage/effector_registry.h"
#include "game/stage/entity.h"
#include "game/stage/entity_template_kind.h"
#include "game/stage/physics_effector.h"
#include "game/stage/zombie.h"

using namespace Gravewick::Save;

namespace Gravewick {

void StageGenerator::Deserialize(engine::FieldReader& fields) {
    engine::AssetRef table;
    if (fields.Read("entityDataContainer", table)) {
        // Both kinds of loading failure are reported against the field that named the table.
        try {
            entityDataContainer =
                engine::Runtime::Current().Get<TableCache>().Load<EntityDataContainer>(table);
        } catch (const engine::AssetError& e) {
            fields.Fail("entityDataContainer", e.what());
        } catch (const ContentError& e) {
            fields.Fail("entityDataContainer", e.what());
        }
    }
    fields.ReadRef("character", character);
}

const EntityData* StageGenerator::RowFor(std::string_view name) const {
    return entityDataContainer ? entityDataContainer->FindByEntityKey(name) : nullptr;
}

// The check learns a name's kind from its template document, so it needs no instance. The lambda
// captures this and must not outlive the generator.
MapEntityKindLookup StageGenerator::KindLookup() const {
    return [this](std::string_view name) -> std::optional<MapEntityKind> {
        const EntityData* row = RowFor(name);
        if (!row)
            return std::nullopt;
        return EntityTemplateKind(
            engine::Runtime::Current().LoadTemplate(row->entity.Template)->document());
    };
}

void StageGenerator::MapGenerator() {
    const Gravewick::StageData* chosen = PlayerManager::Instance().StageData();
    // The formatted name is a temporary bound to a string_view; it lives until the call returns,
    // which is long enough.
    MapGenerator(PlayerManager::Instance().MapData(),
                 chosen ? engine::Format("stage {0}", chosen->ID) : std::string("stage"));
}

void StageGenerator::MapGenerator(MapData map, std::string_view mapName) {
    if (!entityDataContainer)
        throw MapError(engine::Format(
            "stage map \"{0}\": the stage generator has no entity table to build from", mapName));
    // Runs before stage and entities are touched, so a map that is refused here leaves the earlier
    // stage data as it was.
    CheckMapData(map, mapName, KindLookup());
    // The negated form also refuses NaN, which a test for <= 0 would let through.
    if (!(map.CameraSize > 0))
        throw MapError(
            engine::Format("stage map \"{0}\": top level: \"CameraSize\" must be above "
                           "0, got {1}",
                           mapName, map.CameraSize));
    stage = std::move(map);
    // Drops the references only; objects from an earlier build are not destroyed here.
    entities.clear();

    if (engine::GameObject* thrower = character.get(); thrower && stage.CharacterPosition)
        thrower->transform().SetPosition(stage.CharacterPosition->ToVector3());
    if (engine::Camera* camera = engine::Camera::main())
        camera->SetOrthographicSize(stage.CameraSize);

    building_.clear();
    try {
        EntityGenerator();
        // Bodies take their placed poses now, so nothing that moves a body from here on
        // (effectors, settings) starts from where the template was cloned.
        FlushPhysics();
        // The kinds get their settings in this order, and effectors come last, on entities that
        // already have theirs.
        GroundGenerator();
        ObjectGenerator();
        SurvivorGenerator();
        ZombieGenerator();
        PhysiscEffectorGenerator();
        FlushPhysics();
    } catch (const MapError&) {
        // A stage is whole or absent: nothing half-built is left for play.
        DestroyBuilt();
        throw;
    } catch (const std::exception& e) {
        // What the check let through and a part then refused (a setting, a template) names
        // the map and the entry as the check would.
        DestroyBuilt();
        // The fallback word is for a failure before the first entry was described.
        throw MapError(engine::Format("stage map \"{0}\": {1}: {2}", mapName,
                                      building_.empty() ? "building" : building_, e.what()));
    }
}

void StageGenerator::BuildMapText(std::string_view text, std::string_view mapName) {
    MapGenerator(ParseMapData(text, mapName), mapName);
}

void StageGenerator::EntityGenerator() {
    const engine::Vec3 origin = transform().position();
    // This loop only creates and places. Settings wait until it has finished, because one entity's
    // settings may refer to another by id, as a rope's "Target" does.
    for (std::size_t i = 0; i < stage.Entities->size(); ++i) {
        const EntityModel& entry = (*stage.Entities)[i];
        building_ = DescribeMapEntry("Entities", i, entry.ID, entry.Name);
        const EntityData* row = RowFor(entry.Name.value_or(""));
        if (!row)
            throw MapError(engine::Format("entity ID {0}: no entity template is named \"{1}\"",
                                          entry.ID, entry.Name.value_or("")));
        auto tmpl = engine::Runtime::Current().LoadTemplate(row->entity.Template);
        engine::GameObject& object = engine::Instantiate(*tmpl, origin, 0);
        Entity* entity = object.GetComponent<Entity>();
        if (!entity) {
            // The object is not yet in entities, so DestroyBuilt would miss it; it has to be
            // destroyed here.
            engine::Destroy(object);
            throw MapError(engine::Format("entity template {0} has no entity component on its root",
                                          row->entity.Template.ToString()));
        }
        entity->id = entry.ID;
        engine::Transform& t = object.transform();
        // Without a position the clone stays at the generator's own position, where it was
        // instantiated.
        if (entry.Position)
            t.SetPosition(entry.Position->ToVector3());
        t.SetRotation(entry.Rotate);
        if (entry.Scale) {
            const engine::Vec3 s = entry.Scale->ToVector3();
            t.SetLocalScale({s.x, s.y, 0});
        }
        if (auto* group = object.GetComponent<engine::SortingGroup>()) {
            if (entry.SortLayer)
                group->SetSortingLayer(*entry.SortLayer);
            group->SetOrderInLayer(entry.SortOrder);
        }
        entities.push_back(engine::MakeRef(entity));
    }
}

// Applies the map settings to the built entities of one kind and returns those entities. The entry
// is found again through the id that EntityGenerator copied; an entity without an entry keeps its
// template values but is still returned.
std::vector<Entity*> StageGenerator::KindPass(EntityType kind) {
    std::vector<Entity*> handled;
    for (const engine::Ref<Entity>& ref : entities) {
        Entity* entity = ref.get();
        if (!entity || entity->Type() != kind)
            continue;
        if (const EntityModel* entry = stage.FindEntity(entity->id)) {
            // entry points into the stage.Entities array, so the pointer difference is its index.
            building_ = DescribeMapEntry("Entities",
                                         static_cast<std::size_t>(entry - stage.Entities->data()),
                                         entry->ID, entry->Name);
            entity->SetValues(entry->Values);
        }
        handled.push_back(entity);
    }
    return handled;
}

void StageGenerator::GroundGenerator() {
    KindPass(EntityType::Ground);
}

std::vector<engine::Ref<Gravewick::Object>> StageGenerator::ObjectGenerator() {
    std::vector<engine::Ref<Gravewick::Object>> objects;
    for (Entity* e : KindPass(EntityType::Object))
        objects.push_back(engine::MakeRef(e->gameObject().GetComponent<Gravewick::Object>()));
    return objects;
}

void StageGenerator::SurvivorGenerator() {
    KindPass(EntityType::Survivor);
}

std::vector<engine::Ref<Zombie>> StageGenerator::ZombieGenerator() {
    std::vector<engine::Ref<Zombie>> zombies;
    for (Entity* e : KindPass(EntityType::Zombie))
        zombies.push_back(engine::MakeRef(e->gameObject().GetComponent<Zombie>()));
    return zombies;
}

void StageGenerator::PhysiscEffectorGenerator() {
    const EffectorRegistry& registry = effectors_ ? *effectors_ : EffectorRegistry::Default();
    for (std::size_t i = 0; i < stage.PhysicsEffectors->size(); ++i) {
        const PhysicsEffectorModel& entry = (*stage.PhysicsEffectors)[i];
        const std::string name = entry.Name.value_or("");
        // Names the registry does not know are passed over without an error, and the ID of such an
        // entry is not looked at either.
        if (!registry.Has(name))
            continue;
        building_ = DescribeMapEntry("PhysicsEffectors", i, entry.ID, entry.Name);
        Entity* target = nullptr;
        for (const engine::Ref<Entity>& ref : entities)
            if (Entity* e = ref.get(); e && e->id == entry.ID) {
                target = e;
                break;
            }
        if (!target)
            throw MapError(engine::Format(
                "effector \"{0}\": \"ID\" {1} names no entity of this map", name, entry.ID));
        // Attaching comes before SetValue: the rope effector's SetValue looks for the joint that
        // its Awake adds.
        PhysicsEffector* effector = registry.AttachTo(name, target->gameObject());
        effector->SetValue(entry.Values, entities);
    }
}

void StageGenerator::FlushPhysics() {
    // Building works without a physics world too; then there is nothing to flush.
    if (auto* world = engine::Runtime::Current().Find<engine::PhysicsWorld>())
        world->Flush();
}

void StageGenerator::DestroyBuilt() {
    // An entity may already be gone, so each reference is tested before its object is destroyed.
    for (const engine::Ref<Entity>& ref : entities)
        if (Entity* e = ref.get())
            engine::Destroy(e->gameObject());
    entities.clear();
}

}  // namespace Gravewick
