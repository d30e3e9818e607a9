/*
 * Walks a folder tree on an explicit stack of searches, each holding entries of one folder read
 * when it was entered. enterFolder pushes one search whose entries go to the caller and, in a
 * recursive walk, a second that only leads into sub-folders; Next works on the top of the stack
 * until it has an entry to return. The push order alone decides whether a folder's own entries
 * come before or after those of its sub-folders. The deletion routines rely on the default order,
 * which returns a folder after its contents.
 */
#include "core/PathWalker.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "runtime/AsciiText.h"
#include "platform/os/FileSystem.h"

namespace qvx {

namespace path_walker {

std::string absoluteFolder(const std::string& path) {
  std::error_code ec;
  std::string result =
      std::filesystem::absolute(path.empty() ? std::string(".") : path, ec).lexically_normal().string();
  if (ec) result = path;
  // Names are appended straight to this result and relative paths are cut at its length, so it
  // must end in a slash. With the start "/data/project/" (14 characters), the folder
  // "/data/project/a/" gives "a/".
  if (result.empty() || result.back() != '/') result += '/';
  return result;
}

}  // namespace path_walker

// One open search: the entries of a folder that match it, read when it is opened.
struct TPathWalker::TSearchCommand {
  std::string Path;
  TSearchType SearchType = stFiles;
  std::vector<TDirectoryEntry> Entries;
  // The next entry to serve. It stays below Entries.size() while the search is on the stack: an
  // empty search is not pushed, and Next pops a search as it takes the last entry.
  std::size_t Index = 0;
};

std::string TPWResult::Name() const { return FPath + FName + (IsDirectory() ? "/" : ""); }

std::string TPWResult::RelativeName() const { return FRelativePath + FName + (IsDirectory() ? "/" : ""); }

std::string TPWResult::Extension() const {
  // The last dot counts: "a.tar.gz" gives ".gz", and ".profile" gives the whole name.
  const auto dot = FName.rfind('.');
  return dot == std::string::npos ? std::string() : FName.substr(dot);
}

TPathWalker::TPathWalker(const std::string& AStartPath) : TPathWalker(AStartPath, TPWOptions{}, "*") {}

TPathWalker::TPathWalker(const std::string& AStartPath, TPWOptions AOptions, const std::string& AFilter)
    : FStartPath(path_walker::absoluteFolder(std::string(Trim(AStartPath)))),
      FNonRecursive(AOptions.Contains(pwoNonRecursive)),
      FFilesFirst(AOptions.Contains(pwoFilesFirst)),
      FIgnoreDirs(AOptions.Contains(pwoIgnoreDirs)),
      FFilter(AFilter.empty() ? std::string("*") : AFilter) {}

TPathWalker::~TPathWalker() = default;

void TPathWalker::pushSearch(const std::string& AFolder, TSearchType AType) {
  auto search = std::make_unique<TSearchCommand>();
  search->Path = AFolder;
  search->SearchType = AType;
  std::vector<TDirectoryEntry> entries;
  ReadDirectoryEntries(AFolder, entries);  // an unreadable folder lists nothing
  for (auto& entry : entries) {
    // The mask and pwoIgnoreDirs limit only what is returned. A stSubdirs search keeps every
    // entry, so a walk for "*.txt" still enters a folder named "docs".
    if (AType == stFiles) {
      if (FIgnoreDirs && (entry.Attr & faDirectory)) continue;
      if (!MatchesFileMask(entry.Name, FFilter)) continue;
    }
    search->Entries.push_back(std::move(entry));
  }
  if (!search->Entries.empty()) FSearchStack.push_back(std::move(search));  // a search that finds nothing is dropped
}

void TPathWalker::enterFolder(const std::string& AFolder) {
  FRelativePath = AFolder.size() > FStartPath.size() ? AFolder.substr(FStartPath.size()) : std::string();
  // The search pushed last is served first.
  if (FFilesFirst) {
    if (!FNonRecursive) pushSearch(AFolder, stSubdirs);
    pushSearch(AFolder, stFiles);
  } else {
    pushSearch(AFolder, stFiles);
    if (!FNonRecursive) pushSearch(AFolder, stSubdirs);
  }
}

bool TPathWalker::Next() {
  if (FFinished) return false;
  if (!FPWResult) {
    FPWResult = std::make_unique<TPWResult>(this);
    enterFolder(FStartPath);
  }
  bool result = false;
  while (!FSearchStack.empty()) {
    TSearchCommand& search = *FSearchStack.back();
    const TDirectoryEntry& entry = search.Entries[search.Index];
    TPWResult& current = *FPWResult;
    current.FPath = search.Path;
    current.FRelativePath =
        search.Path.size() > FStartPath.size() ? search.Path.substr(FStartPath.size()) : std::string();
    current.FSearchType = search.SearchType;
    current.FTimeStamp = entry.Time;
    current.FSize = entry.Size;
    current.FAttr = entry.Attr;
    current.FName = entry.Name;
    const TSearchType type = search.SearchType;
    // This must come before enterFolder, which pushes onto the same stack: a later pop would
    // remove the new folder's search instead of this one.
    if (++search.Index >= search.Entries.size()) FSearchStack.pop_back();  // `search` is gone now
    if (type == stFiles) {
      result = true;
      break;
    }
    // Plain files in a stSubdirs search are passed over; returning them is left to the folder's
    // stFiles search.
    if (current.IsDirectory()) enterFolder(current.FPath + current.FName + "/");
  }
  if (FSearchStack.empty()) FFinished = true;
  return result;
}

bool DeleteDirectoryContents(const std::string& AFolder) {
  TPathWalker walker(AFolder);
  bool ok = true;
  while (walker.Next()) {
    if (!ok) continue;
    const TPWResult& entry = *walker.Current();
    const std::string path = entry.Path() + entry.FileName();
    ok = entry.IsDirectory() ? ::rmdir(path.c_str()) == 0 : ::unlink(path.c_str()) == 0;
  }
  return ok;
}

bool DeleteDirectoryTree(const std::string& AFolder) {
  if (!DeleteDirectoryContents(AFolder)) return false;
  const std::string folder = path_walker::absoluteFolder(std::string(Trim(AFolder)));
  return ::rmdir(folder.c_str()) == 0;
}

}  // namespace qvx
