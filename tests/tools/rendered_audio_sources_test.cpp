// The rendered music and effects are kept in the content folder because the synthesiser's
// output changes between versions. Each must still be the render of its sources as they are
// now: change a score and forget to render it again, and this fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/asset_source.h"
#include "engine/util/sha256.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = fs::path(GRAVEWICK_SOURCE_DIR) / "assets";

std::string Bytes(const fs::path& p) {
    auto bytes = engine::ReadFileBytes(p);
    if (!bytes)
        ADD_FAILURE() << "cannot read " << p;
    return bytes.value_or("");
}

TEST(RenderedAudio, EveryRenderMatchesTheDigestOfItsCurrentSources) {
    const auto renders =
        nlohmann::json::parse(Bytes(kAssets / "audio-source/renders.json")).at("renders");
    const std::string rerender = "; render it again: python3 assets/audio-source/render.py ";
    std::set<std::string> recorded;
    for (const auto& [rel, facts] : renders.items()) {
        SCOPED_TRACE(rel);
        recorded.insert(rel);
        std::string listing;
        for (const auto& source : facts.at("sources")) {
            const std::string name = source.get<std::string>();
            listing += name + "\n" + engine::Sha256Hex(Bytes(kAssets / name)) + "\n";
        }
        const std::string stem = fs::path(rel).stem().string();
        EXPECT_EQ(engine::Sha256Hex(listing), facts.at("sourceDigest").get<std::string>())
            << "its sources changed since it was rendered" << rerender << stem;
        EXPECT_EQ(engine::Sha256Hex(Bytes(kAssets / rel)), facts.at("sha256").get<std::string>())
            << "the file is not the one rendered" << rerender << stem;
    }
    // Every Ogg in the audio bundle came from a score here.
    for (const auto& e : fs::recursive_directory_iterator(kAssets / "bundles/audio")) {
        if (e.path().extension() != ".ogg")
            continue;
        EXPECT_TRUE(recorded.count(fs::relative(e.path(), kAssets).generic_string()))
            << e.path() << " has no entry in assets/audio-source/renders.json";
    }
    EXPECT_GE(recorded.size(), 4u);
}

}  // namespace
