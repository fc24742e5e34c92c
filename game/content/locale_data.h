#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "engine/util/json_fields.h"
#include "game/content/base_data.h"
#include "game/content/content_error.h"

namespace Gravewick {

/// One text in every language of the game.
struct LocaleData : BaseData {
    std::string LocaleKey;
    std::string Korean;      ///< language code "ko"
    std::string English;     ///< "en"
    std::string Japanese;    ///< "jp"
    std::string Chinese;     ///< "zh"
    std::string Arabic;      ///< carried, not read by the game
    std::string French;      ///< carried, not read by the game
    std::string Vietnamese;  ///< carried, not read by the game

    static constexpr auto Fields() {
        using R = LocaleData;
        return std::tuple{
            engine::Field{"LocaleKey", &R::LocaleKey}, engine::Field{"Korean", &R::Korean},
            engine::Field{"English", &R::English},     engine::Field{"Japanese", &R::Japanese},
            engine::Field{"Chinese", &R::Chinese},     engine::Field{"Arabic", &R::Arabic},
            engine::Field{"French", &R::French},       engine::Field{"Vietnamese", &R::Vietnamese}};
    }

    /// The text for language `code` ("ko", "en", "jp", "zh", compared exactly); null for any
    /// other code.
    const std::string* TextFor(std::string_view code) const;
};

/// The locale texts. When a key repeats, the first row wins.
class LocaleDataContainer : public BaseContainer<LocaleData> {
public:
    static constexpr const char* kTableName = "LocaleDataContainer";

    /// The first row whose LocaleKey is `key` (exact comparison).
    const LocaleData* FindByKey(std::string_view key) const;
    /// The text of `key` in language `code`; the empty text for an unknown key or code.
    /// Never fails.
    const std::string& GetLocaleText(std::string_view key, std::string_view code) const;

    /// Refuses a table without the rows "language" and "languageCode".
    void Validate(const TableOrigin& origin) const;
};

}  // namespace Gravewick
