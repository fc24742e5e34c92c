// Every interface text the locale table fills fits its frame in each of the four languages:
// the templates' rectangles are resolved as the layout does on a 1920 × 1080 screen, and each
// text is laid out with the game's own font at its template size.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/rich_text.h"

namespace {

using nlohmann::json;

struct Vec {
    float x = 0, y = 0;
};

Vec ReadVec(const json& rect, const char* key, Vec fallback) {
    if (!rect.contains(key))
        return fallback;
    return {rect[key][0].get<float>(), rect[key][1].get<float>()};
}

// The rectangle's size inside a parent of `parent` size, as RectTransform lays it out.
Vec SizeIn(const json& object, Vec parent) {
    if (!object.contains("rect"))
        return {100, 100};
    const json& r = object["rect"];
    Vec min = ReadVec(r, "anchorMin", {0.5f, 0.5f}), max = ReadVec(r, "anchorMax", min);
    if (r.contains("anchor"))
        min = max = ReadVec(r, "anchor", {});
    Vec delta = ReadVec(r, "size", {100, 100});
    if (r.contains("offsetMin") || r.contains("offsetMax")) {
        const Vec lo = ReadVec(r, "offsetMin", {}), hi = ReadVec(r, "offsetMax", {});
        delta = {hi.x - lo.x, hi.y - lo.y};
    }
    return {(max.x - min.x) * parent.x + delta.x, (max.y - min.y) * parent.y + delta.y};
}

const json* ComponentOf(const json& object, std::string_view type) {
    if (object.contains("components"))
        for (const json& c : object["components"])
            if (c.value("type", "") == type)
                return &c;
    return nullptr;
}

struct PlacedText {
    std::string file, path;  // the object's path of names inside the file
    const json* text;        // its Text component
    std::string key;         // the LocaleGetter's key, if any
    Vec size;
};

void Collect(const std::string& file, const json& object, const std::string& parentPath, Vec parent,
             std::vector<PlacedText>& out) {
    const std::string path = parentPath + "/" + object.value("name", "?");
    // A root with a Canvas, or with no rectangle, spans the reference screen.
    const Vec size = ComponentOf(object, "Canvas") || !object.contains("rect")
                         ? (parentPath.empty() ? Vec{1920, 1080} : SizeIn(object, parent))
                         : SizeIn(object, parent);
    if (const json* text = ComponentOf(object, "Text")) {
        const json* getter = ComponentOf(object, "LocaleGetter");
        out.push_back({file, path, text, getter ? getter->value("Key", "") : "", size});
    }
    if (object.contains("children"))
        for (const json& child : object["children"])
            Collect(file, child, path, size, out);
}

json ReadJson(const std::string& relative) {
    std::ifstream in(std::string(GRAVEWICK_SOURCE_DIR) + "/assets/" + relative);
    EXPECT_TRUE(in) << relative;
    return json::parse(in);
}

std::vector<PlacedText> TextsOf(const std::string& file, const json& document) {
    std::vector<PlacedText> out;
    if (document.contains("objects"))
        for (const json& o : document["objects"])
            Collect(file, o, "", {1920, 1080}, out);
    else
        Collect(file, document, "", {1920, 1080}, out);
    return out;
}

const char* const kLanguages[] = {"Korean", "English", "Japanese", "Chinese"};

// Placeholders take two digits: counts and seconds of a stage stay below 100.
std::string Filled(std::string text) {
    for (int i = 0; i < 4; ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.replace(at, mark.size(), "99");
    }
    return text;
}

class TextsFit : public ::testing::Test {
protected:
    TextsFit() {
        const json table = ReadJson("builtin/Container/LocaleDataContainer.json");
        for (const json& row : table["ListItem"])
            rows[row["LocaleKey"].get<std::string>()] = row;
    }

    // The reason `shown` does not fit `placed`, or "" when it does.
    std::string Overflow(const PlacedText& placed, const std::string& shown) {
        const json& t = *placed.text;
        const float size = t.value("size", 32.0f);
        engine::Font& font = fonts.Get(static_cast<int>(size));
        engine::TextLayoutOptions o;
        o.width = placed.size.x;
        o.height = placed.size.y;
        o.wrap = t.value("wrap", true);
        o.lineSpacing = t.value("lineSpacing", 1.0f);
        engine::RichText parsed;
        engine::ParseRichText(shown, engine::Color{1, 1, 1, 1}, t.value("richText", true), parsed);
        engine::TextLayoutResult layout;
        engine::LayOutText(font, parsed.characters, parsed.colors, o, layout);
        // A line's box is about 1.45 em tall while its letters take about one: the last line's
        // box may hang out of the frame by the difference without a letter leaving it.
        const float gap = std::max(0.0f, font.lineSkip() - static_cast<float>(font.pixelSize()));
        if (layout.extent.y > placed.size.y + gap + 0.5f || layout.extent.x > placed.size.x + 0.5f)
            return std::to_string(static_cast<int>(layout.extent.x)) + "x" +
                   std::to_string(static_cast<int>(layout.extent.y)) + " in a frame of " +
                   std::to_string(static_cast<int>(placed.size.x)) + "x" +
                   std::to_string(static_cast<int>(placed.size.y));
        return "";
    }

    void ExpectFits(const PlacedText& placed, const std::string& key) {
        const auto row = rows.find(key);
        ASSERT_NE(row, rows.end()) << placed.file << placed.path << ": no locale row " << key;
        for (const char* language : kLanguages) {
            const std::string shown = Filled(row->second.value(language, ""));
            if (shown.empty())
                continue;
            const std::string overflow = Overflow(placed, shown);
            EXPECT_EQ(overflow, "") << placed.file << placed.path << " with " << key << " in "
                                    << language << ": \"" << shown << "\"";
        }
    }

    engine::FontLibrary fonts;
    std::map<std::string, json> rows;
};

const char* const kInterfaceFiles[] = {
    "bundles/game/ui/tutorial.json",
    "bundles/game/ui/clear_panel.json",
    "bundles/game/ui/fail_panel.json",
    "bundles/game/ui/pause_panel.json",
    "bundles/game/ui/hud.json",
    "bundles/game/ui/mission_item.json",
    "bundles/lobby/scene.json",
    "bundles/lobby/ui/mission_line.json",
    "bundles/lobby/ui/island.json",
    "bundles/splash/scene.json",
    "builtin/popup/Window.json",
    "bundles/lobby/ui/mail_panel.json",
    "bundles/lobby/ui/mail_item.json",
    "bundles/lobby/ui/option_panel.json",
    "bundles/lobby/ui/language_panel.json",
    "bundles/lobby/ui/credit_panel.json",
    "bundles/lobby/ui/character_card.json",
    "bundles/lobby/ui/character_panel.json",
    "bundles/lobby/ui/costume_item.json",
    "bundles/lobby/ui/costume_panel.json",
    "bundles/lobby/ui/attendance_panel.json",
    "bundles/lobby/ui/attendance_day.json",
    "bundles/lobby/ui/story_panel.json",
    "bundles/lobby/ui/story_item.json",
    "bundles/lobby/ui/test_panel.json",
};

TEST_F(TextsFit, EveryFixedLocaleTextFitsInEveryLanguage) {
    int checked = 0;
    for (const char* file : kInterfaceFiles) {
        const json document = ReadJson(file);  // the texts point into it
        for (const PlacedText& placed : TextsOf(file, document))
            if (!placed.key.empty()) {
                ExpectFits(placed, placed.key);
                ++checked;
            }
    }
    EXPECT_GT(checked, 20) << "the templates' texts were not found";
}

// Texts whose key the game chooses while it runs, with every key it may choose.
TEST_F(TextsFit, TextsFilledWhilePlayingFitWithEveryKeyTheyShow) {
    struct Family {
        const char* file;
        const char* pathEnd;  // the object, by the end of its path
        std::function<bool(const std::string&)> shows;
    };
    const auto prefix = [](std::string p) {
        return [p](const std::string& key) { return key.rfind(p, 0) == 0; };
    };
    const auto oneOf = [](std::vector<std::string> keys) {
        return [keys](const std::string& key) {
            return std::find(keys.begin(), keys.end(), key) != keys.end();
        };
    };
    const Family families[] = {
        {"bundles/game/ui/mission_item.json", "/MissionItem/Text", prefix("mission.")},
        {"bundles/lobby/ui/mission_line.json", "/Mission/Text", prefix("mission.")},
        {"builtin/popup/Window.json", "/Panel/Contents",
         [](const std::string& key) {
             return (key.rfind("popup.", 0) == 0 && !key.ends_with(".yes") &&
                     !key.ends_with(".no") && key != "popup.confirm") ||
                    key.rfind("mail.", 0) == 0;
         }},
        // Mail titles of the game's own rewards, and the type texts.
        {"bundles/lobby/ui/mail_item.json", "/MailItem/Name",
         oneOf({"mailReward.attendance", "mailReward.adsReward"})},
        {"bundles/lobby/ui/mail_item.json", "/MailItem/Type",
         oneOf({"mailReward.fish", "mailReward.jewel"})},
        {"bundles/lobby/ui/character_card.json", "/CharacterCard/Name/Text",
         oneOf({"character.angler", "character.baseballBoy", "character.nurse", "character.idol"})},
        // Story titles on the list.
        {"bundles/lobby/ui/story_item.json", "/Title",
         [](const std::string& key) {
             return key.rfind("scenario.", 0) == 0 && key.ends_with(".title");
         }},
    };
    for (const Family& family : families) {
        int found = 0;
        const json document = ReadJson(family.file);
        for (const PlacedText& placed : TextsOf(family.file, document)) {
            if (!placed.path.ends_with(family.pathEnd))
                continue;
            ++found;
            for (const auto& [key, row] : rows)
                if (family.shows(key))
                    ExpectFits(placed, key);
        }
        EXPECT_GT(found, 0) << family.file << ": no text at ..." << family.pathEnd;
    }
}

}  // namespace
