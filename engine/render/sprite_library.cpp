/*
 * Loads sprites and pictures by asset reference and keeps both, so a repeated request returns the
 * same object. Load takes either a JSON description, which names an image and may adjust the
 * sprite, or a picture used whole; both ways go through LoadPicture. Behind each library's own
 * maps stands one process-wide picture store, used only once sharing is switched on and guarded by
 * a mutex.
 */
#include "engine/render/sprite_library.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/asset_source.h"
#include "engine/core/runtime.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"

namespace engine {

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

namespace {
bool EndsWith(const std::string& s, std::string_view end) {
    // The size test comes first because the subtraction would wrap around for a shorter string.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::vector<float> Numbers(const nlohmann::json& doc, const char* key, size_t count,
                           const AssetRef& ref) {
    // at() throws its own error for a missing key, so callers check contains first.
    const auto& v = doc.at(key);
    if (!v.is_array() || v.size() != count)
        throw std::runtime_error(ref.ToString() + ": \"" + key + "\" needs " +
                                 std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const auto& n : v) {
        if (!n.is_number())
            throw std::runtime_error(ref.ToString() + ": \"" + key + "\" needs numbers");
        out.push_back(n.get<float>());
    }
    return out;
}

struct SharedPictures {
    std::atomic<bool> on{false};
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<Picture>> pictures;
};
SharedPictures& Shared() {
    // Built on first use, which the language makes thread-safe for a local static.
    static SharedPictures shared;
    return shared;
}
}  // namespace

std::shared_ptr<Picture> SpriteLibrary::LoadPicture(const AssetRef& ref, int svgWidth,
                                                    int svgHeight) {
    // The requested size is part of the key because the same file decoded at another size is a
    // different picture.
    const std::string key =
        ref.ToString() + "@" + std::to_string(svgWidth) + "x" + std::to_string(svgHeight);
    if (auto it = pictures_.find(key); it != pictures_.end())
        return it->second;
    const std::string bytes = Runtime::Current().assets().Read(ref);
    std::shared_ptr<Picture> pic;
    SharedPictures& shared = Shared();
    if (shared.on.load()) {
        // Runtimes may read different contents under the same reference, so the length and hash of
        // the bytes join the key. A shared hit therefore saves the decoding but not the read.
        const std::string sharedKey = key + "#" + std::to_string(bytes.size()) + "#" +
                                      std::to_string(std::hash<std::string>{}(bytes));
        // Held while decoding, so two threads never decode the same picture twice, though other
        // shared loads wait meanwhile.
        std::lock_guard lock(shared.mutex);
        auto& kept = shared.pictures[sharedKey];
        // If Decode throws, the empty slot stays and the next request tries again.
        if (!kept)
            kept = Picture::Decode(bytes, ref.ToString(), svgWidth, svgHeight);
        pic = kept;
    } else {
        pic = Picture::Decode(bytes, ref.ToString(), svgWidth, svgHeight);
    }
    pictures_.emplace(key, pic);
    return pic;
}

void SpriteLibrary::SharePicturesAcrossRuntimes() {
    // Affects later loads only; pictures already in a library's own map stay there.
    Shared().on = true;
}

std::shared_ptr<const Sprite> SpriteLibrary::Load(const AssetRef& ref) {
    if (auto it = sprites_.find(ref); it != sprites_.end())
        return it->second;
    std::shared_ptr<Sprite> sprite;
    if (EndsWith(ref.path, ".json")) {
        const std::string text = Runtime::Current().assets().Read(ref);
        nlohmann::json doc;
        try {
            doc = json_detail::ParseText(text);
        } catch (const JsonMappingError& e) {
            throw std::runtime_error(ref.ToString() + ": " + e.detail());
        }
        if (!doc.is_object() || !doc.contains("image") || !doc["image"].is_string())
            throw std::runtime_error(ref.ToString() +
                                     ": a sprite description needs an \"image\" string");
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            static const char* known[] = {"image", "rect",   "pixelsPerUnit",
                                          "pivot", "border", "svgSize"};
            if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                throw std::runtime_error(ref.ToString() + ": unknown key \"" + it.key() + "\"");
        }
        int svgW = 0, svgH = 0;
        if (doc.contains("svgSize")) {
            auto s = Numbers(doc, "svgSize", 2, ref);
            svgW = static_cast<int>(s[0]), svgH = static_cast<int>(s[1]);
        }
        const AssetRef image = AssetRef::Resolve(ref, doc["image"].get<std::string>());
        // Starts from the whole picture, so any key left out keeps its default.
        sprite = Sprite::Whole(LoadPicture(image, svgW, svgH));
        if (doc.contains("rect")) {
            auto r = Numbers(doc, "rect", 4, ref);
            sprite->x = r[0], sprite->y = r[1], sprite->width = r[2], sprite->height = r[3];
            const auto& pic = *sprite->picture;
            // A rectangle may touch the picture's edge but not cross it: in a picture 64 wide, x =
            // 10 with width 54 passes and width 55 fails.
            if (r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > pic.width() ||
                r[1] + r[3] > pic.height())
                throw std::runtime_error(ref.ToString() + ": \"rect\" lies outside the picture");
        }
        if (doc.contains("pixelsPerUnit")) {
            // Sprite::size divides by this value, so zero must not get through.
            if (!doc["pixelsPerUnit"].is_number() || doc["pixelsPerUnit"].get<float>() <= 0)
                throw std::runtime_error(ref.ToString() + ": \"pixelsPerUnit\" must be positive");
            sprite->pixelsPerUnit = doc["pixelsPerUnit"].get<float>();
        }
        if (doc.contains("pivot")) {
            auto p = Numbers(doc, "pivot", 2, ref);
            sprite->pivot = {p[0], p[1]};
        }
        if (doc.contains("border")) {
            auto b = Numbers(doc, "border", 4, ref);
            std::copy(b.begin(), b.end(), sprite->border);
        }
    } else {
        sprite = Sprite::Whole(LoadPicture(ref));
    }
    // Reached only on success, so a failed load is tried again at the next request.
    sprites_.emplace(ref, sprite);
    return sprite;
}

void SpriteLibrary::Add(const AssetRef& ref, std::shared_ptr<const Sprite> sprite) {
    // Replaces a sprite already kept under the reference; holders of the old one keep it.
    sprites_[ref] = std::move(sprite);
}

// The process-wide store is left alone, so with sharing on a reload can still find its pictures
// there.
void SpriteLibrary::Clear() {
    sprites_.clear();
    pictures_.clear();
}

}  // namespace engine
