/*
 * Checks that the option and language contexts, the player's stored data, the audio channels and
 * the shown texts stay in step. The fixture puts three closed panels into the lobby. A test stores
 * what the player should start with, opens the lobby, acts through the contexts, then reads the
 * result back from player(), audio(), the click count or the recorded sound requests. Stored
 * values have to be in place before a context is built, as it takes its first values from them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/binding/locale_getter.h"
#include "engine/ui/text.h"
#include "game/content/locale_lookup.h"
#include "game/lobby/contexts/top_interface_context.h"
#include "game/settings/contexts/option_context.h"
#include "tests/game/lobby/lobby_panels_fixture.h"

using namespace Gravewick;
using Gravewick::Contexts::Lobby::LanguageChangeContext;
using Gravewick::Contexts::Lobby::OptionContext;

namespace {

// Adds the option, credit and language panels to the lobby fixture, with helpers for stored
// switches and for printing the language list.
class OptionsTest : public lobby_test::LobbyPanelsTest {
protected:
    // The panels start inactive, so PanelActive() reports one only after it has been opened.
    // Lookups go by viewName, not by object name: the object "Language" is found as
    // "LanagueChange", and the spelling has to match exactly.
    OptionsTest() {
        Build(R"({"name":"Panels","children":[
            {"name":"Option","active":false,"components":[{"type":"UIView","viewName":"Option"}]},
            {"name":"Credit","active":false,"components":[{"type":"UIView","viewName":"Credit"}]},
            {"name":"Language","active":false,"components":[{"type":"UIView","viewName":"LanagueChange"}]}]})");
    }
    // Changes a copy of the player's option data and writes the whole record back, so fields other
    // than these two keep their values.
    void StoreSwitches(bool music, bool effects) {
        auto option = player().OptionData();
        option.BGM = music;
        option.Effect = effects;
        player().SetOptionData(option);
    }
    // Call StoreSwitches() before this when a test depends on the switches; the contexts read them
    // while the lobby opens.
    LobbyMasterView& Lobby() { return OpenLobby(""); }
    // Renders the list as codes with "*" after a selected one, so a single comparison checks the
    // order, the codes and that exactly one is marked: {"ko*", "en", "jp", "zh"} means ko is
    // chosen.
    std::vector<std::string> Codes(const LanguageChangeContext& language) {
        std::vector<std::string> out;
        for (const auto& item : language.LanguageChangeItems)
            out.push_back(item->Code.Get() + (item->Selected.Get() ? "*" : ""));
        return out;
    }
};

TEST_F(OptionsTest, TheStoredSwitchesAreReadAndAppliedWhenTheLobbyOpens) {
    // Runs the four combinations, so a switch wired to the wrong channel shows up in the mixed
    // cases. The failure message gives music first, then effects.
    for (const bool music : {false, true})
        for (const bool effects : {false, true}) {
            StoreSwitches(music, effects);
            const OptionContext option;
            EXPECT_EQ(option.Sound.Get(), music);
            EXPECT_EQ(option.EffectSound.Get(), effects);
            // Stored switches mean "on" while the channels hold "mute", hence the negation.
            EXPECT_EQ(audio().music().mute(), !music) << music << effects;
            EXPECT_EQ(audio().effects().mute(), !effects) << music << effects;
        }
}

TEST_F(OptionsTest, TheMusicSwitchChangesTheMusicThenClicksAndStores) {
    StoreSwitches(false, true);
    LobbyMasterView& lobby = Lobby();
    OptionContext& option = *lobby.Option();
    EXPECT_FALSE(option.Sound.Get());
    EXPECT_TRUE(audio().music().isPlaying());
    EXPECT_TRUE(audio().music().mute()) << "the lobby track plays silently";
    // Called for its side effect: reading the requests also empties the record, so the next read
    // holds just what the toggle caused and not the sounds of opening the lobby.
    SoundRequests();

    option.OnSoundToggle();
    EXPECT_TRUE(option.Sound.Get());
    // The order matters: the channel changes first and the click follows.
    EXPECT_EQ(SoundRequests(), (std::vector<std::string>{"music mute off", "effect play"}));
    EXPECT_TRUE(player().OptionData().BGM);

    option.OnSoundToggle();
    EXPECT_EQ(SoundRequests(), (std::vector<std::string>{"music mute on", "effect play"}));
    EXPECT_FALSE(player().OptionData().BGM);
    EXPECT_TRUE(player().OptionData().Effect) << "the other switch is kept";
}

TEST_F(OptionsTest, TheEffectSwitchClicksBeforeGoingOffAndAfterComingOn) {
    StoreSwitches(true, true);
    OptionContext& option = *Lobby().Option();
    // Drops the requests made while the lobby opened.
    SoundRequests();

    option.OnEffectSoundToggle();
    EXPECT_FALSE(option.EffectSound.Get());
    // The click starts and is then cut off with every effect.
    EXPECT_EQ(SoundRequests(), (std::vector<std::string>{"effect play", "effect mute on"}));
    EXPECT_FALSE(player().OptionData().Effect);

    // The click starts on the muted channel and is heard as it comes on.
    option.OnEffectSoundToggle();
    EXPECT_EQ(SoundRequests(), (std::vector<std::string>{"effect play", "effect mute off"}));
    EXPECT_TRUE(player().OptionData().Effect);
    EXPECT_TRUE(player().OptionData().BGM);
}

TEST_F(OptionsTest, PanelsOpenAndCloseWithAClickEach) {
    OptionContext& option = *Lobby().Option();
    // One action and the panels expected to be open after it. The steps share one navigation
    // stack, so each starts from where the one before left off and they can't be reordered freely.
    struct Step {
        std::function<void()> run;
        std::vector<const char*> open;
    };
    const Step steps[] = {
        {[&] { UINavigation::Instance().Push("Option")->Show(); }, {"Option"}},
        {[&] { option.OnLanagueChange(); }, {"Option", "LanagueChange"}},
        {[&] { option.LanguageChange.Get()->OnClose(); }, {"Option"}},
        {[&] { option.OnCredit(); }, {"Option", "Credit"}},
        {[&] { option.Credit.Get()->OnClose(); }, {"Option"}},
        {[&] { option.OnCloseOption(); }, {}},
        {[&] { option.Credit.Get()->OnClose(); }, {}},  // nothing open: only the click
    };
    int step = 0;
    for (const Step& s : steps) {
        // Clicks are compared as a difference per step, since the counter runs on through the
        // whole test.
        const auto before = clicks();
        s.run();
        std::vector<const char*> open;
        for (const char* name : {"Option", "LanagueChange", "Credit"})
            if (PanelActive(name))
                open.push_back(name);
        EXPECT_EQ(open.size(), s.open.size()) << "step " << step;
        // The navigation stack has to agree with the visible panels, so a panel hidden without
        // being popped, or popped without being hidden, fails here.
        EXPECT_EQ(UINavigation::Instance().Count(), s.open.size()) << "step " << step;
        // Step 0 pushes the panel straight through the navigation, bypassing the context, so it
        // makes no click. The later steps go through context methods and click once, even the last
        // one, which finds nothing to close.
        EXPECT_EQ(clicks(), before + (step == 0 ? 0 : 1)) << "step " << step;
        ++step;
    }
}

TEST_F(OptionsTest, TheLanguageListComesFromTheLocaleRowsAndFollowsTheChoice) {
    LobbyMasterView& lobby = Lobby();
    LanguageChangeContext& language = *lobby.Option()->LanguageChange.Get();
    // An assertion rather than an expectation, because entry 2 is indexed below.
    ASSERT_EQ(language.LanguageChangeItems.size(), 4u);
    std::vector<std::string> names;
    for (const auto& item : language.LanguageChangeItems)
        names.push_back(item->Language.Get());
    EXPECT_EQ(names, (std::vector<std::string>{"한국어", "English", "日本語", "中文"}));
    EXPECT_EQ(language.Code.Get(), "ko");
    EXPECT_EQ(Codes(language), (std::vector<std::string>{"ko*", "en", "jp", "zh"}));

    const auto before = clicks();
    // Goes through the command looked up by name, while the repeated choice further down calls the
    // method directly.
    language.LanguageChangeItems[2]->FindCommand("OnLanguageChange")->Invoke();
    EXPECT_EQ(clicks(), before) << "choosing a language makes no click of its own";
    EXPECT_EQ(language.Code.Get(), "jp");
    // One choice has to reach the panel's context, the lobby's context and the stored player data,
    // and move the mark in the list.
    EXPECT_EQ(lobby.LobbyMasterContext->LanguageCode.Get(), "jp");
    EXPECT_EQ(player().LanguageCode(), "jp");
    EXPECT_EQ(Codes(language), (std::vector<std::string>{"ko", "en", "jp*", "zh"}));

    // Choosing it again stores the same code and changes nothing shown.
    int codeChanges = 0;
    // Counts change notifications; it stays 0 because setting the value already held raises none.
    auto watch = language.Code.changed.Connect([&](const std::string&) { ++codeChanges; });
    language.LanguageChangeItems[2]->OnLanguageChange();
    EXPECT_EQ(codeChanges, 0);
    EXPECT_EQ(player().LanguageCode(), "jp");

    // A context built from scratch knows the choice only through the stored code, so this shows
    // that jp was really saved.
    const LanguageChangeContext reopened;
    EXPECT_EQ(reopened.Code.Get(), "jp");
    EXPECT_EQ(Codes(reopened), (std::vector<std::string>{"ko", "en", "jp*", "zh"}));
}

TEST_F(OptionsTest, ALanguageChoiceRewritesEveryTextOfThePanelsAtOnce) {
    // Loads the game's own locale table and installs it before the lobby is built. The same table
    // later supplies the expected texts.
    const auto locale = LoadTable<LocaleDataContainer>(
        rt().assets(), {"builtin", "Container/LocaleDataContainer.json"});
    ModelManager::Instance().SetLocaleDataContainer(locale);
    InstallLocaleLookup();
    // One mail gives the mail list a line, so a text created at run time is covered along with
    // those of the panel templates.
    Save::MailItem mail;
    mail.Count = 3;
    mail.Icon = "Fish_0";
    mail.Title = "mailReward.attendance";
    player().AddMail(mail);
    LobbyMasterView& lobby = OpenLobby(R"({"name":"MailView","active":false,
        "components":[{"type":"MailView","viewName":"Mail","lobbyMaster":"."}]},
        {"name":"Mail","template":"lobby:ui/mail_panel.json"},
        {"name":"Option","template":"lobby:ui/option_panel.json"},
        {"name":"Language","template":"lobby:ui/language_panel.json"},
        {"name":"Credit","template":"lobby:ui/credit_panel.json"})");
    lobby.TopInterface()->OnMail();
    Frames(1);

    // Walks the tree again on each call, so the loop below sees the objects as they are after the
    // language change.
    const auto getters = [&] {
        std::vector<engine::LocaleGetter*> out;
        lobby.gameObject().GetComponentsInChildren(out, true);
        return out;
    };
    // Without this the loop below would pass with nothing to check if no getters were found.
    ASSERT_GT(getters().size(), 15u) << "the panels' texts and the mail line's";
    for (const char* code : {"en", "zh"}) {
        // Sets the code on the player directly, so the texts have to follow the stored language
        // and not the language panel.
        player().SetLanguageCode(code);
        // No frame passes: every text is already the new language's.
        for (engine::LocaleGetter* getter : getters()) {
            const auto* text = getter->gameObject().GetComponent<engine::Text>();
            ASSERT_NE(text, nullptr) << getter->gameObject().HierarchyPath();
            EXPECT_EQ(text->text(), locale->GetLocaleText(getter->Key(), code))
                << getter->gameObject().HierarchyPath() << " in " << code;
            // The comparison above would also hold if both sides were empty, so emptiness is ruled
            // out separately.
            EXPECT_NE(text->text(), "") << getter->gameObject().HierarchyPath();
        }
    }
}

TEST_F(OptionsTest, WithoutEitherLanguageRowTheListIsEmpty) {
    // Each pass removes one of the two keys and leaves the other in place, which shows that either
    // one missing is enough.
    for (const char* missing : {"language", "languageCode"}) {
        auto locale = std::make_shared<LocaleDataContainer>();
        for (const LocaleData& row : ModelManager::Instance().LocaleDataContainer()->ListItem)
            if (row.LocaleKey != missing)
                locale->ListItem.push_back(row);
        // The model manager is shared, so the full table is kept and put back; otherwise the
        // second pass would start without the first key as well.
        const auto kept = ModelManager::Instance().LocaleDataContainer();
        ModelManager::Instance().SetLocaleDataContainer(locale);
        // Has to be built while the reduced table is installed, since the list is filled during
        // construction.
        const LanguageChangeContext language;
        EXPECT_TRUE(language.LanguageChangeItems.empty()) << missing;
        ModelManager::Instance().SetLocaleDataContainer(kept);
    }
}

TEST_F(OptionsTest, AnUnloadedLobbyNoLongerFollowsTheLanguage) {
    LobbyMasterView& lobby = Lobby();
    const auto context = lobby.LobbyMasterContext;  // held on past the scene
    const auto language = context->Option.Get()->LanguageChange.Get();
    engine::Destroy(lobby.gameObject());
    // Gives the destruction a frame to take effect before the language changes.
    Frames(1);
    player().SetLanguageCode("en");
    // The handles keep both contexts alive, yet they still say ko while the player now has en:
    // being held is not enough to keep them following the player.
    EXPECT_EQ(language->Code.Get(), "ko");
    EXPECT_EQ(context->LanguageCode.Get(), "ko");
}

}  // namespace
