/*
 * Writes entries as a zip archive through libzip, with order and metadata independent of the
 * caller and the clock. Names are sorted and checked before the old file is removed, so a bad name
 * leaves that file untouched. The entries are then queued, and zip_close compresses and writes
 * them; a failure discards the archive and throws.
 */
#include "engine/content/bundle_archive_writer.h"

#include <zip.h>

#include <algorithm>
#include <fstream>

#include "engine/content/bundle_entry_name.h"
#include "engine/content/bundle_error.h"

namespace engine {

namespace {

// 2020-01-01 00:00 in MS-DOS date and time fields: the one timestamp of every entry.
constexpr zip_uint16_t kDosTime = 0;
// Years since 1980 sit above bit 9, the month above bit 5, the day below: 40 * 512 + 32 + 1 =
// 20513.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
// Regular file, rw-r--r--, in the upper half of the external attributes (Unix).
constexpr zip_uint32_t kUnixFileAttributes = (0100644u) << 16;

// A failed open leaves the stream in a failed state, and a full disk may show only at the flush,
// so the one test at the end covers both.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string ErrorOf(zip_t* zip) {
    return zip_strerror(zip);
}

}  // namespace

void WriteBundleArchive(const std::filesystem::path& path, std::vector<BundleEntry> entries) {
    const std::string where = "bundle archive " + path.string();
    // Sorting also puts equal names side by side, so comparing each with its neighbour finds every
    // repeat: b, a, b becomes a, b, b.
    std::sort(entries.begin(), entries.end(),
              [](const BundleEntry& a, const BundleEntry& b) { return a.name < b.name; });
    for (size_t i = 0; i < entries.size(); ++i) {
        if (const std::string why = UnsafeEntryNameReason(entries[i].name); !why.empty())
            throw BundleError(where + ": entry \"" + entries[i].name +
                              "\" would leave the bundle (" + why + ")");
        if (i > 0 && entries[i].name == entries[i - 1].name)
            throw BundleError(where + ": entry \"" + entries[i].name + "\" is given twice");
    }

    // ZIP_EXCL below refuses an existing file. An error here is ignored because a file that stays
    // makes zip_open fail with a reason.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (entries.empty()) {
        // libzip writes no file for an empty archive; an end-of-directory record alone is one.
        const std::string empty = std::string("PK\x05\x06", 4) + std::string(18, '\0');
        if (!WriteWholeFile(path, empty))
            throw BundleError(where + ": cannot write it");
        return;
    }
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (zip == nullptr) {
        // Without an archive handle the reason has to come from the code zip_open stored.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw BundleError(where + ": cannot create it: " + reason);
    }
    // Takes the message first, because zip_discard frees the handle that holds it. It always
    // throws, so the code after a call may rely on the step having worked.
    auto fail = [&](const std::string& what) {
        const std::string message = where + ": " + what + ": " + ErrorOf(zip);
        zip_discard(zip);
        std::filesystem::remove(path, ec);
        throw BundleError(message);
    };
    for (const BundleEntry& e : entries) {
        // libzip reads the buffer when the archive is closed; the entries outlive that.
        zip_source_t* src = zip_source_buffer(zip, e.bytes.data(), e.bytes.size(), 0);
        if (src == nullptr)
            fail("entry \"" + e.name + "\"");
        const zip_int64_t index = zip_file_add(zip, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive owns the source only after a successful add; until then it must be freed
            // here.
            zip_source_free(src);
            fail("cannot add entry \"" + e.name + "\"");
        }
        const auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(zip, i, kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, kUnixFileAttributes) != 0)
            fail("cannot set the attributes of entry \"" + e.name + "\"");
    }
    // A failed close leaves the handle valid, so fail can still read the error and discard it.
    if (zip_close(zip) != 0)
        fail("cannot write it");
}

}  // namespace engine
