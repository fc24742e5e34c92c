#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "game/content/scene_provider.h"
#include "game/play/register_game_components.h"
#include "game/save/save_storage.h"
#include "tests/game/save/save_test_support.h"

namespace game_test {

/// Makes `rt` run the game's own content from the source tree, as the program does: saves in
/// `saveFolder` under the tests' key, scenes by name from their bundles, the game's component
/// types, and a silent sound backend, which is returned for tests that listen to it.
inline engine::SilentAudioBackend* UseGameContent(engine::Runtime& rt,
                                                  const std::filesystem::path& saveFolder) {
    Gravewick::Save::ConfigureSaves(rt, save_test::kKey, saveFolder);
    rt.SetAssetSource(std::make_shared<engine::RecipeSoundSource>(
        std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets")));
    Gravewick::UseBundleScenes(rt);
    Gravewick::RegisterGameComponents(rt.registry());
    auto backend = std::make_unique<engine::SilentAudioBackend>();
    engine::SilentAudioBackend* silent = backend.get();
    rt.Get<engine::AudioServer>().UseBackend(std::move(backend));
    return silent;
}

}  // namespace game_test
