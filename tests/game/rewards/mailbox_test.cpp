/*
 * Drives the mailbox from the top bar's button to the player's stored mails and balances. Each
 * test puts mails into the player's record, opens the panel, takes one or all of them, and then
 * compares the list on screen, the stored list, the popups and the balances. The listed items are
 * a snapshot made at opening, so mails have to be added before the panel opens to be seen in it.
 * Mails are told apart by their counts, so tests give each one a different count.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/lobby/contexts/top_interface_context.h"
#include "game/rewards/contexts/mail_context.h"
#include "game/rewards/mail_view.h"
#include "game/save/mail_item.h"
#include "tests/game/lobby/lobby_panels_fixture.h"

using namespace Gravewick;
using Gravewick::Contexts::Lobby::MailContext;
using Gravewick::Contexts::Lobby::MailItemContext;
using Gravewick::Save::MailItem;
using Gravewick::Save::MailItemType;

namespace {

// Fills in what the tests vary and fixes the rest: the mail is received on 1 March 2026 and
// expires a week later. The ID keeps its default, so a test that needs one sets it afterwards.
MailItem Mail(MailItemType type, int count, std::optional<std::string> icon,
              std::string title = "mailReward.attendance") {
    MailItem m;
    m.MailItemType = type;
    m.Count = count;
    m.Icon = std::move(icon);
    m.Title = std::move(title);
    m.ReceivedDate = engine::DateTime::Utc(2026, 3, 1, 0, 0, 0);
    m.ExpirationDate = engine::DateTime::Utc(2026, 3, 8, 0, 0, 0);
    return m;
}

class MailboxTest : public lobby_test::LobbyPanelsTest {
protected:
    MailboxTest() {
        // The panel starts inactive, so a test that finds it active knows that the mail button
        // opened it.
        OpenLobby(R"({"name":"Mail","active":false,
            "components":[{"type":"MailView","viewName":"Mail","lobbyMaster":"."}]})");
        mailReward_ =
            player().On_MailReward.Connect([this](int left) { mailsLeft.push_back(left); });
    }
    // Usable only once OpenLobby has run, as the instance is dereferenced unchecked; mail() relies
    // on it in turn.
    LobbyMasterView& lobby() { return *LobbyMasterView::TryInstance(); }
    MailContext& mail() { return *lobby().Mail(); }
    /// The top bar's mail button.
    void OpenMailbox() { lobby().TopInterface()->OnMail(); }
    // Reads the items the panel shows, in their order. Compared with StoredCounts, it tells
    // whether the screen and the save agree.
    std::vector<int> ListedCounts() {
        std::vector<int> out;
        for (const auto& item : mail().MailItems)
            out.push_back(item->Count);
        return out;
    }
    // An absent list in the record counts as an empty one.
    std::vector<int> StoredCounts() {
        std::vector<int> out;
        for (const MailItem& m : player().MailData().MailItems.value_or(std::vector<MailItem>{}))
            out.push_back(m.Count);
        return out;
    }

    // Gets the number carried by each mail signal, in order. Adding mails may signal too, so tests
    // clear it just before the action they measure.
    std::vector<int> mailsLeft;
    // Declared after mailsLeft and so destroyed before it: the handler writes to that vector
    // through this.
    engine::Connection mailReward_;
};

TEST_F(MailboxTest, EachMailShowsItsTitleCountTypeTextAndIcon) {
    // The text follows the type and the picture follows the icon name, independently. A Jewel mail
    // with the icon "Fish_0" thus reads "mailReward.jewel" beside the fish picture, and the
    // unknown type 7 has an empty text but keeps its picture. An unknown or absent icon name
    // leaves the mail listed without one.
    struct Case {
        MailItemType type;
        std::optional<std::string> icon;
        const char* context;
        const char* picture;  // null: listed without one
    };
    const Case cases[] = {
        {MailItemType::Fish, "Fish_0", "mailReward.fish", "lobby:icons/mail_fish.png"},
        {MailItemType::Jewel, "Jewel_0", "mailReward.jewel", "lobby:icons/mail_jewel.png"},
        {MailItemType::Jewel, "Fish_0", "mailReward.jewel", "lobby:icons/mail_fish.png"},
        {MailItemType::Fish, "Shell_9", "mailReward.fish", nullptr},
        {MailItemType::Fish, std::nullopt, "mailReward.fish", nullptr},
        {static_cast<MailItemType>(7), "Jewel_0", "", "lobby:icons/mail_jewel.png"},
    };
    for (const Case& c : cases) {
        MailItem m = Mail(c.type, 4, c.icon, "mailReward.adsReward");
        m.ID = 12;
        const MailItemContext item(m);
        const std::string label = c.icon.value_or("(none)");
        EXPECT_EQ(item.id, 12);
        EXPECT_EQ(item.Name.Get(), "mailReward.adsReward");
        EXPECT_EQ(item.Count.Get(), 4);
        EXPECT_EQ(item.Context.Get(), c.context) << label;
        EXPECT_EQ(MailItemContext::GetMainTypeToString(c.type), c.context) << label;
        EXPECT_EQ(item.HasIcon.Get(), c.picture != nullptr) << label;
        // A null picture is turned into an empty string first, so that both sides compare as text.
        EXPECT_EQ(item.Icon.Get().empty() ? "" : item.Icon.Get().ToString(),
                  c.picture ? c.picture : "")
            << label;
    }
}

TEST_F(MailboxTest, TakingAllCreditsEveryMailOnceWithOnePopupAndEmptiesTheBox) {
    MailItem expired = Mail(MailItemType::Fish, 3, "Fish_0");
    expired.ExpirationDate = engine::DateTime::Utc(2020, 1, 1, 0, 0, 0);  // still pays
    player().AddMail(expired);
    player().AddMail(Mail(MailItemType::Jewel, 2, "Jewel_0"));
    player().AddMail(Mail(MailItemType::Fish, 5, "Fish_0"));
    // Read after the mails are added, so the differences below come from taking them: 3 + 5 = 8
    // fish and 2 jewels.
    const int fish = player().Fish(), jewels = player().Jewel();

    OpenMailbox();
    EXPECT_TRUE(PanelActive("Mail"));
    EXPECT_EQ(ListedCounts(), (std::vector<int>{3, 2, 5})) << "in the order received";
    EXPECT_FALSE(mail().Empty.Get());
    lobby().TopInterface()->ReadPlayer();
    EXPECT_TRUE(lobby().TopInterface()->Alarm.Get());

    mailsLeft.clear();
    const auto before = clicks();
    mail().OnAllGetItems();
    // One click sound and one popup cover the whole batch, though three mails are credited.
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(player().Fish(), fish + 8);
    EXPECT_EQ(player().Jewel(), jewels + 2);
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"mail.allReward"}));
    EXPECT_TRUE(mail().MailItems.empty());
    EXPECT_TRUE(mail().Empty.Get());
    EXPECT_TRUE(StoredCounts().empty());
    // One signal per mail, each sent with the number still left: 3 mails give 2, 1, 0.
    EXPECT_EQ(mailsLeft, (std::vector<int>{2, 1, 0})) << "the top bar's count ends at 0";
}

TEST_F(MailboxTest, TakingOneMailCreditsOnlyItAndRemovesOnlyIt) {
    player().AddMail(Mail(MailItemType::Fish, 3, "Fish_0"));
    player().AddMail(Mail(MailItemType::Jewel, 5, "Jewel_0"));
    player().AddMail(Mail(MailItemType::Fish, 1, "Fish_0"));
    const int fish = player().Fish(), jewels = player().Jewel();
    OpenMailbox();

    // Copies the handle, not a reference into the list: the item leaves the list when taken, and
    // the stale press below needs it still alive.
    const auto jewel = mail().MailItems[1];
    // Goes through the command's name with the item as its argument, so this also checks that the
    // command is registered under that name.
    mail().FindCommand("OnGetItem")->Invoke(engine::ContextPtr(jewel));
    EXPECT_EQ(player().Jewel(), jewels + 5);
    EXPECT_EQ(player().Fish(), fish);
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"mail.reward"}));
    EXPECT_EQ(ListedCounts(), (std::vector<int>{3, 1}));
    EXPECT_EQ(StoredCounts(), (std::vector<int>{3, 1}));

    // The same item again (a stale press) is no longer listed: nothing more is taken.
    mail().OnGetItem(*jewel);
    EXPECT_EQ(player().Jewel(), jewels + 5);
    EXPECT_EQ(PopupMessages().size(), 1u);
}

TEST_F(MailboxTest, TakingAllFromAnEmptyBoxOnlyClicks) {
    OpenMailbox();
    ASSERT_TRUE(mail().MailItems.empty());
    const auto before = clicks();
    // A copy of the whole mail record, so the comparison at the end would notice a change in any
    // compared field, not just in the list.
    const auto stored = player().MailData();
    mailsLeft.clear();
    mail().OnAllGetItems();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_TRUE(PopupMessages().empty());
    // Not even a signal with 0 is sent when there was nothing to take.
    EXPECT_TRUE(mailsLeft.empty());
    EXPECT_EQ(player().MailData(), stored);
}

TEST_F(MailboxTest, MailArrivingWhileOpenIsListedAtTheNextOpening) {
    player().AddMail(Mail(MailItemType::Fish, 3, "Fish_0"));
    OpenMailbox();
    player().AddMail(Mail(MailItemType::Jewel, 7, "Jewel_0"));
    // The new mail is already stored, but the open panel keeps the list it was filled with.
    EXPECT_EQ(ListedCounts(), (std::vector<int>{3}));

    mail().OnClose();
    EXPECT_FALSE(PanelActive("Mail"));
    // Closing also takes the panel off the navigation, so the second opening starts from the same
    // state as the first and lists both mails.
    EXPECT_TRUE(UINavigation::Instance().Empty());
    OpenMailbox();
    EXPECT_EQ(ListedCounts(), (std::vector<int>{3, 7}));
}

}  // namespace
