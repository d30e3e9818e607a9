// The project loaders: what a project says about itself (units, title,
// company, comment, associated project, database file name), whether its mesh
// and step data exist, its phases (through the loader's phase loader, then
// linked to their start phases) and a preview picture. One loader reads the
// legacy files of the project folder, the other the project database; both
// read the project-information file (".vpi") for what they take from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"
#include "objects/QvxGraphics.h"
#include "model/ProjectData.h"

namespace qvx {

class TPhaseDataList;
class TPhaseLoader_Abstract;
class TProjectDBFacade_Abstract;
class TProjectDir;
class TProjectLoaderStrategy;
class TProjectLoaderStrategyClass;

class TProjectLoader_Abstract : public TObject {
public:
  explicit TProjectLoader_Abstract(const TProjectLoaderStrategyClass& AProjectLoaderStrategyClass);
  ~TProjectLoader_Abstract() override;
  TProjectLoader_Abstract(const TProjectLoader_Abstract&) = delete;
  TProjectLoader_Abstract& operator=(const TProjectLoader_Abstract&) = delete;

  bool Load() { return DoLoad(); }
  bool LoadPreview() { return DoLoadPreview(); }
  bool MeshDataExists() { return DoMeshDataExists(); }
  bool StepDataExists(std::int32_t AStepNr) { return DoStepDataExists(AStepNr); }
  // Whether the project counts as dynamic (the strategy's answer).
  virtual bool HasDynamics(const TPhaseDataList& APhaseList) const;

  // The phase loader's phases, then, whatever they were, the phases linked to
  // their start phases (Exception "Invalid start phase %d." passes on). The
  // result is the phase loader's (false without a phase loader).
  bool LoadPhases(TPhaseDataList& APhaseDataList);
  // Frees the phase loader held so far and takes this one (null allowed).
  void SetPhaseLoader(std::unique_ptr<TPhaseLoader_Abstract> APhaseLoader);
  TPhaseLoader_Abstract* PhaseLoader() const { return FPhaseLoader.get(); }

  // Reads a project-information file into ProjectData: false (ProjectData as
  // it was) when the file is missing or cannot be read.
  bool LoadVPIProject(const std::string& AFilename);

  // The directory of a file-based loader; null for the database loader.
  TProjectDir* ProjectDir() const { return FProjectDir; }
  // Empty: neither loader fills it, callers use their own message.
  const std::string& ErrorMessage() const { return FErrorMessage; }
  const TProjectData& ProjectData() const { return FProjectData; }
  // Null until LoadPreview succeeds.
  TGraphic* Preview() const { return FPreview.get(); }
  const TProjectLoaderStrategy& ProjectLoaderStrategy() const { return *FProjectLoaderStrategy; }

protected:
  virtual bool DoMeshDataExists() = 0;
  virtual bool DoStepDataExists(std::int32_t AStepNr) = 0;
  virtual bool DoLoad() = 0;
  virtual bool DoLoadPreview() = 0;

  std::unique_ptr<TPhaseLoader_Abstract> FPhaseLoader;
  std::unique_ptr<TProjectLoaderStrategy> FProjectLoaderStrategy;
  TProjectDir* FProjectDir = nullptr;  // not owned
  std::string FErrorMessage;
  TProjectData FProjectData;
  std::unique_ptr<TGraphic> FPreview;
};

// Over the legacy files of the project folder.
class TProjectLoader_FileBased : public TProjectLoader_Abstract {
public:
  TProjectLoader_FileBased(TProjectDir* AProjectDir, const TProjectLoaderStrategyClass& AProjectLoaderStrategyClass);
  std::string ClassName() const override { return "TProjectLoader_FileBased"; }

  // A loader with the strategy of the directory's project type; null for a
  // type no loader reads (or without a directory).
  static std::unique_ptr<TProjectLoader_Abstract> CreateProjectLoader(TProjectDir* AProjectDir);

protected:
  // MSH and INP (2D project types), ZMS and ZIN (others).
  bool DoMeshDataExists() override;
  bool DoStepDataExists(std::int32_t AStepNr) override;
  // The project-information file, else the project file read the same way.
  bool DoLoad() override;
  // LoadProjectPicture with ".geometry"; false with no readable picture.
  bool DoLoadPreview() override;
};

// Over the project database; units and the database file name come from the
// project-information file when it can be read.
class TProjectLoader_SQLiteBased : public TProjectLoader_Abstract {
public:
  // The defaults of a project read from its database.
  static constexpr const char* DefaultCompany = "SQLite: #company#";
  static constexpr const char* DefaultComment = "SQLite: #commment#";
  static constexpr const char* DefaultAssociatedProjectID = "{50F1171C-45B4-4F50-80BC-76897FB806F2}";

  TProjectLoader_SQLiteBased(TProjectDir* AProjectDir, TProjectDBFacade_Abstract* AProjectDBFacade,
                             const TProjectLoaderStrategyClass& AProjectLoaderStrategyClass);
  std::string ClassName() const override { return "TProjectLoader_SQLiteBased"; }

  static std::unique_ptr<TProjectLoader_Abstract> CreateProjectLoader(TProjectDir* AProjectDir,
                                                                      TProjectDBFacade_Abstract* AProjectDBFacade);

  TProjectDBFacade_Abstract* ProjectDBFacade() const { return FProjectDBFacade; }
  TProjectDir* DatabaseProjectDir() const { return FDatabaseProjectDir; }

protected:
  // The status-check project has a mesh.
  bool DoMeshDataExists() override;
  // A step of the status-check project carries that global number.
  bool DoStepDataExists(std::int32_t AStepNr) override;
  // False without a connected facade and project; true otherwise, read or not.
  bool DoLoad() override;
  // The database picture (TDatabasePreviewGraphic).
  bool DoLoadPreview() override;

private:
  TProjectDBFacade_Abstract* FProjectDBFacade = nullptr;  // not owned
  TProjectDir* FDatabaseProjectDir = nullptr;             // not owned
};

}  // namespace qvx
