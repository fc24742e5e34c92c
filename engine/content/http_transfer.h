#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

/// Limits of one transfer: how long connecting may take and how long a transfer may stall.
struct TransferLimits {
    long connectSeconds = 10;
    long stallSeconds = 20;  ///< below one byte a second for this long ends the transfer
};

/// What one transfer ended with; `error` is empty on success and otherwise names the address.
struct TransferResult {
    std::string error;
    long status = 0;  ///< HTTP status; 0 for file:// addresses
    bool ok() const { return error.empty(); }
};

/// The size of the resource at `url` from a HEAD request: its "Content-Length", 0 when the
/// answer has none, nullopt with `result.error` set on a network error or an error status.
std::optional<std::int64_t> HeadContentLength(const std::string& url, const TransferLimits& limits,
                                              TransferResult& result);

/// GETs `url` into memory, asking every cache on the way for a fresh copy.
std::optional<std::string> FetchText(const std::string& url, const TransferLimits& limits,
                                     TransferResult& result);

/// GETs `url` into the file `target` (created or truncated), returning the lower-case
/// hexadecimal SHA-256 of the bytes received. `progress` gets (received, expected) bytes,
/// expected 0 while unknown; `cancel` set ends the transfer early with an error.
std::optional<std::string> DownloadFile(
    const std::string& url, const std::filesystem::path& target, const TransferLimits& limits,
    const std::function<void(std::int64_t, std::int64_t)>& progress,
    const std::atomic<bool>& cancel, TransferResult& result);

/// "file:///abs/dir/" for a folder, so a local folder is a bundle server like any other.
std::string FileUrl(const std::filesystem::path& folder);

}  // namespace engine
