#include "ui/shell/QuickStartConfig.h"

#include "core/Translate.h"
#include "runtime/Format.h"

namespace qvx {

std::string TQuickStartFormConfig::RecoverText() const {
  const std::string crashed =
      RecoverProjectName.empty()
          ? Format(TranslateText("It looks like %s crashed while working on an unsaved project."), {ApplicationName})
          : Format(TranslateText("It looks like %s crashed while working on \"%s\"."),
                   {ApplicationName, RecoverProjectName});
  return crashed + " " + TranslateText("The recovery function will attempt to rescue this project.");
}

std::string TQuickStartFormConfig::RecentProjectText(int AIndex) const {
  const std::string& path = GetRecentProject(AIndex);
  const std::string moniker = GetDVMoniker(path);
  return moniker.empty() ? Format(TranslateText("Continue working on \"%s\""), {path})
                         : Format(TranslateText("%s Continue working on \"%s\""), {moniker, path});
}

bool TQuickStartFormConfig::TakeDroppedFiles(const std::vector<std::string>& AFiles) {
  FDroppedFiles.clear();
  for (const std::string& file : AFiles)
    if (!OnBeforeAcceptDroppedFile || OnBeforeAcceptDroppedFile(file)) FDroppedFiles.push_back(file);
  if (FDroppedFiles.empty()) return false;
  SelectedMode = qsmDragDropFiles;
  return true;
}

}  // namespace qvx
