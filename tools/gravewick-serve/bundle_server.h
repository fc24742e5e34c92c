#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Gravewick::Serve {

/// Serves a folder over HTTP as static files: GET and HEAD with "Content-Length", nothing
/// outside the folder. Listens on its own thread between Start and Stop.
class BundleServer {
public:
    explicit BundleServer(std::filesystem::path root);
    ~BundleServer();
    BundleServer(const BundleServer&) = delete;
    BundleServer& operator=(const BundleServer&) = delete;

    /// Binds host:port (port 0 picks a free one) and starts serving; returns the port bound.
    /// Throws std::runtime_error naming the folder or the address when it cannot.
    int Start(const std::string& host, int port);
    void Stop();

    /// Requests answered so far (any method, any status).
    long requestCount() const { return requests_; }
    /// The underlying server, for handlers that run before the files are looked up; Start
    /// makes a new one.
    httplib::Server& http() { return *server_; }

private:
    std::filesystem::path root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<long> requests_{0};
};

}  // namespace Gravewick::Serve
