#pragma once

// How a widget adopts bindings, in a few lines:
//
//     class Image : public engine::Component, public engine::Bindable, public engine::Clickable {
//         engine::BindingSet bindings_;
//     public:
//         void Deserialize(engine::FieldReader& f) override {
//             f.Read("sprite", sprite_);       // the widget's own fields …
//             bindings_.Read(f);               // … and "bind", "command", "arg"
//         }
//         void Awake() override { bindings_.Attach(*this, *this); }
//         bool SetBoundProperty(std::string_view name, const engine::BoundValue& v) override {
//             if (name == "sprite") {
//                 if (auto* r = std::get_if<engine::AssetRef>(&v)) return SetSprite(*r), true;
//                 return false;
//             }
//             return false;
//         }
//         bool Click() override { return bindings_.Click(); }   // call it from the press
//     };
//
// Bindings attach in Awake and stay attached while the object is inactive (so "active"
// bindings can switch it back on); they end with the component.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/binding/widget_bindings.h"

namespace engine {

class Component;
class BoundPath;
class Bindable;
class FieldReader;

/// The live bindings of one widget: one path per bound property, pushing each new value into
/// the widget, and an optional command run by Click.
class BindingSet {
public:
    BindingSet();
    ~BindingSet();
    BindingSet(const BindingSet&) = delete;
    BindingSet& operator=(const BindingSet&) = delete;

    /// Reads "bind", "command" and "arg" from the widget's fields.
    void Read(FieldReader& f);
    void SetBindings(WidgetBindings wanted);
    const WidgetBindings& declared() const { return declared_; }

    /// Resolves every path from the holders above `owner` and pushes current values into
    /// `target` (usually the same component).
    void Attach(Component& owner, Bindable& target);
    void Detach();

    bool hasCommand() const { return !declared_.command.empty(); }
    /// Runs the bound command with the bound argument; false when none is bound or it does
    /// not resolve (reported once).
    bool Click();

private:
    void Push(size_t index);

    WidgetBindings declared_;
    Ref<Component> owner_;
    Bindable* target_ = nullptr;
    std::vector<std::unique_ptr<BoundPath>> paths_;  ///< parallel to declared_.properties
    std::vector<bool> rejectedReported_;
    std::unique_ptr<BoundPath> command_;
};

}  // namespace engine
