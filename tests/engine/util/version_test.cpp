/*
 * Pins down how Version reads, prints and compares. Accepted text comes back from ToString
 * unchanged, refused text gives an error that quotes it instead of a value, and ordering looks at
 * the components from left to right.
 */
#include "engine/util/version.h"

#include <gtest/gtest.h>

namespace {

using engine::Version;

TEST(Version, TextForms) {
    for (const char* text : {"0.0.1", "1.2", "10.20.30.40", "0.0", "2147483647.0"}) {
        const auto parsed = Version::Parse(text);
        ASSERT_TRUE(parsed) << parsed.error();
        EXPECT_EQ(parsed->ToString(), text);
    }
    const Version v = *Version::Parse("1.2.3");
    EXPECT_EQ(v.Major(), 1);
    EXPECT_EQ(v.Minor(), 2);
    EXPECT_EQ(v.Build(), 3);
    EXPECT_EQ(v.Revision(), -1);
    EXPECT_EQ(v.ComponentCount(), 3);
    EXPECT_EQ(v.ToString(2), "1.2");
    EXPECT_THROW((void)v.ToString(4), std::invalid_argument);
    EXPECT_THROW(Version(1, -2), std::invalid_argument);
}

TEST(Version, MalformedTextIsRefused) {
    // The numeric limit is that of a signed 32-bit integer: 2147483647.0 parses in TextForms, and
    // one more is refused here.
    for (const char* text : {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "1.2a", " 1.2", "1.-2",
                             "2147483648.0", "v1.2"}) {
        const auto parsed = Version::Parse(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error().find(std::string("\"") + text + "\""), std::string::npos);
    }
}

TEST(Version, Ordering) {
    // An absent component ranks below an explicit zero, so 1.2 < 1.2.0 < 1.2.0.0.
    EXPECT_LT(Version(1, 2), Version(1, 2, 0));
    EXPECT_LT(Version(1, 2, 0), Version(1, 2, 0, 0));
    EXPECT_LT(Version(1, 2, 9), Version(1, 10));
    EXPECT_LT(Version(0, 0, 1), Version(0, 1, 0));
    EXPECT_EQ(Version(0, 0, 1), *Version::Parse("0.0.1"));
    EXPECT_NE(Version(1, 2), Version(1, 2, 0));
}

}  // namespace
