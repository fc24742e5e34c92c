#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/platform_services.h"
#include "game/save/mail_item.h"

namespace Gravewick::Loading {

inline constexpr const char* kWorkingText = "로딩중";
inline constexpr const char* kNoNetworkText =
    "인터넷 연결에 실패하였습니다.\n\n다시 시도하시겠습니까?";
inline constexpr const char* kDownloadFailedText =
    "다운로드의 실패하였습니다.\n\n다시 시도하시겠습니까?";

/// The download size in whole megabytes (MiB, halves to the even neighbour) as "(2.0MB)\n\n";
/// an unknown size (negative) shows zero.
std::string FormatDownloadSize(std::int64_t bytes);
/// The whole prompt: the first lines, the size, the coloured warning.
std::string DownloadPromptText(std::int64_t bytes);

/// The mail a push message's data gives, received `utcNow`; nullopt with `why` set when an
/// entry is missing or does not parse.
std::optional<Gravewick::Save::MailItem> MailFromPushData(
    const engine::PushMessageService::Data& data, const engine::DateTime& utcNow, std::string& why);

}  // namespace Gravewick::Loading
