#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "engine/util/json_fields.h"

namespace Gravewick::Save {

/// File "Option": the player's sound switches and interface language.
struct OptionSaveData {
    bool Abs = false;                         ///< stored only; nothing reads or changes it
    bool BGM = false;                         ///< background music on
    bool Effect = false;                      ///< sound effects on
    std::optional<std::string> LanguageCode;  ///< "ko", "en", "jp" or "zh"

    /// Changes the switches of an existing record in place (the options screen uses it).
    class Builder {
    public:
        explicit Builder(OptionSaveData& optionSaveData) : data_(optionSaveData) {}
        Builder& SetAbs(bool abs);
        Builder& SetBGM(bool sound);
        Builder& SetEffect(bool vibrate);
        /// The wrapped record itself, not a copy.
        OptionSaveData& Build() { return data_; }

    private:
        OptionSaveData& data_;
    };

    static constexpr auto Fields() {
        using R = OptionSaveData;
        return std::tuple{engine::Field{"Abs", &R::Abs}, engine::Field{"BGM", &R::BGM},
                          engine::Field{"Effect", &R::Effect},
                          engine::Field{"LanguageCode", &R::LanguageCode}};
    }
    friend bool operator==(const OptionSaveData&, const OptionSaveData&) = default;
};

}  // namespace Gravewick::Save
