/*
 * Turns a parsed JSON document into a detached tree of game objects and then puts that tree live
 * in a scene. BuildEntry walks one object entry, calls itself for children and goes through
 * BuildNested for a "template" key. References by path are queued in the BuildContext while the
 * tree grows, and ResolvePending binds them once it is complete, because a path may name an object
 * that is built later. Placing is a separate last step, reached only when building has not thrown.
 */
#include "engine/core/template.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/asset_source.h"
#include "engine/core/field_reader.h"
#include "engine/core/runtime.h"
#include "engine/core/template_builder.h"
#include "engine/core/template_error.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"

namespace engine {

Template::Template(std::string origin, nlohmann::json document)
    : origin_(std::move(origin)),
      document_(std::make_unique<nlohmann::json>(std::move(document))) {}

Template::~Template() = default;

// Syntax errors come back as TemplateError at "$", the document root, so callers handle one error
// type for bad text and for bad content.
std::shared_ptr<const Template> Template::Parse(std::string origin, const std::string& text) {
    nlohmann::json doc;
    try {
        doc = json_detail::ParseText(text);
    } catch (const JsonMappingError& e) {
        throw TemplateError(origin, "$", e.detail());
    }
    // An array or a bare number is valid JSON too, but the builders look up and walk keys on the
    // document, so it is turned away here.
    if (!doc.is_object())
        throw TemplateError(origin, "$", "expected a JSON object");
    return std::make_shared<const Template>(std::move(origin), std::move(doc));
}

namespace {

// One template being built: where it came from and the references waiting for the tree.
struct BuildContext {
    std::string origin;
    // What asset references in this document are resolved against.
    AssetRef base;
    // Filled by the FieldReaders during the walk, emptied by ResolvePending.
    std::vector<FieldReader::PendingRef> pending;
    // 0 for the template asked for, one more for each template nested in another; plain children
    // do not raise it.
    int depth = 0;
};

// An origin that does not parse as an asset reference gives a default AssetRef instead of an
// error, so a document with some other label as its origin can still be built.
AssetRef BaseOf(const std::string& origin) {
    try {
        return AssetRef::Parse(origin);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

// JSON paths are made for every entry and component built; each in one allocation.
std::string KeyPath(std::string_view base, std::string_view key) {
    std::string out;
    out.reserve(base.size() + 1 + key.size());
    out.append(base).append(1, '.').append(key);
    return out;
}

// IndexedPath("$.objects", 3) gives "$.objects[3]"; the 2 extra characters reserved are the
// brackets. A 64-bit index has at most 20 digits, so the 24-character buffer cannot run out and
// the to_chars error code needs no check.
std::string IndexedPath(std::string_view base, size_t index) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string out;
    out.reserve(base.size() + static_cast<size_t>(end - digits) + 2);
    out.append(base).append(1, '[').append(digits, end).append(1, ']');
    return out;
}

const char* TypeNameOf(const nlohmann::json& j) {
    return j.type_name();
}

// `path` makes the value's JSON path, for messages only.
template <class PathOf>
Vec3 ReadVector(const nlohmann::json& v, const BuildContext& ctx, const PathOf& path,
                Vec3 fallback) {
    // One number sets x and y alike and leaves z to the fallback: a scale of 2 with the fallback
    // (1, 1, 1) reads as (2, 2, 1).
    if (v.is_number()) {
        float s = v.get<float>();
        return {s, s, fallback.z};
    }
    // Two numbers keep the fallback's z, three replace it. Other lengths drop through to the error
    // at the end.
    if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
        for (auto& e : v)
            if (!e.is_number())
                throw TemplateError(ctx.origin, path(), "expected numbers");
        return {v[0].get<float>(), v[1].get<float>(),
                v.size() == 3 ? v[2].get<float>() : fallback.z};
    }
    if (v.is_object() && v.contains("x") && v.contains("y")) {
        if (!v["x"].is_number() || !v["y"].is_number())
            throw TemplateError(ctx.origin, path(), "expected numbers");
        return {v["x"].get<float>(), v["y"].get<float>(),
                v.contains("z") && v["z"].is_number() ? v["z"].get<float>() : fallback.z};
    }
    throw TemplateError(ctx.origin, path(),
                        std::string("expected [x, y] or [x, y, z], got ") + TypeNameOf(v));
}

// The caller's find decides the scope of a path: one tree for a template, all roots for a scene.
// It must run after that whole scope is built, or a reference to a later sibling would count as
// missing. The first failure throws, with the JSON path of the field that held the reference.
void ResolvePending(BuildContext& ctx, const std::function<GameObject*(std::string_view)>& find) {
    for (auto& p : ctx.pending) {
        GameObject* target = find(p.path);
        if (!target)
            throw TemplateError(ctx.origin, p.jsonPath,
                                "path \"" + p.path + "\" names no object here");
        // assign reports false when the object was found but lacks the component type the field
        // wants.
        if (!p.assign(target))
            throw TemplateError(
                ctx.origin, p.jsonPath,
                "object \"" + p.path + "\" has no component of the referenced type");
    }
    ctx.pending.clear();
}

// Declared ahead because BuildNested and BuildEntry call each other.
std::unique_ptr<GameObject> BuildEntry(const nlohmann::json& entry, BuildContext& ctx,
                                       const std::string& path);

// Builds the template named by an entry's "template" key and resolves its references before
// returning, so its paths are looked up inside its own tree and cannot reach the outer one. A bad
// reference or a failed load is reported at the outer document's key, while errors inside the
// nested document carry that document's origin.
std::unique_ptr<GameObject> BuildNested(const std::string& refText, BuildContext& outer,
                                        const std::string& path) {
    // Stops a template that includes itself, directly or through others, before the recursion
    // exhausts the stack. The top template has depth 0 and a context of depth 16 may still nest,
    // so 17 levels below the top can be built and the next one throws.
    if (outer.depth > 16)
        throw TemplateError(outer.origin, path, "templates nest too deep (a cycle?)");
    AssetRef ref;
    try {
        ref = AssetRef::Resolve(outer.base, refText);
    } catch (const std::invalid_argument& e) {
        throw TemplateError(outer.origin, path, e.what());
    }
    std::shared_ptr<const Template> nested;
    try {
        nested = Runtime::Current().LoadTemplate(ref);
    } catch (const AssetError& e) {
        throw TemplateError(outer.origin, path, e.what());
    }
    // The nested context takes its own reference as base, so asset references inside it do not
    // depend on which document included it.
    BuildContext inner{nested->origin(), ref, {}, outer.depth + 1};
    auto obj = BuildEntry(nested->document(), inner, "$");
    GameObject* root = obj.get();
    ResolvePending(inner, [root](std::string_view p) { return root->FindByPath(p); });
    return obj;
}

// Starts from the nested template's object or a blank one and applies the entry's keys over it.
// Names, flags and pose values replace what the template set, while components and children are
// added to those it brought. nlohmann::json keeps object keys sorted, so they are handled in that
// order and not as written: "children" comes before "components", for example.
std::unique_ptr<GameObject> BuildEntry(const nlohmann::json& entry, BuildContext& ctx,
                                       const std::string& path) {
    if (!entry.is_object())
        throw TemplateError(ctx.origin, path, "expected an object entry");
    std::unique_ptr<GameObject> obj;
    // Looked up ahead of the loop because the other keys need the object to write to, and sorted
    // order would bring "template" after most of them.
    if (auto t = entry.find("template"); t != entry.end()) {
        if (!t->is_string())
            throw TemplateError(ctx.origin, path + ".template", "expected an asset reference");
        obj = BuildNested(t->get<std::string>(), ctx, path + ".template");
    } else {
        obj = std::make_unique<GameObject>("GameObject");
    }
    Transform& tr = obj->transform();
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        // Compared as views: most keys differ in length, which settles it without a memcmp.
        const std::string_view key = it.key();
        const nlohmann::json& v = it.value();
        // The entry's JSON path, made only where a message or a reader needs it.
        auto at = [&path, key] { return KeyPath(path, key); };
        if (key == "template")
            continue;
        if (key == "name" || key == "tag") {
            if (!v.is_string())
                throw TemplateError(ctx.origin, at(), "expected a string");
            key == "name" ? obj->SetName(v.get<std::string>()) : obj->SetTag(v.get<std::string>());
        } else if (key == "active") {
            if (!v.is_boolean())
                throw TemplateError(ctx.origin, at(), "expected true or false");
            obj->SetActive(v.get<bool>());
        } else if (key == "position") {
            // The present position is the fallback, so an entry can move a template in the plane
            // and keep its depth: [1, 2] over a template at z 5 gives (1, 2, 5).
            tr.SetLocalPosition(ReadVector(v, ctx, at, tr.localPosition()));
        } else if (key == "rotation") {
            if (!v.is_number())
                throw TemplateError(ctx.origin, at(), "expected degrees");
            tr.SetLocalRotation(v.get<float>());
        } else if (key == "scale") {
            // Unlike position, a missing z becomes 1 and not the template's value: [2, 3] gives
            // (2, 3, 1).
            tr.SetLocalScale(ReadVector(v, ctx, at, {1, 1, 1}));
        } else if (key == "components") {
            if (!v.is_array())
                throw TemplateError(ctx.origin, at(), "expected an array");
            const std::string components = at();
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string cpath = IndexedPath(components, i);
                const nlohmann::json& ce = v[i];
                // The is_object test is repeated below so that the iterator is dereferenced only
                // when it points at a real "type" field.
                const auto typeField = ce.is_object() ? ce.find("type") : ce.end();
                if (!ce.is_object() || typeField == ce.end() || !typeField->is_string())
                    throw TemplateError(ctx.origin, cpath, "a component needs a \"type\"");
                const std::string& type = typeField->get_ref<const std::string&>();
                std::unique_ptr<Component> c = Runtime::Current().registry().Create(type);
                if (!c)
                    throw TemplateError(ctx.origin, cpath + ".type",
                                        "unknown component type \"" + type + "\"");
                if (auto en = ce.find("enabled"); en != ce.end()) {
                    if (!en->is_boolean())
                        throw TemplateError(ctx.origin, cpath + ".enabled",
                                            "expected true or false");
                    c->SetEnabled(en->get<bool>());
                }
                // The reader gets the shared pending list, so a reference field can wait there
                // until the tree is complete. Deserialize runs before Attach, so a component must
                // not count on its game object while reading fields.
                FieldReader fields(ce, ctx.origin, cpath, ctx.base, &ctx.pending);
                c->Deserialize(fields);
                // Keys that Deserialize did not ask for are errors, which makes a misspelled field
                // fail the build instead of quietly keeping its default. Only the first one is
                // named.
                if (auto unread = fields.UnreadKeys(); !unread.empty())
                    throw TemplateError(ctx.origin, cpath + "." + unread.front(),
                                        "unknown field of " + type);
                obj->Attach(std::move(c));
            }
        } else if (key == "children") {
            if (!v.is_array())
                throw TemplateError(ctx.origin, at(), "expected an array");
            const std::string children = at();
            // Children share this context, so their references join the same list and are looked
            // up from the root, not from the child.
            for (size_t i = 0; i < v.size(); ++i)
                TemplateBuilder::AdoptDetached(*obj,
                                               BuildEntry(v[i], ctx, IndexedPath(children, i)));
        } else if (key == "comment" || key == "_comment") {
            // Authors' notes.
        } else if (auto* reader = Runtime::Current().registry().FindEntryKey(key)) {
            // Keys registered with the runtime are tried after the built-in ones and so cannot
            // replace them. Because of the sorted order, a reader whose key sorts before
            // "components" runs when this entry's own components are not attached yet.
            if (!v.is_object())
                throw TemplateError(ctx.origin, at(), "expected an object");
            FieldReader fields(v, ctx.origin, at(), ctx.base, &ctx.pending);
            (*reader)(*obj, fields);
            if (auto unread = fields.UnreadKeys(); !unread.empty())
                throw TemplateError(ctx.origin, at() + "." + unread.front(),
                                    "unknown field of \"" + std::string(key) + "\"");
        } else {
            throw TemplateError(ctx.origin, at(), "unknown key of an object entry");
        }
    }
    return obj;
}

}  // namespace

// Paths are handed whole to the root's FindByPath, whereas BuildScene first matches a root by
// name.
std::unique_ptr<GameObject> TemplateBuilder::BuildObject(const Template& tmpl) {
    BuildContext ctx{tmpl.origin(), BaseOf(tmpl.origin()), {}, 0};
    auto obj = BuildEntry(tmpl.document(), ctx, "$");
    GameObject* root = obj.get();
    ResolvePending(ctx, [root](std::string_view p) { return root->FindByPath(p); });
    return obj;
}

std::vector<std::unique_ptr<GameObject>> TemplateBuilder::BuildScene(const Template& scene) {
    BuildContext ctx{scene.origin(), BaseOf(scene.origin()), {}, 0};
    const nlohmann::json& doc = scene.document();
    std::vector<std::unique_ptr<GameObject>> roots;
    // Checked before any object is built. The values of "name" and "comment" are accepted without
    // being read, and a scene without "objects" gives an empty list.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "name" && it.key() != "objects" && it.key() != "comment")
            throw TemplateError(ctx.origin, "$." + it.key(), "unknown key of a scene");
    }
    if (auto objects = doc.find("objects"); objects != doc.end()) {
        if (!objects->is_array())
            throw TemplateError(ctx.origin, "$.objects", "expected an array");
        for (size_t i = 0; i < objects->size(); ++i)
            roots.push_back(BuildEntry((*objects)[i], ctx, IndexedPath("$.objects", i)));
    }
    // The first segment picks a root by name and the rest is searched below it: "UI/Panel/Title"
    // looks for "Panel/Title" under a root called "UI". Several roots may share a name; when one
    // lacks the rest of the path, the next is tried. A path without a slash gives the first root
    // of that name.
    ResolvePending(ctx, [&roots](std::string_view p) -> GameObject* {
        const size_t slash = p.find('/');
        const std::string_view first = p.substr(0, slash);
        for (auto& r : roots) {
            if (r->name() != first)
                continue;
            if (slash == std::string_view::npos)
                return r.get();
            if (GameObject* f = r->FindByPath(p.substr(slash + 1)))
                return f;
        }
        return nullptr;
    });
    return roots;
}

void TemplateBuilder::PlaceScene(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene) {
    // Every root is in place before the first Awake, so Awake may find its neighbours.
    std::vector<GameObject*> placed;
    for (auto& r : roots) {
        GameObject* g = r.get();
        g->SetSceneRecursive(&scene);
        // Drops the cached world poses of the whole tree and raises its change counts.
        g->transform_.Invalidate();
        scene.roots_.push_back(std::move(r));
        placed.push_back(g);
    }
    // Walks the separate list and not scene.roots_, which may hold earlier roots and may change
    // while hooks run. A root has no parent to switch it off, hence true.
    for (GameObject* g : placed)
        g->RefreshActiveInHierarchy(true);
}

void TemplateBuilder::AdoptDetached(GameObject& parent, std::unique_ptr<GameObject> child) {
    parent.AdoptChild(std::move(child));
}

GameObject& TemplateBuilder::Place(std::unique_ptr<GameObject> object, GameObject* parent) {
    // Taken before the move; ownership changes hands but the object stays where it is, so the
    // reference can be returned.
    GameObject& ref = *object;
    if (parent) {
        parent->AdoptChild(std::move(object));
        // The new child's effective state depends on its parent's, so under an inactive parent it
        // starts inactive.
        ref.RefreshActiveInHierarchy(parent->activeInHierarchy());
    } else {
        Runtime::Current().scenes().activeScene().AdoptRoot(std::move(object));
    }
    return ref;
}

GameObject& Instantiate(const Template& tmpl, GameObject* parent) {
    return TemplateBuilder::Place(TemplateBuilder::BuildObject(tmpl), parent);
}

// Replaces the position and rotation of the template's root; its scale stays, and is relative to
// the parent.
GameObject& Instantiate(const Template& tmpl, Vec3 position, float rotation, GameObject* parent) {
    auto built = TemplateBuilder::BuildObject(tmpl);
    // Pose it before it goes live, so Awake already sees where it stands.
    if (parent) {
        // The object has no parent yet, so the world pose is converted to the future parent's
        // space by hand. With an unrotated, unscaled parent at (10, 0, 2), a position of (13, 4,
        // 5) becomes local (3, 4, 3). Rotations subtract: 90 degrees under a parent at 30 becomes
        // 60.
        Affine2D inv = parent->transform().worldToLocal();
        Vec2 local = inv.Apply(position.xy());
        built->transform().SetLocalPosition(
            {local.x, local.y, position.z - parent->transform().position().z});
        built->transform().SetLocalRotation(rotation - parent->transform().rotation());
    } else {
        built->transform().SetLocalPosition(position);
        built->transform().SetLocalRotation(rotation);
    }
    return TemplateBuilder::Place(std::move(built), parent);
}

}  // namespace engine
