/*
 * Stores a context and its name, and emits contextChanged after the new values are in place, so
 * handlers read the new state.
 */
#include "engine/ui/binding/binding_holder.h"

#include "engine/core/field_reader.h"
#include "engine/ui/binding/context.h"

namespace engine {

void BindingHolder::SetContext(std::shared_ptr<Context> context) {
    // Compares pointers, so setting the same context again does not make bindings re-resolve.
    if (context == context_)
        return;
    context_ = std::move(context);
    contextChanged.Emit();
}

void BindingHolder::SetContext(std::shared_ptr<Context> context, std::string name) {
    name_ = std::move(name);
    if (context == context_) {
        contextChanged.Emit();  // the name may change what paths mean
        return;
    }
    SetContext(std::move(context));
}

void BindingHolder::Deserialize(FieldReader& f) {
    f.Read("name", name_);
}

}  // namespace engine
