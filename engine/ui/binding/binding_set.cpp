/*
 * Connects the declared property paths of a widget to its SetBoundProperty, and its command to
 * Click. SetBindings stores the declarations, Attach builds and resolves one BoundPath for each,
 * and Push carries a current value across whenever a path reports a change. Replacing the
 * declarations detaches the set, so Attach must follow before values flow again.
 */
#include "engine/ui/binding/binding_set.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/binding/bound_path.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/property.h"

namespace engine {

BindingSet::BindingSet() = default;
// Defined here, where BoundPath is a complete type, as the unique_ptr members need for deletion.
BindingSet::~BindingSet() = default;

void BindingSet::Read(FieldReader& f) {
    SetBindings(ReadBindingFields(f));
}

void BindingSet::SetBindings(WidgetBindings wanted) {
    // Live paths refer to declared_ by index, so they must go before the list is replaced.
    Detach();
    declared_ = std::move(wanted);
}

void BindingSet::Attach(Component& owner, Bindable& target) {
    Detach();
    owner_ = RefOf(owner);
    target_ = &target;
    rejectedReported_.assign(declared_.properties.size(), false);
    // All paths are created before the first one is attached, so a value pushed into the widget
    // during attaching meets a full list.
    for (size_t i = 0; i < declared_.properties.size(); ++i)
        paths_.push_back(
            std::make_unique<BoundPath>(declared_.properties[i].second, [this, i] { Push(i); }));
    for (size_t i = 0; i < paths_.size(); ++i) {
        paths_[i]->Attach(owner);
        // BoundPath::Attach does not itself run the change callback, so the starting value is
        // pushed by hand.
        Push(i);
    }
    if (hasCommand()) {
        command_ = std::make_unique<BoundPath>(declared_.command, nullptr);
        command_->Attach(owner);
    }
}

void BindingSet::Detach() {
    paths_.clear();
    command_.reset();
    target_ = nullptr;
    owner_.reset();
}

void BindingSet::Push(size_t index) {
    Component* owner = owner_.get();
    if (!owner || !target_ || index >= paths_.size())
        return;
    PropertyBase* p = paths_[index]->binding().property();
    if (!p)
        return;  // unresolved paths are reported by BoundPath; the widget keeps its value
    const std::string& name = declared_.properties[index].first;
    const BoundValue v = p->Value();
    if (target_->SetBoundProperty(name, v))
        return;
    // Reached only when the widget did not take "active" itself. A bound 0 switches the object
    // off, while a text has no truth value and falls through to the warning.
    if (name == "active") {
        if (auto b = AsBool(v)) {
            owner->gameObject().SetActive(*b);
            return;
        }
    }
    if (!rejectedReported_[index]) {
        rejectedReported_[index] = true;
        LogWarning("binding: object '" + owner->gameObject().HierarchyPath() + "' (" +
                   std::string(owner->TypeName()) + ") cannot take '" + name + "' from path '" +
                   declared_.properties[index].second + "' (a " + BoundKindName(v) + ")");
    }
}

bool BindingSet::Click() {
    Component* owner = owner_.get();
    if (!owner || !command_)
        return false;
    Command* c = command_->binding().command();
    if (!c) {
        if (command_->resolved())
            LogWarning("binding: object '" + owner->gameObject().HierarchyPath() + "': '" +
                       declared_.command + "' is not a command");
        return false;
    }
    if (declared_.argIsItem)
        c->Invoke(BoundValue(BoundPath::ItemContext(*owner)));
    else
        c->Invoke(declared_.arg);
    return true;
}

bool ClickObject(GameObject& object) {
    bool ran = false;
    for (size_t i = 0; i < object.componentCount(); ++i) {
        Component& comp = object.componentAt(i);
        auto* c = dynamic_cast<Clickable*>(&comp);
        // Liveness is tested just before each press, because a command run by an earlier component
        // may have changed the object.
        if (c && comp.alive() && comp.isActiveAndEnabled())
            ran = c->Click() || ran;
    }
    return ran;
}

}  // namespace engine
