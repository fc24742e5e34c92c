/*
 * Checks that a popup request turns its text keys and values into final texts in the player's
 * language. Each case names a stored language, a recipe for the builder and the expected result.
 * The single parameterised test stores the language first, then builds the context and compares
 * its texts, layout type and window name, so a new situation needs just a new entry in the list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "game/lobby/popup_context.h"
#include "lobby_fixture.h"

using namespace Gravewick;
using namespace Gravewick::Save;

namespace {

using Gravewick::Contexts::PopupContext;

// One row of the table, filled by position, so the order of the fields matters. The last two have
// defaults, and a case leaves them out when it expects the ordinary layout and window.
struct BuildCase {
    const char* what;
    std::optional<std::string> languageCode;  ///< nothing: no code stored
    // A callable instead of a finished Builder, so that the Builder is made inside the test, after
    // the fixture exists and the language is stored.
    std::function<PopupContext::Builder()> builder;
    std::string contents, confirm, cancel;
    PopupSummitType type = PopupSummitType::Type_1;
    std::string window = "Window";
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's description in
// place of its raw bytes.
void PrintTo(const BuildCase& c, std::ostream* os) {
    *os << c.what;
}

class PopupBuild : public lobby_test::LobbyTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(PopupBuild, LooksUpAndFormatsTheTexts) {
    const BuildCase& c = GetParam();
    // Without a code nothing is stored at all, which differs from storing an empty one.
    if (c.languageCode)
        PlayerManager::Instance().SetLanguageCode(*c.languageCode);
    const auto context = c.builder().Build();
    EXPECT_EQ(context->Contents.Get(), c.contents);
    EXPECT_EQ(context->Confirm.Get(), c.confirm);
    EXPECT_EQ(context->Cancel.Get(), c.cancel);
    EXPECT_EQ(context->PopupSummitType.Get(), c.type);
    EXPECT_EQ(context->PopupName, c.window);
}

// A missing code gives English, but a stored code without a column does not fall back: even the
// default confirm text comes out empty.
INSTANTIATE_TEST_SUITE_P(
    Requests, PopupBuild,
    ::testing::Values(
        BuildCase{"only a message key, no language stored: English, defaults", std::nullopt,
                  [] { return PopupContext::Builder("popup.fishLack"); }, "Not enough fish", "OK",
                  ""},
        BuildCase{"the stored language wins; the first of two rows", "ko",
                  [] { return PopupContext::Builder("popup.fishLack"); }, "물고기가 부족해요",
                  "확인", ""},
        BuildCase{"a purchase: confirm text with its price, Type_2", "en",
                  [] {
                      // The value 30 belongs to the confirm text and not to the message, which is
                      // why it goes through AddConfirmValues.
                      return PopupContext::Builder("popup.costumeBuy")
                          .SetConfirmText("popup.jewelBuySummit")
                          .AddConfirmValues(30)
                          .SetPopupSummitType(PopupSummitType::Type_2);
                  },
                  "Buy this costume?", "Buy for 30 jewels", "", PopupSummitType::Type_2},
        BuildCase{"a question in the test window with its own answers", std::nullopt,
                  [] {
                      // Naming a cancel key is what fills the cancel text; the cases without one
                      // expect it empty.
                      return PopupContext::Builder("popup.review_0")
                          .SetConfirmText("popup.review_1.yes")
                          .SetCancelText("popup.review_1.no")
                          .SetPopup("TestWindow");
                  },
                  "Review us?", "Sure", "Later", PopupSummitType::Type_1, "TestWindow"},
        BuildCase{"message values in order, of any kind, with the particles they take", "ko",
                  [] {
                      // The particles depend on how a value is read. 3 is read 삼, which ends in a
                      // consonant and takes 이나; 열 ends in ㄹ and takes 로, not 으로.
                      return PopupContext::Builder("two.values")
                          .AddContentsValues(3)
                          .AddContentsValues(std::string("열"));
                  },
                  "3이나 열로", "확인", ""},
        BuildCase{"a text that takes more values than given is shown as it stands", "en",
                  [] { return PopupContext::Builder("two.values").AddContentsValues(1); },
                  "{0} of {1}", "OK", ""},
        BuildCase{
            "unknown keys and a language without a column give empty texts", "fr",
            [] { return PopupContext::Builder("no.such.key").SetCancelText("popup.review_1.no"); },
            "", "", ""}));

}  // namespace
