#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/subsystem.h"
#include "engine/services/ad_service.h"
#include "engine/services/store_service.h"

namespace engine {

/// Whether the device can reach the internet at all (not whether a given server answers).
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual bool InternetReachable() = 0;
};

/// Opens a web address in the user's browser; false when it could not be handed over.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual bool OpenLink(const std::string& url) = 0;
};

/// Push messages: each arrives as a data dictionary. The message handler returns the empty
/// text when it used the message, else why it refused it.
class PushMessageService {
public:
    using Data = std::map<std::string, std::string>;
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<std::string(const Data& data)>;

    virtual ~PushMessageService() = default;
    /// Starts receiving; handlers stay registered for the rest of the run.
    virtual void Initialize(TokenHandler onToken, MessageHandler onMessage) = 0;
    /// Main thread, once a frame: delivers what has arrived.
    virtual void Poll() = 0;
};

/// The platform services the game uses, each replaceable (tests substitute their own).
/// Defaults are the desktop implementations (the store with no prices, so nothing is for sale
/// until the program gives them).
class PlatformServices : public Subsystem {
public:
    PlatformServices();
    ~PlatformServices() override;

    NetworkReachability& reachability() { return *reachability_; }
    LinkOpener& links() { return *links_; }
    PushMessageService& push() { return *push_; }
    StoreService& store() { return *store_; }
    AdService& ads() { return *ads_; }
    void SetReachability(std::unique_ptr<NetworkReachability> r) { reachability_ = std::move(r); }
    void SetLinks(std::unique_ptr<LinkOpener> l) { links_ = std::move(l); }
    void SetPush(std::unique_ptr<PushMessageService> p) { push_ = std::move(p); }
    void SetStore(std::unique_ptr<StoreService> s) { store_ = std::move(s); }
    void SetAds(std::unique_ptr<AdService> a) { ads_ = std::move(a); }

    /// Where the desktop push service looks for message files.
    void SetPushInbox(std::filesystem::path folder);

    void EndFrame() override;

private:
    std::unique_ptr<NetworkReachability> reachability_;
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<PushMessageService> push_;
    std::unique_ptr<StoreService> store_;
    std::unique_ptr<AdService> ads_;
};

}  // namespace engine
