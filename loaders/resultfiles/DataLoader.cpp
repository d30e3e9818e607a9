#include "loaders/resultfiles/DataLoader.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/HiddenSettings.h"
#include "core/QvxSingleThreadScope.h"
#include "core/QvxTasks.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "objects/SystemOfUnits.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/PhaseData.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeVectorBuffers.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultGroups.h"
#include "model/datamodel/SoilElem2D.h"
#include "project/CaseInsensitiveFiles.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOMeshlessResult.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "projectdb/SQLiteApi.h"
#include "loaders/MshLoader.h"
#include "loaders/PhaseLoaderData.h"
#include "loaders/resultfiles/NDMResultValueServices.h"
#include "loaders/resultfiles/PhaseResults.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result3DLoader.h"

namespace qvx {

namespace data_loader {

constexpr const char* CRLF = "\r\n";
constexpr const char* NotInitialized = "The data model is not initialized.";
constexpr const char* NotReinitialized = "The data model is not reinitialized.";
constexpr const char* TessikToggle = "VISTAR_TESSIK";

std::string CouldNotRead(const std::string& AFileName) {
  return Format(TranslateText("Could not read %s"), {StripLongPathPrefix(AFileName)});
}

// The call types whose loaders read results and switch to the ".calc" file variants.
bool ReadsAfterCalculation(TCallType ACallType) {
  return ACallType == TCallType::cltCalculationResults || ACallType == TCallType::cltCurveResults ||
         ACallType == TCallType::cltPreviewIntermediateResults;
}

std::unique_ptr<TDataLoader> CreateLoader(TDataModel* ADataModel, TProjectDir* AProjectDir,
                                          TProjectDBFacade_Abstract* AFacade, bool ADisableLegacyStorage) {
  const bool is3D = ADataModel->Is3D();
  const TCallType callType = ADataModel->CallType();
  const auto make = [&]<class TLoader>() -> std::unique_ptr<TDataLoader> {
    return std::make_unique<TLoader>(ADataModel, AProjectDir, AFacade, ADisableLegacyStorage);
  };
  switch (callType) {
    case TCallType::cltGeneratedMesh:
      return is3D ? make.operator()<TDataLoader3DGeneratedMesh>() : make.operator()<TDataLoader2DGeneratedMesh>();
    case TCallType::cltMeshPointSelection:
      return is3D ? make.operator()<TDataLoader3DMeshPointSelection>() : make.operator()<TDataLoader2DGeneratedMesh>();
    case TCallType::cltWaterPreview:
    case TCallType::cltPreview:
      return is3D ? make.operator()<TDataLoader3DPreview>() : make.operator()<TDataLoader2DCalculationPreview>();
    case TCallType::cltCalculationResults:
    case TCallType::cltProjectFile:
    case TCallType::cltPreviewIntermediateResults:
      return is3D ? make.operator()<TDataLoader3DCalculationResults>()
                  : make.operator()<TDataLoader2DCalculationResults>();
    case TCallType::cltCurveResults:
      return is3D ? make.operator()<TDataLoader3DCurveResults>() : make.operator()<TDataLoader2DCalculationResults>();
    case TCallType::cltGeneratedMeshUnnamed:
      if (is3D) return make.operator()<TDataLoader3DGenerateLine>();
      throw Exception("No implementation");
    default: throw Exception(Format("Unexpected CallType: %d", {static_cast<std::int32_t>(Ord(callType))}));
  }
}

// Results a step may store, with the contour types that show them: without
// any of their variables among the step's results there is nothing to show
// (the step files' loaders mark the same types where their blocks are
// missing); the smallest lengths and the phase's active pore pressure are
// never stored.
struct TStoredResults {
  std::vector<TProjectDB::TResultVariable> Variables;
  std::vector<TContourType> Types;
  // Types of plane models alone (a 3D model never has them, stored or not).
  bool Plane = false;
  // Types of 3D models alone (the variables a plane model stores them as are others).
  bool Solid = false;
};
const std::vector<TStoredResults>& StoredResults() {
  using namespace TProjectDB;
  using enum TContourType;
  static const std::vector<TStoredResults> rows{
      {{}, {ctUtotMin, ctVtotMin, ctAtotMin, ctAgtotMin, ctPUtotMin, ctPVtotMin, ctPAtotMin, ctPAgtotMin}},
      {{}, {ctPActivePhase}},
      // The plates' force envelopes: the database's results give none.
      {{}, Plate3DForceEnvelopeTypes()},
      // A 3D model's plates' and geogrids' forces: none of the database's results is read as them.
      {{},
       {ctPlaneStructureN11, ctPlaneStructureN22, ctPlaneStructureQ12, ctPlaneStructureQ13, ctPlaneStructureQ23,
        ctPlaneStructureM11, ctPlaneStructureM22, ctPlaneStructureM12}},
      {{rvTotalPhaseDisplacement}, {ctSPUx, ctSPUy, ctSPUz, ctSPUtot}},
      // The soil's displacement fields, and the strains computed from them.
      {{rvDisplacement}, DisplacementFieldContourTypes(TotalDisplacementGroup)},
      {{rvPhaseDisplacement}, DisplacementFieldContourTypes(PhaseDisplacementGroup)},
      {{rvIncrementalDisplacement}, DisplacementFieldContourTypes(IncrementalDisplacementGroup)},
      {{rvVelocity}, {ctVx, ctVy, ctVz, ctVtot}},
      {{rvAcceleration, rvNormalizedAcceleration}, {ctAx, ctAy, ctAz, ctAtot, ctAgx, ctAgy, ctAgz, ctAgtot}},
      {{rvMinDisplacement, rvMaxDisplacement}, {ctUxMin, ctUxMax, ctUyMin, ctUyMax, ctUzMin, ctUzMax, ctUtotMax}},
      {{rvMinVelocity, rvMaxVelocity}, {ctVxMin, ctVxMax, ctVyMin, ctVyMax, ctVzMin, ctVzMax, ctVtotMax}},
      {{rvMinAcceleration, rvMaxAcceleration, rvMinNormalizedAcceleration, rvMaxNormalizedAcceleration},
       {ctAxMin, ctAxMax, ctAyMin, ctAyMax, ctAzMin, ctAzMax, ctAtotMax, ctAgxMin, ctAgxMax, ctAgyMin, ctAgyMax,
        ctAgzMin, ctAgzMax, ctAgtotMax}},
      {{rvMinPhaseDisplacement, rvMaxPhaseDisplacement},
       {ctPUxMin, ctPUxMax, ctPUyMin, ctPUyMax, ctPUzMin, ctPUzMax, ctPUtotMax}},
      {{rvMinPhaseVelocity, rvMaxPhaseVelocity},
       {ctPVxMin, ctPVxMax, ctPVyMin, ctPVyMax, ctPVzMin, ctPVzMax, ctPVtotMax}},
      {{rvMinPhaseAcceleration, rvMaxPhaseAcceleration, rvMinPhaseNormalizedAcceleration,
        rvMaxPhaseNormalizedAcceleration},
       {ctPAxMin, ctPAxMax, ctPAyMin, ctPAyMax, ctPAzMin, ctPAzMax, ctPAtotMax, ctPAgxMin, ctPAgxMax, ctPAgyMin,
        ctPAgyMax, ctPAgzMin, ctPAgzMax, ctPAgtotMax}},
      {{rvMinExcessPorePressure, rvMaxExcessPorePressure}, {ctPExcessTotalMin, ctPExcessTotalMax}},
      {{rvMinPhaseExcessPorePressure, rvMaxPhaseExcessPorePressure}, {ctPExcessPhaseMin, ctPExcessPhaseMax}},
      {{rvConsolidationDarcyVelocity}, {ctQEPP, ctQEPPx, ctQEPPy, ctQEPPz}},
      {{rvTemperature}, {ctTemperature}},
      {{rvHeatFlux}, {ctQtx, ctQty, ctQtz, ctQtTot}},
      {{rvVapourFlux}, {ctVapourFluxX, ctVapourFluxY, ctVapourFluxZ, ctVapourFluxTot}},
      {{rvPermeability}, {ctActualPermeabilityX, ctActualPermeabilityY, ctActualPermeabilityZ, ctActualPermeability}},
      // The soil's excess pore pressures; its steady ones and the water pressures follow below, by the step files'
      // rule.
      {{rvExcessPorePressure}, {ctPExcess}},
      {{rvPorePressureRatio}, {ctPorePressureRatio}},
      // Saturations, groundwater flow and the initial and largest σ'1.
      {{rvSaturation, rvSaturationAsPercentage}, {ctSaturation}},
      {{rvEffectiveSaturation, rvEffectiveSaturationAsPercentage},
       {ctEffSaturationAsPercentage, ctEffSaturationAsRatio}},
      {{rvIceSaturation, rvIceSaturationAsPercentage}, {ctIceSaturationAsRatio, ctIceSaturationAsPercentage}},
      {{rvRelativePermeability}, {ctRelPermeability}},
      {{rvSteadyStateDarcyVelocity}, {ctFlowField, ctQx, ctQy, ctQz, ctQn, ctQ1, ctQ2}},
      {{rvHydraulicGradient},
       {ctHydraulicGradientTot, ctHydraulicGradientx, ctHydraulicGradienty, ctHydraulicGradientz}},
      {{rvInitialMaxEffectivePrincipalStress}, {ctSig1_0}},
      {{rvMaxEffectivePrincipalStress}, {ctSigmaEffective1Max}},
      {{rvOCR1}, {ctOCR1}},
      {{rvPreOverburdenPressure}, {ctPOP}},
      {{rvRealisedContraction, rvAppliedContraction}, {ctCtunnel, ctCplanar}},
      // A plane model's plates: their rotations, and no force envelopes from the database's results.
      {{rvRotation}, {ctPlateRot2D}, true},
      {{rvIncrementalRotation}, {ctIncPlateRot2D}, true},
      {{},
       {ct2DNx_EnvelopeMin, ct2DNx_EnvelopeMax, ct2DNz_EnvelopeMin, ct2DNz_EnvelopeMax, ct2DQ_EnvelopeMin,
        ct2DQ_EnvelopeMax, ct2DM_EnvelopeMin, ct2DM_EnvelopeMax},
       true},
      // A plane model has no displacement, flow or shear across its plane.
      {{}, PlaneModelAbsentContourTypes(), true},
      // A 3D anchor's force, and a point support's.
      {{rvAnchorForces, rvNodeToNodeAnchorForce1, rvNodeToNodeAnchorForce2}, {ct3DAnchorForce, ctSpringForce}},
      // A 2D anchor's force and its envelope, each a variable of its own.
      {{rvAnchorForces}, {ct2DAnchorForce}, true},
      {{rvAnchorForcesMin}, {ct2DAnchorForceMin}, true},
      {{rvAnchorForcesMax}, {ct2DAnchorForceMax}, true},
      // The stress points' plastic states: without them no point is elastic.
      {{rvPlasticPointInformation}, {ctPlasticPoint}},
      // An embedded beam's foot force, and a 3D beam's or embedded beam's forces, torsion, tractions, envelopes and
      // rotations, each a variable of its own; none of the database's results is read as a 3D beam's axial force
      // or its rotation's length.
      {{rvAxialFootForce}, {ctFootForce}},
      {{}, {ctLinearStructureN, ctTorsionRotation}, false, true},
      {{rvShearForce12}, {ctLinearStructureQ12}, false, true},
      {{rvShearForce13}, {ctLinearStructureQ13}, false, true},
      {{rvBendingMoment2}, {ctLinearStructureM2}, false, true},
      {{rvBendingMoment3}, {ctLinearStructureM3}, false, true},
      {{rvTorsion}, {ctLinearStructureM1}, false, true},
      {{rvSkinTraction}, {ctLinearStructureTskin}, false, true},
      {{rvLateralTraction1}, {ctLinearStructureTlat}, false, true},
      {{rvLateralTraction2}, {ctLinearStructureTlat2}, false, true},
      {{rvMinimumNormalForce1}, {ctLinearStructureN_EnvelopeMin}, false, true},
      {{rvMaximumNormalForce1}, {ctLinearStructureN_EnvelopeMax}, false, true},
      {{rvMinimumShearForce12}, {ctLinearStructureQ12_EnvelopeMin}, false, true},
      {{rvMaximumShearForce12}, {ctLinearStructureQ12_EnvelopeMax}, false, true},
      {{rvMinimumShearForce13}, {ctLinearStructureQ13_EnvelopeMin}, false, true},
      {{rvMaximumShearForce13}, {ctLinearStructureQ13_EnvelopeMax}, false, true},
      {{rvMinimumBendingMoment2}, {ctLinearStructureM2_EnvelopeMin}, false, true},
      {{rvMaximumBendingMoment2}, {ctLinearStructureM2_EnvelopeMax}, false, true},
      {{rvMinimumBendingMoment3}, {ctLinearStructureM3_EnvelopeMin}, false, true},
      {{rvMaximumBendingMoment3}, {ctLinearStructureM3_EnvelopeMax}, false, true},
      {{rvMinimumTorsion}, {ctLinearStructureM1_EnvelopeMin, ctLinearStructureT1_EnvelopeMin}, false, true},
      {{rvMaximumTorsion}, {ctLinearStructureM1_EnvelopeMax, ctLinearStructureT1_EnvelopeMax}, false, true},
      {{rvRotation}, {ctPlateRotX, ctPlateRotY, ctPlateRotZ}, false, true},
      {{rvIncrementalRotation}, Structure3DIncrementalRotationTypes(), false, true},
      {{rvLocalRotation, rvLocalScalarRotation}, {ctPhi1}, false, true},
      {{rvPlasticMCHistory, rvPlasticTensionHistory, rvCompressionHardeningHistory, rvFrictionHardeningHistory,
        rvLiquefactionHistory},
       {ctPlasticPointHistoryMohrCoulomb, ctPlasticPointHistoryTensionCutOff, ctPlasticPointHistoryCap,
        ctPlasticPointHistoryHardening, ctPlasticPointHistoryCapHardening, ctPlasticPointHistoryLiquefaction}},
  };
  return rows;
}

// Whether AResultGroups holds a group of the soil's displacements or of the strains computed from them: the
// groups whose values the model's node buffers of displacements give.
bool HoldsDisplacementField(TResultGroupSet AResultGroups) {
  for (const TResultGroup group : {TotalDisplacementGroup, PhaseDisplacementGroup, IncrementalDisplacementGroup,
                                   TotalStrainGroup, PhaseStrainGroup, IncrementalStrainGroup})
    if (AResultGroups.Contains(group)) return true;
  return false;
}

// The database's step of global number AStepNr; null when it has none.
TFMOStep* DatabaseStep(TProjectDBFacade_Abstract& AFacade, std::int32_t AStepNr) {
  TFMOProject* project = AFacade.GetProject();
  if (!project) return nullptr;
  for (TFMOPhase* phase : AFacade.EnumeratePhasesOfProject(project))
    for (TFMOStep* step : AFacade.EnumerateStepsOfPhase(phase))
      if (step->GlobalNumber() == AStepNr) return step;
  return nullptr;
}

// What the database library said of a failed read: its own description where the facade's gateway kept it (the
// file, the table and the row), else the message.
std::string DatabaseFailureText(const Exception& AError) {
  if (const auto* api = dynamic_cast<const ESQLiteApi*>(&AError); api && !api->Detail().empty()) return api->Detail();
  return AError.Message();
}

}  // namespace data_loader

using namespace data_loader;

std::string DatabaseStepProblem(std::int32_t AStepNr, const Exception& AError) {
  return Format(TranslateText("Could not read step %d of the project database"), {AStepNr}) + CRLF +
         DatabaseFailureText(AError);
}

// --- creation ----------------------------------------------------------------------------

std::unique_ptr<TDataLoader> TDataLoader::GetDataLoader(TDataModel* ADataModel, TProjectDir* AProjectDir) {
  return CreateLoader(ADataModel, AProjectDir, nullptr, false);
}

std::unique_ptr<TDataLoader> TDataLoader::GetDataLoaderNDM(TDataModel* ADataModel, TProjectDir* AProjectDir,
                                                           TProjectDBFacade_Abstract* ADBFacade,
                                                           bool ADisableLegacyStorage) {
  if (!ADBFacade) throw Exception("Project database facade is nil");
  return CreateLoader(ADataModel, AProjectDir, ADBFacade, ADisableLegacyStorage);
}

TDataLoader::TDataLoader(TDataModel* ADataModel, TProjectDir* AProjectDir, TProjectDBFacade_Abstract* ADBFacade,
                         bool ADisableLegacyStorage)
    : TBaseLoader_Virtual(ADataModel),
      FProjectDir(AProjectDir),
      FFacade(ADBFacade),
      FDisableLegacyStorage(ADBFacade != nullptr && ADisableLegacyStorage) {}

// A read of the framework's material file on a task of its own: the file's name, and the read or its error
// once the task has ended.
struct TDataLoader::TMaterialsXFileRead {
  std::string File;
  std::unique_ptr<TMaterialXModelFileRead> Read;
  std::exception_ptr Error;
  std::unique_ptr<TPTProcedureRunner> Task;

  void Wait() {
    if (!Task) return;
    WaitForAllThreads({Task.get()});
    Task.reset();
  }
  ~TMaterialsXFileRead() { Wait(); }
};

TDataLoader::~TDataLoader() = default;

// --- public operations -------------------------------------------------------------------

bool TDataLoader::Load(std::int32_t AStepNr, std::int32_t APhaseNr) {
  try {
    return DoLoad(AStepNr, APhaseNr);
  } catch (const std::bad_alloc&) {
    SetLoadProblem(TranslateText("Not enough memory to load this model."));
    return false;
  }
}

bool TDataLoader::DoReload(std::int32_t, std::int32_t) { return true; }

void TDataLoader::DoLoadResultGroups(TResultGroupSet AResultGroups) {
  if (AResultGroups.Empty()) return;
  if (std::unique_ptr<TBaseResultLoader> loader = CreateResultLoader()) {
    loader->LoadResultGroups(AResultGroups);
    AddStepProblems(*loader);
  }
}

bool TDataLoader::DoLoadPhaseResults(TPhaseResults&) {
  SetLoadProblem(TranslateText("No implementation for Loading the Phase Results."));
  return false;
}

bool TDataLoader::LoadResultGroups(TResultGroupSet AResultGroups) {
  if (!ReadsStepFiles()) {
    // The database holds the step's results; the groups' buffers hold what a
    // step file without their blocks gives (nothing stored, at stress points
    // and at nodes alike), so that a quantity the database does not store
    // reads as it does beside step files. The database stores no strains:
    // they are computed from the soil's displacements it holds, read into the
    // node buffers, on the plane route (which reads everything else through
    // the database) too; so are the displacements of the nodes a structure
    // shares with the soil.
    if (FFacade && (!FDisableLegacyStorage || HoldsDisplacementField(AResultGroups))) {
      if (!ReadFromDatabase([&] { ReadDisplacementsFromDatabase(AResultGroups); })) return false;
      FDataModel->ProcessAfterLoadResultGroups(AResultGroups);
    }
    return true;
  }
  DoLoadResultGroups(AResultGroups);
  if (!Failed()) FDataModel->ProcessAfterLoadResultGroups(AResultGroups);
  return !Failed();
}

bool TDataLoader::VisitNormalStresses(const TBaseResultLoader::TNormalStressVisitor& AVisitor) {
  if (!ReadsStepFiles()) return false;
  const std::unique_ptr<TBaseResultLoader> loader = CreateResultLoader();
  return loader && loader->VisitNormalStresses(AVisitor);
}

bool TDataLoader::LoadSNN() {
  ReadAfterCalculationWhenCalculated();
  if (FDisableLegacyStorage) return true;
  const std::string file = FProjectDir->GetSNN(FDataModel->LFile());
  if (FileExistsIgnoringCase(file)) return LoadFileWith(file, dlfSNN);
  FDataModel->SetNStep(-1);
  return true;
}

// --- shared pieces -----------------------------------------------------------------------

void TDataLoader::AddLoadProblem(const std::string& AText) {
  FLoadProblems = FLoadProblems.empty() ? AText : AText + CRLF + FLoadProblems;
}

void TDataLoader::AddStepProblems(const TBaseResultLoader& ALoader) {
  const std::string problems = ALoader.ErrorText();
  if (problems.empty()) return;
  AddLoadProblem(problems);
  // The problems name blocks by their file's kind; the step's file says which one.
  AddLoadProblem(CouldNotRead(FProjectDir->GetXXX(FDataModel->StepNr())));
}

bool TDataLoader::LoadFileWith(const std::string& AFileName, TDataLoaderFileKind AKind) {
  if (FileExistsIgnoringCase(AFileName)) {
    const TBaseLoaderClass loaderClass = TDataLoaderClasses::GetLoaderClass(AKind);
    if (!loaderClass) {
      AddLoadProblem(
          Format(TranslateText("No loader is registered for %s files"), {std::string(EnumName(AKind).substr(3))}));
    } else {
      std::unique_ptr<TBaseLoader> loader = loaderClass.Create(AFileName, FDataModel);
      if (loader->Load()) return true;
      AddLoadProblem(loader->ErrorText());
    }
  }
  AddLoadProblem(CouldNotRead(AFileName));
  return false;
}

void TDataLoader::AssignPhaseNr(std::int32_t APhaseNr) {
  FDataModel->SetPhaseNr(APhaseNr);
  FDataModel->SetWFile(APhaseNr);
  FDataModel->SetLFile(APhaseNr);
}

void TDataLoader::SetStepNr(std::int32_t AStepNr) { FDataModel->SetStepNr(AStepNr); }

void TDataLoader::ReadAfterCalculationWhenCalculated() {
  if (ReadsAfterCalculation(FDataModel->CallType())) FProjectDir->ReadAfterCalculation();
}

void TDataLoader::LoadMaterials() {
  ReadAfterCalculationWhenCalculated();
  if (!FReadsMaterials) return;
  if (UseLegacyMaterials()) LoadClassicMaterials();
  else LoadMaterialsX();
}

void TDataLoader::LoadClassicMaterials() {
  const std::string file = FProjectDir->GetMAT(FDataModel->LFile());
  TQvxMaterialList_Virtual* materials = FDataModel->MaterialList();
  const std::shared_ptr<IClassicMaterials> classic = TDataLoaderServices::ClassicMaterials();
  if (!FileExistsIgnoringCase(file) || !materials || !classic) {
    SetLoadProblem(CouldNotRead(file));
    return;
  }
  TGenInfo& info = *FDataModel->GenInfo();
  auto units = std::make_unique<TSystemOfUnits>();
  const std::pair<const std::string&, TUnit_Abstract*> presentation[] = {
      {info.UnitL(), units->Length},   {info.UnitF(), units->Force},          {info.UnitT(), units->Time},
      {info.UnitMass(), units->Mass},  {info.UnitTemp(), units->Temperature}, {info.UnitEnergy(), units->Energy},
      {info.UnitPower(), units->Power}};
  for (const auto& [name, unit] : presentation)
    if (!name.empty()) static_cast<TSimpleUnit*>(unit)->SetPresentationUnit(name);

  classic->SetMaterialClientOptions(FDataModel->Is3D(), TProjectDir::Is2DProjectType(info.ProjectType()), true);
  // A file that cannot be read is a problem of the load, not an error of the program.
  bool read = false;
  try {
    read = classic->ReadMaterialFile(file, *units, *materials, true, {frsDontReadGUIDs, frsExpandLoadCases});
  } catch (const Exception& E) {
    SetLoadProblem(E.Message());
  }
  if (!read) {
    AddLoadProblem(CouldNotRead(file));
    return;
  }
  classic->MakeAllPropertiesReadOnly(*materials);
  classic->CopyPresentationUnitsFrom(*materials, *units);
  if (const TUDSMParamFileReaderFunc reader = TDataLoaderClasses::GetUDSMParamFileReader()) {
    const std::string parameters = ChangeFileExtPart(file, ".udsmoutput");
    try {
      reader(parameters, *FDataModel);
    } catch (const Exception& E) {
      AddLoadProblem(E.Message());
      AddLoadProblem(CouldNotRead(parameters));
    }
  }
  if (info.ProjectType() == ptQuelto2DVanilla || info.ProjectType() == ptQuelto2DKinetra)
    classic->SetDefaultStructuralColors(*materials);
}

namespace data_loader {

// The classic material files whose conversion problems were told in this run: a project's every load
// converts its file again, the user is told once.
std::set<std::string>& toldClassicFiles() {
  static std::set<std::string> told;
  return told;
}
std::mutex toldClassicFilesLock;

}  // namespace data_loader

void TDataLoader::WarnOfClassicConversionProblems(const std::string& AFileName,
                                                  const std::vector<std::string>& AProblems) {
  if (AProblems.empty()) return;
  {
    const std::lock_guard lock(data_loader::toldClassicFilesLock);
    if (!data_loader::toldClassicFiles().insert(AFileName).second) return;
  }
  // The project opens with the materials converted; those left out are named.
  std::string text;
  for (const std::string& problem : AProblems) text += (text.empty() ? "" : CRLF) + problem;
  ShowWarningMessage(text, TranslateText("Classic materials"));
}

void TDataLoader::LoadMaterialsX() {
  const std::string file = FProjectDir->GetMATX(FDataModel->LFile());
  TQvxMaterialXList_Virtual* list = FDataModel->MaterialXList();
  const std::shared_ptr<IMaterialXLists> lists = TDataLoaderServices::MaterialXLists();
  // Older projects keep their materials in the classic material file alone: those are converted as the
  // project opens (in memory; nothing is written to the project's folder).
  std::string classic;
  if (!FileExistsIgnoringCase(file) && list && lists) {
    const std::string found = FProjectDir->GetMAT(FDataModel->LFile());
    if (FileExistsIgnoringCase(found)) classic = found;
  }
  if ((!FileExistsIgnoringCase(file) && classic.empty()) || !list || !lists) {
    SetLoadProblem(CouldNotRead(file));
    return;
  }
  lists->SetLoadedProjectIs3D(FDataModel->Is3D());
  lists->BeginBulkLoad(*list);
  try {
    const std::string name = lists->GetListName(*list);
    try {
      if (!classic.empty()) {
        std::vector<std::string> problems;
        lists->LoadFromClassicFile(*list, classic, problems);
        WarnOfClassicConversionProblems(classic, problems);
      } else if (ExtractFileExtPart(file) != ".qvxml") {
        std::vector<std::string> readErrors;
        lists->LoadFromBinaryXMLFile(*list, file, readErrors);
      } else if (std::unique_ptr<TMaterialXModelFileRead> read = TakeMaterialsXFileRead(file)) {
        lists->LoadFromModelFileRead(*list, *read);
        // The file's storage tree was made on the reading task's thread, apart from the materials: freed
        // whole now, its pages go back to the system before the step's results are loaded, so that the two
        // do not add up.
        read.reset();
        ::malloc_trim(0);
      } else {
        lists->LoadFromModelStorage(*list, file);
      }
    } catch (const Exception& E) {
      // A damaged file is a problem of the load.
      SetLoadProblem(E.Message());
      AddLoadProblem(CouldNotRead(classic.empty() ? file : classic));
    }
    list->SetName(name);
    // Each material's number among the materials of its class, counted in one pass from 1, as the classic
    // materials of the same soils are numbered (the first sand is 1 in both forms).
    std::map<std::string, std::int32_t> countOfClass;
    for (std::int32_t i = 0; i < list->Count(); ++i)
      if (TQvxMaterialX_Virtual* material = list->GetMaterialX(i))
        lists->SetPropertyQueryFunction(
            *material, GetPropertyQueryFunction(++countOfClass[material->MaterialClass().ClassName()]));
    TDataLoaderServices::DataProviderRegistry()->GenerateMaterialXIndexData(*FDataModel->ResultData());
  } catch (...) {
    lists->EndBulkLoad(*list);
    throw;
  }
  lists->EndBulkLoad(*list);
}

void TDataLoader::StartMaterialsXFileRead() {
  FMaterialsXFileRead.reset();
  if (!FReadsMaterials || UseLegacyMaterials() || TQvxSingleThreadScope::Active() ||
      GetHiddenSetting("TASKS_FORCE_SINGLE_THREAD") || !FDataModel->MaterialXList())
    return;
  const std::shared_ptr<IMaterialXLists> lists = TDataLoaderServices::MaterialXLists();
  const std::string file = FProjectDir->GetMATX(FDataModel->LFile());
  if (!lists || ExtractFileExtPart(file) != ".qvxml" || !FileExistsIgnoringCase(file)) return;
  auto read = std::make_unique<TMaterialsXFileRead>();
  read->File = file;
  TMaterialsXFileRead* target = read.get();
  read->Task = std::make_unique<TPTProcedureRunner>("Reading the material file", [target, lists] {
    try {
      target->Read = lists->ReadModelFile(target->File);
    } catch (...) {
      target->Error = std::current_exception();
    }
  });
  try {
    TQvxTaskController::ExecuteAsync(read->Task.get(), false);
  } catch (const Exception&) {
    // No thread for it: the materials' load reads the file itself.
    return;
  }
  FMaterialsXFileRead = std::move(read);
}

std::unique_ptr<TMaterialXModelFileRead> TDataLoader::TakeMaterialsXFileRead(const std::string& AFileName) {
  const std::unique_ptr<TMaterialsXFileRead> read = std::move(FMaterialsXFileRead);
  if (!read) return nullptr;
  read->Wait();
  if (read->File != AFileName) return nullptr;
  if (read->Error) std::rethrow_exception(read->Error);
  return std::move(read->Read);
}

TMaterialXPropertyQueryFunction TDataLoader::GetPropertyQueryFunction(std::int32_t AIndex) const {
  const TGenInfo* info = FDataModel->GenInfo();
  return [info, index = AIndex](const std::string& AName) -> std::optional<double> {
    if (SameTextAscii(AName, "Gravity")) return info->GetSIValueFromStorage(info->Gravity(), qtGravity);
    if (SameTextAscii(AName, "WaterWeight")) return info->GetSIValueFromStorage(info->WWater(), qtMassDensity);
    if (SameTextAscii(AName, "IdentificationNumber")) return static_cast<double>(index);
    return std::nullopt;
  };
}

bool TDataLoader::LoadINP() {
  if (FDisableLegacyStorage) return true;
  return LoadFileWith(FProjectDir->INP(), dlfINP);
}

bool TDataLoader::LoadMSH() {
  if (FFacade) {
    LoadDatabaseMesh();
    return true;
  }
  if (FDisableLegacyStorage) return true;
  // The mesh file's soil elements are triangles of the input file's count of nodes, 6 or 15: another count is the
  // input file's damage (the mesh file would be read at the wrong places and refused, though whole).
  if (const std::int32_t nodes = FDataModel->GenInfo()->NrNodesPerElement();
      nodes != TSoilElem2D6Node::NodeCountOfKind && nodes != TSoilElem2D15Node::NodeCountOfKind) {
    AddLoadProblem(Format(
        TranslateText("%s announces %d nodes per soil element, a plane model's have %d or %d"),
        {std::string("INP.GENERALI"), nodes, TSoilElem2D6Node::NodeCountOfKind, TSoilElem2D15Node::NodeCountOfKind}));
    AddLoadProblem(CouldNotRead(FProjectDir->INP()));
    return false;
  }
  return LoadFileWith(FProjectDir->MSH(), dlfMSH);
}

void TDataLoader::LoadDatabaseMesh() {
  TFMOProject* project = FFacade->GetProject();
  TFMOMesh* mesh = nullptr;
  if (project)
    for (TFMOMesh* m : FFacade->EnumerateMeshesOfProject(project)) {
      mesh = m;
      break;
    }
  if (!mesh) throw Exception("The project contains no mesh");
  TDataLoaderServices::NDMDataLoaders()->LoadMesh(*FFacade, *mesh, *FDataModel);
}

void TDataLoader::LoadTessikMesh() {
  TMshLoader loader("", FDataModel);
  loader.LoadTessikMesh();
  if (!loader.ErrorText().empty()) SetLoadProblem(loader.ErrorText());
}

bool TDataLoader::LoadZIN() {
  if (FDisableLegacyStorage) return true;
  const std::string file = FProjectDir->ZIN();
  if (FileExistsIgnoringCase(file)) return LoadFileWith(file, dlfZIN);
  if (FProjectDir->ProjectType() != ptQuelto3DComplete) {
    SetLoadProblem(TranslateText("Could not find the ZIN file"));
    return false;
  }
  // A complete 3D project without general file: the values of its only mesh kind.
  TGenInfo& info = *FDataModel->GenInfo();
  info.SetNumSeg(1);
  info.SetAnalysisType(TAnalysisType::atUndefined);
  info.SetWWater(info.GetStorageValueFromSIFor(10000.0, qtVolumetricWeight));
  info.SetNrSoilElements(0);
  info.SetNrNodes(0);
  info.SetNumIntEl(0);
  info.SetNrNodesPerElement(10);
  info.SetNrStressPointsPerElement(4);
  info.SetNrMaterialPointsPerElement(27);
  info.SetNrSideNodes(3);
  return true;
}

bool TDataLoader::LoadZMS() {
  bool result = true;
  if (FFacade) LoadDatabaseMesh();
  else if (!FDisableLegacyStorage) result = LoadFileWith(FProjectDir->ZMS(), dlfZMS);
  if (GetHiddenSetting("VISTAR_KNOWS_FSD_FILE") && FileExistsIgnoringCase(FProjectDir->FSD()))
    result = LoadFileWith(FProjectDir->FSD(), dlfFSD) && result;
  return result;
}

void TDataLoader::LoadCalculationInfoFromDatabase() {
  TDataLoaderServices::NDMDataLoaders()->LoadCalculationInfo(*FFacade, FDataModel->StepNr(), *FDataModel->CalcInfo(),
                                                             *FDataModel->Reached());
}

void TDataLoader::LoadPhaseFromDatabase() {
  const std::shared_ptr<INDMDataLoaders> loaders = TDataLoaderServices::NDMDataLoaders();
  TPhaseLoaderData data;
  TDataLoaderHelper::InitializePhaseLoaderData(data, *FDataModel, FFacade);
  loaders->LoadPhaseData(data, *FFacade);
  loaders->LoadProjectProperties(*FFacade, *FDataModel->GenInfo());
  TDataLoaderHelper::DoAfterLoadingPhaseData(data, *FDataModel);
}

std::unique_ptr<TBaseResultLoader> TDataLoader::CreateResultLoader() {
  const TResultLoaderFactory factory = TDataLoaderClasses::GetResultLoaderClass(FDataModel->Is3D());
  if (!factory) {
    AddLoadProblem(
        Format(TranslateText("No loader is registered for %s step results"), {FDataModel->Is3D() ? "3D" : "2D"}));
    return nullptr;
  }
  return factory(FDataModel, FProjectDir);
}

bool TDataLoader::ReadsStepFiles() const {
  if (FDisableLegacyStorage) return false;
  const std::int32_t step = FDataModel->StepNr();
  return !FFacade || step < 0 || GetHiddenSetting(TessikToggle) || FileExistsIgnoringCase(FProjectDir->GetXXX(step));
}

void TDataLoader::MarkResultsNotStored() {
  TFMOStep* step = DatabaseStep(*FFacade, FDataModel->StepNr());
  std::unordered_set<TProjectDB::TResultVariable> stored;
  if (step)
    for (TFMOMesh* mesh : FFacade->EnumerateMeshesOfProject(FFacade->GetProject()))
      for (TFMOMeshEntity* entity : FFacade->EnumerateMeshEntitiesOfMesh(mesh))
        for (TFMOMeshEntityResult* result : FFacade->EnumerateMeshEntityResultsOfMeshEntityInStep(step, entity))
          stored.insert(result->ResultVariable());
  for (const TStoredResults& row : StoredResults())
    if (!(row.Plane && FDataModel->Is3D()) && !(row.Solid && !FDataModel->Is3D()) &&
        std::none_of(row.Variables.begin(), row.Variables.end(),
                     [&](TProjectDB::TResultVariable AVariable) { return stored.contains(AVariable); }))
      FDataModel->ResultData()->SetContourTypeNotPresent(row.Types);
  // The water pressures the database keeps as such besides the steady pore pressures they follow from.
  static constexpr std::pair<TContourType, TProjectDB::TResultVariable> StoredAsSuch[] = {
      {TContourType::ctPWater, TProjectDB::rvWaterPressure},
      {TContourType::ctPActive, TProjectDB::rvActivePorePressure},
      {TContourType::ctGWHead, TProjectDB::rvActiveHead},
      {TContourType::ctSuction, TProjectDB::rvSuction},
      {TContourType::ctEffSuction, TProjectDB::rvEffectiveSuction}};
  // An excess pore pressure the database does not store is none its providers read (not 0).
  const bool steady = stored.contains(TProjectDB::rvSteadyPorePressure) ||
                      stored.contains(TProjectDB::rvSteadyPorePressureWithoutSuction);
  FDataModel->ResultData()->SetContourTypeNotPresent(PorePressureContourTypesNotHeld(
      steady, stored.contains(TProjectDB::rvExcessPorePressure), [&](TContourType AType) {
        for (const auto& [type, variable] : StoredAsSuch)
          if (type == AType) return stored.contains(variable);
        return false;
      }));
}

namespace data_loader {

// A displacement field of the soil: the strains computed from it, its group, the model's buffer of its node vectors
// and its variable in the database.
struct TDisplacementField {
  TResultGroup Strains;
  TResultGroup Displacements;
  TContourType Buffer;
  TProjectDB::TResultVariable Variable;
};
constexpr TDisplacementField DisplacementFields[] = {
    {TotalStrainGroup, TotalDisplacementGroup, TContourType::ctUtot, TProjectDB::rvDisplacement},
    {PhaseStrainGroup, PhaseDisplacementGroup, TContourType::ctPUtot, TProjectDB::rvPhaseDisplacement},
    {IncrementalStrainGroup, IncrementalDisplacementGroup, TContourType::ctdUtot,
     TProjectDB::rvIncrementalDisplacement}};

// The database's step of AStepNr and the soil's mesh entities (those of its staged soil features), when the
// database is connected: a database not connected gives no field.
std::pair<TFMOStep*, std::vector<TFMOMeshEntity*>> SoilOfStep(TProjectDBFacade_Abstract& AFacade,
                                                              std::int32_t AStepNr) {
  using namespace TProjectDB;
  std::pair<TFMOStep*, std::vector<TFMOMeshEntity*>> found;
  if (AFacade.GetDatabaseConnectionState() != TDBFacade::dbsConnected) return found;
  TFMOStep* step = DatabaseStep(AFacade, AStepNr);
  found.first = step;
  std::vector<TFMOMeshEntity*>& soil = found.second;
  if (TFMOProject* project = AFacade.GetProject(); project && step)
    for (TFMOMesh* mesh : AFacade.EnumerateMeshesOfProject(project))
      for (TFMOStagedUserFeature* feature : AFacade.EnumerateStagedUserFeatures(mesh))
        if (feature->StructureType() == mstSoil && feature->MeshEntity() &&
            std::find(soil.begin(), soil.end(), feature->MeshEntity()) == soil.end())
          soil.push_back(feature->MeshEntity());
  return found;
}

}  // namespace data_loader

bool TDataLoader::ReadDisplacementFieldFromDatabase(TContourType AContourType) {
  using namespace TProjectDB;
  const auto* field = std::find_if(std::begin(DisplacementFields), std::end(DisplacementFields),
                                   [&](const TDisplacementField& AField) { return AField.Buffer == AContourType; });
  if (field == std::end(DisplacementFields)) return false;
  TResultData& data = *FDataModel->ResultData();
  const std::int32_t nodes = FDataModel->Nodes().Count();
  const auto [step, soil] = SoilOfStep(*FFacade, FDataModel->StepNr());
  // A field the database refuses is none the step holds, should a later load of its groups be refused.
  const auto refused = [&] { data.SetContourTypeNotPresent(DisplacementFieldContourTypes(field->Displacements)); };
  TBufNodeVectorData* buffer = nullptr;  // made ready at the first entity read
  std::size_t entitiesRead = 0;
  // The block of an entity that holds the field for the nodes 1 .. N in doubles, with its vectors.
  std::shared_ptr<TBlobValue> whole;
  const double* wholeVectors = nullptr;
  for (TFMOMeshEntity* entity : soil) {
    bool stored = false;
    for (TFMOMeshEntityResult* result :
         FFacade->EnumerateMeshEntityResultOfStepWithVariable(step, entity, field->Variable)) {
      stored = result != nullptr;
      break;
    }
    if (!stored) continue;
    // One tuple per distinct node of the entity, in the order of its ascending node numbers. Values the
    // database refuses refuse the step (a zero field would be shown as the step's), and so does a result
    // that the database stores but cannot hand out.
    TOptional<TBlobValue> blob;
    std::unique_ptr<TDataOwningStrategy> numbers;
    try {
      blob = FFacade->CreateCustomDerivedResult(field->Variable, entity, step, dlUniqueNodal, true);
      if (!blob.HasValue() || !blob.GetValue().FDataOwningStrategy) RaiseUnreadableResult(field->Variable, *entity);
      numbers = FFacade->GetUniqueNodesOfMeshEntity(entity);
      if (!numbers) RaiseUnreadableResult(field->Variable, *entity);
    } catch (...) {
      refused();
      throw;
    }
    const TBlobValue& value = blob.GetValue();
    const std::size_t components = value.FComponentSize;
    const std::size_t count = numbers->GetUInt64Count();
    const bool doubles = value.FDataInterpretation == diDouble;
    // A field of another shape is none of the soil's displacements: its strains are not shown.
    if ((!doubles && value.FDataInterpretation != diFloat) || components < 2 || components > 3 ||
        value.FDataOwningStrategy->Size() != count * components * (doubles ? sizeof(double) : sizeof(float)))
      continue;
    if (!buffer) {
      buffer = &data.GetVectorContourBuffer(field->Buffer);
      buffer->PrepareNodeFilling(nodes);
      buffer->ZeroValues();
    }
    const void* tuples = value.FDataOwningStrategy->Data();
    const auto component = [&](std::size_t AIndex) {
      return doubles ? static_cast<const double*>(tuples)[AIndex]
                     : static_cast<double>(static_cast<const float*>(tuples)[AIndex]);
    };
    const auto* ids = static_cast<const std::uint64_t*>(numbers->Data());
    bool numbered = doubles && components == 3 && count == static_cast<std::size_t>(nodes);
    for (std::size_t i = 0; i < count; ++i) {
      numbered = numbered && ids[i] == i + 1;
      if (ids[i] < 1 || ids[i] > static_cast<std::uint64_t>(nodes)) continue;
      const std::size_t first = i * components;
      buffer->SetVector(static_cast<std::int32_t>(ids[i]), component(first), component(first + 1),
                        components == 3 ? component(first + 2) : 0.0);
    }
    if (++entitiesRead == 1 && numbered) {
      wholeVectors = static_cast<const double*>(tuples);
      whole = std::make_shared<TBlobValue>(std::move(blob.GetValue()));
    }
  }
  // The vectors just copied, to the bit: the buffer gives up its copy for the block.
  if (entitiesRead == 1 && whole) buffer->ShareEqualNodeVectors(whole, wholeVectors, static_cast<std::size_t>(nodes));
  return entitiesRead > 0;
}

void TDataLoader::ReadDisplacementsFromDatabase(TResultGroupSet AResultGroups) {
  // Without a group of a displacement field the database is not asked.
  if (!HoldsDisplacementField(AResultGroups)) return;
  TResultData& data = *FDataModel->ResultData();
  for (const TDisplacementField& field : DisplacementFields) {
    if (!AResultGroups.Contains(field.Strains) && !AResultGroups.Contains(field.Displacements)) continue;
    if (ReadDisplacementFieldFromDatabase(field.Buffer)) continue;
    // A field the step does not store reads as zero, and the strains of zero displacements are none it holds.
    TBufNodeVectorData& buffer = data.GetVectorContourBuffer(field.Buffer);
    buffer.PrepareNodeFilling(FDataModel->Nodes().Count());
    buffer.ZeroValues();
    std::vector<TContourType> strains;
    for (const TContourType type : DisplacementFieldContourTypes(field.Displacements))
      if (ContourTypeToResultGroups(type).Contains(field.Strains)) strains.push_back(type);
    data.SetContourTypeNotPresent(strains);
  }
}

void TDataLoader::LoadResultsOfStep() {
  const bool fromFiles = ReadsStepFiles();
  // Whether the views read the step's results from the database, which holds the step, beside its step file.
  bool besideDatabase = false;
  if (FFacade) {
    // The step's calculation information in the database. Its results are read where a view or the load asks for
    // them, and checked there: a result the database refuses then is said as the step's damage (no pass over
    // every result of the step, which read and held the values no picture draws).
    if (!ReadFromDatabase([&] {
          LoadCalculationInfoFromDatabase();
          besideDatabase = ReadsBesideDatabase(fromFiles);
        }))
      return;
    LoadPhaseFromDatabase();
    // The step's results are the database's alone: what it does not store cannot be shown.
    if (!fromFiles) {
      ReadFromDatabase([&] {
        MarkResultsNotStored();
        ReadDisplacementsFromDatabase(FDataModel->LoadedResultGroups());
      });
      return;
    }
  }
  if (std::unique_ptr<TBaseResultLoader> loader = CreateResultLoader()) {
    // Beside the database whose values the views show: the model's displacements are the database's too, read and
    // checked there, and the step file's blocks of them are not read. What the database refuses now refuses the
    // step as the database's problem.
    std::string refused;
    if (besideDatabase)
      loader->ReadBesideDatabase([this, &refused](TContourType AContourType) {
        try {
          return ReadDisplacementFieldFromDatabase(AContourType);
        } catch (const Exception& E) {
          refused = DatabaseFailureText(E);
          throw;
        }
      });
    loader->Load();
    if (refused.empty()) {
      AddStepProblems(*loader);
    } else {
      AddLoadProblem(refused);
      AddLoadProblem(Format(TranslateText("Could not read step %d of the project database"), {FDataModel->StepNr()}));
    }
  }
  if (FFacade && !Failed()) ReadFromDatabase([&] { ShareDisplacementsWithDatabase(); });
}

bool TDataLoader::ReadFromDatabase(const std::function<void()>& ARead) {
  try {
    ARead();
    return true;
  } catch (const Exception& E) {
    AddLoadProblem(DatabaseFailureText(E));
    AddLoadProblem(Format(TranslateText("Could not read step %d of the project database"), {FDataModel->StepNr()}));
    return false;
  }
}

bool TDataLoader::ReadsBesideDatabase(bool AFromFiles) const {
  if (!AFromFiles || FDataModel->CallType() == TCallType::cltCurveResults) return false;
  // Beside step files the database's results are read only where the views ask the database first.
  const INDMResultValueServices* services = GetNDMResultValueServices();
  if (!services || !services->UseNDMDatabaseForResults()) return false;
  return FFacade->GetDatabaseConnectionState() == TDBFacade::dbsConnected && FFacade->GetProject() &&
         DatabaseStep(*FFacade, FDataModel->StepNr());
}

void TDataLoader::RaiseUnreadableResult(TProjectDB::TResultVariable AVariable, const TFMOMeshEntity& AEntity) const {
  const std::string why = TSQLiteApi::LastErrorMessage();
  throw EProjectDBFacade(Format("The values of %s on %s at step %d cannot be read%s",
                                {FFacade->GetResultVariableDescription(AVariable), AEntity.Name(), FDataModel->StepNr(),
                                 why.empty() ? std::string() : ": " + why}));
}

// The views of the database route read the step's total displacements through the result providers, and these
// keep the block the database library makes of the soil's stored vectors, one per node (the library keeps it
// too and hands the same block to every asker). The model's own copy from the step file is given up for that
// block where it holds, node by node and to the bit, the same vectors: the model then answers as before.
// Anything that does not fit (several soil results, other node numbers, another layout) leaves the model's copy as
// it is; a result the database refuses refuses the step, as its check did.
void TDataLoader::ShareDisplacementsWithDatabase() {
  using namespace TProjectDB;
  const INDMResultValueServices* services = GetNDMResultValueServices();
  if (!services || !services->UseNDMDatabaseForResults()) return;
  TResultData& data = *FDataModel->ResultData();
  if (!data.HasVectorContourType(TContourType::ctUtot)) return;
  TBufNodeVectorData& buffer = data.GetVectorContourBuffer(TContourType::ctUtot);
  const auto nodes = static_cast<std::size_t>(FDataModel->Nodes().Count());
  if (buffer.SharesNodeVectors() || !buffer.Available() || nodes == 0) return;
  TFMOStep* step = DatabaseStep(*FFacade, FDataModel->StepNr());
  TFMOProject* project = FFacade->GetProject();
  if (!step || !project) return;
  // The stored result the providers read for the soil: per node, over the nodes 1 .. N of the model.
  TFMOMeshEntityResult* soil = nullptr;
  for (TFMOMesh* mesh : FFacade->EnumerateMeshesOfProject(project))
    for (TFMOMeshEntity* entity : FFacade->EnumerateMeshEntitiesOfMesh(mesh))
      for (TFMOMeshEntityResult* result :
           FFacade->EnumerateMeshEntityResultOfStepWithVariable(step, entity, rvDisplacement)) {
        const TCreator creator = result->Creator();
        if ((creator != crInput && creator != crKernel && creator != crMesher) || result->DataLayout() != dlNodal)
          break;  // the providers read this one, and not per node
        if (!result->IsStoredPerUniqueNode()) break;
        // An entity of fewer element nodes than the model has nodes cannot reach every node: its node numbers
        // are not read and ranked (one entity of each of many clusters would cost a read and a sort each).
        if (entity->Application() == appFullElement && entity->MeshComponentType() &&
            entity->ComponentCount() * entity->GetComponentNodeCount() < nodes)
          break;
        const std::unique_ptr<TDataOwningStrategy> unique = FFacade->GetUniqueNodesOfMeshEntity(entity);
        if (!unique || unique->GetUInt64Count() != nodes) break;
        const auto* numbers = static_cast<const std::uint64_t*>(unique->Data());
        bool numbered = true;
        for (std::size_t i = 0; numbered && i < nodes; ++i) numbered = numbers[i] == i + 1;
        if (!numbered) break;
        if (soil) return;  // two such results: the views may read either
        soil = result;
        break;
      }
  if (!soil) return;
  TOptional<TBlobValue> blob =
      FFacade->CreateCustomDerivedResult(soil->ResultVariable(), soil->MeshEntity(), step, dlUniqueNodal, true);
  if (!blob.HasValue()) RaiseUnreadableResult(soil->ResultVariable(), *soil->MeshEntity());
  auto kept = std::make_shared<TBlobValue>(std::move(blob.GetValue()));
  const TDataOwningStrategy* block = kept->FDataOwningStrategy.get();
  if (!block || kept->FComponentSize != 3 || kept->FDataInterpretation != diDouble ||
      block->Size() != nodes * 3 * sizeof(double))
    return;
  const auto* vectors = static_cast<const double*>(block->Data());
  buffer.ShareEqualNodeVectors(std::move(kept), vectors, nodes);
}

void TDataLoader::ReadPhaseSettings() {
  if (std::unique_ptr<TBaseResultLoader> loader = CreateResultLoader()) loader->LoadPhaseSettings();
}

bool TDataLoader::LoadMaterialsWithRetry() {
  LoadMaterials();
  if (!Failed()) return true;
  ClearLoadProblems();
  ReadPhaseSettings();
  LoadMaterials();
  return !Failed();
}

void TDataLoader::PrepareReload() {
  FDataModel->ResetReInitializedData();
  if (!FDataModel->Is3D()) {
    FDataModel->InitializeXZDiagonal();
    FDataModel->StructureList().CreateForces();
  }
  if (FDataModel->CallType() == TCallType::cltCurveResults) FDataModel->EnableSoilUsedforCurves();
}

void TDataLoader::TestSoilMaterials() {
  if (!FReadsMaterials) return;
  if (!FDataModel->TestSoilMat()) AddLoadProblem(TranslateText("Soil cluster without assigned material set detected."));
}

bool TDataLoader::IsTessikRoute() const { return GetHiddenSetting(TessikToggle) && FDataModel->IsTessik(); }

bool TDataLoader::LoadMesh3D() {
  if (IsTessikRoute()) {
    LoadTessikMesh();
  } else {
    LoadZIN();
    if (Failed()) return false;
    LoadZMS();
  }
  return !Failed();
}

bool TDataLoader::LoadMesh2D() {
  LoadINP();
  if (Failed()) return false;
  if (IsTessikRoute()) LoadTessikMesh();
  else LoadMSH();
  return !Failed();
}

void TDataLoader::PresetWithoutStep(std::int32_t APhaseNr) {
  SetLoadProblem(TranslateText(NotInitialized));
  SetStepNr(-1);
  AssignPhaseNr(APhaseNr);
}

bool TDataLoader::LoadWithoutStep(bool AIs3D, bool AIsPreview) {
  ClearLoadProblems();
  if (!(AIs3D ? LoadMesh3D() : LoadMesh2D())) return false;
  if (AIsPreview) {
    if (!LoadMaterialsWithRetry()) return false;
  } else {
    LoadMaterials();
    if (Failed()) return false;
  }
  FDataModel->ProcessAfterMeshLoaded(FFacade != nullptr);
  LoadResultsOfStep();
  if (Failed()) return false;
  FDataModel->ProcessAfterResultsLoaded();
  if (!AIsPreview) return true;
  TestSoilMaterials();
  return !Failed();
}

void TDataLoader::ConstructTessikMesh(TCallType ACallType, std::string& AFileName) {
  const std::shared_ptr<ITessikTools> tools = TDataLoaderServices::TessikTools();
  const std::string phaseName = tools->TessikPhaseName(FDataModel->PhaseNr(), *FProjectDir, *FDataModel);
  std::shared_ptr<IMesh> mesh;
  std::string fileName;
  if (!tools->ConstructTessikMeshInterface(*FProjectDir, ACallType, phaseName, mesh, fileName, FDataModel->Is3D()))
    return;
  FDataModel->SetTessikMesh(std::move(mesh));
  AFileName = fileName;
}

void TDataLoader::ConstructTessikResults(const std::string& AFileName) {
  const std::shared_ptr<ITessikTools> tools = TDataLoaderServices::TessikTools();
  const std::string phaseName = tools->TessikPhaseName(FDataModel->PhaseNr(), *FProjectDir, *FDataModel);
  std::shared_ptr<IResults> results;
  if (!tools->ConstructTessikResultsInterface(AFileName, phaseName, FDataModel->CallType(), FDataModel->StepNr(),
                                              results, FDataModel->Is3D()))
    return;
  FDataModel->ResultData()->SetTessikResults(std::move(results));
  TDataLoaderServices::DataProviderRegistry()->ReInitialize();
}

void TDataLoader::ApplyTessikResults() {
  const std::shared_ptr<IResults>& results = FDataModel->ResultData()->TessikResults();
  if (!results) return;
  const std::shared_ptr<ITessikTools> tools = TDataLoaderServices::TessikTools();
  tools->ApplyResultsToDataModel(results, *FDataModel);
  tools->LoadCalculationInfoTessik(*FDataModel, FDataModel->StepNr(), *FDataModel->CalcInfo(), *FDataModel->Reached());
}

bool TDataLoader::StepExists(std::int32_t AStepNr) const {
  if (GetHiddenSetting(TessikToggle) || FileExistsIgnoringCase(FProjectDir->GetXXX(AStepNr))) return true;
  // A database project's steps are in its database, whether step files were written beside it or not.
  if (!FFacade) return false;
  TFMOProject* project = FFacade->GetProject();
  return project && FFacade->GetStep(project, AStepNr);
}

void TDataLoader::LoadExistingStepResults(bool AWithRecalculationHint) {
  const std::int32_t step = FDataModel->StepNr();
  if (step < 0) {
    AddLoadProblem(Format(TranslateText("Could not read step %d"), {step}));
  } else if (StepExists(step)) {
    LoadResultsOfStep();
  } else if (AWithRecalculationHint) {
    SetLoadProblem(TranslateText("The output step could not be found, please recalculate.") + CRLF + "(" +
                   CouldNotRead(FProjectDir->GetXXX(step)) + ")");
  } else {
    AddLoadProblem(CouldNotRead(FProjectDir->GetXXX(step)));
  }
}

bool TDataLoader::LoadPhaseResultsFor(TPhaseResults& APhaseResults, bool AAllowTessik) {
  const TQvxIntegerList& steps = APhaseResults.Steps();
  const auto stepAt = [&](int i) { return static_cast<TStepResult*>(steps.Objects(i)); };
  if (AAllowTessik && FDataModel->IsTessik()) {
    const std::shared_ptr<ITessikTools> tools = TDataLoaderServices::TessikTools();
    for (int i = 0; i < steps.Count(); ++i)
      tools->LoadCalculationInfoTessik(*FDataModel, stepAt(i)->StepNr(), *stepAt(i)->CalcInfo(), *stepAt(i)->Reached());
    return true;
  }
  if (FDataModel->IsNDMEnabled()) {
    if (!FFacade) return false;
    const std::shared_ptr<INDMDataLoaders> loaders = TDataLoaderServices::NDMDataLoaders();
    FStepResultProblems.clear();
    // A step whose information the database refuses leaves the others' whole.
    for (int i = 0; i < steps.Count(); ++i) {
      const std::int32_t stepNr = stepAt(i)->StepNr();
      try {
        loaders->LoadCalculationInfo(*FFacade, stepNr, *stepAt(i)->CalcInfo(), *stepAt(i)->Reached());
      } catch (const Exception& E) {
        const std::string problem = DatabaseStepProblem(stepNr, E);
        AddLoadProblem(problem);
        FStepResultProblems.insert_or_assign(stepNr, problem);
      }
    }
    return !Failed();
  }
  FStepResultProblems.clear();
  // A loader a step: a step that cannot be read leaves the others' information whole.
  for (int i = 0; i < steps.Count(); ++i) {
    std::unique_ptr<TBaseResultLoader> loader = CreateResultLoader();
    if (!loader) return false;
    loader->LoadStepResults(*stepAt(i));
    const std::string text = loader->ErrorText();
    if (text.empty()) continue;
    AddLoadProblem(text);
    std::string problem = text;
    while (problem.size() >= 2 && problem.compare(problem.size() - 2, 2, CRLF) == 0) problem.resize(problem.size() - 2);
    FStepResultProblems.insert_or_assign(stepAt(i)->StepNr(), problem);
  }
  return !Failed();
}

// --- 2D ----------------------------------------------------------------------------------

bool TDataLoader2DGeneratedMesh::DoLoad(std::int32_t, std::int32_t) {
  SetLoadProblem(TranslateText(NotInitialized));
  SetStepNr(-1);
  FDataModel->SetWFile(0);
  FDataModel->SetLFile(0);
  return LoadWithoutStep(false, false);
}

bool TDataLoader2DCalculationPreview::DoLoad(std::int32_t, std::int32_t APhaseNr) {
  PresetWithoutStep(APhaseNr);
  return LoadWithoutStep(false, true);
}

bool TDataLoader2DCalculationPreview::DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) {
  if (AStepNr == FDataModel->StepNr()) return true;
  SetStepNr(-1);
  AssignPhaseNr(APhaseNr);
  ClearLoadProblems();
  LoadMaterials();
  if (Failed()) return false;
  PrepareReload();
  LoadResultsOfStep();
  if (Failed()) return false;
  FDataModel->ProcessAfterReLoaded();
  TestSoilMaterials();
  return true;
}

bool TDataLoader2DCalculationResults::DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) {
  SetStepNr(AStepNr);
  AssignPhaseNr(APhaseNr);
  if (!LoadSNN()) return false;
  ClearLoadProblems();
  if (!LoadMesh2D() || !LoadMaterialsWithRetry()) return false;
  FDataModel->ProcessAfterMeshLoaded(FFacade != nullptr);
  LoadResultsOfStep();
  if (!FDataModel->IsTessik() && !Failed()) TestSoilMaterials();
  FDataModel->ProcessAfterResultsLoaded();
  return !Failed();
}

bool TDataLoader2DCalculationResults::DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) {
  if (AStepNr == FDataModel->StepNr()) return true;
  bool phaseChanged = APhaseNr != FDataModel->WFile();
  SetStepNr(AStepNr);
  AssignPhaseNr(APhaseNr);
  if (FFacade) {
    TFMOPhase* phase = FFacade->GetPhase(APhaseNr, TProjectDB::phtMain);
    if (phase && !FFacade->IsPhaseValid(phase)) {
      FFacade->Reload(phase);
      phaseChanged = true;
    }
  }
  if (!LoadSNN()) return false;
  ClearLoadProblems();
  if (phaseChanged) {
    LoadMaterials();
    if (Failed()) return false;
  }
  PrepareReload();
  LoadResultsOfStep();
  if (Failed()) return false;
  FDataModel->ProcessAfterReLoaded();
  if (!FDataModel->IsTessik()) TestSoilMaterials();
  return !Failed();
}

// --- 3D ----------------------------------------------------------------------------------

bool TDataLoader3D::LoadGeneratedMesh(std::int32_t APhaseNr) {
  PresetWithoutStep(APhaseNr);
  return LoadWithoutStep(true, false);
}

bool TDataLoader3DPreview::DoLoad(std::int32_t, std::int32_t APhaseNr) {
  PresetWithoutStep(APhaseNr);
  return LoadWithoutStep(true, true);
}

bool TDataLoader3DPreview::DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) {
  if (AStepNr == FDataModel->StepNr()) return true;
  AssignPhaseNr(APhaseNr);
  SetStepNr(AStepNr);
  const auto fail = [this] {
    FLoadProblems += CRLF + TranslateText(NotReinitialized);
    return false;
  };
  LoadMaterials();
  if (Failed()) return fail();
  PrepareReload();
  LoadResultsOfStep();
  if (Failed()) return fail();
  FDataModel->ProcessAfterReLoaded();
  TestSoilMaterials();
  return true;
}

bool TDataLoader3DCalculationResults::DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) {
  ClearLoadProblems();
  SetStepNr(AStepNr);
  AssignPhaseNr(APhaseNr);
  if (!LoadSNN()) return false;
  ClearLoadProblems();
  // The material file is read beside the mesh; its materials are built after it, as before.
  StartMaterialsXFileRead();
  const bool loaded = LoadMesh3D() && LoadMaterialsWithRetry();
  // A read that a problem of the mesh left untaken is not kept for a later load.
  FMaterialsXFileRead.reset();
  if (!loaded) return false;
  FDataModel->ProcessAfterMeshLoaded(FFacade != nullptr);
  LoadExistingStepResults(true);
  if (Failed()) return false;
  FDataModel->ProcessAfterResultsLoaded();
  if (!FDataModel->IsTessik()) TestSoilMaterials();
  return !Failed();
}

bool TDataLoader3DCalculationResults::DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) {
  if (AStepNr == FDataModel->StepNr()) return true;
  const bool phaseChanged = APhaseNr != FDataModel->PhaseNr();
  SetStepNr(AStepNr);
  AssignPhaseNr(APhaseNr);
  if (!LoadSNN()) return false;
  ClearLoadProblems();
  if (phaseChanged) {
    LoadMaterials();
    if (Failed()) return false;
  }
  PrepareReload();
  LoadExistingStepResults(false);
  if (Failed()) return false;
  FDataModel->ProcessAfterReLoaded();
  if (!FDataModel->IsTessik()) TestSoilMaterials();
  return !Failed();
}

bool TDataLoader3DCurveResults::DoLoad(std::int32_t AStepNr, std::int32_t APhaseNr) {
  SetLoadProblem(TranslateText(NotInitialized));
  SetStepNr(AStepNr);
  AssignPhaseNr(APhaseNr);
  if (LoadSNN()) LoadBody();
  return true;
}

void TDataLoader3DCurveResults::LoadBody() {
  ClearLoadProblems();
  if (GetHiddenSetting(TessikToggle)) ConstructTessikMesh(TCallType::cltCurveResults, FTessikMeshAndResultsFileName);
  if (!LoadMesh3D()) return;
  LoadMaterials();
  if (Failed()) return;
  FDataModel->ProcessAfterMeshLoaded(FFacade != nullptr);
  if (IsTessikRoute()) ConstructTessikResults(FTessikMeshAndResultsFileName);
  LoadResultsOfStep();
  if (Failed()) return;
  if (IsTessikRoute()) ApplyTessikResults();
  FDataModel->ProcessAfterResultsLoaded();
}

bool TDataLoader3DCurveResults::DoReload(std::int32_t AStepNr, std::int32_t APhaseNr) {
  if (AStepNr == FDataModel->StepNr()) return true;
  const bool phaseChanged = APhaseNr != FDataModel->PhaseNr();
  SetStepNr(AStepNr);
  AssignPhaseNr(APhaseNr);
  SetLoadProblem(TranslateText(NotReinitialized));
  ClearLoadProblems();
  if (phaseChanged) {
    LoadMaterials();
    if (Failed()) return false;
  }
  PrepareReload();
  if (IsTessikRoute()) ConstructTessikResults(FTessikMeshAndResultsFileName);
  LoadResultsOfStep();
  if (Failed()) return false;
  if (IsTessikRoute()) ApplyTessikResults();
  FDataModel->ProcessAfterReLoaded();
  return true;
}

bool TDataLoader3DGenerateLine::DoLoad(std::int32_t, std::int32_t APhaseNr) {
  PresetWithoutStep(APhaseNr);
  ClearLoadProblems();
  LoadZIN();
  if (Failed()) return false;
  LoadZMS();
  if (Failed()) return false;
  LoadMaterials();
  if (Failed()) return false;
  FDataModel->ProcessAfterMeshLoaded(FFacade != nullptr);
  if (Failed()) return false;
  FDataModel->ProcessAfterResultsLoaded();
  FDataModel->SwitchOnAllStructures();
  return true;
}

}  // namespace qvx
