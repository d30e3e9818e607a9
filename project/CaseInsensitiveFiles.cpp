#include "project/CaseInsensitiveFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "runtime/AsciiText.h"
#include "platform/os/FileSystem.h"

namespace qvx {

namespace case_insensitive_files {

bool IsFileEntry(const TDirectoryEntry& AEntry) { return (AEntry.Attr & faArchive) != 0; }
bool IsFolderEntry(const TDirectoryEntry& AEntry) { return (AEntry.Attr & faDirectory) != 0; }

bool Fits(const TDirectoryEntry& AEntry, bool AWantFile, bool AWantFolder) {
  if (AWantFile && !IsFileEntry(AEntry)) return false;
  if (AWantFolder && !IsFolderEntry(AEntry)) return false;
  return true;
}

std::string WithoutTrailingDelimiters(std::string APath) {
  while (APath.size() > 1 && APath.back() == '/') APath.pop_back();
  return APath;
}

// The listings and resolved folders of the lookup scope of this thread.
struct TLookupCache {
  // Per folder (as asked, with its trailing "/"): the names by their lower-case form, sorted.
  std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::string>>> Listings;
  // Per path: its real form, for paths that were found.
  std::unordered_map<std::string, std::string> ResolvedPaths;
  // Per path asked for: the folder found.
  std::unordered_map<std::string, std::string> ExistingFolders;

  const std::unordered_map<std::string, std::vector<std::string>>& ListingOf(const std::string& AFolder) {
    const auto found = Listings.try_emplace(AFolder);
    auto& listing = found.first->second;
    if (found.second) {
      ForEachDirectoryName(AFolder, [&](std::string_view name) { listing[AsciiLowerCase(name)].emplace_back(name); });
      for (auto& entry : listing) std::sort(entry.second.begin(), entry.second.end());
    }
    return listing;
  }
};

thread_local std::unique_ptr<TLookupCache> ActiveCache;

std::string FindExistingFolder(const std::string& APath);

// The names of AFolder that equal AName without regard to case, sorted.
std::vector<std::string> CandidatesIgnoringCase(const std::string& AFolder, std::string_view AName) {
  std::vector<std::string> candidates;
  if (ActiveCache) {
    const auto& listing = ActiveCache->ListingOf(AFolder);
    if (const auto it = listing.find(AsciiLowerCase(AName)); it != listing.end()) candidates = it->second;
    return candidates;
  }
  // Only the names are read here; just the candidates are looked at closer, so
  // a lookup in a folder of many files stays cheap.
  ForEachDirectoryName(AFolder, [&](std::string_view name) {
    if (SameTextAscii(name, AName)) candidates.emplace_back(name);
  });
  std::sort(candidates.begin(), candidates.end());
  return candidates;
}

// FindFolderEntryIgnoringCase; without AExactFirst the caller has just asked
// for the exact name and found nothing that fits, so only the listing is looked at.
std::string FindEntry(const std::string& AFolder, std::string_view AName, bool AWantFile, bool AWantFolder,
                      bool AExactFirst) {
  if (AName.empty() || AName == "." || AName == ".." || AName.find('/') != std::string_view::npos) return {};
  std::string folder = AFolder.empty() ? std::string("./") : AFolder;
  if (folder.back() != '/') folder += '/';
  TDirectoryEntry entry;
  if (AExactFirst && GetDirectoryEntry(folder + std::string(AName), entry) && Fits(entry, AWantFile, AWantFolder))
    return std::string(AName);
  for (const auto& name : CandidatesIgnoringCase(folder, AName))
    if (GetDirectoryEntry(folder + name, entry) && Fits(entry, AWantFile, AWantFolder)) return name;
  return {};
}

}  // namespace case_insensitive_files

using namespace case_insensitive_files;

TCaseInsensitiveLookupScope::TCaseInsensitiveLookupScope() : FOutermost(!ActiveCache) {
  if (FOutermost) ActiveCache = std::make_unique<TLookupCache>();
}

TCaseInsensitiveLookupScope::~TCaseInsensitiveLookupScope() {
  if (FOutermost) ActiveCache.reset();
}

std::string FindFolderEntryIgnoringCase(const std::string& AFolder, std::string_view AName, bool AWantFile,
                                        bool AWantFolder) {
  return FindEntry(AFolder, AName, AWantFile, AWantFolder, true);
}

std::string ResolvePathIgnoringCase(const std::string& APath) {
  if (APath.empty()) return {};
  if (ActiveCache) {
    if (const auto it = ActiveCache->ResolvedPaths.find(APath); it != ActiveCache->ResolvedPaths.end())
      return it->second;
  }
  const bool absolute = APath.front() == '/';
  const bool trailing = APath.size() > 1 && APath.back() == '/';
  std::string result = absolute ? "/" : "";
  std::size_t pos = absolute ? 1 : 0;
  while (pos <= APath.size()) {
    std::size_t next = APath.find('/', pos);
    if (next == std::string::npos) next = APath.size();
    const std::string part = APath.substr(pos, next - pos);
    pos = next + 1;
    if (part.empty()) continue;
    if (part == "." || part == "..") {
      result += part + "/";
      continue;
    }
    const std::string real = FindFolderEntryIgnoringCase(result.empty() ? "./" : result, part, false, false);
    if (real.empty()) return {};
    result += real + "/";
  }
  if (!trailing && result.size() > 1) result.pop_back();
  // Only found paths are kept: a folder made later under the scope is still found.
  if (ActiveCache) ActiveCache->ResolvedPaths.emplace(APath, result);
  return result;
}

std::string ExistingFileIgnoringCase(const std::string& APath) {
  if (APath.empty() || APath.back() == '/') return {};
  // An entry of that exact name that is no file gives way to a file whose name
  // differs in case only.
  struct stat st {};
  if (::stat(APath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return APath;
  const std::string folder = ExtractFolderPart(APath);
  const std::string realFolder = folder.empty() ? std::string() : ResolvePathIgnoringCase(folder);
  if (!folder.empty() && realFolder.empty()) return {};
  // The exact path was asked for above: unless the folder's case differs, only the listing remains.
  const std::string name = FindEntry(realFolder, ExtractFileNamePart(APath), true, false, realFolder != folder);
  return name.empty() ? std::string() : realFolder + name;
}

std::string ExistingFolderIgnoringCase(const std::string& APath) {
  if (APath.empty()) return {};
  if (ActiveCache) {
    if (const auto it = ActiveCache->ExistingFolders.find(APath); it != ActiveCache->ExistingFolders.end())
      return it->second;
  }
  std::string found = FindExistingFolder(APath);
  // Only found folders are kept, as for resolved paths.
  if (ActiveCache && !found.empty()) ActiveCache->ExistingFolders.emplace(APath, found);
  return found;
}

namespace case_insensitive_files {

std::string FindExistingFolder(const std::string& APath) {
  const std::string path = WithoutTrailingDelimiters(APath);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return path == "/" ? path : path + "/";
  const std::string last = ExtractFileNamePart(path);
  if (last == "." || last == "..") {
    const std::string real = ResolvePathIgnoringCase(path);
    if (real.empty() || ::lstat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return real + "/";
  }
  // As for files: an entry of the exact name that is no folder gives way.
  const std::string folder = ExtractFolderPart(path);
  const std::string realFolder = folder.empty() ? std::string() : ResolvePathIgnoringCase(folder);
  if (!folder.empty() && realFolder.empty()) return {};
  const std::string name = FindFolderEntryIgnoringCase(realFolder, last, false, true);
  return name.empty() ? std::string() : realFolder + name + "/";
}

}  // namespace case_insensitive_files

std::string PathForWritingIgnoringCase(const std::string& AFolder, const std::string& AName) {
  const std::string twin = FindFolderEntryIgnoringCase(AFolder, AName, false, false);
  return AFolder + (twin.empty() ? AName : twin);
}

bool SamePathOnDisk(const std::string& APath1, const std::string& APath2) {
  const std::string a = WithoutTrailingDelimiters(APath1), b = WithoutTrailingDelimiters(APath2);
  if (a == b) return true;
  if (a.empty() || b.empty()) return false;
  struct stat s1 {
  }, s2{};
  if (::stat(a.c_str(), &s1) != 0 || ::stat(b.c_str(), &s2) != 0) return false;
  return s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino;
}

void ListFolder(const std::string& AFolder, std::vector<std::string>* AFiles, std::vector<std::string>* AFolders) {
  if (AFiles) AFiles->clear();
  if (AFolders) AFolders->clear();
  if (AFolder.empty()) return;
  std::vector<TDirectoryEntry> entries;
  if (!ReadDirectoryEntries(AFolder, entries)) return;
  for (const auto& e : entries) {
    if (AFiles && IsFileEntry(e)) AFiles->push_back(e.Name);
    if (AFolders && IsFolderEntry(e)) AFolders->push_back(e.Name);
  }
}

std::string ExtractFileNamePart(std::string_view APath) {
  const auto slash = APath.rfind('/');
  return std::string(slash == std::string_view::npos ? APath : APath.substr(slash + 1));
}

std::string ExtractFolderPart(std::string_view APath) {
  const auto slash = APath.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(APath.substr(0, slash + 1));
}

std::string ExtractFileExtPart(std::string_view APath) {
  const std::string name = ExtractFileNamePart(APath);
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExtPart(std::string_view APath, std::string_view AExtension) {
  const std::string ext = ExtractFileExtPart(APath);
  return std::string(APath.substr(0, APath.size() - ext.size())) + std::string(AExtension);
}

}  // namespace qvx
