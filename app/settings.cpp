/*
 * Builds the program's settings in layers, each overwriting what an earlier one set. Load starts
 * from the defaults, passes the user's file and then the --config file through Apply, and lets the
 * folders from the command line win last. Apply changes just the settings whose keys are in its
 * JSON text, so a key left out keeps its earlier value. A text that can't be used ends in a
 * SettingsError that starts with its origin.
 */
#include "app/settings.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/install_layout.h"
#include "engine/core/asset_source.h"
#include "engine/services/store_service.h"
#include "engine/util/json_error.h"
#include "engine/util/json_record.h"
#include "game/content/language_code.h"

using namespace Gravewick;

#ifndef GRAVEWICK_ASSETS_DIR
// Used when the build defines no folder; being relative, it is looked up from the working
// directory.
#define GRAVEWICK_ASSETS_DIR "assets"
#endif

namespace Gravewick {

// A variable that is set but empty counts as unset. With HOME=/home/u and no XDG_CACHE_HOME, the
// fallback ".cache" gives /home/u/.cache/gravewick; without HOME the path starts at the working
// directory.
std::filesystem::path Settings::XdgFolder(const char* envName, const char* fallback) {
    if (const char* v = std::getenv(envName); v && *v)
        return std::filesystem::path(v) / "gravewick";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / fallback / "gravewick";
}

// Values are stored key by key, so a throw leaves the keys before the bad one applied. Load lets
// the exception out and its half-filled Settings is dropped with it.
void Settings::Apply(const std::string& jsonText, const std::string& origin) {
    nlohmann::json j;
    try {
        j = engine::json_detail::ParseText(jsonText);
    } catch (const engine::JsonMappingError& e) {
        throw SettingsError(origin + ": " + e.detail());
    }
    if (!j.is_object())
        throw SettingsError(origin + ": not a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        auto text = [&]() {
            if (!v.is_string())
                throw SettingsError(origin + ": " + k + ": expected a string");
            return v.get<std::string>();
        };
        if (k == "bundleServer") {
            bundleServer = text();
        } else if (k == "adUnit") {
            adUnit = text();
        } else if (k == "saveKey") {
            std::string key = text();
            const bool ascii = std::all_of(key.begin(), key.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            });
            // size() counts bytes, so the ASCII check is what makes 8 bytes mean 8 characters.
            if (key.size() != 8 || !ascii)
                throw SettingsError(origin + ": saveKey: expected 8 ASCII characters");
            saveKey = std::move(key);
        } else if (k == "testDevices") {
            if (!v.is_array())
                throw SettingsError(origin + ": testDevices: expected an array of strings");
            // The array replaces the list from an earlier layer instead of adding to it.
            testDevices.clear();
            for (auto& d : v) {
                if (!d.is_string())
                    throw SettingsError(origin + ": testDevices: expected an array of strings");
                testDevices.push_back(d.get<std::string>());
            }
        } else if (k == "adsFailLoads") {
            if (!v.is_boolean())
                throw SettingsError(origin + ": adsFailLoads: expected true or false");
            adsFailLoads = v.get<bool>();
        } else if (k == "storePrices" || k == "storeTitles") {
            const std::string what = k == "storePrices" ? "price" : "name";
            if (!v.is_object())
                throw SettingsError(origin + ": " + k + ": expected an object of product to " +
                                    what + " text");
            // Collected apart and moved in once every entry has passed. The whole map is replaced,
            // defaults included: a storePrices object with one product leaves just that product
            // with a price.
            std::map<std::string, std::string> texts;
            for (auto p = v.begin(); p != v.end(); ++p) {
                if (!p.value().is_string() || p.value().get<std::string>().empty())
                    throw SettingsError(origin + ": " + k + ": " + p.key() + ": expected a " +
                                        what + " text");
                texts[p.key()] = p.value().get<std::string>();
            }
            (k == "storePrices" ? storePrices : storeTitles) = std::move(texts);
        } else if (k == "storeFailure") {
            std::string reason = text();
            engine::InitializationFailureReason parsed;
            // An empty string is accepted without parsing, so a later file can switch off a
            // failure that an earlier one asked for.
            if (!reason.empty() && !engine::ParseReasonName(reason, parsed))
                throw SettingsError(origin + ": storeFailure: expected \"\", " +
                                    "\"PurchasingUnavailable\", \"NoProductsAvailable\" or " +
                                    "\"AppNotKnown\", got \"" + reason + "\"");
            storeFailure = std::move(reason);
        } else if (k == "language") {
            std::string code = text();
            if (!IsLanguageCode(code))
                throw SettingsError(origin + ": language: expected one of \"ko\", \"en\", " +
                                    "\"jp\", \"zh\", got \"" + code + "\"");
            language = std::move(code);
        } else if (k == "pushInbox") {
            pushInbox = text();
        } else if (k == "dataDir") {
            dataDir = text();
        } else if (k == "cacheDir") {
            cacheDir = text();
        } else if (k == "contentDir") {
            contentDir = text();
        } else {
            throw SettingsError(origin + ": unknown setting \"" + k + "\"");
        }
    }
}

Settings Settings::Load(const CommandLine& cl) {
    Settings s;
    s.dataDir = XdgFolder("XDG_DATA_HOME", ".local/share");
    s.cacheDir = XdgFolder("XDG_CACHE_HOME", ".cache");
    s.contentDir = InstalledContentDir();
    if (s.contentDir.empty())
        s.contentDir = GRAVEWICK_ASSETS_DIR;
    const auto userFile = XdgFolder("XDG_CONFIG_HOME", ".config") / "gravewick.json";
    // The user's file is optional and skipped when it can't be read, while a file named with
    // --config must be readable.
    if (auto text = engine::ReadFileBytes(userFile))
        s.Apply(*text, userFile.string());
    if (!cl.configPath.empty()) {
        auto text = engine::ReadFileBytes(cl.configPath);
        if (!text)
            throw SettingsError("cannot read settings file " + cl.configPath);
        s.Apply(*text, cl.configPath);
    }
    if (!cl.dataDir.empty())
        s.dataDir = cl.dataDir;
    if (!cl.cacheDir.empty())
        s.cacheDir = cl.cacheDir;
    // Comes after every layer that can change dataDir, so the default inbox follows --data-dir
    // too: "/tmp/p" gives "/tmp/p/inbox".
    if (s.pushInbox.empty())
        s.pushInbox = s.dataDir / "inbox";
    return s;
}

}  // namespace Gravewick
