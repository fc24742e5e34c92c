/*
 * Keeps one Runtime's save settings and gathers folder flushes so that several writes can share
 * one. Configure has to succeed before config() can be read. FolderWritten then remembers a
 * folder, and FlushFolder syncs and forgets it. The free functions at the end serve start-up.
 */
#include "game/save/save_storage.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/content/language_code.h"
#include "game/save/atomic_file.h"
#include "game/save/crypto.h"
#include "game/save/save_error.h"

namespace Gravewick::Save {

SaveStorage::~SaveStorage() {
    FlushFolder();
}

void SaveStorage::FolderWritten(const std::filesystem::path& folder) {
    // Only one folder can be pending. Writes to A, A and then B sync A once, when B arrives, and
    // leave B waiting.
    if (!pendingFolder_.empty() && pendingFolder_ != folder) {
        FlushFolder();
    }
    pendingFolder_ = folder;
}

void SaveStorage::FlushFolder() {
    if (pendingFolder_.empty()) {
        return;
    }
    // The pending folder is cleared before the sync, so a failed flush is logged once and not
    // tried again until another write names the folder.
    const std::filesystem::path folder = std::exchange(pendingFolder_, {});
    // The destructor also comes through here, and a SaveError escaping from it would end the
    // program.
    try {
        SyncFolder(folder);
    } catch (const SaveError& e) {
        // The files are in place; only their lasting a power cut is in doubt.
        engine::LogError(std::string("the latest saves may not outlast a power cut: ") + e.what());
    }
}

void SaveStorage::Configure(SaveConfig config) {
    // A key that cannot encipher is refused here, before any file is touched.
    static_cast<void>(Crypto(config.key));
    if (!IsLanguageCode(config.newPlayerLanguage)) {
        throw std::invalid_argument("a new player's language \"" + config.newPlayerLanguage +
                                    "\" is not one of ko, en, jp, zh");
    }
    // Both checks come before this assignment, so a refused configuration leaves the earlier one
    // in force.
    config_ = std::move(config);
    configured_ = true;
}

const SaveConfig& SaveStorage::config() const {
    if (!configured_) {
        throw SaveError(
            "save files are not configured: call Gravewick::Save::ConfigureSaves with the "
            "\"saveKey\" setting and the data folder before the first save file is used");
    }
    return config_;
}

SaveStorage& SaveStorage::Current() {
    return engine::Runtime::Current().Get<SaveStorage>();
}

void ConfigureSaves(engine::Runtime& runtime, std::string key, std::filesystem::path folder,
                    std::string newPlayerLanguage) {
    runtime.Get<SaveStorage>().Configure(
        SaveConfig{std::move(key), std::move(folder), std::move(newPlayerLanguage)});
}

void CheckSaveFolderWritable(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec) {
        // A real file, made and removed again: only that shows the folder takes writes
        // (permissions, a read-only mount, a full disk's inodes).
        std::string probe = (folder / ".gravewick-write-check-XXXXXX").string();
        // The call replaces the six X characters inside probe, which is why the string is
        // modifiable and why unlink later gets the real name.
        const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
        if (fd < 0) {
            ec = std::error_code(errno, std::generic_category());
        } else {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    if (ec) {
        // Lower-cases the first letter to follow the colon, as in "Permission denied" becoming
        // "permission denied". The unsigned cast is needed because tolower is undefined for most
        // negative values.
        std::string why = ec.message();
        if (!why.empty()) {
            why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
        }
        throw SaveError("cannot write save files in " + folder.string() + ": " + why);
    }
}

}  // namespace Gravewick::Save
