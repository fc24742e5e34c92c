/*
 * Opens a zip archive with libzip, from a file or from bytes in memory, and serves its entries as
 * assets. Both ways of opening end in Adopt, which takes over the handle, checks every entry name
 * and builds a map from file name to entry index. TryRead then looks names up in that map and
 * unpacks one entry per call. A name or bundle that is not here gives an empty optional, while a
 * present entry that cannot be read throws BundleError.
 */
#include "engine/content/zip_bundle_source.h"

#include <zip.h>

#include "engine/content/bundle_entry_name.h"

namespace engine {

struct ZipBundleSource::Archive {
    zip_t* zip = nullptr;
    // Members are released after the destructor body, so zip_discard runs while these bytes still
    // exist. Null for an archive opened from a path.
    std::shared_ptr<const std::string> bytes;  ///< what an archive opened from bytes reads
    ~Archive() {
        if (zip)
            zip_discard(zip);  // opened read-only: nothing to write back
    }
};

ZipBundleSource::ZipBundleSource(std::unique_ptr<Archive> archive, std::filesystem::path path,
                                 std::string bundleName)
    : archive_(std::move(archive)), path_(std::move(path)), bundleName_(std::move(bundleName)) {}

// Defined here because destroying the unique_ptr needs the complete Archive type, which the header
// only declares.
ZipBundleSource::~ZipBundleSource() = default;

namespace {

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string because zip_error_fini may free the text.
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return reason;
}

}  // namespace

std::shared_ptr<ZipBundleSource> ZipBundleSource::Open(const std::filesystem::path& archive,
                                                       std::string bundleName) {
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (zip == nullptr)
        throw BundleError("bundle archive " + archive.string() +
                          ": cannot open it: " + ZipErrorText(code));
    return Adopt(zip, archive, std::move(bundleName), {});
}

std::shared_ptr<ZipBundleSource> ZipBundleSource::OpenBytes(std::string bytes,
                                                            std::string bundleName,
                                                            const std::string& origin) {
    // Held on the heap so that the address given to libzip stays valid when ownership moves into
    // Archive; moving a short std::string itself could relocate its characters.
    auto held = std::make_shared<std::string>(std::move(bytes));
    zip_error_t error;
    zip_error_init(&error);
    // The source reads the bytes in place; the archive keeps them alive.
    zip_source_t* source = zip_source_buffer_create(held->data(), held->size(), 0, &error);
    zip_t* zip =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (zip == nullptr) {
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        // A failed zip_open_from_source leaves the source to the caller; after a successful one
        // the archive owns it.
        if (source)
            zip_source_free(source);
        throw BundleError("bundle archive " + origin + ": cannot open it: " + reason);
    }
    zip_error_fini(&error);
    return Adopt(zip, origin, std::move(bundleName), std::move(held));
}

std::shared_ptr<ZipBundleSource> ZipBundleSource::Adopt(zip_t* zip,
                                                        const std::filesystem::path& path,
                                                        std::string bundleName,
                                                        std::shared_ptr<const std::string> bytes) {
    const std::string where = "bundle archive " + path.string();
    // The handle goes into Archive before the names are checked, so a throw in the loop below
    // still discards it.
    auto held = std::make_unique<Archive>();
    held->zip = zip;
    held->bytes = std::move(bytes);
    std::shared_ptr<ZipBundleSource> source(
        new ZipBundleSource(std::move(held), path, std::move(bundleName)));

    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (raw == nullptr)
            throw BundleError(where + ": entry " + std::to_string(i) +
                              " has no readable name: " + zip_strerror(zip));
        const std::string name = raw;
        if (const std::string why = UnsafeEntryNameReason(name); !why.empty())
            throw BundleError(where + ": entry \"" + name + "\" would leave the bundle (" + why +
                              "); the archive is refused");
        // A trailing slash marks a folder entry, which is checked but not listed. For a repeated
        // name emplace keeps the first index.
        if (name.back() != '/')
            source->entries_.emplace(name, static_cast<std::uint64_t>(i));
    }
    return source;
}

std::vector<std::string> ZipBundleSource::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& [name, index] : entries_)
        names.push_back(name);
    return names;
}

std::optional<std::string> ZipBundleSource::TryRead(const AssetRef& ref) {
    if (ref.bundle != bundleName_)
        return std::nullopt;
    const auto it = entries_.find(ref.path);
    if (it == entries_.end())
        return std::nullopt;
    const std::string where = "bundle archive " + path_.string() + ": entry \"" + ref.path + "\"";
    zip_stat_t st;
    zip_stat_init(&st);
    // The call can succeed without knowing the size, so the valid bit is checked as well.
    if (zip_stat_index(archive_->zip, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw BundleError(where + ": cannot read its size: " + zip_strerror(archive_->zip));
    // The size is what the archive claims; no asset comes near this, a damaged header may.
    if (st.size > kMaxEntryBytes)
        throw BundleError(where + ": claims " + std::to_string(st.size) +
                          " bytes, more than any asset (" + std::to_string(kMaxEntryBytes) + ")");
    zip_file_t* file = zip_fopen_index(archive_->zip, it->second, 0);
    if (file == nullptr)
        throw BundleError(where + ": cannot open it: " + zip_strerror(archive_->zip));
    // Allocated only after the limit check: 256u << 20 is 268435456 bytes, and an entry of exactly
    // that size still passes.
    std::string bytes(static_cast<size_t>(st.size), '\0');
    zip_uint64_t done = 0;
    // zip_fread may return less than asked, so the loop goes on from `done`. An empty entry skips
    // it and returns an empty string, which still counts as found.
    while (done < st.size) {
        const zip_int64_t n = zip_fread(file, bytes.data() + done, st.size - done);
        if (n <= 0) {
            const std::string reason = n < 0 ? zip_file_strerror(file) : "the entry is truncated";
            zip_fclose(file);
            throw BundleError(where + ": cannot read it: " + reason);
        }
        done += static_cast<zip_uint64_t>(n);
    }
    // Closing reports what libzip found wrong while reading the entry.
    if (const int closed = zip_fclose(file); closed != 0) {
        zip_error_t error;
        zip_error_init_with_code(&error, closed);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw BundleError(where + ": damaged: " + reason);
    }
    return bytes;
}

std::string ZipBundleSource::Describe() const {
    return "bundle \"" + bundleName_ + "\" (" + path_.string() + ")";
}

}  // namespace engine
