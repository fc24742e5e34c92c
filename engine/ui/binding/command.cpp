/*
 * Runs a context's command through one stored callable that takes an argument; handlers without
 * one are wrapped to fit.
 */
#include "engine/ui/binding/command.h"

namespace engine {

Command::Command(Context* owner, std::string name, std::function<void()> handler)
    : ContextMember(owner, std::move(name), Kind::Command) {
    SetHandler(std::move(handler));
}

Command::Command(Context* owner, std::string name, Handler handler)
    : ContextMember(owner, std::move(name), Kind::Command), handler_(std::move(handler)) {}

void Command::SetHandler(std::function<void()> handler) {
    // An empty callable must clear handler_: wrapped, it would look set and throw
    // std::bad_function_call on Invoke.
    if (handler)
        handler_ = [h = std::move(handler)](const BoundValue&) { h(); };
    else
        handler_ = nullptr;
}

void Command::Invoke(const BoundValue& arg) const {
    if (handler_)
        handler_(arg);
}

}  // namespace engine
