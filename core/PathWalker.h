// TPathWalker: an iterator over the entries of a folder tree, with options for
// recursion, order and folders; and two folder-deletion routines built on it.
//
//   TPathWalker walker("/data/project", {pwoFilesFirst}, "*.txt");
//   while (walker.Next()) Use(walker.Current()->Name());
//
// Paths keep their letter case: on this system names differ by case, so a
// lower-cased path could name another file or none (pwoPreserveCase is accepted
// and always in effect). Symbolic links are entries of their own, never entered,
// so a walk (and a deletion) stays inside the tree. Unreadable folders count as
// empty. Entries of one folder come in name order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

#define QVX_PW_OPTION(X) X(pwoNonRecursive) X(pwoFilesFirst) X(pwoPreserveCase) X(pwoIgnoreDirs)
QVX_ENUM(TPWOption, std::uint8_t, QVX_PW_OPTION)
#undef QVX_PW_OPTION
using enum TPWOption;
using TPWOptions = EnumSet<TPWOption>;

#define QVX_SEARCH_TYPE(X) X(stFiles) X(stSubdirs)
QVX_ENUM(TSearchType, std::uint8_t, QVX_SEARCH_TYPE)
#undef QVX_SEARCH_TYPE
using enum TSearchType;

class TPathWalker;

// One entry of a walk.
class TPWResult : public TObject {
public:
  explicit TPWResult(const TPathWalker* AOwner) : FOwner(AOwner) {}
  std::string ClassName() const override { return "TPWResult"; }

  TSearchType SearchType() const { return FSearchType; }
  // Path + FileName, with a trailing "/" for a folder.
  std::string Name() const;
  // RelativePath + FileName, with a trailing "/" for a folder.
  std::string RelativeName() const;
  // The entry's folder, with a trailing "/".
  const std::string& Path() const { return FPath; }
  // That folder relative to the walk's root ("" for the root itself, else with a trailing "/").
  const std::string& RelativePath() const { return FRelativePath; }
  const std::string& FileName() const { return FName; }
  // The extension with its dot ("" when the name has none).
  std::string Extension() const;
  std::int64_t Size() const { return FSize; }
  TDateTime Time() const { return FTimeStamp; }
  std::uint32_t Attr() const { return FAttr; }

  bool IsReadOnly() const { return (FAttr & 0x01) != 0; }
  bool IsHidden() const { return (FAttr & 0x02) != 0; }
  bool IsSysFile() const { return (FAttr & 0x04) != 0; }
  bool IsDirectory() const { return (FAttr & 0x10) != 0; }
  bool IsArchive() const { return (FAttr & 0x20) != 0; }

private:
  friend class TPathWalker;

  const TPathWalker* FOwner = nullptr;
  std::string FPath;
  std::string FRelativePath;
  TSearchType FSearchType = stFiles;
  TDateTime FTimeStamp = 0;
  std::int64_t FSize = 0;
  std::uint32_t FAttr = 0;
  std::string FName;
};

class TPathWalker : public TObject {
public:
  // The start path is trimmed, made absolute and given a trailing "/".
  explicit TPathWalker(const std::string& AStartPath);
  TPathWalker(const std::string& AStartPath, TPWOptions AOptions, const std::string& AFilter = "*");
  ~TPathWalker() override;
  TPathWalker(const TPathWalker&) = delete;
  TPathWalker& operator=(const TPathWalker&) = delete;

  std::string ClassName() const override { return "TPathWalker"; }

  // Moves to the next entry; false when the walk is finished. Without
  // pwoFilesFirst every sub-folder is walked completely before the folder's own
  // entries (folders included) are returned, so that a caller can delete a
  // folder's contents before the folder; with it, a folder's own entries come
  // before its sub-folders are entered.
  bool Next();

  // The current entry (null before the first Next).
  const TPWResult* Current() const { return FPWResult.get(); }
  const std::string& StartPath() const { return FStartPath; }

private:
  struct TSearchCommand;

  void enterFolder(const std::string& AFolder);
  void pushSearch(const std::string& AFolder, TSearchType AType);

  std::unique_ptr<TPWResult> FPWResult;
  std::string FStartPath;
  std::string FRelativePath;
  bool FNonRecursive = false;
  bool FFilesFirst = false;
  bool FPreserveCase = true;
  bool FIgnoreDirs = false;
  std::string FFilter = "*";
  bool FFinished = false;
  std::vector<std::unique_ptr<TSearchCommand>> FSearchStack;
};

// Deletes everything inside the folder (folders after their contents), as long
// as every step succeeds; after the first failure the walk goes on without
// deleting. True when everything was deleted.
bool DeleteDirectoryContents(const std::string& AFolder);
// DeleteDirectoryContents, then the folder itself; true only when both succeed.
bool DeleteDirectoryTree(const std::string& AFolder);

}  // namespace qvx
