#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Paid purchases the game has not yet consumed, kept in one small JSON file so that a
/// purchase paid just before the game closed is delivered at the next start. It holds only
/// product identifiers and the store's transaction numbers, nothing that pays for anything.
class PurchaseLedger {
public:
    struct Entry {
        std::string transaction;
        std::string product;
        bool operator==(const Entry&) const = default;
    };
    /// Replaces a file whole, so that a crash leaves the old file or the new one.
    using Writer = std::function<void(const std::filesystem::path&, std::string_view)>;

    PurchaseLedger() = default;
    PurchaseLedger(std::filesystem::path file, Writer writer)
        : file_(std::move(file)), writer_(std::move(writer)) {}

    /// No file: purchases live in memory only.
    bool onDisk() const { return !file_.empty() && writer_; }

    /// Reads the file. A missing file is an empty ledger; a file that is not a ledger is set
    /// aside as "<file>.unreadable", logged with its reason, and the ledger starts empty.
    void Load();
    const std::vector<Entry>& entries() const { return entries_; }

    /// Adds and writes; throws what the writer throws, and then nothing was added.
    void Add(Entry entry);
    /// Removes the entry of `transaction` and writes; nothing when there is none.
    void Remove(const std::string& transaction);

    /// The text of a ledger, and its reading; Parse throws std::runtime_error naming the entry.
    static std::string Serialize(const std::vector<Entry>& entries);
    static std::vector<Entry> Parse(std::string_view text);

private:
    void Write(const std::vector<Entry>& entries);

    std::filesystem::path file_;
    Writer writer_;
    std::vector<Entry> entries_;
};

}  // namespace engine
