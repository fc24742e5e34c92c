/*
 * Judges a clear from plain facts and keeps its result in the save record. RecordStageClear
 * overwrites a stage's stored result whole, so missions achieved earlier survive only if
 * JudgeMissions has merged them in first, using the result FindStageClear returns.
 */
#include "game/play/mission_judge.h"

#include <utility>

#include "game/content/mission_data.h"

namespace Gravewick {

bool MissionCheck(MissionType missionType, int value, const ClearFacts& facts) {
    switch (missionType) {
        case MissionType::Character:
            return value == facts.character;
        case MissionType::TimeAttack:
            // The limit is inclusive: for a value of 30, 30.0 s left passes and 29.9 s fails.
            return facts.gameTime >= static_cast<float>(value);
        case MissionType::GameClear:
            return true;
        case MissionType::BallonUsed:
            // The number used is worked out from what is left: 5 allowed and 3 left is 2 used,
            // which meets a value of 2 but not 1.
            return facts.balloonAllowance - facts.balloonsLeft <= value;
        case MissionType::KnifeUsed:
            return facts.knifeAllowance - facts.knivesLeft <= value;
    }
    return false;
}

std::array<bool, 3> JudgeMissions(const MissionData& row, const ClearFacts& facts,
                                  const Gravewick::Save::StageClear* earlier) {
    const std::array<std::pair<MissionType, int>, 3> pairs{
        std::pair{row.MissionType_0, row.MssionValue_0},
        std::pair{row.MissionType_1, row.MssionValue_1},
        std::pair{row.MissionType_2, row.MssionValue_2}};
    std::array<bool, 3> success{};
    for (size_t i = 0; i < pairs.size(); ++i) {
        // A stored result may have no mission list or a short one; the missing entries count as
        // not achieved.
        const bool before =
            earlier && earlier->Mission && i < earlier->Mission->size() && (*earlier->Mission)[i];
        success[i] = MissionCheck(pairs[i].first, pairs[i].second, facts) || before;
    }
    return success;
}

// The pointer reaches into the record's own list, so it must not be kept across a
// RecordStageClear, which may overwrite or move the entry.
const Gravewick::Save::StageClear* FindStageClear(const Gravewick::Save::StageSaveData& record,
                                                  int stageId) {
    if (!record.StageClears)
        return nullptr;
    for (const auto& clear : *record.StageClears)
        if (clear.StageID == stageId)
            return &clear;
    return nullptr;
}

void RecordStageClear(Gravewick::Save::StageSaveData& record, Gravewick::Save::StageClear clear) {
    if (!record.StageClears)
        record.StageClears.emplace();
    for (auto& stored : *record.StageClears) {
        if (stored.StageID == clear.StageID) {
            stored = std::move(clear);
            return;
        }
    }
    record.StageClears->push_back(std::move(clear));
}

int CountStars(const std::array<bool, 3>& missions) {
    int n = 0;
    for (bool m : missions)
        n += m;
    return n;
}

}  // namespace Gravewick
