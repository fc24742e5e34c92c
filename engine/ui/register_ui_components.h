#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the interface's content types ("Canvas", "RectTransform", "CanvasGroup",
/// "RectMask", "Image", "Text", "Button", "TogglePicture", "ScrollView", and the binding
/// layer's "BindingHolder", "List", "LocaleGetter", "ActiveSwitch") and the object entry key
/// "rect".
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
