#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/binding/binding_set.h"
#include "engine/ui/binding/signal.h"

namespace engine {

/// Content type "LocaleGetter": a text looked up by key and language code through the
/// LocaleProvider and pushed into the "text" property (or "property") of the other bindable
/// components on its object:
///   { "type": "LocaleGetter", "Key": "splash.click",
///     "bind": { "LanguageCode": "GameMaster.LanguageCode" } }
///   { "type": "LocaleGetter", "bind": { "Key": "Title", "LanguageCode": "LanguageCode" } }
/// Key and language code are constants or bindings; a change of either, or of the
/// provider's lookup, recomputes the text. Without a code it uses the provider's default.
/// With "showKeyWhenMissing" a key that looks up to nothing shows as written, for texts that
/// are a key or plain words (a pushed mail's title).
class LocaleGetter : public Component, public Bindable {
public:
    ENGINE_COMPONENT(LocaleGetter)

    void Deserialize(FieldReader& f) override;
    void Awake() override;

    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;

    const std::string& Key() const { return key_; }
    void SetKey(std::string key);
    /// The bound or constant code, else the provider's default.
    const std::string& LanguageCode() const;
    void SetLanguageCode(std::string code);
    /// The current text (looked up on every read; nothing is kept).
    std::string Value() const;
    /// Pushes Value into the object's widgets.
    void UpdateValue();

private:
    std::string key_;
    std::string code_;
    std::string property_ = "text";
    bool showKeyWhenMissing_ = false;
    BindingSet bindings_;
    Connection providerWatch_;
    bool awake_ = false;
    bool reportedNoTarget_ = false;
};

}  // namespace engine
