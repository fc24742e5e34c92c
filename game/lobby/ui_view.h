#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace Gravewick {

/// The root of a navigable lobby panel, found by `viewName` (content field "viewName").
/// Panels with more behaviour derive from it and override Show and Hide.
class UIView : public engine::Component {
public:
    ENGINE_COMPONENT(UIView)

    const std::string& viewName() const { return viewName_; }
    void SetViewName(std::string name) { viewName_ = std::move(name); }

    /// Activates the panel's object.
    virtual void Show();
    /// Deactivates it.
    virtual void Hide();

    void Deserialize(engine::FieldReader& f) override;

private:
    std::string viewName_;
};

}  // namespace Gravewick
