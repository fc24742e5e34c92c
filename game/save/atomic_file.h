#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace Gravewick::Save {

/// When the folder entry of a replaced file is flushed: before ReplaceFileAtomically returns,
/// or later by the caller's SyncFolder (once for many files). A crash at any moment leaves
/// the old file or the new one either way; the flush only makes the new one outlast a power
/// cut.
enum class FolderSync { Now, Later };

/// Replaces `target` with `content` so that a crash at any moment leaves either the old file
/// or the new one: the text goes to "<target>.tmp" in the same folder, is flushed to disk,
/// then renamed over `target`, and the folder entry is flushed too (with FolderSync::Now).
/// Creates the folder when it is missing. Throws SaveError naming the path and the system's
/// reason.
///
/// `afterPartialWrite`, when set, runs once the temporary file holds the first half of the
/// text: crash tests end the process there.
void ReplaceFileAtomically(const std::filesystem::path& target, std::string_view content,
                           const std::function<void()>& afterPartialWrite = {},
                           FolderSync folderSync = FolderSync::Now);

/// Flushes the entries of `folder` (the renames into it) to disk. Throws SaveError naming the
/// folder; a file system that cannot flush folders counts as flushed.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace Gravewick::Save
