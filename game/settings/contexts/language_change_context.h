#pragma once

#include <string>

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "engine/ui/binding/signal.h"
#include "game/settings/contexts/language_change_item_context.h"

namespace Gravewick::Contexts::Lobby {

/// The language panel: the four interface languages, each by its own name, from the locale
/// rows "language" and "languageCode", and the player's language code.
class LanguageChangeContext : public engine::Context {
public:
    /// Reads the player's code and follows the player manager's language changes. Without
    /// either locale row the list stays empty (a content error, logged).
    LanguageChangeContext();

    engine::Property<std::string> Code{this, "Code"};
    /// Korean, English, Japanese, Chinese.
    engine::Collection<LanguageChangeItemContext> LanguageChangeItems{this, "LanguageChangeItems"};

    /// Plays "Ui_Click" and closes the top panel.
    void OnClose();
    /// Stops following the player manager.
    void Detach() { languageChanged_.Disconnect(); }

private:
    void MarkSelected();

    engine::Connection languageChanged_;
    engine::Connection codeShown_;
    engine::Command OnClose_{this, "OnClose", [this] { OnClose(); }};
};

}  // namespace Gravewick::Contexts::Lobby
