/*
 * Runs the local store through initialisation, purchases and restarts, with a scripted dialog for
 * the buyer and a listener that records what the game is told. Answers reach the listener on later
 * polls, so a test acts, runs frames and then compares. Paid purchases are held in a ledger file
 * until the game completes or confirms them. A second store made over the same file plays the part
 * of the next start of the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/services/local_store.h"

using namespace engine;

namespace {

constexpr double kStoreFrame = 1.0 / 30;

// Answers when the test says so.
class ScriptedDialog : public PurchaseDialog {
public:
    // Records the question as id and price, such as "gem_0 $1", and holds the callback until a
    // test answers.
    void Ask(const Product& product, Answer answer) override {
        asked.push_back(product.definition.id + " " + product.price);
        pending = std::move(answer);
    }
    void Answer(bool buy) {
        // The callback is moved out and the member cleared before the call, so a new question
        // asked from inside it would not be wiped afterwards.
        auto a = std::move(pending);
        pending = nullptr;
        a(buy);
    }
    std::vector<std::string> asked;
    // The full name is needed because the method Answer hides the type of the same name inside
    // this class.
    PurchaseDialog::Answer pending;
};

// Writes each call as a short line in `heard`, so one comparison checks both what was reported and
// in which order.
class RecordingListener : public StoreListener {
public:
    void OnInitialized(StoreController& c, ExtensionProvider& e) override {
        heard.push_back("initialized");
        controller = &c;
        extensions = &e;
    }
    void OnInitializeFailed(InitializationFailureReason r) override {
        heard.push_back(std::string("init failed ") + ReasonName(r));
    }
    PurchaseProcessingResult ProcessPurchase(const Product& p) override {
        heard.push_back("paid " + p.definition.id);
        transactions.push_back(p.transactionID);
        // Complete lets the store forget the purchase; a test sets Pending to make it wait for
        // ConfirmPendingPurchase.
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        heard.push_back("failed " + p.definition.id + " " + ReasonName(r));
    }
    std::vector<std::string> heard;
    std::vector<std::string> transactions;
    // Null until initialisation succeeds, so tests check it before use.
    StoreController* controller = nullptr;
    ExtensionProvider* extensions = nullptr;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
};

class LocalStoreTest : public ::testing::Test {
protected:
    LocalStoreTest() {
        // The running test's line number is part of the name, which gives each test in this file
        // its own folder. Leftovers from a run that broke off are removed before it is created.
        folder_ = std::filesystem::temp_directory_path() /
                  ("gravewick-store-" +
                   std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        config_.AddProduct("gem_0", ProductType::Consumable)
            .AddProduct("gem_1", ProductType::Consumable);
    }
    ~LocalStoreTest() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path ledgerFile() const { return folder_ / "pending.json"; }

    /// A store over the test's ledger file, as a new start of the game makes it.
    std::unique_ptr<LocalStore> MakeStore(LocalStoreSettings settings = Priced()) {
        auto dialog = std::make_unique<ScriptedDialog>();
        // Each call points dialog_ at the newest store's dialog. A test that makes a second store
        // must answer the first one's dialog beforehand.
        dialog_ = dialog.get();
        PurchaseLedger ledger(ledgerFile(),
                              [this](const std::filesystem::path& f, std::string_view text) {
                                  // Read at each write, so a test can let the store start normally
                                  // and make only later writes fail.
                                  if (failWrites)
                                      throw std::runtime_error("disk full");
                                  std::ofstream(f, std::ios::binary) << text;
                              });
        return std::make_unique<LocalStore>(std::move(settings), std::move(ledger),
                                            std::move(dialog));
    }
    // Both products have a price but only gem_1 has a title, so the missing title can be tested
    // too.
    static LocalStoreSettings Priced() {
        LocalStoreSettings s;
        s.prices = {{"gem_0", "$1"}, {"gem_1", "$2"}};
        s.titles = {{"gem_1", "Two Gems"}};
        return s;
    }
    void Frames(LocalStore& store, int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so that the poll sees the time of the new frame.
            rt.Frame(kStoreFrame);
            store.Poll();
        }
    }
    /// Started and initialised.
    std::unique_ptr<LocalStore> Started(RecordingListener& listener) {
        auto store = MakeStore();
        store->Initialize(config_, listener);
        // Twenty frames are about 0.67 s, past the half second that initialisation takes.
        Frames(*store, 20);
        return store;
    }

    Runtime rt;
    ConfigurationBuilder config_;
    // Owned by the store that was made last and valid only as long as that store.
    ScriptedDialog* dialog_ = nullptr;
    bool failWrites = false;
    std::filesystem::path folder_;
};

TEST_F(LocalStoreTest, InitialisationAnswersLaterOnThePollAndCanBeToldToFail) {
    struct Case {
        const char* name;
        LocalStoreSettings settings;
        std::string heard;
    };
    LocalStoreSettings failing = Priced();
    failing.failInitialization = InitializationFailureReason::AppNotKnown;
    // Settings without any price fail by themselves, with no failure asked for: nothing could be
    // sold.
    const std::vector<Case> cases = {
        {"priced", Priced(), "initialized"},
        {"told to fail", failing, "init failed AppNotKnown"},
        {"nothing priced", LocalStoreSettings{}, "init failed NoProductsAvailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingListener listener;
        auto store = MakeStore(c.settings);
        store->Initialize(config_, listener);
        // Five frames are about 0.17 s; the fifteen below bring the total to 0.67 s.
        Frames(*store, 5);  // well within the half second
        EXPECT_TRUE(listener.heard.empty());
        Frames(*store, 15);
        EXPECT_EQ(listener.heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(store->initialized(), c.heard == "initialized");
    }
}

TEST_F(LocalStoreTest, ProductsCarryTheirPricesAndAnUnpricedOneIsNotForSale) {
    // Configured but missing from the price list: the controller still knows it, only not as
    // purchasable. An id that was never configured gives null instead.
    config_.AddProduct("gem_9", ProductType::Consumable);
    RecordingListener listener;
    auto store = Started(listener);
    ASSERT_NE(listener.controller, nullptr);
    ASSERT_NE(listener.controller->WithID("gem_1"), nullptr);
    EXPECT_EQ(listener.controller->WithID("gem_1")->price, "$2");
    EXPECT_EQ(listener.controller->WithID("gem_1")->title, "Two Gems");
    EXPECT_EQ(listener.controller->WithID("gem_0")->title, "") << "no listing name";
    EXPECT_TRUE(listener.controller->WithID("gem_1")->availableToPurchase);
    EXPECT_FALSE(listener.controller->WithID("gem_9")->availableToPurchase);
    EXPECT_EQ(listener.controller->WithID("nothing"), nullptr);
    EXPECT_EQ(listener.extensions->apple(), nullptr);
    EXPECT_EQ(store->ListedPrice("gem_0"), "$1");
    EXPECT_EQ(store->ListedPrice("gem_9"), "");
}

TEST_F(LocalStoreTest, APurchaseAsksTheDialogAndAnswersOnThePoll) {
    struct Case {
        const char* name;
        std::string product;
        int answer;  // 1 buy, 0 cancel, -1 no dialog expected
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"bought", "gem_1", 1, {"initialized", "paid gem_1"}},
        {"cancelled", "gem_1", 0, {"initialized", "failed gem_1 UserCancelled"}},
        {"unknown", "gem_7", -1, {"initialized", "failed gem_7 ProductUnavailable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingListener listener;
        auto store = Started(listener);
        store->InitiatePurchase(c.product);
        // An unknown product is refused without a dialog, so nobody is asked to pay for it.
        EXPECT_EQ(dialog_->asked.size(), c.answer >= 0 ? 1u : 0u);
        if (c.answer >= 0)
            dialog_->Answer(c.answer == 1);
        // The single entry is "initialized"; even a given answer waits for the next poll.
        EXPECT_EQ(listener.heard.size(), 1u);  // nothing before the poll
        Frames(*store, 20);
        EXPECT_EQ(listener.heard, c.heard);
        // A completed purchase has left the ledger, and a cancelled or unknown one leaves nothing
        // there.
        EXPECT_TRUE(store->ledger().entries().empty());
    }
}

TEST_F(LocalStoreTest, BeforeInitialisationOrDuringAnotherPurchaseNothingIsAsked) {
    RecordingListener listener;
    auto store = MakeStore();
    store->Initialize(config_, listener);
    // Refused because initialisation has not finished, and this refusal is heard before
    // "initialized".
    store->InitiatePurchase("gem_0");
    Frames(*store, 20);
    store->InitiatePurchase("gem_0");
    // The dialog for gem_0 is still open, so gem_1 fails at once without a question. gem_0 has no
    // outcome in the list because nobody answers it.
    store->InitiatePurchase("gem_1");
    Frames(*store, 20);
    EXPECT_EQ(dialog_->asked, std::vector<std::string>{"gem_0 $1"});
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"failed gem_0 PurchasingUnavailable", "initialized",
                                        "failed gem_1 ExistingPurchasePending"}));
}

TEST_F(LocalStoreTest, APurchasePaidBeforeTheGameClosedIsDeliveredOnceAtTheNextStart) {
    {
        RecordingListener listener;
        auto store = Started(listener);
        store->InitiatePurchase("gem_1");
        dialog_->Answer(true);
        // The payment is in the ledger as soon as the buyer agrees, before any poll. That is what
        // lets it survive the end of the game.
        EXPECT_FALSE(store->ledger().entries().empty());
        // The game ends before the store delivered it.
    }
    std::string transaction;
    {
        auto store = MakeStore();
        // Known before Initialize, since the ledger file already holds the entry.
        EXPECT_TRUE(store->HasPendingPurchases());
        RecordingListener listener;
        store->Initialize(config_, listener);
        Frames(*store, 20);
        // The old payment is delivered after initialisation, with no new purchase started in this
        // run.
        EXPECT_EQ(listener.heard, (std::vector<std::string>{"initialized", "paid gem_1"}));
        ASSERT_EQ(listener.transactions.size(), 1u);
        EXPECT_FALSE(listener.transactions[0].empty());
    }
    // The listener answered Complete last time, so the entry is gone from the file and a third
    // start must not deliver it again.
    auto store = MakeStore();
    EXPECT_FALSE(store->HasPendingPurchases());
    RecordingListener listener;
    store->Initialize(config_, listener);
    Frames(*store, 20);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"initialized"});
}

TEST_F(LocalStoreTest, APendingAnswerKeepsThePurchaseUntilConfirmed) {
    RecordingListener listener;
    listener.answer = PurchaseProcessingResult::Pending;
    auto store = Started(listener);
    store->InitiatePurchase("gem_0");
    dialog_->Answer(true);
    Frames(*store, 20);
    EXPECT_EQ(store->ledger().entries().size(), 1u);
    // A separate store reads the file anew, which shows that the entry is on disk and not just in
    // the first store's memory. The same check after confirming shows that it was removed there
    // too.
    EXPECT_TRUE(MakeStore()->HasPendingPurchases());
    store->ConfirmPendingPurchase("gem_0");
    EXPECT_TRUE(store->ledger().entries().empty());
    EXPECT_FALSE(MakeStore()->HasPendingPurchases());
}

TEST_F(LocalStoreTest, APaymentThatCannotBeWrittenDownFailsAndCreditsNothing) {
    RecordingListener listener;
    auto store = Started(listener);
    // Switched on after the start, so the write that fails is the one for this payment.
    failWrites = true;
    store->InitiatePurchase("gem_0");
    dialog_->Answer(true);
    Frames(*store, 20);
    // No "paid" line may appear: goods handed out without a ledger entry could not be accounted
    // for after a restart.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"initialized", "failed gem_0 Unknown"}));
}

TEST_F(LocalStoreTest, ALedgerThatDoesNotReadIsSetAsideAndTheStoreStartsEmpty) {
    // Three kinds of damage: text that is not JSON, an entry holding nothing but its product, and
    // an array where an object belongs.
    for (const char* text : {"not json", R"({"pending":[{"product":"gem_0"}]})", "[]"}) {
        SCOPED_TRACE(text);
        std::ofstream(ledgerFile(), std::ios::binary) << text;
        auto store = MakeStore();
        EXPECT_FALSE(store->HasPendingPurchases());
        EXPECT_FALSE(std::filesystem::exists(ledgerFile()));
        // The damaged text is kept under another name. From the second turn on that name is
        // already taken, and setting the file aside must still work.
        EXPECT_TRUE(std::filesystem::exists(ledgerFile().string() + ".unreadable"));
    }
}

TEST(PurchaseLedgerText, ReadsWhatItWrites) {
    const std::vector<PurchaseLedger::Entry> entries = {{"t-1", "gem_0"}, {"t-2", "gem_1"}};
    // Compares whole lists, so the order of the entries has to survive as well as their fields.
    EXPECT_EQ(PurchaseLedger::Parse(PurchaseLedger::Serialize(entries)), entries);
    EXPECT_TRUE(PurchaseLedger::Parse(PurchaseLedger::Serialize({})).empty());
}

}  // namespace
