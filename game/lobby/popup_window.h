#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/binding/signal.h"

namespace engine {
class BindingHolder;
class GameObject;
}  // namespace engine

namespace Gravewick::Contexts {
class PopupContext;
}

namespace Gravewick {

/// The root of a popup window template. The root carries its own canvas; its first child is
/// the panel that grows open and shrinks away (0.3 s, out-cubic, on unscaled time so that it
/// moves while the game is paused). Field: "contextHolder", the path of the object whose
/// BindingHolder receives the request under "PopupContext".
class PopupWindow : public engine::Component {
public:
    ENGINE_COMPONENT(PopupWindow)

    static constexpr double kTweenSeconds = 0.3;

    /// Binds the request to this window; its close event shrinks the window away.
    void SetContext(std::shared_ptr<Gravewick::Contexts::PopupContext> context);
    const std::shared_ptr<Gravewick::Contexts::PopupContext>& context() const { return context_; }

    /// The animated panel (the root's first child); null in a template without children.
    engine::GameObject* panel() const;
    /// True once the closing tween has begun.
    bool closing() const { return closing_; }

    void Deserialize(engine::FieldReader& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Close();
    void StopPanelTweens();

    engine::Ref<engine::BindingHolder> contextHolder_;
    std::shared_ptr<Gravewick::Contexts::PopupContext> context_;
    engine::Connection closeConnection_;
    bool closing_ = false;
    bool enabledBefore_ = false;
};

}  // namespace Gravewick
