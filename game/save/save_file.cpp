/*
 * Maps a record name to a hashed file name in the save folder and moves enciphered text between
 * that file and memory. Reading reports failure through a Result, while writing and moving aside
 * throw SaveError. A write enciphers first, then replaces the file, and leaves the folder flush to
 * the current Runtime's SaveStorage when that storage serves the same folder.
 */
#include "game/save/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/util/sha256.h"
#include "game/save/atomic_file.h"
#include "game/save/save_error.h"

namespace Gravewick::Save {
namespace {

// Through a buffer on the stack: a save file takes one read and the read that finds the end.
engine::Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return engine::Failure{"cannot open " + path.string() + ": " + std::strerror(errno)};
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal cut the read short before it delivered data, so the same read is tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            // Closing may overwrite errno, so the read's own error is kept first for the message.
            const int error = errno;
            ::close(fd);
            return engine::Failure{"cannot read " + path.string() + ": " + std::strerror(error)};
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

}  // namespace

// Members are initialised in declaration order, and the hash needs name_ and the path needs
// fileName_, so their order in the class must stay.
SaveFile::SaveFile(std::string name, const SaveConfig& config)
    : name_(std::move(name)),
      fileName_(SHA256Hash(name_)),
      path_(config.folder / fileName_),
      folder_(config.folder),
      crypto_(config.key) {}

std::string SaveFile::SHA256Hash(std::string_view name) {
    return engine::Sha256Hex(name);
}

bool SaveFile::Exist() const {
    // With the error code, a check that fails counts as a missing file instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(path_, ec);
}

engine::Result<std::string> SaveFile::ReadDeciphered() const {
    engine::Result<std::string> text = ReadWholeFile(path_);
    if (!text) {
        return text;
    }
    engine::Result<std::string> plain = crypto_.Decrypt(*text);
    if (!plain) {
        return engine::Failure{path_.string() + " does not decipher: " + plain.error()};
    }
    return plain;
}

void SaveFile::WriteEnciphered(std::string_view json) const {
    const std::string base64 = crypto_.Encrypt(json);
    // Inside a running game the folder flush waits for the end of the frame, shared by every
    // write of the frame; anywhere else it comes before this returns.
    SaveStorage* storage =
        engine::Runtime::HasCurrent() ? engine::Runtime::Current().Find<SaveStorage>() : nullptr;
    // A storage that is unconfigured or set to another folder is not used, and the folder is then
    // flushed at once.
    if (storage && !(storage->configured() && storage->config().folder == folder_)) {
        storage = nullptr;
    }
    try {
        ReplaceFileAtomically(path_, base64, interruption_,
                              storage ? FolderSync::Later : FolderSync::Now);
    } catch (const SaveError& e) {
        throw SaveError(Describe() + " could not be written: " + e.what());
    }
    // Reached only after the replacement succeeded, so a failed write marks no folder as pending.
    if (storage) {
        storage->FolderWritten(folder_);
    }
    engine::TraceEvent("save_written", {{"record", name_}, {"bytes", base64.size()}});
}

std::filesystem::path SaveFile::MoveAside() const {
    std::filesystem::path aside = path_;
    // Appends to the file name itself; the / operator would make a path below it.
    aside += ".unreadable";
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        throw SaveError(Describe() + " cannot be read and cannot be moved aside to " +
                        aside.string() + ": " + std::strerror(errno) + "; it is left as it is");
    }
    return aside;
}

std::string SaveFile::Describe() const {
    return "save record \"" + name_ + "\" (" + path_.string() + ")";
}

}  // namespace Gravewick::Save
