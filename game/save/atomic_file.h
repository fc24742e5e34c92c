#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace Gravewick::Save {

/// Replaces `target` with `content` so that a crash at any moment leaves either the old file
/// or the new one: the text goes to "<target>.tmp" in the same folder, is flushed to disk,
/// then renamed over `target`, and the folder entry is flushed too. Creates the folder when
/// it is missing. Throws SaveError naming the path and the system's reason.
///
/// `afterPartialWrite`, when set, runs once the temporary file holds the first half of the
/// text: crash tests end the process there.
void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view content,
                           const std::function<void()>& afterPartialWrite = {});

}  // namespace Gravewick::Save
