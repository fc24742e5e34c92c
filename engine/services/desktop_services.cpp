#include "engine/services/desktop_services.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/asset_source.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/services/push_message.h"

extern char** environ;

namespace engine {

bool DesktopReachability::InternetReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool up = false;
    // An entry may carry no address, hence the null test. IFF_UP means enabled and IFF_RUNNING
    // means the link is operational. No server is contacted, so true does not prove that the
    // internet answers.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
             !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

std::string DesktopLinkOpener::WebAddressFor(const std::string& url) {
    if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0)
        return url;
    static constexpr std::string_view kMarket = "market://details?id=";
    // An id of com.example.game is carried over unchanged, with anything that follows it. The bare
    // prefix without an id is refused.
    if (url.rfind(kMarket, 0) == 0 && url.size() > kMarket.size())
        return "https://play.google.com/store/apps/details?id=" + url.substr(kMarket.size());
    return "";
}

bool DesktopLinkOpener::OpenLink(const std::string& url) {
    std::string web = WebAddressFor(url);
    if (web.empty()) {
        LogError("open link: \"" + url + "\" is not a web address; not opened");
        return false;
    }
    // The address is passed as one argument with no shell between, so "&" or ";" in it has no
    // special meaning.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), web.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        LogError("open link: cannot run xdg-open for " + web);
        return false;
    }
    // xdg-open hands over to the browser and ends quickly; reap it so no zombie stays.
    int status = 0;
    waitpid(pid, &status, 0);
    // A helper ended by a signal counts as a failure, as does a nonzero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void InboxPushService::Initialize(TokenHandler onToken, MessageHandler onMessage) {
    onMessage_ = std::move(onMessage);
    started_ = true;
    // No registration exists for a folder; the token is the folder itself.
    if (onToken)
        onToken(inbox_.string());
}

void InboxPushService::Poll() {
    if (!started_ || inbox_.empty())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextLook_)
        return;
    // nextLook_ starts at the clock's epoch, so the first Poll normally reads at once.
    nextLook_ = now + std::chrono::milliseconds(500);
    ReadInbox();
}

void InboxPushService::SetAside(const std::filesystem::path& file, const std::string& why) {
    std::error_code ec;
    const std::filesystem::path refused = inbox_ / "refused";
    std::filesystem::create_directories(refused, ec);
    // This overwrites `ec`, so a folder that could not be created shows up here as a failed move.
    std::filesystem::rename(file, refused / file.filename(), ec);
    if (ec)  // cannot move it: delete it rather than read it again every half second
        std::filesystem::remove(file, ec);
    LogError("push message " + file.string() + " refused: " + why);
    TraceEvent("push_message",
               {{"file", file.filename().string()}, {"accepted", false}, {"reason", why}});
}

int InboxPushService::ReadInbox() {
    std::error_code ec;
    // Paths are collected first because handling a file changes the folder being listed. A missing
    // inbox gives an empty list and a result of 0.
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(inbox_, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json")
            files.push_back(e.path());
    // The order is textual: "10.json" comes before "2.json", so numbered names need leading zeros.
    std::sort(files.begin(), files.end());  // oldest name first: senders may number them
    for (const auto& file : files) {
        const auto text = ReadFileBytes(file);
        if (!text) {
            SetAside(file, "cannot be read");
            continue;
        }
        std::string bad;
        const auto data = ParsePushMessage(*text, bad);
        if (!data) {
            SetAside(file, bad);
            continue;
        }
        // An empty string means accepted; other text is the reason for refusal. The file is
        // deleted only after the handler returns, so a run that ends inside it leaves the message
        // for the next.
        const std::string why = onMessage_ ? onMessage_(*data) : "nobody receives messages";
        if (!why.empty()) {
            SetAside(file, why);
            continue;
        }
        std::filesystem::remove(file, ec);
        TraceEvent("push_message", {{"file", file.filename().string()}, {"accepted", true}});
    }
    // Refused files count too.
    return static_cast<int>(files.size());
}

}  // namespace engine
