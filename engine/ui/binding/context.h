#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Context;
class PropertyBase;
class CollectionBase;
class Command;

/// A named part of a context: a property, a collection or a command. Members register
/// themselves with the context they are declared in, under the exact name content binds to.
class ContextMember {
public:
    enum class Kind { Property, Collection, Command };

    ContextMember(Context* owner, std::string name, Kind kind);
    virtual ~ContextMember() = default;
    ContextMember(const ContextMember&) = delete;
    ContextMember& operator=(const ContextMember&) = delete;

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }

private:
    std::string name_;
    Kind kind_;
};

/// Bound screen state: named observable properties, collections of item contexts and
/// commands. Game code derives from it and declares members that register under `this`:
///
///     class GameMainContext : public engine::Context {
///     public:
///         engine::Property<int> Knife{this, "Knife", 0};
///         engine::Property<engine::AssetRef> KnifeIcon{this, "KnifeIcon"};
///         engine::Property<std::shared_ptr<PauseContext>> Pause{this, "Pause"};
///         engine::Collection<GameMissionItemContext> GameMissionItems{this, "GameMissionItems"};
///         engine::Command OnKnife{this, "OnKnife", [this] { Knife = Knife.Get() - 1; }};
///     };
///
/// Contexts are shared (std::shared_ptr) between their owner, their parent's property and
/// the bindings that show them, so a replaced context stays valid while anyone reads it.
class Context {
public:
    Context() = default;
    virtual ~Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// The member registered under `name`, or null.
    ContextMember* Find(std::string_view name) const;
    PropertyBase* FindProperty(std::string_view name) const;
    CollectionBase* FindCollection(std::string_view name) const;
    Command* FindCommand(std::string_view name) const;
    const std::vector<ContextMember*>& members() const { return members_; }

private:
    friend class ContextMember;
    std::vector<ContextMember*> members_;
};

}  // namespace engine
