// Any bytes as the store's ledger of paid purchases: entries that write back as the same
// text and read back as themselves, or a refusal that says why; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/purchase_ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::PurchaseLedger::Entry> entries;
    try {
        entries = engine::PurchaseLedger::Parse(text);
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).empty())
            std::abort();
        return 0;
    }
    for (const auto& e : entries)
        if (e.transaction.empty() || e.product.empty())
            std::abort();
    // A ledger that cannot be written back would lose a paid purchase at the next change.
    const std::string written = engine::PurchaseLedger::Serialize(entries);
    try {
        if (engine::PurchaseLedger::Parse(written) != entries)
            std::abort();
    } catch (const std::runtime_error&) {
        std::abort();
    }
    return 0;
}
