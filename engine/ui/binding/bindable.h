#pragma once

#include <string_view>

#include "engine/ui/binding/bound_value.h"

namespace engine {

class GameObject;

/// A component whose properties content can bind ("bind": { "sprite": "GameMain.KnifeIcon" }).
/// The binding layer calls SetBoundProperty with the property's new value; return false when
/// the component has no property of that name or cannot take that kind of value (the binding
/// then reports it once). A binding named "active" that the component does not take switches
/// its object on and off.
class Bindable {
public:
    virtual ~Bindable() = default;
    virtual bool SetBoundProperty(std::string_view name, const BoundValue& value) = 0;
};

/// A component that can be pressed; Click runs its bound command with its argument.
/// True when a command ran.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual bool Click() = 0;
};

/// Presses every enabled Clickable component on `object` (scripted input, tests).
/// True when any command ran.
bool ClickObject(GameObject& object);

}  // namespace engine
