// A child process writes save records in a loop while this process kills it at random
// moments. After every kill each record must read back as its last complete version (or the
// one whose write had just completed when the kill came), never as a default record and
// never as a file that does not decipher. GRAVEWICK_KILL_ROUNDS sets the number of kills
// (scripts/soak runs 1,000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "game/save/json_file_stream_io.h"
#include "game/save/player_save_data.h"
#include "game/save/stage_save_data.h"
#include "game/save/values_save_data.h"
#include "save_test_support.h"

namespace {

using namespace Gravewick::Save;

int Rounds() {
    const char* text = std::getenv("GRAVEWICK_KILL_ROUNDS");
    return text ? std::atoi(text) : 50;
}

// Three records of different types, each carrying its version in one field.
struct Records {
    JsonFileStream<PlayerSaveData> player;
    JsonFileStream<StageSaveData> stage;
    JsonFileStream<ValuesSaveData> values;

    explicit Records(const SaveConfig& config)
        : player("Player", config), stage("Stage", config), values("Values", config) {}

    void Write(int record, int version) const {
        switch (record) {
            case 0: {
                PlayerSaveData p;
                p.Fish = version;
                p.Jewel = -version;
                player.WriteJson(p);
                break;
            }
            case 1: {
                StageSaveData s;
                s.Stage = version;
                stage.WriteJson(s);
                break;
            }
            default: {
                ValuesSaveData v;
                v.TutorialCount = version;
                values.WriteJson(v);
                break;
            }
        }
    }

    // The version on disk, read from the bytes alone (a read through a stream would rewrite
    // an undecipherable file); 0 when the file does not decipher.
    template <class T, class Field>
    static int Version(const JsonFileStream<T>& s, Field field) {
        const auto stored = save_test::ReadText(s.path());
        if (!stored)
            return 0;
        const auto record = ReadStoredRecord<T>(*stored, s.crypto(), s.name(), s.name());
        return record ? (*record).*field : 0;
    }
    std::array<int, 3> Versions() const {
        return {Version(player, &PlayerSaveData::Fish), Version(stage, &StageSaveData::Stage),
                Version(values, &ValuesSaveData::TutorialCount)};
    }
};

struct Ack {
    int record;
    int version;
};

// Writes the records in turn from record `first`, so every record is caught mid-write.
[[noreturn]] void WriteForever(const Records& records, std::array<int, 3> from, int first,
                               int ackFd) {
    for (int version = 1;; ++version)
        for (int k = 0; k < 3; ++k) {
            const int r = (first + k) % 3;
            records.Write(r, from[r] + version);
            const Ack ack{r, from[r] + version};
            if (::write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack))
                ::_exit(3);
        }
}

TEST(SaveKill, EveryRecordReadsBackAsItsLastCompleteVersionAfterEachKill) {
    save_test::TempFolder folder;
    const SaveConfig config{save_test::kKey, folder.path()};
    const Records records(config);
    std::array<int, 3> done{1, 1, 1};  // versions whose writes were acknowledged
    for (int r = 0; r < 3; ++r)
        records.Write(r, 1);

    std::mt19937 random(20260301);
    std::uniform_int_distribution<int> pause(0, 12000);  // microseconds
    const int rounds = Rounds();
    int killedMidWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            WriteForever(records, done, round % 3, fds[1]);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        Ack ack{};
        while (::read(fds[0], &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack))
            done[ack.record] = ack.version;
        ::close(fds[0]);

        const std::array<int, 3> now = records.Versions();
        for (int r = 0; r < 3; ++r) {
            // The write after the last acknowledged one may have completed before the kill.
            ASSERT_TRUE(now[r] == done[r] || now[r] == done[r] + 1)
                << "round " << round << ", record " << r << ": on disk " << now[r]
                << ", last complete " << done[r];
            if (now[r] == done[r] + 1)
                done[r] = now[r];
        }
        if (std::filesystem::exists(records.player.path().string() + ".tmp") ||
            std::filesystem::exists(records.stage.path().string() + ".tmp") ||
            std::filesystem::exists(records.values.path().string() + ".tmp"))
            ++killedMidWrite;
    }
    // Nothing was ever set aside as unreadable, and only the records and their one temporary
    // copy each are in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().string().find(".unreadable"), std::string::npos) << entry.path();
        ++files;
    }
    EXPECT_LE(files, 6);
    EXPECT_GT(done[0] + done[1] + done[2], 3);  // the writer got to write
    RecordProperty("kills", rounds);
    RecordProperty("killedWithATemporaryCopyLeft", killedMidWrite);
    std::printf("save kill test: %d kills, %d with a write in flight, versions %d %d %d\n", rounds,
                killedMidWrite, done[0], done[1], done[2]);
}

}  // namespace
