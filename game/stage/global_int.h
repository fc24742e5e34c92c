#pragma once

#include <string>
#include <tuple>

#include "engine/util/json_fields.h"

namespace Gravewick {

/// A named integer asset ({"key": …, "value": …}); nothing in play reads it.
struct GlobalInt {
    std::string key;
    int value = 0;

    static constexpr auto Fields() {
        return std::tuple{engine::Field{"key", &GlobalInt::key},
                          engine::Field{"value", &GlobalInt::value}};
    }
};

}  // namespace Gravewick
