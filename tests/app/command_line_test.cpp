/*
 * Checks how command-line arguments and JSON settings become typed values, and that bad ones are
 * refused with CommandLineError or SettingsError. The Settings tests apply several texts in turn
 * to one object, so later checks rest on what earlier calls left in it. Where the message matters,
 * they catch the error and look for the file name and key in its text.
 */
#include "app/command_line.h"
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include "app/settings.h"

using namespace Gravewick;

namespace {

TEST(CommandLine, ReadsEveryOption) {
    auto cl = CommandLine::Parse({"--headless",
                                  "--frames",
                                  "90",
                                  "--trace",
                                  "/tmp/t",
                                  "--screenshot",
                                  "59:/tmp/a.png",
                                  "--screenshot",
                                  "0:/tmp/b.png",
                                  "--data-dir",
                                  "d",
                                  "--cache-dir",
                                  "c",
                                  "--config",
                                  "g.json",
                                  "--input",
                                  "i.txt",
                                  "--stage",
                                  "3",
                                  "--size",
                                  "1280x720"});
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(*cl.frames, 90);
    // Stops the test here on a wrong count, since the next lines index into the list.
    ASSERT_EQ(cl.screenshots.size(), 2u);
    // The text before the colon is the frame and the rest is the path, so "59:/tmp/a.png" gives
    // frame 59. Repeated options add up in the order given.
    EXPECT_EQ(cl.screenshots[0].frame, 59);
    EXPECT_EQ(cl.screenshots[0].path, "/tmp/a.png");
    EXPECT_EQ(*cl.stage, 3);
    EXPECT_EQ(*cl.width, 1280);
    EXPECT_EQ(cl.inputScript, "i.txt");
    EXPECT_FALSE(cl.watch);
    // Watching is accepted along with a map file; the refusal test below shows it fails alone or
    // with a stage number.
    EXPECT_TRUE(CommandLine::Parse({"--map", "m.json", "--watch"}).watch);
}

// The time is kept as UTC ticks plus the offset it was written with. 21:00 at +09:00 is 12:00 UTC,
// so both texts give the same ticks, but the offsets are 0 and 540 minutes.
TEST(CommandLine, NowTakesUniversalOrLocalTimeAndSeedAnyUnsigned64BitNumber) {
    auto utc = CommandLine::Parse({"--now", "2026-03-01T12:00:00Z", "--seed", "0"});
    EXPECT_EQ(*utc.nowUtcTicks, engine::Clock::TicksFromDate(2026, 3, 1, 12));
    EXPECT_EQ(utc.nowOffsetMinutes, 0);
    EXPECT_EQ(*utc.seed, 0u);
    auto local = CommandLine::Parse(
        {"--now", "2026-03-01T21:00:00+09:00", "--seed", "18446744073709551615"});
    EXPECT_EQ(*local.nowUtcTicks, engine::Clock::TicksFromDate(2026, 3, 1, 12));
    EXPECT_EQ(local.nowOffsetMinutes, 9 * 60);
    // The largest unsigned 64-bit number, which would not fit a signed parse.
    EXPECT_EQ(*local.seed, 18446744073709551615u);
    // A missing seed stays distinct from the seed 0 given above.
    EXPECT_FALSE(CommandLine::Parse({}).seed.has_value());
}

TEST(CommandLine, RefusesValuesThatDoNotParse) {
    // Each row is one whole command line. Among the edges, 0 frames is refused as well as -3,
    // February 30 has the right form but is no real day, and the seed ending in 616 is one more
    // than the largest that fits. "7x" shows that a number must use up its whole text.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "ten"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--screenshot", "12"},
        {"--screenshot", "a:b.png"},
        {"--stage", "1.5"},
        {"--size", "big"},
        {"--wat"},
        {"--trace", ""},
        {"--now", "2026-03-01T12:00:00"},  // no offset: whose noon?
        {"--now", "2026-02-30T12:00:00Z"},
        {"--now", "tomorrow"},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},
        {"--seed", "7x"},
        {"--watch"},  // nothing to watch
        {"--stage", "3", "--watch"}};
    for (auto& args : bad)
        EXPECT_THROW(CommandLine::Parse(args), CommandLineError) << args[0];
}

TEST(Settings, FileValuesApplyAndUnknownKeysAreRefused) {
    Settings s;
    s.Apply(R"({"bundleServer":"http://cdn.example/com.orvane.gravewick","testDevices":["a","b"]})",
            "g.json");
    EXPECT_EQ(s.bundleServer, "http://cdn.example/com.orvane.gravewick");
    EXPECT_EQ(s.testDevices.size(), 2u);
    // Two letters of the key are swapped, so a misspelled setting is an error instead of being
    // silently ignored.
    EXPECT_THROW(s.Apply(R"({"bundelServer":"x"})", "g.json"), SettingsError);
    EXPECT_THROW(s.Apply(R"({"adUnit":3})", "g.json"), SettingsError);
    EXPECT_THROW(s.Apply("{", "g.json"), SettingsError);
    // 1e999 is valid JSON syntax but exceeds the largest double, about 1.8e308. The JSON library
    // reports that with a different exception type from a syntax error, so this checks that it too
    // arrives as a SettingsError naming the file.
    try {
        s.Apply(R"({"testDevices":[1e999]})", "g.json");
        ADD_FAILURE() << "a number beyond a double was taken";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("g.json: not valid JSON: number overflow"),
                  std::string::npos)
            << e.what();
    }
}

TEST(Settings, StoreAndAdSettingsTakeTheirValuesAndNameTheKeyOtherwise) {
    Settings s;
    // The six default prices matter below: after one price is applied the map must equal just that
    // entry, which proves that a given map replaces the defaults and is not merged into them.
    EXPECT_EQ(s.storePrices.size(), 6u);
    EXPECT_TRUE(s.storeFailure.empty());
    EXPECT_EQ(s.storeTitles.at("com.orvane.gravewick.jewel_3"), "80 Jewels");
    s.Apply(R"({"storePrices":{"com.orvane.gravewick.jewel_0":"1,200 won"},
               "storeTitles":{"com.orvane.gravewick.jewel_0":"보석 4개"},
               "storeFailure":"AppNotKnown","adsFailLoads":true})",
            "g.json");
    EXPECT_EQ(s.storePrices,
              (std::map<std::string, std::string>{{"com.orvane.gravewick.jewel_0", "1,200 won"}}));
    EXPECT_EQ(s.storeTitles,
              (std::map<std::string, std::string>{{"com.orvane.gravewick.jewel_0", "보석 4개"}}));
    EXPECT_EQ(s.storeFailure, "AppNotKnown");
    EXPECT_TRUE(s.adsFailLoads);
    struct Bad {
        const char* text;
        const char* key;
    };
    // For a bad entry inside a map, the expected message names the map and then the entry, as in
    // "storePrices: a". An empty price is refused like a number, and a list cannot stand in for
    // the map.
    for (const Bad& bad : {Bad{R"({"storePrices":["$1"]})", "storePrices"},
                           Bad{R"({"storePrices":{"a":2}})", "storePrices: a"},
                           Bad{R"({"storePrices":{"a":""}})", "storePrices: a"},
                           Bad{R"({"storeTitles":{"a":3}})", "storeTitles: a"},
                           Bad{R"({"storeFailure":"Broken"})", "storeFailure"},
                           Bad{R"({"adsFailLoads":"yes"})", "adsFailLoads"}}) {
        SCOPED_TRACE(bad.text);
        try {
            s.Apply(bad.text, "g.json");
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("g.json: ") + bad.key),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(s.storeFailure, "AppNotKnown");  // a refused value changes nothing
}

TEST(Settings, LanguageTakesOneOfTheFourCodesAndNamesTheKeyOtherwise) {
    Settings s;
    EXPECT_EQ(s.language, "ko");
    // "ko" comes last so that the object is back on it when the refusals below are checked.
    for (const char* code : {"en", "jp", "zh", "ko"}) {
        // The pieces join into a complete object, such as {"language":"en"}.
        s.Apply(std::string(R"({"language":")") + code + "\"}", "g.json");
        EXPECT_EQ(s.language, code);
    }
    // Codes are matched by exact case, so "EN" fails although "en" passes; the empty text and a
    // number are refused with the same message.
    for (const char* text : {R"({"language":"fr"})", R"({"language":"EN"})", R"({"language":""})",
                             R"({"language":1})"}) {
        SCOPED_TRACE(text);
        try {
            s.Apply(text, "g.json");
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find("g.json: language: expected"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(s.language, "ko") << "a refused value changes nothing";
}

}  // namespace
