#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The undeclared keys of a record with their JSON values, by exact key, sorted by key so that
// writing is deterministic whatever order the text had. The values stay behind a pointer, so
// a record holding them (a stage map entry, an entity's settings) can be copied and passed
// around by code that never parses JSON; only code that reads or writes a value needs the
// JSON library itself. Empty holds nothing on the heap.
class JsonValues {
public:
    using Map = std::map<std::string, nlohmann::json, std::less<>>;
    using Entry = std::pair<const std::string, nlohmann::json>;

    JsonValues() noexcept;
    JsonValues(std::initializer_list<Entry> entries);
    JsonValues(Map values);
    JsonValues(const JsonValues& other);
    JsonValues(JsonValues&& other) noexcept;
    JsonValues& operator=(const JsonValues& other);
    JsonValues& operator=(JsonValues&& other) noexcept;
    ~JsonValues();

    bool empty() const;
    std::size_t size() const;
    /// The value of `key`, or null when there is none.
    const nlohmann::json* Find(std::string_view key) const;
    std::size_t count(std::string_view key) const { return Find(key) ? 1 : 0; }
    /// The value of `key`; throws std::out_of_range naming the key when there is none.
    const nlohmann::json& at(std::string_view key) const;
    /// The value of `key`, made null first when there is none.
    nlohmann::json& operator[](const std::string& key);
    void clear();

    /// Every key and value, for the code that walks them.
    const Map& map() const;
    Map& map();

    friend bool operator==(const JsonValues& a, const JsonValues& b);

private:
    std::unique_ptr<Map> map_;
};

}  // namespace engine
