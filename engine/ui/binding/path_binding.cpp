/*
 * Walks a dotted path through nested contexts to a member and keeps the result current. SetRoot
 * starts the walk; watches on the properties along the way run it again when one changes, and then
 * call onChanged_. SetRoot itself does not call it, so whoever sets the root must read the outcome
 * afterwards.
 */
#include "engine/ui/binding/path_binding.h"

#include "engine/ui/binding/collection.h"
#include "engine/ui/binding/command.h"
#include "engine/ui/binding/context.h"
#include "engine/ui/binding/property.h"

namespace engine {

PathBinding::PathBinding(std::string path) : path_(std::move(path)), elements_(Split(path_)) {}

// "A..B" gives "A", "" and "B", and an empty path gives one empty element, so the result is never
// an empty list.
std::vector<std::string> PathBinding::Split(std::string_view path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        out.emplace_back(path.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return out;
}

void PathBinding::SetRoot(std::shared_ptr<Context> root, size_t skipFirst) {
    root_ = std::move(root);
    skip_ = skipFirst;
    Resolve();
}

PropertyBase* PathBinding::property() const {
    return target_ && target_->kind() == ContextMember::Kind::Property
               ? static_cast<PropertyBase*>(target_)
               : nullptr;
}
CollectionBase* PathBinding::collection() const {
    return target_ && target_->kind() == ContextMember::Kind::Collection
               ? static_cast<CollectionBase*>(target_)
               : nullptr;
}
Command* PathBinding::command() const {
    return target_ && target_->kind() == ContextMember::Kind::Command
               ? static_cast<Command*>(target_)
               : nullptr;
}

// For "Pause.Title" the first step watches Pause and moves into the context it holds; the second
// finds Title, which becomes target_. Any failure leaves target_ null.
void PathBinding::Resolve() {
    watches_.clear();
    chain_.clear();
    target_ = nullptr;
    failure_.clear();
    pending_ = false;

    std::shared_ptr<Context> at = root_;
    if (!at) {
        failure_ = "no context to start from";
        pending_ = true;
    } else if (skip_ >= elements_.size()) {
        failure_ = "the path names no member";
    }
    for (size_t i = skip_; at && i < elements_.size(); ++i) {
        const std::string& name = elements_[i];
        // target_ is a bare pointer to a member of the last of these contexts, so they are held
        // for as long as it is in use.
        chain_.push_back(at);
        ContextMember* m = name.empty() ? nullptr : at->Find(name);
        if (!m) {
            failure_ = name.empty() ? "empty element in the path"
                                    : "'" + name + "' is not a member of the context";
            break;
        }
        const bool last = i + 1 == elements_.size();
        if (last) {
            target_ = m;
            // Collections and commands get no watch here; a collection has its own change signal
            // to connect to.
            if (auto* p = property())
                watches_.push_back(p->anyChanged.Connect([this] {
                    if (onChanged_)
                        onChanged_();
                }));
            break;
        }
        if (m->kind() != ContextMember::Kind::Property) {
            failure_ = "'" + name + "' is not a property holding a context";
            break;
        }
        auto* p = static_cast<PropertyBase*>(m);
        // Re-resolve the whole path when a context on the way is replaced.
        watches_.push_back(p->anyChanged.Connect([this] {
            Resolve();
            if (onChanged_)
                onChanged_();
        }));
        BoundValue v = p->Value();
        auto next = AsContext(v);
        if (!next) {
            // Of the two ways to get no context, an empty context pointer is pending, while an int
            // or a text is a plain mismatch.
            pending_ = std::holds_alternative<ContextPtr>(v);
            failure_ = std::holds_alternative<ContextPtr>(v)
                           ? "'" + name + "' holds no context yet"
                           : "'" + name + "' is a " + BoundKindName(v) + ", not a context";
        }
        // A null here ends the loop through its condition, with failure_ already set.
        at = std::move(next);
    }
}

}  // namespace engine
