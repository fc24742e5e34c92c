#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

/// The process-wide event raised on the main thread each time a bundle fetch finally fails
/// (the download run then fetches the bundle again). Handlers get the bundle name and why.
class DownloadErrorEvent {
public:
    using Handler = std::function<void(const std::string& bundle, const std::string& reason)>;

    /// Returns the id that Remove takes.
    static int Add(Handler handler);
    static void Remove(int id);
    static void Raise(const std::string& bundle, const std::string& reason);
    static size_t HandlerCount();
};

}  // namespace engine
