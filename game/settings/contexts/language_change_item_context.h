#pragma once

#include <string>

#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace Gravewick::Contexts::Lobby {

/// One entry of the language list: a language by its own name and the code it selects.
class LanguageChangeItemContext : public engine::Context {
public:
    LanguageChangeItemContext(std::string language, std::string code);

    engine::Property<std::string> Language{this, "Language"};
    engine::Property<std::string> Code{this, "Code"};
    /// Whether this is the player's language now (the list marks it).
    engine::Property<bool> Selected{this, "Selected", false};

    /// Makes Code the player's language; no click of its own.
    void OnLanguageChange();

private:
    engine::Command OnLanguageChange_{this, "OnLanguageChange", [this] { OnLanguageChange(); }};
};

}  // namespace Gravewick::Contexts::Lobby
