#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// Small file helpers shared by the tests that run programs or write folders of their own.
namespace test_support {

/// The text quoted for /bin/sh, so a path with spaces or quotes passes as one word.
inline std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// A path of the given name under the system's temporary folder, with this process's id in
/// it: several checkouts on one machine run their suites at the same time.
inline std::filesystem::path ScratchPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

/// An empty folder of the given name (made unique as ScratchPath does).
inline std::filesystem::path FreshTempDir(const std::string& name) {
    const std::filesystem::path dir = ScratchPath(name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

/// Writes the bytes to the file, making its folder first.
inline void PutFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace test_support
