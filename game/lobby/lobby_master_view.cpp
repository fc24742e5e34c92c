#include "game/lobby/lobby_master_view.h"

#include <algorithm>

#include "engine/core/field_reader.h"
#include "engine/core/log.h"

#include "engine/core/trace.h"
#include "engine/ui/binding/binding_holder.h"
#include "game/content/model_manager.h"
#include "game/content/sound_manager.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"
#include "game/save/save_error.h"

using namespace Gravewick::Save;

namespace Gravewick {

namespace {

engine::Ref<LobbyMasterView>& CurrentLobby() {
    static engine::Ref<LobbyMasterView> current;
    return current;
}

}  // namespace

LobbyMasterView* LobbyMasterView::TryInstance() {
    return CurrentLobby().get();
}

using namespace Gravewick::Contexts::Lobby;

WorldContext* LobbyMasterView::World() const {
    return LobbyMasterContext ? LobbyMasterContext->World.Get().get() : nullptr;
}
ProfileContext* LobbyMasterView::Profile() const {
    return LobbyMasterContext ? LobbyMasterContext->Profile.Get().get() : nullptr;
}
TopInterfaceContext* LobbyMasterView::TopInterface() const {
    return LobbyMasterContext ? LobbyMasterContext->TopInterface.Get().get() : nullptr;
}
StageInformationContext* LobbyMasterView::StageInformation() const {
    return LobbyMasterContext ? LobbyMasterContext->StageInformation.Get().get() : nullptr;
}

MailContext* LobbyMasterView::Mail() const {
    return LobbyMasterContext ? LobbyMasterContext->Mail.Get().get() : nullptr;
}
OptionContext* LobbyMasterView::Option() const {
    return LobbyMasterContext ? LobbyMasterContext->Option.Get().get() : nullptr;
}
AttendanceContext* LobbyMasterView::Attendance() const {
    return LobbyMasterContext ? LobbyMasterContext->Attendance.Get().get() : nullptr;
}

CharacterSelectionContext* LobbyMasterView::CharacterSelection() const {
    return LobbyMasterContext ? LobbyMasterContext->CharacterSelection.Get().get() : nullptr;
}

void LobbyMasterView::Deserialize(engine::FieldReader& f) {
    f.ReadRef("contextHolder", contextHolder);
}

void LobbyMasterView::Awake() {
    CurrentLobby() = engine::MakeRef(this);
    if (ModelManager::Instance().StageDataContainer()) {
        Enter();
        return;
    }
    // Opened on its own (a development run): the tables and the save set come first, as
    // the loading screen would have made them.
    ModelManager::Instance().LoadAll([self = engine::MakeRef(this)] {
        if (!self)
            return;
        try {
            PlayerManager::Instance().PrepareSaveFiles();
        } catch (const Gravewick::Save::SaveError& e) {
            engine::LogError(std::string("lobby: the save files cannot be prepared: ") + e.what());
            return;
        }
        self->Enter();
    });
}

void LobbyMasterView::Enter() {
    SoundManager::PlayBackground("Lobby");
    LobbyMasterContext = std::make_shared<Context>();
    if (engine::BindingHolder* holder = contextHolder.get())
        holder->SetContext(LobbyMasterContext, "LobbyMaster");
    else
        engine::LogError("content error: LobbyMasterView on '" + gameObject().HierarchyPath() +
                         "' has no contextHolder");
    engine::TraceEvent(
        "lobby_entered",
        {{"dayDate", std::string(engine::EnumToName(LobbyMasterContext->DayDate.Get()))}});
    if (TopInterfaceContext* top = TopInterface())
        top->ReadPlayer();
    FishCharingCounting(PlayerManager::Instance().Fish());
}

void LobbyMasterView::OnEnable() {
    fishChanged_ = PlayerManager::Instance().On_FishChanged.Connect([this](int fish) {
        // The event comes before the record with the new count (and drop time) is written.
        settleFirst_ = true;
        FishCharingCounting(fish);
        settleFirst_ = false;
    });
}

void LobbyMasterView::OnDisable() {
    fishChanged_.Disconnect();
    StopCountdown();
}

void LobbyMasterView::OnDestroy() {
    if (LobbyMasterContext)
        LobbyMasterContext->Detach();
}

void LobbyMasterView::Update() {
    UINavigation::Instance().HandleBackKey();
}

void LobbyMasterView::StopCountdown() {
    if (countdown_)
        StopRoutine(*countdown_);
    countdown_.reset();
}

void LobbyMasterView::FishCharingCounting(int fish) {
    if (recharging_) {
        // Raised by the countdown's own recharge: it picks this up itself, since a
        // routine must not be stopped while it runs.
        restart_ = fish;
        return;
    }
    StopCountdown();
    if (fish <= PlayerManager::kFishCap - 1)
        countdown_ = StartRoutine(IFishCharingCounting(fish, settleFirst_));
    else
        TraceFish(fish, -1);
}

void LobbyMasterView::TraceFish(int fish, int nextRefill) {
    engine::TraceEvent("fish_changed", {{"count", fish}, {"nextRefill", nextRefill}});
}

engine::Routine LobbyMasterView::IFishCharingCounting(int fish, bool settleFirst) {
    // Started from the fish-changed event, the drop time is read once the record is written.
    if (settleFirst)
        co_await engine::NextFrame();
    TraceFish(fish, std::max(0, TopInterfaceContext::SecondsToNextFish()));
    while (true) {
        while (true) {
            const int remaining = TopInterfaceContext::SecondsToNextFish();
            if (TopInterfaceContext* top = TopInterface())
                top->FishCharingCount = std::max(0, remaining);
            if (remaining <= 0)
                break;
            co_await engine::WaitRealtime(1);
        }
        // Due: the recharge is retried every second until it adds a fish, or until the drop
        // has moved on (written by someone else meanwhile), when the counting starts again.
        bool due = true;
        while (due) {
            restart_.reset();
            recharging_ = true;
            PlayerManager::Instance().FishEndCount();
            recharging_ = false;
            if (restart_)
                break;
            co_await engine::WaitRealtime(1);
            due = TopInterfaceContext::SecondsToNextFish() <= 0;
        }
        if (!restart_)
            continue;
        fish = *restart_;
        if (fish > PlayerManager::kFishCap - 1) {
            TraceFish(fish, -1);
            countdown_.reset();
            co_return;
        }
        // A fish came: count again against the new drop time.
        TraceFish(fish, std::max(0, TopInterfaceContext::SecondsToNextFish()));
    }
}

}  // namespace Gravewick
