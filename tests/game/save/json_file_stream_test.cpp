/*
 * Checks the way of a record to disk and back: to JSON, through the cipher, into a temporary copy
 * and then into the final file. Reading has two kinds of failure that must stay apart. A file that
 * is missing or cannot be deciphered reads as the default record and is rewritten, with the
 * unreadable content kept beside it. A file that deciphers but does not parse raises a SaveError
 * and stays as it was. Further tests cover folders that cannot be written, crashes in the middle
 * of a write, and when the folder is flushed.
 */
#include "game/save/json_file_stream_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "game/save/attendance_save_data.h"
#include "game/save/character_save_data.h"
#include "game/save/mail_save_data.h"
#include "game/save/new_player.h"
#include "game/save/option_save_data.h"
#include "game/save/player_save_data.h"
#include "game/save/save_error.h"
#include "game/save/scenario_save_data.h"
#include "game/save/stage_save_data.h"
#include "game/save/values_save_data.h"
#include "save_test_support.h"

namespace {

using namespace Gravewick::Save;
using engine::DateTime;
using engine::DateTimeKind;

class JsonFileStreamTest : public ::testing::Test {
protected:
    // These streams carry their own key and folder, so they work without a runtime.
    template <class T>
    JsonFileStream<T> Stream(const std::string& name) {
        return JsonFileStream<T>(name, {save_test::kKey, folder_.path()});
    }
    // Reads the file past the stream, so a test sees the exact JSON that was stored. The file has
    // to exist, as the result of the read is dereferenced.
    std::string Deciphered(const std::filesystem::path& path) {
        const auto plain = Crypto(save_test::kKey).Decrypt(*save_test::ReadText(path));
        EXPECT_TRUE(plain) << plain.error();
        return plain ? *plain : std::string();
    }

    save_test::TempFolder folder_;
};

// One date of each kind, a negative number and a fraction of a second, so the written form of each
// is covered. A tick is 100 ns: 1234567 ticks appear as .1234567 in the JSON. The local offset of
// 9 * 60 minutes appears as +09:00, and the date of unspecified kind gets no suffix.
PlayerSaveData SamplePlayer() {
    PlayerSaveData p;
    p.ID = 5;
    p.Version = engine::Version(0, 0, 1);
    p.Fish = 7;
    p.Jewel = -3;
    p.FishDrop = DateTime::Utc(2026, 3, 1, 12, 0, 0).AddTicks(1234567);
    p.FristAccess = DateTime(2026, 2, 28, 23, 59, 59, DateTimeKind::Local, 9 * 60);
    p.LastAccess = DateTime(2026, 3, 1, 8, 30, 0);  // unspecified kind
    return p;
}

TEST_F(JsonFileStreamTest, WritesTheRecordAsCompactJsonInDeclarationOrder) {
    const auto stream = Stream<PlayerSaveData>("Player");
    stream.WriteJson(SamplePlayer());
    // Compares the whole text, so renaming or reordering a field of the record fails here before
    // it changes the format of the saves.
    EXPECT_EQ(Deciphered(stream.path()),
              "{\"ID\":5,\"Version\":\"0.0.1\",\"Fish\":7,\"Jewel\":-3,"
              "\"FishDrop\":\"2026-03-01T12:00:00.1234567Z\","
              "\"FristAccess\":\"2026-02-28T23:59:59+09:00\","
              "\"LastAccess\":\"2026-03-01T08:30:00\"}");
}

TEST_F(JsonFileStreamTest, ReadsBackAnEqualRecordKeepingDateTimeKinds) {
    const auto stream = Stream<PlayerSaveData>("Player");
    stream.WriteJson(SamplePlayer());
    const PlayerSaveData back = stream.ReadJson();
    EXPECT_EQ(back, SamplePlayer());
    // The kinds are checked one by one, whatever the equality of records compares.
    EXPECT_EQ(back.FishDrop.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(back.FristAccess.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.FristAccess.UtcOffsetMinutes(), 9 * 60);
    EXPECT_EQ(back.LastAccess.Kind(), DateTimeKind::Unspecified);
}

// Each record type survives a round trip with a new player's values and with its defaults.
template <class T>
class RecordRoundTrip : public JsonFileStreamTest {};

// Declared without a body: a type added to RecordTypes without its own specialization does not
// link. A new record type needs both, the specialization and the entry in the list.
template <class T>
T NewPlayerValue(const NewPlayerRecords& r);
template <>
PlayerSaveData NewPlayerValue(const NewPlayerRecords& r) {
    return r.player;
}
template <>
CharacterSaveData NewPlayerValue(const NewPlayerRecords& r) {
    return r.character;
}
template <>
AttendanceSaveData NewPlayerValue(const NewPlayerRecords& r) {
    return r.attendance;
}
template <>
StageSaveData NewPlayerValue(const NewPlayerRecords& r) {
    return r.stage;
}
template <>
OptionSaveData NewPlayerValue(const NewPlayerRecords& r) {
    return r.option;
}
template <>
MailSaveData NewPlayerValue(const NewPlayerRecords& r) {
    return r.mail;
}
template <>
ScenarioSaveData NewPlayerValue(const NewPlayerRecords& r) {
    return r.scenario;
}
template <>
ValuesSaveData NewPlayerValue(const NewPlayerRecords& r) {
    return r.values;
}

using RecordTypes =
    ::testing::Types<PlayerSaveData, CharacterSaveData, AttendanceSaveData, StageSaveData,
                     OptionSaveData, MailSaveData, ScenarioSaveData, ValuesSaveData>;
TYPED_TEST_SUITE(RecordRoundTrip, RecordTypes);

TYPED_TEST(RecordRoundTrip, NewPlayerAndDefaultRecordsReadBackEqual) {
    // Both arguments are the same instant: 21:00 at an offset of 540 minutes is 12:00 UTC.
    const NewPlayerRecords records =
        MakeNewPlayerRecords(DateTime::Utc(2026, 3, 1, 12, 0, 0),
                             DateTime(2026, 3, 1, 21, 0, 0, DateTimeKind::Local, 540));
    // The base class depends on the type parameter here, so the compiler needs "this->" and
    // "template" to find the member.
    const auto stream = this->template Stream<TypeParam>("Record");
    const TypeParam fresh = NewPlayerValue<TypeParam>(records);
    stream.WriteJson(fresh);
    EXPECT_EQ(stream.ReadJson(), fresh);
    // Goes over the file just written, so the defaults must replace the earlier values completely.
    stream.WriteJson(TypeParam{});
    EXPECT_EQ(stream.ReadJson(), TypeParam{});
}

// The cipher adds nothing random, so equal records give equal files.
TEST_F(JsonFileStreamTest, SameRecordTwiceGivesTheSameBase64OnlyText) {
    const auto stream = Stream<PlayerSaveData>("Player");
    stream.WriteJson(SamplePlayer());
    const std::string first = *save_test::ReadText(stream.path());
    stream.WriteJson(SamplePlayer());
    EXPECT_EQ(*save_test::ReadText(stream.path()), first);
    // Cuts the trailing '=' signs off. What remains must be Base64 letters alone, without line
    // breaks, and at most two signs may have been cut.
    const std::string body = first.substr(0, first.find_last_not_of('=') + 1);
    EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789+/"),
              std::string::npos)
        << first;
    EXPECT_LE(first.size() - body.size(), 2u);
    EXPECT_EQ(first.size() % 4, 0u);
}

TEST_F(JsonFileStreamTest, MissingOrUndecipherableFileReadsAsTheDefaultAndIsRewritten) {
    const std::string good = Crypto(save_test::kKey).Encrypt(engine::ToJsonText(SamplePlayer()));
    std::string noise;
    // A fixed pattern starting 7, 158, 53, so a failure repeats on each run. It holds many bytes
    // outside the Base64 alphabet.
    for (int i = 0; i < 216; ++i) {
        noise.push_back(static_cast<char>((i * 151 + 7) % 256));
    }
    struct Case {
        const char* what;
        std::optional<std::string> content;  // none: no file
    };
    // The two cuts fail for different reasons. Half the length plus one is an odd number of
    // characters, so it is no whole Base64. The first 32 characters decode to 24 bytes, three
    // whole blocks, but the last one deciphers to the text ":"0.0.1 and its final byte is no valid
    // padding.
    const Case cases[] = {
        {"missing", std::nullopt},
        {"empty", ""},
        {"not Base64", "this is { not base64 }"},
        {"Base64 of a partial block", "QUJD"},
        {"wrong padding", "AAAAAAAAAAA="},
        {"truncated mid-text", good.substr(0, good.size() / 2 + 1)},
        {"truncated at a block", good.substr(0, 32)},
        {"random bytes", noise},
        {"another key's file", Crypto("0th3rK3y").Encrypt(engine::ToJsonText(SamplePlayer()))},
    };
    const auto stream = Stream<PlayerSaveData>("Player");
    std::filesystem::path aside = stream.path();
    aside += ".unreadable";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case leaves a rewritten file, and most leave one set aside, so both are removed
        // before the next case.
        std::filesystem::remove(stream.path());
        std::filesystem::remove(aside);
        if (c.content) {
            save_test::WriteText(stream.path(), *c.content);
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(stream.ReadJson(), PlayerSaveData{});
        const std::string log = ::testing::internal::GetCapturedStderr();
        // The file now holds the default record, so the next read succeeds and sets nothing aside.
        EXPECT_EQ(Deciphered(stream.path()), engine::ToJsonText(PlayerSaveData{}));
        // What could not be read is kept beside it, and the log says which record it was.
        EXPECT_EQ(save_test::ReadText(aside), c.content);
        // With no file there is nothing to keep: the comparison above then expects the set-aside
        // file to be absent, and the log is not checked.
        if (c.content) {
            EXPECT_THAT(log, ::testing::HasSubstr("\"Player\""));
            EXPECT_THAT(log, ::testing::HasSubstr(aside.string()));
        }
    }
}

// There is one set-aside file per record, and later damage replaces it. The first read rewrites
// the record, so the loop has to damage it anew.
TEST_F(JsonFileStreamTest, TheNewestUnreadableFileIsKept) {
    const auto stream = Stream<OptionSaveData>("Option");
    std::filesystem::path aside = stream.path();
    aside += ".unreadable";
    for (const std::string content : {"first damage", "second damage"}) {
        save_test::WriteText(stream.path(), content);
        EXPECT_EQ(stream.ReadJson(), OptionSaveData{});
        EXPECT_EQ(save_test::ReadText(aside), content);
    }
}

TEST_F(JsonFileStreamTest, FileThatDeciphersButDoesNotParseRaisesAndStays) {
    const std::string cases[] = {
        "not json at all",
        "[1,2,3]",
        "{\"Fish\":\"ten\"}",
        "{\"FishDrop\":\"yesterday\"}",
        "{\"Version\":\"1\"}",
        // Numbers beyond a double, in integer and date-time fields, plain and escaped.
        "{\"Fish\":1e999}",
        "{\"Jewel\":-1e400}",
        "{\"F\\u0069sh\":1e999}",
        "{\"FishDrop\":1e999}",
    };
    const auto stream = Stream<PlayerSaveData>("Player");
    for (const std::string& plain : cases) {
        SCOPED_TRACE(plain);
        const std::string stored = Crypto(save_test::kKey).Encrypt(plain);
        save_test::WriteText(stream.path(), stored);
        // Caught by hand instead of with EXPECT_THROW, because the message has to name both the
        // record and its file.
        try {
            (void)stream.ReadJson();
            ADD_FAILURE() << "no error";
        } catch (const SaveError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("\"Player\""));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(stream.fileName()));
        }
        // The stored text is unchanged to the byte, so the player's data is not replaced by
        // defaults.
        EXPECT_EQ(save_test::ReadText(stream.path()), stored);
    }
}

TEST_F(JsonFileStreamTest, EmptyListsWriteBracketsAndAbsentOnesNull) {
    const auto stream = Stream<StageSaveData>("Stage");
    StageSaveData empty;
    // Makes the list present but empty. A default record has no list at all, and the two must stay
    // different through a write and a read.
    empty.StageClears.emplace();
    stream.WriteJson(empty);
    EXPECT_EQ(Deciphered(stream.path()), "{\"Stage\":0,\"StageClears\":[]}");
    EXPECT_EQ(stream.ReadJson().StageClears, std::vector<StageClear>{});

    stream.WriteJson(StageSaveData{});
    EXPECT_EQ(Deciphered(stream.path()), "{\"Stage\":0,\"StageClears\":null}");
    EXPECT_FALSE(stream.ReadJson().StageClears.has_value());
}

TEST_F(JsonFileStreamTest, MissingKeysKeepConstructorValuesAndUnknownKeysAreIgnored) {
    const auto stream = Stream<ValuesSaveData>("Values");
    save_test::WriteText(
        stream.path(),
        Crypto(save_test::kKey).Encrypt("{\"characterCount\":3,\"Extra\":[1],\"Old\":null}"));
    const ValuesSaveData values = stream.ReadJson();
    // The stored key starts with a small c, so keys are matched without regard to case.
    EXPECT_EQ(values.CharacterCount, 3);
    // This field and the next are not in the stored text, so they keep what the constructor gave
    // them. The unknown keys, an array and a null, raise nothing.
    EXPECT_EQ(values.TutorialCount, 0);
    EXPECT_EQ(values.StageScenario, std::vector<int>{});
}

TEST_F(JsonFileStreamTest, FailedWriteRaisesNamingTheRecord) {
    // The data folder lies below a regular file, so it can never be created.
    save_test::WriteText(folder_.path() / "blocker", "x");
    // The constructor touches no file, so it does not raise; the error comes from the write.
    const JsonFileStream<PlayerSaveData> stream("Player",
                                                {save_test::kKey, folder_.path() / "blocker/data"});
    try {
        stream.WriteJson(SamplePlayer());
        ADD_FAILURE() << "no error";
    } catch (const SaveError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("\"Player\""));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("blocker/data"));
    }
    // Reading cannot replace the lost file either, so it raises instead of returning defaults.
    EXPECT_THROW((void)stream.ReadJson(), SaveError);
}

TEST_F(JsonFileStreamTest, AFolderUnderAFileIsNamedInOnePlainLine) {
    // Both levels are missing, so the check has to make the parent too. It leaves the folder empty
    // behind it.
    CheckSaveFolderWritable(folder_.path() / "new" / "data");  // made when missing
    EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "new" / "data"));
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path() / "new" / "data")) << "no probe left";

    save_test::WriteText(folder_.path() / "blocker", "x");
    const std::filesystem::path underFile = folder_.path() / "blocker" / "data";
    try {
        CheckSaveFolderWritable(underFile);
        ADD_FAILURE() << "no error";
    } catch (const SaveError& e) {
        // Compares the full message, so any added line or text from the system would fail the
        // test.
        EXPECT_EQ(std::string(e.what()),
                  "cannot write save files in " + underFile.string() + ": not a directory");
    }
}

TEST_F(JsonFileStreamTest, AFolderWithoutWritePermissionIsNamedInOnePlainLine) {
    const std::filesystem::path locked = folder_.path() / "locked";
    std::filesystem::create_directory(locked);
    // The owner may list and enter the folder but not create files in it.
    std::filesystem::permissions(
        locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permissions do not stop the superuser, so the check runs in a child that gives up
    // root for an ordinary user first.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setuid(65534) != 0) {
                std::fputs("cannot give up root", stderr);
                std::_Exit(4);
            }
            try {
                CheckSaveFolderWritable(locked);
            } catch (const SaveError& e) {
                std::fputs(e.what(), stderr);
                // Ends the child at once, without exit handlers or the destructors of static
                // objects, which belong to the parent's run.
                std::_Exit(3);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3),
        "^cannot write save files in " + locked.string() + ": permission denied$");
    // Reached even if the check above failed, since EXPECT_EXIT does not end the test.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST_F(JsonFileStreamTest, CreatesTheDataFolderOnFirstWrite) {
    const JsonFileStream<OptionSaveData> stream("Option",
                                                {save_test::kKey, folder_.path() / "a" / "b"});
    EXPECT_FALSE(stream.Exist());
    // Reading is what makes the folder here: the missing file reads as the default, and writing
    // that default creates "a" and "b".
    EXPECT_EQ(stream.ReadJson(), OptionSaveData{});
    EXPECT_TRUE(stream.Exist());
}

TEST_F(JsonFileStreamTest, CrashDuringAWriteLeavesTheOldRecordReadable) {
    auto stream = Stream<PlayerSaveData>("Player");
    PlayerSaveData old = SamplePlayer();
    stream.WriteJson(old);

    PlayerSaveData next = old;
    next.Fish = 99;
    // The process dies with half of the new text in the temporary file.
    stream.SetInterruption([] { ::_exit(42); });
    // The write runs in a child process. The parent lives on and can inspect the files the child
    // left in the shared folder.
    EXPECT_EXIT(stream.WriteJson(next), ::testing::ExitedWithCode(42), "");
    // The hook was set in the parent too; left in place, the next write would end the test program
    // itself.
    stream.SetInterruption({});

    // The final file is replaced only after the copy is complete, so an interrupted write leaves
    // the old record whole.
    EXPECT_EQ(stream.ReadJson(), old);
    std::filesystem::path temp = stream.path();
    temp += ".tmp";
    ASSERT_TRUE(std::filesystem::exists(temp)) << "the crash should have left its partial copy";
    // Smaller than the old file because the copy stopped halfway; the two full records differ by
    // one character of JSON, 7 against 99.
    EXPECT_LT(std::filesystem::file_size(temp), std::filesystem::file_size(stream.path()));

    // The next write goes through and the leftover copy is gone.
    stream.WriteJson(next);
    EXPECT_EQ(stream.ReadJson(), next);
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(JsonFileStreamTest, WriteErrorAfterAPartialCopyKeepsTheOldFileAndRemovesTheCopy) {
    auto stream = Stream<PlayerSaveData>("Player");
    stream.WriteJson(SamplePlayer());
    // Stands for a failure the process survives. Unlike after the crash above, the stream can
    // clean up, so the error must reach the caller and the partial copy must be gone.
    stream.SetInterruption([] { throw SaveError("disk full"); });
    PlayerSaveData next = SamplePlayer();
    next.Jewel = 1000;
    EXPECT_THROW(stream.WriteJson(next), SaveError);
    // The old record is compared in full: the new Jewel value of 1000 must not show up.
    EXPECT_EQ(stream.ReadJson(), SamplePlayer());
    std::filesystem::path temp = stream.path();
    temp += ".tmp";
    EXPECT_FALSE(std::filesystem::exists(temp));
}

}  // namespace

namespace {

// The bytes of a save file read alone: no stream, no storage, nothing written.
TEST_F(JsonFileStreamTest, InAGameTheFolderIsFlushedAtTheEndOfTheFrameElsewhereAtOnce) {
    // With saves configured on a runtime, a write puts the file in place but leaves flushing the
    // folder to the end of the frame, so several writes in one frame can share one flush.
    engine::Runtime rt;
    rt.scenes().CreateScene("Saves");
    ConfigureSaves(rt, save_test::kKey, folder_.path());
    SaveStorage& storage = rt.Get<SaveStorage>();
    // Given only a name, it takes its key and folder from the saves configured above, so it comes
    // after that call.
    const JsonFileStream<PlayerSaveData> player("Player");
    player.WriteJson(SamplePlayer());
    // Names the same folder explicitly, and the flush is still pending after both writes.
    Stream<StageSaveData>("Stage").WriteJson(StageSaveData{});
    EXPECT_TRUE(storage.folderFlushPending());
    EXPECT_EQ(player.ReadJson(), SamplePlayer());  // in place at once; only the flush waits
    rt.Frame(1.0 / 30);
    EXPECT_FALSE(storage.folderFlushPending());

    // A stream of another folder than the game's flushes before its write returns.
    save_test::TempFolder elsewhere;
    // Writes with its own settings to a folder the storage does not manage, so the storage must
    // have nothing pending afterwards.
    JsonFileStream<PlayerSaveData>("Player", {save_test::kKey, elsewhere.path()})
        .WriteJson(SamplePlayer());
    EXPECT_FALSE(storage.folderFlushPending());
}

// Reads stored bytes without a file and shows the three outcomes: a record, an empty result for
// text that cannot be deciphered, and a SaveError for text that deciphers but does not parse.
TEST(StoredRecord, BytesReadAsTheRecordNothingOrAnErrorNamingTheRecord) {
    const Crypto crypto(save_test::kKey);
    const auto read = [&](std::string_view stored) {
        return ReadStoredRecord<PlayerSaveData>(stored, crypto, "save record \"Player\"", "Player");
    };
    const auto record = read(crypto.Encrypt(engine::ToJsonText(SamplePlayer())));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Fish, 7);
    // Empty rather than a default record, so the caller can tell unreadable bytes from a record of
    // default values.
    EXPECT_FALSE(read("not base64 at all"));
    EXPECT_FALSE(read(""));
    try {
        (void)read(crypto.Encrypt("{\"Fish\":1e999}"));
        ADD_FAILURE() << "no error";
    } catch (const SaveError& e) {
        // The message has to name the record and also give the cause, here a number too large for
        // a double.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("\"Player\" record"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("number overflow"));
    }
}

}  // namespace
