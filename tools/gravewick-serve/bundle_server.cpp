#include "tools/gravewick-serve/bundle_server.h"

#include <httplib.h>

#include <stdexcept>

namespace Gravewick::Serve {

BundleServer::BundleServer(std::filesystem::path root)
    : root_(std::move(root)), server_(std::make_unique<httplib::Server>()) {}

BundleServer::~BundleServer() {
    Stop();
}

int BundleServer::Start(const std::string& host, int port) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root_, ec))
        throw std::runtime_error(root_.string() + ": not a folder to serve");
    if (thread_.joinable())
        throw std::runtime_error("the server is already running");
    // A fresh server each start: a stopped httplib server cannot listen again.
    server_ = std::make_unique<httplib::Server>();
    // httplib refuses paths that climb out with ".." before looking for the file.
    if (!server_->set_mount_point("/", root_.string()))
        throw std::runtime_error(root_.string() + ": cannot serve this folder");
    // Counted before the answer is written (the logger runs after), so a client that has its
    // answer always finds its request counted.
    server_->set_post_routing_handler(
        [this](const httplib::Request&, httplib::Response&) { ++requests_; });
    server_->set_keep_alive_max_count(100);
    int bound = port;
    if (port == 0)
        bound = server_->bind_to_any_port(host);
    else if (!server_->bind_to_port(host, port))
        bound = -1;
    if (bound <= 0)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) +
                                 " (in use, or not an address of this machine)");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return bound;
}

void BundleServer::Stop() {
    if (!thread_.joinable())
        return;
    server_->stop();
    thread_.join();
}

}  // namespace Gravewick::Serve
