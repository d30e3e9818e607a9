// The step data loader: brings one step of an open project into the data
// model (mesh and input data, materials, the step's results, derived data). One
// class per kind of view the input program or the user asks for (the call
// type) and per dimension of the project. The project manager asks
// GetDataLoader (block files only) or GetDataLoaderNDM (with the project
// database) for a loader, calls Load for the first step, Reload for another
// step, LoadResultGroups when a view needs further result groups and
// LoadPhaseResults for the per-step summaries of the phases window.
//
// The readers themselves are elsewhere and are reached through the table of
// loader classes (DataLoaderClasses.h) and the services of the subsystems above
// (DataLoaderServices.h); this family decides which of them run, in which order,
// and gathers their problems.
//
// No operation raises for a missing or unreadable file: it answers false and
// leaves the reason in LoadProblems, newest problem first, lines joined by CR
// LF. Exceptions are raised only for a missing facade, a database without mesh,
// an unsupported call type and whatever the readers raise; an out-of-memory
// condition during Load becomes the problem "Not enough memory to load this
// model.".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "loaders/BaseLoader.h"
#include "loaders/resultfiles/BaseResultLoader.h"
#include "loaders/resultfiles/DataLoaderClasses.h"
#include "loaders/resultfiles/DataLoaderServices.h"
#include "platform/tabulon/ProjectDBVocabulary.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class Exception;
class TFMOMeshEntity;
class TPhaseResults;
class TProjectDBFacade_Abstract;
class TProjectDir;
class TQvxMaterialX_Virtual;

// What is said of a step whose values the project database refuses: "Could not read step N of the project
// database", then on a line of its own what the database library said of it (the file, the table and the row), else
// the error's message.
std::string DatabaseStepProblem(std::int32_t AStepNr, const Exception& AError);

class TDataLoader : public TBaseLoader_Virtual {
public:
  // The loader class of the data model's dimension and call type, without
  // facade. Raises Exception "No implementation" for a 2D project with call
  // type 9 and "Unexpected CallType: %d" for call types without loader.
  static std::unique_ptr<TDataLoader> GetDataLoader(TDataModel* ADataModel, TProjectDir* AProjectDir);
  // The same with the project database's facade; Exception "Project database
  // facade is nil" without one. ADisableLegacyStorage is the opening project's
  // own choice (database in use and DISABLE_LEGACY_STORAGE on, or a 2D
  // project): with it the input, mesh, general, settings and step-result block
  // files are not read.
  static std::unique_ptr<TDataLoader> GetDataLoaderNDM(TDataModel* ADataModel, TProjectDir* AProjectDir,
                                                       TProjectDBFacade_Abstract* ADBFacade,
                                                       bool ADisableLegacyStorage);

  // Directory and facade are not owned and must outlive the loader.
  TDataLoader(TDataModel* ADataModel, TProjectDir* AProjectDir, TProjectDBFacade_Abstract* ADBFacade,
              bool ADisableLegacyStorage);
  // Waits for a read of the material file still running.
  ~TDataLoader() override;

  virtual std::string ClassName() const = 0;

  // Loads the step of the phase (a negative step for the call types without
  // results). False with the reasons in LoadProblems.
  bool Load(std::int32_t AStepNr, std::int32_t APhaseNr);
  // Moves the data model to another step; true at once for its current step.
  bool Reload(std::int32_t AStepNr, std::int32_t APhaseNr) { return DoReload(AStepNr, APhaseNr); }
  // Fills the calculation information and reached values of every step result.
  bool LoadPhaseResults(TPhaseResults& APhaseResults) { return DoLoadPhaseResults(APhaseResults); }
  // Loads further result groups of the current step (the problem text is not cleared first).
  bool LoadResultGroups(TResultGroupSet AResultGroups);
  // The normal stresses at the stress points of the current step's file as the stress group would load them,
  // without loading it (TBaseResultLoader::VisitNormalStresses); false, with nothing visited, on a route or
  // in a form it cannot give them.
  bool VisitNormalStresses(const TBaseResultLoader::TNormalStressVisitor& AVisitor);
  // Reads the phase settings file of the current phase file; a missing file
  // leaves the data model's step count unknown (-1) and is no problem.
  bool LoadSNN();

  const std::string& LoadProblems() const { return FLoadProblems; }
  // The steps whose calculation information the last LoadPhaseResults could not read, each with why.
  const std::map<std::int32_t, std::string>& StepResultProblems() const { return FStepResultProblems; }
  TProjectDir* ProjectDir() const { return FProjectDir; }
  TProjectDBFacade_Abstract* Facade() const { return FFacade; }
  bool DisableLegacyStorage() const { return FDisableLegacyStorage; }
  // Off: a load leaves the model's materials unread (and does not miss them), for a model that is loaded only
  // for the calculation information and reached values of a step, which no material enters.
  void SetReadsMaterials(bool AReads) { FReadsMaterials = AReads; }
  bool ReadsMaterials() const { return FReadsMaterials; }

protected:
  // The step-result loader of the dimension reads the groups (nothing for none); its error text is taken over,
  // with the step file it could not read before it.
  virtual void DoLoadResultGroups(TResultGroupSet AResultGroups);
  virtual bool DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) = 0;
  virtual bool DoReload(std::int32_t AStepNr, std::int32_t APhaseNr);
  virtual bool DoLoadPhaseResults(TPhaseResults& APhaseResults);

  // --- shared pieces ---
  // Puts the text before the problems so far (newest first, CR LF between).
  void AddLoadProblem(const std::string& AText);
  // The step-result loader's problems, if any, and then the step file it could not read.
  void AddStepProblems(const TBaseResultLoader& ALoader);
  void SetLoadProblem(const std::string& AText) { FLoadProblems = AText; }
  void ClearLoadProblems() { FLoadProblems.clear(); }
  bool Failed() const { return !FLoadProblems.empty(); }
  // Reads an existing file with the kind's loader class; otherwise, or when
  // that fails (its error text taken over), "Could not read %s" and false.
  bool LoadFileWith(const std::string& AFileName, TDataLoaderFileKind AKind);
  // The data model's phase and its phase and water file numbers.
  void AssignPhaseNr(std::int32_t APhaseNr);
  void SetStepNr(std::int32_t AStepNr);
  // Switches the directory to the ".calc" variants for the call types that read results.
  void ReadAfterCalculationWhenCalculated();
  void LoadMaterials();
  void LoadClassicMaterials();
  // Tells the user once a run which materials of the classic material file were left out.
  static void WarnOfClassicConversionProblems(const std::string& AFileName, const std::vector<std::string>& AProblems);
  void LoadMaterialsX();
  // The framework's material file read into memory on a task of its own while the mesh loads (nothing when
  // the project's materials come from elsewhere, or tasks run on one thread); LoadMaterialsX builds the
  // materials of what it read.
  void StartMaterialsXFileRead();
  // The read of that file, waited for; null when none was started for it. Raises what the read raised.
  std::unique_ptr<TMaterialXModelFileRead> TakeMaterialsXFileRead(const std::string& AFileName);
  // What a framework material asks of the general information, and its number among the materials of its class
  // (AIndex, from 1).
  TMaterialXPropertyQueryFunction GetPropertyQueryFunction(std::int32_t AIndex) const;
  bool LoadINP();
  bool LoadMSH();
  void LoadTessikMesh();
  bool LoadZIN();
  bool LoadZMS();
  // The database's first mesh into the data model (Exception "The project contains no mesh" without one).
  void LoadDatabaseMesh();
  // The step's calculation information from the database (its values: a refused one raises).
  void LoadCalculationInfoFromDatabase();
  // The phase data and project properties of the step's phase from the database.
  void LoadPhaseFromDatabase();
  // Marks the results that the database's step does not store as not present.
  void MarkResultsNotStored();
  // On the database route without step files (the plane route reads none): the soil's displacement fields of the
  // displacement groups among AResultGroups and those their strain groups are computed from, read from the
  // database's step into the model's node buffers, as a step file's blocks fill them beside it. The strains come
  // from the displacements the step holds, and a structure's node reads the displacement of the soil's node it
  // shares, at every step loaded (a field the step does not store leaves its buffer zero and its strains not present).
  void ReadDisplacementsFromDatabase(TResultGroupSet AResultGroups);
  // The node vectors of the soil's displacement field kept in the buffer of AContourType (ctUtot, ctPUtot, ctdUtot)
  // from the database's step into that buffer, as a step file's block fills it: false, the buffer untouched, where no
  // soil entity stores the field in a form of the soil's displacements. A field that one entity stores for the
  // nodes 1 .. N of the model in doubles is read in the database's block itself (no copy of its own), which the
  // result providers read too. A result the database refuses raises.
  bool ReadDisplacementFieldFromDatabase(TContourType AContourType);
  void LoadResultsOfStep();
  // Runs ARead, a read of the step from the database; a failure (a result the database refuses, a damaged row)
  // becomes the step's problem, naming the database, the table and the row as the library says them. False then.
  bool ReadFromDatabase(const std::function<void()>& ARead);
  // Whether the step's results are read beside the database whose values the views show (AFromFiles: the step
  // files are read; the views ask the database first; the database is connected and holds the step); never for
  // curves, which read the few values they take.
  bool ReadsBesideDatabase(bool AFromFiles) const;
  // EProjectDBFacade "The values of <variable> on <entity> at step <n> cannot be read: <why>".
  [[noreturn]] void RaiseUnreadableResult(TProjectDB::TResultVariable AVariable, const TFMOMeshEntity& AEntity) const;
  // On the database route: the model's total displacements read in the block the result providers keep of
  // them, where that block holds the step file's very vectors (no copy kept of its own).
  void ShareDisplacementsWithDatabase();
  void ReadPhaseSettings();
  // LoadMaterials; on a problem once more after reading the step's phase settings. True without problems.
  bool LoadMaterialsWithRetry();
  void PrepareReload();
  // The soil-material test: the problem "Soil cluster without assigned material set detected." when it fails.
  void TestSoilMaterials();
  // The step-result loader of the data model's dimension; null (after a
  // problem) when none is registered.
  std::unique_ptr<TBaseResultLoader> CreateResultLoader();
  // The mesh stages: (3D) the new kernel's mesh, else the general and mesh
  // files; (2D) the input file, then the new kernel's mesh or the mesh file.
  // False on a problem.
  bool LoadMesh3D();
  bool LoadMesh2D();
  // The problem "The data model is not initialized." until the body runs, no step, the phase.
  void PresetWithoutStep(std::int32_t APhaseNr);
  // The body of the views without step: the mesh stage, the materials (with
  // the retry and the soil-material test for previews), the processing after
  // loading and the (preview) results.
  bool LoadWithoutStep(bool AIs3D, bool AIsPreview);
  // The new kernel's mesh and results of the current phase and step (when the kernel route builds them).
  void ConstructTessikMesh(TCallType ACallType, std::string& AFileName);
  void ConstructTessikResults(const std::string& AFileName);
  // The new kernel's results into the data model and the step's calculation information.
  void ApplyTessikResults();
  bool IsTessikRoute() const;
  // Whether the data of the step exists to be loaded: the step file, the new
  // kernel's data, or (database projects) the database's step.
  bool StepExists(std::int32_t AStepNr) const;
  // Whether the step results of the current step come from step files: not
  // without legacy storage, nor for a step of a database project that has no
  // step file (its results are in the database alone).
  bool ReadsStepFiles() const;
  // Loads the step's results when it exists; else the problem of a missing step file (with the recalculation hint).
  void LoadExistingStepResults(bool AWithRecalculationHint);
  // Per step of the phase results, from the new kernel, the database or the step files.
  bool LoadPhaseResultsFor(TPhaseResults& APhaseResults, bool AAllowTessik);

  TProjectDir* FProjectDir = nullptr;  // not owned
  std::map<std::int32_t, std::string> FStepResultProblems;
  std::string FLoadProblems;
  struct TMaterialsXFileRead;
  std::unique_ptr<TMaterialsXFileRead> FMaterialsXFileRead;
  TProjectDBFacade_Abstract* FFacade = nullptr;  // not owned; null on the block-file route
  bool FDisableLegacyStorage = false;
  bool FReadsMaterials = true;
};

// --- 2D ----------------------------------------------------------------------------------

class TDataLoader2D : public TDataLoader {
public:
  using TDataLoader::TDataLoader;
};

class TDataLoader2DGeneratedMesh : public TDataLoader2D {
public:
  using TDataLoader2D::TDataLoader2D;
  std::string ClassName() const override { return "TDataLoader2DGeneratedMesh"; }

protected:
  bool DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) override;
};

class TDataLoader2DCalculationPreview : public TDataLoader2D {
public:
  using TDataLoader2D::TDataLoader2D;
  std::string ClassName() const override { return "TDataLoader2DCalculationPreview"; }

protected:
  bool DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) override;
  bool DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) override;
};

class TDataLoader2DCalculationResults : public TDataLoader2D {
public:
  using TDataLoader2D::TDataLoader2D;
  std::string ClassName() const override { return "TDataLoader2DCalculationResults"; }

protected:
  bool DoLoadPhaseResults(TPhaseResults& APhaseResults) override { return LoadPhaseResultsFor(APhaseResults, false); }
  bool DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) override;
  bool DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) override;
};

// --- 3D ----------------------------------------------------------------------------------

class TDataLoader3D : public TDataLoader {
public:
  using TDataLoader::TDataLoader;

protected:
  // The body of the generated-mesh and node-selection loaders.
  bool LoadGeneratedMesh(std::int32_t APhaseNr);
};

class TDataLoader3DGeneratedMesh : public TDataLoader3D {
public:
  using TDataLoader3D::TDataLoader3D;
  std::string ClassName() const override { return "TDataLoader3DGeneratedMesh"; }

protected:
  bool DoLoad(std::int32_t, std::int32_t APhaseNr) override { return LoadGeneratedMesh(APhaseNr); }
};

class TDataLoader3DMeshPointSelection : public TDataLoader3D {
public:
  using TDataLoader3D::TDataLoader3D;
  std::string ClassName() const override { return "TDataLoader3DMeshPointSelection"; }

protected:
  bool DoLoad(std::int32_t, std::int32_t APhaseNr) override { return LoadGeneratedMesh(APhaseNr); }
};

class TDataLoader3DPreview : public TDataLoader3D {
public:
  using TDataLoader3D::TDataLoader3D;
  std::string ClassName() const override { return "TDataLoader3DPreview"; }

protected:
  bool DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) override;
  bool DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) override;
};

class TDataLoader3DCalculationResults : public TDataLoader3D {
public:
  using TDataLoader3D::TDataLoader3D;
  std::string ClassName() const override { return "TDataLoader3DCalculationResults"; }

protected:
  bool DoLoadPhaseResults(TPhaseResults& APhaseResults) override { return LoadPhaseResultsFor(APhaseResults, true); }
  bool DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) override;
  bool DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) override;
};

class TDataLoader3DCurveResults : public TDataLoader3D {
public:
  using TDataLoader3D::TDataLoader3D;
  std::string ClassName() const override { return "TDataLoader3DCurveResults"; }
  const std::string& TessikMeshAndResultsFileName() const { return FTessikMeshAndResultsFileName; }

protected:
  // True whatever happens (but an out-of-memory condition); problems stay in the problem text.
  bool DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) override;
  bool DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) override;

private:
  void LoadBody();

  std::string FTessikMeshAndResultsFileName;
};

class TDataLoader3DGenerateLine : public TDataLoader3D {
public:
  using TDataLoader3D::TDataLoader3D;
  std::string ClassName() const override { return "TDataLoader3DGenerateLine"; }

protected:
  bool DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) override;
};

}  // namespace qvx
