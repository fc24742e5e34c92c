/*
 * Simulates a store whose paid purchases survive a restart. Initialize builds the catalogue, and
 * InitiatePurchase asks the player through a dialog. A yes is written to the ledger before
 * anything is delivered, and the entry stays until the listener completes or confirms it. Listener
 * callbacks go through a queue sorted by due time that Poll drains, so they come from Poll and not
 * from the call that led to them. Initialize must come before a purchase can succeed.
 */
#include "engine/services/local_store.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace engine {

LocalStore::LocalStore(LocalStoreSettings settings, PurchaseLedger ledger,
                       std::unique_ptr<PurchaseDialog> dialog)
    : settings_(std::move(settings)), ledger_(std::move(ledger)), dialog_(std::move(dialog)) {}

// A dialog may still hold its callback after the store is gone. The callback checks this flag
// before it touches the store.
LocalStore::~LocalStore() {
    *alive_ = false;
}

void LocalStore::Later(double seconds, std::function<void()> run) {
    // By due time; answers due together keep the order they were given in.
    const double at = Time::unscaledTime() + seconds;
    // upper_bound finds the first entry due strictly later, so with entries at 1 and 2 a new one
    // at 1 lands between them. Poll relies on this order.
    const auto after = std::upper_bound(due_.begin(), due_.end(), at,
                                        [](double t, const Due& d) { return t < d.at; });
    due_.insert(after, {at, std::move(run)});
}

void LocalStore::Initialize(const ConfigurationBuilder& configuration, StoreListener& listener) {
    // Only the address is kept, so the listener must live until Shutdown or until another
    // Initialize replaces it.
    listener_ = &listener;
    products_.clear();
    for (const ProductDefinition& d : configuration.products()) {
        Product p;
        p.definition = d;
        const auto price = settings_.prices.find(d.id);
        // A product with no price or an empty one stays in the catalogue but cannot be bought.
        p.availableToPurchase = price != settings_.prices.end() && !price->second.empty();
        if (p.availableToPurchase)
            p.price = price->second;
        if (const auto title = settings_.titles.find(d.id); title != settings_.titles.end())
            p.title = title->second;
        products_[d.id] = std::move(p);
    }
    Later(settings_.initializeSeconds, [this] {
        // A failure set in the settings takes precedence. Otherwise at least one product must be
        // purchasable; an empty catalogue also fails, since none_of is true for an empty range.
        std::optional<InitializationFailureReason> failed = settings_.failInitialization;
        if (!failed && std::none_of(products_.begin(), products_.end(),
                                    [](const auto& p) { return p.second.availableToPurchase; }))
            failed = InitializationFailureReason::NoProductsAvailable;
        if (failed) {
            TraceEvent("store_initialized", {{"ok", false}, {"reason", ReasonName(*failed)}});
            listener_->OnInitializeFailed(*failed);
            return;
        }
        // Set, and the ledger loaded, before the listener hears of it, so a purchase started from
        // OnInitialized is not refused as too early.
        initialized_ = true;
        ledger_.Load();
        TraceEvent("store_initialized",
                   {{"ok", true}, {"pending", static_cast<int>(ledger_.entries().size())}});
        // The listener gets the store before its first ProcessPurchase. The loop after it walks a
        // copy, because Deliver may remove entries from the ledger.
        listener_->OnInitialized(*this, *this);
        // Paid before the last run ended and not yet consumed.
        for (const PurchaseLedger::Entry& entry : std::vector(ledger_.entries()))
            Deliver(entry);
    });
}

void LocalStore::Shutdown() {
    listener_ = nullptr;
    // Drops queued answers, but a paid purchase is already in the ledger and is delivered after
    // the next successful Initialize.
    due_.clear();
    initialized_ = false;
}

void LocalStore::Poll() {
    const double now = Time::unscaledTime();
    // One answer may queue another.
    while (!due_.empty() && listener_ && due_.front().at <= now) {
        // Removed before it runs, since the answer may queue another or call Shutdown, which
        // clears the queue. The listener test in the loop condition then ends the loop.
        auto run = std::move(due_.front().run);
        due_.pop_front();
        run();
    }
}

bool LocalStore::HasPendingPurchases() {
    // Before initialization the entries in memory may not be loaded yet, so they are read first;
    // this lets the question be asked early.
    if (!initialized_)
        ledger_.Load();
    return !ledger_.entries().empty();
}

std::string LocalStore::ListedPrice(const std::string& productId) const {
    const auto it = settings_.prices.find(productId);
    return it == settings_.prices.end() ? std::string() : it->second;
}

const Product* LocalStore::WithID(const std::string& id) const {
    const auto it = products_.find(id);
    return it == products_.end() ? nullptr : &it->second;
}

void LocalStore::Fail(const std::string& id, PurchaseFailureReason reason) {
    Later(settings_.answerSeconds, [this, id, reason] {
        // The product is looked up when the answer is due. An unknown id still gets an answer,
        // with a product that carries only that id.
        Product p;
        if (const Product* known = WithID(id))
            p = *known;
        else
            p.definition.id = id;
        TraceEvent("store_purchase", {{"product", id}, {"result", ReasonName(reason)}});
        listener_->OnPurchaseFailed(p, reason);
    });
}

void LocalStore::InitiatePurchase(const std::string& id) {
    // May be null; the check below handles that. The initialization check comes first, so an
    // unknown id asked for too early reports PurchasingUnavailable, not ProductUnavailable.
    const Product* product = WithID(id);
    if (!initialized_)
        return Fail(id, PurchaseFailureReason::PurchasingUnavailable);
    if (!product || !product->availableToPurchase)
        return Fail(id, PurchaseFailureReason::ProductUnavailable);
    if (asking_ || !dialog_)
        return Fail(id, asking_ ? PurchaseFailureReason::ExistingPurchasePending
                                : PurchaseFailureReason::PurchasingUnavailable);
    // Set before Ask, because a dialog that answers immediately clears it in Answered; setting it
    // afterwards would block later purchases.
    asking_ = true;
    TraceEvent("store_dialog", {{"product", id}, {"price", product->price}});
    std::weak_ptr<bool> alive = alive_;
    dialog_->Ask(*product, [this, alive, id](bool buy) {
        if (auto a = alive.lock(); a && *a)
            Answered(id, buy);
    });
}

std::string LocalStore::NextTransaction() {
    // The counter separates purchases made in the same tick, for instance local-500-1 and
    // local-500-2. The clock separates runs, where the counter starts over.
    return "local-" + std::to_string(Runtime::Current().clock().UtcTicks()) + "-" +
           std::to_string(++transactions_);
}

void LocalStore::Answered(const std::string& id, bool buy) {
    // Cleared on every path, so another purchase can be asked for while this answer is still
    // queued.
    asking_ = false;
    if (!buy)
        return Fail(id, PurchaseFailureReason::UserCancelled);
    PurchaseLedger::Entry entry{NextTransaction(), id};
    try {
        ledger_.Add(entry);  // paid: from here on it is delivered, in this run or the next
    } catch (const std::exception& e) {
        LogError(std::string("store: the purchase of ") + id + " was not paid: " + e.what());
        // Without a ledger entry nothing would survive a restart, so the purchase is reported as
        // failed and not delivered.
        return Fail(id, PurchaseFailureReason::Unknown);
    }
    // The entry is captured by value, so the delivery does not depend on the ledger's own storage
    // staying put.
    Later(settings_.answerSeconds, [this, entry] { Deliver(entry); });
}

void LocalStore::Deliver(const PurchaseLedger::Entry& entry) {
    const Product* known = WithID(entry.product);
    if (!known) {
        // Keeping the entry means a later Initialize whose catalogue includes the product can
        // still deliver it.
        LogError("store: a paid purchase of the unknown product " + entry.product +
                 " stays in the ledger");
        return;
    }
    // The transaction id goes on a copy, so the catalogue's product remains free of it.
    Product p = *known;
    p.transactionID = entry.transaction;
    const PurchaseProcessingResult result = listener_->ProcessPurchase(p);
    TraceEvent("store_purchase",
               {{"product", entry.product},
                {"transaction", entry.transaction},
                {"result", result == PurchaseProcessingResult::Complete ? "Complete" : "Pending"}});
    // Removed by transaction, so another unfinished purchase of the same product remains. A
    // Pending result keeps the entry until ConfirmPendingPurchase, or offers it again after the
    // next Initialize.
    if (result == PurchaseProcessingResult::Complete)
        ledger_.Remove(entry.transaction);
}

void LocalStore::ConfirmPendingPurchase(const std::string& id) {
    for (const PurchaseLedger::Entry& e : ledger_.entries())
        if (e.product == id) {
            // Confirms the first matching entry only, so two pending purchases of one product need
            // two calls. Returning at once matters because the removal changes the list being
            // walked.
            ledger_.Remove(e.transaction);
            return;
        }
}

}  // namespace engine
