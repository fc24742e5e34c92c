#pragma once

#include <array>

#include "engine/util/enum_names.h"

namespace engine {

/// Easing curves: each maps linear progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1.
/// The Back curves overshoot (below 0 or above 1) in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease of a tween that does not choose one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

constexpr auto EnumNames(Ease) {
    return std::to_array<EnumName<Ease>>({
        {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
        {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
        {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
        {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
        {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
        {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
        {Ease::InOutQuart, "InOutQuart"},   {Ease::InExpo, "InExpo"},
        {Ease::OutExpo, "OutExpo"},         {Ease::InOutExpo, "InOutExpo"},
        {Ease::InCirc, "InCirc"},           {Ease::OutCirc, "OutCirc"},
        {Ease::InOutCirc, "InOutCirc"},     {Ease::InBack, "InBack"},
        {Ease::OutBack, "OutBack"},         {Ease::InOutBack, "InOutBack"},
        {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
        {Ease::InOutBounce, "InOutBounce"},
    });
}

/// Eased progress for linear progress `t`; t is clamped to [0, 1] and the ends are exact.
float Evaluate(Ease ease, float t);

}  // namespace engine
