/*
 * Sets up a working engine for lobby tests, so that a test body only has to build a screen from
 * JSON, step frames and look at the result. The constructor runs in a fixed order: asset source,
 * component types, then the locale and sound tables. The tables go into the ModelManager
 * singleton, where each new fixture replaces the ones before. Back-key handling reaches tests
 * through a component that asks UINavigation once per update.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/asset_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/ui/register_ui_components.h"
#include "game/content/model_manager.h"
#include "game/lobby/register_lobby_components.h"
#include "game/lobby/ui_navigation.h"
#include "game/save/player_manager.h"
#include "tests/engine/audio/audio_fixture.h"
#include "tests/game/save/save_test_support.h"

namespace lobby_test {

// What the lobby master view does each frame.
class BackKeyReader : public engine::Component {
public:
    ENGINE_COMPONENT(BackKeyReader)
    void Update() override {
        if (Gravewick::UINavigation::Instance().HandleBackKey())
            ++closed;
    }
    // Counts the updates in which HandleBackKey returned true; an update with nothing handled
    // leaves it unchanged.
    int closed = 0;
};

// A runtime with the interface and lobby components, the saves in a temporary folder, the
// program's own built-in content (the popup windows) and a small locale and sound table.
class LobbyTest : public ::testing::Test {
protected:
    LobbyTest() {
        auto memory = std::make_shared<audio_test::MemoryAssets>();
        memory->files["audio:click.wav"] = audio_test::MakeWav();
        auto assets = std::make_shared<engine::LayeredAssetSource>();
        assets->Add(memory);
        assets->Add(std::make_shared<engine::FolderAssetSource>(GRAVEWICK_SOURCE_DIR "/assets"));
        rt().SetAssetSource(assets);
        // Templates name components by type string, so both sets are registered here, before a
        // test can call Build.
        engine::RegisterUiComponents(rt().registry());
        Gravewick::RegisterLobbyComponents(rt().registry());

        auto locale = std::make_shared<Gravewick::LocaleDataContainer>();
        // The "languageCode" row gives the column order after the key: ko, en, jp, zh. The key
        // "popup.fishLack" stands in two rows with different texts, so the text a lookup returns
        // tells which row it took.
        locale->ListItem = {
            {{}, "language", "한국어", "English", "日本語", "中文"},
            {{}, "languageCode", "ko", "en", "jp", "zh"},
            {{}, "popup.confirm", "확인", "OK", "OK", "确定"},
            {{},
             "popup.fishLack",
             "물고기가 부족해요",
             "Not enough fish",
             "魚が足りません",
             "鱼不够"},
            {{}, "popup.jewelBuySummit", "보석 {0}개로 구매", "Buy for {0} jewels", "", ""},
            {{}, "popup.costumeBuy", "구매할까요?", "Buy this costume?", "", ""},
            {{}, "popup.review_0", "리뷰?", "Review us?", "", ""},
            {{}, "popup.review_1.yes", "좋아요", "Sure", "", ""},
            {{}, "popup.review_1.no", "나중에", "Later", "", ""},
            {{}, "two.values", "{0}(이)나 {1}(으)로", "{0} of {1}", "", ""},
            {{}, "popup.fishLack", "두 번째 줄", "second row", "", ""},
        };
        Gravewick::ModelManager::Instance().SetLocaleDataContainer(locale);
        auto sounds = std::make_shared<Gravewick::SoundDataContainer>();
        sounds->ListItem = {{{}, "Ui_Click", {"audio", "click.wav"}}};
        Gravewick::ModelManager::Instance().SetSoundDataContainer(sounds);
    }

    engine::Runtime& rt() { return world_.runtime; }
    void Frame() { rt().Frame(1.0 / 30); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    int64_t clicks() { return rt().Get<engine::AudioServer>().effects().playCount(); }

    // The json must parse, because the result is dereferenced at once. The template itself is a
    // temporary that ends with this statement; the caller gets the object made from it.
    engine::GameObject& Build(const std::string& json) {
        return engine::Instantiate(*engine::Template::Parse("test:screen.json", json));
    }

    save_test::SaveWorld world_;
};

}  // namespace lobby_test
