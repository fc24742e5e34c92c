/*
 * Writes events to a temporary file, reads the file back and compares the whole text, so key
 * order, number format and line ends all count. Written does the opening, closing and clean-up,
 * and the tests hand it a lambda without captures that makes the Write calls.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/trace.h"

using namespace engine;

namespace {

// The lines a trace wrote (no Runtime: no frame or time fields).
std::string Written(void (*write)(Trace&)) {
    // The process id keeps test processes running side by side from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("gravewick_trace_" + std::to_string(::getpid()) + ".jsonl");
    Trace trace;
    trace.Open(path.string());
    write(trace);
    // Must come before the read, so that buffered lines have reached the file.
    trace.Close();
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return text;
}

TEST(Trace, EveryKindOfFieldIsWrittenAsJsonWithSortedKeys) {
    const std::string text = Written([](Trace& t) {
        // Floats are widened to double: 0.25 is exact, while 0.1f shows its rounding as
        // 0.10000000149011612.
        t.Write("e", {{"flag", true},
                      {"count", -3},
                      {"bytes", std::size_t{7}},
                      {"fraction", 0.25f},
                      {"tenth", 0.1f},
                      {"name", "zombie"},
                      {"key", std::string("k")},
                      {"view", std::string_view("v")},
                      {"position", {1.5f, -2.0f}}});
        t.Write("bare");
    });
    EXPECT_EQ(text,
              R"({"bytes":7,"count":-3,"event":"e","flag":true,"fraction":0.25,"key":"k",)"
              R"("name":"zombie","position":[1.5,-2.0],"tenth":0.10000000149011612,"view":"v"})"
              "\n"
              R"({"event":"bare"})"
              "\n");
}

TEST(Trace, ARepeatedKeyKeepsItsLastValueAndBadTextIsReplaced) {
    const std::string text = Written([](Trace& t) {
        // The byte 0xFF can't occur in UTF-8; it comes out as U+FFFD, the bytes EF BF BD.
        t.Write("e", {{"n", 1}, {"n", "two"}, {"file", std::string("a\xff.json")}});
    });
    EXPECT_EQ(text, "{\"event\":\"e\",\"file\":\"a\xEF\xBF\xBD.json\",\"n\":\"two\"}\n");
}

}  // namespace
