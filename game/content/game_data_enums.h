/*
 * Defines the numbered enumerations of the content and, for each, an EnumNames overload that pairs
 * its values with their text names. The overloads take an enum value only to be selected by its
 * type; the value itself is not read. A new enumerator therefore needs an entry in the matching
 * list as well.
 */
#pragma once

#include <array>

#include "engine/util/enum_names.h"

// The enumerations stored in tables and save files (EntityType, of the stage world, is in
// game/stage/entity_type.h). Their numbers are part of the content and
// save formats; rows may write a value by number or by name.

namespace Gravewick {

// The values double as row positions in the character table, so they must stay contiguous from 0.
// Adding a character also means raising kCharacterCount, which the table checks use.
enum class CharacterType { Angler = 0, BaseballBoy = 1, Nurse = 2, Idol = 3 };
enum class RewardType { None = 0, Fish = 1, Jewel = 2, Character = 3, Costume = 4, Scenario = 5 };
// Has the same names and numbers as RewardType but is a separate type, so the compiler keeps the
// two from being mixed without a cast.
enum class EventReward { None = 0, Fish = 1, Jewel = 2, Character = 3, Costume = 4, Scenario = 5 };
// Numbered differently from RewardType, so a cast between them changes the meaning:
// RewardType::Fish is 1, which here is Jewel.
enum class AbsRewardType { Fish = 0, Jewel = 1 };
enum class ScenarioType { Character = 0, Stage = 1 };
enum class EventType { Enter = 0, Clear = 1 };
enum class SoundType { BGM = 0, Effect = 1 };
// The spelling BallonUsed is repeated in the name list below, and rows may use that text, so
// renaming it affects content.
enum class MissionType {
    Character = 0,
    TimeAttack = 1,
    GameClear = 2,
    BallonUsed = 3,
    KnifeUsed = 4
};

/// Number of playable characters; CharacterType values run 0 .. kCharacterCount - 1.
inline constexpr int kCharacterCount = 4;

constexpr auto EnumNames(CharacterType) {
    using E = CharacterType;
    // to_array takes the length from the list, so a forgotten enumerator causes no size mismatch
    // here.
    return std::to_array<engine::EnumName<E>>({{E::Angler, "Angler"},
                                               {E::BaseballBoy, "BaseballBoy"},
                                               {E::Nurse, "Nurse"},
                                               {E::Idol, "Idol"}});
}

constexpr auto EnumNames(RewardType) {
    using E = RewardType;
    // The same text can stand for different numbers in different enumerations: "Character" is 3
    // here but 0 in ScenarioType and MissionType.
    return std::to_array<engine::EnumName<E>>({{E::None, "None"},
                                               {E::Fish, "Fish"},
                                               {E::Jewel, "Jewel"},
                                               {E::Character, "Character"},
                                               {E::Costume, "Costume"},
                                               {E::Scenario, "Scenario"}});
}

constexpr auto EnumNames(EventReward) {
    using E = EventReward;
    return std::to_array<engine::EnumName<E>>({{E::None, "None"},
                                               {E::Fish, "Fish"},
                                               {E::Jewel, "Jewel"},
                                               {E::Character, "Character"},
                                               {E::Costume, "Costume"},
                                               {E::Scenario, "Scenario"}});
}

constexpr auto EnumNames(AbsRewardType) {
    using E = AbsRewardType;
    return std::to_array<engine::EnumName<E>>({{E::Fish, "Fish"}, {E::Jewel, "Jewel"}});
}

constexpr auto EnumNames(ScenarioType) {
    using E = ScenarioType;
    return std::to_array<engine::EnumName<E>>({{E::Character, "Character"}, {E::Stage, "Stage"}});
}

constexpr auto EnumNames(EventType) {
    using E = EventType;
    return std::to_array<engine::EnumName<E>>({{E::Enter, "Enter"}, {E::Clear, "Clear"}});
}

constexpr auto EnumNames(SoundType) {
    using E = SoundType;
    return std::to_array<engine::EnumName<E>>({{E::BGM, "BGM"}, {E::Effect, "Effect"}});
}

constexpr auto EnumNames(MissionType) {
    using E = MissionType;
    return std::to_array<engine::EnumName<E>>({{E::Character, "Character"},
                                               {E::TimeAttack, "TimeAttack"},
                                               {E::GameClear, "GameClear"},
                                               {E::BallonUsed, "BallonUsed"},
                                               {E::KnifeUsed, "KnifeUsed"}});
}

}  // namespace Gravewick
