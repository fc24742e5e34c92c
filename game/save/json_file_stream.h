#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "game/save/save_file.h"
#include "game/save/save_storage.h"

namespace Gravewick::Save {

/// One save record of type T in its own enciphered file. Nothing is kept in memory: every
/// ReadJson reads, deciphers and parses the file anew and returns an independent record.
///
/// A missing file, or one that does not decipher, is replaced by T's default record, which is
/// returned; the undecipherable file is first moved to "<file>.unreadable" (the newest one
/// kept) and the log says which record it was. A file that deciphers to something that is
/// not a T raises SaveError and is left as it is, so no data is thrown away by a format
/// mistake.
///
/// Reading and writing are in json_file_stream_io.h; the streams of the game's own records
/// are made in save_streams.cpp, so their users need no JSON library.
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
    void WriteJson(const T& saveData) const;
    T ReadJson() const;

    /// For crash tests: see SaveFile::SetInterruption.
    void SetInterruption(std::function<void()> afterPartialWrite) {
        file_.SetInterruption(std::move(afterPartialWrite));
    }

private:
    SaveFile file_;
};

}  // namespace Gravewick::Save
