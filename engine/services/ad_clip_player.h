#pragma once

#include <memory>

#include "engine/core/asset_ref.h"
#include "engine/core/ref.h"
#include "engine/services/ad_player.h"

namespace engine {

class GameObject;

/// The desktop ads' clip: a full-screen template (a root with its own canvas and a binding
/// holder) that shows "Countdown" (whole seconds left, empty at the end), "Finished" and
/// calls "OnClose". It stays across scene changes until closed.
class AdClipPlayer : public AdPlayer {
public:
    static constexpr const char* kTemplate = "ads/rewarded_clip.json";

    explicit AdClipPlayer(AssetRef clip = {"builtin", kTemplate});
    ~AdClipPlayer() override;
    void Play(double seconds, Handlers handlers) override;
    void Tick() override;

    /// Closes the clip as its close button does.
    void Close();
    bool playing() const { return static_cast<bool>(state_); }

private:
    struct State;
    AssetRef clip_;
    std::shared_ptr<State> state_;
};

}  // namespace engine
