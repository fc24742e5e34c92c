/*
 * Looks up a localized text and pushes it into the bindable components beside it. Key and code
 * arrive from content, bindings or setters, and a real change of either, like the provider's
 * signal, leads to UpdateValue. That method does nothing until Awake has finished the wiring, and
 * it looks the text up afresh each time.
 */
#include "engine/ui/binding/locale_getter.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/binding/locale_provider.h"

namespace engine {

void LocaleGetter::Deserialize(FieldReader& f) {
    f.Read("Key", key_);
    f.Read("LanguageCode", code_);
    f.Read("property", property_);
    f.Read("showKeyWhenMissing", showKeyWhenMissing_);
    bindings_.Read(f);
}

void LocaleGetter::Awake() {
    providerWatch_ = LocaleProvider::Current().changed.Connect([this] { UpdateValue(); });
    bindings_.Attach(*this, *this);
    // Set only after the bindings are attached, so any values that arrive during Attach are just
    // stored and a single push follows.
    awake_ = true;
    UpdateValue();
}

bool LocaleGetter::SetBoundProperty(std::string_view name, const BoundValue& value) {
    // A context is refused; other kinds are converted to text, so a code bound to nothing becomes
    // empty and falls back to the provider's default.
    if (std::holds_alternative<ContextPtr>(value))
        return false;
    if (name == "Key") {
        SetKey(ToDisplayString(value));
        return true;
    }
    if (name == "LanguageCode") {
        SetLanguageCode(ToDisplayString(value));
        return true;
    }
    return false;
}

void LocaleGetter::SetKey(std::string key) {
    if (key == key_)
        return;
    key_ = std::move(key);
    UpdateValue();
}

const std::string& LocaleGetter::LanguageCode() const {
    return code_.empty() ? LocaleProvider::Current().defaultCode() : code_;
}

void LocaleGetter::SetLanguageCode(std::string code) {
    if (code == code_)
        return;
    code_ = std::move(code);
    UpdateValue();
}

std::string LocaleGetter::Value() const {
    std::string text = LocaleProvider::Current().Text(key_, LanguageCode());
    if (text.empty() && showKeyWhenMissing_)
        return key_;
    return text;
}

void LocaleGetter::UpdateValue() {
    if (!awake_ || !alive())
        return;
    const BoundValue text = Value();
    bool taken = false;
    GameObject& o = gameObject();
    for (size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.componentAt(i);
        if (&c == this || !c.alive())
            continue;
        // The call stands left of || so that each live bindable component gets the text even after
        // one has taken it.
        if (auto* b = dynamic_cast<Bindable*>(&c))
            taken = b->SetBoundProperty(property_, text) || taken;
    }
    if (!taken && !reportedNoTarget_) {
        reportedNoTarget_ = true;
        LogWarning("LocaleGetter on '" + o.HierarchyPath() + "': no component here takes '" +
                   property_ + "'");
    }
}

}  // namespace engine
