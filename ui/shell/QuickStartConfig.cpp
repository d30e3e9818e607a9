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

namespace quick_start_config {

// A recent entry as the file and what follows it ("/p/box.q3d (step 005)": "/p/box.q3d" and " (step 005)").
void SplitEntry(const std::string& AEntry, std::string& AFile, std::string& AStep) {
  AFile = AEntry;
  AStep.clear();
  const std::size_t open = AEntry.rfind(" (");
  if (open == std::string::npos || AEntry.empty() || AEntry.back() != ')') return;
  AFile = AEntry.substr(0, open);
  AStep = AEntry.substr(open);
}

// The last ALevels parts of a path ("b/c.q3d" of "/a/b/c.q3d" for 2); the whole path when it has fewer.
std::string LastParts(const std::string& APath, int ALevels) {
  std::size_t at = APath.size();
  for (int level = 0; level < ALevels; ++level) {
    const std::size_t slash = at == 0 ? std::string::npos : APath.rfind('/', at - 1);
    if (slash == std::string::npos) return APath;
    at = slash;
  }
  return APath.substr(at + 1);
}

}  // namespace quick_start_config

using namespace quick_start_config;

std::string TQuickStartFormConfig::RecentProjectTitle(int AIndex) const {
  std::string file, step;
  SplitEntry(GetRecentProject(AIndex), file, step);
  // The file's name, with as many of its folders as it takes to tell it from another entry's of the same name.
  for (int levels = 1; levels <= 8; ++levels) {
    const std::string title = LastParts(file, levels);
    bool alike = false;
    for (int i = 0; i < RecentProjectsCount() && !alike; ++i) {
      if (i == AIndex) continue;
      std::string other, otherStep;
      SplitEntry(GetRecentProject(i), other, otherStep);
      alike = other != file && LastParts(other, levels) == title;
    }
    if (!alike || title == file) return title + step;
  }
  return file + step;
}

std::string TQuickStartFormConfig::RecentProjectText(int AIndex) const {
  std::string path, step;
  SplitEntry(GetRecentProject(AIndex), path, step);
  const std::string moniker = GetDVMoniker(GetRecentProject(AIndex));
  return (moniker.empty() ? Format(TranslateText("Continue working on \"%s\""), {path})
                          : Format(TranslateText("%s Continue working on \"%s\""), {moniker, path})) +
         step;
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
