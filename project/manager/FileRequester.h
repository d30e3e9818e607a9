// The file requester: the object behind the project-open dialog. It collects
// file readers (one per kind of project file), builds the dialog's filter from
// them, runs the dialog, remembers the chosen file and step, picks the reader
// that accepts the chosen name, and makes the project directory, the database
// facade and the project loader for it.
//
// The dialog itself belongs to the user interface, which registers a factory
// of project-open dialogs; so does the database facade of a project opened on
// the database route (the status checks make it). Without a dialog factory
// Execute answers false; without a facade factory the database loader gets no
// facade (and lists no phases).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace qvx {

class TFileRequester;
class TProjectDBFacade_Abstract;
class TProjectDir;
class TProjectLoader_Abstract;

// One kind of project file.
class TFileReader : public TObject {
public:
  // The reader's part of an open-dialog filter (pairs of description and masks, "|" between).
  std::string Filter() const { return GetFilter(); }
  // The extension of the project's data folder, or empty.
  virtual std::string DirectoryExtension() const = 0;
  // Whether the file name belongs to this reader.
  virtual bool Supports(const std::string& AProjectName) const = 0;

protected:
  virtual std::string GetFilter() const = 0;
};

// 2D projects (".q2dx").
class T2DXFileReader : public TFileReader {
public:
  std::string ClassName() const override { return "T2DXFileReader"; }
  std::string DirectoryExtension() const override { return ".q2dxdat"; }
  bool Supports(const std::string& AProjectName) const override;

protected:
  // "QUELTO 2D project files (*.q2dx)| *.q2dx|".
  std::string GetFilter() const override;
};

// 3D projects (".q3d", and ".qm3d" with the hidden toggle MPM_MODE).
class TQ3DFileReader : public TFileReader {
public:
  std::string ClassName() const override { return "TQ3DFileReader"; }
  std::string DirectoryExtension() const override { return ""; }
  bool Supports(const std::string& AProjectName) const override;

protected:
  // "QUELTO 3D project files (*.q3d)|*.q3d", with MPM_MODE followed by
  // "|QUELTO MPM project files (*.qm3d)|*.qm3d".
  std::string GetFilter() const override;
};

// The project-open dialog as the requester runs it.
class IProjectOpenDialog {
public:
  virtual ~IProjectOpenDialog() = default;
  // Runs the dialog in open mode over the requester (which it calls back while
  // it runs: Filename on every change of selection, CreateProjectLoader for its
  // phase list). On OK answers true with the selected file and step.
  virtual bool Execute(TFileRequester& ARequester, bool APreviewIsVisible, bool AListviewerIsVisible,
                       const std::string& AFilter, std::string& ASelectedFile, std::string& ASelectedStep) = 0;
};

// Makes a dialog for one Execute.
using TProjectOpenDialogFactory = std::function<std::unique_ptr<IProjectOpenDialog>()>;
// Makes the connected database facade of a project directory (raising its own errors).
using TProjectDBFacadeFactory = std::function<std::unique_ptr<TProjectDBFacade_Abstract>(TProjectDir&)>;

class TFileRequester : public TObject {
public:
  // Reads the hidden toggle ENABLE_NDM once: the requester keeps that setting.
  TFileRequester();
  ~TFileRequester() override;
  TFileRequester(const TFileRequester&) = delete;
  TFileRequester& operator=(const TFileRequester&) = delete;

  std::string ClassName() const override { return "TFileRequester"; }

  // Registers the factories (an empty function withdraws one); each answers the one before. The facade
  // factory starts as one that opens the directory's project database read-only.
  static TProjectOpenDialogFactory SetProjectOpenDialogFactory(TProjectOpenDialogFactory AFactory);
  static TProjectDBFacadeFactory SetProjectDBFacadeFactory(TProjectDBFacadeFactory AFactory);

  // Appends a reader; the requester owns it.
  void AddFileReader(std::unique_ptr<TFileReader> AFileReader);
  // The filter of all readers: "Quelto files (<masks>) | <masks>|" followed by
  // their filters in order, with nothing between them (so a reader whose filter
  // ends without "|" must come last).
  std::string BuildFilter() const;

  // Runs the dialog: on OK Filename and Step take its selection; on cancel (or
  // without a dialog) both are cleared. The dialog's answer.
  bool Execute();

  // The loader of the project file, the requester's (freed by the next call and
  // by the requester); null when the project file does not exist or no loader
  // reads its type. With the database route its phase loader lists the phases
  // of the project as read for a status check.
  TProjectLoader_Abstract* CreateProjectLoader();
  // The name of the project's last step with results, else of its last phase
  // for preview ("L" and the number; the number alone on the database route);
  // empty when there is neither or no phases can be loaded.
  std::string GetLastStepPhase();

  // Stores the name; the first reader that supports it makes it the project
  // file (a name no reader supports leaves the project file as it was).
  void SetFilename(const std::string& AValue);
  const std::string& Filename() const { return FFilename; }
  // Filename up to its first "|".
  std::string ProjectName() const;
  const std::string& Step() const { return FStep; }
  const std::string& ProjectFile() const { return FProjectFile; }
  bool ShowSteps() const { return FShowSteps; }
  void SetShowSteps(bool AValue) { FShowSteps = AValue; }
  bool ListviewerIsVisible() const { return FListViewerIsVisible; }
  void SetListviewerIsVisible(bool AValue) { FListViewerIsVisible = AValue; }
  bool PreviewIsVisible() const { return FPreviewIsVisible; }
  void SetPreviewIsVisible(bool AValue) { FPreviewIsVisible = AValue; }
  bool IsNDMEnabled() const { return FIsNDMEnabled; }
  // What the last CreateProjectLoader made (null before).
  TProjectDir* ProjectDir() const { return FProjectDir.get(); }
  TProjectDBFacade_Abstract* DBFacade() const { return FDBFacade.get(); }

private:
  void Reset();
  void SelectFileReader();

  std::unique_ptr<TProjectDBFacade_Abstract> FDBFacade;
  bool FListViewerIsVisible = true;
  bool FPreviewIsVisible = true;
  std::string FFilename;
  bool FShowSteps = true;
  std::string FStep;
  std::vector<std::unique_ptr<TFileReader>> FFileReaders;
  std::string FProjectFile;
  std::unique_ptr<TProjectDir> FProjectDir;
  std::unique_ptr<TProjectLoader_Abstract> FProjectLoader;
  bool FIsNDMEnabled = false;
};

}  // namespace qvx
