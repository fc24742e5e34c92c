/*
 * Alternates the lobby profile's picture between two frames of a character. Start launches Begin,
 * which waits for the profile context, subscribes to character changes and shows the saved
 * character first. Each change passes through NewMethod, which replaces the running Blink routine.
 */
#include "game/lobby/portrait.h"

#include <string>

#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "game/content/model_manager.h"
#include "game/lobby/lobby_master_view.h"
#include "game/save/player_manager.h"

using namespace Gravewick::Save;

namespace Gravewick {

void Portrait::Deserialize(engine::FieldReader& f) {
    f.ReadRef("context", context);
}

void Portrait::Start() {
    if (!context) {
        engine::LogError("content error: Portrait on '" + gameObject().HierarchyPath() +
                         "' has no context");
        return;
    }
    StartRoutine(Begin());
}

engine::Routine Portrait::Begin() {
    // The lobby is built once the tables have loaded.
    co_await engine::Until([this] { return context && context->Profile(); });
    auto* profile = context->Profile();
    profileChanged_ = profile->OnProfileChange.Connect([this](int c) { NewMethod(c); });
    NewMethod(PlayerManager::Instance().CharacterSave().Character);
}

void Portrait::OnDestroy() {
    profileChanged_.Disconnect();
}

void Portrait::NewMethod(int chanracter) {
    // Two loops at once would overwrite each other's frames, so the old one stops first.
    if (running_)
        StopRoutine(*running_);
    running_ = StartRoutine(Blink(chanracter));
}

engine::Routine Portrait::Blink(int character) {
    const auto& table = ModelManager::Instance().CharacterDataContainer();
    // The character number is the row index: with 5 rows, 0 to 4 pass. Negative numbers are ruled
    // out before the cast, which would turn them into huge indexes.
    if (!table || character < 0 || static_cast<size_t>(character) >= table->ListItem.size() ||
        table->ListItem[static_cast<size_t>(character)].Portraits.size() < 2) {
        engine::LogError("content error: character " + std::to_string(character) +
                         " has no row with two portraits in CharacterDataContainer");
        co_return;
    }
    // A copy of the list, so the endless loop does not hold on to the table across its waits.
    const auto frames = table->ListItem[static_cast<size_t>(character)].Portraits;
    while (true) {
        // Looked up afresh after each wait, since the view may have gone meanwhile; the frame is
        // then skipped.
        if (auto* profile = context ? context->Profile() : nullptr)
            profile->Profile = frames[0];
        co_await engine::Wait(kOpenSeconds);
        if (auto* profile = context ? context->Profile() : nullptr)
            profile->Profile = frames[1];
        co_await engine::Wait(kBlinkSeconds);
    }
}

}  // namespace Gravewick
