/*
 * Replaces save files through a temporary copy in the target's own folder, so the final rename
 * stays on one file system and swaps the name in a single step. The order is write, flush, close,
 * rename, then flush the folder, and a failure at any step is thrown as SaveError. SyncFolder is
 * also callable alone, for callers that replace many files and flush once.
 */
#include "game/save/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "game/save/save_error.h"

namespace Gravewick::Save {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw SaveError("cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

// Closes on every path out, so a failed write leaks no descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Close reports write-back errors on some file systems, so it is checked.
    int Close() {
        const int result = ::close(fd_);
        // Forgotten even when close fails, so the destructor does not close the same number again;
        // by then it could belong to another open file.
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

void WriteAll(int fd, std::string_view data, const std::filesystem::path& path) {
    while (!data.empty()) {
        // A write may take only part of the data: if 4 of 10 bytes go out, the view shrinks to the
        // remaining 6 and the loop runs again.
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("write", path, errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        Fail("open folder", folder, errno);
    }
    if (::fsync(dir.get()) != 0 &&
        errno != EINVAL) {  // EINVAL: the file system cannot sync folders
        Fail("flush folder", folder, errno);
    }
}

void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view content,
                           const std::function<void()>& afterPartialWrite, FolderSync folderSync) {
    std::filesystem::path folder = target.parent_path();
    // A bare file name such as "a.dat" has an empty parent path, which cannot be created or opened
    // as a folder.
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Fail("create folder", folder, ec.value());
    }

    std::filesystem::path temp = target;
    temp += ".tmp";
    try {
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            Fail("create", temp, errno);
        }
        const std::size_t half = content.size() / 2;
        WriteAll(fd.get(), content.substr(0, half), temp);
        if (afterPartialWrite) {
            afterPartialWrite();
        }
        WriteAll(fd.get(), content.substr(half), temp);
        // The data must reach the disk before the rename; otherwise a power cut could leave the
        // new name on incomplete content.
        if (::fsync(fd.get()) != 0) {
            Fail("flush", temp, errno);
        }
        if (fd.Close() != 0) {
            Fail("close", temp, errno);
        }
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            Fail("rename " + temp.string() + " to", target, errno);
        }
    } catch (...) {
        ::unlink(temp.c_str());  // the old file is untouched; only the partial copy goes
        throw;
    }
    // Outside the try block because the rename is done: a failure here throws while the new file
    // is already in place.
    if (folderSync == FolderSync::Now) {
        SyncFolder(folder);
    }
}

}  // namespace Gravewick::Save
