// TProjectDir: the one place that knows how every file of a calculated project
// is named and where it lies. Every loader asks it for a file name: the project
// file, mesh and input files, the per-step result files, the per-phase preview,
// material and settings files, the project information, the database, the
// curve-point and selection files. It also tells the project type, mode and
// material-point flag of a file extension or data folder, answers whether the
// data of a step, a preview or a mesh exist, and hands the project-status
// questions to the registered status checker classes.
//
// Names: the project's base file name ("data.q3d" inside the data folder for
// current projects), an extension naming the file kind, and for numbered files
// a step or phase number in a fixed number of digits (".005", ".l03", ".mx3").
// Where the project has a project filer (any known project type, except in the
// temporary-copy mode) the filer decides which physical copy is read or
// modified; otherwise files lie beside the project file. Names are found without
// regard to letter case and returned as they are on disk; a getter returns the
// name a missing file would have (only the temporary-copy mode answers an empty
// name for a file that exists nowhere). Paths are POSIX paths: no long-path
// prefix is added.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/Object.h"
#include "model/datamodel/ProjectDirFileNames.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectDirClass.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "project/ProjectStatusChecker_Virtual.h"

namespace qvx {

class TProjectFiler;
class TSystemOfUnits;

// The name without a leading "\\?\" (names from elsewhere may carry one).
std::string StripLongPathPrefix(const std::string& AFileName);

class TProjectDir : public TObject, public IProjectDir, public IProjectDirFileNames {
public:
  // The file whose existence in the opened file's folder makes the filer work
  // in that folder as its temporary folder.
  static constexpr const char* ReferenceProjectFileName = "__reference_project__";

  // Opens the project of AProject (a project file; one named <base>.q3d whose
  // data folder holds data.q3d stands for that file). ATempDir is the folder of
  // the temporary copies in omSyncToTemp mode; when given it is removed with
  // everything in it (links are removed, never followed) when the directory
  // goes. Errors of the filer pass on.
  TProjectDir(const std::string& AProject, const std::string& ATempDir, TOperationMode AOperationMode);
  ~TProjectDir() override;
  TProjectDir(const TProjectDir&) = delete;
  TProjectDir& operator=(const TProjectDir&) = delete;

  std::string ClassName() const override { return "TProjectDir"; }

  // Outside omSyncToTemp: the filer (when there is one) deletes its copies, then
  // the file itself goes when it still exists. Nothing in omSyncToTemp mode.
  void DeleteFile(const std::string& AFileName);
  // From now on the phase-file getters first try the ".calc" variants.
  void ReadAfterCalculation() { FReadAfterCalculation = true; }
  bool IsReadAfterCalculation() const { return FReadAfterCalculation; }
  // Makes the project a dynamic 2D project (ptQuelto2DKinetra).
  void ForceDynamics() { FProjectType = ptQuelto2DKinetra; }

  // --- Class operations ---
  // The type and material-point flag whose project-file extension equals
  // AFileExtension (case ignored; the first match of the table, types in order,
  // the plain variant first). False for an empty or unknown extension.
  static bool DetermineProjectPropertiesFromFileExtension(const std::string& AFileExtension, TProjectType& AProjectType,
                                                          bool& AIsMPM);
  static TProjectType DetermineProjectTypeFromFileExtension(const std::string& AFileExtension);
  static bool DetermineIsProjectMPMFromFileExtension(const std::string& AFileExtension);
  // pmUnknown for an unknown extension; else pmFull with the hidden toggle
  // HIDE_BETA_DETAILS, pmBeta without.
  static TProjectMode DetermineProjectModeFromFileExtension(const std::string& AFileExtension);
  // The same over the data-folder extensions, from the folder's name (a
  // trailing "/" ignored).
  static bool DetermineProjectPropertiesFromDirectory(const std::string& AProjectDirectory, TProjectType& AProjectType,
                                                      bool& AIsMPM);
  static TProjectType DetermineProjectTypeFromDirectory(const std::string& AProjectDirectory);
  static bool DetermineIsProjectMPMFromDirectory(const std::string& AProjectDirectory);
  // The 2D project types: ptQuelto2DVanilla, ptQuelto2DKinetra,
  // ptQuelto2D2010OrNewer and ptQuelto2DX (not ptQuelto2DFlow).
  static bool Is2DProjectType(TProjectType AProjectType) {
    return AProjectType == ptQuelto2DVanilla || AProjectType == ptQuelto2DKinetra ||
           AProjectType == ptQuelto2D2010OrNewer || AProjectType == ptQuelto2DX;
  }

  // Asks the status checker (GetProjectStatusCheckerClass) for the project of
  // the named file: when it answers, AProjectFileName becomes the project file
  // and the step and call type are set; otherwise false, arguments untouched.
  static bool CanGetProjectFile(std::string& AProjectFileName, std::int32_t& AStepNr, TCallType& ACallType);
  // The status checker's code for the project, step and call type.
  static std::uint8_t CheckProjectStatus(const std::string& AProjectFileName, std::int32_t AStepNr,
                                         TCallType ACallType);
  // The checker of the project-database route with the hidden toggle
  // ENABLE_NDM, else the checker of the block files. Raises Exception "No
  // project status checker class is registered" when that one is missing.
  static TProjectStatusCheckerClass GetProjectStatusCheckerClass();
  // Registers the two checker classes (null withdraws one); they must outlive
  // their registration.
  static void SetProjectStatusCheckerClasses(TProjectStatusCheckerClass AFileBased,
                                             TProjectStatusCheckerClass ADatabase);

  // --- Properties ---
  TProjectFiler* ProjectFiler() const { return FProjectFiler.get(); }
  TProjectType ProjectType() const { return FProjectType; }
  TProjectMode ProjectMode() const { return FProjectMode; }
  TOperationMode OperationMode() const { return FOperationMode; }
  bool IsMPM() const { return FIsMPM; }
  // The folder of the project file (with its trailing "/") and the project
  // file's name without folder.
  const std::string& Dir() const { return FDir; }
  const std::string& FileName() const { return FFileName; }
  const std::string& TempDir() const { return FTempDir; }

  // The project file (the type's extension; for ptUndefined the file's own).
  std::string Project() const;
  // The project file's name as the user knows it: for the copy inside a
  // project's data folder ("box.q3dat/data.q3d") the project's own ("box.q3d"),
  // else the file's name.
  std::string UserProjectFileName() const;
  // "data" in omSyncToTemp mode, else the filer's project name (empty without).
  std::string HomeProject() const;
  // The project folder in omSyncToTemp mode, else the filer's data folder (empty without).
  std::string HomeProjectDir() const;
  // The database named in the project information (a plain file name beside
  // the project file), or the ".db" file of the project when that one is
  // missing or the name is no plain file name. Raises Exception "Error in
  // reading the database file name from VPI." when the project information
  // cannot be read.
  std::string DatabaseFile() const;
  // The phase being calculated while intermediate results are shown: the first
  // value of the integer block GENERAL of the step file of step 1 and phase -1;
  // -1 without that file or block, or when reading the block fails. An error in
  // opening the file passes on.
  std::int32_t PreviewIntermediateResultsPhaseID() const;
  // The units the project's files are stored in (made on first use): a copy of
  // the program's units; with USE_LEGACY_MATERIALS those of the UNITS__ block of
  // the classic material file (GetMAT of the initial phase: the same file the
  // material reader finds, whichever of its names the project uses), when it
  // has one.
  TSystemOfUnits* StorageSystemOfUnits() const;

  std::string ZIN() const;
  std::string INP() const;
  std::string ZMS() const;
  std::string MSH() const;
  std::string RuvexVistar() const;
  std::string SoilMesh() const;
  std::string StructureMesh() const;
  std::string ITS() const;
  std::string H00() const;
  std::string HIS() const;
  std::string SIS() const;
  std::string CPS() const;
  std::string CXX() const;
  std::string SXX() const;
  std::string GXX() const;
  std::string GXL() const;
  std::string GPV() const;
  std::string SVS() const;
  std::string NSL() const override;
  std::string KG() const;
  std::string VPI() const;
  std::string FSD() const;
  std::string LOG() const;
  std::string ANT() const;
  // ".otnl", or ".tnl" when that file does not exist.
  std::string OTNL() const;
  // The tunnel designer's file of the project: ".otnl" when it exists, else ".tnl" when that exists, else empty.
  std::string TunnelDesignerFileName() const;
  std::string DAT() const;
  std::string VMS() const;

  // The step file: ".XXX" for a step below 0, else "." and the step in three digits.
  std::string GetXXX(std::int32_t AStep) const;
  std::string GetStepFile(std::int32_t AStep) const { return GetXXX(AStep); }
  std::string GetNXX(std::int32_t AStep) const;
  // After a calculation the ".calc" variant when it exists.
  std::string GetLXX(std::int32_t APhase) const;
  std::string GetPhaseFile(std::int32_t AStep) const { return GetLXX(AStep); }
  std::string GetWXX(std::int32_t APhase) const;
  // The first existing of ".calc.mNN" (after a calculation), ".mNN", ".qvxmat",
  // ".MAT"; the last when none exists.
  std::string GetMAT(std::int32_t APhase) const;
  // The first existing of ".calc.mxN" (after a calculation), ".mxN", ".qvxml"
  // (N in one digit, two with USE_LEGACY_MATERIALS); the last when none exists.
  std::string GetMATX(std::int32_t APhase) const;
  // ".calc.sNN" after a calculation when it exists, else ".SF4".
  std::string GetSNN(std::int32_t APhase) const;
  std::string GetEXX(std::int32_t APhase) const override;
  std::string GetCNN(std::int32_t APhase) const;
  // ".SSS.cPP" when it exists, else ".SSS.cxx".
  std::string GetXXXCXX(std::int32_t APhase, std::int32_t AStep) const;
  // "centerlines" with the extension, for modifying.
  std::string GetCenterLines(const std::string& AFileExtension) const;

  // With VISTAR_TESSIK and the DAT file: true; else whether the step file exists.
  bool StepDataExists(std::int32_t AStep) const;
  // With VISTAR_TESSIK and the VMS file: whether a new-kernel mesh exists; else
  // whether the phase file exists.
  bool PreviewDataExists(std::int32_t APhase) const;
  // With VISTAR_TESSIK and the DAT file: true; else MSH and INP (2D), ZMS and ZIN (3D).
  bool MeshExists(bool AIs2D) const;

  // IProjectDir.
  std::string GetProject() override { return Project(); }

private:
  // A name for reading and whether that file exists (known from the lookup
  // that found the name, so that no second lookup is needed).
  struct TFoundName {
    std::string Name;
    bool Exists = false;
  };

  // The extension with the number appended (none for ANr < 0).
  static std::string ExtensionWithNumber(const std::string& AFileExtension, std::int32_t ANr, bool AForRead);
  TFoundName FindForRead(const std::string& AFileName, const std::string& AFileExtension, std::int32_t ANr) const;
  std::string GetFileNameForRead(const std::string& AFileName, const std::string& AFileExtension,
                                 std::int32_t ANr) const {
    return FindForRead(AFileName, AFileExtension, ANr).Name;
  }
  TFoundName Find(const std::string& AFileExtension, std::int32_t ANr = -1) const {
    return FindForRead(FFileName, AFileExtension, ANr);
  }
  std::string GetFileNameForModify(const std::string& AFileName, const std::string& AFileExtension,
                                   std::int32_t ANr) const;
  std::string Read(const std::string& AFileExtension, std::int32_t ANr = -1) const {
    return GetFileNameForRead(FFileName, AFileExtension, ANr);
  }
  std::string Modify(const std::string& AFileExtension) const {
    return GetFileNameForModify(FFileName, AFileExtension, -1);
  }
  // FDir + the name with its extension replaced, as it is on disk when it exists.
  TFoundName BesideProject(const std::string& AFileName, const std::string& AFileExtension) const;
  std::string SyncFileToTemp(const std::string& AFileName, const std::string& AFileExtension, bool AForModify) const;
  // A ".calc" variant after a calculation when it exists, else the plain name.
  TFoundName CalcVariantOr(const std::string& AFileExtension, std::int32_t ANr) const;
  TFoundName FindStepFile(std::int32_t AStep) const;
  // The classic material file of a phase, as GetMAT names it.
  TFoundName FindMaterialFile(std::int32_t APhase) const;
  void RemoveTempDir();

  std::unique_ptr<TProjectFiler> FProjectFiler;
  std::string FDir;
  bool FReadAfterCalculation = false;
  TOperationMode FOperationMode = omNormal;
  std::string FTempDir;
  mutable std::unique_ptr<TSystemOfUnits> FStorageSystemOfUnits;
  mutable std::mutex FStorageSystemOfUnitsLock;
  TProjectType FProjectType = ptUndefined;
  TProjectMode FProjectMode = pmUnknown;
  bool FIsMPM = false;
  std::string FFileName;
};

// The project directory's class as the lower layers reach it (IProjectDirClass).
class TProjectDirClass : public IProjectDirClass {
public:
  TProjectType DetermineProjectTypeFromFileExtension(const std::string& AExtension) const override {
    return TProjectDir::DetermineProjectTypeFromFileExtension(AExtension);
  }
  std::unique_ptr<IProjectDir> Create(const std::string& AProjectFile, const std::string& ATempDir,
                                      TOperationMode AOperationMode) const override {
    return std::make_unique<TProjectDir>(AProjectFile, ATempDir, AOperationMode);
  }
  static const TProjectDirClass& Instance();
};

}  // namespace qvx
