/*
 * Keeps a local cache of the bundle versions a server's manifest lists, and opens bundles from it.
 * Initialize fetches the manifest, Download brings the named bundles into the cache one after
 * another, and Open serves what is there. Transfers run on the network queue and archive opening
 * on the disk queue. Their jobs work on copies and leave the members alone; results go back
 * through Post, and Poll runs them on its caller's thread. Poll or EndFrame must therefore be
 * called regularly for downloads to advance.
 */
#include "engine/content/bundle_delivery.h"

#include <atomic>
#include <random>
#include <system_error>
#include <thread>

#include "engine/content/bundle_entry_name.h"
#include "engine/content/download_error_event.h"
#include "engine/content/zip_bundle_source.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace engine {

namespace {

// 64 hex digits of 4 bits each make the 256 bits. Only lower case passes, because Fetch compares
// digests as text and needs a single spelling.
bool IsDigestText(const std::string& v) {
    if (v.size() != 64)
        return false;
    for (char c : v)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// The reason a manifest cannot be used, or empty: its names and versions become file names
// in the cache, so each must be a plain name and a digest.
std::string ManifestProblem(const BundleManifest& m) {
    for (const auto& b : m.bundles) {
        if (!UnsafeEntryNameReason(b.name).empty() || b.name.find('/') != std::string::npos)
            return "the bundle name \"" + b.name + "\" is not a plain file name";
        if (!IsDigestText(b.version))
            return "bundle \"" + b.name + "\" has the version \"" + b.version +
                   "\", not a lower-case SHA-256 digest";
    }
    return {};
}

// The random number keeps processes that share a cache apart, the counter keeps downloads within
// one process apart, so two part files of the same bundle do not collide.
std::string TempSuffix() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    return ".part-" + std::to_string(rd()) + "-" + std::to_string(counter++);
}

}  // namespace

// The state of one Download call. index is the bundle being fetched and moves on only once that
// bundle is in the cache.
struct BundleDelivery::Run {
    std::vector<std::string> names;
    std::function<void()> compose;
    std::function<void(float)> process;
    size_t index = 0;
};

BundleDelivery::BundleDelivery()
    : network_(std::make_unique<WorkQueue>()), disk_(std::make_unique<WorkQueue>()) {}

BundleDelivery::~BundleDelivery() {
    // The queues go first, while the members their callbacks reach through this still exist.
    network_.reset();
    disk_.reset();
}

// Ends the address with a slash so that paths can simply be appended. An empty address becomes
// "/", which Initialize takes as not set.
void BundleDelivery::SetBaseUrl(std::string url) {
    if (url.empty() || url.back() != '/')
        url += '/';
    baseUrl_ = std::move(url);
}

void BundleDelivery::Initialize(std::function<void(bool)> complete) {
    if (baseUrl_ == "/") {
        lastError_ = "no bundle server address is set";
        complete(false);
        return;
    }
    // The address and limits are copied before the job starts, so later changes to the members do
    // not reach a running transfer.
    const std::string url = baseUrl_ + kPlatformFolder + "/" + BundleManifest::kFileName;
    const TransferLimits limits = limits_;
    WorkQueue* q = network_.get();
    network_->Run([this, q, url, limits, complete = std::move(complete)]() mutable {
        TransferResult result;
        std::optional<std::string> text = FetchText(url, limits, result);
        std::optional<BundleManifest> manifest;
        std::string error = result.error;
        if (text) {
            try {
                manifest = BundleManifest::Parse(*text);
                // A manifest that parses but holds an unusable name or version is dropped whole,
                // not entry by entry.
                if (const std::string problem = ManifestProblem(*manifest); !problem.empty()) {
                    error = url + ": " + problem;
                    manifest.reset();
                }
            } catch (const std::exception& e) {
                error = url + ": not a bundle manifest: " + e.what();
            }
        }
        q->Post([this, manifest = std::move(manifest), error, complete = std::move(complete)] {
            lastError_ = error;
            // A failed refresh keeps the earlier manifest, so bundles it lists can still be
            // opened.
            if (manifest)
                manifest_ = manifest;
            else
                LogError("bundle manifest: " + error);
            // Reports this attempt alone: false does not mean that manifest_ is empty.
            complete(manifest.has_value());
        });
    });
}

// Each version is a file of its own in the bundle's folder, named by its digest, so a new version
// never overwrites an old one.
std::filesystem::path BundleDelivery::CachedPath(const BundleManifestEntry& entry) const {
    return cacheFolder_ / entry.name / entry.version;
}

// Compares only the size, which is cheap enough to ask before each open. The digest was checked
// before Fetch gave the file this name. A missing file sets ec and counts as not cached.
bool BundleDelivery::IsVersionCached(const std::string& name) const {
    if (!manifest_)
        return false;
    const BundleManifestEntry* entry = manifest_->Find(name);
    if (!entry)
        return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(CachedPath(*entry), ec);
    return !ec && static_cast<std::int64_t>(size) == entry->size;
}

// Adds up what the server reports for each name, whether cached or not. Sizes of 100 and 250 give
// 350; if any request fails the answer is -1, not a partial sum. No names give 0.
void BundleDelivery::DownloadSize(std::vector<std::string> names,
                                  std::function<void(std::int64_t)> com) {
    const std::string base = baseUrl_ + kPlatformFolder + "/";
    const TransferLimits limits = limits_;
    WorkQueue* q = network_.get();
    network_->Run([q, base, limits, names = std::move(names), com = std::move(com)]() mutable {
        std::int64_t total = 0;
        std::string error;
        for (const std::string& name : names) {
            // When the queue is shutting down the job ends without a post, so com is not called.
            if (q->stopping())
                return;
            TransferResult result;
            const auto size = HeadContentLength(base + name, limits, result);
            if (!size) {
                error = result.error;
                total = -1;
                break;
            }
            total += *size;
        }
        q->Post([total, error, com = std::move(com)] {
            if (!error.empty())
                LogError("bundle size: " + error);
            com(total);
        });
    });
}

// Brings one bundle into the cache. done runs after success and failure alike, so the caller has
// to look in the cache for the outcome. Each path answers through Post, so no callback runs inside
// this call.
void BundleDelivery::Fetch(const std::string& name, std::function<void(float)> progress,
                           std::function<void()> done) {
    auto fail = [name, done](const std::string& reason) {
        LogError("bundle download: " + reason);
        DownloadErrorEvent::Raise(name, reason);
        if (done)
            done();
    };
    const BundleManifestEntry* entry = manifest_ ? manifest_->Find(name) : nullptr;
    if (!entry) {
        // has is read now, so the message fits the moment of the request even if a manifest
        // arrives before it is run.
        network_->Post([fail, name, has = manifest_.has_value()] {
            fail(has ? "the manifest lists no bundle \"" + name + "\""
                     : "no manifest yet: the bundle server has not been reached");
        });
        return;
    }
    if (IsVersionCached(name)) {
        network_->Post([progress, done] {
            if (progress)
                progress(1.0f);
            if (done)
                done();
        });
        return;
    }
    const std::string url = baseUrl_ + kPlatformFolder + "/" + name;
    // Copied because entry points into manifest_, which Initialize may replace while the job runs.
    const std::filesystem::path target = CachedPath(*entry);
    const std::string version = entry->version;
    const std::int64_t expected = entry->size;
    const TransferLimits limits = limits_;
    WorkQueue* q = network_.get();
    network_->Run([q, url, target, version, expected, limits, progress, done, fail, name] {
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            q->Post([fail, target, ec] {
                fail(target.parent_path().string() +
                     ": cannot create the cache folder: " + ec.message());
            });
            return;
        }
        // The part file lies next to its target, so the rename stays within one file system and
        // the final name never shows a half-written file.
        const std::filesystem::path temp = target.string() + TempSuffix();
        float reported = 0.0f;
        std::function<void(std::int64_t, std::int64_t)> onBytes = [&](std::int64_t now,
                                                                      std::int64_t total) {
            // Uses the server's total if it gave one, otherwise the size in the manifest. With
            // neither, no progress is reported.
            const std::int64_t whole = total > 0 ? total : expected;
            if (whole <= 0 || !progress)
                return;
            const float p = std::min(1.0f, static_cast<float>(now) / static_cast<float>(whole));
            // Steps of at least half a percent limit a download to about 200 posts, however small
            // the pieces arrive.
            if (p >= reported + 0.005f) {
                reported = p;
                q->Post([progress, p] { progress(p); });
            }
        };
        TransferResult result;
        const auto digest = DownloadFile(url, temp, limits, onBytes, q->stopping(), result);
        std::string error = result.error;
        if (digest && *digest != version)
            error = url + ": the download's SHA-256 is " + *digest + ", the manifest says " +
                    version + " (a damaged or partial download)";
        // Only a complete download with the right digest gets the final name; IsVersionCached and
        // Open rely on this.
        if (error.empty()) {
            std::filesystem::rename(temp, target, ec);
            if (ec)
                error = target.string() + ": cannot store the download: " + ec.message();
        }
        // Covers a failed transfer, a wrong digest and a failed rename; a part file that was never
        // created is no error here.
        if (!error.empty())
            std::filesystem::remove(temp, ec);
        q->Post([error, progress, done, fail, name, version] {
            if (!error.empty()) {
                fail(error);
                return;
            }
            TraceEvent("bundle_cached", {{"name", name}, {"version", version}});
            // The half-percent steps can stop short of the end, so the full value is sent
            // explicitly.
            if (progress)
                progress(1.0f);
            if (done)
                done();
        });
    });
}

void BundleDelivery::Download(std::vector<std::string> names, std::function<void()> compose,
                              std::function<void(float)> process) {
    // A call during a run swaps the callbacks only; the names and position of the running one
    // stay.
    if (run_) {
        // One run at a time, so its completion runs once; the newest caller hears of it.
        run_->compose = std::move(compose);
        run_->process = std::move(process);
        return;
    }
    run_ = std::make_unique<Run>();
    run_->names = std::move(names);
    run_->compose = std::move(compose);
    run_->process = std::move(process);
    // With an empty list this completes at once, inside the call.
    FetchStep();
}

// Fetches the bundle at index. Its done callback either moves on and calls this again or sets a
// time for Poll to retry, so the run proceeds one bundle at a time.
void BundleDelivery::FetchStep() {
    Run& run = *run_;
    if (run.index >= run.names.size()) {
        // The callback is moved out and the run cleared before it is called, so that it may start
        // another Download. run is dangling after the reset.
        auto compose = std::move(run.compose);
        run_.reset();
        if (compose)
            compose();
        return;
    }
    const size_t i = run.index;
    const float n = static_cast<float>(run.names.size());
    Fetch(
        run.names[i],
        [this, i, n](float p) {
            // Scales one bundle's share to the whole run: the second of four at one half gives (1
            // + 0.5) / 4 = 0.375.
            if (run_ && run_->process)
                run_->process((static_cast<float>(i) + p) / n);
        },
        [this, i] {
            if (!run_)
                return;
            if (IsVersionCached(run_->names[i])) {
                ++run_->index;
                FetchStep();
            } else {
                // index stays, so the same bundle is tried again after the delay, with no limit on
                // attempts. A name the manifest lacks waits in this way until a newer manifest
                // lists it.
                retryAt_ = std::chrono::steady_clock::now() + retryDelay_;
            }
        });
}

std::shared_ptr<BundleRequest> BundleDelivery::Open(const std::string& name) {
    auto request = std::make_shared<BundleRequest>(name);
    // A bundle that is already open is served as it is, even if a newer manifest lists another
    // version.
    if (auto it = open_.find(name); it != open_.end()) {
        request->Complete(it->second);
        return request;
    }
    const BundleManifestEntry* entry = manifest_ ? manifest_->Find(name) : nullptr;
    if (!entry) {
        request->Fail(manifest_ ? "the bundle manifest lists no bundle \"" + name + "\""
                                : "no bundle manifest: the bundle server has not been reached");
        return request;
    }
    if (!IsVersionCached(name)) {
        request->Fail("bundle \"" + name + "\" version " + entry->version +
                      " is not in the download cache " + cacheFolder_.string());
        return request;
    }
    // Requests for a name that is still being opened join its list, and only the first starts a
    // job. All of them get the same bundle or the same error.
    auto& waiting = opening_[name];
    waiting.push_back(request);
    if (waiting.size() > 1)
        return request;  // already being opened
    const std::filesystem::path path = CachedPath(*entry);
    WorkQueue* q = disk_.get();
    disk_->Run([this, q, path, name] {
        std::shared_ptr<ZipBundleSource> bundle;
        std::string error;
        try {
            bundle = ZipBundleSource::Open(path, name);
        } catch (const BundleError& e) {
            error = e.what();
            // A cached file that does not open is dropped, so the next start downloads it.
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        q->Post([this, name, bundle = std::move(bundle), error] {
            // The list is taken out and open_ filled before any request completes, so an Open that
            // follows from a completion finds the bundle and not the old list.
            std::vector<std::shared_ptr<BundleRequest>> requests = std::move(opening_[name]);
            opening_.erase(name);
            if (bundle)
                open_.emplace(name, bundle);
            for (auto& r : requests) {
                if (bundle)
                    r->Complete(bundle);
                else
                    r->Fail(error);
            }
        });
    });
    return request;
}

// With finishWorkEachFrame_ set, blocks until both queues are idle and any retry is due, so the
// results land in this frame and not in a later one.
void BundleDelivery::EndFrame() {
    if (finishWorkEachFrame_) {
        network_->WaitIdle();
        disk_->WaitIdle();
        if (retryAt_)
            std::this_thread::sleep_until(*retryAt_);
    }
    Poll();
}

// Runs the posted results of both queues, then a retry that has come due. True means that
// something happened.
bool BundleDelivery::Poll() {
    bool any = network_->RunPosted() > 0;
    // RunPosted stands first so that the disk queue is served even when any is already true.
    any = disk_->RunPosted() > 0 || any;
    if (retryAt_ && std::chrono::steady_clock::now() >= *retryAt_) {
        // Cleared before the step, so one due time starts one fetch.
        retryAt_.reset();
        if (run_)
            FetchStep();
        any = true;
    }
    return any;
}

}  // namespace engine
