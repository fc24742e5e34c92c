/*
 * Keeps a replaceable callback that supplies the current language code, one per thread: a source
 * set on one thread is not seen by another.
 */
#include "game/content/language_code.h"

#include <algorithm>
#include <utility>

namespace Gravewick {

namespace {
std::function<std::string()>& Source() {
    static thread_local std::function<std::string()> source;  // per thread, as the Runtime
    return source;
}
}  // namespace

void SetLanguageCodeSource(std::function<std::string()> source) {
    Source() = std::move(source);
}

std::string CurrentLanguageCode() {
    const auto& source = Source();
    // An empty std::function throws when called, hence the test before the call.
    return source ? source() : std::string("ko");
}

bool IsLanguageCode(std::string_view code) {
    return std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code) != kLanguageCodes.end();
}

}  // namespace Gravewick
