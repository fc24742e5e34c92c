/*
 * Runs one engine instance: each frame advances the clock, reads input, starts new components,
 * calls their update hooks, steps routines, lets the subsystems draw, and then destroys what was
 * queued. Components sit in plain pointer lists and remember their own index. Ending one only
 * nulls its slots, so loops in progress stay valid, and the holes are closed at the end of the
 * frame. Destroying is split likewise: the object reads as gone at once, but its hooks run and its
 * memory is freed in FlushDestroyed. While a Runtime works it makes itself the thread's current
 * one, and afterwards restores the one before.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/asset_source.h"
#include "engine/core/log.h"
#include "engine/core/template.h"

namespace engine {

// Per thread, so tools can run independent Runtimes side by side on worker threads.
static thread_local Runtime* gCurrent = nullptr;

Runtime::Runtime() : previous_(gCurrent) {
    gCurrent = this;
}

Runtime::~Runtime() {
    // Scenes go first: their components may still talk to subsystems in OnDestroy.
    Runtime* saved = gCurrent;
    // The hooks run below may ask for Current(), which must be this Runtime even if another was
    // made since.
    gCurrent = this;
    while (scenes_.sceneCount() > 0)
        scenes_.UnloadScene(scenes_.sceneAt(0));
    Scene& persistent = scenes_.persistentScene();
    while (persistent.rootCount() > 0)
        DestroyImmediate(persistent.root(0));
    FlushDestroyed();
    // Destroying an outer routine also destroys the ones nested in it, through its promise.
    // Entries already finished hold a null handle.
    for (auto& r : routines_)
        if (r.handle)
            r.handle.destroy();
    routines_.clear();
    subsystems_.clear();
    gCurrent = saved == this ? previous_ : saved;
}

Runtime& Runtime::Current() {
    if (!gCurrent)
        throw std::logic_error("no engine Runtime exists");
    return *gCurrent;
}

bool Runtime::HasCurrent() {
    return gCurrent != nullptr;
}

AssetSource& Runtime::assets() {
    if (!assets_)
        assets_ = std::make_shared<LayeredAssetSource>();
    return *assets_;
}

void Runtime::SetAssetSource(std::shared_ptr<AssetSource> source) {
    assets_ = std::move(source);
    // Cached templates were parsed from the old source. Callers that still hold one keep it alive
    // through their shared_ptr.
    templates_.clear();
}

std::shared_ptr<const Template> Runtime::LoadTemplate(const AssetRef& ref) {
    const std::string key = ref.ToString();
    if (auto it = templates_.find(key); it != templates_.end())
        return it->second;
    return KeepTemplate(key, assets().Read(ref));
}

// A missing asset gives null and is not remembered here, so the next call asks the source again.
std::shared_ptr<const Template> Runtime::TryLoadTemplate(const AssetRef& ref) {
    const std::string key = ref.ToString();
    if (auto it = templates_.find(key); it != templates_.end())
        return it->second;
    std::optional<std::string> text = assets().TryRead(ref);
    return text ? KeepTemplate(key, *text) : nullptr;
}

std::shared_ptr<const Template> Runtime::KeepTemplate(const std::string& key,
                                                      const std::string& text) {
    auto t = Template::Parse(key, text);
    templates_.emplace(key, t);
    return t;
}

// Files the component under the lists its hook bits name: bit 0 is FixedUpdate, 1 Update, 2
// LateUpdate. A mask of 6 puts it in lists 1 and 2. The stored indices let EndComponent clear its
// slots without a search.
void Runtime::ComponentAwoken(Component& c) {
    c.runtimeSlot_ = components_.size();
    components_.push_back(&c);
    const uint8_t hooks = c.updateHooks();
    for (int k = 0; k < 3; ++k) {
        if (hooks & (1 << k)) {
            c.hookSlots_[k] = hooked_[k].size();
            hooked_[k].push_back(&c);
        }
    }
    pendingStart_.push_back(&c);
    startsDue_ = true;
}

void Runtime::CallHook(int list, size_t count, void (Component::*hook)()) {
    // Indexed, not iterated: a hook may awaken components, which appends to the list.
    for (size_t i = 0; i < count; ++i) {
        // The slot is null once the component has ended, possibly by an earlier hook in this same
        // loop.
        Component* c = hooked_[list][i];
        if (c && c->started_ && c->isActiveAndEnabled())
            (c->*hook)();
    }
}

void Runtime::RunStarts() {
    // Disabled and inactive components wait in the list; they are looked at again only once
    // something was awoken, enabled or switched on.
    if (pendingStart_.empty() || !startsDue_)
        return;
    // Cleared before the Start calls, so that a component awoken by one of them sets it again for
    // the next pass.
    startsDue_ = false;
    // Start may add components (and so more pending starts): work on a snapshot.
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (size_t i = 0; i < batch.size(); ++i) {
        Component* c = batch[i];
        if (!c)
            continue;
        // Queued for destruction before it ever started: it is dropped and gets no Start.
        if (!c->alive())
            continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(c);  // starts when it is first enabled
            continue;
        }
        batch[i] = nullptr;
        c->started_ = true;
        c->Start();
    }
}

void Runtime::Frame(double unscaledSeconds) {
    FrameTicks(SecondsToTimeTicks(unscaledSeconds));
}

void Runtime::FrameTicks(int64_t unscaledTicks) {
    Runtime* saved = gCurrent;
    gCurrent = this;
    TimeState& t = time_;
    // A negative step counts as 0 and a long stall as the maximum, so game time never runs
    // backwards or leaps.
    const int64_t dt = std::clamp<int64_t>(unscaledTicks, 0, t.maximumDeltaTicks);
    t.unscaledDeltaTicks = dt;
    // At scale 1 the ticks skip the trip through double and stay exact. At scale 0.5, 33 ticks
    // become 16.5 and round to 17.
    t.deltaTicks = t.timeScale == 1
                       ? dt
                       : static_cast<int64_t>(std::llround(static_cast<double>(dt) * t.timeScale));
    t.unscaledTimeTicks += dt;
    clock_.FrameAdvance(dt);
    t.timeTicks += t.deltaTicks;
    ++t.frameCount;
    t.Derive();

    input_.BeginFrame();
    if (input_.focusLostThisFrame() || input_.focusGainedThisFrame())
        trace_.Write("focus", {{"focused", input_.hasFocus()}});
    RunStarts();
    RunFixedSteps();
    // Catches components awoken by the first round of Start calls even when no fixed step ran, so
    // they get their Update in this frame.
    RunStarts();

    // Components awoken from here on have not started, so this frame's lists end here.
    const size_t updates = hooked_[1].size();
    const size_t lateUpdates = hooked_[2].size();
    CallHook(1, updates, &Component::Update);
    // Between the two hooks, so predicates see what Update did and LateUpdate sees what routines
    // did.
    StepRoutines();
    CallHook(2, lateUpdates, &Component::LateUpdate);
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->AnimateFrame();
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->Draw();

    // Delays count in game time, so a time scale of 0 holds them. After an erase the next entry
    // slides into place i, which is why i advances only when an entry is kept. The object is
    // fetched before its entry, and with it the Ref, is erased.
    for (size_t i = 0; i < delayed_.size();) {
        if (!delayed_[i].object) {
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
        } else if (delayed_[i].at <= t.timeTicks + kTimeTicksTolerance) {
            GameObject* o = delayed_[i].object.get();
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            QueueDestroy(*o);
        } else {
            ++i;
        }
    }
    FlushDestroyed();
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->EndFrame();
    // Scene changes wait until the hooks and drawing are over. The second flush frees what they
    // queued for destruction.
    scenes_.ProcessPending();
    FlushDestroyed();
    // Last, because it moves entries and no loop over the lists may be under way.
    CompactComponents();
    gCurrent = saved;
}

// Clears what one scene would hand to the next: a leftover part of a fixed step and a changed time
// scale, such as a pause.
void Runtime::BeginFreshScene(std::string_view name) {
    time_.fixedAccumulatorTicks = 0;
    time_.timeScale = 1;
    random_.Restart(name);
}

// Pays out game time in equal steps and carries the rest over: with steps of 20 ticks, 50
// accumulated ticks give two steps and leave 10 for the next frame. A step length of 0 or less
// runs none, where the loop would otherwise not use up any time.
void Runtime::RunFixedSteps() {
    TimeState& t = time_;
    t.fixedAccumulatorTicks += t.deltaTicks;
    int steps = 0;
    while (t.fixedDeltaTicks > 0 && t.fixedAccumulatorTicks >= t.fixedDeltaTicks &&
           steps < t.maxFixedStepsPerFrame) {
        t.fixedAccumulatorTicks -= t.fixedDeltaTicks;
        t.fixedTimeTicks += t.fixedDeltaTicks;
        t.fixedTime = TimeTicksToSeconds(t.fixedTimeTicks);
        t.inFixedStep = true;
        // The size is read anew for each step and RunStarts follows each one, so a component
        // awoken in step 1 can take part in step 2.
        CallHook(0, hooked_[0].size(), &Component::FixedUpdate);
        for (size_t i = 0; i < subsystems_.size(); ++i)
            subsystems_[i]->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        ++steps;
        RunStarts();
    }
    // Only a whole step still owed is dropped. With a limit of 5 steps of 20 ticks, 130 leaves 30
    // and is reset to 0, while 110 leaves 10 and keeps it.
    if (t.fixedAccumulatorTicks >= t.fixedDeltaTicks)
        t.fixedAccumulatorTicks = 0;  // stalled: drop the debt
}

// ---- routines -------------------------------------------------------------------------------

static void ReportRoutineError(const Component* owner, std::exception_ptr error) {
    try {
        // Rethrowing is the way to get from an exception_ptr to the message.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogError(
            std::string("routine of ") +
            (owner ? std::string(owner->TypeName()) + " on " + owner->gameObject().HierarchyPath()
                   : std::string("a destroyed component")) +
            " failed: " + e.what());
    }
}

// Runs the routine up to its first wait inside this call. One that finishes by then still gets an
// id but no entry, so stopping it later does nothing. An empty routine returns 0.
RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h)
        return 0;
    const RoutineId id = nextRoutine_++;
    h.resume();
    if (h.done()) {
        if (h.promise().error)
            ReportRoutineError(&owner, h.promise().error);
        h.destroy();
        return id;
    }
    // The liveness is kept beside the raw pointer so that StepRoutines can tell that the owner is
    // gone without touching its memory.
    routines_.push_back({id, &owner, owner.liveness(), h});
    return id;
}

// Leaves the entry in place with a null handle, since StepRoutines may be walking the list by
// index; it erases such entries at its end.
void Runtime::FinishRoutine(RoutineEntry& e) {
    if (e.handle)
        e.handle.destroy();
    e.handle = {};
}

void Runtime::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id)
            FinishRoutine(r);
}

void Runtime::StopRoutinesOf(const Component& owner) {
    for (auto& r : routines_)
        if (r.owner == &owner)
            FinishRoutine(r);
}

bool Runtime::WaitSatisfied(const RoutineWait& w) const {
    // Even a wait of 0 seconds, or a predicate that is already true, lasts until the next frame.
    if (time_.frameCount <= w.suspendedFrame)
        return false;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameTime:
            return time_.timeTicks + kTimeTicksTolerance >= w.until;
        case RoutineWait::Kind::RealTime:
            return time_.unscaledTimeTicks + kTimeTicksTolerance >= w.until;
        case RoutineWait::Kind::Predicate:
            return !w.predicate || w.predicate();
    }
    return true;
}

// Steps the innermost awaited routine and returns true once h itself has finished. When a child
// ends, its parent goes on in the same step, without a look at its own wait, which is left from
// earlier.
bool Runtime::StepRoutine(Routine::Handle h) {
    auto& p = h.promise();
    if (p.child) {
        if (!StepRoutine(p.child))
            return false;
        // Copied first, because the error lives in the child's frame, destroyed next. The child
        // handle is emptied before the resume, as the parent may await another routine and set it
        // again.
        std::exception_ptr err = p.child.promise().error;
        p.child.destroy();
        p.child = {};
        // A failure is thrown again at the parent's co_await.
        p.childError = err;
        h.resume();
        return h.done();
    }
    if (!WaitSatisfied(p.wait))
        return false;
    h.resume();
    return h.done();
}

void Runtime::StepRoutines() {
    // Routines started during this pass are appended past n and are first stepped in the next
    // frame.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle)
            continue;
        if (!routines_[i].ownerLife->alive) {
            FinishRoutine(routines_[i]);
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        if (StepRoutine(h)) {
            // The entry may have moved if the routine started others.
            RoutineEntry& e = routines_[i];
            // The routine may have destroyed its own owner in its last step, so the owner is
            // passed on only while alive.
            if (e.handle && h.promise().error)
                ReportRoutineError(e.ownerLife->alive ? e.owner : nullptr, h.promise().error);
            FinishRoutine(e);
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

// ---- destruction ----------------------------------------------------------------------------

void Runtime::QueueDestroy(GameObject& object, double delaySeconds) {
    if (object.destroyQueued_ || !object.alive())
        return;
    // A delayed object stays alive until it is due, and only a weak Ref is kept. If it is
    // destroyed sooner, or was given two delays, the later entry finds the Ref empty and is
    // dropped.
    if (delaySeconds > 0) {
        delayed_.push_back({time_.timeTicks + SecondsToTimeTicks(delaySeconds), MakeRef(&object)});
        return;
    }
    object.destroyQueued_ = true;
    // The whole subtree reads as gone from here on, so Refs to it are empty before any end hook
    // runs.
    object.MarkGoneRecursive();
    destroyQueue_.push_back(&object);
}

void Runtime::QueueDestroy(Component& component) {
    if (component.destroyQueued_ || !component.alive())
        return;
    component.destroyQueued_ = true;
    component.MarkGone();
    componentDestroyQueue_.push_back(&component);
}

// Runs the end hooks of one component and takes it out of every list.
void Runtime::EndComponent(Component& c) {
    std::vector<Component*>& slots = components_;
    std::vector<Component*>& starts = pendingStart_;
    Runtime& rt = *this;
    bool& holes = componentsHaveHoles_;
    // The flag is cleared before the call, so a component ended again from inside OnDisable does
    // not get the hook twice.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    if (c.awoken_)
        c.OnDestroy();
    rt.StopRoutinesOf(c);
    // The index counts only if the slot holds this very component; one that was never awoken has
    // no slot of its own. Nulling instead of erasing keeps the indices of the others right.
    if (c.runtimeSlot_ < slots.size() && slots[c.runtimeSlot_] == &c) {
        slots[c.runtimeSlot_] = nullptr;
        holes = true;
    }
    for (int k = 0; k < 3; ++k) {
        std::vector<Component*>& list = hooked_[k];
        if (c.hookSlots_[k] < list.size() && list[c.hookSlots_[k]] == &c)
            list[c.hookSlots_[k]] = nullptr;
    }
    // A started component has already left the list, so the search is spared.
    if (!c.started_)
        std::replace(starts.begin(), starts.end(), &c, static_cast<Component*>(nullptr));
}

// Runs the end hooks, parent before children, and frees nothing, so hooks can still reach the rest
// of the tree.
void Runtime::DestroyTree(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i)
        EndComponent(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size(); ++i)
        DestroyTree(*object.children_[i]);
}

// Nulls the queue entries of a whole subtree that is about to be freed. If a parent and its child
// were both queued, freeing the parent would leave the child's entry dangling.
void Runtime::ForgetQueued(GameObject& o, std::vector<GameObject*>& queue,
                           std::vector<Component*>& componentQueue) {
    if (o.destroyQueued_)
        std::replace(queue.begin(), queue.end(), &o, static_cast<GameObject*>(nullptr));
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = &o.componentAt(i);
        std::replace(componentQueue.begin(), componentQueue.end(), c,
                     static_cast<Component*>(nullptr));
    }
    for (size_t i = 0; i < o.childCount(); ++i)
        ForgetQueued(o.child(i), queue, componentQueue);
}

void Runtime::DestroyImmediate(GameObject& object) {
    object.destroyQueued_ = true;
    object.MarkGoneRecursive();
    // Hooks first, while the tree is whole; then the queues, which the hooks may have added to;
    // the memory last.
    DestroyTree(object);
    ForgetQueued(object, destroyQueue_, componentDestroyQueue_);
    std::unique_ptr<GameObject> owned = object.DetachFromOwner();
    owned.reset();
}

void Runtime::FlushDestroyed() {
    Runtime* saved = gCurrent;
    gCurrent = this;
    // End hooks may queue more objects or components, so passes repeat until both queues are
    // empty. Each pass swaps a queue into a local batch, which leaves the member free to grow
    // meanwhile.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            if (!c)
                continue;
            EndComponent(*c);
            // The owner is looked up before the erase, which frees the component.
            GameObject& owner = c->gameObject();
            auto& list = owner.components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (size_t i = 0; i < objs.size(); ++i) {
            GameObject* o = objs[i];
            if (!o)
                continue;
            DestroyTree(*o);
            // Anything queued inside this subtree goes with it.
            ForgetQueued(*o, objs, componentDestroyQueue_);
            // Hooks run by DestroyTree may have queued parts of this subtree anew, and those land
            // in the member queue, not in the batch.
            ForgetQueued(*o, destroyQueue_, componentDestroyQueue_);
            std::unique_ptr<GameObject> owned = o->DetachFromOwner();
            owned.reset();
        }
    }
    gCurrent = saved;
}

// Closes the holes in place, keeping the order: [A, null, B] becomes [A, B] and B's stored index
// goes from 2 to 1. Writing never overtakes reading, and each index must be updated with its move
// or EndComponent would miss the slot.
void Runtime::CompactComponents() {
    if (!componentsHaveHoles_)
        return;
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        if (Component* c = components_[r]) {
            c->runtimeSlot_ = w;
            components_[w++] = c;
        }
    }
    components_.resize(w);
    for (int k = 0; k < 3; ++k) {
        std::vector<Component*>& list = hooked_[k];
        size_t kept = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (Component* c = list[r]) {
                c->hookSlots_[k] = kept;
                list[kept++] = c;
            }
        }
        list.resize(kept);
    }
    std::erase(pendingStart_, nullptr);
    componentsHaveHoles_ = false;
}

}  // namespace engine
