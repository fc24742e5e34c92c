#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/services/platform_services.h"

namespace engine {

/// Reachable when a network interface other than loopback is up with an address.
class DesktopReachability : public NetworkReachability {
public:
    bool InternetReachable() override;
};

/// Hands the address to xdg-open without waiting for the browser. A phone store link
/// ("market://details?id=…") opens the same page of the store's web site.
class DesktopLinkOpener : public LinkOpener {
public:
    bool OpenLink(const std::string& url) override;
    /// The web address a browser opens for `url`; "" for one that no browser should open.
    static std::string WebAddressFor(const std::string& url);
};

/// Push messages as files: every "*.json" dropped into the inbox folder is one message,
/// {"data": {"Count": "5", …}} (values as text or numbers). A used message is deleted; a
/// refused or unreadable one is moved into the inbox's "refused" folder, never read again.
class InboxPushService : public PushMessageService {
public:
    explicit InboxPushService(std::filesystem::path inbox) : inbox_(std::move(inbox)) {}
    void SetInbox(std::filesystem::path inbox) { inbox_ = std::move(inbox); }
    const std::filesystem::path& inbox() const { return inbox_; }

    void Initialize(TokenHandler onToken, MessageHandler onMessage) override;
    /// Looks at the folder at most every half second.
    void Poll() override;
    /// Reads every message now; returns how many files were handled.
    int ReadInbox();

private:
    void SetAside(const std::filesystem::path& file, const std::string& why);

    std::filesystem::path inbox_;
    MessageHandler onMessage_;
    bool started_ = false;
    std::chrono::steady_clock::time_point nextLook_{};
};

}  // namespace engine
