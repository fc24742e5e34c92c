#pragma once

// What the soaks measure of their own process: resident and peak memory, the live heap and
// the open file descriptors.
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes (its header is not on every system).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
inline long StatusKiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0)
            return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

inline int OpenDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Bytes the program holds on the heap now. Under AddressSanitizer resident memory also holds
// the quarantine of freed blocks (up to 256 MiB), so the allocator's own count is what shows a
// leak there.
inline long LiveHeapKiB() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

struct Figures {
    long rssKiB, peakKiB, heapKiB;
    int fds;
};

inline Figures Now() {
    return {StatusKiB("VmRSS"), StatusKiB("VmHWM"), LiveHeapKiB(), OpenDescriptors()};
}

}  // namespace soak
