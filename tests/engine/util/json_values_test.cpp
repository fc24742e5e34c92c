/*
 * Checks engine::JsonValues, a container of JSON values by key, as a value type: copies are
 * independent, empty ones are equal however they became empty, and keys match by exact case. Find
 * returns null for a missing key, while at() throws std::out_of_range naming it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/util/json_values.h"

using engine::JsonValues;

namespace {

TEST(JsonValues, ACopyIsIndependentOfItsOriginal) {
    JsonValues original{{"Speed", 1.5}, {"Points", nlohmann::json::array({1, 2})}};
    JsonValues copy = original;
    copy["Speed"] = 3;
    // Changes an array inside the copy. A copy that still shared its nested values would make the
    // original's array grow to three.
    copy.map().at("Points").push_back(3);
    EXPECT_EQ(original.at("Speed"), 1.5);
    EXPECT_EQ(original.at("Points").size(), 2u);
    EXPECT_NE(copy, original);

    JsonValues moved = std::move(copy);
    EXPECT_EQ(moved.at("Speed"), 3);
    EXPECT_EQ(moved.size(), 2u);
}

TEST(JsonValues, EmptyOnesCompareEqualHoweverTheyCameToBe) {
    JsonValues cleared{{"a", 1}};
    cleared.clear();
    JsonValues erased{{"a", 1}};
    // Empties the container through the underlying map instead of clear(), so emptiness has to
    // follow the contents.
    erased.map().erase("a");
    const JsonValues fresh;
    for (const JsonValues* v : {&std::as_const(cleared), &std::as_const(erased), &fresh}) {
        EXPECT_TRUE(v->empty());
        EXPECT_EQ(*v, JsonValues());
        EXPECT_EQ(v->Find("a"), nullptr);
        EXPECT_TRUE(v->map().empty());
    }
}

TEST(JsonValues, KeysMatchExactlyAndAMissingOneIsNamed) {
    const JsonValues v{{"Open", true}};
    EXPECT_EQ(v.count("Open"), 1u);
    EXPECT_EQ(v.count("open"), 0u);
    try {
        (void)v.at("Points");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"Points\""), std::string::npos) << e.what();
    }
}

}  // namespace
