/*
 * Checks a source that wraps another and keeps what it read, including the fact that an asset is
 * missing. A counting source underneath shows how many reads get through, first from one thread
 * and then from eight.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/kept_asset_source.h"

namespace {

using engine::AssetRef;

/// Holds "b:here" and counts the reads that reach it.
class CountingSource : public engine::AssetSource {
public:
    std::optional<std::string> TryRead(const AssetRef& ref) override {
        ++reads;
        if (ref.path == "here")
            return "bytes of " + ref.ToString();
        return std::nullopt;
    }
    std::string Describe() const override { return "the counting source"; }
    int reads = 0;
};

TEST(KeptAssetSource, ReadsEachAssetOnceAndKeepsWhatIsMissing) {
    auto inner = std::make_shared<CountingSource>();
    engine::KeptAssetSource kept(inner);
    const AssetRef here{"b", "here"}, gone{"b", "gone"};
    EXPECT_EQ(kept.Read(here), "bytes of b:here");
    EXPECT_EQ(kept.Read(here), "bytes of b:here");
    EXPECT_FALSE(kept.TryRead(gone));
    EXPECT_FALSE(kept.TryRead(gone));
    // Four calls for two assets reach the inner source twice: once for the one that exists and
    // once for the missing one.
    EXPECT_EQ(inner->reads, 2);
    // A missing asset's error still names where it was looked for.
    try {
        kept.Read(gone);
        FAIL() << "a missing asset read";
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("the counting source"), std::string::npos) << e.what();
    }
}

TEST(KeptAssetSource, ServesThreadsTogether) {
    auto inner = std::make_shared<CountingSource>();
    engine::KeptAssetSource kept(inner);
    std::vector<std::thread> threads;
    std::vector<std::string> got(8);
    // Each thread writes its own slot of a list already at full size, so the results need no lock.
    // The index is captured by value because the loop goes on changing it.
    for (size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] { got[i] = kept.Read({"b", "here"}); });
    for (auto& t : threads)
        t.join();
    for (const auto& g : got)
        EXPECT_EQ(g, "bytes of b:here");
    // Read only after the joins. Even threads asking at the same moment must share one inner read.
    EXPECT_EQ(inner->reads, 1);
}

}  // namespace
