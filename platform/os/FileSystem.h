// Folder entries with the attribute bits the program's file code tests, file
// masks and file times.
//
// Attributes on this system: faDirectory for folders; faHidden for names that
// begin with "."; faReadOnly when the owner may not write the entry; faSysFile for
// entries that are neither files nor folders (devices, pipes, sockets); faArchive
// for regular files; faSymLink for symbolic links. A link is never reported as a
// folder, even when it points to one, so that walking or deleting a tree never
// leaves it through a link.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/DateTime.h"

namespace qvx {

inline constexpr std::uint32_t faReadOnly = 0x01;
inline constexpr std::uint32_t faHidden = 0x02;
inline constexpr std::uint32_t faSysFile = 0x04;
inline constexpr std::uint32_t faVolumeID = 0x08;
inline constexpr std::uint32_t faDirectory = 0x10;
inline constexpr std::uint32_t faArchive = 0x20;
inline constexpr std::uint32_t faNormal = 0x80;
inline constexpr std::uint32_t faSymLink = 0x400;
inline constexpr std::uint32_t faAnyFile = 0x1FF;

struct TDirectoryEntry {
  std::string Name;
  std::uint32_t Attr = 0;
  std::int64_t Size = 0;  // bytes; 0 for folders
  TDateTime Time = 0;     // last write, local time
};

// Calls AOnName with the name of each entry of `folder` except "." and "..", in
// the order the system lists them. False when the folder cannot be read.
bool ForEachDirectoryName(const std::string& folder, const std::function<void(std::string_view)>& AOnName);

// The entries of `folder` except "." and "..", sorted by name (letter case
// ignored first, then exact). False, with no entries, when the folder cannot be read.
bool ReadDirectoryEntries(const std::string& folder, std::vector<TDirectoryEntry>& entries);

// The entry at `path` (its Name is the last path component). False when it does not exist.
bool GetDirectoryEntry(const std::string& path, TDirectoryEntry& entry);

// The canonical path of an existing entry (absolute, every link resolved, no "."
// or ".." left), asked of the system at a cost that does not grow with the
// path's depth. Empty when the entry does not exist or the system cannot tell.
std::string CanonicalPathOfExisting(const std::string& path);

// Whether a name matches a file mask: "*" any run of characters, "?" one
// character, letter case ignored (ASCII); "*.*" matches every name, as "*" does.
bool MatchesFileMask(std::string_view name, std::string_view mask);

// The last write time of a file as a local date-time. False when it cannot be read.
bool ReadFileLastWriteTime(const std::string& fileName, TDateTime& time);

// Seconds and nanoseconds since 1970 (UTC) as a local date-time.
TDateTime UnixTimeToLocalDateTime(std::int64_t seconds, std::int64_t nanoseconds);

}  // namespace qvx
