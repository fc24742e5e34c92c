// The save read and write paths. Every read of a saved value reads its file, so reading Fish
// (file read, Base64, DES, JSON read, recharge check) is set beside a bare open-read-close
// of the same file; the aim is at most 5 times that on an idle machine. Writing Jewel reads
// the record, then replaces the file (temporary copy, fsync, rename).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/runtime.h"
#include "engine/util/date_time.h"
#include "engine/util/json_direct_read.h"
#include "game/save/crypto.h"
#include "game/save/player_manager.h"
#include "game/save/save_file.h"
#include "game/save/save_storage.h"

using namespace Gravewick::Save;

namespace {

constexpr const char* kKey = "Bnch!k3y";

// A Runtime with a pinned clock and a new player's saves in a temporary folder.
class SaveBench {
public:
    SaveBench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "gravewick-bench-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder from " + pattern);
        }
        folder_ = pattern;
        runtime_.scenes().CreateScene("Bench");
        runtime_.clock().Pin(engine::DateTime::Utc(2026, 3, 1, 12, 0, 0).Ticks(), 0);
        Gravewick::Save::ConfigureSaves(runtime_, kKey, folder_);
        PlayerManager& pm = PlayerManager::Instance();
        pm.WriteNewPlayer();
        pm.SetFish(5);  // below the cap with nothing due: the recharge check runs, finds nothing
    }
    ~SaveBench() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path PlayerPath() const {
        return folder_ / Gravewick::Save::SaveFile::SHA256Hash("Player");
    }

private:
    std::filesystem::path folder_;
    engine::Runtime runtime_;
};

void BM_BareFileRead(benchmark::State& state) {
    SaveBench bench;
    const std::string path = bench.PlayerPath().string();
    char buffer[4096];
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_BareFileRead);

void BM_ReadFish(benchmark::State& state) {
    SaveBench bench;
    PlayerManager& pm = PlayerManager::Instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(pm.Fish());
    }
}
BENCHMARK(BM_ReadFish);

// The game's own share of a Fish read: decipher and read the record from text already in
// memory, without the file system.
void BM_DecipherPlayer(benchmark::State& state) {
    SaveBench bench;
    const std::string path = bench.PlayerPath().string();
    std::string text(4096, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    text.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(fd, text.data(), 4096))));
    ::close(fd);
    const Gravewick::Save::Crypto crypto(kKey);
    for (auto _ : state) {
        Gravewick::Save::PlayerSaveData record;
        const auto plain = crypto.Decrypt(text);
        benchmark::DoNotOptimize(plain && engine::TryReadJsonDirect(*plain, record));
        benchmark::DoNotOptimize(record.Fish);
    }
}
BENCHMARK(BM_DecipherPlayer);

void BM_WriteJewel(benchmark::State& state) {
    SaveBench bench;
    PlayerManager& pm = PlayerManager::Instance();
    int jewel = 0;
    for (auto _ : state) {
        pm.SetJewel(++jewel);
    }
}
BENCHMARK(BM_WriteJewel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
