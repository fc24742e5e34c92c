#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/asset_ref.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/core/vec3.h"

namespace engine {

class GameObject;
class Component;

/// Resolves a path written in a template ("Body/Arm", "." for the template's root) to an
/// object of the tree being built; used after the whole tree exists.
using PathResolver = std::function<GameObject*(std::string_view path)>;

/// Reads one component's fields from its JSON entry. Every Read is optional (absent keys keep
/// the component's defaults), Require is not; a wrong type, a missing required field, an
/// unknown key or a dangling path throws TemplateError naming the file and the JSON path.
class FieldReader {
public:
    struct PendingRef {
        std::string path;
        std::string jsonPath;
        std::function<bool(GameObject*)> assign;  ///< false when the target lacks the type
    };

    /// `origin` and `base` are kept by reference: they must outlive the reader.
    FieldReader(const nlohmann::json& entry, const std::string& origin, std::string jsonPath,
                const AssetRef& base, std::vector<PendingRef>* pending);
    FieldReader(const nlohmann::json&, std::string&&, std::string, const AssetRef&,
                std::vector<PendingRef>*) = delete;
    FieldReader(const nlohmann::json&, const std::string&, std::string, AssetRef&&,
                std::vector<PendingRef>*) = delete;

    const std::string& origin() const { return origin_; }
    /// JSON path of `key` inside this entry, for messages.
    std::string PathOf(std::string_view key) const;
    bool Has(std::string_view key) const;
    /// The raw value, marked as read; nullptr when absent.
    const nlohmann::json* Take(std::string_view key);
    /// Throws TemplateError about `key`.
    [[noreturn]] void Fail(std::string_view key, const std::string& what) const;

    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, int& out);
    bool Read(std::string_view key, float& out);
    bool Read(std::string_view key, double& out);
    bool Read(std::string_view key, std::string& out);
    /// [x, y] or {"x":…, "y":…}.
    bool Read(std::string_view key, Vec2& out);
    bool Read(std::string_view key, Vec3& out);
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    bool Read(std::string_view key, Color& out);
    bool Read(std::string_view key, std::vector<float>& out);
    bool Read(std::string_view key, std::vector<Vec2>& out);
    bool Read(std::string_view key, std::vector<std::string>& out);
    /// "bundle:path"; a bare path is relative to the template's own bundle folder.
    bool Read(std::string_view key, AssetRef& out);
    bool Read(std::string_view key, std::vector<AssetRef>& out);

    template <class T>
    void Require(std::string_view key, T& out) {
        if (!Read(key, out))
            Fail(key, "required field is missing");
    }

    /// An enumeration from its number or its name (names listed in value order from 0).
    template <class E>
    bool ReadEnum(std::string_view key, E& out, std::initializer_list<std::string_view> names) {
        int v = 0;
        if (!ReadEnumIndex(key, names, v))
            return false;
        out = static_cast<E>(v);
        return true;
    }

    /// A reference to an object (T = GameObject) or to a component of type T on it.
    template <class T>
    bool ReadRef(std::string_view key, Ref<T>& out) {
        std::string path;
        if (!ReadPath(key, path))
            return false;
        AddPending(std::move(path), PathOf(key), [&out](GameObject* o) { return Assign(o, out); });
        return true;
    }
    template <class T>
    bool ReadRefs(std::string_view key, std::vector<Ref<T>>& out) {
        std::vector<std::string> paths;
        if (!Read(key, paths))
            return false;
        out.assign(paths.size(), Ref<T>());
        for (size_t i = 0; i < paths.size(); ++i) {
            AddPending(paths[i], PathOf(key) + "[" + std::to_string(i) + "]",
                       [&out, i](GameObject* o) { return Assign(o, out[i]); });
        }
        return true;
    }

    /// Keys present in the entry that no Read took (besides "type" and "enabled").
    std::vector<std::string> UnreadKeys() const;

private:
    bool ReadEnumIndex(std::string_view key, std::initializer_list<std::string_view> names,
                       int& out);
    bool ReadPath(std::string_view key, std::string& out);
    void AddPending(std::string path, std::string jsonPath, std::function<bool(GameObject*)> f);
    template <class T>
    static bool Assign(GameObject* o, Ref<T>& out);

    const nlohmann::json& entry_;
    const std::string& origin_;
    std::string jsonPath_;
    const AssetRef& base_;
    std::vector<PendingRef>* pending_;
    // One bit for each of the entry's keys, by a hash of its length and end letters: most
    // fields a component asks for are absent, and a clear bit says so without a search.
    static uint64_t KeyBit(std::string_view key);
    uint64_t keyMask_ = 0;
    /// Keys a component entry carries for its builder ("type", "enabled", "comment").
    static bool IsIgnored(std::string_view key);
    size_t ignoredKeys_ = 0;
    // The entry's own keys that a Read took: a component entry has a handful, so they fit
    // in place and a reader allocates nothing for them.
    static constexpr size_t kReadInPlace = 16;
    const std::string* readInPlace_[kReadInPlace];
    size_t readCount_ = 0;
    std::vector<const std::string*> readMore_;
    bool WasRead(const std::string* key) const;
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <class T>
bool FieldReader::Assign(GameObject* o, Ref<T>& out) {
    if constexpr (std::is_same_v<T, GameObject>) {
        out = MakeRef(o);
        return true;
    } else {
        T* c = o->GetComponent<T>();
        out = MakeRef(c);
        return c != nullptr;
    }
}
}  // namespace engine
