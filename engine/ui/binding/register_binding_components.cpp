/*
 * Ties the type names used in content to the component classes that serve them. A name need not
 * equal its class: ListView is registered as "List".
 */
#include "engine/ui/binding/register_binding_components.h"

#include "engine/core/component_registry.h"
#include "engine/ui/binding/active_switch.h"
#include "engine/ui/binding/binding_holder.h"
#include "engine/ui/binding/list_view.h"
#include "engine/ui/binding/locale_getter.h"

namespace engine {

void RegisterBindingComponents(ComponentRegistry& registry) {
    registry.Register<BindingHolder>("BindingHolder");
    registry.Register<ListView>("List");
    registry.Register<LocaleGetter>("LocaleGetter");
    registry.Register<ActiveSwitch>("ActiveSwitch");
}

}  // namespace engine
