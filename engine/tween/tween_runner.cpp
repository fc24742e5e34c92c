/*
 * Advances pooled tweens and sequences and writes their values to transforms or through setters.
 * Each frame Advance hands the elapsed time to Step, which waits out the delay, captures start
 * values in Startup and lets Goto turn the time into a cycle and a progress for Apply and Write.
 * For a sequence, Goto calls EvaluateSequence instead, which drives the nested records through
 * Goto again. User callbacks may add or stop tweens in the middle of this, so ending a tween just
 * marks its record Dead, and the code checks the state again after callbacks. Collect releases
 * dead slots once depth_ is back to 0, which keeps references and indices valid during a step.
 */
#include "engine/tween/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/runtime.h"

namespace engine {

using tween_detail::Channel;
using tween_detail::kNoRecord;
using tween_detail::State;

namespace tween_detail {

// The endless marker is negative, so it has to be tested before the clamp, which treats other
// counts below 1 as one cycle. Three cycles of 2 s give 6 s.
double TweenRecord::TotalDuration() const {
    if (loops == kEndlessLoops)
        return std::numeric_limits<double>::infinity();
    return std::max(loops, 1) * duration;
}

}  // namespace tween_detail

namespace {

void RequireSeconds(double seconds, const char* what) {
    // NaN compares false with 0, so the finite test is what rejects it.
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument(std::string("tween: ") + what +
                                    " must be a finite number of seconds >= 0, got " +
                                    std::to_string(seconds));
}

// Frame times are sums of inexact steps (1/30 s); a time this close to a mark counts as there.
constexpr double kTimeSlack = 1e-9;

// The signed difference b − a in (−180, 180].
float DeltaAngle(float a, float b) {
    // fmod keeps the sign of its dividend, so d lies strictly between −360 and 360 and one
    // correction is enough. From 350 to 10: −340 becomes 20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180)
        d -= 360;
    else if (d <= -180)
        d += 360;
    return d;
}

}  // namespace

void TweenRunner::AnimateFrame() {
    const TimeState& t = Runtime::Current().time();
    Advance(t.deltaTime, t.unscaledDeltaTime);
}

// Taking the count up front leaves out tweens that callbacks append during the loop. Indexing is
// needed because such an append may reallocate active_.
void TweenRunner::Advance(double scaledSeconds, double unscaledSeconds) {
    ++depth_;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active_[i];
        const Record& r = records_[index];
        // A nested record can still be listed here until the next Collect; stepping it as well
        // would move it twice.
        if (!r.live() || r.nested)
            continue;
        Step(index, r.unscaled ? unscaledSeconds : scaledSeconds);
    }
    --depth_;
    Collect();
}

int TweenRunner::Kill(const Object& target, bool complete) {
    int count = 0;
    ++depth_;
    // Searches the whole pool, not active_, because Collect drops nested tweens from active_ and
    // they must be found too.
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        if (records_[i].live() && records_[i].target.BelongsTo(&target)) {
            Finish(static_cast<uint32_t>(i), complete);
            ++count;
        }
    }
    --depth_;
    Collect();
    return count;
}

int TweenRunner::KillAll(bool complete) {
    int count = 0;
    ++depth_;
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t index = active_[i];
        // Nested records are passed over and not counted: their sequence drives them and releases
        // them along with itself.
        if (records_[index].live() && !records_[index].nested) {
            Finish(index, complete);
            ++count;
        }
    }
    --depth_;
    Collect();
    return count;
}

// Filters by state because a callback may ask during a step, when dead records are still listed.
size_t TweenRunner::activeCount() const {
    size_t count = 0;
    for (uint32_t index : active_)
        if (records_[index].live() && !records_[index].nested)
            ++count;
    return count;
}

Tween TweenRunner::AddValueTween(TweenTarget target, int dims, std::function<void(float*)> get,
                                 std::function<void(const float*)> set, std::array<float, 4> end,
                                 double seconds) {
    // The arguments are checked before Allocate, so a rejected call leaves no half-filled record
    // in the pool.
    if (dims < 1 || dims > 4)
        throw std::invalid_argument("tween: a value tween has 1 to 4 components, got " +
                                    std::to_string(dims));
    if (!get || !set)
        throw std::invalid_argument("tween: a value tween needs both a getter and a setter");
    const uint32_t index = Allocate(seconds);
    Record& r = records_[index];
    r.channel = Channel::Custom;
    r.dims = static_cast<uint8_t>(dims);
    r.to = end;
    r.target = std::move(target);
    r.get = std::move(get);
    r.set = std::move(set);
    return Tween(this, index, r.generation);
}

Tween TweenRunner::AddTransformTween(Transform& transform, TransformChannel channel,
                                     std::array<float, 4> end, double seconds, RotateMode mode) {
    const uint32_t index = Allocate(seconds);
    Record& r = records_[index];
    switch (channel) {
        case TransformChannel::Position:
            r.channel = Channel::Position;
            break;
        case TransformChannel::LocalPosition:
            r.channel = Channel::LocalPosition;
            break;
        case TransformChannel::LocalScale:
            r.channel = Channel::LocalScale;
            break;
        case TransformChannel::Rotation:
            r.channel = Channel::Rotation;
            break;
        case TransformChannel::LocalRotation:
            r.channel = Channel::LocalRotation;
            break;
    }
    // A rotation is a single angle, so just end[0] takes part; the other channels use three
    // components.
    const bool rotation = r.channel == Channel::Rotation || r.channel == Channel::LocalRotation;
    r.dims = rotation ? 1 : 3;
    r.to = end;
    r.rotateMode = mode;
    r.transform = &transform;
    r.target = TweenTarget::Of(transform.gameObject());
    return Tween(this, index, r.generation);
}

Tween TweenRunner::AddPathTween(Transform& transform, bool local, std::vector<Vec3> waypoints,
                                double seconds) {
    if (waypoints.empty())
        throw std::invalid_argument("tween: a path needs at least one waypoint");
    const uint32_t index = Allocate(seconds);
    Record& r = records_[index];
    r.channel = local ? Channel::LocalPath : Channel::Path;
    r.dims = 3;
    r.transform = &transform;
    r.target = TweenTarget::Of(transform.gameObject());
    // Room for the start point, so start-up does not allocate.
    r.path.reserve(waypoints.size() + 1);
    // Placeholder for the start point. Startup overwrites it with the position at that moment,
    // which may differ from the position now.
    r.path.push_back({});
    r.path.insert(r.path.end(), waypoints.begin(), waypoints.end());
    r.pathDistance.resize(r.path.size());
    return Tween(this, index, r.generation);
}

Sequence TweenRunner::AddSequence() {
    // The length starts at 0 and grows as AddToSequence and AddCallback add items.
    const uint32_t index = Allocate(0);
    Record& r = records_[index];
    r.isSequence = true;
    // Replaces the runner's default ease, which would otherwise bend the timeline and shift the
    // times at which items start.
    r.ease = Ease::Linear;
    return Sequence(this, index, r.generation);
}

// Release raises a slot's generation, so a handle made at generation 2 finds nothing once the slot
// is at 3, even if a new tween lives there. Dead records waiting for release are not found either.
TweenRunner::Record* TweenRunner::Find(uint32_t index, uint32_t generation) {
    if (index >= records_.size())
        return nullptr;
    Record& r = records_[index];
    return r.generation == generation && r.live() ? &r : nullptr;
}

const TweenRunner::Record* TweenRunner::Find(uint32_t index, uint32_t generation) const {
    return const_cast<TweenRunner*>(this)->Find(index, generation);
}

uint32_t TweenRunner::Allocate(double seconds) {
    RequireSeconds(seconds, "duration");
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        // Room to free every slot later, so that ending a tween never allocates.
        free_.reserve(records_.size());
    }
    // A reused slot was reset by Release, so apart from its generation it holds the same defaults
    // as a new one.
    Record& r = records_[index];
    r.state = State::Fresh;
    r.ease = defaultEase_;
    r.duration = seconds;
    active_.push_back(index);
    return index;
}

// Asked after user callbacks, which may have stopped the record. The index still names the same
// record because Collect releases nothing while depth_ is above 0.
bool TweenRunner::StillRunning(uint32_t index) const {
    return records_[index].state == State::Running;
}

void TweenRunner::Step(uint32_t index, double seconds) {
    Record& r = records_[index];
    // Checked before anything is read or written, so a tween whose target is gone ends without
    // touching it and without its completion callback.
    if (!r.target.alive()) {
        r.state = State::Dead;
        return;
    }
    // Paused game time moves nothing; skipping the write keeps still objects untouched.
    if (seconds <= 0 && r.started)
        return;
    // Set while the delay is still running too; r.started is what tells waiting from moving.
    r.state = State::Running;
    r.elapsed += seconds;
    if (r.elapsed < r.delay - kTimeSlack)
        return;
    if (!r.started) {
        Startup(index);
        if (r.onStart) {
            r.onStart();
            if (!StillRunning(index))
                return;
        }
    }
    // The slack lets a tween start up to 1e-9 s before its delay ends. Without the clamp that tiny
    // negative position would floor to cycle −1.
    const bool done = Goto(index, std::max(0.0, r.elapsed - r.delay));
    if (!StillRunning(index))
        return;
    if (r.onUpdate) {
        r.onUpdate();
        if (!StillRunning(index))
            return;
    }
    if (done) {
        // Marked Dead before the callback, so the tween's own handle is already inactive there and
        // cannot complete it a second time.
        r.state = State::Dead;
        if (r.onComplete)
            r.onComplete();
    }
}

// Must run once per record, since it changes r.to in place: a second run would add a relative
// offset again. Later cycles therefore reuse the start values captured here.
void TweenRunner::Startup(uint32_t index) {
    Record& r = records_[index];
    r.started = true;
    r.state = State::Running;
    if (r.isSequence)
        return;
    if (r.channel == Channel::Path || r.channel == Channel::LocalPath) {
        float start[3];
        Read(r, start);
        r.path.front() = Vec3(start[0], start[1], start[2]);
        r.pathDistance.front() = 0;
        // Running totals: a start at (0,0,0) with waypoints (3,0,0) and (3,4,0) gives 0, 3, 7.
        // Apply searches them to keep the speed even across segments of different length.
        for (size_t i = 1; i < r.path.size(); ++i)
            r.pathDistance[i] = r.pathDistance[i - 1] + (r.path[i] - r.path[i - 1]).Length();
        return;
    }
    if (!r.hasFrom)
        Read(r, r.from.data());
    // The offset is resolved before the shortest way is chosen, so a relative turn of 270 from 0
    // in Fast mode ends at −90.
    if (r.relative)
        for (int i = 0; i < r.dims; ++i)
            r.to[i] += r.from[i];
    const bool rotation = r.channel == Channel::Rotation || r.channel == Channel::LocalRotation;
    // The end is rewritten as start plus shortest difference, so plain interpolation goes the
    // right way: from 350 to 10 becomes 350 to 370.
    if (rotation && r.rotateMode == RotateMode::Fast)
        r.to[0] = r.from[0] + DeltaAngle(r.from[0], r.to[0]);
}

// Maps seconds since the end of the delay to a cycle and a time within it, evaluates there, and
// returns whether the last cycle has ended. The caller handles completion, because a nested record
// must stay alive for its sequence's next cycle.
bool TweenRunner::Goto(uint32_t index, double position) {
    Record& r = records_[index];
    const double d = r.duration;
    bool done = false;
    int64_t cycle;
    double local;
    if (d <= 0) {
        // Nothing to animate: the end at once, also for endless loops.
        done = true;
        cycle = std::max(r.loops, 1) - 1;
        local = 0;
    } else if (r.loops != kEndlessLoops && position >= r.TotalDuration() - kTimeSlack) {
        // The end belongs to the last cycle at its full length. Plain division would give the
        // start of a cycle that does not exist.
        done = true;
        cycle = std::max(r.loops, 1) - 1;
        local = d;
    } else {
        // With a 2 s cycle, position 5 gives cycle 2 and local 1, so progress 0.5.
        cycle = static_cast<int64_t>(std::floor(position / d));
        local = position - static_cast<double>(cycle) * d;
    }

    if (!r.isSequence) {
        r.cycle = cycle;
        float progress = d > 0 ? static_cast<float>(local / d) : 1.f;
        // Odd cycles run backwards, so a Yoyo tween with two cycles finishes on its start value.
        if (r.loopType == LoopType::Yoyo && cycle % 2 == 1)
            progress = 1 - progress;
        Apply(r, progress);
        return done;
    }

    if (cycle != r.cycle) {
        // A cycle of −1 means nothing has been played yet, so there is nothing to finish or
        // rewind.
        if (r.cycle >= 0) {
            // Finish what is left of the cycle before, then put everything back.
            EvaluateSequence(index, d);
            if (!StillRunning(index))
                return done;
            Rewind(index);
        }
        r.cycle = cycle;
        // Lies before time 0, so callbacks placed at 0 fire again in the new cycle.
        r.lastLocal = -1;
    }
    // The curve bends the timeline as a whole; nested tweens then apply their own ease to the bent
    // time.
    if (d > 0 && r.ease != Ease::Linear)
        local = Evaluate(r.ease, static_cast<float>(local / d)) * d;
    EvaluateSequence(index, local);
    return done;
}

void TweenRunner::Apply(Record& r, float linearProgress) {
    const float e = Evaluate(r.ease, linearProgress);
    if (r.channel == Channel::Path || r.channel == Channel::LocalPath) {
        const float total = r.pathDistance.back();
        Vec3 p = r.path.back();
        // A path stays between its end points when the curve leaves 0 to 1, while the
        // interpolation for other channels runs past them.
        if (e <= 0) {
            p = r.path.front();
        } else if (e < 1 && total > 0) {
            const float at = e * total;
            // Finds the first point beyond the travelled distance. With totals 0, 3, 7 and e =
            // 0.5, at is 3.5, k is 2 and f is 0.125 along the second segment. Since at is above 0
            // and the first total is 0, k is at least 1. Repeated waypoints share a total and are
            // stepped over.
            const auto it = std::upper_bound(r.pathDistance.begin(), r.pathDistance.end(), at);
            const size_t k = static_cast<size_t>(it - r.pathDistance.begin());
            if (k < r.path.size()) {
                const float a = r.pathDistance[k - 1];
                const float span = r.pathDistance[k] - a;
                const float f = span > 0 ? (at - a) / span : 1.f;
                p = r.path[k - 1] + (r.path[k] - r.path[k - 1]) * f;
            }
        }
        const float v[3] = {p.x, p.y, p.z};
        Write(r, v);
        return;
    }
    float v[4];
    // The end values are copied exactly, because from + (to − from) can differ from to by a
    // rounding error.
    for (int i = 0; i < r.dims; ++i)
        v[i] = e == 1 ? r.to[i] : e == 0 ? r.from[i] : r.from[i] + (r.to[i] - r.from[i]) * e;
    Write(r, v);
}

// Plays the timeline up to local. Callbacks fire when their time falls between the last evaluated
// time and this one, while nested tweens are placed directly at their position. After each user
// callback the sequence itself is checked, since it may have been stopped there.
void TweenRunner::EvaluateSequence(uint32_t index, double local) {
    Record& s = records_[index];
    const double previous = s.lastLocal;
    s.lastLocal = local;
    // The item list is fixed once the sequence has started, so references into it hold.
    for (size_t k = 0; k < s.items.size(); ++k) {
        tween_detail::SequenceItem& item = s.items[k];
        if (item.child == kNoRecord) {
            // The earlier bound is excluded and the later one included, so a callback at 1.0 fires
            // in the step from 0.5 to 1.0 and not again in the step after it.
            if (item.at > previous + kTimeSlack && item.at <= local + kTimeSlack) {
                item.callback();
                if (!StillRunning(index))
                    return;
            }
            continue;
        }
        Record& c = records_[item.child];
        if (item.done || !c.live())
            continue;
        // Just this tween ends; the sequence carries on with its other items.
        if (!c.target.alive()) {
            c.state = State::Dead;
            continue;
        }
        const double start = item.at + c.delay;
        // A tween inserted at 2 with a delay of 0.5 starts at 2.5. Items are appended in call
        // order, not by time, so later ones must still be looked at.
        if (local < start - kTimeSlack)
            continue;
        if (!c.started) {
            Startup(item.child);
            if (c.onStart) {
                c.onStart();
                if (!StillRunning(index))
                    return;
                // The callback may have stopped this tween alone, in which case the sequence goes
                // on without it.
                if (!c.live())
                    continue;
            }
        }
        const bool done = Goto(item.child, std::max(0.0, local - start));
        if (!StillRunning(index))
            return;
        if (!c.live())
            continue;
        if (c.onUpdate) {
            c.onUpdate();
            if (!StillRunning(index))
                return;
        }
        if (done) {
            // The flag is used instead of State::Dead so that Rewind can prepare the tween for the
            // next cycle. Its completion callback therefore runs in each cycle, its start callback
            // once.
            item.done = true;
            if (c.onComplete) {
                c.onComplete();
                if (!StillRunning(index))
                    return;
            }
        }
    }
}

void TweenRunner::Rewind(uint32_t index) {
    Record& s = records_[index];
    // Goes backwards so that the earliest item writes last. If one tween moves x from 0 to 5 and
    // the next from 5 to 9, undoing them in reverse writes 5, then 0.
    for (size_t k = s.items.size(); k-- > 0;) {
        tween_detail::SequenceItem& item = s.items[k];
        item.done = false;
        if (item.child == kNoRecord)
            continue;
        Record& c = records_[item.child];
        if (!c.started || !c.live())
            continue;
        if (c.isSequence) {
            Rewind(item.child);
            c.lastLocal = -1;
        } else {
            Apply(c, 0);
        }
        // Makes a nested sequence begin afresh in Goto instead of finishing and rewinding a cycle
        // once more.
        c.cycle = -1;
    }
}

void TweenRunner::Finish(uint32_t index, bool complete) {
    Record& r = records_[index];
    if (!r.live())
        return;
    // In these cases no end value is written and no callback runs: a plain stop, endless loops,
    // which have no end, or a target that is gone.
    if (!complete || r.loops == kEndlessLoops || !r.target.alive()) {
        r.state = State::Dead;
        return;
    }
    // A tween completed before it started still needs its start values, for instance to resolve a
    // relative end. Any remaining delay is skipped.
    if (!r.started) {
        Startup(index);
        if (r.onStart) {
            r.onStart();
            if (!StillRunning(index))
                return;
        }
    }
    Goto(index, r.TotalDuration());
    if (!StillRunning(index))
        return;
    r.state = State::Dead;
    if (r.onComplete)
        r.onComplete();
}

void TweenRunner::Read(Record& r, float* out) const {
    Vec3 v;
    switch (r.channel) {
        case Channel::None:
            return;
        case Channel::Custom:
            r.get(out);
            return;
        case Channel::Position:
        case Channel::Path:
            v = r.transform->position();
            break;
        case Channel::LocalPosition:
        case Channel::LocalPath:
            v = r.transform->localPosition();
            break;
        case Channel::LocalScale:
            v = r.transform->localScale();
            break;
        case Channel::Rotation:
            out[0] = r.transform->rotation();
            return;
        case Channel::LocalRotation:
            out[0] = r.transform->localRotation();
            return;
    }
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}

void TweenRunner::Write(Record& r, const float* v) {
    switch (r.channel) {
        case Channel::None:
            return;
        case Channel::Custom:
            r.set(v);
            return;
        case Channel::Position:
        case Channel::Path:
            r.transform->SetPosition(Vec3(v[0], v[1], v[2]));
            return;
        case Channel::LocalPosition:
        case Channel::LocalPath:
            r.transform->SetLocalPosition(Vec3(v[0], v[1], v[2]));
            return;
        case Channel::LocalScale:
            r.transform->SetLocalScale(Vec3(v[0], v[1], v[2]));
            return;
        case Channel::Rotation:
            r.transform->SetRotation(v[0]);
            return;
        case Channel::LocalRotation:
            r.transform->SetLocalRotation(v[0]);
            return;
    }
}

// All checks come before the first change, so a rejected tween stays independent and the sequence
// keeps its items and length.
void TweenRunner::AddToSequence(uint32_t sequence, double at, const TweenHandle& tween,
                                bool advance) {
    RequireSeconds(at, "insert time");
    Record& s = records_[sequence];
    if (s.started)
        throw std::logic_error("tween sequence: items cannot be added once it has started");
    // The outer sequence has already counted this one's length. The check also keeps two sequences
    // from containing each other.
    if (s.nested)
        throw std::logic_error(
            "tween sequence: fill a sequence before putting it into another sequence");
    if (tween.runner_ != this)
        throw std::invalid_argument(
            "tween sequence: the tween is empty or belongs to another runtime");
    if (tween.index_ == sequence)
        throw std::invalid_argument("tween sequence: a sequence cannot contain itself");
    Record* c = Find(tween.index_, tween.generation_);
    if (!c)
        throw std::invalid_argument("tween sequence: the tween has already ended or was stopped");
    // One owner per tween: with two, Release would put its slot on the free list twice.
    if (c->nested)
        throw std::invalid_argument("tween sequence: the tween is already in a sequence");
    // The elapsed test also turns away a tween that is still waiting for its delay.
    if (c->started || c->elapsed > 0)
        throw std::invalid_argument("tween sequence: the tween has already started");
    if (c->loops == kEndlessLoops)
        throw std::invalid_argument(
            "tween sequence: a tween with endless loops cannot go into a sequence");
    c->nested = true;
    // Inserted at 1 with a delay of 0.5 and two cycles of 2 s, the tween ends at 5.5.
    const double end = at + c->delay + c->TotalDuration();
    s.items.push_back({at, tween.index_, {}, false});
    s.lastStart = at;
    // With advance the timeline ends where this tween ends. Otherwise it can only grow: a length
    // of 4 stays 4 when the tween ends at 3.
    s.duration = advance ? end : std::max(s.duration, end);
}

void TweenRunner::AddCallback(uint32_t sequence, double at, std::function<void()> callback) {
    RequireSeconds(at, "callback time");
    if (!callback)
        throw std::invalid_argument("tween sequence: the callback is empty");
    Record& s = records_[sequence];
    if (s.started)
        throw std::logic_error("tween sequence: items cannot be added once it has started");
    if (s.nested)
        throw std::logic_error(
            "tween sequence: fill a sequence before putting it into another sequence");
    s.items.push_back({at, kNoRecord, std::move(callback), false});
    // A callback takes no time, but the timeline must reach as far as its mark for it to fire.
    s.duration = std::max(s.duration, at);
}

void TweenRunner::Collect() {
    if (depth_ > 0)
        return;
    size_t kept = 0;
    for (uint32_t index : active_) {
        Record& r = records_[index];
        // Release resets the nested flag too, so a child freed with its sequence earlier in this
        // loop is recognised by its Free state.
        if (r.state == State::Free || r.nested)
            continue;  // released with its sequence, or driven by it
        if (!r.live()) {
            Release(index);
            continue;
        }
        // Compacts in place and keeps the order, so tweens go on being stepped in the order they
        // were created.
        active_[kept++] = index;
    }
    active_.resize(kept);
}

// Frees the nested records first, whether or not they had finished. Resetting the record drops its
// callbacks with whatever they captured; the raised generation is carried over so that old handles
// no longer match.
void TweenRunner::Release(uint32_t index) {
    Record& r = records_[index];
    for (const auto& item : r.items)
        if (item.child != kNoRecord)
            Release(item.child);
    const uint32_t generation = r.generation + 1;
    r = Record{};
    r.generation = generation;
    free_.push_back(index);
}

}  // namespace engine
