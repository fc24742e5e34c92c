#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "game/content/singleton_manager.h"

namespace engine {
class Template;
}

namespace Gravewick::Contexts {
class PopupContext;
}

namespace Gravewick {

/// Shows popup requests in windows cloned from the built-in window templates ("Window",
/// "TestWindow"), each on top of the first active root canvas of the loaded scenes.
class PopupManager : public Gravewick::SingletonManager<PopupManager> {
public:
    static constexpr const char* kServiceName = "PopupManager";
    /// The built-in list of window templates: { "templates": [ "popup/Window.json", … ] }.
    static constexpr const char* kTemplateList = "popup/popups.json";
    ENGINE_COMPONENT(PopupManager)

    /// Fills the template registry from the built-in resources, each template under its root
    /// object's name. A broken list or template is a content error, logged; the others stay.
    void Create() override;

    /// Creates the window of `popupContext.PopupName`, binds the request to it and opens it.
    /// An unknown window name or a scene without an active root canvas is a content error:
    /// it is logged and nothing is shown.
    static void ShowPopup(std::shared_ptr<Gravewick::Contexts::PopupContext> popupContext);

    const std::map<std::string, std::shared_ptr<const engine::Template>>& popupWindow() const {
        return popupWindow_;
    }

private:
    void Register(const std::string& path);

    std::map<std::string, std::shared_ptr<const engine::Template>> popupWindow_;
};

}  // namespace Gravewick
