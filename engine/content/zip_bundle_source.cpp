#include "engine/content/zip_bundle_source.h"

#include <zip.h>

#include "engine/content/bundle_entry_name.h"

namespace engine {

struct ZipBundleSource::Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip)
            zip_discard(zip);  // opened read-only: nothing to write back
    }
};

ZipBundleSource::ZipBundleSource(std::unique_ptr<Archive> archive, std::filesystem::path path,
                                 std::string bundleName)
    : archive_(std::move(archive)), path_(std::move(path)), bundleName_(std::move(bundleName)) {}

ZipBundleSource::~ZipBundleSource() = default;

std::shared_ptr<ZipBundleSource> ZipBundleSource::Open(const std::filesystem::path& archive,
                                                       std::string bundleName) {
    const std::string where = "bundle archive " + archive.string();
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (zip == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw BundleError(where + ": cannot open it: " + reason);
    }
    auto held = std::make_unique<Archive>();
    held->zip = zip;
    std::shared_ptr<ZipBundleSource> source(
        new ZipBundleSource(std::move(held), archive, std::move(bundleName)));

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
    if (zip_stat_index(archive_->zip, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw BundleError(where + ": cannot read its size: " + zip_strerror(archive_->zip));
    zip_file_t* file = zip_fopen_index(archive_->zip, it->second, 0);
    if (file == nullptr)
        throw BundleError(where + ": cannot open it: " + zip_strerror(archive_->zip));
    std::string bytes(static_cast<size_t>(st.size), '\0');
    zip_uint64_t done = 0;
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
