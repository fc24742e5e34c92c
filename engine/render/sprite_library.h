#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/asset_ref.h"

namespace engine {

class Picture;
struct Sprite;

/// Loads pictures and sprites from the current Runtime's assets, once per asset.
///
/// A sprite asset is either a picture ("art/crate.png", "art/crate.svg": the whole picture,
/// 100 pixels per unit, centred pivot) or a sprite description "art/x.sprite.json":
///   { "image": "sheet.png", "rect": [x, y, w, h], "pixelsPerUnit": 100, "pivot": [0.5, 0],
///     "border": [l, b, r, t], "svgSize": [w, h] }
/// where every key but "image" may be left out ("rect" from the top-left of the picture;
/// "svgSize" rasterises an SVG at that size).
class SpriteLibrary {
public:
    SpriteLibrary();
    ~SpriteLibrary();

    /// Throws AssetError (missing) or std::runtime_error (undecodable, bad description),
    /// naming the asset.
    std::shared_ptr<const Sprite> Load(const AssetRef& ref);
    std::shared_ptr<Picture> LoadPicture(const AssetRef& ref, int svgWidth = 0, int svgHeight = 0);
    /// From now on every library of the process shares its decoded pictures, matched by name,
    /// size and bytes, with the others: for tools that run many headless Runtimes over the
    /// same content, where decoding each picture again dominates a short play. Pictures are
    /// then only read, never changed; nothing makes textures without a drawing target.
    static void SharePicturesAcrossRuntimes();
    /// Puts a ready sprite under a name (tests, generated pictures).
    void Add(const AssetRef& ref, std::shared_ptr<const Sprite> sprite);
    void Clear();

private:
    std::map<AssetRef, std::shared_ptr<const Sprite>> sprites_;
    std::map<std::string, std::shared_ptr<Picture>> pictures_;
};

}  // namespace engine
