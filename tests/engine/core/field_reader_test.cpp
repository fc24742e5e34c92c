// A field reader must find exactly the fields an entry has and name every key no read took,
// however the reads were made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/asset_ref.h"
#include "engine/core/field_reader.h"

namespace {

using engine::FieldReader;

struct Reads {
    const char* entry;
    std::vector<std::string> read;  ///< keys read as numbers, in order (repeats allowed)
    std::vector<std::string> unread;
};

TEST(FieldReader, NamesExactlyTheKeysNoReadTook) {
    std::string many = R"({"type":"T")";
    std::vector<std::string> first19;
    for (int i = 0; i < 20; ++i) {
        const std::string key = "k" + std::to_string(i);
        many += ",\"" + key + "\":" + std::to_string(i);
        if (i < 19)
            first19.push_back(key);
    }
    many += "}";
    const Reads cases[] = {
        {R"({"type":"T","a":1,"b":2})", {"a", "b"}, {}},
        // A key read twice must not stand in for one never read.
        {R"({"type":"T","a":1,"b":2})", {"a", "a"}, {"b"}},
        // The builder's own keys are never unread, even when a component reads them too.
        {R"({"type":"T","enabled":true,"comment":"x","a":1})", {"a"}, {}},
        {R"({"type":"T","comment":5,"a":1,"z":2})", {"comment", "a"}, {"z"}},
        {R"({"type":"T","a":1})", {"missing", "a", "missing"}, {}},
        // More keys taken than the reader keeps in place.
        {many.c_str(), first19, {"k19"}},
    };
    const engine::AssetRef base;
    const std::string origin = "test:entry.json";
    for (const Reads& c : cases) {
        const nlohmann::json entry = nlohmann::json::parse(c.entry);
        FieldReader fields(entry, origin, "$", base, nullptr);
        for (const std::string& key : c.read) {
            float value = -1;
            fields.Read(key, value);
        }
        EXPECT_EQ(fields.UnreadKeys(), c.unread) << c.entry;
    }
}

TEST(FieldReader, FindsPresentFieldsAndNoOthers) {
    // "axb" and "ayb" share length and end letters, so only a real search tells them apart.
    const nlohmann::json entry = nlohmann::json::parse(R"({"axb":1,"": 2,"size":[3,4]})");
    const engine::AssetRef base;
    const std::string origin = "test:entry.json";
    FieldReader fields(entry, origin, "$", base, nullptr);
    float value = -1;
    EXPECT_FALSE(fields.Has("ayb"));
    EXPECT_FALSE(fields.Read("ayb", value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(fields.Has("axb"));
    EXPECT_TRUE(fields.Read("axb", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(fields.Read("", value));
    EXPECT_EQ(value, 2);
    engine::Vec2 size;
    EXPECT_TRUE(fields.Read("size", size));
    EXPECT_EQ(size.x, 3);
    EXPECT_EQ(size.y, 4);
    EXPECT_FALSE(fields.Has("sizes"));

    const nlohmann::json notAnObject = nlohmann::json::parse("[1,2]");
    FieldReader none(notAnObject, origin, "$", base, nullptr);
    EXPECT_FALSE(none.Has("0"));
    EXPECT_FALSE(none.Read("0", value));
    EXPECT_TRUE(none.UnreadKeys().empty());
}

}  // namespace
