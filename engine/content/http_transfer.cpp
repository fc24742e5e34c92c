/*
 * Runs blocking transfers with libcurl, using a new easy handle for each call. Each request
 * function builds an Easy, adds its own options and callbacks, then calls Perform, which turns
 * network errors and HTTP error statuses alike into one error text. A file download is hashed
 * chunk by chunk as it is written, so the digest needs no second pass over the file. Apart from
 * libcurl's one-time global setup, the calls share no state of their own.
 */
#include "engine/content/http_transfer.h"

#include <curl/curl.h>
#include <nettle/sha2.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {

namespace {

// curl_global_init must run once before other libcurl use, and call_once makes threads that arrive
// together wait for it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns one curl handle. The handle keeps a pointer to errorText inside this object, which is why
// copying is deleted.
struct Easy {
    CURL* curl = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    Easy(const std::string& url, const TransferLimits& limits) {
        GlobalInit();
        curl = curl_easy_init();
        if (!curl)
            return;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for DNS
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
        // Together with the next option, this ends a transfer that stays below one byte a second
        // for stallSeconds; a slow download that keeps moving has no total time limit.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    }
    ~Easy() {
        if (curl)
            curl_easy_cleanup(curl);
    }
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;

    // Runs the transfer; false with result.error set on a network error or an error status.
    bool Perform(const std::string& url, TransferResult& result) {
        if (!curl) {
            result.error = url + ": cannot set up the request";
            return false;
        }
        const CURLcode code = curl_easy_perform(curl);
        // Read before the code is judged, so a transfer that breaks after the headers still
        // reports its status.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        if (code != CURLE_OK) {
            result.error =
                url + ": " + (errorText[0] ? std::string(errorText) : curl_easy_strerror(code));
            return false;
        }
        if (result.status >= 400) {
            result.error = url + ": the server answered HTTP " + std::to_string(result.status);
            return false;
        }
        return true;
    }
};

// libcurl takes a return value other than the number of bytes offered as a write error and ends
// the transfer.
size_t AppendText(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

struct FileSink {
    std::FILE* file = nullptr;
    sha256_ctx sha;
};

size_t WriteFile(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<FileSink*>(user);
    const size_t n = size * count;
    sha256_update(&sink->sha, n, reinterpret_cast<const std::uint8_t*>(data));
    // A short write, as on a full disk, returns fewer than n bytes, which makes libcurl stop with
    // an error.
    return std::fwrite(data, 1, n, sink->file);
}

struct ProgressHook {
    const std::function<void(std::int64_t, std::int64_t)>* progress;
    const std::atomic<bool>* cancel;
};

// Runs on the thread that performs the transfer. libcurl also calls it while no data moves, so a
// cancel takes effect during a stall too.
int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* hook = static_cast<ProgressHook*>(user);
    if (hook->cancel->load())
        return 1;  // ends the transfer with CURLE_ABORTED_BY_CALLBACK
    // An empty std::function would throw when called, so progress is optional.
    if (*hook->progress)
        (*hook->progress)(now, total);
    return 0;
}

}  // namespace

std::optional<std::int64_t> HeadContentLength(const std::string& url, const TransferLimits& limits,
                                              TransferResult& result) {
    Easy easy(url, limits);
    if (easy.curl)
        curl_easy_setopt(easy.curl, CURLOPT_NOBODY, 1L);
    if (!easy.Perform(url, result))
        return std::nullopt;
    curl_off_t length = -1;
    curl_easy_getinfo(easy.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // libcurl gives -1 for an unknown length. That becomes 0, so nullopt is left to mean a failed
    // request.
    return length < 0 ? 0 : static_cast<std::int64_t>(length);
}

std::optional<std::string> FetchText(const std::string& url, const TransferLimits& limits,
                                     TransferResult& result) {
    Easy easy(url, limits);
    std::string body;
    curl_slist* headers = nullptr;
    if (easy.curl) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        curl_easy_setopt(easy.curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy.curl, CURLOPT_WRITEFUNCTION, AppendText);
        curl_easy_setopt(easy.curl, CURLOPT_WRITEDATA, &body);
    }
    const bool ok = easy.Perform(url, result);
    // libcurl does not copy the header list, so it may be freed only after Perform. Freeing a null
    // list does nothing.
    curl_slist_free_all(headers);
    if (!ok)
        return std::nullopt;
    return body;
}

std::optional<std::string> DownloadFile(
    const std::string& url, const std::filesystem::path& target, const TransferLimits& limits,
    const std::function<void(std::int64_t, std::int64_t)>& progress,
    const std::atomic<bool>& cancel, TransferResult& result) {
    FileSink sink;
    sink.file = std::fopen(target.c_str(), "wb");
    if (!sink.file) {
        result.error = target.string() + ": cannot create the file";
        return std::nullopt;
    }
    sha256_init(&sink.sha);
    Easy easy(url, limits);
    // The handle holds plain pointers to hook and sink, so both must live until Perform returns.
    ProgressHook hook{&progress, &cancel};
    if (easy.curl) {
        curl_easy_setopt(easy.curl, CURLOPT_WRITEFUNCTION, WriteFile);
        curl_easy_setopt(easy.curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(easy.curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy.curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(easy.curl, CURLOPT_XFERINFODATA, &hook);
    }
    const bool ok = easy.Perform(url, result);
    // Closed before the result is judged, so the failure path releases the file too. Closing
    // flushes buffered bytes, so a write error may first show here. On failure the target stays on
    // disk with whatever was written.
    const bool closed = std::fclose(sink.file) == 0;
    if (!ok)
        return std::nullopt;
    if (!closed) {
        result.error = target.string() + ": cannot write the file";
        return std::nullopt;
    }
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&sink.sha, sizeof digest, digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // High half first: the byte 0xAF gives 10 and 15, so "af".
    for (std::uint8_t b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

std::string FileUrl(const std::filesystem::path& folder) {
    std::string path = std::filesystem::absolute(folder).lexically_normal().string();
    if (path.empty() || path.back() != '/')
        path += '/';
    std::string url = "file://";
    GlobalInit();
    // Escape each path part so spaces and '%' in folder names survive.
    size_t start = 0;
    while (start < path.size()) {
        // The path ends in "/", so find succeeds on every pass and slash + 1 cannot wrap.
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash - start);
        if (!part.empty()) {
            char* escaped = curl_easy_escape(nullptr, part.c_str(), static_cast<int>(part.size()));
            url += escaped ? escaped : part.c_str();
            curl_free(escaped);
        }
        url += '/';
        start = slash + 1;
    }
    return url;
}

}  // namespace engine
