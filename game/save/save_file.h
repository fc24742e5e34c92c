#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/util/result.h"
#include "game/save/crypto.h"
#include "game/save/save_storage.h"

namespace Gravewick::Save {

/// One enciphered save file, by record name: the record-independent half of
/// JsonFileStream<T>. The file holds one line of Base64 text and nothing else.
class SaveFile {
public:
    /// Names the file; touches nothing on disk.
    SaveFile(std::string name, const SaveConfig& config);

    /// Lower-case hexadecimal SHA-256 of the ASCII bytes of `name`: 64 characters, no extension.
    static std::string SHA256Hash(std::string_view name);

    const std::string& name() const { return name_; }
    const std::string& fileName() const { return fileName_; }
    const std::filesystem::path& path() const { return path_; }
    const Crypto& crypto() const { return crypto_; }

    bool Exist() const;
    /// The deciphered text, or why there is none: missing, unreadable, not Base64, not whole
    /// blocks, wrong padding.
    engine::Result<std::string> ReadDeciphered() const;
    /// Enciphers `json` and replaces the file with it atomically; throws SaveError.
    void WriteEnciphered(std::string_view json) const;
    /// Renames the file to "<path>.unreadable", replacing an older one, so that a file the
    /// game cannot read is kept for whoever can recover it. Returns the new path; throws
    /// SaveError when the rename fails.
    std::filesystem::path MoveAside() const;

    /// "save record "Player" (/data/64aee8…)", for messages.
    std::string Describe() const;

    /// For crash tests: runs once the temporary copy holds part of the next write's text.
    void SetInterruption(std::function<void()> afterPartialWrite) {
        interruption_ = std::move(afterPartialWrite);
    }

private:
    std::string name_;
    std::string fileName_;
    std::filesystem::path path_;
    std::filesystem::path folder_;
    Crypto crypto_;
    std::function<void()> interruption_;
};

}  // namespace Gravewick::Save
