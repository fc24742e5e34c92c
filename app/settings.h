#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Gravewick {

struct CommandLine;

/// A settings file that cannot be used; the message names the file and the key.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The program's settings: built-in defaults, then $XDG_CONFIG_HOME/gravewick/gravewick.json,
/// then the file given with --config, then the command line. Keys are the member names.
struct Settings {
    std::string bundleServer = "http://127.0.0.1:8642/com.orvane.gravewick";
    std::string adUnit = "local-rewarded";
    /// Enciphers the save files: 8 ASCII characters. Changing it makes every stored save
    /// unreadable (the game then starts them afresh), so this default stays as it is.
    std::string saveKey = "Gwk!S4v3";
    std::vector<std::string> testDevices;
    /// Every rewarded-ad load fails (for tests).
    bool adsFailLoads = false;
    /// The store's price text of each jewel pack; a product without a price is not sold.
    std::map<std::string, std::string> storePrices = {
        {"com.orvane.gravewick.jewel_0", "$0.99"},  {"com.orvane.gravewick.jewel_1", "$2.99"},
        {"com.orvane.gravewick.jewel_2", "$6.99"},  {"com.orvane.gravewick.jewel_3", "$14.99"},
        {"com.orvane.gravewick.jewel_4", "$24.99"}, {"com.orvane.gravewick.jewel_5", "$34.99"}};
    /// The name of each jewel pack in the store's purchase window.
    std::map<std::string, std::string> storeTitles = {
        {"com.orvane.gravewick.jewel_0", "4 Jewels"},
        {"com.orvane.gravewick.jewel_1", "12 Jewels"},
        {"com.orvane.gravewick.jewel_2", "33 Jewels"},
        {"com.orvane.gravewick.jewel_3", "80 Jewels"},
        {"com.orvane.gravewick.jewel_4", "135 Jewels"},
        {"com.orvane.gravewick.jewel_5", "200 Jewels"}};
    /// When not empty, the store fails to start with this reason ("PurchasingUnavailable",
    /// "NoProductsAvailable" or "AppNotKnown"; for tests).
    std::string storeFailure;
    /// A new player's interface language: "ko", "en", "jp" or "zh". A player who already
    /// has saves keeps the language chosen there.
    std::string language = "ko";
    std::filesystem::path pushInbox;   ///< default: <dataDir>/inbox
    std::filesystem::path dataDir;     ///< save files
    std::filesystem::path cacheDir;    ///< downloaded bundles
    std::filesystem::path contentDir;  ///< the source content folder (assets/) for development

    /// Applies a JSON settings text over the current values; unknown keys are refused.
    void Apply(const std::string& jsonText, const std::string& origin);
    /// Defaults, then the user's file, then --config, then the command line.
    static Settings Load(const CommandLine& cl);
    /// The XDG folder `envName` (or ~/`fallback`) joined with "gravewick".
    static std::filesystem::path XdgFolder(const char* envName, const char* fallback);
};

}  // namespace Gravewick
