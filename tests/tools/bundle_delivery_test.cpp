/*
 * Downloads bundles from a real HTTP server on the loopback address, once from a plain folder, and
 * also tests the server by itself. Each fixture test first calls Serve, which packs eight archives
 * with a manifest, starts the server and makes a delivery whose cache lies beside the served
 * folder. Operations answer through callbacks, so a test starts one and then pumps the delivery
 * until a captured variable changes. Hook lets a test answer chosen requests itself, and requests
 * pass through the shared log before that.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/content/bundle_archive_writer.h"
#include "engine/content/bundle_delivery.h"
#include "engine/content/bundle_manifest.h"
#include "engine/content/download_error_event.h"
#include "engine/core/asset_source.h"
#include "engine/util/sha256.h"
#include "tests/support/scratch_files.h"
#include "tools/gravewick-serve/bundle_server.h"

namespace fs = std::filesystem;
using Gravewick::Serve::BundleServer;

namespace {

// The order matters: index 2 is the large archive, runs ask for the names in this order, and tests
// compare the server's log with the list as it stands.
const std::vector<std::string> kBundles = {"splash",   "scenario",  "lobby", "audio",
                                           "costuome", "character", "game",  "stage"};

// Using a name again deletes what the earlier call left, so each test needs a name of its own.
fs::path DeliveryScratch(const std::string& name) {
    return test_support::FreshTempDir("gravewick_delivery_" + name);
}

// A fixed seed gives the same bytes on every run. Random bytes hardly compress, so an archive
// stays about as large as its payload.
std::string Noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(size, '\0');
    for (char& c : s)
        c = static_cast<char>(random() & 0xFF);
    return s;
}

// Eight real bundle archives with their manifest under ROOT/Linux; the third is the largest
// so its download reports progress many times.
fs::path EightBundles(const std::string& name) {
    // One level below the scratch folder, so that the cache can sit beside the served files and
    // not among them.
    const fs::path root = DeliveryScratch(name) / "served";
    const fs::path platform = root / engine::BundleDelivery::kPlatformFolder;
    fs::create_directories(platform);
    engine::BundleManifest manifest{engine::BundleDelivery::kPlatformFolder, {}};
    for (size_t i = 0; i < kBundles.size(); ++i) {
        // Index 2 is "lobby", 75 times the size of the others.
        const size_t size = i == 2 ? 3'000'000 : 40'000;
        // The index as seed gives every archive its own data and so its own hash. The second entry
        // holds the bundle's name, which shows later that the right archive was opened.
        engine::WriteBundleArchive(
            platform / kBundles[i],
            {{"data.bin", Noise(size, static_cast<unsigned>(i))}, {"name.txt", kBundles[i]}});
        // Hash and size are those of the finished archive file, not of the data put in, because
        // the whole file is what gets downloaded and checked.
        const std::string bytes = engine::ReadFileBytes(platform / kBundles[i]).value();
        manifest.bundles.push_back(
            {kBundles[i], engine::Sha256Hex(bytes), static_cast<std::int64_t>(bytes.size())});
    }
    test_support::PutFile(platform / engine::BundleManifest::kFileName, manifest.ToText());
    return root;
}

// Polls the facility as the frame loop would until `done` holds; false after `seconds`.
bool PumpUntil(engine::BundleDelivery& d, const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds needs no poll, and
    // what the last poll achieved still counts when the time is up.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Sleeps only when the poll had nothing to do; while there is work it polls again at once.
        if (!d.Poll())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The bundle GET requests the server saw, by name, in order.
struct RequestLog {
    // Requests are added on the server's threads and read on the test's thread, so each access to
    // the list takes this lock.
    std::mutex mutex;
    std::vector<std::string> gets;
    void Add(const httplib::Request& req) {
        // HEAD requests and the manifest are left out, so that the log of a plain run equals the
        // list of bundles.
        if (req.method != "GET" || req.path.ends_with("/manifest.json"))
            return;
        std::lock_guard lock(mutex);
        // "/Linux/lobby" gives "lobby". Without a slash, npos + 1 wraps to 0 and the whole path is
        // kept.
        gets.push_back(req.path.substr(req.path.rfind('/') + 1));
    }
    std::vector<std::string> Copy() {
        std::lock_guard lock(mutex);
        return gets;
    }
    // Empty until the first bundle is requested, since back() on an empty vector is undefined.
    std::string Last() {
        std::lock_guard lock(mutex);
        return gets.empty() ? std::string() : gets.back();
    }
};

// Collects the bundle named by each download error while it lives. The handler keeps a pointer to
// this object, so the destructor has to remove it, and the object must not be copied or moved. The
// list is declared before the id so that it exists when the handler is registered.
struct ErrorCatcher {
    std::vector<std::string> bundles;
    int id = engine::DownloadErrorEvent::Add(
        [this](const std::string& bundle, const std::string&) { bundles.push_back(bundle); });
    ~ErrorCatcher() { engine::DownloadErrorEvent::Remove(id); }
};

// Holds the server, its log and one delivery for a test. The delivery is declared last and so is
// destroyed first, while the server still exists.
class DeliveryTest : public ::testing::Test {
protected:
    void Serve(const std::string& name) {
        root_ = EightBundles(name);
        cache_ = root_.parent_path() / "cache";
        server_ = std::make_unique<BundleServer>(root_);
        // Port 0 lets the system choose a free port. MakeDelivery puts the returned number in its
        // address, so the server has to start first.
        port_ = server_->Start("127.0.0.1", 0);
        // This hook declines every request, but it is still needed: the log is filled inside the
        // handler that Hook installs.
        Hook([](const httplib::Request&, httplib::Response&) { return false; });
        delivery_ = MakeDelivery();
    }
    // Runs `misbehave` before the files are looked up; true means it answered.
    void Hook(std::function<bool(const httplib::Request&, httplib::Response&)> misbehave) {
        server_->http().set_pre_routing_handler(
            [this, misbehave](const httplib::Request& req, httplib::Response& res) {
                // Logged before the test's own answer, so that requests it handles itself are
                // counted too. Another call to Hook replaces the handler but keeps the log.
                log_.Add(req);
                return misbehave(req, res) ? httplib::Server::HandlerResponse::Handled
                                           : httplib::Server::HandlerResponse::Unhandled;
            });
    }
    // Every delivery made here uses the same cache and server, so a second one behaves like a
    // later start of the program.
    std::unique_ptr<engine::BundleDelivery> MakeDelivery() {
        auto d = std::make_unique<engine::BundleDelivery>();
        d->SetCacheFolder(cache_);
        d->SetBaseUrl("http://127.0.0.1:" + std::to_string(port_));
        // A short delay lets several retries fit well within the 20 seconds that PumpUntil allows.
        d->SetRetryDelay(std::chrono::milliseconds(20));
        d->SetLimits({2, 2});
        return d;
    }
    void Init(engine::BundleDelivery& d) {
        // The optional tells three states apart: no answer yet, failure and success.
        std::optional<bool> ok;
        d.Initialize([&](bool success) { ok = success; });
        ASSERT_TRUE(PumpUntil(d, [&] { return ok.has_value(); }));
        ASSERT_TRUE(*ok) << d.lastError();
    }
    // Downloads all the bundles and returns false if completion was not seen in time. A null
    // progress pointer drops the reports.
    bool RunAll(engine::BundleDelivery& d, std::vector<float>* progress = nullptr,
                double seconds = 20) {
        int composed = 0;
        d.Download(
            kBundles, [&] { ++composed; },
            [&, progress](float p) {
                if (progress)
                    progress->push_back(p);
            });
        return PumpUntil(
            d, [&] { return composed == 1; }, seconds);
    }

    fs::path root_, cache_;
    std::unique_ptr<BundleServer> server_;
    int port_ = 0;
    RequestLog log_;
    std::unique_ptr<engine::BundleDelivery> delivery_;
};

// The delivery is not initialized here: the sizes come from the HEAD answers alone, with no
// manifest.
TEST_F(DeliveryTest, HeadSizesAddUpAndAnErrorStatusGivesMinusOneAtOnce) {
    Serve("head");
    // Three bundles of 10, 20 and 30 bytes; the rest answer without "Content-Length".
    const std::map<std::string, size_t> sized = {{"splash", 10}, {"scenario", 20}, {"lobby", 30}};
    std::vector<std::string> heads;
    Hook([&](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.path.substr(req.path.rfind('/') + 1);
        if (req.method != "HEAD")
            return false;
        heads.push_back(name);
        if (auto it = sized.find(name); it != sized.end()) {
            // For a HEAD request the library sends the length of this content but not the content.
            res.set_content(std::string(it->second, 'x'), "application/zip");
            return true;
        }
        if (name == "missing")
            return false;  // no such file: 404
        // A chunked answer has no length known beforehand, so no "Content-Length" is sent.
        res.set_chunked_content_provider("application/zip", [](size_t, httplib::DataSink& sink) {
            sink.done();
            return true;
        });
        return true;
    });
    std::optional<std::int64_t> total;
    delivery_->DownloadSize(kBundles, [&](std::int64_t t) { total = t; });
    ASSERT_TRUE(PumpUntil(*delivery_, [&] { return total.has_value(); }));
    // 10 + 20 + 30; the five bundles without a length add nothing and do not count as an error.
    EXPECT_EQ(*total, 60);
    EXPECT_EQ(heads.size(), kBundles.size());

    heads.clear();
    total.reset();
    delivery_->DownloadSize({"splash", "missing", "lobby", "audio"},
                            [&](std::int64_t t) { total = t; });
    ASSERT_TRUE(PumpUntil(*delivery_, [&] { return total.has_value(); }));
    // A failure replaces the sum: the 10 bytes already known for "splash" are not reported.
    EXPECT_EQ(*total, -1);
    EXPECT_EQ(heads, (std::vector<std::string>{"splash", "missing"})) << "asked past the 404";
}

// Each of the eight bundles takes an equal eighth of the progress, whatever its size. The third
// therefore moves it from 2/8 = 0.25 to 3/8 = 0.375, although it holds most of the bytes.
TEST_F(DeliveryTest, OneRisingFractionWithTheThirdBundleBetweenTwoAndThreeEighths) {
    Serve("progress");
    // The third bundle trickles out in small pieces, so its download reports many times.
    const std::string lobby = engine::ReadFileBytes(root_ / "Linux/lobby").value();
    Hook([&](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "GET" || !req.path.ends_with("/lobby"))
            return false;
        res.set_content_provider(lobby.size(), "application/zip",
                                 [&](size_t offset, size_t length, httplib::DataSink& sink) {
                                     std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                     // At most 64 KiB go out per call, so a little over 3,000,000
                                     // bytes take about 46 calls with a pause before each. That
                                     // leaves ample room for the more than ten reports expected
                                     // below.
                                     sink.write(lobby.data() + offset,
                                                std::min<size_t>(length, 64 * 1024));
                                     return true;
                                 });
        return true;
    });
    Init(*delivery_);
    EXPECT_FALSE(delivery_->IsVersionCached("splash"));
    std::vector<std::pair<std::string, float>> reports;
    int composed = 0;
    // Each report is stored with the bundle the server was last asked for, which tells whose
    // download it belongs to.
    delivery_->Download(
        kBundles, [&] { ++composed; }, [&](float p) { reports.emplace_back(log_.Last(), p); });
    ASSERT_TRUE(PumpUntil(*delivery_, [&] { return composed == 1; }));
    int third = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(reports[i].second, reports[i - 1].second) << "at report " << i;
        }
        // A report of exactly 3/8 marks the end of the third bundle and may come while it is still
        // the last one requested, so only smaller values are counted.
        if (reports[i].first == "lobby" && reports[i].second < 3.0f / 8) {
            ++third;
            EXPECT_GE(reports[i].second, 2.0f / 8);
        }
    }
    EXPECT_GT(third, 10) << "the third bundle reported its progress";
    EXPECT_FLOAT_EQ(reports.back().second, 1.0f);
    // Equal lists show that each bundle was fetched once and in the order asked.
    EXPECT_EQ(log_.Copy(), kBundles);
    for (const auto& name : kBundles)
        EXPECT_TRUE(delivery_->IsVersionCached(name)) << name;
}

TEST_F(DeliveryTest, ACorruptedDownloadIsFetchedAgainBeforeTheRunMovesOn) {
    Serve("corrupt");
    int served = 0;
    Hook([&](const httplib::Request& req, httplib::Response& res) {
        // The counter comes last in the condition, so only GETs of "audio" raise it. The first
        // gets the wrong bytes and the second falls through to the real file.
        if (req.method == "GET" && req.path.ends_with("/audio") && served++ == 0) {
            res.set_content(Noise(40'000, 99), "application/zip");  // the wrong bytes, once
            return true;
        }
        return false;
    });
    ErrorCatcher errors;
    Init(*delivery_);
    ASSERT_TRUE(RunAll(*delivery_));
    EXPECT_EQ(errors.bundles, std::vector<std::string>{"audio"});
    std::vector<std::string> expected = kBundles;
    // Index 3 is "audio", so the expected order becomes "lobby", "audio", "audio", "costuome": the
    // retry comes before the next bundle.
    expected.insert(expected.begin() + 3, "audio");
    EXPECT_EQ(log_.Copy(), expected);
    // No partial or damaged file is left in the cache.
    for (const auto& e : fs::recursive_directory_iterator(cache_))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST_F(DeliveryTest, ADroppedConnectionRaisesTheErrorAndTheRunRecoversWhenTheServerIsBack) {
    Serve("dropped");
    Init(*delivery_);
    bool dropped = false;
    Hook([&](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "GET" && req.path.ends_with("/game") && !dropped) {
            dropped = true;
            // Promise 100000 bytes, send 1000, then hang up.
            res.set_content_provider(100'000, "application/zip",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The second call returns false, which makes the library
                                         // close the connection with 99,000 promised bytes unsent.
                                         if (offset > 0)
                                             return false;
                                         const std::string part(1000, 'z');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
            return true;
        }
        return false;
    });
    ErrorCatcher errors;
    int composed = 0;
    delivery_->Download(
        kBundles, [&] { ++composed; }, nullptr);
    ASSERT_TRUE(PumpUntil(*delivery_, [&] { return !errors.bundles.empty(); }));
    server_->Stop();  // the server goes away while the run keeps trying
    // The first error comes from the cut download and the later ones from attempts on a server
    // that is gone.
    ASSERT_TRUE(PumpUntil(*delivery_, [&] { return errors.bundles.size() >= 3; }));
    // While "game" keeps failing the run neither completes nor skips it.
    EXPECT_EQ(composed, 0);
    EXPECT_FALSE(delivery_->IsVersionCached("game"));
    // The same port again, because the delivery still holds the old address.
    server_->Start("127.0.0.1", port_);
    Hook([](const httplib::Request&, httplib::Response&) { return false; });
    ASSERT_TRUE(PumpUntil(*delivery_, [&] { return composed == 1; }));
    // Every error names "game", so the run never went on to "stage" before "game" had arrived.
    for (const auto& name : errors.bundles)
        EXPECT_EQ(name, "game");
    EXPECT_TRUE(delivery_->IsVersionCached("stage"));
}

TEST_F(DeliveryTest, WithEverythingCachedNoBundleIsRequestedAndBundlesOpenInTheBackground) {
    Serve("cached");
    Init(*delivery_);
    ASSERT_TRUE(RunAll(*delivery_));
    const long before = server_->requestCount();

    // A later start: only the manifest is fetched.
    auto second = MakeDelivery();
    Init(*second);
    for (const auto& name : kBundles)
        EXPECT_TRUE(second->IsVersionCached(name)) << name;
    std::vector<float> progress;
    ASSERT_TRUE(RunAll(*second, &progress));
    // The one extra request belongs to Init. The run over eight cached bundles adds none, yet it
    // still reports progress and completes.
    EXPECT_EQ(server_->requestCount(), before + 1);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);

    auto request = second->Open("lobby");
    // Checked before any poll, when the request cannot have been finished by the pump.
    EXPECT_FALSE(request->done()) << "opening runs in the background";
    ASSERT_TRUE(PumpUntil(*second, [&] { return request->done(); }));
    ASSERT_TRUE(request->bundle()) << request->error();
    EXPECT_EQ(request->bundle()->Read({"lobby", "name.txt"}), "lobby");
    // The second Open has its bundle at once, without pumping, and it is the same object.
    EXPECT_EQ(second->Open("lobby")->bundle(), request->bundle()) << "stays open";
}

TEST_F(DeliveryTest, OnlyOneRunExistsAndItsCompletionRunsOnce) {
    Serve("one_run");
    Init(*delivery_);
    int first = 0, second = 0;
    delivery_->Download(
        kBundles, [&] { ++first; }, nullptr);
    // Started before any poll, this run takes the place of the first, whose completion is then
    // never called.
    delivery_->Download(
        kBundles, [&] { ++second; }, nullptr);
    ASSERT_TRUE(PumpUntil(*delivery_, [&] { return second == 1; }));
    // The condition never holds, so this pumps for the full 0.2 seconds to catch a late or
    // repeated completion. The false result is expected and ignored.
    PumpUntil(
        *delivery_, [] { return false; }, 0.2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log_.Copy(), kBundles) << "each bundle downloaded once";
}

TEST_F(DeliveryTest, AManifestThatCannotBeUsedReportsFalse) {
    Serve("bad_manifest");
    struct Case {
        const char* what;
        std::string manifest;
    } cases[] = {
        {"not json", "{"},
        {"a version that is a path", R"({"platform":"Linux","bundles":[{"name":"splash",)"
                                     R"("version":"../../../x","size":1}]})"},
        {"a name that is a path",
         R"({"platform":"Linux","bundles":[{"name":"../splash","version":")" +
             std::string(64, 'a') + R"(","size":1}]})"},
    };
    // All cases go through one delivery, so a refused manifest must not stop the next attempt. In
    // the last case the version has the 64 characters of a SHA-256 in hex, which leaves the name
    // as the only thing wrong.
    for (const auto& c : cases) {
        test_support::PutFile(root_ / "Linux/manifest.json", c.manifest);
        std::optional<bool> ok;
        delivery_->Initialize([&](bool success) { ok = success; });
        ASSERT_TRUE(PumpUntil(*delivery_, [&] { return ok.has_value(); }));
        EXPECT_FALSE(*ok) << c.what;
        EXPECT_NE(delivery_->lastError().find("manifest.json"), std::string::npos)
            << delivery_->lastError();
    }
    server_->Stop();
    std::optional<bool> ok;
    // Unlike a bundle run, which keeps retrying, Initialize gives up and answers false when the
    // server cannot be reached.
    auto offline = MakeDelivery();
    offline->Initialize([&](bool success) { ok = success; });
    ASSERT_TRUE(PumpUntil(*offline, [&] { return ok.has_value(); }));
    EXPECT_FALSE(*ok) << "no server";
}

// Goes through the same steps with a file URL and no server: manifest, sizes, download, cache.
TEST(DeliveryFolder, ALocalFolderIsABundleSourceLikeAServer) {
    const fs::path root = EightBundles("folder");
    engine::BundleDelivery d;
    d.SetCacheFolder(root.parent_path() / "cache");
    d.SetBaseUrl(engine::FileUrl(root));
    std::optional<bool> ok;
    d.Initialize([&](bool s) { ok = s; });
    ASSERT_TRUE(PumpUntil(d, [&] { return ok.has_value(); }));
    ASSERT_TRUE(*ok) << d.lastError();
    std::optional<std::int64_t> total;
    d.DownloadSize(kBundles, [&](std::int64_t t) { total = t; });
    ASSERT_TRUE(PumpUntil(d, [&] { return total.has_value(); }));
    std::int64_t expected = 0;
    // For a folder the total must equal the sum of the sizes in the manifest.
    for (const auto& b : d.manifest()->bundles)
        expected += b.size;
    EXPECT_EQ(*total, expected);
    int composed = 0;
    d.Download(
        kBundles, [&] { ++composed; }, nullptr);
    ASSERT_TRUE(PumpUntil(d, [&] { return composed == 1; }));
    EXPECT_TRUE(d.IsVersionCached("stage"));
}

TEST(BundleServe, ServesFilesWithTheirLengthAndNothingOutsideTheFolder) {
    const fs::path root = DeliveryScratch("serve") / "served";
    test_support::PutFile(root / "Linux/splash", "0123456789");
    // Lies directly beside the served folder, so a path that climbed out would return this text.
    test_support::PutFile(root.parent_path() / "secret.txt", "secret");
    BundleServer server(root);
    const int port = server.Start("127.0.0.1", 0);
    httplib::Client client("127.0.0.1", port);
    auto head = client.Head("/Linux/splash");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("Content-Length"), "10");
    auto get = client.Get("/Linux/splash");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->body, "0123456789");
    EXPECT_EQ(get->get_header_value("Content-Length"), "10");
    // Three ways of climbing out, by plain dots, from inside a subfolder and by percent-encoded
    // dots, get the same 404 as a file that does not exist.
    for (const char* path :
         {"/../secret.txt", "/Linux/../../secret.txt", "/%2e%2e/secret.txt", "/Linux/missing"}) {
        auto r = client.Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
        EXPECT_EQ(r->body.find("secret"), std::string::npos) << path;
    }
    // The folder does not exist. The check covers the constructor and Start together, so either
    // may throw.
    EXPECT_THROW(BundleServer(root / "nope").Start("127.0.0.1", 0), std::runtime_error);
}

}  // namespace
