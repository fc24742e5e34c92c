/*
 * Runs a stage from entry to result. Awake builds the screen context and the stage and connects
 * the two, Start plays the entry story, and Update counts the clock down, kills zombies that leave
 * the field and passes touches to the thrower. Deaths and the clock start fail or clear sequences,
 * which take effect after a wait and only if the play they began in is still current and in
 * `Game`. ClearPlay and OnDisable raise `playEpoch_` to make older sequences give up. `built_`
 * tells a played stage from a bare or refused one.
 */
#include "game/play/game_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/asset_source.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template_error.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/canvas.h"
#include "game/content/character_data.h"
#include "game/content/model_manager.h"
#include "game/content/scenario_event_data.h"
#include "game/content/sound_manager.h"
#include "game/play/character.h"
#include "game/play/clear_view.h"
#include "game/play/contexts/game_master_context.h"
#include "game/play/mission_judge.h"
#include "game/play/projectile.h"
#include "game/play/stage_camera.h"
#include "game/save/player_manager.h"
#include "game/save/save_clock.h"
#include "game/save/save_error.h"
#include "game/scenario/scenario_manager.h"
#include "game/stage/map_reader.h"
#include "game/stage/stage_generator.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"

using namespace Gravewick::Contexts::Game;
using namespace Gravewick::Save;

namespace Gravewick {

using Gravewick::Contexts::Game::GameMainContext;
using Gravewick::Contexts::Game::GameMasterContext;
using Gravewick::Contexts::Game::GameScreenSetup;

namespace {

// Awake sets this reference, TryInstance fills it after a search and OnDestroy empties it.
engine::Ref<GameManager>& Kept() {
    static thread_local engine::Ref<GameManager> kept;  // one per thread, as the Runtime
    return kept;
}

// Null when there is no root or the root holds no main context. The raw pointer keeps nothing
// alive, so methods fetch it anew instead of storing it: ReplayMap replaces the root during play.
GameMainContext* Main(const std::shared_ptr<GameMasterContext>& root) {
    return root ? root->GameMain.Get().get() : nullptr;
}

// Tests a square around the world's origin, lower edge included and upper edge excluded: with b =
// 10, x = -10 is inside and x = 10 is outside. z plays no part.
bool Inside(engine::Vec3 p, float b) {
    return -b <= p.x && p.x < b && -b <= p.y && p.y < b;
}

// A touch's place in the world, on the plane of the stage.
engine::Vec3 TouchWorld(engine::Vec2 screen) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return {screen.x, screen.y, 0};
    const engine::Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {w.x, w.y, 0};
}

}  // namespace

// Returns the kept controller or searches the loaded scenes, inactive objects included. A search
// that finds nothing is not remembered, so the next call searches again.
GameManager* GameManager::TryInstance() {
    if (GameManager* kept = Kept().get())
        return kept;
    if (!engine::Runtime::HasCurrent())
        return nullptr;
    GameManager* found = engine::Runtime::Current().scenes().FindObjectOfType<GameManager>(true);
    Kept() = engine::MakeRef(found);
    return found;
}

GameManager& GameManager::Instance() {
    if (GameManager* game = TryInstance())
        return *game;
    throw std::logic_error("no game controller (GameManager) in the loaded scenes");
}

// A missing `stageGenerator` makes Awake set up a bare controller; a missing thrower or marker
// just drops its own share of the play.
void GameManager::Deserialize(engine::FieldReader& fields) {
    fields.ReadRef("stageGenerator", stageGenerator);
    fields.ReadRef("character", character);
    fields.ReadRef("contextHolder", contextHolder);
    fields.ReadRef("point_0", point_0);
    fields.ReadRef("point_1", point_1);
}

// ---- Stage entry -------------------------------------------------------------------------

void GameManager::Awake() {
    // Registered before the build, so a lookup made while the stage is being built gets this
    // controller without a search.
    Kept() = engine::MakeRef(this);
    if (!stageGenerator.get()) {
        // A bare controller (no stage to build) still holds a screen state.
        gameMasterContext = std::make_shared<GameMasterContext>(GameScreenSetup{});
    } else {
        SoundManager::PlayBackground("Game");
        built_ = BuildStage();
    }
    // Each path above has set `gameMasterContext`, which BindScreen dereferences without a test.
    // After a refused build it still connects the screen, and Awake stops behind it.
    BindScreen();
    if (!built_)
        return;
    CollectEntities();
    // Framing comes before the tutorial, whose marks are projected through the camera.
    FrameStage();
    ShowTutorial();
    // The thrower hears of a projectile choice through the connection made in BindScreen, so the
    // first choice has to come after it.
    SelectProjectile();
    engine::TraceEvent("stage_entered", {{"stage", stageId()},
                                         {"zombies", zombies.size()},
                                         {"survivors", survivors.size()},
                                         {"firstGame", PlayerManager::Instance().FirstGame}});
}

// Creates the context, hands it to the holder and then builds the map. Map, template and asset
// errors end in Refuse and a false result; other exceptions pass through to the caller.
bool GameManager::BuildStage() {
    try {
        gameMasterContext = GameMasterContext::Create();
    } catch (const MapError& e) {
        // A context from an empty setup keeps the later code free of null tests. Its stage is not
        // reported, because stageId() gives -1 while `built_` is false.
        gameMasterContext = std::make_shared<GameMasterContext>(GameScreenSetup{});
        Refuse(e.what());
        return false;
    }
    if (engine::BindingHolder* holder = contextHolder.get())
        holder->SetContext(gameMasterContext, "GameMaster");
    try {
        stageGenerator->MapGenerator();
        return true;
    } catch (const MapError& e) {
        Refuse(e.what());
    } catch (const engine::TemplateError& e) {
        Refuse(e.what());
    } catch (const engine::AssetError& e) {
        Refuse(e.what());
    }
    return false;
}

// Has to run again whenever `gameMasterContext` is replaced, as in ReplayMap, since both
// connections are tied to the signals of one particular context.
void GameManager::BindScreen() {
    stateTrace_ = gameMasterContext->GameState.changed.Connect([](const GameState& state) {
        engine::TraceEvent("game_state", {{"state", std::string(engine::EnumToName(state))}});
    });
    if (GameMainContext* main = Main(gameMasterContext)) {
        projectileChoice_ = main->OnProjectileTypeChange.Connect([this](ProjectileTypes type) {
            if (Character* thrower = character.get())
                thrower->OnProjectileTypeChange(type);
        });
    }
}

// Empties the stage for a rebuild while the scene, the controller and the thrower stay.
void GameManager::ClearPlay() {
    // Sequences of the old play end at their next check; its tweens and pause go now.
    ++playEpoch_;
    engine::KillAllTweens();
    engine::Time::SetTimeScale(1);
    // The death connections go before the entities they watch, which DestroyBuilt removes at the
    // end.
    deaths_.clear();
    zombies.clear();
    survivors.clear();
    const Character* thrower = character.get();
    // Thrown projectiles are destroyed from their topmost parent down, so no holder object is left
    // behind. One whose topmost parent is the thrower is spared, or the thrower would go with it.
    for (Projectile* thrown :
         engine::Runtime::Current().scenes().FindObjectsOfType<Projectile>(true)) {
        engine::GameObject* root = &thrown->gameObject();
        while (root->parent())
            root = root->parent();
        if (!thrower || root != &thrower->gameObject())
            engine::Destroy(*root);
    }
    stageGenerator->DestroyBuilt();
}

// Swaps the running stage for the map in `text` without reloading the scene. An empty result means
// success; otherwise it holds the reason. A text that fails the checks leaves the current play
// untouched, while a failure during the build brings the previous map back as a fresh play.
std::optional<std::string> GameManager::ReplayMap(const std::string& text,
                                                  const std::string& mapName) {
    if (!built_ || !stageGenerator.get())
        return "no stage is being played, so there is none to rebuild";
    // Checked whole before anything goes, so a refused text leaves the last stage playing.
    try {
        const MapData map = ParseMapData(text, mapName);
        CheckMapData(map, mapName, stageGenerator->KindLookup());
        // Written as a negated comparison so that NaN is refused too; `<= 0` would let it pass.
        if (!(map.CameraSize > 0))
            throw MapError("stage map \"" + mapName +
                           "\": top level: \"CameraSize\" must be above 0");
    } catch (const MapError& e) {
        return e.what();
    }
    PlayerManager& player = PlayerManager::Instance();
    const StageData* chosen = player.StageData();
    // Works on a copy of the chosen stage's row, so that only `Map` differs and the old text can
    // be put back from `previous`.
    StageData next = chosen ? *chosen : StageData{};
    const std::string previous = next.Map;
    next.Map = text;
    player.SetStageData(&next);
    player.FirstGame = false;  // the entry story played with the first build
    ClearPlay();
    // Create reads the chosen stage from the player manager, so it has to follow SetStageData.
    gameMasterContext = GameMasterContext::Create();
    if (engine::BindingHolder* holder = contextHolder.get())
        holder->SetContext(gameMasterContext, "GameMaster");
    std::optional<std::string> refusal;
    try {
        stageGenerator->MapGenerator(player.MapData(), mapName);
    } catch (const std::exception& e) {
        // A part refused what the check let through: the last good map is built again.
        refusal = e.what();
        next.Map = previous;
        player.SetStageData(&next);
        // The clock and the allowances come from the map, so the context made for the refused text
        // cannot serve the old one.
        gameMasterContext = GameMasterContext::Create();
        if (engine::BindingHolder* holder = contextHolder.get())
            holder->SetContext(gameMasterContext, "GameMaster");
        stageGenerator->MapGenerator(player.MapData(), mapName);
    }
    BindScreen();
    CollectEntities();
    // Lets LateUpdate frame the stage once more, after the new parts have been built.
    framedBuilt_ = false;
    FrameStage();
    SelectProjectile();
    engine::TraceEvent("stage_rebuilt", {{"stage", stageId()},
                                         {"zombies", zombies.size()},
                                         {"survivors", survivors.size()},
                                         {"refused", refusal.has_value()}});
    // Start does not run again for a rebuild, so the entry signal is sent directly, without a
    // story.
    GameEnter();
    return refusal;
}

void GameManager::Refuse(const std::string& why) {
    // Nothing of the stage was built; the map's author reads why.
    stageRefusal_ = why;
    engine::LogError("content error: " + why);
}

// Sorts the generator's entities into zombies and survivors, sets the counter on the screen and
// subscribes to their deaths. It appends, so the lists must be empty beforehand: they are in
// Awake, and ClearPlay empties them for a rebuild. An entity has to match both by its type value
// and by its class, otherwise it is left out.
void GameManager::CollectEntities() {
    for (const engine::Ref<Entity>& ref : stageGenerator->entities) {
        Entity* entity = ref.get();
        if (!entity)
            continue;
        if (entity->Type() == EntityType::Zombie) {
            if (auto* zombie = dynamic_cast<Zombie*>(entity))
                zombies.push_back(engine::MakeRef(zombie));
        } else if (entity->Type() == EntityType::Survivor) {
            if (auto* survivor = dynamic_cast<Survivor*>(entity))
                survivors.push_back(engine::MakeRef(survivor));
        }
    }
    int alive = 0;
    // Each comparison adds 0 or 1: three zombies with one already dead give 2.
    for (const auto& z : zombies)
        alive += z.get() && !z->IsDeath;
    if (GameMainContext* main = Main(gameMasterContext))
        main->Zombie = alive;
    for (const auto& z : zombies)
        deaths_.push_back(z->On_Death.Connect([this](Zombie&) { Zombie_On_Death(); }));
    for (const auto& s : survivors)
        deaths_.push_back(s->On_Death.Connect([this](Survivor&) { Survivor_On_Death(); }));
}

// Nothing is saved here: ClearSequence raises `TutorialCount` after a clear, so a stage that is
// left or failed does not count as learnt.
void GameManager::ShowTutorial() {
    const int id = stageId();
    if (gameMasterContext->fromFile() ||
        !TutorialContext::IsDue(id, PlayerManager::Instance().ValuesSave().TutorialCount))
        return;
    TutorialContext& tutorial = *gameMasterContext->Tutorial.Get();
    tutorial.Show = true;
    tutorial.Stage = id;
    PlaceTutorialMarks();
}

// Takes both points from the map's data instead of the live entities, so it can be repeated
// whenever the camera has been set anew. Without a canvas the marks stay as they are.
void GameManager::PlaceTutorialMarks() {
    TutorialContext& tutorial = *gameMasterContext->Tutorial.Get();
    const engine::Canvas* canvas =
        engine::Runtime::Current().scenes().FindObjectOfType<engine::Canvas>();
    if (!canvas)
        return;
    const MapData& map = stageGenerator->stage;
    if (map.CharacterPosition)
        tutorial.CharacterPosition = worldToUISpace(*canvas, map.CharacterPosition->ToVector3());
    // The strict comparison keeps the first of equals: heights 2, 5 and 5 pick the second entry.
    // Entries without a position are passed over.
    const EntityModel* highest = nullptr;
    if (map.Entities)
        for (const EntityModel& entry : *map.Entities)
            if (entry.Type == EntityType::Zombie && entry.Position &&
                (!highest || entry.Position->y > highest->Position->y))
                highest = &entry;
    if (highest) {
        const engine::Vec3 p = highest->Position->ToVector3();
        tutorial.ZombiePosition = worldToUISpace(*canvas, {p.x, p.y + 1, 0});
    }
}

// Does nothing unless the main camera carries a StageCamera. It runs after the build and again in
// the first LateUpdate, when ropes and belts have their parts.
void GameManager::FrameStage() {
    engine::Camera* camera = engine::Camera::main();
    auto* framer = camera ? camera->gameObject().GetComponent<StageCamera>() : nullptr;
    if (!framer)
        return;
    const Character* thrower = character.get();
    framer->Frame(*stageGenerator, thrower ? &thrower->gameObject() : nullptr);
    // The tutorial's pointers stand on screen points of the camera just set.
    if (gameMasterContext->Tutorial.Get()->Show)
        PlaceTutorialMarks();
}

// Knives take precedence: 0 knives and 2 balloons select the balloon, 1 and 2 the knife. With
// neither, no choice is made.
void GameManager::SelectProjectile() {
    GameMainContext* main = Main(gameMasterContext);
    if (!main)
        return;
    if (main->Knife.Get() > 0)
        main->OnKnife();
    else if (main->Balloon.Get() > 0)
        main->OnBalloon();
}

// Goes from world to screen pixels, then to canvas units around the screen's centre, then through
// the canvas's transform. On a 1920 by 1080 screen with scale factor 2, pixel (1160, 740) lies
// (200, 200) from the centre and becomes (100, 100) in canvas units.
engine::Vec3 GameManager::worldToUISpace(const engine::Canvas& canvas, engine::Vec3 worldPos) {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vec3 screen = camera ? camera->WorldToScreenPoint(worldPos) : worldPos;
    const engine::Runtime& rt = engine::Runtime::Current();
    // The canvas's space has its origin at the screen's centre, in interface units.
    const engine::Vec2 half{static_cast<float>(rt.screenWidth()) * 0.5f,
                            static_cast<float>(rt.screenHeight()) * 0.5f};
    const engine::Vec2 local = (screen.xy() - half) * (1.0f / canvas.scaleFactor());
    const engine::Vec2 world = canvas.transform().TransformPoint(local);
    return {world.x, world.y, 0};
}

// ---- Entry story -------------------------------------------------------------------------

void GameManager::Start() {
    // With `FirstGame` false, as after a replay from the pause panel, neither the story nor
    // GameEnter is run from here.
    if (!built_ || !PlayerManager::Instance().FirstGame)
        return;
    const auto& events = ModelManager::Instance().ScenarioEventDataContainer();
    // A missing event table or a map from a file gives an empty list, for which NewMethod calls
    // GameEnter directly.
    const auto rows = events && !gameMasterContext->fromFile()
                          ? events->EventsOf(EventType::Enter, stageId())
                          : std::vector<const ScenarioEventData*>{};
    // Holds a reference in place of `this`, because the story may end after the controller is
    // gone.
    NewMethod(rows, [self = engine::MakeRef(this)] {
        if (GameManager* game = self.get())
            game->GameEnter();
    });
}

// Plays a stage's story and passes `compose` along as what follows it. With no rows, or for a
// stage listed in `StageScenario`, `compose` runs at once and no reward is given. Entry and clear
// stories share that one list.
void GameManager::NewMethod(const std::vector<const ScenarioEventData*>& events,
                            std::function<void()> compose) {
    if (events.empty()) {
        compose();
        return;
    }
    // Reads the saved list, not the caller's copy. ClearSequence adds the stage to its own copy
    // before calling and saves it afterwards, so the first clear still gets its story.
    const auto played = PlayerManager::Instance().ValuesSave().StageScenario;
    if (played && std::find(played->begin(), played->end(), stageId()) != played->end()) {
        compose();
        return;
    }
    // Just the first row's scenario is started, but each row's reward is granted, as soon as Enter
    // returns and not from within `compose`.
    ScenarioManager::Enter(events.front()->ScenarioID, std::move(compose));
    for (const ScenarioEventData* row : events)
        GrantReward(*row);
}

// For fish and jewels `Value` is an amount added to the balance: 3 fish and a value of 5 make 8.
// For the other kinds it tells which item to add.
void GameManager::GrantReward(const ScenarioEventData& row) {
    PlayerManager& player = PlayerManager::Instance();
    switch (row.EventReward) {
        case EventReward::None:
            break;
        case EventReward::Fish:
            player.SetFish(player.Fish() + row.Value);
            break;
        case EventReward::Jewel:
            player.SetJewel(player.Jewel() + row.Value);
            break;
        case EventReward::Character:
            player.AddCharacter(row.Value);
            break;
        case EventReward::Costume:
            player.AddCostume(row.Value);
            break;
        case EventReward::Scenario:
            player.AddScenarios(row.Value);
            break;
    }
}

void GameManager::GameEnter() {
    engine::TraceEvent("game_enter", {{"stage", stageId()}});
    OnGameEnter.Emit();
}

// Follows the clear story, or runs at once when there is none. A missing character row costs one
// sound and a log entry; listeners are still told.
void GameManager::GameExit() {
    SoundManager::StopBackground();
    SoundManager::PlayEffect("Win");
    const auto& characters = ModelManager::Instance().CharacterDataContainer();
    const int chosen = PlayerManager::Instance().CharacterSave().Character;
    if (const CharacterData* row = characters ? characters->FindById(chosen) : nullptr)
        SoundManager::PlayEffect(row->WinSound);
    else
        engine::LogError("content error: the character table has no row with ID " +
                         std::to_string(chosen) + ", so no win sound plays");
    OnGameExit.Emit();
}

// ---- Every frame -------------------------------------------------------------------------

void GameManager::Update() {
    // A bare controller has no stage to play, only its sequences.
    if (!built_)
        return;
    const engine::Input& input = engine::Runtime::Current().input();
    // Escape toggles the pause, and OnPause ignores any state but `Game`, so the key does nothing
    // on a fail or clear panel. The focus test comes after it: a frame with both ends paused.
    if (input.GetKeyDown(engine::Key::Escape)) {
        if (gameState() == GameState::Pause)
            gameMasterContext->OnUnpause();
        else
            gameMasterContext->OnPause();
    }
    // Leaving the window pauses as the pause button does; coming back leaves it paused.
    if (input.focusLostThisFrame())
        gameMasterContext->OnPause();
    TutorialContext& tutorial = *gameMasterContext->Tutorial.Get();
    // The early return holds back the clock and the throws. It also covers the frame that closes
    // the last page, so the touch that closed it does not reach the thrower.
    if (tutorial.Show) {
        // Exactly one finger has to be down and lifting; a touch with two fingers turns no page.
        const bool released =
            input.touchCount() == 1 && input.GetTouch(0).phase == engine::TouchPhase::Ended;
        if (released || input.GetKeyDown(engine::Key::Return)) {
            tutorial.NextPage();
            engine::TraceEvent("tutorial_page",
                               {{"index", tutorial.Index.Get()}, {"show", tutorial.Show.Get()}});
        }
        return;
    }
    if (gameState() == GameState::Game)
        StepPlay();
}

void GameManager::LateUpdate() {
    // Ropes and belts build their parts before their first frame; frame the stage with them.
    if (!built_ || framedBuilt_)
        return;
    framedBuilt_ = true;
    FrameStage();
}

void GameManager::StepPlay() {
    // The clock may drop slightly below zero, which is why the test that follows is not for
    // equality.
    SetGameTime(GameTime() - static_cast<float>(engine::Time::deltaTime()));
    if (GameTime() <= 0)
        GameFail(0);
    KillZombiesOutside();
    PassTouch();
}

void GameManager::KillZombiesOutside() {
    const StageGenerator* generator = stageGenerator.get();
    if (!generator)
        return;
    // The field is centred on the world's origin, not on the camera. A CameraSize of 4 gives b =
    // 10, so a zombie at x = 10.5 dies.
    const float b = 2.5f * generator->stage.CameraSize;
    // A death may raise the clear; the list itself does not change meanwhile.
    for (size_t i = 0; i < zombies.size(); ++i) {
        Zombie* zombie = zombies[i].get();
        if (zombie && !zombie->IsDeath && !Inside(zombie->transform().position(), b))
            zombie->Death();
    }
}

void GameManager::PassTouch() {
    const engine::Input& input = engine::Runtime::Current().input();
    Character* thrower = character.get();
    if (input.touchCount() != 1 || !thrower)
        return;
    const engine::Touch& touch = input.GetTouch(0);
    // The thrower gets the touch before `isDrag` is read, so the markers go by its state after
    // this touch.
    thrower->SetAiming(touch);
    engine::GameObject* start = point_0.get();
    engine::GameObject* finger = point_1.get();
    if (!thrower->isDrag) {
        if (start)
            start->SetActive(false);
        if (finger)
            finger->SetActive(false);
        return;
    }
    const engine::Vec3 at = TouchWorld(touch.position);
    // Both markers start where the finger came down; later only the second follows it, so the pair
    // spans the drag.
    if (touch.phase == engine::TouchPhase::Began) {
        for (engine::GameObject* marker : {start, finger}) {
            if (marker) {
                marker->SetActive(true);
                marker->transform().SetPosition(at);
            }
        }
    } else if (touch.phase == engine::TouchPhase::Moved ||
               touch.phase == engine::TouchPhase::Stationary) {
        if (finger)
            finger->transform().SetPosition(at);
    }
}

// ---- Deaths and the end of the stage -----------------------------------------------------

void GameManager::Zombie_On_Death() {
    // Counts afresh instead of subtracting one, so a repeated report cannot push the number too
    // low. It relies on `IsDeath` being set before On_Death is raised; otherwise the last zombie
    // would still count as alive.
    int alive = 0;
    for (const auto& z : zombies)
        alive += z.get() && !z->IsDeath;
    if (GameMainContext* main = Main(gameMasterContext))
        main->Zombie = alive;
    if (alive == 0)
        GameClear();
}

// A single dead survivor is enough to lose; how many are left is not looked at.
void GameManager::Survivor_On_Death() {
    GameFail(kSurvivorFailDelay);
}

void GameManager::GameFail(double delay) {
    StartRoutine(FailSequence(delay));
}

// Several sequences may be waiting at once, for instance a fail and a clear. The first to pass its
// check changes the state, and the others then find it no longer `Game` and end, so a stage gets
// one result.
engine::Routine GameManager::FailSequence(double delay) {
    // Copied before the wait: if it holds 4 and OnDisable raises the member to 5 meanwhile, the
    // check below ends the sequence.
    const uint64_t epoch = playEpoch_;
    co_await engine::Wait(delay);
    if (epoch != playEpoch_ || gameState() != GameState::Game)
        co_return;
    SoundManager::StopBackground();
    SoundManager::PlayEffect("Fail_0");
    SoundManager::PlayEffect("Fail_1");
    SetGameState(GameState::Fail);
}

void GameManager::GameClear() {
    StartRoutine(ClearSequence());
}

// Runs straight through after its single wait: story or win sounds, judging, stars, state, saving.
// A story started on the way may disable this object and raise `playEpoch_`, but the check is
// already passed, so the result is still recorded. `values` and `record` are copies, edited first
// and written back later.
engine::Routine GameManager::ClearSequence() {
    const uint64_t epoch = playEpoch_;
    co_await engine::Wait(kClearDelay);
    if (epoch != playEpoch_ || gameState() != GameState::Game)
        co_return;
    PlayerManager& player = PlayerManager::Instance();
    const int id = stageId();
    Gravewick::Save::ValuesSaveData values = player.ValuesSave();
    Gravewick::Save::StageSaveData record = player.StageSaveData();
    const auto& missions = ModelManager::Instance().MissionDataContainer();
    const MissionData* row = missions ? missions->FindByStage(id) : nullptr;

    // A map from a file is judged and shown as its stage ID's would be, but it is not that
    // stage: its clear plays no story and leaves the player's progress as it was.
    const bool recorded = !gameMasterContext->fromFile();
    // With a stored count of 1, clearing stage 1 makes it 2. IsDue requires the ID to be at least
    // the count, so this cannot lower it.
    if (recorded && TutorialContext::IsDue(id, values.TutorialCount))
        values.TutorialCount = id + 1;
    const auto& events = ModelManager::Instance().ScenarioEventDataContainer();
    const auto rows = events && recorded ? events->EventsOf(EventType::Clear, id)
                                         : std::vector<const ScenarioEventData*>{};
    if (recorded) {
        if (!values.StageScenario)
            values.StageScenario.emplace();
        values.StageScenario->push_back(id);
    }
    NewMethod(rows, [self = engine::MakeRef(this)] {
        if (GameManager* game = self.get())
            game->GameExit();
    });

    int stars = 0;
    // Without a mission row there are no stars and no stage record, but the state change and the
    // progress below still happen.
    if (row) {
        const Gravewick::Save::StageClear* earlier = FindStageClear(record, id);
        // Each projectile kind is passed as the map's allowance and what is left, such as 3 and 1;
        // a map without projectiles counts as 0. `earlier` has to be used before RecordStageClear
        // changes `record`.
        const std::array<bool, 3> success = JudgeMissions(
            *row,
            ClearFacts{
                player.Character(), GameTime(),
                stageGenerator->stage.Projectile ? stageGenerator->stage.Projectile->Knife : 0,
                Main(gameMasterContext)->Knife.Get(),
                stageGenerator->stage.Projectile ? stageGenerator->stage.Projectile->Balloon : 0,
                Main(gameMasterContext)->Balloon.Get()},
            earlier);
        auto& items = gameMasterContext->GameMissionItems;
        // Bounded by both sizes, because the screen has no mission lines when its setup brought
        // none. Setting `Success` also switches the line's tint.
        for (size_t i = 0; i < success.size() && i < items.size(); ++i)
            items[i]->Success = success[i];
        Gravewick::Save::StageClear clear;
        clear.StageID = id;
        clear.ClearDate = Gravewick::Save::UtcNow();
        clear.Clear = true;
        clear.Mission = std::vector<bool>(success.begin(), success.end());
        RecordStageClear(record, std::move(clear));
        stars = CountStars(success);
        ShowStars(stars);
        if (recorded)
            player.SetStageSaveData(record);
    }
    // Comes after the stars and mission flags, so whatever reacts to the state finds them filled
    // in.
    SetGameState(GameState::Clear);
    if (recorded) {
        // Replaying an old stage keeps the progress: at 5, clearing stage 2 gives max(5, 3) = 5,
        // and clearing stage 5 gives 6.
        player.SetStage(std::max(player.Stage(), id + 1));
        player.SetValuesSave(values);
    }
    engine::TraceEvent("stage_cleared", {{"stage", id},
                                         {"stars", stars},
                                         {"gameTime", GameTime()},
                                         {"tutorialCount", values.TutorialCount}});
}

void GameManager::ShowStars(int stars) {
    // The clear panel's view is found also while its panel is hidden.
    if (ClearView* view = engine::Runtime::Current().scenes().FindObjectOfType<ClearView>(true))
        view->Star = stars;
}

// ---- State -------------------------------------------------------------------------------

float GameManager::GameTime() const {
    const GameMainContext* main = Main(gameMasterContext);
    return main ? main->GameTime.Get() : 0.f;
}

void GameManager::SetGameTime(float seconds) {
    if (GameMainContext* main = Main(gameMasterContext))
        main->GameTime = seconds;
}

GameManager::GameState GameManager::gameState() const {
    // Without a context the state reads as `Game`.
    return gameMasterContext ? gameMasterContext->GameState.Get() : GameState::Game;
}

void GameManager::SetGameState(GameState state) {
    if (gameMasterContext)
        gameMasterContext->GameState = state;
}

int GameManager::stageId() const {
    // Gives -1 until BuildStage has returned true, even though the context already knows its stage
    // during the build.
    return gameMasterContext && built_ ? gameMasterContext->stageId() : -1;
}

// Judges one mission on the present state with the same facts as ClearSequence, but tolerates a
// missing context or generator by counting their values as 0.
bool GameManager::MissionCheck(MissionType missionType, int value) const {
    const GameMainContext* main = Main(gameMasterContext);
    const StageGenerator* generator = stageGenerator.get();
    // The conditional makes a temporary optional, and binding it to a const reference keeps it
    // alive to the end of the method.
    const auto& allowance = generator ? generator->stage.Projectile : std::nullopt;
    return Gravewick::MissionCheck(
        missionType, value,
        ClearFacts{PlayerManager::Instance().Character(), GameTime(),
                   allowance ? allowance->Knife : 0, main ? main->Knife.Get() : 0,
                   allowance ? allowance->Balloon : 0, main ? main->Balloon.Get() : 0});
}

// ---- Leaving -----------------------------------------------------------------------------

void GameManager::OnDisable() {
    // The scene goes (or a story lays itself over it): the pending sequences are dropped. A
    // sequence may be the very caller that started the story, so it is not stopped here but
    // ends at its next check.
    ++playEpoch_;
    engine::KillAllTweens();
}

void GameManager::OnDestroy() {
    // Another controller may have registered itself by now, and its entry must survive this one's
    // end.
    if (Kept().get() == this)
        Kept() = {};
}

}  // namespace Gravewick
