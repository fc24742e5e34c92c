// Any bytes as a push message: a mail within its bounds that the mailbox record stores and
// reads back as itself, or a refusal that says why; never a crash, never a mail from a
// refused message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/push_message.h"
#include "engine/util/date_time.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"
#include "game/loading/loading_texts.h"
#include "game/save/mail_item.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto entries = engine::ParsePushMessage(text, why);
    if (!entries) {
        if (why.empty())
            std::abort();
        return 0;
    }
    const engine::DateTime received = engine::DateTime::Utc(2026, 3, 1, 17, 45);
    const auto mail = Gravewick::Loading::MailFromPushData(*entries, received, why);
    if (!mail) {
        if (why.empty())
            std::abort();
        return 0;
    }
    if (!why.empty() || mail->ExpirationDate.UtcTicks() < mail->ReceivedDate.UtcTicks())
        std::abort();
    // The mail goes into the mailbox record: one that cannot be stored would be lost.
    std::string stored;
    try {
        stored = engine::ToJsonText(*mail);
    } catch (const engine::JsonMappingError&) {
        std::abort();
    }
    if (!(engine::ParseJson<Gravewick::Save::MailItem>(stored) == *mail))
        std::abort();
    return 0;
}
