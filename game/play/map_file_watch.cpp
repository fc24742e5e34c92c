/*
 * Compares stamps first and text second: Changed must see the same new stamp on two looks in a row
 * before it reads, and the taken stamp moves on only after a good read, so a failed one is tried
 * again.
 */
#include "game/play/map_file_watch.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Gravewick {

MapFileWatch::MapFileWatch(std::string path) : path_(std::move(path)) {
    // If the file is missing here the stamp stays -1 and the text empty, so its later appearance
    // counts as a change.
    if (Stamp(time_, size_)) {
        std::ifstream in(path_, std::ios::binary);
        text_.assign(std::istreambuf_iterator<char>(in), {});
    }
}

bool MapFileWatch::Stamp(int64_t& time, int64_t& size) const {
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(path_, ec);
    if (ec)
        return false;
    const auto bytes = std::filesystem::file_size(path_, ec);
    if (ec)
        return false;
    time = static_cast<int64_t>(when.time_since_epoch().count());
    size = static_cast<int64_t>(bytes);
    return true;
}

std::optional<std::string> MapFileWatch::Changed() {
    int64_t time = 0, size = 0;
    if (!Stamp(time, size) || (time == time_ && size == size_))
        return std::nullopt;
    // Sizes 50, 0, 60, 60 on successive looks: only the last one reads.
    if (time != settlingTime_ || size != settlingSize_) {
        settlingTime_ = time;
        settlingSize_ = size;
        return std::nullopt;
    }
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text(std::istreambuf_iterator<char>(in), {});
    // An editor truncates before it writes: an empty file is a save still under way.
    if ((!in.good() && !in.eof()) || text.empty())
        return std::nullopt;
    // Stored before the texts are compared, so a save with unchanged text is not read again on
    // every later look.
    time_ = time;
    size_ = size;
    if (text == text_)
        return std::nullopt;
    text_ = std::move(text);
    return text_;
}

}  // namespace Gravewick
