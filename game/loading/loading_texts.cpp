/*
 * Builds the texts of the download prompt and turns the string entries of a push message into a
 * mail item. Parsing problems are reported through nullopt and a readable reason, not by
 * exceptions.
 */
#include "game/loading/loading_texts.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Gravewick::Loading {

std::string FormatDownloadSize(std::int64_t bytes) {
    const float megabytes = bytes < 0 ? 0.0f : static_cast<float>(bytes) / 1024.0f / 1024.0f;
    // Round half to even, as banks do: 1.5 and 2.5 both give 2.
    const float whole = std::nearbyint(megabytes);
    // "0.0#": one decimal at least, two at most.
    char text[64];
    // A whole number prints with two zero decimals and loses one of them: 1572864 bytes are 1.5,
    // rounded to 2, printed as "2.00" and cut to "2.0". Anything up to half a megabyte shows as
    // "0.0".
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(whole));
    std::string s = text;
    if (s.back() == '0')
        s.pop_back();
    return "(" + s + "MB)\n\n";
}

std::string DownloadPromptText(std::int64_t bytes) {
    return std::string(
               "게임 플레이를 위해서 추가 다운로드가 필요합니다.\nWIFI 사용을 권장합니다.\n") +
           FormatDownloadSize(bytes) +
           "<color=#FF7A7A>WIFI에 연결되지 않으면,\n데이터 사용료가 부과될 수 있습니다.\n</color>";
}

namespace {

std::optional<long long> WholeNumber(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would otherwise
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up, so "12a" and "abc" fail. The limits are those of a 32-bit
    // int, which lets the caller narrow Count without loss.
    if (*end != '\0' || errno == ERANGE || v < -2147483648LL || v > 2147483647LL)
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<Gravewick::Save::MailItem> MailFromPushData(
    const engine::PushMessageService::Data& data, const engine::DateTime& utcNow,
    std::string& why) {
    // All four keys are checked first, so the at() calls below cannot throw. The first missing one
    // is named.
    for (const char* key : {"Count", "Title", "ExpirationDate", "MailItemType"})
        if (!data.count(key)) {
            why = std::string("the entry \"") + key + "\" is missing";
            return std::nullopt;
        }
    const auto count = WholeNumber(data.at("Count"));
    if (!count) {
        why = "\"Count\" is \"" + data.at("Count") + "\", not a whole number";
        return std::nullopt;
    }
    const auto days = WholeNumber(data.at("ExpirationDate"));
    if (!days || *days < 0 || *days > 36500) {
        why = "\"ExpirationDate\" is \"" + data.at("ExpirationDate") +
              "\", not a whole number of days from 0 to 36500";
        return std::nullopt;
    }
    Gravewick::Save::MailItem mail;
    // The comparison is exact: "fish" is refused.
    const std::string& type = data.at("MailItemType");
    if (type == "Fish")
        mail.MailItemType = Gravewick::Save::MailItemType::Fish;
    else if (type == "Jewel")
        mail.MailItemType = Gravewick::Save::MailItemType::Jewel;
    else {
        why = "\"MailItemType\" is \"" + type + "\", neither \"Fish\" nor \"Jewel\"";
        return std::nullopt;
    }
    mail.ID = 0;
    mail.Count = static_cast<int>(*count);
    mail.Title = data.at("Title");
    mail.ReceivedDate = utcNow.Date();
    // The entry is a number of days, not a date: 7 expires seven days after the received date, 0
    // on that date itself.
    mail.ExpirationDate = mail.ReceivedDate.AddDays(static_cast<double>(*days));
    return mail;
}

}  // namespace Gravewick::Loading
