/*
 * Opens meshes and step results through the kernel library and copies the results into the data
 * model. The two construct operations choose or check the file and call type, then hand the
 * interface to the caller, who keeps it. ApplyResultsToDataModel then writes that step's node
 * positions, element activity and cluster materials, and LoadCalculationInfoTessik reads the
 * step's values from the results held by the result data. Calls to the library's interfaces go
 * through SafeCallCheck, and indices are passed to it counted from zero. GetGUIDOfPhase stands
 * apart: it reads a phase's description while the data model is briefly set to that phase.
 */
#include "project/manager/TessikTools.h"

#include <limits>
#include <memory>
#include <unordered_set>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/VistarXWrapper.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"
#include "project/CaseInsensitiveFiles.h"

namespace qvx {

namespace tessik_tools {

constexpr const char* TessikToggle = "VISTAR_TESSIK";
constexpr const char* MPMToggle = "MPM_MODE";
// The extension of the kernel's project file, whose steps the kernel maps.
constexpr const char* KernelProjectExtension = ".dat";
// The activity value of an active element.
constexpr std::int64_t ActiveElement = 1;

// The project type the library is told: 1 for a 3D model, 0 for a plane one.
std::int32_t ProjectTypeOf(bool AIs3D) { return AIs3D ? 1 : 0; }

[[noreturn]] void RaiseRangeError() { throw ERangeError("Range check error"); }

bool IsKernelMeshCallType(TCallType ACallType) {
  return ACallType == TCallType::cltGeneratedMesh || ACallType == TCallType::cltMeshPointSelection ||
         ACallType == TCallType::cltGeneratedMeshUnnamed;
}

// Calculation results and the project file; results for curves too, since the
// curve loader asks for the results of its steps with that call type.
bool IsKernelResultsCallType(TCallType ACallType) {
  return ACallType == TCallType::cltCalculationResults || ACallType == TCallType::cltProjectFile ||
         ACallType == TCallType::cltCurveResults;
}

// The extension comes with its dot and in its own letter case. A dot before the last slash belongs
// to a folder: "run.old/plate" gives an empty text, "run.old/plate.DAT" gives ".DAT".
std::string ExtensionOf(const std::string& AFileName) {
  const std::size_t slash = AFileName.find_last_of('/');
  const std::size_t dot = AFileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return AFileName.substr(dot);
}

// Puts the data model's phase number back when it goes, whatever happened.
class TPhaseNrRestorer {
public:
  // The number is recorded here, so the object must be made before the phase number is changed. It
  // keeps a reference: the data model has to outlive it.
  explicit TPhaseNrRestorer(TDataModel& ADataModel) : FDataModel(ADataModel), FPhaseNr(ADataModel.PhaseNr()) {}
  ~TPhaseNrRestorer() { FDataModel.SetPhaseNr(FPhaseNr); }
  // A copy would put the phase number back a second time, at the end of its own life.
  TPhaseNrRestorer(const TPhaseNrRestorer&) = delete;
  TPhaseNrRestorer& operator=(const TPhaseNrRestorer&) = delete;

private:
  TDataModel& FDataModel;
  std::int32_t FPhaseNr;
};

void ApplyUpdatedCoordinates(TDataModel& ADataModel) {
  // The result data is used without a test, so it must exist before an updated-mesh step is
  // applied.
  TResultData& results = *ADataModel.ResultData();
  // Neighbouring elements share nodes. The set tells a place given in this run from one left by an
  // earlier step, which the first visit must overwrite.
  std::unordered_set<TNode, TNodeHandleHash> visited;
  const TSoilElemList& elements = ADataModel.SoilElementList();
  for (std::int32_t e = 0; e < elements.Count(); ++e) {
    TSoilElem* element = elements[e];
    for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
      const TNode node = element->Node(k);
      if (!node) continue;
      const bool seen = !visited.insert(node).second;
      // A node already moved by an earlier element keeps that place.
      if (seen && node.HasUpdatedCoord()) continue;
      bool missing = false;
      // Storage units on both sides: the coordinates are stored in them too.
      const TQvxPointRec displacement =
          results.GetSoilNodeContourTypeVector(TContourType::ctUtot, element, node, nullptr, 0, 0.0, false, &missing);
      // The node stays as it is, and the next element that shares it tries again with its own
      // results.
      if (missing) continue;
      // The sum starts from the original coordinate, so applying a step twice does not add the
      // displacement twice.
      node.SetUpdatedCoord(node.Coord() + displacement);
    }
  }
}

void ApplyElementActivity(IResults& AResults, TDataModel& ADataModel) {
  const TSoilElemList& elements = ADataModel.SoilElementList();
  // The smaller of the two counts keeps the index inside the list.
  const std::int32_t count = std::min(ADataModel.SoilElementCount(), elements.Count());
  for (std::int32_t i = 0; i < count; ++i) {
    TSoilElem* element = elements[i];
    std::int64_t activity = 0;
    SafeCallCheck(
        AResults.GetElementActivity(static_cast<std::uint64_t>(element->GlobalID().AsZeroBasedIndex()), activity));
    element->SetIsActive(activity == ActiveElement);
  }
}

void ApplyClusterMaterials(IResults& AResults, TDataModel& ADataModel) {
  for (TCluster* cluster : ADataModel.Clusters()) {
    // Cleared first, so that a cluster without a material name, or with a name not found among the
    // soil materials, does not keep the soil of the step shown before.
    cluster->SetSoilMatNo(0);
    cluster->SetHasSoil(false);
    const char16_t* name = nullptr;
    // Cluster numbers start at 1 and the library's at 0: cluster 1 is asked for as 0.
    SafeCallCheck(AResults.GetClusterMaterialName(static_cast<std::uint64_t>(cluster->ID() - 1), name));
    if (!name || !*name) continue;
    const std::int32_t number = SoilMaterialNumberByName(ADataModel, Utf16ToUtf8(name));
    if (number == 0) continue;
    cluster->SetSoilMatNo(number);
    cluster->SetHasSoil(true);
  }
}

}  // namespace tessik_tools

using namespace tessik_tools;

std::int32_t SoilMaterialNumberByName(const TDataModel& ADataModel, const std::string& AName) {
  // A classic list that exists decides alone, even when it lacks the name; the framework list is
  // read when there is no classic one.
  if (const TQvxMaterialList_Virtual* classic = ADataModel.MaterialList())
    return SoilMaterialNumberByName(classic, AName);
  const TQvxMaterialXList_Virtual* framework = ADataModel.MaterialXList();
  if (!framework) return 0;
  std::int32_t number = 0;
  for (std::int32_t i = 0; i < framework->Count(); ++i) {
    const TQvxMaterialX_Virtual* material = framework->GetMaterialX(i);
    // Other materials take no number: in a list of soil A, a plate material and soil C, soil C is
    // number 2, not 3.
    if (!ClassIsOrInheritsFrom(material->MaterialClass(), material_classes::SoilMaterialX)) continue;
    ++number;
    if (material->Name() == AName) return number;
  }
  return 0;
}

bool TTessikTools::ConstructTessikMeshInterface(TProjectDir& AProjectDir, TCallType ACallType,
                                                const std::string& APhaseName, std::shared_ptr<IMesh>& AMesh,
                                                std::string& AFileName, bool AIs3D) {
  // Both outputs are emptied before any test, so a false answer leaves no mesh or name from an
  // earlier call.
  AMesh.reset();
  AFileName.clear();
  if (!GetHiddenSetting(TessikToggle)) return false;
  std::string fileName;
  if (IsKernelMeshCallType(ACallType))
    fileName = GetHiddenSetting(MPMToggle) ? AProjectDir.SoilMesh() : AProjectDir.RuvexVistar();
  else fileName = AProjectDir.DAT();
  if (!FileExistsIgnoringCase(fileName)) return false;
  // From here on the name is spelled as on disk, since the wanted spelling may differ in letter
  // case. The caller gets this spelling too.
  fileName = ExistingFileIgnoringCase(fileName);
  AMesh = CreateVistarMesh(fileName, APhaseName, ProjectTypeOf(AIs3D));
  // Set after the mesh is made: if that raises, the caller's name stays empty.
  AFileName = fileName;
  return true;
}

bool TTessikTools::ConstructTessikResultsInterface(const std::string& AFileName, const std::string& APhaseName,
                                                   TCallType ACallType, std::int32_t AStep,
                                                   std::shared_ptr<IResults>& AResults, bool AIs3D) {
  AResults.reset();
  if (!GetHiddenSetting(TessikToggle) || !IsKernelResultsCallType(ACallType)) return false;
  std::int32_t step = AStep;
  if (AsciiLowerCase(ExtensionOf(AFileName)) == KernelProjectExtension) {
    // Tested before the cast to an unsigned type, which would turn -1 into a huge step number.
    if (AStep < 0) RaiseRangeError();
    std::uint64_t resultStep = 0;
    {
      // The inner block lets go of the project before the results are opened; just the mapped step
      // is kept.
      const std::shared_ptr<IProject> project = CreateVistarProject(AFileName, ProjectTypeOf(AIs3D));
      SafeCallCheck(project->GetResultStep(static_cast<std::uint64_t>(AStep), resultStep));
    }
    // A mapped step above 2147483647 would not survive the narrowing below.
    if (resultStep > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) RaiseRangeError();
    step = static_cast<std::int32_t>(resultStep);
  }
  // Reached with a negative step just for files other than ".dat", because the branch above leaves
  // a step from 0 upwards.
  if (step < 0) throw Exception(Format(TranslateText("Cannot load tessik results for this step: %d"), {step}));
  AResults = CreateVistarResults(AFileName, APhaseName, static_cast<std::uint64_t>(step), ProjectTypeOf(AIs3D));
  return true;
}

void TTessikTools::ApplyResultsToDataModel(const std::shared_ptr<IResults>& AResults, TDataModel& ADataModel) {
  if (!AResults) return;
  if (ADataModel.CalcInfo()->UpdatedMesh()) ApplyUpdatedCoordinates(ADataModel);
  ApplyElementActivity(*AResults, ADataModel);
  ApplyClusterMaterials(*AResults, ADataModel);
}

void TTessikTools::LoadCalculationInfoTessik(TDataModel& ADataModel, std::int32_t AGlobalStep, TCalcInfo& ACalcInfo,
                                             TReached& AReached) {
  // Comes before the look at the results, so a negative step raises even when none are held.
  if (AGlobalStep < 0) RaiseRangeError();
  const std::shared_ptr<IResults>& results = ADataModel.ResultData()->TessikResults();
  // Returns before anything is written: both records keep their former values.
  if (!results) return;
  IResults::TStepInfo values{};
  SafeCallCheck(results->GetStepCalculationInfo(static_cast<std::uint64_t>(AGlobalStep), values));
  // The step information holds fourteen of the reached values: the others are none, not start values.
  AReached.SetAllNone();
  // The position in the array is the sole link between a value and its setter, so the indices must
  // follow the library's order. Positions 0, 4 and 5 go to ACalcInfo, the other eleven to
  // AReached.
  ACalcInfo.SetFacPre(values[0]);
  AReached.SetForceX(values[1]);
  AReached.SetForceY(values[2]);
  AReached.SetForceZ(values[3]);
  ACalcInfo.SetMTime(values[4]);
  ACalcInfo.SetMDynTime(values[5]);
  AReached.SetMSf(values[6]);
  AReached.SetMStage(values[7]);
  AReached.SetPPMax(values[8]);
  AReached.SetSumMTime(values[9]);
  AReached.SetSumMDynTime(values[10]);
  AReached.SetSumMSf(values[11]);
  AReached.SetSumMStage(values[12]);
  AReached.SetRelStiff(values[13]);
}

TUniqueID TTessikTools::GetGUIDOfPhase(std::int32_t APhaseNr, TProjectDir& AProjectDir, TDataModel& ADataModel) {
  // A phase without the file is answered before the data model is touched.
  if (!FileExistsIgnoringCase(AProjectDir.GetEXX(APhaseNr))) return TUniqueID{};
  // Must stand before SetPhaseNr, or it would record the new number. Declared before the model, it
  // is also destroyed after it, so the phase number changes back once the model is gone.
  const TPhaseNrRestorer restorer(ADataModel);
  ADataModel.SetPhaseNr(APhaseNr);
  const auto model = std::make_unique<TModel>(&ADataModel, &AProjectDir);
  return TUniqueID::FromText(model->RootName());
}

}  // namespace qvx
