/*
 * Turns a text of timed commands into single input events sorted by frame, and replays them into
 * an Input. Parsing does all the checking and expands compound commands such as a drag into one
 * event per frame, so Feed only has to look up a frame and push what it finds. The first bad line
 * throws, and no partly read script is returned. For a frame to see its events, Feed must run
 * before that frame's Input::BeginFrame.
 */
#include "engine/core/input_script.h"

#include <cmath>
#include <sstream>

#include "engine/core/asset_source.h"

namespace engine {

InputScript InputScript::Load(const std::string& path) {
    auto text = ReadFileBytes(path);
    if (!text)
        throw std::runtime_error("cannot read input script " + path);
    return Parse(*text, path);
}

InputScript InputScript::Parse(const std::string& text, const std::string& origin,
                               int screenHeight) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    const float h = static_cast<float>(screenHeight);
    // Scripts measure y from the top and Input from the bottom: with a height of 1080, y 950
    // becomes 130.
    auto flip = [h](float x, float y) { return Vec2{x, h - y}; };
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        int64_t frame = 0;
        std::string verb;
        // A line without a leading number is skipped if it is blank, or was only a comment before
        // the cut above; anything else is an error.
        if (!(in >> frame)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            throw std::runtime_error(origin + ":" + std::to_string(lineNo) +
                                     ": expected a frame number");
        }
        // Throws and so does not return: the code after each fail call may rely on the check
        // having passed.
        auto fail = [&](const std::string& what) {
            throw std::runtime_error(origin + ":" + std::to_string(lineNo) + ": " + what);
        };
        if (frame < 1 || frame > kMaxFrame)
            fail("frames count from 1 to " + std::to_string(kMaxFrame));
        if (!(in >> verb))
            fail("expected a command after the frame number");
        auto point = [&](float& x, float& y) {
            if (!(in >> x >> y))
                fail("\"" + verb + "\" expects x and y");
            // Written as a negated <= so that a NaN, which compares false with everything, would
            // be refused too.
            if (!(std::fabs(x) <= kMaxCoordinate && std::fabs(y) <= kMaxCoordinate))
                fail("\"" + verb + "\": coordinates lie within ±" +
                     std::to_string(static_cast<int>(kMaxCoordinate)));
        };
        if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
            float x, y;
            point(x, y);
            PointerAction a = verb == "down"   ? PointerAction::Down
                              : verb == "move" ? PointerAction::Move
                              : verb == "up"   ? PointerAction::Up
                                               : PointerAction::Cancel;
            // The multimap keeps events of equal frame in the order they were inserted, so
            // commands for one frame replay in file order.
            script.events_.insert({frame, {Event::Kind::Pointer, a, Key::Escape, flip(x, y)}});
        } else if (verb == "tap") {
            float x, y;
            point(x, y);
            script.events_.insert(
                {frame, {Event::Kind::Pointer, PointerAction::Down, Key::Escape, flip(x, y)}});
            if (frame + 1 > kMaxFrame)
                fail("\"tap\" releases after frame " + std::to_string(kMaxFrame));
            script.events_.insert(
                {frame + 1, {Event::Kind::Pointer, PointerAction::Up, Key::Escape, flip(x, y)}});
        } else if (verb == "drag") {
            float x0, y0, x1, y1;
            int steps = 0;
            point(x0, y0);
            point(x1, y1);
            if (!(in >> steps) || steps < 1)
                fail("\"drag\" expects x0 y0 x1 y1 and a frame count of at least 1");
            if (steps > kMaxDragFrames)
                fail("\"drag\" lasts at most " + std::to_string(kMaxDragFrames) + " frames");
            // The sum is made in 64 bits from values already bounded above, so it cannot overflow.
            if (frame + steps + 1 > kMaxFrame)
                fail("\"drag\" ends after frame " + std::to_string(kMaxFrame));
            script.events_.insert(
                {frame, {Event::Kind::Pointer, PointerAction::Down, Key::Escape, flip(x0, y0)}});
            // Steps run from 1 to steps, so the last Move lands on the end point before the Up.
            // For "30 drag 400 700 200 800 10" the Down is in frame 30, the Moves in 31 to 40 and
            // the Up in 41; step 5 has t = 0.5 and gives (300, 750), stored as (300, 330) on a
            // screen 1080 high.
            for (int s = 1; s <= steps; ++s) {
                const float t = static_cast<float>(s) / static_cast<float>(steps);
                script.events_.insert({frame + s,
                                       {Event::Kind::Pointer, PointerAction::Move, Key::Escape,
                                        flip(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)}});
            }
            script.events_.insert(
                {frame + steps + 1,
                 {Event::Kind::Pointer, PointerAction::Up, Key::Escape, flip(x1, y1)}});
        } else if (verb == "key") {
            std::string name;
            in >> name;
            // Key::Count stands for "no such key" here. A missing name stays empty and ends there
            // too, so it never reaches Input, whose key array has no slot for Count.
            Key k = name == "escape" || name == "back" ? Key::Escape
                    : name == "space"                  ? Key::Space
                    : name == "return"                 ? Key::Return
                                                       : Key::Count;
            if (k == Key::Count)
                fail("unknown key \"" + name + "\" (escape, space, return)");
            // The action and position are fillers: Feed reads only the key of a Key event.
            script.events_.insert({frame, {Event::Kind::Key, PointerAction::Down, k, {}}});
        } else if (verb == "focus") {
            std::string which;
            in >> which;
            if (which != "out" && which != "in")
                fail("\"focus\" expects out or in");
            const auto kind = which == "out" ? Event::Kind::FocusOut : Event::Kind::FocusIn;
            script.events_.insert({frame, {kind, PointerAction::Down, Key::Escape, {}}});
        } else {
            fail("unknown command \"" + verb + "\"");
        }
        // Leftover words are an error, so one argument too many is reported instead of ignored.
        std::string rest;
        if (in >> rest)
            fail("unexpected \"" + rest + "\"");
    }
    return script;
}

// A frame without events gives an empty range and pushes nothing. The script is not changed, so
// the same one can be replayed.
void InputScript::Feed(int64_t frame, Input& input) const {
    auto [begin, end] = events_.equal_range(frame);
    for (auto it = begin; it != end; ++it) {
        const Event& e = it->second;
        switch (e.kind) {
            case Event::Kind::Pointer:
                input.PushPointer(e.action, e.position);
                break;
            case Event::Kind::Key:
                input.PushKey(e.k);
                break;
            case Event::Kind::FocusOut:
            case Event::Kind::FocusIn:
                input.PushFocus(e.kind == Event::Kind::FocusIn);
                break;
        }
    }
}

}  // namespace engine
