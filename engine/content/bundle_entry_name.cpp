/*
 * Judges an archive entry name by its text alone: checks on the whole name come first, then a walk
 * over the parts between slashes.
 */
#include "engine/content/bundle_entry_name.h"

namespace engine {

std::string UnsafeEntryNameReason(std::string_view name) {
    if (name.empty())
        return "the name is empty";
    if (name.find('\\') != std::string_view::npos)
        return "it contains a backslash";
    if (name.find('\0') != std::string_view::npos)
        return "it contains a NUL character";
    if (name.front() == '/')
        return "it is an absolute path";
    if (name.size() >= 2 && name[1] == ':')
        return "it starts with a drive letter";
    std::string_view rest = name;
    // Only one slash is dropped: "art/" is checked as "art", while "art//" keeps an empty part and
    // is refused.
    if (rest.back() == '/')
        rest.remove_suffix(1);  // a folder entry
    size_t start = 0;
    while (true) {
        const size_t slash = rest.find('/', start);
        // For the last part slash is npos, and the huge count makes substr stop at the end.
        const std::string_view part = rest.substr(start, slash - start);
        if (part == "..")
            return "it climbs out of the bundle with \"..\"";
        if (part.empty() || part == ".")
            return "it has an empty or \".\" path part";
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return {};
}

}  // namespace engine
