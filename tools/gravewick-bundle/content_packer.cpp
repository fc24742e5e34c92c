/*
 * Turns a content folder into one archive per bundle and a manifest, first checking everything and
 * then writing. The checks share one list of problems, so a single run reports as many as it can,
 * and nothing is written while the list has entries. Their order matters: the scan builds the file
 * trees, reading the tables fills the typed slots and gathers asset references, and those
 * references decide how the remaining JSON files are checked. Rules between tables come last.
 * Writing renders pictures and sounds, reuses archives whose inputs have not changed, and stops at
 * the first failure.
 */
#include "tools/gravewick-bundle/content_packer.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/content/bundle_archive_writer.h"
#include "engine/content/bundle_entry_name.h"
#include "engine/content/bundle_error.h"
#include "engine/content/sound_recipe.h"
#include "engine/core/asset_source.h"
#include "engine/util/composite_format.h"
#include "engine/util/format_error.h"
#include "engine/util/sha256.h"
#include "game/content/abs_reward_data.h"
#include "game/content/attendance_data.h"
#include "game/content/character_data.h"
#include "game/content/character_skin_data.h"
#include "game/content/effect_data.h"
#include "game/content/entity_data.h"
#include "game/content/game_keys.h"
#include "game/content/locale_data.h"
#include "game/content/locale_format.h"
#include "game/content/mail_icon_data.h"
#include "game/content/mission_data.h"
#include "game/content/scenario_data.h"
#include "game/content/scenario_event_data.h"
#include "game/content/scenario_talk_data.h"
#include "game/content/sound_data.h"
#include "game/content/stage_data.h"
#include "game/content/table_reader.h"
#include "game/play/mission_rules.h"
#include "game/stage/map_reader.h"
#include "tools/gravewick-bundle/run_program.h"
#include "tools/gravewick-bundle/template_check.h"

using namespace Gravewick;

namespace fs = std::filesystem;

namespace {

// Two problems give "2 problem(s) in the content:" followed by two indented lines.
std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text = std::to_string(problems.size()) + " problem(s) in the content:";
    for (const auto& p : problems)
        text += "\n  " + p;
    return text;
}

// The length is compared first because s.size() - suffix.size() would wrap around for a string
// shorter than the suffix.
bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix.data(), suffix.size()) == 0;
}

// The kind settles what goes into the archive: Copy and Json files keep their bytes, an Svg
// becomes a PNG and a Sound becomes a WAV. Json and Sound files are also read by CheckJsonFiles
// before anything is packed.
enum class FileKind { Copy, Svg, Sound, Json };

// References are looked up by entry, while tables and problem keys use source. The two differ just
// for the kinds that are rendered.
struct SourceFile {
    fs::path file;       ///< on disk
    std::string source;  ///< path inside its folder, as authored
    std::string entry;   ///< path inside the archive
    FileKind kind = FileKind::Copy;
};

// byEntry holds indexes into files, so files must keep its order and length once the index is
// built.
struct Tree {
    std::string name;
    fs::path dir;
    std::vector<SourceFile> files;  ///< sorted by source path
    std::map<std::string, size_t> byEntry;
};

// A reference met while a table is parsed. It is kept for later because its target may be in any
// tree, and use decides which set CheckReferences puts it in.
struct Reference {
    engine::AssetRef ref;
    std::string where;
    AssetUse use;
};

// Where the model manager reads each shared table from.
const std::map<std::string, std::string> kTableHomes = {
    {"AttendanceDataContainer", "builtin"},     {"AbsRewardDataContainer", "builtin"},
    {"LocaleDataContainer", "builtin"},         {"EffectDataContainer", "builtin"},
    {"MailIconDataContainer", "builtin"},       {"SoundDataContainer", "audio"},
    {"CharacterSkinDataContainer", "costuome"}, {"CharacterDataContainer", "character"},
    {"ScenarioEventDataContainer", "scenario"}, {"ScenarioTalkDataContainer", "scenario"},
    {"ScenarioDataContainer", "scenario"},      {"StageDataContainer", "stage"},
    {"MissionDataContainer", "stage"},
};

// Holds the state of one pack. The trees, references and problems pile up and are not reset, so an
// instance is meant for a single Run.
class Packer {
public:
    Packer(fs::path source, fs::path out, const PackOptions& options)
        : source_(std::move(source)), out_(std::move(out)), options_(options) {}

    // Throws PackError with all gathered problems, or returns the manifest of what is now in the
    // output folder.
    engine::BundleManifest Run() {
        // This ends the run at once instead of adding a problem, because the directory iterators
        // in Scan throw on a folder that does not exist.
        if (!fs::is_directory(source_ / "builtin") || !fs::is_directory(source_ / "bundles"))
            throw PackError({source_.string() + ": not a content folder (needs builtin/ and "
                                                "bundles/)"});
        // Each step feeds the next: the trees are needed to find tables, the tables produce the
        // references, and the references tell CheckJsonFiles which files are maps or templates.
        Scan();
        ReadTables();
        CheckReferences();
        CheckJsonFiles();
        if (options_.checkGameRules)
            CheckGameRules();
        // The last point at which a content problem can stop the pack before Write creates folders
        // or starts the rasteriser.
        if (!problems_.empty())
            throw PackError(problems_);
        return Write();
    }

private:
    void Problem(std::string p) { problems_.push_back(std::move(p)); }

    // Looks both ways: whatever lies under bundles/ must be a known bundle, and each known bundle
    // must be there. A missing one gets no tree, but its problem stops the run before Write asks
    // for that tree.
    void Scan() {
        trees_["builtin"] = ScanTree("builtin", source_ / "builtin");
        std::set<std::string> known(std::begin(kBundleNames), std::end(kBundleNames));
        for (const auto& d : fs::directory_iterator(source_ / "bundles")) {
            const std::string name = d.path().filename().string();
            if (name.starts_with("."))
                continue;
            // A loose file fails this test too, even when it bears the name of a bundle.
            if (!d.is_directory() || !known.count(name))
                Problem((source_ / "bundles" / name).string() +
                        ": not one of the game's bundles (splash, scenario, lobby, audio, "
                        "costuome, character, game, stage)");
        }
        for (const char* name : kBundleNames) {
            const fs::path dir = source_ / "bundles" / name;
            if (!fs::is_directory(dir))
                Problem(dir.string() + ": the bundle folder is missing");
            else
                trees_[name] = ScanTree(name, dir);
        }
    }

    Tree ScanTree(const std::string& name, const fs::path& dir) {
        Tree tree{name, dir, {}, {}};
        // The iterator is written out because skipping a hidden folder needs
        // disable_recursion_pending, which a range-based loop does not offer.
        for (auto it = fs::recursive_directory_iterator(dir);
             it != fs::recursive_directory_iterator(); ++it) {
            const std::string base = it->path().filename().string();
            if (base.starts_with(".")) {
                // Skipping the entry alone would not be enough: the iterator would still descend
                // into a folder such as .git and list its contents.
                if (it->is_directory())
                    it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file())
                continue;
            SourceFile f;
            f.file = it->path();
            f.source = fs::relative(it->path(), dir).generic_string();
            f.entry = f.source;
            // ".sound.json" has to be tested before ".json", which it also ends with. For example
            // "sfx/pop.sound.json" loses its last 11 characters and is packed as "sfx/pop.wav",
            // and "icon.svg" loses 4 and becomes "icon.png".
            if (EndsWith(f.source, ".svg")) {
                f.kind = FileKind::Svg;
                f.entry = f.source.substr(0, f.source.size() - 4) + ".png";
            } else if (EndsWith(f.source, ".sound.json")) {
                f.kind = FileKind::Sound;
                f.entry = f.source.substr(0, f.source.size() - 11) + ".wav";
            } else if (EndsWith(f.source, ".json")) {
                f.kind = FileKind::Json;
            }
            // The archive name is what gets judged, not the path on disk. The file still joins the
            // tree, so references to it do not raise a second problem.
            if (const std::string why = engine::UnsafeEntryNameReason(f.entry); !why.empty())
                Problem(f.file.string() + ": cannot be packed (" + why + ")");
            tree.files.push_back(std::move(f));
        }
        // Directory iteration has no set order. Sorting gives the archive entries, the problems
        // and InputsDigest the same order on each run.
        std::sort(tree.files.begin(), tree.files.end(),
                  [](const SourceFile& a, const SourceFile& b) { return a.source < b.source; });
        for (size_t i = 0; i < tree.files.size(); ++i) {
            // emplace leaves an existing key alone, so the first file in sorted order keeps the
            // name. With "a.png" and "a.svg" in one folder, the second also maps to "a.png" and
            // both are named in the problem.
            auto [it, fresh] = tree.byEntry.emplace(tree.files[i].entry, i);
            if (!fresh)
                Problem(tree.files[i].file.string() + " and " +
                        tree.files[it->second].file.string() + " would both be packed as " + name +
                        ":" + tree.files[i].entry);
        }
        return tree;
    }

    // Searches by archive name, so a reference to "icon.png" finds "icon.svg". Returns null for an
    // unknown bundle as well as an unknown path. The pointer leads into trees_, which is not
    // changed after Scan.
    const SourceFile* Find(const engine::AssetRef& ref) const {
        auto t = trees_.find(ref.bundle);
        if (t == trees_.end())
            return nullptr;
        auto f = t->second.byEntry.find(ref.path);
        return f == t->second.byEntry.end() ? nullptr : &t->second.files[f->second];
    }

    // Gives the text of a file that is packed as it stands. Rendered kinds are refused, since what
    // lies on disk is their source and not the asset the reference names.
    std::string ReadSource(const engine::AssetRef& ref) const {
        const SourceFile* f = Find(ref);
        if (f == nullptr || f->kind == FileKind::Svg || f->kind == FileKind::Sound)
            throw engine::AssetError("asset " + ref.ToString() + " not found in " +
                                     source_.string());
        auto bytes = engine::ReadFileBytes(f->file);
        if (!bytes)
            throw engine::AssetError("cannot read " + f->file.string());
        return *bytes;
    }

    // Parses one table into its slot and records the references met on the way. On failure the
    // slot stays null, which is why the later rules test each slot before using it.
    template <class T>
    void ReadTable(const Tree& tree, const SourceFile& f, std::shared_ptr<const T>& slot) {
        const engine::AssetRef ref{tree.name, f.source};
        TableReadOptions options;
        options.readText = [this](const engine::AssetRef& r) { return ReadSource(r); };
        // The recorded text starts with the table's name; CheckReferences relies on that prefix to
        // tell stage maps from other documents.
        options.onReference = [this, ref](const engine::AssetRef& r, const std::string& where,
                                          AssetUse use) {
            references_.push_back(
                {r, std::string(T::kTableName) + " (" + ref.ToString() + ") " + where, use});
        };
        try {
            slot = std::make_shared<const T>(ParseTable<T>(ReadSource(ref), ref, options));
            tableFiles_.insert(ref.ToString());
        } catch (const ContentError& e) {
            // A table with bad content is still marked as a table file, so CheckJsonFiles does not
            // go on to examine it as a possible template.
            Problem(e.what());
            tableFiles_.insert(ref.ToString());
        } catch (const engine::AssetError& e) {
            Problem(e.what());
        }
    }

    // Reads table `name` from `f`; false when no table has that name.
    bool Dispatch(const std::string& name, const Tree& tree, const SourceFile& f) {
// #Table turns the class name into text, so a table's file name must equal its C++ class name.
// Each use below ties one name to one slot and returns from Dispatch on a match; a new table needs
// a line here.
#define GRAVEWICK_TABLE(Table, slot) \
    if (name == #Table) {            \
        ReadTable(tree, f, slot);    \
        return true;                 \
    }
        GRAVEWICK_TABLE(AttendanceDataContainer, attendance_)
        GRAVEWICK_TABLE(AbsRewardDataContainer, prizes_)
        GRAVEWICK_TABLE(LocaleDataContainer, locale_)
        GRAVEWICK_TABLE(EffectDataContainer, effects_)
        GRAVEWICK_TABLE(MailIconDataContainer, mailIcons_)
        GRAVEWICK_TABLE(SoundDataContainer, sounds_)
        GRAVEWICK_TABLE(CharacterSkinDataContainer, skins_)
        GRAVEWICK_TABLE(CharacterDataContainer, characters_)
        GRAVEWICK_TABLE(ScenarioEventDataContainer, events_)
        GRAVEWICK_TABLE(ScenarioTalkDataContainer, talk_)
        GRAVEWICK_TABLE(ScenarioDataContainer, scenarios_)
        GRAVEWICK_TABLE(StageDataContainer, stages_)
        GRAVEWICK_TABLE(MissionDataContainer, missions_)
        GRAVEWICK_TABLE(EntityDataContainer, entities_)
#undef GRAVEWICK_TABLE
        return false;
    }

    // A builtin table is any JSON file under Container/. In a bundle it must lie at the top of the
    // folder and end in DataContainer.json, so other JSON files there are passed over and left to
    // CheckJsonFiles.
    void ReadTables() {
        std::set<std::string> found;
        for (const auto& [treeName, tree] : trees_) {
            for (const SourceFile& f : tree.files) {
                if (f.kind != FileKind::Json)
                    continue;
                const bool builtin = treeName == "builtin";
                std::string name;
                // Cuts off "Container/" (10 characters) and ".json" (5).
                // "Container/MissionDataContainer.json" has 35 characters, so 20 are kept from
                // position 10: "MissionDataContainer".
                if (builtin && f.source.starts_with("Container/"))
                    name = f.source.substr(10, f.source.size() - 15);
                else if (!builtin && f.source.find('/') == std::string::npos &&
                         EndsWith(f.source, "DataContainer.json"))
                    name = f.source.substr(0, f.source.size() - 5);
                else
                    continue;
                const auto home = kTableHomes.find(name);
                // A table without an entry in kTableHomes, such as EntityDataContainer, is
                // accepted in whichever tree it is found and is not required at all.
                if (home != kTableHomes.end() && home->second != treeName) {
                    Problem(f.file.string() + ": table " + name + " belongs in " +
                            (home->second == "builtin" ? "builtin/Container/"
                                                       : "bundles/" + home->second + "/"));
                    // The misplaced table is not counted as found, so it is also reported missing
                    // unless a copy lies in its proper home.
                    continue;
                }
                if (!Dispatch(name, tree, f))
                    Problem(f.file.string() + ": no table is called " + name);
                // Counted even if parsing failed: the broken table has its own problem and should
                // not be called missing as well.
                found.insert(name);
            }
        }
        for (const auto& [name, home] : kTableHomes)
            if (!found.count(name))
                Problem("table " + name + " is missing: the game reads it from " +
                        (home == "builtin" ? "builtin/Container/" + name + ".json"
                                           : "bundles/" + home + "/" + name + ".json"));
    }

    // The bundle is tested first so that trees_[ref.bundle] in the last branch finds an existing
    // tree and does not add an empty one. The path shown there is the packed name, hence the
    // mention of its source.
    void CheckReference(const engine::AssetRef& ref, const std::string& where) {
        if (!trees_.count(ref.bundle))
            Problem(where + ": " + ref.ToString() + " names no bundle of the game");
        else if (Find(ref) == nullptr)
            Problem(where + ": " + ref.ToString() + " does not exist (no " +
                    (trees_[ref.bundle].dir / ref.path).string() + " or its source)");
    }

    // Checks that each reference from a table leads to a file, then sorts the targets by use. Has
    // to run before CheckJsonFiles, which reads these sets.
    void CheckReferences() {
        for (const Reference& r : references_) {
            CheckReference(r.ref, r.where);
            if (r.use == AssetUse::Document)
                documents_.insert(r.ref.ToString());
            // A document named by the stage table is a stage map. It goes into documents_ as well,
            // and CheckJsonFiles looks at stageMaps_ just for files it found there.
            if (r.use == AssetUse::Document && r.where.starts_with(StageDataContainer::kTableName))
                stageMaps_.insert(r.ref.ToString());
            if (r.use == AssetUse::Template)
                templates_.insert(r.ref.ToString());
        }
    }

    // Strings in a template that are written as "bundle:path" of a known bundle name an
    // asset; each must exist.
    void CheckEmbeddedRefs(const nlohmann::json& v, const std::string& where) {
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            // The part before the first colon must be a tree, and there may be no space.
            // "stage:maps/a.json" is therefore checked, while a sentence like "stage: ready" is
            // taken as plain text.
            const size_t colon = s.find(':');
            if (colon == std::string::npos || !trees_.count(s.substr(0, colon)) ||
                s.find(' ') != std::string::npos)
                return;
            try {
                CheckReference(engine::AssetRef::Parse(s), where);
            } catch (const std::invalid_argument& e) {
                // The text looked like a reference but could not be parsed as one; that becomes a
                // problem of this template instead of ending the run.
                Problem(where + ": " + e.what());
            }
        } else if (v.is_array() || v.is_object()) {
            // For an object this visits the values, so member names are not examined.
            for (const auto& child : v)
                CheckEmbeddedRefs(child, where);
        }
    }

    // Sends each JSON file that is not a table down one path: sound recipe, stage map, other
    // document or template. A file that fits none of them needs only to be valid JSON.
    void CheckJsonFiles() {
        for (const auto& [treeName, tree] : trees_) {
            for (const SourceFile& f : tree.files) {
                if (f.kind != FileKind::Json && f.kind != FileKind::Sound)
                    continue;
                // For a Json file the source and archive paths are equal, so this key matches the
                // ones stored from references.
                const engine::AssetRef ref{treeName, f.source};
                const std::string key = ref.ToString();
                if (tableFiles_.count(key))
                    continue;
                auto text = engine::ReadFileBytes(f.file);
                if (!text) {
                    Problem(f.file.string() + ": cannot be read");
                    continue;
                }
                if (f.kind == FileKind::Sound) {
                    try {
                        // The parsed recipe is thrown away; Produce parses it again. Doing it here
                        // reports a bad recipe along with the other problems rather than in the
                        // middle of a pack.
                        engine::ParseSoundRecipe(*text, f.file.string());
                    } catch (const std::runtime_error& e) {
                        Problem(e.what());
                    }
                    continue;
                }
                // With exceptions turned off, a syntax error gives a discarded value, and the loop
                // can carry on to the next file.
                const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
                if (doc.is_discarded()) {
                    Problem(f.file.string() + ": not valid JSON");
                    continue;
                }
                if (documents_.count(key)) {
                    if (stageMaps_.count(key))
                        CheckStageMap(*text, key);
                    continue;
                }
                // The second test catches templates that no table refers to, such as those used
                // just by other templates.
                if (templates_.count(key) || LooksLikeTemplate(doc)) {
                    // References found by the template check come back through the callback, while
                    // its own findings go straight into problems_.
                    CheckTemplateDocument(
                        doc, ref,
                        [this](const engine::AssetRef& nested, const std::string& where) {
                            CheckReference(nested, where);
                        },
                        problems_);
                    CheckEmbeddedRefs(doc, key);
                }
            }
        }
    }

    // The kind of the template a map entity names: from the entity table when the content has
    // one (the root component "Ground", "Rope" or "Gear", else a plain entity; no row, no
    // template), else from the name's prefix ("Ground_", "Rope_", "Gear_").
    std::optional<MapEntityKind> KindOf(std::string_view entity) const {
        if (!entities_) {
            if (entity.starts_with("Ground_"))
                return MapEntityKind::Ground;
            if (entity.starts_with("Rope_"))
                return MapEntityKind::Rope;
            if (entity.starts_with("Gear_"))
                return MapEntityKind::Gear;
            return MapEntityKind::Plain;
        }
        const EntityData* row = entities_->FindByEntityKey(entity);
        if (row == nullptr)
            return std::nullopt;
        // ReadSource throws AssetError when the template is not there; CheckStageMap catches it
        // and reports it under the map's name.
        const nlohmann::json doc =
            nlohmann::json::parse(ReadSource(row->entity.Template), nullptr, false);
        if (auto components = doc.find("components");
            !doc.is_discarded() && components != doc.end() && components->is_array())
            for (const auto& c : *components) {
                // Malformed components are passed over. Of the three special types, the first one
                // in the list decides the kind.
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    continue;
                const std::string& type = c["type"].get_ref<const std::string&>();
                if (type == "Ground")
                    return MapEntityKind::Ground;
                if (type == "Rope")
                    return MapEntityKind::Rope;
                if (type == "Gear")
                    return MapEntityKind::Gear;
            }
        return MapEntityKind::Plain;
    }

    // A stage map must parse and keep the format's rules.
    void CheckStageMap(const std::string& text, const std::string& name) {
        try {
            // The reader asks KindOf about the entities it meets. The map it returns is not
            // needed; what counts is whether it throws.
            ReadPlayableMap(text, name, [this](std::string_view e) { return KindOf(e); });
        } catch (const MapError& e) {
            Problem(e.what());
        } catch (const engine::AssetError& e) {
            Problem(name + ": " + e.what());
        }
    }

    // ---- rules between tables and the game's code -------------------------------------

    bool HasText(std::string_view key) const {
        return locale_ && locale_->FindByKey(key);
    }

    // Checks the text table by itself and against the keys the code uses. Without the table there
    // is nothing to compare, and its absence has already been reported.
    void CheckLocale() {
        if (!locale_)
            return;
        const char* codes[] = {"ko", "en", "jp", "zh"};
        for (size_t i = 0; i < locale_->ListItem.size(); ++i)
            for (const char* code : codes)
                if (locale_->ListItem[i].TextFor(code)->empty())
                    Problem("LocaleDataContainer row " + std::to_string(i) + " \"" +
                            locale_->ListItem[i].LocaleKey + "\": no text for \"" + code + "\"");
        // insert reports false for a key that is already in the set, so each repeat is named but
        // the first row is not.
        std::set<std::string> seen;
        for (size_t i = 0; i < locale_->ListItem.size(); ++i)
            if (!seen.insert(locale_->ListItem[i].LocaleKey).second)
                Problem("LocaleDataContainer row " + std::to_string(i) + ": key \"" +
                        locale_->ListItem[i].LocaleKey +
                        "\" repeats an earlier row (only the first is ever read)");
        for (std::string_view key : kCodeLocaleKeys)
            if (!HasText(key))
                Problem("LocaleDataContainer: the game asks for \"" + std::string(key) +
                        "\", which has no row");
        for (std::string_view key : kFormattedLocaleKeys) {
            for (const char* code : codes) {
                const std::string& text = locale_->GetLocaleText(key, code);
                try {
                    // Formats with a sample value of 7 and compares. "Stage {0}" becomes "Stage 7"
                    // and passes; "Stage" comes back unchanged, so its value would be lost. Empty
                    // cells are left to the first loop.
                    if (!text.empty() && engine::Format(text, 7) == text)
                        Problem("LocaleDataContainer \"" + std::string(key) + "\" (" + code +
                                "): the text has no \"{0}\" for its value");
                } catch (const engine::FormatError& e) {
                    // A text that the formatter rejects is a problem too, and the remaining
                    // languages are still tried.
                    Problem("LocaleDataContainer \"" + std::string(key) + "\" (" + code +
                            "): " + e.what());
                }
            }
        }
        for (const LocaleData& row : locale_->ListItem)
            CheckParticles(row.LocaleKey, row.Korean);
        // This row lets a column name itself: the cell for "en" must hold "en", and likewise for
        // the other codes.
        if (const LocaleData* row = locale_->FindByKey("languageCode"))
            for (const char* code : codes)
                if (*row->TextFor(code) != code)
                    Problem(std::string("LocaleDataContainer \"languageCode\": the cell for \"") +
                            code + "\" must be \"" + code + "\"");
    }

    // A Korean particle written in both forms must be one the game picks; anything else
    // would show its brackets to the player.
    void CheckParticles(const std::string& key, const std::string& korean) {
        // Placeholders are replaced by a Korean word, because which form of a particle is right
        // depends on the syllable before it. "{0}을(를)" becomes that word followed by "을(를)", which
        // ChooseParticles can then settle.
        std::string sample;
        for (size_t i = 0; i < korean.size(); ++i) {
            const size_t close = korean[i] == '{' ? korean.find('}', i) : std::string::npos;
            // The braces must hold one or more digits and nothing else. In "{0}" the first
            // non-digit after the brace is the closing one at index 2, so it is replaced; "{}" and
            // "{name}" are copied as they are.
            if (close != std::string::npos &&
                korean.find_first_not_of("0123456789", i + 1) == close && close > i + 1) {
                sample += "낚시꾼";
                // Moves to the closing brace; the loop's own increment then steps past it.
                i = close;
            } else {
                sample += korean[i];
            }
        }
        const std::string shown = Gravewick::ChooseParticles(sample);
        // "(" + one Hangul syllable (three bytes, lead 0xEA to 0xED) + ")".
        for (size_t i = 0; i + 4 < shown.size(); ++i) {
            // The cast matters where char is signed: the lead byte would be negative there and
            // could not compare as 0xEA or above.
            const auto lead = static_cast<unsigned char>(shown[i + 1]);
            if (shown[i] == '(' && lead >= 0xEA && lead <= 0xED && shown[i + 4] == ')')
                Problem("LocaleDataContainer \"" + key + "\" (ko): \"" + shown.substr(i, 5) +
                        "\" is no particle the game picks (write (으)로, 을(를), 이(가), 은(는), "
                        "과(와), (이)나 …)");
        }
    }

    // An empty key is a problem whether or not the text table could be read. A key without a row
    // is reported just when there is a table to look in.
    void NeedText(const std::string& key, const std::string& where) {
        if (locale_ && !key.empty() && !HasText(key))
            Problem(where + ": locale key \"" + key + "\" has no row");
        if (key.empty())
            Problem(where + ": needs a locale key");
    }
    // optional excuses an empty key and nothing more: a key that is given must have a row whether
    // it is optional or not.
    void NeedSound(const std::string& key, const std::string& where, bool optional) {
        if (key.empty()) {
            if (!optional)
                Problem(where + ": needs a sound key");
            return;
        }
        if (sounds_ && !sounds_->FindByKey(key))
            Problem(where + ": sound key \"" + key + "\" has no row in SoundDataContainer");
    }

    // Rules that span tables or tie them to the code. A slot is null if its table failed to load,
    // so each block tests the slots it uses and one broken table does not bring a trail of
    // follow-up problems.
    void CheckGameRules() {
        CheckLocale();
        if (sounds_)
            for (std::string_view key : kCodeSoundKeys)
                if (!sounds_->FindByKey(key))
                    Problem("SoundDataContainer: the game plays \"" + std::string(key) +
                            "\", which has no row");
        if (effects_)
            for (std::string_view key : kCodeEffectKeys)
                if (!effects_->FindByKey(key))
                    Problem("EffectDataContainer: the game shows \"" + std::string(key) +
                            "\", which has no row");
        if (prizes_) {
            float total = 0;
            for (const auto& p : prizes_->ListItem)
                total += p.Percentage;
            // Written as !(total > 0) so that a sum that is not a number fails as well. The
            // weights need not add up to any set total.
            if (prizes_->ListItem.empty() || !(total > 0))
                Problem("AbsRewardDataContainer: needs at least one prize with a weight above 0");
        }
        if (characters_)
            for (const CharacterData& c : characters_->ListItem) {
                // Characters are labelled by their ID; the tables below are labelled by position
                // in the list, counted from 0.
                const std::string where = "CharacterDataContainer row " + std::to_string(c.ID);
                NeedText(c.Name, where + " Name");
                NeedSound(c.EnterSound, where + " EnterSound", false);
                NeedSound(c.WinSound, where + " WinSound", false);
                NeedSound(c.BalloonPopSound, where + " BalloonPopSound", true);
                if (c.Portraits.empty())
                    Problem(where + ": needs portrait frames");
            }
        if (scenarios_)
            for (size_t i = 0; i < scenarios_->ListItem.size(); ++i)
                NeedText(scenarios_->ListItem[i].Name,
                         "ScenarioDataContainer row " + std::to_string(i) + " Name");
        if (talk_)
            for (size_t i = 0; i < talk_->ListItem.size(); ++i) {
                const ScenarioTalkData& t = talk_->ListItem[i];
                const std::string where = "ScenarioTalkDataContainer row " + std::to_string(i);
                NeedText(t.Context, where + " Context");
                NeedText(t.Name, where + " Name");
                NeedSound(t.BGM, where + " BGM", true);
                NeedSound(t.Effect, where + " Effect", true);
                // Talk lines belong to a scenario through their ID, so a line whose scenario is
                // missing could not be tied to one.
                if (scenarios_ && !scenarios_->FindById(t.ID))
                    Problem(where + ": scenario " + std::to_string(t.ID) + " has no row");
            }
        if (events_)
            for (size_t i = 0; i < events_->ListItem.size(); ++i) {
                const ScenarioEventData& e = events_->ListItem[i];
                const std::string where = "ScenarioEventDataContainer row " + std::to_string(i);
                if (scenarios_ && !scenarios_->FindById(e.ScenarioID))
                    Problem(where + ": scenario " + std::to_string(e.ScenarioID) + " has no row");
                if (stages_ && !stages_->FindById(e.StageID))
                    Problem(where + ": stage " + std::to_string(e.StageID) + " has no row");
                // The event stores its reward as a plain value; the cast lets events and
                // attendance rewards go through the same check.
                CheckGrant(static_cast<RewardType>(e.EventReward), e.Value, where);
            }
        if (attendance_)
            for (size_t i = 0; i < attendance_->ListItem.size(); ++i) {
                const AttendanceData& a = attendance_->ListItem[i];
                const std::string where = "AttendanceDataContainer row " + std::to_string(i);
                if (mailIcons_ && !mailIcons_->FindByKey(a.Icon))
                    Problem(where + ": mail icon \"" + a.Icon + "\" has no row");
                CheckGrant(a.RewardType, a.RewardValue, where);
            }
        if (missions_)
            for (size_t i = 0; i < missions_->ListItem.size(); ++i)
                CheckMissions(missions_->ListItem[i], i);
    }

    // A stage's missions ask only for what the stage makes possible: its projectiles, its
    // clock, and characters a player can have by then.
    void CheckMissions(const MissionData& m, size_t row) {
        const StageData* stage = stages_ ? stages_->FindById(m.StageID) : nullptr;
        // The finished label reads like "MissionDataContainer row 4 (stage 12, 2-3)"; the last
        // part is left out when the stage is not known.
        std::string where = "MissionDataContainer row " + std::to_string(row) + " (stage " +
                            std::to_string(m.StageID);
        if (stage)
            where +=
                ", " + std::to_string(stage->MainStage) + "-" + std::to_string(stage->SubStage);
        where += ")";
        if (stages_ && !stage)
            Problem(where + ": stage " + std::to_string(m.StageID) + " has no row");
        // Gathers what the stage has to offer, against which MissionProblem judges each mission.
        // The clock and projectile counts are filled in just when the map parses.
        MissionStage offer;
        offer.stageId = m.StageID;
        offer.characters = CharactersWithinReach(m.StageID, events_.get(), attendance_.get());
        bool haveMap = false;
        if (stage) {
            try {
                const MapData map = ParseMapData(stage->Map, "stage " + std::to_string(stage->ID));
                offer.gameTime = map.GameTime;
                // A map without a projectile section counts as offering none of either kind.
                offer.knives = map.Projectile ? map.Projectile->Knife : 0;
                offer.balloons = map.Projectile ? map.Projectile->Balloon : 0;
                haveMap = true;
            } catch (const MapError&) {
                // The map's own check reports it.
            }
        }
        // Pairs each type column with its value column, so the index in a message is the same
        // number as the column's suffix.
        const std::pair<MissionType, int> pairs[] = {{m.MissionType_0, m.MssionValue_0},
                                                     {m.MissionType_1, m.MssionValue_1},
                                                     {m.MissionType_2, m.MssionValue_2}};
        for (size_t i = 0; i < std::size(pairs); ++i) {
            const auto [type, value] = pairs[i];
            // Without the stage's map only the character can be judged.
            if (!haveMap && type != MissionType::Character)
                continue;
            // An empty answer means the mission can be met; any other text is the reason why not.
            const std::string problem = MissionProblem(type, value, offer);
            if (!problem.empty())
                Problem(where + " mission " + std::to_string(i) + " (" +
                        std::string(engine::EnumToName(type)) + " " + std::to_string(value) +
                        "): " + problem);
        }
    }

    // What value means depends on the type: a row ID for costumes and scenarios, an index from 0
    // to kCharacterCount - 1 for characters, an amount for Fish and Jewel. Row IDs are checked
    // only if the table was loaded, and other types pass unexamined.
    void CheckGrant(RewardType type, int value, const std::string& where) {
        if (type == RewardType::Costume && skins_ && !skins_->FindById(value))
            Problem(where + ": costume " + std::to_string(value) + " has no row");
        if (type == RewardType::Scenario && scenarios_ && !scenarios_->FindById(value))
            Problem(where + ": scenario " + std::to_string(value) + " has no row");
        if (type == RewardType::Character && (value < 0 || value >= kCharacterCount))
            Problem(where + ": no character " + std::to_string(value));
        if ((type == RewardType::Fish || type == RewardType::Jewel) && value <= 0)
            Problem(where + ": a currency grant needs an amount above 0");
    }

    // ---- output ---------------------------------------------------------------------

    std::string Produce(const SourceFile& f, const fs::path& work) {
        // Yields the bytes to pack for one file. Unlike the checks, it throws on the first
        // failure, because an archive cannot be made without all its entries.
        if (f.kind == FileKind::Svg) {
            const fs::path png = work / "picture.png";
            // The same file name serves for each picture. Without this, a rasteriser that reported
            // success but wrote nothing would leave the previous picture to be packed under the
            // wrong name.
            fs::remove(png);
            // RunProgram answers with an empty string on success and a description of the failure
            // otherwise.
            const std::string failed = RunProgram({options_.svgRasterizer, "--format=png",
                                                   "--output=" + png.string(), f.file.string()});
            if (!failed.empty())
                throw PackError({f.file.string() + ": cannot rasterise: " + failed});
            auto bytes = engine::ReadFileBytes(png);
            if (!bytes || bytes->empty())
                throw PackError({f.file.string() + ": the rasteriser wrote no picture"});
            return *bytes;
        }
        auto bytes = engine::ReadFileBytes(f.file);
        if (!bytes)
            throw PackError({f.file.string() + ": cannot be read"});
        if (f.kind == FileKind::Sound)
            return engine::SynthesizeWav(engine::ParseSoundRecipe(*bytes, f.file.string()));
        return *bytes;
    }

    // Works in two passes. The first decides for each bundle whether to keep its archive or
    // collect new entries; the second writes the archives, then the manifest and the stamp.
    engine::BundleManifest Write() {
        const fs::path folder = out_ / options_.platform;
        // The process ID keeps two packs running at the same time out of each other's work folder.
        const fs::path work = fs::temp_directory_path() /
                              ("gravewick-bundle-" + std::to_string(static_cast<long>(getpid())));
        fs::create_directories(work);
        // The destructor removes the work folder when Write throws as well as when it returns. The
        // error_code form of remove_all is used so that a failed removal does not throw from a
        // destructor.
        struct Cleanup {
            fs::path dir;
            ~Cleanup() {
                std::error_code ec;
                fs::remove_all(dir, ec);
            }
        } cleanup{work};

        // A bundle whose inputs (its files, this tool, the rasteriser) are those of the last
        // pack keeps its archive: the output would be the same bytes.
        const fs::path stampPath = out_ / (".inputs-" + options_.platform + ".json");
        nlohmann::json stamp = ReadStamp(stampPath);
        nlohmann::json nextStamp = nlohmann::json::object();
        const std::string tool = ToolIdentity();

        // Every picture and sound is made before the first archive is written, so a failure
        // leaves the output folder as it was.
        std::vector<std::optional<std::vector<engine::BundleEntry>>> bundles;
        // kept and bundles both follow the order of kBundleNames. An empty optional in bundles[i]
        // means that kept[i] holds the bytes of the archive already on disk.
        std::vector<std::string> kept(std::size(kBundleNames));
        for (size_t i = 0; i < std::size(kBundleNames); ++i) {
            const char* name = kBundleNames[i];
            const std::string inputs = InputsDigest(trees_.at(name), tool);
            nextStamp[name] = {{"inputs", inputs}};
            const auto& last = stamp.contains(name) ? stamp[name] : nlohmann::json();
            // Equal inputs are not enough: the archive on disk must also still have the digest
            // recorded for it. One that was deleted or altered since is therefore packed again.
            if (last.is_object() && last.value("inputs", "") == inputs) {
                auto bytes = engine::ReadFileBytes(folder / name);
                if (bytes && engine::Sha256Hex(*bytes) == last.value("version", "")) {
                    kept[i] = std::move(*bytes);
                    bundles.emplace_back();
                    continue;
                }
            }
            // Adds an optional and puts an empty list in it. The reference is used within this
            // round only, since the next emplace_back may move the elements.
            std::vector<engine::BundleEntry>& entries = bundles.emplace_back().emplace();
            for (const SourceFile& f : trees_.at(name).files)
                entries.push_back({f.entry, Produce(f, work)});
        }
        fs::create_directories(folder);
        engine::BundleManifest manifest{options_.platform, {}};
        for (size_t i = 0; i < bundles.size(); ++i) {
            const char* name = kBundleNames[i];
            const fs::path archive = folder / name;
            std::string bytes = std::move(kept[i]);
            if (bundles[i]) {
                // The new archive is read back so that the version and size in the manifest
                // describe the bytes that are really on disk.
                engine::WriteBundleArchive(archive, std::move(*bundles[i]));
                auto written = engine::ReadFileBytes(archive);
                if (!written)
                    throw PackError({archive.string() + ": cannot be read back"});
                bytes = std::move(*written);
                ++packed_;
            }
            const std::string version = engine::Sha256Hex(bytes);
            // The inputs were stored in the first pass; the version completes the pair that the
            // next run compares.
            nextStamp[name]["version"] = version;
            manifest.bundles.push_back({name, version, static_cast<std::int64_t>(bytes.size())});
        }
        const fs::path manifestPath = folder / engine::BundleManifest::kFileName;
        // The stream is a temporary and closes at the end of the statement, so the manifest is
        // handed over before the stamp is written.
        std::ofstream(manifestPath, std::ios::binary | std::ios::trunc)
            << manifest.ToText() << "\n";
        // Last, so that an interrupted pack is redone rather than trusted.
        std::ofstream(stampPath, std::ios::binary | std::ios::trunc) << nextStamp.dump(1) << "\n";
        return manifest;
    }

    // A stamp that is missing, damaged or not an object gives an empty object. No bundle then
    // matches, and all of them are packed anew.
    static nlohmann::json ReadStamp(const fs::path& path) {
        const auto text = engine::ReadFileBytes(path);
        nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        return j.is_object() ? j : nlohmann::json::object();
    }

    // This program's own bytes: a rebuilt tool may pack differently.
    static std::string ToolIdentity() {
        const auto self = engine::ReadFileBytes("/proc/self/exe");
        return self ? engine::Sha256Hex(*self) : std::string("unknown");
    }

    std::string InputsDigest(const Tree& tree, const std::string& tool) const {
        // Covers the tool, the rasteriser setting and, for each file, its archive name, kind, size
        // and bytes. Renaming a file therefore changes the digest even if its contents stay the
        // same.
        std::string all = tool + "\n" + options_.svgRasterizer + "\n";
        for (const SourceFile& f : tree.files) {
            const std::string bytes = engine::ReadFileBytes(f.file).value_or("");
            // The zero bytes and the size mark where each part ends; without them, different names
            // and contents could join into the same text. The kind separates a ready PNG from an
            // SVG that is packed under the same name.
            all += f.entry + '\0' + std::to_string(static_cast<int>(f.kind)) + '\0' +
                   std::to_string(bytes.size()) + '\0' + bytes;
        }
        return engine::Sha256Hex(all);
    }

public:
    // The number of archives written by Run, without those kept from the last pack; 0 if nothing
    // had changed.
    int packed() const {
        return packed_;
    }

private:
    int packed_ = 0;

    fs::path source_, out_;
    PackOptions options_;
    std::vector<std::string> problems_;
    std::map<std::string, Tree> trees_;
    std::vector<Reference> references_;
    // These hold AssetRef::ToString keys. ReadTable fills tableFiles_, CheckReferences fills the
    // other three, and CheckJsonFiles reads them all.
    std::set<std::string> documents_, templates_, tableFiles_, stageMaps_;

    // One slot per table, filled by Dispatch and null as long as its table has not been parsed
    // successfully.
    std::shared_ptr<const AttendanceDataContainer> attendance_;
    std::shared_ptr<const AbsRewardDataContainer> prizes_;
    std::shared_ptr<const LocaleDataContainer> locale_;
    std::shared_ptr<const EffectDataContainer> effects_;
    std::shared_ptr<const MailIconDataContainer> mailIcons_;
    std::shared_ptr<const SoundDataContainer> sounds_;
    std::shared_ptr<const CharacterSkinDataContainer> skins_;
    std::shared_ptr<const CharacterDataContainer> characters_;
    std::shared_ptr<const ScenarioEventDataContainer> events_;
    std::shared_ptr<const ScenarioTalkDataContainer> talk_;
    std::shared_ptr<const ScenarioDataContainer> scenarios_;
    std::shared_ptr<const StageDataContainer> stages_;
    std::shared_ptr<const MissionDataContainer> missions_;
    std::shared_ptr<const EntityDataContainer> entities_;
};

}  // namespace

// The base class is initialised before the member, so the message is built from the list before
// the list is moved away.
PackError::PackError(std::vector<std::string> problems)
    : std::runtime_error(JoinProblems(problems)), problems_(std::move(problems)) {}

engine::BundleManifest PackContent(const fs::path& source, const fs::path& out,
                                   const PackOptions& options) {
    return PackContent(source, out, options, nullptr);
}

// packed may be null. It is set after a successful run, so a PackError leaves the caller's
// variable as it was.
engine::BundleManifest PackContent(const fs::path& source, const fs::path& out,
                                   const PackOptions& options, int* packed) {
    Packer packer(source, out, options);
    engine::BundleManifest manifest = packer.Run();
    if (packed)
        *packed = packer.packed();
    return manifest;
}
