// Finding the files of a project without regard to letter case.
//
// Project files carry names in mixed case ("Tunnel.Q2DX", "data.q2dx",
// "TUNNEL.SF4"), and the extension tables are written in one case while files on
// disk may be in another. Here names differ by case, so a name is looked up
// first exactly and then, when that fails, among the entries of its folder with
// ASCII letter case ignored. The result is always the real name on disk: nothing
// lower-cases a path that is later opened.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvx {

// While a lookup scope lives on a thread, a name that is missing in its exact
// form is looked up in one listing of its folder, read at the first such miss
// and kept for the scope, and folder paths keep the real form found for them;
// exact names are still asked of the file system every time. A loader that asks
// for many names of one folder (one or more per phase or step, most of them
// missing) holds a scope for its work, so that a folder of many files is read
// once, not once per missing name. Entries made meanwhile whose names differ in
// case only from the names asked for are seen after the scope ends. Scopes nest:
// the outermost one keeps the listings.
class TCaseInsensitiveLookupScope {
public:
  TCaseInsensitiveLookupScope();
  ~TCaseInsensitiveLookupScope();
  TCaseInsensitiveLookupScope(const TCaseInsensitiveLookupScope&) = delete;
  TCaseInsensitiveLookupScope& operator=(const TCaseInsensitiveLookupScope&) = delete;

private:
  bool FOutermost = false;
};

// The real name of the entry of AFolder whose name equals AName without regard
// to ASCII case (an exact match wins); empty when there is none. With
// AWantFolder / AWantFile only folders (not links to them) / regular files (and
// links to them) count; with neither, any entry.
std::string FindFolderEntryIgnoringCase(const std::string& AFolder, std::string_view AName, bool AWantFile,
                                        bool AWantFolder);

// APath with each of its components replaced by the real name of an existing
// entry (case ignored where the exact name is missing); empty when some component
// cannot be found. A trailing "/" is kept.
std::string ResolvePathIgnoringCase(const std::string& APath);

// The real path of the regular file APath names (case ignored); empty when none.
std::string ExistingFileIgnoringCase(const std::string& APath);
// Whether a regular file of that name exists (case ignored); false for an empty name.
inline bool FileExistsIgnoringCase(const std::string& APath) {
  return !APath.empty() && !ExistingFileIgnoringCase(APath).empty();
}
// The real path of the folder APath names (case ignored), with a trailing "/";
// empty when none.
std::string ExistingFolderIgnoringCase(const std::string& APath);

// AFolder + AName, or, when the folder already holds an entry whose name differs
// from AName in case only, the path of that entry: writing there replaces the
// file the program would read, instead of adding a second one beside it.
std::string PathForWritingIgnoringCase(const std::string& AFolder, const std::string& AName);

// Whether two paths name the same file or folder: equal texts (a trailing "/"
// ignored), or existing entries that are one and the same.
bool SamePathOnDisk(const std::string& APath1, const std::string& APath2);

// The plain names of the regular files and of the folders (not links) in
// AFolder, sorted by name; both empty when the folder cannot be read.
void ListFolder(const std::string& AFolder, std::vector<std::string>* AFiles, std::vector<std::string>* AFolders);

// The file-name part of a path (after the last "/"), its folder part (up to and
// including the last "/"), its extension (from the last "." of the name part, or
// empty), and the path with its extension replaced.
std::string ExtractFileNamePart(std::string_view APath);
std::string ExtractFolderPart(std::string_view APath);
std::string ExtractFileExtPart(std::string_view APath);
std::string ChangeFileExtPart(std::string_view APath, std::string_view AExtension);

}  // namespace qvx
