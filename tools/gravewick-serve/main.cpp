// gravewick-serve DIR [--port N] [--host ADDRESS]: serves the bundle folder that
// gravewick-bundle wrote, for the game on this machine or the local network.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "tools/gravewick-serve/bundle_server.h"

namespace {

// The handler does nothing but set this flag, since little more than writing a volatile
// sig_atomic_t is portable inside a signal handler. The shutdown itself happens in main, which
// polls the flag.
volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int) {
    stopRequested = 1;
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "gravewick-serve: %s\n"
                 "usage: gravewick-serve DIR [--port N] [--host ADDRESS]\n"
                 "  serves DIR over HTTP (default 127.0.0.1:8642) until interrupted\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir, host = "127.0.0.1";
    int port = 8642;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Checked once for both options, so each argv[++i] below has an element to read.
        if ((a == "--port" || a == "--host") && i + 1 >= argc)
            return Usage((a + " needs a value").c_str());
        if (a == "--port") {
            char* end = nullptr;
            const long p = std::strtol(argv[++i], &end, 10);
            // Anything left after the digits is refused, so "80x" fails at the x. The range is
            // tested while the value is still a long, before the cast to int could change it.
            if (*end != '\0' || p < 0 || p > 65535)
                return Usage("--port takes a number from 0 to 65535");
            port = static_cast<int>(p);
        } else if (a == "--host") {
            host = argv[++i];
        } else if (a == "-h" || a == "--help") {
            // Help prints the same text as an error, but the 2 that Usage returns is dropped for a
            // successful exit.
            Usage("serves a bundle folder");
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            return Usage(("unknown option " + a).c_str());
        } else if (dir.empty()) {
            dir = a;
        } else {
            return Usage("only one folder can be served");
        }
    }
    if (dir.empty())
        return Usage("no folder given");
    try {
        Gravewick::Serve::BundleServer server(dir);
        const int bound = server.Start(host, port);
        // Prints the bound port, which differs from the requested one when that was 0.
        std::printf("gravewick-serve: serving %s at http://%s:%d/\n", dir.c_str(), host.c_str(),
                    bound);
        // Output to a pipe is usually block buffered, so without the flush a program waiting for
        // the address might not see it while the loop below runs.
        std::fflush(stdout);
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        while (!stopRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gravewick-serve: %s\n", e.what());
        return 1;
    }
    return 0;
}
