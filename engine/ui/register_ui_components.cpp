/*
 * Ties the type names used in content to the component classes, hands the registry on for the
 * binding components, and adds a handler that reads an object's "rect" entry into its
 * RectTransform.
 */
#include "engine/ui/register_ui_components.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/binding/register_binding_components.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scale_to_fit.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<RectMask>("RectMask");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<TogglePicture>("TogglePicture");
    registry.Register<ScrollView>("ScrollView");
    registry.Register<ScaleToFit>("ScaleToFit");
    RegisterBindingComponents(registry);
    // Reuses a RectTransform the object already has, so the entry overwrites just the fields it
    // gives and does not attach a second one; otherwise a new one is attached first, starting from
    // the defaults.
    registry.RegisterEntryKey("rect", [](GameObject& object, FieldReader& fields) {
        auto* rt = object.GetComponent<RectTransform>();
        if (!rt)
            rt = static_cast<RectTransform*>(&object.Attach(std::make_unique<RectTransform>()));
        rt->ReadRectFields(fields);
    });
}

}  // namespace engine
