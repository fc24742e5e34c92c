/*
 * Resolves a path against the binding holders above a component and keeps it resolved as their
 * contexts change. Attach collects the holders from the nearest outwards and watches each one,
 * Rebind picks the root among them, and the PathBinding follows the path from there. Failures go
 * through Report, which drops messages already logged in the same Runtime. The holder list is
 * gathered only in Attach, so holders added later are not considered until the next Attach.
 */
#include "engine/ui/binding/bound_path.h"

#include <set>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/context.h"

namespace engine {

namespace {

/// Remembers what was reported in this run, so a broken path is reported once even when
/// many clones of one item template carry it.
class BindingReports : public Subsystem {
public:
    bool First(const std::string& message) { return seen_.insert(message).second; }

private:
    std::set<std::string> seen_;
};

// The whole message is the key, so clones with the same hierarchy path share one warning, while a
// different reason for the same path is logged again. Without a current Runtime there is nowhere
// to remember it, and it is logged each time.
void Report(const Component& owner, const std::string& path, const std::string& why) {
    const GameObject& o = owner.gameObject();
    std::string msg = "binding: scene '" + (o.scene() ? o.scene()->name() : std::string("?")) +
                      "', object '" + o.HierarchyPath() + "' (" + std::string(owner.TypeName()) +
                      "): path '" + path + "' does not resolve: " + why;
    if (!Runtime::HasCurrent() || Runtime::Current().Get<BindingReports>().First(msg))
        LogWarning(msg);
}

}  // namespace

BoundPath::BoundPath(std::string path, std::function<void()> onChanged)
    : binding_(std::move(path)), onChanged_(std::move(onChanged)) {
    binding_.SetOnChanged([this] {
        // Nothing is reported while detached or while the path is still pending.
        if (auto* o = owner_.get(); o && !binding_.resolved() && !binding_.pending())
            Report(*o, binding_.path(), binding_.failure());
        if (onChanged_)
            onChanged_();
    });
}

void BoundPath::Attach(Component& owner) {
    Detach();
    owner_ = RefOf(owner);
    for (const GameObject* o = &owner.gameObject(); o; o = o->parent())
        for (BindingHolder* h : o->GetComponents<BindingHolder>()) {
            holders_.push_back(RefOf(*h));
            holderWatches_.push_back(h->contextChanged.Connect([this] {
                Rebind();
                if (onChanged_)
                    onChanged_();
            }));
        }
    Rebind();
}

void BoundPath::Detach() {
    holderWatches_.clear();
    holders_.clear();
    // The owner is cleared before the root, so a change raised by dropping the root finds no owner
    // and reports nothing.
    owner_.reset();
    binding_.SetRoot(nullptr);
}

void BoundPath::Rebind() {
    Component* owner = owner_.get();
    if (!owner)
        return;
    const std::string first = PathBinding::Split(binding_.path()).front();
    bool anyHolder = false;
    for (auto& ref : holders_) {
        BindingHolder* h = ref.get();
        if (!h)
            continue;
        anyHolder = true;
        const auto& ctx = h->context();
        if (!ctx) {
            // Stops the search even if a holder further out could resolve the path, since this
            // nearer one may yet claim it.
            binding_.SetRoot(nullptr);  // resolves once the holder gets its context
            return;
        }
        // A context member wins over the holder's name. For "GameMaster.GameMain.Knife" with no
        // member "GameMaster" in a holder of that name, the root offset of 1 skips the first
        // element.
        if (ctx->Find(first)) {
            binding_.SetRoot(ctx, 0);
        } else if (!h->name().empty() && first == h->name()) {
            binding_.SetRoot(ctx, 1);
        } else {
            continue;
        }
        if (!binding_.resolved() && !binding_.pending())
            Report(*owner, binding_.path(), binding_.failure());
        return;
    }
    binding_.SetRoot(nullptr);
    Report(*owner, binding_.path(),
           anyHolder ? "'" + first + "' is not a member of any context above it"
                     : std::string("no BindingHolder above it"));
}

std::shared_ptr<Context> BoundPath::ItemContext(const Component& owner) {
    std::shared_ptr<Context> nearest;
    bool haveNearest = false;
    for (const GameObject* o = &owner.gameObject(); o; o = o->parent())
        for (BindingHolder* h : o->GetComponents<BindingHolder>()) {
            // Wins over nearer ordinary holders, even when its own context is null.
            if (h->isListItem())
                return h->context();
            if (!haveNearest) {
                nearest = h->context();
                haveNearest = true;
            }
        }
    return nearest;
}

}  // namespace engine
