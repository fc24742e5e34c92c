/*
 * Takes the run from save files to the splash scene through a chain of callbacks. Start connects
 * the buttons and asks BundleManager for the manifest; OnManifest goes straight to Complete when
 * the version is cached, or else asks for the size, and OnSize opens the prompt. Accepting starts
 * the download, which ends in Complete, where the tables are loaded. A manifest or download
 * failure lands in Fail, whose retry button begins again at the manifest. Callbacks hold a Ref and
 * test it, because they may arrive after the component is gone.
 */
#include "game/loading/loading.h"

#include "engine/content/download_error_event.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/services/platform_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/bundle_manager.h"
#include "game/content/fade_manager.h"
#include "game/content/model_manager.h"
#include "game/loading/loading_texts.h"
#include "game/lobby/popup_manager.h"
#include "game/save/player_manager.h"
#include "game/save/save_clock.h"

using namespace Gravewick::Save;

namespace Gravewick::Loading {

void Loading::Deserialize(engine::FieldReader& f) {
    f.ReadRef("process", process_);
    f.ReadRef("download", download_);
    f.ReadRef("fail", fail_);
    f.ReadRef("loadding", loadding_);
    f.ReadRef("accept", accept_);
    f.ReadRef("decline", decline_);
    f.ReadRef("retry", retry_);
    f.ReadRef("cancel", cancel_);
}

// Climbs from the text to its grandparent. The walk ends early when a parent is missing, so an
// unset reference or a shallower tree gives null, and callers must test for it.
engine::GameObject* Loading::Panel(const engine::Ref<engine::GameObject>& text) {
    engine::GameObject* o = text.get();
    for (int up = 0; o && up < 2; ++up)
        o = o->parent();
    return o;
}

void Loading::SetText(const engine::Ref<engine::GameObject>& object, const std::string& text) {
    if (engine::GameObject* o = object.get())
        if (auto* t = o->GetComponent<engine::Text>())
            t->SetText(text);
}

void Loading::Start() {
    auto self = engine::MakeRef(this);
    // A reference that is unset or has no Button is skipped without an error, so that button
    // simply does nothing.
    auto connect = [&](const engine::Ref<engine::GameObject>& object, void (Loading::*command)()) {
        if (engine::GameObject* o = object.get())
            if (auto* button = o->GetComponent<engine::Button>())
                clicks_.push_back(button->clicked.Connect([self, command] {
                    if (Loading* l = self.get())
                        (l->*command)();
                }));
    };
    connect(accept_, &Loading::AssetBundleDownload);
    connect(decline_, &Loading::OnClose);
    connect(retry_, &Loading::AssetBundleDownloadFailReload);
    connect(cancel_, &Loading::OnClose);
    for (auto* panel : {Panel(download_), Panel(fail_)})
        if (panel)
            panel->SetActive(false);

    // Push messages become mail for the whole run, also after this scene is gone.
    engine::Runtime::Current().Get<engine::PlatformServices>().push().Initialize(
        [](const std::string&) {},
        [](const engine::PushMessageService::Data& data) {
            // MailFromPushData writes `why` only when it refuses the data: an accepted message
            // returns an empty text, a refused one its reason.
            std::string why;
            auto mail = Gravewick::Loading::MailFromPushData(data, Gravewick::Save::UtcNow(), why);
            if (mail)
                PlayerManager::Instance().AddMail(*mail);
            return why;
        });
    // Registered before Init is called below, so a bundle error raised during the first check
    // already has a listener.
    failHandler_ = engine::DownloadErrorEvent::Add(
        [self](const std::string& bundle, const std::string& reason) {
            if (Loading* l = self.get())
                l->Fail("bundle \"" + bundle + "\": " + reason);
        });
    // The frame rate is 30 for the whole run already (engine::kTargetFrameRate).
    PlayerManager::Instance().PrepareSaveFiles();
    SetText(loadding_, Gravewick::Loading::kWorkingText);
    BundleManager::Instance().Init([self](bool success) {
        if (Loading* l = self.get())
            l->OnManifest(success);
    });
}

// Complete may have removed the handler already. The value 0 means none is registered, which keeps
// it from being removed twice.
void Loading::OnDestroy() {
    if (failHandler_)
        engine::DownloadErrorEvent::Remove(failHandler_);
    failHandler_ = 0;
}

void Loading::OnManifest(bool success) {
    if (!success) {
        Fail(BundleManager::Instance().abm().lastError());
        return;
    }
    // With the bundles already cached there is nothing to ask: the bar jumps to full and the
    // prompt is skipped.
    if (BundleManager::Instance().IsVersionCached()) {
        OnProgress(1.0f);
        Complete();
        return;
    }
    auto self = engine::MakeRef(this);
    BundleManager::Instance().DownloadSize([self](std::int64_t bytes) {
        if (Loading* l = self.get())
            l->OnSize(bytes);
    });
}

// Nothing is downloaded yet at this point; the screen waits for accept or decline.
void Loading::OnSize(std::int64_t bytes) {
    engine::TraceEvent("download_prompt", {{"bytes", bytes}});
    if (engine::GameObject* panel = Panel(download_))
        panel->SetActive(true);
    SetText(download_, Gravewick::Loading::DownloadPromptText(bytes));
}

void Loading::AssetBundleDownload() {
    if (engine::GameObject* panel = Panel(download_))
        panel->SetActive(false);
    auto self = engine::MakeRef(this);
    // Neither callback carries a failure. Bundle errors come through the DownloadErrorEvent
    // handler set in Start, which calls Fail.
    BundleManager::Instance().Download(
        [self] {
            if (Loading* l = self.get())
                l->Complete();
        },
        [self](float p) {
            if (Loading* l = self.get())
                l->OnProgress(p);
        });
}

void Loading::OnProgress(float fraction) {
    if (engine::GameObject* o = process_.get())
        if (auto* image = o->GetComponent<engine::Image>())
            image->SetFillAmount(fraction);
    // Limits the trace to steps of at least 0.05. The start value -1 lets the first report
    // through; after 0.10 a report of 0.12 is dropped and 0.16 is traced. The second condition
    // covers the end: after 0.97, a final 1.0 is less than a step ahead but is still traced, once.
    if (fraction >= lastTracedProgress_ + 0.05f || (fraction >= 1.0f && lastTracedProgress_ < 1)) {
        lastTracedProgress_ = fraction;
        engine::TraceEvent("download_progress", {{"fraction", fraction}});
    }
}

void Loading::Complete() {
    // Both the cached path and the finished download lead here; the flag keeps the tables from
    // being loaded and the scene from being changed twice.
    if (completed_)
        return;
    completed_ = true;
    // From here on a late bundle error must not open the failure panel over the table loading.
    if (failHandler_)
        engine::DownloadErrorEvent::Remove(failHandler_);
    failHandler_ = 0;
    PopupManager::Initialize();
    // Tables the game cannot read are refused input: the run ends with the content error
    // rather than staying on this screen.
    ModelManager::Instance().LoadAll([] { FadeManager::Instance().LoadScene("Splash"); },
                                     [](const std::string& contentError) {
                                         engine::LogError(contentError);
                                         engine::Runtime::Current().Quit(2);
                                     });
}

// The reason goes to the trace only. The player sees one of two fixed texts, chosen by whether the
// internet is reachable at this moment. The prompt is hidden first so that the two panels do not
// show together.
void Loading::Fail(const std::string& reason) {
    engine::TraceEvent("download_failed", {{"reason", reason}});
    if (engine::GameObject* panel = Panel(download_))
        panel->SetActive(false);
    const bool online = engine::Runtime::Current()
                            .Get<engine::PlatformServices>()
                            .reachability()
                            .InternetReachable();
    SetText(fail_,
            online ? Gravewick::Loading::kDownloadFailedText : Gravewick::Loading::kNoNetworkText);
    if (engine::GameObject* panel = Panel(fail_))
        panel->SetActive(true);
}

// Retry repeats the manifest check instead of resuming the download, so the version and size are
// looked up again and the prompt can reappear. The error handler from Start is still registered,
// since Fail leaves it in place.
void Loading::AssetBundleDownloadFailReload() {
    if (engine::GameObject* panel = Panel(fail_))
        panel->SetActive(false);
    auto self = engine::MakeRef(this);
    BundleManager::Instance().Init([self](bool success) {
        if (Loading* l = self.get())
            l->OnManifest(success);
    });
}

// Shared by decline and cancel. Exit code 0 marks the player's own choice, against 2 for
// unreadable tables in Complete.
void Loading::OnClose() {
    engine::LogInfo("Quit");
    engine::Runtime::Current().Quit(0);
}

// A missing panel counts as not shown.
bool Loading::promptShown() const {
    engine::GameObject* p = Panel(download_);
    return p && p->activeSelf();
}

bool Loading::failShown() const {
    engine::GameObject* p = Panel(fail_);
    return p && p->activeSelf();
}

std::string Loading::promptText() const {
    engine::GameObject* o = download_.get();
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string();
}

std::string Loading::failText() const {
    engine::GameObject* o = fail_.get();
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string();
}

// Reads the fill back from the picture itself, so without an Image it reports 0 whatever
// OnProgress was given.
float Loading::progress() const {
    engine::GameObject* o = process_.get();
    auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
    return image ? image->fillAmount() : 0.0f;
}

}  // namespace Gravewick::Loading
