// An export folder written whole or not at all. The new export is built in a
// hidden folder beside the final one (".<name>.part-<process>"); only when it is
// complete does it take the final name, the earlier export moving aside
// (".<name>.old-<process>") for the moment of the swap and then removed. A
// failure removes the folder being built and leaves the earlier export as it
// was. While an export runs, SIGINT and SIGTERM remove the folder being built
// (and put an earlier export moved aside back) before the program ends as the
// signal says; what a kill leaves is tidied by the next export to the same place.
#pragma once

#include <functional>
#include <string>

namespace qvx {

class TExportStaging {
public:
  // Tidies what an ended process left beside AFinalFolder and makes the folder to build in.
  explicit TExportStaging(std::string AFinalFolder);
  // Without Commit, the folder being built goes.
  ~TExportStaging();
  TExportStaging(const TExportStaging&) = delete;
  TExportStaging& operator=(const TExportStaging&) = delete;

  // The folder the export writes into.
  const std::string& Folder() const { return FStaging; }
  // The built folder takes the final name; the earlier export (a folder, or a link, which goes without its target)
  // is removed. Raises Exception when the swap cannot be made, with the earlier export in place.
  void Commit();

  // The hidden names beside AFinalFolder that a process builds in and moves an earlier export to.
  static std::string StagingFolderOf(const std::string& AFinalFolder, long AProcess);
  static std::string SetAsideFolderOf(const std::string& AFinalFolder, long AProcess);

private:
  std::string FFinal;
  std::string FStaging;
  std::string FSetAside;
  void* FSlot = nullptr;  // the interrupt's record of this export
  bool FCommitted = false;
};

}  // namespace qvx
