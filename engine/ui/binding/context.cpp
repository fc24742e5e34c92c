/*
 * Registers members with their context and looks them up by name. Each member's constructor adds
 * it to the owner's list, and the typed finders narrow what Find returns by its kind tag.
 */
#include "engine/ui/binding/context.h"

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/property.h"

namespace engine {

ContextMember::ContextMember(Context* owner, std::string name, Kind kind)
    : name_(std::move(name)), kind_(kind) {
    // The list holds bare pointers and nothing here removes them, so a member must live as long as
    // its owner. A null owner leaves it unregistered.
    if (owner)
        owner->members_.push_back(this);
}

ContextMember* Context::Find(std::string_view name) const {
    // With duplicate names the earliest registered wins.
    for (ContextMember* m : members_)
        if (m->name() == name)
            return m;
    return nullptr;
}

PropertyBase* Context::FindProperty(std::string_view name) const {
    ContextMember* m = Find(name);
    return m && m->kind() == ContextMember::Kind::Property ? static_cast<PropertyBase*>(m)
                                                           : nullptr;
}

CollectionBase* Context::FindCollection(std::string_view name) const {
    ContextMember* m = Find(name);
    return m && m->kind() == ContextMember::Kind::Collection ? static_cast<CollectionBase*>(m)
                                                             : nullptr;
}

Command* Context::FindCommand(std::string_view name) const {
    ContextMember* m = Find(name);
    return m && m->kind() == ContextMember::Kind::Command ? static_cast<Command*>(m) : nullptr;
}

}  // namespace engine
