/*
 * Serves texts through a replaceable lookup and signals its listeners when the lookup or the
 * default code changes.
 */
#include "engine/ui/binding/locale_provider.h"

#include "engine/core/runtime.h"

namespace engine {

LocaleProvider& LocaleProvider::Current() {
    return Runtime::Current().Get<LocaleProvider>();
}

void LocaleProvider::SetLookup(Lookup lookup) {
    // Callables cannot be compared, so each call signals, even for the same lookup.
    lookup_ = std::move(lookup);
    changed.Emit();
}

std::string LocaleProvider::Text(std::string_view key, std::string_view code) const {
    return lookup_ ? lookup_(key, code) : std::string();
}

void LocaleProvider::SetDefaultCode(std::string code) {
    if (code == defaultCode_)
        return;
    defaultCode_ = std::move(code);
    changed.Emit();
}

}  // namespace engine
