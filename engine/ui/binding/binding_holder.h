#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/binding/signal.h"

namespace engine {

class Context;

/// Holds the root context of a screen (or of one list item) under a name ("GameMaster",
/// "LobbyMaster", "PopupContext"). Bindings below it resolve their paths from this context;
/// a path may start with the holder's name ("GameMaster.GameMain.Knife") or skip it
/// ("GameMain.Knife"). Content field: "name".
class BindingHolder : public Component {
public:
    ENGINE_COMPONENT(BindingHolder)

    const std::string& name() const { return name_; }
    const std::shared_ptr<Context>& context() const { return context_; }

    /// Sets (or replaces, or clears with null) the context; every binding below re-resolves.
    void SetContext(std::shared_ptr<Context> context);
    void SetContext(std::shared_ptr<Context> context, std::string name);

    /// True on the holders a List puts on its items; "$item" arguments read their context.
    bool isListItem() const { return listItem_; }
    void MarkListItem() { listItem_ = true; }

    void Deserialize(FieldReader& f) override;

    /// Raised after the context changed.
    Signal<> contextChanged;

private:
    std::string name_;
    std::shared_ptr<Context> context_;
    bool listItem_ = false;
};

}  // namespace engine
