/*
 * Holds a key-to-JSON map behind a pointer that stays null until an entry is needed. Reads treat a
 * null pointer and an allocated empty map alike, and the mutable map() is the one place that
 * allocates on demand. Constructors, assignments and the destructor are defined here because they
 * need the complete nlohmann::json type.
 */
#include "engine/util/json_values.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

const JsonValues::Map& EmptyMap() {
    // One shared map for all empty objects, so the const map() can return a reference without
    // allocating.
    static const JsonValues::Map empty;
    return empty;
}

}  // namespace

JsonValues::JsonValues() noexcept = default;

JsonValues::JsonValues(std::initializer_list<Entry> entries) {
    if (entries.size() != 0)
        map_ = std::make_unique<Map>(entries);
}

JsonValues::JsonValues(Map values) {
    if (!values.empty())
        map_ = std::make_unique<Map>(std::move(values));
}

JsonValues::JsonValues(const JsonValues& other) {
    if (other.map_ && !other.map_->empty())
        map_ = std::make_unique<Map>(*other.map_);
}

JsonValues::JsonValues(JsonValues&& other) noexcept = default;

JsonValues& JsonValues::operator=(const JsonValues& other) {
    // The copy is made before anything is replaced, so a failed allocation leaves the target as it
    // was.
    if (this != &other)
        *this = JsonValues(other);
    return *this;
}

JsonValues& JsonValues::operator=(JsonValues&& other) noexcept = default;

JsonValues::~JsonValues() = default;

bool JsonValues::empty() const {
    return !map_ || map_->empty();
}

std::size_t JsonValues::size() const {
    return map_ ? map_->size() : 0;
}

const nlohmann::json* JsonValues::Find(std::string_view key) const {
    if (!map_)
        return nullptr;
    auto it = map_->find(key);
    return it == map_->end() ? nullptr : &it->second;
}

const nlohmann::json& JsonValues::at(std::string_view key) const {
    if (const nlohmann::json* value = Find(key))
        return *value;
    throw std::out_of_range("no value for the key \"" + std::string(key) + "\"");
}

nlohmann::json& JsonValues::operator[](const std::string& key) {
    return map()[key];
}

void JsonValues::clear() {
    map_.reset();
}

const JsonValues::Map& JsonValues::map() const {
    return map_ ? *map_ : EmptyMap();
}

JsonValues::Map& JsonValues::map() {
    if (!map_)
        map_ = std::make_unique<Map>();
    return *map_;
}

bool operator==(const JsonValues& a, const JsonValues& b) {
    // Compares through map(), so null equals allocated but empty.
    return a.map() == b.map();
}

}  // namespace engine
