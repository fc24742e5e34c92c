// Any bytes as a save file of each record type: the record, nothing (not deciphered: the
// stream would start the record afresh) or a SaveError naming the record; never a crash. A
// record that reads writes back to text that reads as the same record.
//
// The first byte picks the record type (low three bits) and whether the rest is the stored
// Base64 text or an already deciphered text (bit 3), since mutations seldom make ciphertext
// that deciphers. With GRAVEWICK_WRITE_SEEDS=DIR set, the target writes seeds and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/util/date_time.h"
#include "game/save/attendance_save_data.h"
#include "game/save/character_save_data.h"
#include "game/save/crypto.h"
#include "game/save/json_file_stream_io.h"
#include "game/save/mail_save_data.h"
#include "game/save/new_player.h"
#include "game/save/option_save_data.h"
#include "game/save/player_save_data.h"
#include "game/save/scenario_save_data.h"
#include "game/save/stage_save_data.h"
#include "game/save/values_save_data.h"

namespace {

using namespace Gravewick::Save;

const Crypto& Cipher() {
    static const Crypto crypto("Tk3y!sv8");
    return crypto;
}

template <class T>
void Read(std::string_view bytes, bool deciphered, const char* name) {
    const std::string describe = std::string("save record \"") + name + "\"";
    std::optional<T> record;
    try {
        if (deciphered)
            record = ParseDecipheredRecord<T>(bytes, describe, name);
        else
            record = ReadStoredRecord<T>(bytes, Cipher(), describe, name);
    } catch (const SaveError& e) {
        if (std::string_view(e.what()).find(describe) == std::string_view::npos)
            std::abort();
        return;
    }
    if (!record)
        return;
    std::string text;
    try {
        text = engine::ToJsonText(*record);
    } catch (const engine::JsonMappingError&) {
        return;  // refused to write what could not be read back: nothing is lost on disk
    }
    if (!(ParseDecipheredRecord<T>(text, describe, name) == *record))
        std::abort();
}

using Reader = void (*)(std::string_view, bool, const char*);
struct RecordType {
    const char* name;
    Reader read;
};
const RecordType kTypes[8] = {
    {"Player", Read<PlayerSaveData>},         {"Character", Read<CharacterSaveData>},
    {"Attendance", Read<AttendanceSaveData>}, {"Stage", Read<StageSaveData>},
    {"Option", Read<OptionSaveData>},         {"Mail", Read<MailSaveData>},
    {"Scenario", Read<ScenarioSaveData>},     {"Values", Read<ValuesSaveData>},
};

void WriteSeeds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const NewPlayerRecords r = MakeNewPlayerRecords(
        engine::DateTime::Utc(2026, 3, 1, 12, 0, 0),
        engine::DateTime(2026, 3, 1, 21, 0, 0, engine::DateTimeKind::Local, 540));
    const std::string texts[8] = {
        engine::ToJsonText(r.player),     engine::ToJsonText(r.character),
        engine::ToJsonText(r.attendance), engine::ToJsonText(r.stage),
        engine::ToJsonText(r.option),     engine::ToJsonText(r.mail),
        engine::ToJsonText(r.scenario),   engine::ToJsonText(r.values),
    };
    for (unsigned i = 0; i < 8; ++i) {
        std::ofstream(dir / (std::string(kTypes[i].name) + ".plain"), std::ios::binary)
            << static_cast<char>(i | 8u) << texts[i];
        std::ofstream(dir / (std::string(kTypes[i].name) + ".stored"), std::ios::binary)
            << static_cast<char>(i) << Cipher().Encrypt(texts[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("GRAVEWICK_WRITE_SEEDS")) {
        WriteSeeds(dir);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const RecordType& type = kTypes[data[0] & 7u];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    type.read(bytes, (data[0] & 8u) != 0, type.name);
    return 0;
}
