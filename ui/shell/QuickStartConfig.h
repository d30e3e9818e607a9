// What the start page is asked to offer and what the user chose there: the
// caller fills a TQuickStartFormConfig, shows the page and reads the choice.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Enum.h"

namespace qvx {

// clang-format off
#define QVX_QUICK_START_MODE(X) \
  X(qsmNone) \
  X(qsmRecover) \
  X(qsmNew) \
  X(qsmOpen) \
  X(qsmOpenRecent) \
  X(qsmDragDropFiles) \
  X(qsmStartFromClipboard) \
  X(qsmNewAutomation) \
  X(qsmOpenDocuvaultProject)
// clang-format on
QVX_ENUM(TQuickStartMode, int, QVX_QUICK_START_MODE)
#undef QVX_QUICK_START_MODE
using enum TQuickStartMode;

class TQuickStartFormConfig {
public:
  std::string ApplicationName;
  bool ShowRecover = false;
  std::string RecoverProjectName;
  bool ShowNew = true;
  bool ShouldCloseOnEscape = false;
  bool ShouldTerminateOnClose = true;
  bool HasDocuvault = false;
  bool ShowDocuvault = true;
  bool AcceptDroppedFiles = true;
  bool AllowResetLanguage = true;
  // Ctrl+V starts from the clipboard's text only when this is set.
  bool AllowStartFromClipboard = false;
  std::function<bool(const std::string& AFileName)> OnBeforeAcceptDroppedFile;
  std::function<std::string(const std::string& AFileName)> OnGetDVMoniker;

  TQuickStartMode SelectedMode = qsmNone;
  int SelectedRecentProject = 0;

  void AddRecentProject(std::string APath) { FRecentProjects.push_back(std::move(APath)); }
  const std::string& GetRecentProject(int AIndex) const { return FRecentProjects.at(static_cast<std::size_t>(AIndex)); }
  int RecentProjectsCount() const { return static_cast<int>(FRecentProjects.size()); }
  std::vector<std::string>& DroppedFilesList() { return FDroppedFiles; }
  const std::string& GetDroppedFile(int AIndex) const { return FDroppedFiles.at(static_cast<std::size_t>(AIndex)); }
  int DroppedFilesCount() const { return static_cast<int>(FDroppedFiles.size()); }
  // The document-management moniker of a recent project; empty unless offered, available and asked for.
  std::string GetDVMoniker(const std::string& AFileName) const {
    return ShowDocuvault && HasDocuvault && OnGetDVMoniker ? OnGetDVMoniker(AFileName) : std::string();
  }

  // The recovery item's text for the application and project.
  std::string RecoverText() const;
  // The recent project's title: its file's name with the step it was left at ("box.q3d (step 005)"), and with
  // as many of its folders as tell it from another recent project of that name ("old/box.q3d (step 005)").
  std::string RecentProjectTitle(int AIndex) const;
  // The recent project's extra text: "<moniker> Continue working on "<path>" (step N)" or without the moniker
  // (or the step, for an entry without one).
  std::string RecentProjectText(int AIndex) const;
  // Takes the dropped files the filter accepts, in order; true (and qsmDragDropFiles) when any was taken.
  bool TakeDroppedFiles(const std::vector<std::string>& AFiles);

private:
  std::vector<std::string> FRecentProjects;
  std::vector<std::string> FDroppedFiles;
};

}  // namespace qvx
