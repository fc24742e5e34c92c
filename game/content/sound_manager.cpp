#include "game/content/sound_manager.h"

#include "engine/audio/audio_server.h"
#include "engine/core/asset_source.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/content/model_manager.h"

namespace Gravewick {

namespace {

engine::AudioServer& Audio() {
    return engine::Runtime::Current().Get<engine::AudioServer>();
}

// The clip of a row; a clip that cannot be read is a content error, logged, and plays nothing.
std::shared_ptr<const engine::AudioClip> ClipOf(const SoundData& row) {
    try {
        return Audio().LoadClip(row.Audio);
    } catch (const engine::AssetError& e) {
        engine::LogError("content error: sound \"" + row.SoundKey + "\": " + e.what());
        return nullptr;
    }
}

}  // namespace

void SoundManager::Create() {
    soundDataContainer_ = ModelManager::Instance().SoundDataContainer();
    Audio().music().SetVolume(0.5f);
    Audio().effects().SetVolume(0.5f);
}

const SoundData* SoundManager::Find(std::string_view key) const {
    return soundDataContainer_ ? soundDataContainer_->FindByKey(key) : nullptr;
}

void SoundManager::PlayBackground(std::string_view background) {
    SoundManager& self = Instance();
    engine::MusicChannel& music = Audio().music();
    music.Stop();
    // The clip always comes from the row: no row (or an unreadable clip) clears the channel, so
    // GetBackground() no longer names the track that played before.
    const SoundData* row = self.Find(background);
    auto clip = row ? ClipOf(*row) : nullptr;
    if (!clip) {
        music.SetClip(nullptr);
        return;
    }
    music.Play(std::move(clip));
}

void SoundManager::PlayEffect(std::string_view effect) {
    SoundManager& self = Instance();
    if (const SoundData* row = self.Find(effect))
        if (auto clip = ClipOf(*row))
            Audio().effects().PlayOneShot(clip);
}

std::string SoundManager::GetBackground() {
    Instance();
    const auto& clip = Audio().music().clip();
    const auto& table = ModelManager::Instance().SoundDataContainer();
    if (!clip || !table)
        return {};
    const SoundData* row = table->FindByAudio(clip->ref());
    return row ? row->SoundKey : std::string();
}

void SoundManager::StopBackground() {
    Instance();
    Audio().music().Stop();
}

void SoundManager::BackgroundMute(bool mute) {
    Instance();
    Audio().music().SetMute(!mute);
}

void SoundManager::EffectMute(bool mute) {
    Instance();
    Audio().effects().SetMute(!mute);
}

}  // namespace Gravewick
