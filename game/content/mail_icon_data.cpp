/*
 * Finds a mail icon row by an exact, case-sensitive match on its key.
 */
#include "game/content/mail_icon_data.h"

namespace Gravewick {

const MailIconData* MailIconDataContainer::FindByKey(std::string_view icon) const {
    return FindFirst([icon](const MailIconData& m) { return m.Key == icon; });
}

}  // namespace Gravewick
