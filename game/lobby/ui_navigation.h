#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"

namespace Gravewick {

class UIView;

/// The stack of open lobby panels, so that a close button or the back key always closes the
/// panel opened last. One instance per run, on its own persistent object "UINavigation";
/// the stack outlives scene changes. Panels of a scene that has been left read as gone and
/// are dropped: a gone panel is never returned, shown or hidden again.
class UINavigation : public engine::Component {
public:
    ENGINE_COMPONENT(UINavigation)

    /// The single instance, made on first use.
    static UINavigation& Instance();

    /// Finds the first panel (active or not) of the loaded scenes whose viewName is `view`
    /// (exact) and puts it on top; the same panel may be on the stack twice. The caller then
    /// sets it up and calls Show. Null, with a content error logged, when no panel has the
    /// name.
    UIView* Push(std::string_view view);
    /// What a lobby button does to open a panel that needs no setting up: the click, Push,
    /// then Show. Returns the panel, or null as Push does.
    UIView* Open(std::string_view view);
    /// Removes and returns the top panel; null when the stack holds no live panel. The
    /// caller calls Hide on it.
    UIView* Pop();
    /// True when no live panel is on the stack.
    bool Empty();
    /// Live panels on the stack.
    size_t Count();

    /// A panel's close command: plays "Ui_Click", pops the top panel and hides it.
    void CloseTop();
    /// The back key: when it went down this frame and a panel is open, closes the top panel
    /// (one per press). True when it closed one.
    bool HandleBackKey();

private:
    void DropGone();

    std::vector<engine::Ref<UIView>> uIViews_;
};

}  // namespace Gravewick
