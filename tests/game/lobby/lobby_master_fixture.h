/*
 * Prepares the data a lobby context reads when it is created, and offers helpers to change that
 * data and to see what the lobby did. The constructor swaps tables in ModelManager and builds two
 * closed panels; SetLocalTime and SetProgress then set the clock and the save, and are meant to
 * run before the context is made. The other helpers search the scene for popup windows and panels,
 * so they report its state at the moment of the call.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/ui/binding/binding_holder.h"
#include "game/lobby/contexts/lobby_master_context.h"
#include "game/lobby/lobby_master_view.h"
#include "game/lobby/popup_context.h"
#include "game/lobby/popup_window.h"
#include "game/lobby/ui_view.h"
#include "tests/game/play/contexts_fixture.h"

namespace lobby_test {

/// The play screens' fixture with a 25-stage table (stage n on island n / 10 + 1, sub-stage
/// n % 10 + 1), mission rows for every stage, no stage chosen, and the lobby's panels
/// "Attendance" and "StageInfomation" in the scene.
class LobbyMasterTest : public contexts_test::ContextsTest {
protected:
    LobbyMasterTest() {
        auto stages = std::make_shared<Gravewick::StageDataContainer>();
        auto missions = std::make_shared<Gravewick::MissionDataContainer>();
        for (int id = 0; id < 25; ++id) {
            Gravewick::StageData row;
            row.ID = id;
            // Integer division and remainder split the ID: stage 9 is island 1, sub-stage 10,
            // while stage 14 is island 2, sub-stage 5.
            row.MainStage = id / 10 + 1;
            row.SubStage = id % 10 + 1;
            row.Map = contexts_test::Map(id, 45, 3, 1);
            stages->ListItem.push_back(row);
            Gravewick::MissionData m;
            m.StageID = id;
            m.MissionType_1 = Gravewick::MissionType::KnifeUsed;
            m.MssionValue_1 = 2;
            m.MissionType_2 = Gravewick::MissionType::TimeAttack;
            m.MssionValue_2 = 30;
            missions->ListItem.push_back(m);
        }
        Gravewick::ModelManager::Instance().SetStageDataContainer(stages);
        Gravewick::ModelManager::Instance().SetMissionDataContainer(missions);
        // The table is copied before it is extended, so the rows already there stay available.
        // Each added key is its own text in all four languages, which lets a test compare a
        // message with its key whatever the language.
        auto locale = std::make_shared<Gravewick::LocaleDataContainer>(
            *Gravewick::ModelManager::Instance().LocaleDataContainer());
        for (const char* key :
             {"popup.review_0", "popup.review_1", "popup.review_0.yes", "popup.review_0.no",
              "popup.review_1.yes", "popup.review_1.no", "popup.stageFail"})
            locale->ListItem.push_back({{}, key, key, key, key, key});
        Gravewick::ModelManager::Instance().SetLocaleDataContainer(locale);
        // A second character to gain.
        auto skins = std::make_shared<Gravewick::CharacterSkinDataContainer>(
            *Gravewick::ModelManager::Instance().CharacterSkinDataContainer());
        Gravewick::CharacterSkinData second;
        second.ID = 1;
        second.CharacterType = static_cast<Gravewick::CharacterType>(1);
        second.Profiles = {{"costuome", "card.png"}};
        skins->ListItem.push_back(second);
        Gravewick::ModelManager::Instance().SetCharacterSkinDataContainer(skins);
        // Clears the current stage, so a test that needs one has to choose it.
        player().SetStageData(nullptr);
        // Panels are looked up by viewName, not by object name: the object "StageInfo" answers to
        // "StageInfomation". Both start inactive, so an active one was opened during the test.
        Build(R"({"name":"Panels","children":[
            {"name":"Attendance","active":false,"components":[{"type":"UIView","viewName":"Attendance"}]},
            {"name":"StageInfo","active":false,"components":[{"type":"UIView","viewName":"StageInfomation"}]}]})");
    }

    /// Local time of day on the fixture's date (the clock's offset is kept).
    void SetLocalTime(int hour, int minute, int second) {
        const int offset = rt().clock().localOffsetMinutes();
        const int64_t local = engine::Clock::TicksFromDate(2026, 3, 2, hour, minute, second);
        // Pin takes UTC, so the offset is subtracted. With an offset of 540 minutes, 8:00 local is
        // pinned as 23:00 UTC of the day before. The offset is widened first to keep the product
        // in 64 bits.
        rt().clock().Pin(local - int64_t{offset} * 60 * engine::Clock::kTicksPerSecond, offset);
    }
    /// Player's reached stage and clear records (mission flags per stage).
    void SetProgress(int reached, const std::vector<std::pair<int, std::vector<bool>>>& clears) {
        auto save = player().StageSaveData();
        save.Stage = reached;
        // Starts from an empty list, so earlier clears are dropped, and an empty argument still
        // leaves a list rather than no value. Each stage passed in counts as cleared, even if all
        // its mission flags are false.
        save.StageClears = std::vector<Gravewick::Save::StageClear>{};
        for (const auto& [id, flags] : clears) {
            Gravewick::Save::StageClear c;
            c.StageID = id;
            c.Clear = true;
            c.Mission = flags;
            save.StageClears->push_back(c);
        }
        player().SetStageSaveData(save);
    }
    // Windows without a context are skipped, so there may be fewer messages than windows. The
    // argument true includes inactive objects in the search.
    std::vector<std::string> PopupMessages() {
        std::vector<std::string> out;
        for (Gravewick::PopupWindow* w :
             rt().scenes().FindObjectsOfType<Gravewick::PopupWindow>(true))
            if (w->context())
                out.push_back(w->context()->Contents.Get());
        return out;
    }
    // Gives one entry for each window, null where a window has no context, so the size is the
    // number of windows in the scene.
    std::vector<std::shared_ptr<Gravewick::Contexts::PopupContext>> PopupRequests() {
        std::vector<std::shared_ptr<Gravewick::Contexts::PopupContext>> out;
        for (Gravewick::PopupWindow* w :
             rt().scenes().FindObjectsOfType<Gravewick::PopupWindow>(true))
            out.push_back(w->context());
        return out;
    }
    // Reads the panel's own active flag, not that of its parents. A name that no panel has also
    // gives false, so false alone does not prove that the panel exists.
    bool PanelActive(const std::string& name) {
        for (Gravewick::UIView* v : rt().scenes().FindObjectsOfType<Gravewick::UIView>(true))
            if (v->viewName() == name)
                return v->gameObject().activeSelf();
        return false;
    }
};

}  // namespace lobby_test
