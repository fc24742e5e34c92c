/*
 * Keeps the handlers in one map under rising ids and calls them in the order they were added.
 */
#include "engine/content/download_error_event.h"

#include <vector>

namespace engine {

namespace {

struct Handlers {
    int next = 1;
    std::map<int, DownloadErrorEvent::Handler> byId;
};

// Built on first use, so handlers can be added even during static initialisation.
Handlers& All() {
    static Handlers handlers;
    return handlers;
}

}  // namespace

int DownloadErrorEvent::Add(Handler handler) {
    const int id = All().next++;
    All().byId.emplace(id, std::move(handler));
    return id;
}

void DownloadErrorEvent::Remove(int id) {
    All().byId.erase(id);
}

void DownloadErrorEvent::Raise(const std::string& bundle, const std::string& reason) {
    // A handler may remove itself or others while the event is raised.
    std::vector<int> ids;
    for (const auto& [id, handler] : All().byId)
        ids.push_back(id);
    // Each id is looked up again, so a handler removed by an earlier one is skipped.
    for (int id : ids)
        if (auto it = All().byId.find(id); it != All().byId.end()) {
            // The copy keeps the callable alive if it removes itself.
            Handler h = it->second;
            h(bundle, reason);
        }
}

size_t DownloadErrorEvent::HandlerCount() {
    return All().byId.size();
}

}  // namespace engine
