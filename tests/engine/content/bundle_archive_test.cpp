/*
 * Checks how bundles are written, opened and read: zip archives on disk or in memory, the
 * libraries that open bundles by name, the manifest text, and sounds synthesised from recipes.
 * Archives with bad entry names are put together byte by byte here, because the real writer
 * refuses them. Most tests write files into a fresh folder, open them through the engine and
 * compare the bytes or the error text. Errors are expected to name the asset or archive at fault,
 * so many checks search the message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/archive_bundle_library.h"
#include "engine/content/bundle_archive_writer.h"
#include "engine/content/bundle_entry_name.h"
#include "engine/content/bundle_manifest.h"
#include "engine/content/recipe_sound_source.h"
#include "engine/content/zip_bundle_source.h"
#include "engine/util/json_error.h"
#include "tests/support/scratch_files.h"

namespace fs = std::filesystem;

namespace {

fs::path TempDir(const std::string& name) {
    return test_support::FreshTempDir("gravewick_content_" + name);
}

// Binary mode keeps the bytes as they are, which the comparison of whole archives needs. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A stored (uncompressed) zip archive written by hand, so the test can hold entry names that
// our own writer refuses to write.
std::string HandMadeZip(const std::vector<std::pair<std::string, std::string>>& files) {
    // The bitwise CRC-32 that zip uses: start from all ones, shift right through each byte and
    // invert at the end. Empty data gives 0, since the starting value is simply inverted.
    auto crc32 = [](const std::string& data) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : data) {
            c ^= b;
            // Subtracting the low bit from zero gives all ones when it is set and 0 when it is
            // not, so the polynomial is mixed in only for a set bit, without a branch.
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // Zip stores numbers with the low byte first, so 20 becomes the bytes 14 00 in hex.
    auto u16 = [](std::string& s, unsigned v) {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
    };
    // The low half goes first, so 0x04034b50 comes out as 50 4b 03 04, the "PK" mark of a local
    // header.
    auto u32 = [&](std::string& s, std::uint32_t v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    // Each file adds a local header with its data to out and a directory record to central, which
    // can only be appended once the last file is written.
    std::string out, central;
    for (const auto& [name, data] : files) {
        // Taken before the header is added, because the directory record must point at the
        // header's first byte. The first file is at 0; after "ok.txt" holding "fine" the next is
        // at 30 + 6 + 4 = 40.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(data);
        const auto size = static_cast<std::uint32_t>(data.size());
        u32(out, 0x04034b50);
        u16(out, 20), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0x21);
        // The size is written twice, as compressed and as plain size, which are equal for stored
        // data.
        u32(out, crc), u32(out, size), u32(out, size);
        u16(out, static_cast<unsigned>(name.size())), u16(out, 0);
        // The name goes in unchecked, which is what lets a test build entries such as "../x".
        out += name + data;
        u32(central, 0x02014b50);
        u16(central, 20), u16(central, 20), u16(central, 0), u16(central, 0), u16(central, 0),
            u16(central, 0x21);
        u32(central, crc), u32(central, size), u32(central, size);
        u16(central, static_cast<unsigned>(name.size()));
        // Extra field, comment, disk number and internal attributes are all left at zero.
        u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0);
        u32(central, 0), u32(central, offset);
        central += name;
    }
    // Must be read before central is appended, or it would point past the directory.
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    u32(out, 0x06054b50);
    u16(out, 0), u16(out, 0);
    // The entry count appears twice, for this disk and for the whole archive, which are the same
    // in a single-file archive.
    u16(out, static_cast<unsigned>(files.size())), u16(out, static_cast<unsigned>(files.size()));
    u32(out, static_cast<std::uint32_t>(central.size())), u32(out, centralOffset);
    u16(out, 0);
    return out;
}

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// test opens the file. An existing file is replaced.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(BundleArchive, ReadsEntriesByNameWithinItsOwnBundle) {
    const fs::path dir = TempDir("read");
    // "sfx/" is a folder entry and must not show up among the entry names. The WAV bytes are given
    // with their length because they contain a zero byte, where a plain C string would end.
    WriteFile(dir / "audio", HandMadeZip({{"SoundDataContainer.json", "{\"ListItem\":[]}"},
                                          {"sfx/", ""},
                                          {"sfx/throw.wav", std::string("RIFF\0\1", 6)}}));
    auto bundle = engine::ZipBundleSource::Open(dir / "audio", "audio");
    EXPECT_EQ(bundle->EntryNames(),
              (std::vector<std::string>{"SoundDataContainer.json", "sfx/throw.wav"}));
    EXPECT_EQ(bundle->Read(engine::AssetRef::Parse("audio:sfx/throw.wav")),
              std::string("RIFF\0\1", 6));
    EXPECT_FALSE(bundle->TryRead(engine::AssetRef::Parse("audio:sfx/none.wav")));
    // The path exists in this archive, but the reference names another bundle, so nothing is
    // found.
    EXPECT_FALSE(bundle->TryRead(engine::AssetRef::Parse("stage:sfx/throw.wav")));
    // Read throws where TryRead returns nothing, and its message names both the asset and the
    // archive file.
    try {
        bundle->Read(engine::AssetRef::Parse("audio:none.wav"));
        FAIL();
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("audio:none.wav"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find((dir / "audio").string()), std::string::npos);
    }
}

TEST(BundleArchive, RefusesArchivesWithEntriesThatLeaveTheBundle) {
    const fs::path dir = TempDir("unsafe");
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {"../x", "\"..\""},          {"art/../../x", "\"..\""}, {"/etc/passwd", "absolute"},
        {"art\\x.png", "backslash"}, {"C:/x", "drive letter"},  {"art//x.png", "empty"},
    };
    for (const auto& c : cases) {
        // A good entry comes first, so the test shows that one bad name refuses the whole archive.
        WriteFile(dir / "evil", HandMadeZip({{"ok.txt", "fine"}, {c.name, "bad"}}));
        try {
            engine::ZipBundleSource::Open(dir / "evil", "evil");
            // Unlike FAIL, this does not return, so the remaining names are still tried.
            ADD_FAILURE() << "entry " << c.name << " was accepted";
        } catch (const engine::BundleError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("entry \"" + c.name + "\" would leave the bundle"), std::string::npos)
                << m;
            EXPECT_NE(m.find(c.reason), std::string::npos) << m;
            EXPECT_NE(m.find((dir / "evil").string()), std::string::npos) << m;
        }
    }
    EXPECT_EQ(engine::UnsafeEntryNameReason("art/knife.png"), "");
    // One slash at the end marks a folder and is accepted, while the empty part inside
    // "art//x.png" above is refused.
    EXPECT_EQ(engine::UnsafeEntryNameReason("art/"), "");
}

TEST(BundleArchive, MissingOrDamagedArchivesGiveClearErrors) {
    const fs::path dir = TempDir("damaged");
    EXPECT_THROW(engine::ZipBundleSource::Open(dir / "absent", "absent"), engine::BundleError);
    WriteFile(dir / "text", "this is not a zip archive");
    try {
        engine::ZipBundleSource::Open(dir / "text", "text");
        FAIL();
    } catch (const engine::BundleError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot open it"), std::string::npos) << e.what();
    }
    // Cut short: the central directory is gone.
    const std::string zip = HandMadeZip({{"a.txt", "hello world"}});
    // The whole archive is 119 bytes: 46 for the file's header, name and data, 51 for its
    // directory record and 22 for the end record. Half keeps 59, so the file's data is complete
    // but its directory record breaks off and the end record is missing.
    WriteFile(dir / "cut", zip.substr(0, zip.size() / 2));
    EXPECT_THROW(engine::ZipBundleSource::Open(dir / "cut", "cut"), engine::BundleError);
}

// From memory the archive reads and refuses as from a file, naming its origin.
TEST(BundleArchive, ArchivesInMemoryReadAndRefuseAsFilesDo) {
    auto bundle =
        engine::ZipBundleSource::OpenBytes(HandMadeZip({{"a/b.txt", "hello"}}), "x", "memory");
    EXPECT_EQ(bundle->Read(engine::AssetRef::Parse("x:a/b.txt")), "hello");
    const std::string zip = HandMadeZip({{"a.txt", "hello world"}});
    // One archive with a bad name, one text that is no zip and one cut short, so each way of
    // failing must give the same error type.
    for (const std::string& bad : {HandMadeZip({{"../x", "bad"}}), std::string("not a zip"),
                                   zip.substr(0, zip.size() / 2)}) {
        try {
            (void)engine::ZipBundleSource::OpenBytes(bad, "x", "memory");
            ADD_FAILURE() << "accepted " << bad.size() << " bytes";
        } catch (const engine::BundleError& e) {
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the origin given to OpenBytes.
            EXPECT_EQ(std::string(e.what()).rfind("bundle archive memory: ", 0), 0u) << e.what();
        }
    }
}

TEST(BundleArchive, WrittenArchivesAreByteIdenticalAndReadBack) {
    const fs::path dir = TempDir("write");
    // Deliberately out of name order, with one long and one empty entry among them.
    std::vector<engine::BundleEntry> entries = {
        {"b/second.txt", std::string(5000, 'x')}, {"a.json", "{}"}, {"empty.bin", ""}};
    engine::WriteBundleArchive(dir / "one", entries);
    std::reverse(entries.begin(), entries.end());  // given order does not matter
    engine::WriteBundleArchive(dir / "two", entries);
    EXPECT_EQ(ReadAll(dir / "one"), ReadAll(dir / "two"));
    auto bundle = engine::ZipBundleSource::Open(dir / "one", "one");
    // Names come back sorted, which is how the two given orders lead to the same bytes.
    EXPECT_EQ(bundle->EntryNames(),
              (std::vector<std::string>{"a.json", "b/second.txt", "empty.bin"}));
    EXPECT_EQ(bundle->Read(engine::AssetRef::Parse("one:b/second.txt")), std::string(5000, 'x'));

    // No entries still make a valid archive that opens with an empty list.
    engine::WriteBundleArchive(dir / "none", {});
    EXPECT_TRUE(engine::ZipBundleSource::Open(dir / "none", "none")->EntryNames().empty());

    EXPECT_THROW(engine::WriteBundleArchive(dir / "bad", {{"../x", "y"}}), engine::BundleError);
    // Two entries of the same name are refused, even though each name is fine by itself.
    EXPECT_THROW(engine::WriteBundleArchive(dir / "twice", {{"a", "1"}, {"a", "2"}}),
                 engine::BundleError);
}

TEST(BundleLibraries, OpenArchivesOnceAndReportMissingBundles) {
    const fs::path dir = TempDir("library");
    engine::WriteBundleArchive(dir / "audio", {{"x.txt", "X"}});
    engine::ArchiveBundleLibrary library(dir);
    auto first = library.Open("audio");
    ASSERT_TRUE(first->done());
    ASSERT_NE(first->bundle(), nullptr) << first->error();
    // The same bundle object must come back, so the archive is opened only once.
    EXPECT_EQ(library.Open("audio")->bundle(), first->bundle());
    // A missing bundle does not throw: the request is done at once, its bundle is null and its
    // error names the path that was tried.
    auto missing = library.Open("stage");
    EXPECT_TRUE(missing->done());
    EXPECT_EQ(missing->bundle(), nullptr);
    EXPECT_NE(missing->error().find((dir / "stage").string()), std::string::npos);
    EXPECT_EQ(library.Open("../audio")->bundle(), nullptr);

    engine::FolderBundleLibrary folders(std::string(GRAVEWICK_FIXTURES) + "/content/mini");
    EXPECT_NE(folders.Open("audio")->bundle(), nullptr);
    EXPECT_NE(folders.Open("lobby")->error().find("not found"), std::string::npos);
}

TEST(BundleManifest, RoundTripsItsText) {
    engine::BundleManifest m{"linux", {{"splash", std::string(64, 'a'), 120}, {"audio", "b", 7}}};
    const std::string text = m.ToText();
    // Position 1 is just after the opening brace, so the platform must be the first key, written
    // without spaces.
    EXPECT_EQ(text.find("\"platform\":\"linux\""), 1u);
    const auto back = engine::BundleManifest::Parse(text);
    ASSERT_NE(back.Find("audio"), nullptr);
    EXPECT_EQ(back.Find("audio")->size, 7);
    // The bundles keep the order they were given in; sorted by name, "audio" would come first.
    EXPECT_EQ(back.bundles.front().name, "splash");
    EXPECT_EQ(back.Find("stage"), nullptr);
}

TEST(BundleManifest, BadTextIsTheMappingErrorWithThePath) {
    // A number too large for a double, text where a number belongs and JSON that breaks off must
    // all surface as the one mapping error.
    for (const char* text : {R"({"platform":"linux","bundles":[{"name":"a","size":1e999}]})",
                             R"({"bundles":[{"size":"big"}]})", "{"}) {
        EXPECT_THROW((void)engine::BundleManifest::Parse(text), engine::JsonMappingError) << text;
    }
}

}  // namespace

namespace {

TEST(RecipeSoundSource, SynthesisesAWavThatIsThereOnlyAsItsRecipe) {
    const fs::path dir = TempDir("recipes");
    fs::create_directories(dir / "bundles/audio/sfx");
    WriteFile(dir / "bundles/audio/sfx/beep.sound.json",
              R"({"sampleRate":8000,"seconds":0.01,"voices":[{"wave":"sine","freq":[440]}]})");
    // These bytes are no real WAV, so getting them back unchanged shows that an existing file is
    // passed through and not synthesised.
    WriteFile(dir / "bundles/audio/sfx/real.wav", "RIFF-recorded");
    WriteFile(dir / "bundles/audio/sfx/bad.sound.json", R"({"voices":[{"wave":"bell"}]})");
    engine::RecipeSoundSource source(std::make_shared<engine::FolderAssetSource>(dir));
    const auto beep = source.TryRead(engine::AssetRef::Parse("audio:sfx/beep.wav"));
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->substr(0, 4), "RIFF");
    // A 44-byte header, then 8000 samples a second for 0.01 seconds, which is 80 samples of 2
    // bytes: 204 bytes in all.
    EXPECT_EQ(beep->size(), 44u + 2u * 80u);
    EXPECT_EQ(source.TryRead(engine::AssetRef::Parse("audio:sfx/real.wav")), "RIFF-recorded");
    EXPECT_FALSE(source.TryRead(engine::AssetRef::Parse("audio:sfx/none.wav")));
    // The caller asks for the WAV, but the error has to name the recipe, since that is the file to
    // correct.
    try {
        source.Read(engine::AssetRef::Parse("audio:sfx/bad.wav"));
        FAIL();
    } catch (const engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("audio:sfx/bad.sound.json"), std::string::npos);
    }
}

}  // namespace
