#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/binding/signal.h"

namespace engine {

class Context;
class ContextMember;
class PropertyBase;
class CollectionBase;
class Command;

/// Follows a path "A.B.C" from a root context: every element but the last is a property whose
/// value is a context; the last is a property, a collection or a command. When an
/// intermediate context property changes, the path resolves again. `onChanged` runs after
/// each re-resolution and, when the target is a property, after each change of its value.
class PathBinding {
public:
    explicit PathBinding(std::string path);
    PathBinding(const PathBinding&) = delete;
    PathBinding& operator=(const PathBinding&) = delete;

    const std::string& path() const { return path_; }
    /// Resolves from `root` (null: nothing resolves). Skips `skipFirst` leading elements.
    void SetRoot(std::shared_ptr<Context> root, size_t skipFirst = 0);
    void SetOnChanged(std::function<void()> f) { onChanged_ = std::move(f); }

    bool resolved() const { return target_ != nullptr; }
    ContextMember* target() const { return target_; }
    PropertyBase* property() const;
    CollectionBase* collection() const;
    Command* command() const;
    /// Why the last resolution failed ("'Pause' is not a member of the context"), or "".
    const std::string& failure() const { return failure_; }
    /// True when it fails only because a context on the way is still empty (null): that
    /// is a state screens pass through, not a content fault.
    bool pending() const { return pending_; }

    /// Splits "A.B.C"; empty elements are kept so that a bad path fails clearly.
    static std::vector<std::string> Split(std::string_view path);

private:
    void Resolve();

    std::string path_;
    std::vector<std::string> elements_;
    size_t skip_ = 0;
    std::shared_ptr<Context> root_;
    std::vector<std::shared_ptr<Context>> chain_;  ///< contexts passed through, kept alive
    std::vector<Connection> watches_;
    ContextMember* target_ = nullptr;
    std::string failure_;
    bool pending_ = false;
    std::function<void()> onChanged_;
};

}  // namespace engine
