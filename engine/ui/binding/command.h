#pragma once

#include <functional>
#include <string>

#include "engine/ui/binding/bound_value.h"
#include "engine/ui/binding/context.h"

namespace engine {

/// A named operation of a context, run when a bound button is pressed. The argument is what
/// the binding passes ("arg" in content): nothing, a literal value or an item context.
class Command : public ContextMember {
public:
    using Handler = std::function<void(const BoundValue& arg)>;

    Command(Context* owner, std::string name, std::function<void()> handler);
    Command(Context* owner, std::string name, Handler handler = {});

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void SetHandler(std::function<void()> handler);
    bool hasHandler() const { return static_cast<bool>(handler_); }

    /// Runs the handler (nothing when none is set).
    void Invoke(const BoundValue& arg = {}) const;

private:
    Handler handler_;
};

}  // namespace engine
