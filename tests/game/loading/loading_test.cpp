/*
 * Tests the loading step from its plain helpers up to the whole loading scene. The size text, the
 * prompt and the conversion of push data into mail are called directly with tables of values, and
 * the inbox reader runs over a temporary folder. The screen tests share a fixture whose runtime
 * keeps its saves, bundle cache and served bundles in one temporary folder, reached by a file URL
 * instead of a network server. Downloads finish at their own pace, so these tests step frames
 * until a condition holds and only then check the screen.
 */
#include "game/loading/loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/audio/audio_server.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/content/bundle_archive_writer.h"
#include "engine/content/bundle_delivery.h"
#include "engine/content/bundle_manifest.h"
#include "engine/content/http_transfer.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/core/asset_source.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"
#include "engine/services/desktop_services.h"
#include "engine/services/push_message.h"
#include "engine/util/sha256.h"
#include "game/content/bundle_manager.h"
#include "game/loading/loading_texts.h"
#include "game/play/register_game_components.h"
#include "game/save/player_manager.h"
#include "tests/game/save/save_test_support.h"

using namespace Gravewick;
using namespace Gravewick::Save;

namespace fs = std::filesystem;
using namespace Gravewick::Loading;

namespace {

TEST(LoadingTexts, TheSizeIsWholeMegabytesRoundedHalfToEven) {
    constexpr std::int64_t MiB = 1024 * 1024;
    // The halves tell the rounding rules apart: 1.5 goes up to 2, 2.5 down to 2 and 3.5 up to 4,
    // where rounding half up would show 3 for 2.5. Multiplying before dividing keeps the fraction
    // in integer arithmetic. A negative size shows as zero, without a minus sign.
    const struct {
        std::int64_t bytes;
        const char* shown;
    } cases[] = {
        {MiB * 3 / 2, "(2.0MB)\n\n"},
        {MiB * 5 / 2, "(2.0MB)\n\n"},
        {MiB * 334 / 10, "(33.0MB)\n\n"},
        {MiB * 7 / 2, "(4.0MB)\n\n"},
        {0, "(0.0MB)\n\n"},
        {-1, "(0.0MB)\n\n"},
        {MiB * 1000, "(1000.0MB)\n\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDownloadSize(c.bytes), c.shown) << c.bytes;
    // The whole text is compared because the size line sits between two fixed parts and brings its
    // own blank line with it.
    EXPECT_EQ(
        DownloadPromptText(MiB * 2),
        "게임 플레이를 위해서 추가 다운로드가 필요합니다.\nWIFI 사용을 권장합니다.\n(2.0MB)\n\n"
        "<color=#FF7A7A>WIFI에 연결되지 않으면,\n데이터 사용료가 부과될 수 있습니다.\n</color>");
}

TEST(LoadingPush, TheExampleMessageBecomesAJewelMailAndBadOnesAddNone) {
    std::string why;
    // Push data holds only strings, so the numbers are parsed from text. The time of day is
    // dropped before the days are added: received on 1 March at 17:45 with 3 days to live gives 1
    // March and 4 March, both at midnight.
    const auto mail = MailFromPushData({{"Count", "5"},
                                        {"Title", "event.gift"},
                                        {"ExpirationDate", "3"},
                                        {"MailItemType", "Jewel"}},
                                       engine::DateTime::Utc(2026, 3, 1, 17, 45), why);
    ASSERT_TRUE(mail) << why;
    EXPECT_EQ(mail->Count, 5);
    EXPECT_EQ(mail->Title, "event.gift");
    EXPECT_EQ(mail->MailItemType, Gravewick::Save::MailItemType::Jewel);
    EXPECT_EQ(mail->ReceivedDate, engine::DateTime::Utc(2026, 3, 1));
    EXPECT_EQ(mail->ExpirationDate, engine::DateTime::Utc(2026, 3, 4));
    EXPECT_EQ(mail->ID, 0);
    EXPECT_FALSE(mail->Icon);

    // Every case below spoils one entry of this message, so a refusal can only come from that
    // entry. 99999999999 is made of digits alone but does not fit in 32 bits.
    const engine::PushMessageService::Data good = {
        {"Count", "5"}, {"Title", "t"}, {"ExpirationDate", "3"}, {"MailItemType", "Fish"}};
    const struct {
        const char* key;
        const char* value;  // null: the entry is left out
    } bad[] = {{"Count", nullptr},      {"Title", nullptr},       {"Count", "five"},
               {"Count", "5.5"},        {"Count", "99999999999"}, {"ExpirationDate", "-1"},
               {"ExpirationDate", "x"}, {"MailItemType", "Gold"}, {"MailItemType", nullptr}};
    for (const auto& b : bad) {
        // A fresh copy for each case keeps the damage of one from carrying over to the next.
        auto data = good;
        if (b.value)
            data[b.key] = b.value;
        else
            data.erase(b.key);
        // Without this, the reason left by the case before could satisfy the check below, since
        // neighbouring cases often spoil the same key.
        why.clear();
        EXPECT_FALSE(MailFromPushData(data, engine::DateTime::Utc(2026, 3, 1), why))
            << b.key << "=" << (b.value ? b.value : "(missing)");
        EXPECT_NE(why.find(b.key), std::string::npos) << why;
    }
}

// The example messages, which are also the push fuzz target's seeds, read as their names say:
// accepted-* become a mail, refused-* give none and say why.
TEST(LoadingPush, TheExampleMessagesAreAcceptedOrRefusedAsTheirNamesSay) {
    const fs::path examples = fs::path(GRAVEWICK_FIXTURES) / "push";
    const engine::DateTime now = engine::DateTime::Utc(2026, 3, 1, 17, 45);
    // Directory order is unspecified, so results are kept by file name and the particular ones are
    // examined after the loop.
    std::map<std::string, Gravewick::Save::MailItem> mails;
    std::map<std::string, std::string> refusals;
    for (const auto& e : fs::directory_iterator(examples)) {
        const std::string name = e.path().stem().string();
        const std::string text = save_test::ReadText(e.path()).value();
        std::string why;
        const auto data = engine::ParsePushMessage(text, why);
        // Either step may refuse. When parsing fails the conversion is skipped, and the reason
        // written by the parser is the one that remains.
        const auto mail = data ? MailFromPushData(*data, now, why) : std::nullopt;
        if (name.rfind("accepted-", 0) == 0) {
            ASSERT_TRUE(mail) << name << ": " << why;
            mails[name] = *mail;
        } else {
            // A file with neither prefix fails here, so a misnamed example cannot go unnoticed.
            ASSERT_EQ(name.rfind("refused-", 0), 0u) << name;
            EXPECT_FALSE(mail) << name;
            EXPECT_FALSE(why.empty()) << name;
            refusals[name] = why;
        }
    }
    // Checked before the lookup because operator[] on a map would insert an empty mail for a
    // missing name.
    ASSERT_TRUE(mails.count("accepted-fish-numbers"));
    EXPECT_EQ(mails["accepted-fish-numbers"].Count, 2) << "numbers read as their text";
    EXPECT_EQ(mails["accepted-fish-numbers"].ExpirationDate, engine::DateTime::Utc(2026, 3, 8));
    ASSERT_TRUE(mails.count("accepted-escapes"));
    // The explicit length of 5 covers a zero byte and the four UTF-8 bytes of one character.
    // Without it the literal would end at the zero byte and compare as an empty string.
    EXPECT_EQ(mails["accepted-escapes"].Title, std::string("\0\xF0\x9F\x90\x9F", 5));
    // If the example is missing, operator[] yields an empty reason, in which nothing is found, so
    // the check still fails.
    EXPECT_NE(refusals["refused-number-overflow"].find("number overflow"), std::string::npos)
        << refusals["refused-number-overflow"];
    EXPECT_NE(refusals["refused-nested-title"].find("\"Title\""), std::string::npos)
        << refusals["refused-nested-title"];
    EXPECT_NE(refusals["refused-data-array"].find("\"data\" object"), std::string::npos)
        << refusals["refused-data-array"];
}

TEST(LoadingPush, TheInboxDeliversEachFileOnceAndSetsBadOnesAside) {
    save_test::TempFolder folder;
    const fs::path inbox = folder.path() / "inbox";
    fs::create_directories(inbox);
    // Count is a JSON number here, yet the handler receives it as the text "5".
    save_test::WriteText(inbox / "1.json", R"({"data":{"Count":5,"Title":"t"}})");
    save_test::WriteText(inbox / "2.json", "{ not json");
    save_test::WriteText(inbox / "3.json", R"({"data":{"Count":"refuse me"}})");
    save_test::WriteText(inbox / "note.txt", "not a message");
    engine::InboxPushService push(inbox);
    std::vector<engine::PushMessageService::Data> got;
    // The handler answers with an empty string to accept a message or with a reason to refuse it.
    // The second file never gets this far because it does not parse.
    push.Initialize(nullptr, [&](const engine::PushMessageService::Data& d) {
        got.push_back(d);
        return d.at("Count") == "refuse me" ? std::string("refused") : std::string();
    });
    // The result counts the JSON files taken from the inbox, not the messages accepted: three
    // files are read, two reach the handler and one is used. The text file is neither counted nor
    // moved.
    EXPECT_EQ(push.ReadInbox(), 3);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].at("Count"), "5");
    EXPECT_FALSE(fs::exists(inbox / "1.json")) << "a used message is removed";
    EXPECT_TRUE(fs::exists(inbox / "refused/2.json"));
    EXPECT_TRUE(fs::exists(inbox / "refused/3.json"));
    EXPECT_TRUE(fs::exists(inbox / "note.txt"));
    EXPECT_EQ(push.ReadInbox(), 0) << "nothing is read twice";
}

// Answers with the current value of a bool owned by the test. It keeps a pointer and not a copy,
// so a test can bring the network back in the middle of a run; the bool has to live as long as the
// service may be asked.
class Offline : public engine::NetworkReachability {
public:
    explicit Offline(bool* online) : online_(online) {}
    bool InternetReachable() override { return *online_; }

private:
    bool* online_;
};

// The built-in loading scene against a folder source that may not exist yet.
class LoadingScreenTest : public ::testing::Test {
protected:
    LoadingScreenTest() {
        rt.clock().Pin(save_test::T0().Ticks(), save_test::kLocalOffsetMinutes);
        Gravewick::Save::ConfigureSaves(rt, save_test::kKey, folder.path() / "saves");
        auto assets = std::make_shared<engine::LayeredAssetSource>();
        assets->Add(
            std::make_shared<engine::RecipeSoundSource>(std::make_shared<engine::FolderAssetSource>(
                std::string(GRAVEWICK_SOURCE_DIR) + "/assets")));
        rt.SetAssetSource(assets);
        RegisterGameComponents(rt.registry());
        // The cache lies in the test's own temporary folder, so each test starts with no bundle
        // cached.
        rt.Get<engine::BundleDelivery>().SetCacheFolder(folder.path() / "cache");
        rt.Get<engine::PlatformServices>().SetReachability(std::make_unique<Offline>(&online));
        // The scene comes after the asset source and the component types, because its template is
        // read from the one and built with the other. No frame runs in the constructor, so a test
        // can still change the network and the served folder first.
        rt.scenes().LoadScene(*rt.LoadTemplate({"builtin", "loading/scene.json"}));
        std::string url = engine::FileUrl(served());
        // SetUrl is given the file URL without its last character, while the cached-bundles test
        // hands the uncut URL to BundleDelivery itself.
        url.pop_back();
        BundleManager::Instance().SetUrl(url);
    }
    fs::path served() const { return folder.path() / "served"; }
    // Looks the component up on each call, so no reference is kept from frame to frame. The
    // loading scene must be loaded, as a missing object would be dereferenced.
    Gravewick::Loading::Loading& screen() {
        return *rt.scenes().Find("UI")->GetComponent<Gravewick::Loading::Loading>();
    }
    // Frames until `done` holds, giving the background threads time.
    bool FramesUntil(const std::function<bool()>& done) {
        // The limit allows at least two seconds of real time for the threads, while the game sees
        // up to 2000 / 30, about 67 seconds. The condition runs before each frame and once more at
        // the end, so it must have no side effects.
        for (int i = 0; i < 2000 && !done(); ++i) {
            rt.Frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Fills the served folder with one tiny archive per listed bundle and a manifest that
    // describes them.
    void Serve() {
        const fs::path platform = served() / engine::BundleDelivery::kPlatformFolder;
        fs::create_directories(platform);
        engine::BundleManifest manifest{engine::BundleDelivery::kPlatformFolder, {}};
        for (const auto& name : BundleManager::bundleList()) {
            engine::WriteBundleArchive(platform / name, {{"name.txt", name}});
            // The archive is read back from disk so that the hash and size in the manifest match
            // the very bytes that will be served.
            const std::string bytes = engine::ReadFileBytes(platform / name).value();
            manifest.bundles.push_back(
                {name, engine::Sha256Hex(bytes), static_cast<std::int64_t>(bytes.size())});
        }
        save_test::WriteText(platform / "manifest.json", manifest.ToText());
    }

    // Declared before the runtime, so it is destroyed after it: the saves and the cache lie inside
    // this folder.
    save_test::TempFolder folder;
    engine::Runtime rt;
    bool online = false;
};

TEST_F(LoadingScreenTest, FirstRunWritesTheNewPlayerThenNoNetworkThenRetryShowsThePrompt) {
    rt.Frame(1.0 / 30);
    auto& player = PlayerManager::Instance();
    EXPECT_TRUE(player.VaildData()) << "all save records written on the first frame";
    EXPECT_EQ(player.PlayerData().Fish, 10);
    EXPECT_EQ(player.PlayerData().Jewel, 1);
    EXPECT_EQ(player.PlayerData().ID, 5);
    EXPECT_EQ(player.OptionData().LanguageCode, "ko");

    ASSERT_TRUE(FramesUntil([&] { return screen().failShown(); }));
    EXPECT_EQ(screen().failText(), kNoNetworkText);
    EXPECT_FALSE(screen().promptShown());

    // The network comes back and the server has the bundles: retry (Return) asks again.
    online = true;
    // The bundles must be in place before the key is pushed, because the retry asks the server
    // again.
    Serve();
    rt.input().PushKey(engine::Key::Return);
    ASSERT_TRUE(FramesUntil([&] { return screen().promptShown(); }));
    EXPECT_FALSE(screen().failShown());
    EXPECT_EQ(screen().promptText().rfind("게임 플레이를 위해서", 0), 0u) << screen().promptText();
    // The archives hold only their own names, so together they stay below half a megabyte and
    // round to zero.
    EXPECT_NE(screen().promptText().find("(0.0MB)"), std::string::npos);

    // Accepting downloads every bundle into the cache and fills the bar.
    rt.input().PushKey(engine::Key::Return);
    ASSERT_TRUE(FramesUntil([&] { return screen().progress() == 1.0f; }));
    EXPECT_TRUE(BundleManager::Instance().IsVersionCached());
    EXPECT_FALSE(screen().promptShown());

    // Both presses clicked, with the built-in sound: the sound table is not downloaded yet.
    const auto& events =
        static_cast<engine::SilentAudioBackend&>(rt.Get<engine::AudioServer>().backend()).events();
    EXPECT_EQ(std::count(events.begin(), events.end(),
                         engine::AudioEvent{"effect", "play", "builtin:loading/ui_click.wav", 0}),
              2);
}

TEST_F(LoadingScreenTest, WithEveryBundleCachedNoPromptIsShownAndTheBarIsFullAtOnce) {
    Serve();
    online = true;
    {
        // An earlier start filled the cache.
        engine::BundleDelivery earlier;
        // The same cache folder as the runtime's own delivery uses, which is how the screen finds
        // the bundles later.
        earlier.SetCacheFolder(folder.path() / "cache");
        earlier.SetBaseUrl(engine::FileUrl(served()));
        bool ready = false;
        // The download is started from the callback of Initialize, so it begins only once that
        // step has reported back.
        earlier.Initialize([&](bool) {
            earlier.Download(
                BundleManager::bundleList(), [&] { ready = true; }, nullptr);
        });
        // No runtime steps this delivery, so the test polls it by hand, for a limited number of
        // rounds. It has to finish before the first frame, when the loading scene starts its own
        // work.
        for (int i = 0; i < 5000 && !ready; ++i) {
            earlier.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(ready);
    }
    // No key is pushed in this test, so a prompt waiting for an answer would keep the bar from
    // filling and fail here.
    ASSERT_TRUE(FramesUntil([&] { return screen().progress() == 1.0f; }));
    EXPECT_FALSE(screen().promptShown());
    EXPECT_FALSE(screen().failShown());
}

}  // namespace
