/*
 * Pulls typed values out of one JSON object and turns bad input into a TemplateError that names
 * the key's path. The constructor scans the keys once to build a bit mask, which lets Take dismiss
 * most absent keys without a search. The Read overloads get their value through Take, which also
 * records the key, so UnreadKeys gives a meaningful answer only after the reads are done. Object
 * references are not resolved here: they are queued on the pending list with a callback.
 */
#include "engine/core/field_reader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/template_error.h"

namespace engine {

using json = nlohmann::json;

FieldReader::FieldReader(const json& entry, const std::string& origin, std::string jsonPath,
                         const AssetRef& base, std::vector<PendingRef>* pending)
    : entry_(entry),
      origin_(origin),
      jsonPath_(std::move(jsonPath)),
      base_(base),
      pending_(pending) {
    // An entry that is not an object leaves the mask at 0, so Take and Has report each key as
    // absent.
    if (!entry_.is_object())
        return;
    for (auto it = entry_.begin(); it != entry_.end(); ++it) {
        const std::string_view key = it.key();
        keyMask_ |= KeyBit(key);
        ignoredKeys_ += IsIgnored(key);
    }
}

bool FieldReader::IsIgnored(std::string_view key) {
    return key == "type" || key == "enabled" || key == "comment";
}

// Only a filter: different keys can share a bit, so a set bit still needs a real lookup, while a
// clear bit proves absence. "size" gives 4*31 + 115 + 101*7 = 946, and 946 & 63 = 50; "some" has
// the same length and end letters and lands on bit 50 too.
uint64_t FieldReader::KeyBit(std::string_view key) {
    // front() and back() are undefined on an empty view, so the empty key gets bit 0.
    if (key.empty())
        return 1;
    const size_t h = key.size() * 31 + static_cast<unsigned char>(key.front()) +
                     static_cast<unsigned char>(key.back()) * 7;
    return uint64_t{1} << (h & 63);
}

std::string FieldReader::PathOf(std::string_view key) const {
    return jsonPath_ + "." + std::string(key);
}

// Unlike Take, this does not mark the key as read, so a key that is only tested still shows up in
// UnreadKeys.
bool FieldReader::Has(std::string_view key) const {
    return (keyMask_ & KeyBit(key)) != 0 && entry_.contains(key);
}

const json* FieldReader::Take(std::string_view key) {
    if ((keyMask_ & KeyBit(key)) == 0)
        return nullptr;
    auto it = entry_.find(key);
    if (it == entry_.end())
        return nullptr;
    // Kept once each and never the builder's own keys, so that counting them can tell
    // whether any key went unread.
    const std::string* taken = &it.key();
    if (IsIgnored(*taken) || WasRead(taken))
        return &*it;
    // The first 16 distinct keys go in the fixed array; only later ones cost an allocation.
    if (readCount_ < kReadInPlace)
        readInPlace_[readCount_++] = taken;
    else
        readMore_.push_back(taken);
    return &*it;
}

// Compares addresses, not text. This works because Take and UnreadKeys both point at the key
// strings stored inside entry_, so the entry must not be modified while the reader is in use.
bool FieldReader::WasRead(const std::string* key) const {
    return std::find(readInPlace_, readInPlace_ + readCount_, key) != readInPlace_ + readCount_ ||
           std::find(readMore_.begin(), readMore_.end(), key) != readMore_.end();
}

void FieldReader::Fail(std::string_view key, const std::string& what) const {
    throw TemplateError(origin_, PathOf(key), what);
}

// With keys "type", "a" and "b", reading "a" and "b" gives 2 + 0 + 1 = 3, the entry's size, and
// the search is skipped. Reading "a" twice still counts 1, so the sum is 2 and the loop finds "b".
std::vector<std::string> FieldReader::UnreadKeys() const {
    std::vector<std::string> out;
    // Each key is taken once in the usual case, and then the counts settle it.
    if (!entry_.is_object() || readCount_ + readMore_.size() + ignoredKeys_ == entry_.size())
        return out;
    for (auto it = entry_.begin(); it != entry_.end(); ++it) {
        const std::string& k = it.key();
        if (IsIgnored(k))
            continue;
        if (!WasRead(&k))
            out.push_back(k);
    }
    return out;
}

static std::string Got(const json& v) {
    return std::string(", got ") + v.type_name();
}

// The pattern the other overloads follow: an absent key returns false and leaves `out` alone, and
// a wrong type throws before `out` is written. A key present with a null value is not absent, so
// it fails the type check.
bool FieldReader::Read(std::string_view key, bool& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    if (!v->is_boolean())
        Fail(key, "expected true or false" + Got(*v));
    out = v->get<bool>();
    return true;
}

bool FieldReader::Read(std::string_view key, int& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    // True only for numbers stored as integers: 3 passes, 3.0 does not.
    if (!v->is_number_integer())
        Fail(key, "expected an integer" + Got(*v));
    out = v->get<int>();
    return true;
}

bool FieldReader::Read(std::string_view key, float& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    // Integers pass as well, so 2 reads as 2.0f.
    if (!v->is_number())
        Fail(key, "expected a number" + Got(*v));
    out = v->get<float>();
    return true;
}

bool FieldReader::Read(std::string_view key, double& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    if (!v->is_number())
        Fail(key, "expected a number" + Got(*v));
    out = v->get<double>();
    return true;
}

bool FieldReader::Read(std::string_view key, std::string& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    if (!v->is_string())
        Fail(key, "expected a string" + Got(*v));
    out = v->get<std::string>();
    return true;
}

// Fills `out` from an array or from an object with x, y, z, w members. Components past minCount
// may be missing and then keep what the caller put in `out`. It may fail after writing some
// elements, which is why callers pass a local array and copy it only on success.
static bool VectorFrom(const json& v, float* out, size_t minCount, size_t maxCount) {
    static const char* const kNames[] = {"x", "y", "z", "w"};
    if (v.is_array()) {
        // An array that is too long is refused, which also keeps the loop inside the caller's
        // buffer of maxCount floats.
        if (v.size() < minCount || v.size() > maxCount)
            return false;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number())
                return false;
            out[i] = v[i].get<float>();
        }
        return true;
    }
    if (v.is_object()) {
        for (size_t i = 0; i < maxCount; ++i) {
            auto it = v.find(kNames[i]);
            if (it == v.end()) {
                if (i < minCount)
                    return false;
                continue;
            }
            if (!it->is_number())
                return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

bool FieldReader::Read(std::string_view key, Vec2& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    float f[2] = {out.x, out.y};
    if (!VectorFrom(*v, f, 2, 2))
        Fail(key, "expected [x, y]" + Got(*v));
    out = {f[0], f[1]};
    return true;
}

bool FieldReader::Read(std::string_view key, Vec3& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    // Starts from the current value so that z survives a two-element form: a default of (0, 0, 5)
    // with [1, 2] becomes (1, 2, 5).
    float f[3] = {out.x, out.y, out.z};
    if (!VectorFrom(*v, f, 2, 3))
        Fail(key, "expected [x, y] or [x, y, z]" + Got(*v));
    out = {f[0], f[1], f[2]};
    return true;
}

// Leaves `out` untouched on failure. "#FF8000" accumulates to 0xFF8000, gains an opaque alpha to
// become 0xFF8000FF, and splits into 1, 128/255, 0 and 1.
static bool ParseHexColor(const std::string& s, Color& out) {
    // Counts the '#': 7 is six digits, 9 is eight with alpha. The size test comes first, so s[0]
    // exists.
    if (s.size() != 7 && s.size() != 9)
        return false;
    if (s[0] != '#')
        return false;
    unsigned long value = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0)
            return false;
        value = value * 16 + static_cast<unsigned long>(d);
    }
    if (s.size() == 7)
        value = (value << 8) | 0xff;
    out = {((value >> 24) & 0xff) / 255.f, ((value >> 16) & 0xff) / 255.f,
           ((value >> 8) & 0xff) / 255.f, (value & 0xff) / 255.f};
    return true;
}

bool FieldReader::Read(std::string_view key, Color& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    if (v->is_string()) {
        if (!ParseHexColor(v->get<std::string>(), out))
            Fail(key, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        return true;
    }
    // Alpha starts at 1, not at out.a, so [r, g, b] means opaque whatever the default was.
    float f[4] = {out.r, out.g, out.b, 1};
    // VectorFrom would also accept an x/y/z object, which makes no sense for a colour, hence the
    // array test first.
    if (!v->is_array() || !VectorFrom(*v, f, 3, 4))
        Fail(key, "expected a colour" + Got(*v));
    out = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldReader::Read(std::string_view key, std::vector<float>& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    if (!v->is_array())
        Fail(key, "expected an array of numbers" + Got(*v));
    // Cleared only once the key is known to hold an array, so an absent key keeps the default list
    // while an empty array empties it.
    out.clear();
    for (auto& e : *v) {
        if (!e.is_number())
            Fail(key, "expected an array of numbers");
        out.push_back(e.get<float>());
    }
    return true;
}

bool FieldReader::Read(std::string_view key, std::vector<Vec2>& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    if (!v->is_array())
        Fail(key, "expected an array of points" + Got(*v));
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
        float f[2] = {0, 0};
        // The index goes into the key, so a bad third point under "points" is reported as
        // "points[2]".
        if (!VectorFrom((*v)[i], f, 2, 2))
            Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected [x, y]");
        out.push_back({f[0], f[1]});
    }
    return true;
}

bool FieldReader::Read(std::string_view key, std::vector<std::string>& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    if (!v->is_array())
        Fail(key, "expected an array of strings" + Got(*v));
    out.clear();
    for (auto& e : *v) {
        if (!e.is_string())
            Fail(key, "expected an array of strings");
        out.push_back(e.get<std::string>());
    }
    return true;
}

bool FieldReader::Read(std::string_view key, AssetRef& out) {
    std::string text;
    if (!Read(key, text))
        return false;
    // An empty string is a valid way to clear a default reference, and it never reaches the
    // parser.
    if (text.empty()) {
        out = {};
        return true;
    }
    // The parser knows nothing of the template, so its invalid_argument is rethrown by Fail with
    // the file and JSON path added.
    try {
        out = base_.bundle.empty() ? AssetRef::Parse(text) : AssetRef::Resolve(base_, text);
    } catch (const std::invalid_argument& e) {
        Fail(key, e.what());
    }
    return true;
}

// The string-list Read does the lookup, the type checks and the marking. `out` is cleared only
// after it succeeds, so an absent key keeps the default references.
bool FieldReader::Read(std::string_view key, std::vector<AssetRef>& out) {
    std::vector<std::string> texts;
    if (!Read(key, texts))
        return false;
    out.clear();
    for (auto& t : texts) {
        try {
            out.push_back(base_.bundle.empty() ? AssetRef::Parse(t) : AssetRef::Resolve(base_, t));
        } catch (const std::invalid_argument& e) {
            Fail(key, e.what());
        }
    }
    return true;
}

// With three names, 2 and the third name both give 2, while 3 or -1 is out of range. Names must
// match exactly, including case.
bool FieldReader::ReadEnumIndex(std::string_view key, std::initializer_list<std::string_view> names,
                                int& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    if (v->is_number_integer()) {
        const int n = v->get<int>();
        if (n < 0 || n >= static_cast<int>(names.size()))
            Fail(key, "enumeration value out of range");
        out = n;
        return true;
    }
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        int i = 0;
        for (std::string_view n : names) {
            if (n == s) {
                out = i;
                return true;
            }
            ++i;
        }
        // Reached only when no name matched; the message lists the accepted names.
        std::string list;
        for (std::string_view n : names)
            list += (list.empty() ? "" : ", ") + std::string(n);
        Fail(key, "\"" + s + "\" is not one of " + list);
    }
    // Fail does not return, so this path needs no return value.
    Fail(key, "expected a name or a number" + Got(*v));
}

bool FieldReader::ReadPath(std::string_view key, std::string& out) {
    const json* v = Take(key);
    if (!v)
        return false;
    if (!v->is_string())
        Fail(key, "expected a path to an object" + Got(*v));
    out = v->get<std::string>();
    return true;
}

// The callbacks made by ReadRef and ReadRefs capture the target field by reference, so the
// component that owns it must stay at its address until the pending list has been run.
void FieldReader::AddPending(std::string path, std::string jsonPath,
                             std::function<bool(GameObject*)> f) {
    // A null list means the caller has no later step to resolve references, so a reference field
    // is an error there.
    if (!pending_)
        throw TemplateError(origin_, jsonPath, "references cannot be read here");
    pending_->push_back({std::move(path), std::move(jsonPath), std::move(f)});
}

}  // namespace engine
