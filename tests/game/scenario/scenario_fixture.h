/*
 * Sets up a small running lobby with a player, a sound table and a bare story scene, so that
 * scenarios can be played without the real content or any drawing. The constructor wires the
 * runtime; a test then fills the talk table with SetLines, calls ScenarioManager::Enter and moves
 * time on with the frame helpers. The reading helpers look the manager up anew on each call,
 * because its scene comes and goes. All of it shares one Runtime and one fixed frame length, so
 * waits can be checked as exact frame counts.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/render/graphics_server.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "engine/ui/text.h"
#include "game/content/model_manager.h"
#include "game/content/sound_manager.h"
#include "game/save/player_manager.h"
#include "game/save/save_storage.h"
#include "game/scenario/register_scenario_components.h"
#include "game/scenario/scenario_manager.h"
#include "tests/engine/audio/audio_fixture.h"
#include "tests/game/save/save_test_support.h"

namespace scenario_test {

// A bare story scene: the same parts the content's scene has, without pictures.
constexpr const char* kScene = R"({"name":"Scenario","objects":[
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Background","components":[{"type":"Image"}]},
    {"name":"Portrait","rect":{"anchor":[1,0],"pivot":[0.5,0],"size":[10,10]},
     "components":[{"type":"Image","enabled":false}]},
    {"name":"Line","rect":{"size":[1600,200]},"components":[{"type":"Text","size":40}]},
    {"name":"Name","rect":{"size":[400,80]},"components":[{"type":"Text","size":40}]},
    {"name":"Next","active":false}]},
  {"name":"ScenarioManager","components":[{"type":"ScenarioManager","context":"Canvas/Line",
    "image":"Canvas/Portrait","background":"Canvas/Background","name":"Canvas/Name",
    "next":"Canvas/Next"}]}]})";

// Sets just the fields that every line needs. Portrait, Background, BGM and Effect keep their
// defaults, and a test that wants them fills them in on the returned row.
inline Gravewick::ScenarioTalkData Line(int id, int order, std::string text, float speed = 0.05f) {
    Gravewick::ScenarioTalkData row;
    row.ID = id;
    row.Order = order;
    row.Context = std::move(text);
    row.TypingSpeed = speed;
    return row;
}

/// A running "Lobby" scene (a camera object, a panel and a root that starts switched off),
/// a new player's saves, a sound table with "Lobby", "Scenario" and "Sting", and the scene
/// "Scenario" served from kScene. Frames are 0.05 s, one typing step of the usual speed.
class ScenarioTest : public ::testing::Test {
protected:
    // Tests turn times into frame counts with this: the 0.3 s pause between lines is 6 frames and
    // the 2 s ending is 40.
    static constexpr double kFrame = 0.05;

    ScenarioTest() {
        engine::RegisterRenderComponents(rt.registry());
        engine::RegisterUiComponents(rt.registry());
        Gravewick::RegisterScenarioComponents(rt.registry());
        Gravewick::Save::ConfigureSaves(rt, save_test::kKey, folder.path());

        // The keys are the written form of the references in the sound table below:
        // "audio:lobby.wav" is {"audio", "lobby.wav"}. A clip added to one needs its match in the
        // other.
        auto assets = std::make_shared<audio_test::MemoryAssets>();
        for (const char* clip : {"audio:lobby.wav", "audio:scenario.wav", "audio:sting.wav"})
            assets->files[clip] = audio_test::MakeWav();
        rt.SetAssetSource(assets);
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        rt.Get<engine::AudioServer>().UseBackend(std::move(backend));
        scene = engine::Template::Parse("test:scenario.json", kScene);
        // The flag is read on each request, so a test can clear serveScene after construction to
        // play the case of a scene that cannot be found.
        rt.scenes().SetSceneProvider([this](std::string_view name) {
            return name == "Scenario" && serveScene ? scene : nullptr;
        });

        lobby = &rt.scenes().CreateScene("Lobby");
        panel = &lobby->CreateObject("LobbyPanel");
        hidden = &lobby->CreateObject("HiddenPanel");
        // Off before any scenario starts, so tests can tell restoring the earlier state from
        // simply switching everything on.
        hidden->SetActive(false);
        baking = &lobby->CreateObject("BakingCamera");

        auto sounds = std::make_shared<Gravewick::SoundDataContainer>();
        sounds->ListItem = {{{}, "Lobby", {"audio", "lobby.wav"}},
                            {{}, "Scenario", {"audio", "scenario.wav"}},
                            {{}, "Sting", {"audio", "sting.wav"}}};
        Gravewick::ModelManager::Instance().SetSoundDataContainer(sounds);
        Gravewick::Save::PlayerManager::Instance().WriteNewPlayer();
        // Comes last, once the backend, the clips and the sound table are in place. This is the
        // track that a scenario has to give back.
        Gravewick::SoundManager::PlayBackground("Lobby");
    }

    // A scenario left playing must not hand its completion to the next test.
    ~ScenarioTest() override { Gravewick::ScenarioManager::Completed = nullptr; }

    // Builds a new table on each call, so rows from an earlier call are gone. Call it before
    // Enter.
    void SetLines(std::vector<Gravewick::ScenarioTalkData> rows) {
        auto talk = std::make_shared<Gravewick::ScenarioTalkDataContainer>();
        talk->ListItem = std::move(rows);
        Gravewick::ModelManager::Instance().SetScenarioTalkDataContainer(talk);
    }
    /// A picture `w` × `h` pixels under `ref`, without pixels (nothing is drawn here).
    void AddPicture(const std::string& ref, float w, float h) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->width = w;
        sprite->height = h;
        rt.Get<engine::GraphicsServer>().sprites().Add(engine::AssetRef::Parse(ref), sprite);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Frame(kFrame);
    }
    /// Runs frames until `done` holds, at most `limit`; the number run.
    template <class Predicate>
    int FramesUntil(Predicate done, int limit = 400) {
        // The condition is tested before each frame: one that already holds gives 0. A result
        // equal to the limit may mean that it never held, so callers check the state or the count
        // afterwards. The default limit is 20 s of game time.
        int n = 0;
        while (!done() && n < limit) {
            rt.Frame(kFrame);
            ++n;
        }
        return n;
    }
    /// A press in one frame and its release in the next.
    void Tap() {
        // Returns after the frame that handled the release, so a count started next measures from
        // the release. The whole tap takes 0.1 s.
        rt.input().PushPointer(engine::PointerAction::Down, {960, 540});
        rt.Frame(kFrame);
        rt.input().PushPointer(engine::PointerAction::Up, {960, 540});
        rt.Frame(kFrame);
    }

    // Null before the story scene is loaded and again after it is unloaded, so a test that
    // dereferences it must know the scene is up.
    Gravewick::ScenarioManager* Manager() const {
        return rt.scenes().FindObjectOfType<Gravewick::ScenarioManager>(true);
    }
    engine::Text* LineText() const {
        auto* m = Manager();
        return m ? m->context.get() : nullptr;
    }
    std::string Shown() const {
        auto* m = Manager();
        return m && m->context ? m->context->text() : std::string("<no scenario>");
    }
    int Visible() const {
        auto* text = LineText();
        // The value -2 is no character count, so a missing text cannot pass for a line at 0
        // characters.
        return text ? text->maxVisibleCharacters() : -2;
    }
    bool ScenarioLoaded() const { return rt.scenes().GetSceneByName("Scenario") != nullptr; }
    std::string Music() { return Gravewick::SoundManager::GetBackground(); }

    // Mutable so that the const helpers above can use it as a non-const Runtime.
    mutable engine::Runtime rt;
    save_test::TempFolder folder;
    std::shared_ptr<const engine::Template> scene;
    bool serveScene = true;
    // These objects belong to the lobby scene; the pointers just observe them. Coming back from a
    // scenario destroys baking, so hold a Ref to it if it is needed after that.
    engine::Scene* lobby = nullptr;
    engine::GameObject* panel = nullptr;
    engine::GameObject* hidden = nullptr;
    engine::GameObject* baking = nullptr;
};

}  // namespace scenario_test
