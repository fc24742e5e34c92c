/*
 * Gives failure reasons their names, reads an initialisation reason back from its name, and
 * collects the products a store is started with. ParseReasonName compares with what ReasonName
 * returns and keeps no texts of its own, so a name is spelled in one place for both directions.
 */
#include "engine/services/store_service.h"

namespace engine {

const char* ReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // label in the switch, compilers can warn when a new enumerator has no case.
    return "Unknown";
}

const char* ReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

// A new initialisation reason must join this list as well as the switch, or its name is not
// recognised. The match is exact, case included, and on false `reason` keeps the value it had.
bool ParseReasonName(const std::string& name, InitializationFailureReason& reason) {
    for (auto r : {InitializationFailureReason::PurchasingUnavailable,
                   InitializationFailureReason::NoProductsAvailable,
                   InitializationFailureReason::AppNotKnown})
        if (name == ReasonName(r)) {
            reason = r;
            return true;
        }
    return false;
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type,
                                                       std::map<std::string, std::string> ids) {
    // Appends without looking for an equal id, so adding one twice lists it twice.
    products_.push_back({std::move(id), type, std::move(ids)});
    return *this;
}

}  // namespace engine
