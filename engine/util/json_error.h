#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Where a value sits inside a JSON document, as "Entities[3].Position.x". Built on the stack
// as the reader descends and turned into text only when something fails.
class JsonPath {
public:
    JsonPath() = default;
    explicit JsonPath(std::string_view root) : key_(root) {}
    JsonPath(const JsonPath& parent, std::string_view key) : parent_(&parent), key_(key) {}
    JsonPath(const JsonPath& parent, std::size_t index)
        : parent_(&parent), index_(index), isIndex_(true) {}

    std::string ToString() const;

private:
    const JsonPath* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isIndex_ = false;
};

// A JSON text or value that does not fit the record it is read into (or a value that cannot
// be written). The message names the path: "Entities[3].Position.x: expected number, got
// string"; callers add the file or table name.
class JsonMappingError : public std::runtime_error {
public:
    JsonMappingError(std::string path, const std::string& detail);

    const std::string& path() const { return path_; }
    const std::string& detail() const { return detail_; }

private:
    std::string path_;
    std::string detail_;
};

}  // namespace engine
