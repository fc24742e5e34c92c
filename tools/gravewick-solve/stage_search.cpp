#include "tools/gravewick-solve/stage_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "tools/gravewick-solve/trial_pool.h"

using namespace Gravewick;

namespace {

constexpr int kLaterWait = 30;    ///< frames a later throw waits for the last one to land
constexpr double kAngleStep = 3;  ///< degrees of the coarse grid
constexpr double kPowers[] = {5, 7.5, 10, 12.5, 15, 17.5, 20, 23};
/// World units: a throw whose free flight passes no target nearer than this touches nothing
/// (a part's position is its centre, so this is about the reach of the largest part).
constexpr double kReach = 3;
/// The fewest throws a grid keeps when hardly any pass near a target.
constexpr size_t kLeastGrid = 96;

/// A partial sequence and how its play ended.
struct Node {
    std::vector<SolverThrow> throws;
    TrialResult result;
};

/// How close the free flight of `t` passes to anything worth hitting: the nearest target
/// where the play before it began or ended, zombies counting a little closer than the rest.
/// Used to try likely throws first and to leave out those that pass nothing.
double Closeness(const SolverThrow& t, const TrialResult& at) {
    const double r = t.angle() / 57.29577951308232;
    const double p = t.power();
    const engine::Vec2 g = at.gravity;
    engine::Vec2 pivot = at.pivot;
    // A pull to the left turns the thrower round, and its launch point with it.
    if (t.pullX < -1920 / 100)
        pivot.x = 2 * at.throwerX - pivot.x;
    engine::Vec2 v{static_cast<float>(std::cos(r) * p), static_cast<float>(std::sin(r) * p)};
    v = v + g * 0.1f;
    engine::Vec2 pos = v * 0.1f + g * 0.005f + pivot;
    double best = std::numeric_limits<double>::max();
    const float b = at.playArea > 0 ? at.playArea : 12.5f;
    for (int step = 0; step < 150; ++step) {
        for (const auto* targets : {&at.targetsAtStart, &at.targetsAtEnd})
            for (const SolverTarget& target : *targets) {
                const double d =
                    engine::Vec2::Distance(pos, target.position) * (target.zombie ? 0.8 : 1);
                best = std::min(best, d);
            }
        const float dt = 0.02f;
        pos = pos + v * dt;
        v = v + g * dt;
        if (pos.x < -b || pos.x >= b || pos.y < -b)
            break;
    }
    return best;
}

int KnivesIn(const std::vector<SolverThrow>& throws) {
    return static_cast<int>(std::count_if(throws.begin(), throws.end(), [](const SolverThrow& t) {
        return t.projectile == ProjectileTypes::Knife;
    }));
}

/// The throws of the coarse grid the allowance still permits after `prefix` that pass near
/// something, each drag once, likeliest first.
std::vector<SolverThrow> CoarseGrid(const Node& prefix) {
    const int knivesLeft = prefix.result.knives - KnivesIn(prefix.throws);
    const int balloonsLeft =
        prefix.result.balloons - (static_cast<int>(prefix.throws.size()) - KnivesIn(prefix.throws));
    std::vector<std::pair<double, SolverThrow>> scored;
    std::set<std::tuple<int, int, int>> drags;
    for (ProjectileTypes type : {ProjectileTypes::Knife, ProjectileTypes::Balloon}) {
        if ((type == ProjectileTypes::Knife ? knivesLeft : balloonsLeft) <= 0)
            continue;
        for (double a = 0; a < 360 - 1e-9; a += kAngleStep)
            for (double p : kPowers) {
                SolverThrow t = SolverThrow::FromAngle(type, a, p);
                t.waitFrames = prefix.throws.empty() ? 0 : kLaterWait;
                // The weakest powers round to the same shortest drag.
                if (!drags.insert({static_cast<int>(type), t.pullX, t.pullY}).second)
                    continue;
                scored.push_back({Closeness(t, prefix.result), t});
            }
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SolverThrow> out;
    for (auto& [score, t] : scored) {
        if (score > kReach && out.size() >= kLeastGrid)
            break;
        out.push_back(t);
    }
    return out;
}

/// A fine grid around the last throw of `node`: ±2° in 0.5° steps, ±1 in 0.25 steps.
std::vector<SolverThrow> FineGrid(const Node& node) {
    const SolverThrow& last = node.throws.back();
    std::vector<SolverThrow> out;
    for (int da = -4; da <= 4; ++da)
        for (int dp = -4; dp <= 4; ++dp) {
            if (da == 0 && dp == 0)
                continue;
            SolverThrow t = SolverThrow::FromAngle(last.projectile, last.angle() + da * 0.5,
                                                   last.power() + dp * 0.25);
            t.waitFrames = last.waitFrames;
            if (std::find(out.begin(), out.end(), t) == out.end() && !(t == last))
                out.push_back(t);
        }
    return out;
}

// How far a play got: more zombies dead, then more else stirred.
bool Further(const Node& a, const Node& b) {
    if (a.result.zombiesDead != b.result.zombiesDead)
        return a.result.zombiesDead > b.result.zombiesDead;
    return a.result.disturbed > b.result.disturbed;
}

// Whether the living zombies stood where they stood at the end of the other play.
bool SameZombies(const TrialResult& a, const TrialResult& b) {
    std::vector<engine::Vec2> pa, pb;
    for (const SolverTarget& t : a.targetsAtEnd)
        if (t.zombie)
            pa.push_back(t.position);
    for (const SolverTarget& t : b.targetsAtEnd)
        if (t.zombie)
            pb.push_back(t.position);
    if (pa.size() != pb.size())
        return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (engine::Vec2::Distance(pa[i], pb[i]) > 0.5f)
            return false;
    return true;
}

// Whether `node`'s last throw killed, stirred and moved no more than the play of its prefix
// did (a balloon that lifts a zombie changes the stage without killing or stirring).
bool ChangedNothing(const Node& node, const std::vector<Node>& prefixes) {
    for (const Node& prefix : prefixes)
        if (std::equal(prefix.throws.begin(), prefix.throws.end(), node.throws.begin(),
                       node.throws.end() - 1))
            return node.result.zombiesDead <= prefix.result.zombiesDead &&
                   node.result.disturbed <= prefix.result.disturbed &&
                   SameZombies(node.result, prefix.result);
    return false;
}

// Plays with the same zombies left standing in about the same places and as much stirred
// count as one when carrying the best on.
std::vector<long> Signature(const TrialResult& r) {
    std::vector<long> s{r.zombiesDead, r.disturbed};
    for (const SolverTarget& t : r.targetsAtEnd)
        if (t.zombie) {
            s.push_back(std::lround(t.position.x * 2));
            s.push_back(std::lround(t.position.y * 2));
        }
    return s;
}

class Search {
public:
    Search(const SolverStage& stage, TrialPool& pool, const SearchOptions& options)
        : stage_(stage), pool_(pool), options_(options) {}

    StageSolution Run();

private:
    /// Plays `candidates` in order in batches, stopping once a clear is found and the
    /// mission budget after it is spent (or at once with firstClear). Returns the plays.
    std::vector<Node> Play(const std::vector<std::vector<SolverThrow>>& candidates, size_t limit,
                           const std::string& purpose);
    void Spend(const std::string& purpose) {
        if (spent_.empty() || spent_.back().first != purpose)
            spent_.push_back({purpose, 0});
        ++spent_.back().second;
    }
    void Consider(const Node& node);
    bool Done() const {
        return best_ && (options_.firstClear || missionLeft_ <= 0 || !best_->result.missionRow ||
                         best_->result.missionCount() == 3);
    }

    const SolverStage& stage_;
    TrialPool& pool_;
    const SearchOptions& options_;
    std::optional<Node> best_;
    int missionLeft_ = 0;
    std::vector<std::pair<std::string, long>> spent_;
};

void Search::Consider(const Node& node) {
    if (!node.result.cleared)
        return;
    if (!best_) {
        best_ = node;
        missionLeft_ = options_.missionTrials;
        return;
    }
    const int a = node.result.missionCount(), b = best_->result.missionCount();
    if (a > b || (a == b && node.throws.size() < best_->throws.size()))
        best_ = node;
}

std::vector<Node> Search::Play(const std::vector<std::vector<SolverThrow>>& candidates,
                               size_t limit, const std::string& purpose) {
    std::vector<Node> played;
    if (Done() || limit == 0 || candidates.empty())
        return played;
    const std::vector<std::vector<SolverThrow>> requests(
        candidates.begin(),
        candidates.begin() + static_cast<long>(std::min(limit, candidates.size())));
    pool_.Run(stage_, requests, [&](size_t i, TrialResult&& result) {
        Node node{requests[i], std::move(result)};
        // Only after the first clear do further trials count against the mission budget,
        // one by one in order, so the answer is the same for any number of workers.
        if (best_)
            --missionLeft_;
        Spend(best_ ? "missions" : purpose);
        Consider(node);
        played.push_back(std::move(node));
        return !Done();
    });
    return played;
}

StageSolution Search::Run() {
    StageSolution solution;
    solution.stage = stage_;
    std::vector<Node> beam = Play({{}}, 1, "no throw");
    const TrialResult& probe = beam.front().result;
    if (!probe.refusal.empty()) {
        solution.refusal = probe.refusal;
        solution.trials = pool_.trialsRun();
        return solution;
    }
    solution.missionRow = probe.missionRow;
    if (!best_ && options_.known && !options_.known->empty()) {
        Play({*options_.known}, 1, "known throws");
        if (best_)
            missionLeft_ = 0;  // the known answer stands
    }
    const int most = std::min(options_.maxProjectiles, probe.knives + probe.balloons);
    for (int depth = 1; depth <= most && !best_; ++depth) {
        // Each carried sequence's likeliest next throws in turn.
        std::vector<std::vector<std::vector<SolverThrow>>> grids;  // by rank, then prefix
        for (const Node& prefix : beam) {
            std::vector<SolverThrow> grid = CoarseGrid(prefix);
            for (size_t i = 0; i < grid.size(); ++i) {
                if (grids.size() <= i)
                    grids.resize(i + 1);
                std::vector<SolverThrow> seq = prefix.throws;
                seq.push_back(grid[i]);
                grids[i].push_back(seq);
            }
        }
        std::vector<std::vector<SolverThrow>> candidates;
        for (auto& rank : grids)
            for (auto& seq : rank)
                candidates.push_back(std::move(seq));
        const std::string n = std::to_string(depth);
        std::vector<Node> played =
            Play(candidates, static_cast<size_t>(options_.depthTrials), n + " grid");
        if (best_) {
            // Spend what is left of the mission budget on the rest of this depth.
            if (!Done())
                Play(std::vector<std::vector<SolverThrow>>(
                         candidates.begin() +
                             static_cast<long>(std::min(candidates.size(), played.size())),
                         candidates.end()),
                     candidates.size(), "missions");
            break;
        }
        std::erase_if(played, [](const Node& n) {
            return !n.result.playable || n.result.survivorsDead > 0 || !n.result.refusal.empty();
        });
        std::stable_sort(played.begin(), played.end(), Further);
        // Fine grids around the closest misses.
        std::vector<std::vector<SolverThrow>> fine;
        for (size_t i = 0; i < played.size() && i < static_cast<size_t>(options_.beam); ++i)
            for (const SolverThrow& t : FineGrid(played[i])) {
                std::vector<SolverThrow> seq = played[i].throws;
                seq.back() = t;
                fine.push_back(std::move(seq));
            }
        std::vector<Node> refined =
            Play(fine, static_cast<size_t>(options_.refineTrials), n + " fine");
        if (best_)
            break;
        std::erase_if(refined, [](const Node& n) {
            return !n.result.playable || n.result.survivorsDead > 0 || !n.result.refusal.empty();
        });
        played.insert(played.end(), refined.begin(), refined.end());
        std::stable_sort(played.begin(), played.end(), Further);
        // A throw that changed nothing leaves the stage as its prefix was, whose next throws
        // this depth has just tried: carrying it on would try them again.
        std::erase_if(played, [&](const Node& n) { return ChangedNothing(n, beam); });
        beam.clear();
        std::set<std::vector<long>> seen;
        for (Node& n : played) {
            if (static_cast<int>(beam.size()) >= options_.beam)
                break;
            if (seen.insert(Signature(n.result)).second)
                beam.push_back(std::move(n));
        }
        if (beam.empty())
            break;
    }
    if (best_) {
        solution.clearable = true;
        solution.fewestProjectiles = static_cast<int>(best_->throws.size());
        solution.throws = best_->throws;
        solution.missions = best_->result.missions;
        solution.script = best_->result.script;
    }
    solution.trials = pool_.trialsRun();
    solution.spent = spent_;
    return solution;
}

}  // namespace

StageSolution SolveStage(const SolverStage& stage, TrialPool& pool, const SearchOptions& options) {
    return Search(stage, pool, options).Run();
}
