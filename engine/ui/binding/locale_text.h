#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/binding/bindable.h"
#include "engine/ui/binding/binding_set.h"
#include "engine/ui/binding/signal.h"

namespace engine {

/// Content type "LocaleText": a text looked up by key and language code and pushed into the
/// "text" property (or "property") of the other bindable components on its object.
///   { "type": "LocaleText", "key": "splash.click", "bind": { "code": "LanguageCode" } }
///   { "type": "LocaleText", "bind": { "key": "Title", "code": "LobbyMaster.LanguageCode" } }
/// Key and code are constants ("key", "code") or bindings; either change recomputes the text.
class LocaleText : public Component, public Bindable {
public:
    ENGINE_COMPONENT(LocaleText)

    void Deserialize(FieldReader& f) override;
    void Awake() override;

    bool SetBoundProperty(std::string_view name, const BoundValue& value) override;

    void SetKey(std::string key);
    void SetCode(std::string code);
    const std::string& key() const { return key_; }
    /// The bound or constant code, else the provider's default.
    const std::string& code() const;
    /// The current text.
    std::string Value() const;

private:
    void Refresh();

    std::string key_;
    std::string code_;
    std::string property_ = "text";
    BindingSet bindings_;
    Connection providerWatch_;
    bool awake_ = false;
};

}  // namespace engine
