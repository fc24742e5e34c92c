#pragma once

#include <string>

#include "engine/core/asset_ref.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"
#include "game/save/mail_item.h"

namespace Gravewick::Contexts::Lobby {

/// One mail of the mailbox list.
class MailItemContext : public engine::Context {
public:
    explicit MailItemContext(const Gravewick::Save::MailItem& mailItem);

    /// Locale key of the text naming what a mail gives; "" for a type that gives nothing.
    static std::string GetMainTypeToString(Gravewick::Save::MailItemType mailItemType);

    /// The mail's ID in the mail record (not bound).
    int id = 0;

    /// The mail's title: a locale key, shown through the locale lookup.
    engine::Property<std::string> Name{this, "Name"};
    engine::Property<int> Count{this, "Count", 0};
    /// Locale key of the type text.
    engine::Property<std::string> Context{this, "Context"};
    /// The picture of the mail icon row named by the mail, or none.
    engine::Property<engine::AssetRef> Icon{this, "Icon"};
    /// Whether Icon names a picture; an image without one would draw a blank square.
    engine::Property<bool> HasIcon{this, "HasIcon", false};
};

}  // namespace Gravewick::Contexts::Lobby
