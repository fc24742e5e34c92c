#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/subsystem.h"
#include "engine/ui/binding/signal.h"

namespace engine {

/// Where bound texts get their words: a lookup from (key, language code) to text. The game
/// plugs its locale table in; until then every lookup yields the empty text.
class LocaleProvider : public Subsystem {
public:
    using Lookup = std::function<std::string(std::string_view key, std::string_view code)>;

    static LocaleProvider& Current();

    /// Replaces the lookup; every LocaleText reads again.
    void SetLookup(Lookup lookup);
    std::string Text(std::string_view key, std::string_view code) const;

    /// The code used by texts that bind none.
    const std::string& defaultCode() const { return defaultCode_; }
    void SetDefaultCode(std::string code);

    /// Raised when the lookup or the default code changed.
    Signal<> changed;

private:
    Lookup lookup_;
    std::string defaultCode_ = "ko";
};

}  // namespace engine
