#pragma once

#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"

namespace Gravewick::Contexts::Lobby {

/// The credits panel; its text is content of the panel itself.
class CreditContext : public engine::Context {
public:
    /// Plays "Ui_Click" and closes the top panel, if one is open.
    void OnClose();

private:
    engine::Command OnClose_{this, "OnClose", [this] { OnClose(); }};
};

}  // namespace Gravewick::Contexts::Lobby
