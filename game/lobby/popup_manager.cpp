/*
 * Keeps window templates by name and clones one for each popup request. Create reads the built-in
 * list and hands each path to Register, which loads the template and files it under the name in
 * its document. ShowPopup looks up the request's PopupName there, clones the match under a root
 * canvas and passes the request to the clone's PopupWindow, so the registry has to be filled
 * before the first request.
 */
#include "game/lobby/popup_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/core/trace.h"
#include "engine/ui/canvas.h"
#include "engine/util/json_record.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_window.h"

namespace Gravewick {

namespace {

// Looks at the root's own component list and not at its children, because ShowPopup asks the
// cloned root for its PopupWindow. Entries that are not objects are skipped. A "type" that is not
// a string makes value() throw, which Register catches and logs.
bool HasPopupWindow(const nlohmann::json& entry) {
    auto it = entry.find("components");
    if (it == entry.end() || !it->is_array())
        return false;
    for (const auto& c : *it)
        if (c.is_object() && c.value("type", std::string()) == "PopupWindow")
            return true;
    return false;
}

// Takes the first canvas in search order that is both enabled and a root; null when there is none.
engine::GameObject* FirstRootCanvas() {
    for (engine::Canvas* canvas :
         engine::Runtime::Current().scenes().FindObjectsOfType<engine::Canvas>())
        if (canvas->enabled() && canvas->isRoot())
            return &canvas->gameObject();
    return nullptr;
}

}  // namespace

void PopupManager::Create() {
    engine::Runtime& rt = engine::Runtime::Current();
    const engine::AssetRef list{"builtin", kTemplateList};
    try {
        const auto doc = engine::json_detail::ParseText(rt.assets().Read(list));
        const auto it = doc.find("templates");
        if (it == doc.end() || !it->is_array())
            throw std::runtime_error("needs \"templates\": a list of template paths");
        // Register catches its own exceptions, so a template that fails to load does not end this
        // loop. An entry that is not a string does end it: with a number second in a list of
        // three, the first template stays registered and the third is not reached.
        for (const auto& path : *it) {
            if (!path.is_string())
                throw std::runtime_error("\"templates\" holds a " + std::string(path.type_name()) +
                                         " where a template path belongs");
            Register(path.get<std::string>());
        }
    } catch (const std::exception& e) {
        engine::LogError("content error: " + list.ToString() + ": " + e.what());
    }
}

void PopupManager::Register(const std::string& path) {
    const engine::AssetRef ref{"builtin", path};
    try {
        auto tmpl = engine::Runtime::Current().LoadTemplate(ref);
        const auto& doc = tmpl->document();
        const std::string name = doc.value("name", std::string());
        if (name.empty() || !HasPopupWindow(doc)) {
            engine::LogError(
                "content error: " + ref.ToString() +
                ": a popup window template needs a name and a PopupWindow on its root");
            return;
        }
        // The key is the name inside the document, not the path, so of two templates with the same
        // name the one listed later stays.
        popupWindow_[name] = std::move(tmpl);
    } catch (const std::exception& e) {
        engine::LogError("content error: " + ref.ToString() + ": " + e.what());
    }
}

void PopupManager::ShowPopup(std::shared_ptr<Gravewick::Contexts::PopupContext> popupContext) {
    if (!popupContext)
        return;
    PopupManager& self = Instance();
    const auto found = self.popupWindow_.find(popupContext->PopupName);
    if (found == self.popupWindow_.end()) {
        engine::LogError("content error: no popup window \"" + popupContext->PopupName +
                         "\" among the built-in window templates");
        return;
    }
    // Checked before cloning, so a scene without a canvas leaves no orphaned window behind.
    engine::GameObject* canvas = FirstRootCanvas();
    if (!canvas) {
        engine::LogError("content error: popup \"" + popupContext->PopupName +
                         "\" has no active root canvas to open on");
        return;
    }
    engine::GameObject* window = nullptr;
    try {
        window = &engine::Instantiate(*found->second, canvas);
    } catch (const std::exception& e) {
        engine::LogError("content error: popup window \"" + popupContext->PopupName +
                         "\": " + e.what());
        return;
    }
    // The trace reads the request, so it has to come before the pointer is moved into the window.
    engine::TraceEvent("popup_shown",
                       {{"popup", popupContext->PopupName},
                        {"contents", popupContext->Contents.Get()},
                        {"type", static_cast<int>(popupContext->PopupSummitType.Get())}});
    if (auto* popup = window->GetComponent<PopupWindow>())
        popup->SetContext(std::move(popupContext));
}

}  // namespace Gravewick
