/*
 * Keeps the pending purchases in memory and mirrors them to a JSON file of the form {"pending":
 * [{"transaction": "…", "product": "…"}]}. Load fills the list through Parse. Add and Remove
 * change a copy, pass it to Write and take it over only once Write has returned, so a writer that
 * throws leaves memory as it was. Without a file or a writer the same calls work on memory alone.
 */
#include "engine/services/purchase_ledger.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/core/asset_source.h"
#include "engine/core/log.h"
#include "engine/util/json_record.h"

namespace engine {

std::string PurchaseLedger::Serialize(const std::vector<Entry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : entries)
        list.push_back({{"transaction", e.transaction}, {"product", e.product}});
    return nlohmann::json{{"pending", list}}.dump() + "\n";
}

std::vector<PurchaseLedger::Entry> PurchaseLedger::Parse(std::string_view text) {
    const nlohmann::json doc = json_detail::ParseText(text);
    // A root that is not an object gets doc.end(), so the next test covers it together with a
    // missing key.
    const auto list = doc.is_object() ? doc.find("pending") : doc.end();
    if (list == doc.end() || !list->is_array())
        throw std::runtime_error("needs \"pending\": a list of purchases");
    std::vector<Entry> out;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        const std::string where = "pending[" + std::to_string(i) + "]";
        if (!e.is_object())
            throw std::runtime_error(where + ": expected an object");
        for (const char* key : {"transaction", "product"}) {
            const auto it = e.find(key);
            // An empty text is refused like a missing one. One bad entry rejects the whole list,
            // since the throw discards what was read so far.
            if (it == e.end() || !it->is_string() || it->get<std::string>().empty())
                throw std::runtime_error(where + "." + key + ": expected a text");
        }
        out.push_back({e["transaction"].get<std::string>(), e["product"].get<std::string>()});
    }
    return out;
}

void PurchaseLedger::Load() {
    entries_.clear();
    if (!onDisk())
        return;
    const auto text = ReadFileBytes(file_);
    if (!text)
        return;
    // Parse fills a list of its own and the assignment happens only on success, so after a failure
    // entries_ is still the empty list made above.
    try {
        entries_ = Parse(*text);
    } catch (const std::exception& e) {
        LogError("store: " + file_.string() + " is not a purchase ledger (" + e.what() +
                 "); set aside as .unreadable");
        std::error_code ec;
        // The overload with an error code does not throw when the system refuses the rename.
        std::filesystem::rename(file_, file_.string() + ".unreadable", ec);
    }
}

void PurchaseLedger::Write(const std::vector<Entry>& entries) {
    if (onDisk())
        writer_(file_, Serialize(entries));
}

void PurchaseLedger::Add(Entry entry) {
    std::vector<Entry> next = entries_;
    next.push_back(std::move(entry));
    Write(next);
    entries_ = std::move(next);
}

void PurchaseLedger::Remove(const std::string& transaction) {
    std::vector<Entry> next = entries_;
    std::erase_if(next, [&](const Entry& e) { return e.transaction == transaction; });
    // An equal size means no entry matched, so the file is not rewritten.
    if (next.size() == entries_.size())
        return;
    Write(next);
    entries_ = std::move(next);
}

}  // namespace engine
