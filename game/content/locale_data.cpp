/*
 * Resolves a locale text in two steps, key to row and then code to language field, with either
 * miss ending in an empty text.
 */
#include "game/content/locale_data.h"

namespace Gravewick {

const std::string* LocaleData::TextFor(std::string_view code) const {
    if (code == "ko")
        return &Korean;
    if (code == "en")
        return &English;
    if (code == "jp")
        return &Japanese;
    if (code == "zh")
        return &Chinese;
    return nullptr;
}

const LocaleData* LocaleDataContainer::FindByKey(std::string_view key) const {
    return FindFirst([key](const LocaleData& l) { return l.LocaleKey == key; });
}

const std::string& LocaleDataContainer::GetLocaleText(std::string_view key,
                                                      std::string_view code) const {
    // Static because the function returns a reference, which must outlive the call. An empty
    // result can also be a found row whose text is empty.
    static const std::string kEmpty;
    const LocaleData* row = FindByKey(key);
    const std::string* text = row ? row->TextFor(code) : nullptr;
    return text ? *text : kEmpty;
}

void LocaleDataContainer::Validate(const TableOrigin& origin) const {
    // Checks only that the rows exist; their texts may be empty.
    for (const char* required : {"language", "languageCode"})
        if (FindByKey(required) == nullptr)
            throw origin.Error(std::string("has no row \"") + required +
                               "\" (the language choice needs it)");
}

}  // namespace Gravewick
