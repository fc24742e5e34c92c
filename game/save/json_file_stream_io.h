#pragma once

// Reading and writing of save records: the parsing half of JsonFileStream<T>, for the files
// that parse or write a record. The streams of the game's own records are made once, in
// save_streams.cpp.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/util/json_direct_read.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"
#include "game/save/json_file_stream.h"
#include "game/save/save_error.h"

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

template <class T>
void JsonFileStream<T>::WriteJson(const T& saveData) const {
    std::string json;
    try {
        json = engine::ToJsonText(saveData);
    } catch (const engine::JsonMappingError& e) {
        throw SaveError(file_.Describe() + " cannot be written: " + e.what());
    }
    file_.WriteEnciphered(json);
}

template <class T>
T JsonFileStream<T>::ReadJson() const {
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

}  // namespace Gravewick::Save
