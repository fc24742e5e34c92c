#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/util/json_direct_read.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"
#include "game/save/save_error.h"
#include "game/save/save_file.h"
#include "game/save/save_storage.h"

namespace Gravewick::Save {

/// The record a deciphered save text holds, read without touching any file or global state.
/// Raises SaveError naming `describe` and the record `name` when the text is not a T.
template <class T>
T ParseDecipheredRecord(std::string_view text, const std::string& describe, std::string_view name) {
    // The game writes the plain form, which reads directly; anything else goes through the
    // document reader, which gives the same record or says what is wrong.
    if (T record{}; engine::TryReadJsonDirect(text, record)) {
        return record;
    }
    try {
        return engine::ParseJson<T>(text);
    } catch (const engine::JsonMappingError& e) {
        throw SaveError(describe + " deciphers but is not a valid \"" + std::string(name) +
                        "\" record (the file is left unchanged): " + e.what());
    }
}

/// What the stored bytes of a save file read as, on bytes alone: the record, nothing when
/// they do not decipher (a stream then puts the file aside and starts the record afresh), or
/// SaveError as ParseDecipheredRecord.
template <class T>
std::optional<T> ReadStoredRecord(std::string_view stored, const Crypto& crypto,
                                  const std::string& describe, std::string_view name) {
    engine::Result<std::string> text = crypto.Decrypt(stored);
    if (!text)
        return std::nullopt;
    return ParseDecipheredRecord<T>(*text, describe, name);
}

/// One save record of type T in its own enciphered file. Nothing is kept in memory: every
/// ReadJson reads, deciphers and parses the file anew and returns an independent record.
///
/// A missing file, or one that does not decipher, is replaced by T's default record, which is
/// returned; the undecipherable file is first moved to "<file>.unreadable" (the newest one
/// kept) and the log says which record it was. A file that deciphers to something that is
/// not a T raises SaveError and is left as it is, so no data is thrown away by a format
/// mistake.
template <class T>
class JsonFileStream {
public:
    /// The stream of record `name` with the current Runtime's save configuration.
    explicit JsonFileStream(std::string name)
        : JsonFileStream(std::move(name), SaveStorage::Current().config()) {}
    JsonFileStream(std::string name, const SaveConfig& config) : file_(std::move(name), config) {}

    static std::string SHA256Hash(std::string_view name) { return SaveFile::SHA256Hash(name); }

    const std::string& name() const { return file_.name(); }
    const std::string& fileName() const { return file_.fileName(); }
    const std::filesystem::path& path() const { return file_.path(); }
    const Crypto& crypto() const { return file_.crypto(); }

    bool Exist() const { return file_.Exist(); }

    /// Replaces the file with `saveData` (atomically); throws SaveError when that fails.
    void WriteJson(const T& saveData) const {
        std::string json;
        try {
            json = engine::ToJsonText(saveData);
        } catch (const engine::JsonMappingError& e) {
            throw SaveError(file_.Describe() + " cannot be written: " + e.what());
        }
        file_.WriteEnciphered(json);
    }

    T ReadJson() const {
        engine::Result<std::string> text = file_.ReadDeciphered();
        if (!text) {
            if (file_.Exist()) {
                const std::filesystem::path aside = file_.MoveAside();
                engine::LogWarning(file_.Describe() + " is unreadable (" + text.error() +
                                   "); it is kept as " + aside.string() +
                                   " and the record starts afresh");
            }
            WriteJson(T{});
            text = file_.ReadDeciphered();
            if (!text) {
                throw SaveError(file_.Describe() +
                                " cannot be read back after writing: " + text.error());
            }
        }
        return ParseDecipheredRecord<T>(*text, file_.Describe(), name());
    }

    /// For crash tests: see SaveFile::SetInterruption.
    void SetInterruption(std::function<void()> afterPartialWrite) {
        file_.SetInterruption(std::move(afterPartialWrite));
    }

private:
    SaveFile file_;
};

}  // namespace Gravewick::Save
