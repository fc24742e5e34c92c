/*
 * Plays one sequence of throws through the game in a fresh runtime and records how the stage
 * ended. RunTrial loops over frames: the driver's Before decides the input and appends it to a
 * text script, the script feeds that frame, the runtime runs it, and After judges the outcome. The
 * driver moves forward from Opening through Prelude, Throwing and Settling to Done, and busyUntil_
 * holds back new input while an earlier gesture is under way. Since input is given only through
 * script lines, the script handed back holds exactly what the trial did.
 */
#include "tools/gravewick-solve/stage_trial.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/input_script.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/util/date_time.h"
#include "game/content/model_manager.h"
#include "game/play/character.h"
#include "game/play/contexts/game_main_context.h"
#include "game/play/contexts/game_master_context.h"
#include "game/play/contexts/game_mission_item_context.h"
#include "game/play/contexts/tutorial_context.h"
#include "game/play/game_manager.h"
#include "game/play/stage_jump.h"
#include "game/scenario/scenario_manager.h"
#include "game/stage/entity.h"
#include "game/stage/stage_generator.h"
#include "game/stage/survivor.h"
#include "game/stage/zombie.h"
#include "tools/gravewick-solve/shared_assets.h"

using namespace Gravewick;

namespace {

using GameState = GameManager::GameState;

constexpr double kFrame = 1.0 / 30;
constexpr int kScreenHeight = 1080;
constexpr int kTapGap = 6;          ///< frames between the taps that turn story lines and pages
constexpr int kDragMoves = 4;       ///< frames a drag moves before its release
constexpr int kThrowRecovery = 10;  ///< frames after a release before the next drag (0.3 s)
constexpr int kOpenFrames = 300;    ///< frames the stage may take to open
// Two minutes at 30 frames a second, counted from the trial's first frame and not from the start
// of the prelude.
constexpr int kPreludeFrames = 30 * 120;
constexpr float kMoved = 0.3f;  ///< world units an entity moves to count as disturbed

// A point of the screenshot-style script (top-left origin) as the input takes it.
engine::Vec2 FromScript(int x, int y) {
    // The script counts y from the top and the input from the bottom: y 100 becomes 1080 - 100 =
    // 980.
    return {static_cast<float>(x), static_cast<float>(kScreenHeight - y)};
}

// Parsed on the first call and kept for the process. If parsing throws, the static stays unset and
// the next call tries again.
int64_t TrialNowTicks() {
    static const int64_t ticks = [] {
        const auto when = engine::DateTime::Parse(kTrialNow);
        if (!when)
            throw std::logic_error(std::string("the trials' start time \"") + kTrialNow +
                                   "\" is not a date and time");
        return when->UtcTicks();
    }();
    return ticks;
}

// A failed removal is dropped into `ec`, but a failed creation throws, so the caller goes on only
// with a folder that exists.
void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
}

// The screen centre (script pixels) of the interface object named `name`, found by the same
// hit test a touch gets; none when it is not shown.
std::optional<std::pair<int, int>> ButtonPoint(engine::Runtime& rt, const char* name) {
    engine::GameObject* button = rt.scenes().Find(name);
    const auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = rt.scenes().FindObjectOfType<engine::Canvas>();
    if (!rect || !canvas)
        return std::nullopt;
    // The centre goes from the button's own space through world space into the canvas, whose
    // origin is mid-screen. On a 1920x1080 screen at scale 1, canvas point (-200, 100) is pixel
    // (760, 640), which is script point (760, 440).
    const engine::UiRect& r = rect->rect();
    const engine::Vec2 local{(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
    const engine::Vec2 world = button->transform().TransformPoint(local);
    const engine::Vec2 inCanvas = canvas->transform().InverseTransformPoint(world);
    const engine::Vec2 half{static_cast<float>(rt.screenWidth()) * 0.5f,
                            static_cast<float>(rt.screenHeight()) * 0.5f};
    const engine::Vec2 screen = inCanvas * canvas->scaleFactor() + half;
    const int x = static_cast<int>(std::lround(screen.x));
    const int y = static_cast<int>(std::lround(static_cast<float>(kScreenHeight) - screen.y));
    if (!engine::IsPointerOverUIObject(FromScript(x, y)))
        return std::nullopt;
    return std::pair{x, y};
}

// Ground and decoration count neither as targets nor as disturbed. Survivors are left out too,
// since a dead one ends the trial uncleared.
bool Aimable(EntityType type) {
    return type != EntityType::Ground && type != EntityType::Decoration &&
           type != EntityType::Survivor;
}

// Each child is a target of its own, because a throw may reach one part of an entity while passing
// far from its root. Parents come before children, and that order matters: the search compares
// zombie positions of two plays index by index.
void AddTargets(const engine::GameObject& o, bool zombie, std::vector<SolverTarget>& out) {
    out.push_back({o.transform().position().xy(), zombie});
    for (size_t i = 0; i < o.childCount(); ++i)
        AddTargets(o.child(i), zombie, out);
}

// Destroyed entities and dead zombies are skipped, so a list taken at the end of play holds only
// what still stands.
std::vector<SolverTarget> Targets(const StageGenerator& generator) {
    std::vector<SolverTarget> out;
    for (const auto& ref : generator.entities) {
        const Entity* entity = ref.get();
        if (!entity || !Aimable(entity->Type()))
            continue;
        const auto* zombie = dynamic_cast<const Zombie*>(entity);
        if (zombie && zombie->IsDeath)
            continue;
        AddTargets(entity->gameObject(), zombie != nullptr, out);
    }
    return out;
}

/// Plays one trial frame by frame, writing every input it gives as a script line first.
class TrialDriver {
public:
    // Only references are kept: the runtime, throws, setup and result must outlive the driver.
    TrialDriver(engine::Runtime& rt, const std::vector<SolverThrow>& throws,
                const TrialSetup& setup, TrialResult& result)
        : rt_(rt), throws_(throws), setup_(setup), result_(result) {}

    /// Decides the input of frame `frame` before it runs.
    void Before(int64_t frame);
    /// Judges the frame that ran; true when the trial is over.
    bool After(int64_t frame);
    const engine::InputScript& script() const { return script_; }

private:
    // Opening waits for the game's objects, Prelude taps through story and tutorial, Throwing
    // gives the drags, Settling waits for an outcome, and Done gives no more input. An empty
    // sequence goes from Prelude straight to Settling.
    enum class Phase { Opening, Prelude, Throwing, Settling, Done };

    // The whole text is parsed again after each new line, so script_ is current when RunTrial
    // feeds the same frame straight after Before.
    void Add(const std::string& line) {
        text_ += line + "\n";
        script_ = engine::InputScript::Parse(text_, "solver script");
    }
    // A tap at frame 10 blocks further input until frame 12, which leaves time for its release.
    void Tap(int64_t frame, int x, int y) {
        Add(std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y));
        busyUntil_ = frame + 2;
    }
    bool Live(GameManager& game) const;
    void BeginPlay(GameManager& game, int64_t frame);
    void Throwing(GameManager& game, int64_t frame);
    void Finish(GameManager& game);
    int DeadZombies(const GameManager& game) const;

    engine::Runtime& rt_;
    const std::vector<SolverThrow>& throws_;
    const TrialSetup& setup_;
    TrialResult& result_;
    std::string text_;
    engine::InputScript script_ = engine::InputScript::Parse("", "solver script");
    Phase phase_ = Phase::Opening;
    int64_t busyUntil_ = 0;  ///< no new input before this frame
    int64_t lastEvent_ = 0;  ///< the last release or zombie death
    size_t next_ = 0;        ///< the next throw
    bool chose_ = false;     ///< the next throw's projectile is chosen
    // Taps given to select the next throw's projectile. Two are allowed before the sequence is
    // called unplayable; the count returns to zero once the choice has taken.
    int choiceTaps_ = 0;
    int64_t waitUntil_ = -1;  ///< the next throw's drag begins here
    // The aimable entities other than zombies, with their positions when play began; Finish
    // compares against these.
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vec2>> start_;
    // Play begins when the controller says so: an entry story is opened a few frames after
    // the stage, and a drag in between is lost.
    engine::Connection entered_;
    bool playBegan_ = false;
};

// The enter event alone is not enough: a tutorial page or a running story still needs taps to turn
// it, and the thrower must be active for a drag to count.
bool TrialDriver::Live(GameManager& game) const {
    if (!playBegan_ || game.gameMasterContext->Tutorial.Get()->Show.Get())
        return false;
    if (rt_.scenes().FindObjectOfType<ScenarioManager>())
        return false;
    const Character* thrower = game.character.get();
    return thrower && thrower->gameObject().activeInHierarchy() &&
           game.gameState() == GameState::Game;
}

// Records the stage once, before the first throw. The search estimates free flights from this
// pivot, gravity and target list, so they must describe the stage untouched.
void TrialDriver::BeginPlay(GameManager& game, int64_t frame) {
    phase_ = throws_.empty() ? Phase::Settling : Phase::Throwing;
    lastEvent_ = frame;
    const StageGenerator& generator = *game.stageGenerator;
    const Character& thrower = *game.character;
    const engine::Vec2 pivot = thrower.pivot ? thrower.pivot->transform().position().xy()
                                             : thrower.transform().position().xy();
    result_.throwerX = thrower.transform().position().x;
    // A negative x scale means the thrower is turned round, so the pivot is mirrored back: thrower
    // at x 2 and pivot at 1.5 give 2 * 2 - 1.5 = 2.5. The search mirrors it again for pulls to the
    // left.
    result_.pivot = thrower.transform().localScale().x < 0
                        ? engine::Vec2{2 * result_.throwerX - pivot.x, pivot.y}
                        : pivot;
    // The distance from the middle to the side at which the search stops a flight: a camera size
    // of 5 gives 12.5.
    result_.playArea = 2.5f * generator.stage.CameraSize;
    result_.gravity = engine::Physics2D::gravity();
    result_.targetsAtStart = Targets(generator);
    // Zombies are left out because their deaths are counted separately. Only an entity's root
    // position is kept, not those of its children.
    for (const auto& ref : generator.entities)
        if (const Entity* e = ref.get(); e && Aimable(e->Type()) && e->Type() != EntityType::Zombie)
            start_.push_back({engine::MakeRef(&e->gameObject()), e->transform().position().xy()});
}

// The phases fall through, so a single call can leave Opening, find play live and give the first
// drag, all in one frame.
void TrialDriver::Before(int64_t frame) {
    if (frame < busyUntil_ || phase_ == Phase::Done)
        return;
    GameManager* game = GameManager::TryInstance();
    if (phase_ == Phase::Opening) {
        // The manager can exist before its parts do. The later phases use the context, generator
        // and thrower unchecked, so the driver waits for all of them here.
        if (!game || !game->gameMasterContext || !game->stageGenerator || !game->character)
            return;
        entered_ = game->OnGameEnter.Connect([this] { playBegan_ = true; });
        phase_ = Phase::Prelude;
    }
    if (phase_ == Phase::Prelude) {
        if (Live(*game)) {
            BeginPlay(*game, frame);
        } else {
            // The entry story's lines and the tutorial's pages turn on a release.
            Tap(frame, 960, 540);
            // Replaces the shorter hold set by Tap: after a tap at frame 100 the next comes at
            // 106.
            busyUntil_ = frame + kTapGap;
            return;
        }
    }
    if (phase_ == Phase::Throwing)
        Throwing(*game, frame);
}

// Gives at most one tap or drag per call; the next step is decided on a later frame, once
// busyUntil_ has passed.
void TrialDriver::Throwing(GameManager& game, int64_t frame) {
    if (next_ >= throws_.size()) {
        phase_ = Phase::Settling;
        return;
    }
    const SolverThrow& t = throws_[next_];
    auto& screen = *game.gameMasterContext->GameMain.Get();
    const int left =
        t.projectile == ProjectileTypes::Knife ? screen.Knife.Get() : screen.Balloon.Get();
    // Having none of the projectile left makes the sequence unplayable. If the game has merely
    // left its playing state, the sequence stays playable and the remaining throws are dropped.
    if (left <= 0 || game.gameState() != GameState::Game) {
        result_.playable = left > 0;
        phase_ = Phase::Settling;
        return;
    }
    if (!chose_) {
        if (screen.ProjectileType.Get() != t.projectile) {
            const auto at = ButtonPoint(
                rt_, t.projectile == ProjectileTypes::Knife ? "KnifeButton" : "BalloonButton");
            if (!at) {
                result_.playable = false;
                phase_ = Phase::Settling;
                return;
            }
            if (++choiceTaps_ > 2) {  // the button does not take the choice
                result_.playable = false;
                phase_ = Phase::Settling;
                return;
            }
            Tap(frame, at->first, at->second);
            return;  // chosen on the release; looked at again after it
        }
        chose_ = true;
        choiceTaps_ = 0;
        // The wait starts once the projectile is selected. After a drag at frame 100, released at
        // 105 and recovered at 115, a throw of the same projectile with waitFrames 30 begins its
        // drag at 145.
        waitUntil_ = frame + t.waitFrames;
    }
    if (frame < waitUntil_)
        return;
    // The drag is centred on the screen, or moved off the interface when its start is on it.
    static constexpr std::pair<int, int> kCentres[] = {
        {960, 540}, {960, 640}, {960, 440}, {760, 540}, {1160, 540}, {760, 640}, {1160, 640}};
    for (const auto& [cx, cy] : kCentres) {
        // Half the pull lies on each side of the centre. A pull of (301, 100) around (960, 540)
        // starts at (1110, 490) and ends at (809, 590); the end is derived from the start, so
        // halving an odd pull loses no length.
        const int x0 = cx + t.pullX / 2;
        const int y0 = cy - t.pullY / 2;
        if (engine::IsPointerOverUIObject(FromScript(x0, y0)))
            continue;
        const int x1 = x0 - t.pullX;
        const int y1 = y0 + t.pullY;
        std::ostringstream line;
        line << frame << " drag " << x0 << " " << y0 << " " << x1 << " " << y1 << " " << kDragMoves;
        Add(line.str());
        const int64_t release = frame + kDragMoves + 1;
        busyUntil_ = release + kThrowRecovery;
        // This lies ahead of the current frame, so the settling time counts from the end of the
        // recovery and not from the start of the drag.
        lastEvent_ = busyUntil_;
        ++next_;
        chose_ = false;
        return;
    }
    // The interface covers the start of the drag at every centre tried, so this throw cannot be
    // given.
    result_.playable = false;
    phase_ = Phase::Settling;
}

// A zombie whose object is already destroyed counts as dead, just like one marked so.
int TrialDriver::DeadZombies(const GameManager& game) const {
    int dead = 0;
    for (const auto& z : game.zombies)
        dead += !z.get() || z->IsDeath;
    return dead;
}

bool TrialDriver::After(int64_t frame) {
    GameManager* game = GameManager::TryInstance();
    // Failing to open or to begin play is a refusal of the stage, which ends the whole search; a
    // throw that cannot be given only makes its own sequence unplayable.
    if (phase_ == Phase::Opening && frame > kOpenFrames) {
        result_.refusal =
            "the game scene did not open within " + std::to_string(kOpenFrames) + " frames";
        return true;
    }
    if (phase_ == Phase::Prelude && frame > kPreludeFrames) {
        result_.refusal = "play did not begin within " + std::to_string(kPreludeFrames) +
                          " frames of taps through the story and the tutorial";
        return true;
    }
    if (phase_ == Phase::Opening || phase_ == Phase::Prelude)
        return false;
    // The game has gone away after play began: the trial stops without Finish, so no ending and no
    // script are recorded.
    if (!game || !game->gameMasterContext)
        return true;
    const int dead = DeadZombies(*game);
    if (dead != result_.zombiesDead) {
        result_.zombiesDead = dead;
        // lastEvent_ may still lie in the future after a release, and a death during the recovery
        // must not pull it back.
        lastEvent_ = std::max(lastEvent_, frame);
    }
    int survivorsDead = 0;
    for (const auto& s : game->survivors)
        survivorsDead += !s.get() || s->IsDeath;
    const GameState state = game->gameState();
    // Gives up only after the last throw and a quiet spell: with settleSeconds at 5, about 150
    // frames without a release or a death. Once every zombie is dead it no longer applies, and the
    // trial waits for the game's own verdict.
    const bool idle = phase_ == Phase::Settling &&
                      static_cast<double>(frame - lastEvent_) * kFrame > setup_.settleSeconds &&
                      dead < static_cast<int>(game->zombies.size());
    if (survivorsDead > 0 || state == GameState::Clear || state == GameState::Fail || idle) {
        result_.survivorsDead = survivorsDead;
        // A clear in the same frame as a survivor's death does not count as cleared.
        result_.cleared = state == GameState::Clear && survivorsDead == 0;
        Finish(*game);
        return true;
    }
    return false;
}

void TrialDriver::Finish(GameManager& game) {
    phase_ = Phase::Done;
    result_.zombies = static_cast<int>(game.zombies.size());
    result_.timeLeft = game.GameTime();
    if (const StageGenerator* generator = game.stageGenerator.get()) {
        result_.targetsAtEnd = Targets(*generator);
        if (generator->stage.Projectile) {
            // This is the stage's full allowance, not what is left after the throws; the search
            // subtracts the throws already made itself.
            result_.knives = generator->stage.Projectile->Knife;
            result_.balloons = generator->stage.Projectile->Balloon;
        }
    }
    for (const auto& [object, at] : start_) {
        const engine::GameObject* o = object.get();
        // Adds one for each object that is gone or has moved more than kMoved: from (1, 1) to
        // (1.4, 1) counts, to (1.2, 1) does not.
        result_.disturbed +=
            !o || engine::Vec2::Distance(o->transform().position().xy(), at) > kMoved;
    }
    const auto& missions = ModelManager::Instance().MissionDataContainer();
    // Without a mission row the search has nothing further to gain and stops at its first clear.
    result_.missionRow = missions && missions->FindByStage(game.stageId());
    // Successes are copied only for a clear, and only as many as both lists hold.
    if (result_.cleared) {
        const auto& items = game.gameMasterContext->GameMissionItems;
        for (size_t i = 0; i < items.size() && i < result_.missions.size(); ++i)
            result_.missions[i] = items[i]->Success.Get();
    }
    result_.script = text_;
}

}  // namespace

int TrialResult::missionCount() const {
    return static_cast<int>(std::count(missions.begin(), missions.end(), true));
}

// The runtime is new for each trial and its data folder is emptied first, so saves from an earlier
// trial do not carry over. Trials running at the same time therefore need different data folders.
TrialResult RunTrial(const SolverStage& stage, const std::vector<SolverThrow>& throws,
                     const TrialSetup& setup) {
    TrialResult result;
    EmptyFolder(setup.runtime.dataDir);
    engine::Runtime rt;
    Gravewick::PrepareRuntime(rt, setup.runtime);
    // The same content as PrepareRuntime's source, read once for every trial of the process.
    auto assets = std::make_shared<engine::LayeredAssetSource>();
    assets->Add(SharedAssets::Over(setup.runtime.contentDir));
    rt.SetAssetSource(assets);
    // The clock and the random numbers as the program takes them from --now and --seed.
    rt.clock().Pin(TrialNowTicks(), 0, /*followFrames=*/true);
    rt.random().Seed(kTrialSeed);
    rt.scenes().CreateScene("Empty");
    std::string refused;
    // The reason may arrive during a later frame, so `refused` is captured by reference and looked
    // at after each frame.
    Gravewick::StartStageJump({stage.stage, stage.mapPath},
                              [&refused](const std::string& why) { refused = why; });
    TrialDriver driver(rt, throws, setup, result);
    while (true) {
        // The number of the frame about to run. Before must write its line under this number ahead
        // of Feed, or the input would miss its frame.
        const int64_t frame = rt.time().frameCount + 1;
        driver.Before(frame);
        driver.script().Feed(frame, rt.input());
        rt.Frame(kFrame);
        // Looked at before After, so the reason given by the stage jump wins over the general
        // message about the scene not opening in time.
        if (!refused.empty()) {
            result.refusal = refused;
            break;
        }
        if (driver.After(frame))
            break;
    }
    result.frames = rt.time().frameCount;
    return result;
}
