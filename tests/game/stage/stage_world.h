/*
 * Sets up a complete stage world in memory that test fixtures inherit from. The constructor
 * registers the components, fills the memory assets with templates, tables and generated sounds,
 * opens a scene and installs a silent audio backend. A test then places objects with Spawn or
 * builds a map with Generator, moves time forward with Frames and asks Played what was heard. The
 * sound table goes into the ModelManager singleton, so that part is shared state that each new
 * world replaces.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/physics/physics_components.h"
#include "engine/render/register_render_components.h"
#include "game/content/model_manager.h"
#include "game/content/table_reader.h"
#include "game/play/register_play_components.h"
#include "game/stage/register_stage_components.h"
#include "game/stage/stage_generator.h"
#include "tests/engine/audio/audio_fixture.h"

namespace stage_test {

// Small templates for the stage tests: a crate, a decoration, a ground, two zombies (with and
// without an animator), a survivor and a knife.
constexpr const char* kCrate = R"({"name":"Crate","components":[
  {"type":"Rigidbody2D","mass":1},{"type":"BoxCollider2D","size":[1,1]},
  {"type":"SortingGroup","sortingLayer":"Default"},{"type":"Object","key":"Crate"}]})";
// Has neither a body nor a collider, so physics never touches it.
constexpr const char* kBush = R"({"name":"Bush","components":[
  {"type":"SortingGroup"},{"type":"Decoration","key":"Bush"}]})";
// Holds no outline of its own; a map entry has to supply it through "Points".
constexpr const char* kGround = R"({"name":"Ground","tag":"Ground","components":[
  {"type":"SortingGroup","sortingLayer":"Ground"},{"type":"Ground","key":"Ground_A"},
  {"type":"SplineShape","borderWidth":0.2}]})";
// "Death" can be entered from any state by its trigger, and no transition leads out of it, so an
// object that has died stays in that state.
constexpr const char* kDeathController =
    R"({"default":"Idle","states":{"Idle":{"loop":true},"Death":{"length":0.5}},)"
    R"("transitions":[{"from":"Any","trigger":"Death","to":"Death"}]})";
// Writes a zombie with its sprite, and on request its animator, on a child called Body, so code
// that looks only at the root object finds neither. Gravity is off, which keeps a zombie where it
// was spawned. The key is pasted into the JSON as it is and must not need escaping.
inline std::string ZombieTemplate(const std::string& key, int soundType, bool animator) {
    std::string body = R"({"type":"SpriteRenderer"})";
    if (animator)
        body += std::string(R"(,{"type":"Animator","controller":)") + kDeathController + "}";
    return R"({"name":")" + key + R"(","tag":"Zombie","components":[
      {"type":"Rigidbody2D","gravityScale":0},{"type":"BoxCollider2D","size":[0.6,1.4]},
      {"type":"SortingGroup"},{"type":"Zombie","key":")" +
           key + R"(","SoundType":)" + std::to_string(soundType) +
           R"(}],"children":[{"name":"Body","components":[)" + body + "]}]}";
}
// Sets no gravity scale, unlike the zombie and the knives, so a survivor falls unless the test
// turns gravity off.
inline std::string SurvivorTemplate() {
    // The literal is made a std::string first, because the controller is a plain character pointer
    // and two pointers cannot be joined with +.
    return std::string(R"({"name":"Survivor","tag":"Survivor","components":[
      {"type":"Rigidbody2D"},{"type":"BoxCollider2D","size":[0.6,1.4]},
      {"type":"SortingGroup"},{"type":"Survivor","key":"Survivor_A"}],
      "children":[{"name":"Body","components":[{"type":"SpriteRenderer"},
        {"type":"Animator","controller":)") +
           kDeathController + "}]}]}";
}
/// A knife-tagged body whose collider sits on an untagged child: the zombie rule looks at the
/// collider's object, the survivor rule at the body's.
constexpr const char* kKnifeWithUntaggedBlade = R"({"name":"Knife","tag":"Knife","components":[
  {"type":"Rigidbody2D","gravityScale":0}],
  "children":[{"name":"Blade","components":[{"type":"BoxCollider2D","size":[0.4,0.4]}]}]})";
// Here the collider sits on the tagged object itself, so looking at the collider or at the body
// gives the same tag.
constexpr const char* kKnife = R"({"name":"Knife","tag":"Knife","components":[
  {"type":"Rigidbody2D","gravityScale":0},{"type":"BoxCollider2D","size":[0.4,0.4]}]})";

// Rows name only an ID and a template. The knives are not listed, so a map cannot place them;
// tests spawn them directly by reference.
constexpr const char* kEntityTable = R"({"ListItem":[
  {"ID":0,"entity":"t/crate.json"},{"ID":1,"entity":"t/bush.json"},
  {"ID":2,"entity":"t/ground.json"},{"ID":3,"entity":"t/zombie.json"},
  {"ID":4,"entity":"t/zombie_plain.json"},{"ID":5,"entity":"t/survivor.json"}]})";

/// A headless world with the stage's templates, entity table, sound table and a silent
/// sound backend that records what plays.
class StageWorld {
public:
    StageWorld() {
        engine::RegisterRenderComponents(rt.registry());
        engine::RegisterPhysicsComponents(rt.registry());
        Gravewick::RegisterStageComponents(rt.registry());
        Gravewick::RegisterPlayComponents(rt.registry());
        // Files are stored under "folder:path", the same form an asset reference has as text. The
        // table asked for as {"game", "EntityDataContainer.json"} is therefore found under
        // "game:EntityDataContainer.json".
        auto& f = assets->files;
        f["game:t/crate.json"] = kCrate;
        f["game:t/bush.json"] = kBush;
        f["game:t/ground.json"] = kGround;
        f["game:t/zombie.json"] = ZombieTemplate("Zombie_A", 0, true);
        f["game:t/zombie_plain.json"] = ZombieTemplate("Zombie_B", 2, false);
        f["game:t/survivor.json"] = SurvivorTemplate();
        f["game:t/knife.json"] = kKnife;
        f["game:t/knife_blade.json"] = kKnifeWithUntaggedBlade;
        f["game:EntityDataContainer.json"] = kEntityTable;
        for (const char* key :
             {"Death_Zombie_0", "Death_Zombie_1", "Death_Grand", "Fail_0", "Fail_1"})
            f[std::string("audio:") + key + ".wav"] = audio_test::MakeWav();
        rt.SetAssetSource(assets);
        rt.scenes().CreateScene("Game");

        auto backend = std::make_unique<engine::SilentAudioBackend>();
        // The plain pointer has to be taken before the move, which leaves the unique_ptr empty.
        // The audio server owns the backend from then on, and this pointer is only for reading its
        // events.
        silent = backend.get();
        rt.Get<engine::AudioServer>().UseBackend(std::move(backend));
        // Maps each sound key to the wave file of the same name that was added to the assets
        // above. The two key lists must agree, or a sound would point at a file that does not
        // exist.
        auto sounds = std::make_shared<Gravewick::SoundDataContainer>();
        for (const char* key :
             {"Death_Zombie_0", "Death_Zombie_1", "Death_Grand", "Fail_0", "Fail_1"})
            sounds->ListItem.push_back({{}, key, {"audio", std::string(key) + ".wav"}});
        Gravewick::ModelManager::Instance().SetSoundDataContainer(sounds);
    }

    // Reads straight from the memory assets and not through the runtime. Generator() calls it for
    // each generator it makes.
    std::shared_ptr<const Gravewick::EntityDataContainer> EntityTable() {
        return Gravewick::LoadTable<Gravewick::EntityDataContainer>(
            *assets, {"game", "EntityDataContainer.json"});
    }
    /// A generator holding the entity table, on an object of its own.
    Gravewick::StageGenerator& Generator() {
        auto& g = rt.scenes()
                      .activeScene()
                      .CreateObject("StageGenerator")
                      .AddComponent<Gravewick::StageGenerator>();
        g.entityDataContainer = EntityTable();
        return g;
    }
    // Takes the reference as text, such as "game:t/knife.json", so a test can place templates that
    // the entity table does not list.
    engine::GameObject& Spawn(const std::string& ref, engine::Vec3 at) {
        return engine::Instantiate(*rt.LoadTemplate(engine::AssetRef::Parse(ref)), at, 0);
    }
    /// How often the effect `key` was played.
    int Played(const std::string& key) const {
        // A comparison that holds counts as 1. All three parts must match, so only effects that
        // were started are counted, and for "Fail_0" the clip has to be exactly
        // "audio:Fail_0.wav".
        int n = 0;
        for (const auto& e : silent->events())
            n += e.channel == "effect" && e.action == "play" && e.clip == "audio:" + key + ".wav";
        return n;
    }
    // Steps of 1/30 s, so 30 frames are one second of game time; tests work out their delays from
    // this.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(1.0 / 30);
    }

    engine::Runtime rt;
    std::shared_ptr<audio_test::MemoryAssets> assets = std::make_shared<audio_test::MemoryAssets>();
    // Does not own the backend, and is valid only while the runtime's audio server keeps it.
    engine::SilentAudioBackend* silent = nullptr;
};

}  // namespace stage_test
