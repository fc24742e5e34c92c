#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Why an archive entry name would not stay inside its bundle ("../x", "/etc/x", "a\\b",
/// "a//b", a drive letter), or the empty text when it is safe. Folder entries ("art/") are
/// safe when their path is.
std::string UnsafeEntryNameReason(std::string_view name);

}  // namespace engine
