/*
 * Setters that edit the wrapped record directly and return the builder for chaining; saving the
 * record to its file remains the caller's job.
 */
#include "game/save/option_save_data.h"

namespace Gravewick::Save {

OptionSaveData::Builder& OptionSaveData::Builder::SetAbs(bool abs) {
    data_.Abs = abs;
    return *this;
}

OptionSaveData::Builder& OptionSaveData::Builder::SetBGM(bool sound) {
    data_.BGM = sound;
    return *this;
}

OptionSaveData::Builder& OptionSaveData::Builder::SetEffect(bool vibrate) {
    data_.Effect = vibrate;
    return *this;
}

}  // namespace Gravewick::Save
