// Fuzz target: a project database file read the way the program reads it, by
// the project-database facade: the whole project tree in one call, then the
// node coordinates, component data and results (through the library's derived
// computation) of every entity, smoothed and stress-point layouts, and the
// curve values of curve points. The same file, as the database of a project
// folder, also goes through the database status check, the calculation settings
// of every phase and the user-feature loaders of every feature. Bad bytes must
// end in a clear error (a qvx::Exception), never in a crash, a leak or a hang.
// The facade loads the database library from "tools/database" beside this program.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "model/CalcInfo.h"
#include "model/Nodes.h"
#include "model/PhaseDataList.h"
#include "model/datamodel/Structure.h"
#include "loaders/PhaseLoaderData.h"
#include "loaders/resultfiles/ProjectStatusChecker.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedDataView.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/PhaseDataListOperations.h"
#include "project/manager/NDMCalculationInfoLoader.h"
#include "project/manager/NDMUserFeatureLoader.h"
#include "project/manager/PhaseLoader.h"
#include "project/manager/ProjMgrInit.h"
#include "tests/support/ProjectFolders.h"

namespace project_database_facade_fuzz {

using namespace qvx;
using namespace qvx::TProjectDB;

// Results asked for per input at most: a damaged database must not make one input run for minutes.
constexpr int MaxResults = 64;
// Meshes of more nodes get no user features built (the node list would be as large).
constexpr std::int32_t MaxFeatureNodes = 100'000;

// A 3D project folder whose project information names data.db, made once; the
// input becomes its database.
const qvx::test::TProjectFolder& StatusProject() {
  static const qvx::test::TProjectFolder* project = [] {
    auto* folder = new qvx::test::TProjectFolder(qvx::fuzz::TemporaryFolder() + "status/", "fuzz");
    folder->WriteVPI({});
    return folder;
  }();
  return *project;
}

// Runs AAction; a clear error ends only that action.
template <class F>
void Try(F&& AAction) {
  try {
    AAction();
  } catch (const Exception&) {}
}

// Kept, so that the reads of the data views are made.
volatile double ViewSum = 0.0;

// Every stored node number of the entity as a component of one node, read
// through a data view with the result's values beside it: the view refuses a
// result too short for its components, so every value read lies in its block.
void WalkDataView(TProjectDBFacade& AFacade, TFMOMeshEntity* AEntity, const TDBFacadeManagedData* ACoordinates,
                  TFMOMeshEntityResult* AResult) {
  TFacadeManagedDataViewWithInitializer view(1);
  const std::int32_t references[] = {0};
  view.SetNodeInterpretation(1, references);
  view.AddPrimitiveResultDefinition(references);
  const auto components = AFacade.CreateMeshEntityComponentData(AEntity);
  const auto values = AResult ? AFacade.CreateMeshEntityResultData(AResult) : nullptr;
  double sum = 0.0;
  for (const auto component : view.EnumerateComponentsOfMeshEntity(ACoordinates, components.get(), values.get())) {
    Try([&] { sum += static_cast<double>(component.GetGlobalNodeIndex(0)); });
    if (component.FAttributesPtr) sum += reinterpret_cast<const double*>(component.FAttributesPtr)[0];
  }
  ViewSum = sum;
}

void ReadData(TProjectDBFacade& AFacade, TFMOProject* AProject) {
  std::vector<TFMOStep*> steps;
  for (TFMOPhase* phase : AFacade.EnumeratePhasesOfProject(AProject))
    for (TFMOStep* step : AFacade.EnumerateStepsOfPhase(phase)) steps.push_back(step);
  int asked = 0;
  for (TFMOMesh* mesh : AFacade.EnumerateMeshesOfProject(AProject)) {
    std::shared_ptr<TFMDNodeCoordinates> coordinates;
    Try([&] { coordinates = AFacade.CreateNodeCoordinates(mesh); });
    for (TFMOMeshEntity* entity : AFacade.EnumerateMeshEntitiesOfMesh(mesh)) {
      Try([&] { AFacade.GetMeshEntityComponentData(entity); });
      Try([&] { WalkDataView(AFacade, entity, coordinates.get(), nullptr); });
      for (TFMOStep* step : steps) {
        if (asked >= MaxResults) return;
        const bool curvePoint =
            entity->Application() == appPartialNodal || entity->Application() == appPartialIntegrationPoint;
        for (TFMOMeshEntityResult* result : AFacade.EnumerateMeshEntityResultsOfMeshEntityInStep(step, entity)) {
          if (++asked >= MaxResults) return;
          Try([&] { AFacade.CreateMeshEntityResultData(result); });
          Try([&] { WalkDataView(AFacade, entity, coordinates.get(), result); });
          for (const TDataLayout layout : {dlSmoothNodalIgnoreTransitions, dlStressPoint})
            Try([&] { AFacade.CreateCustomDerivedResult(result->ResultVariable(), entity, step, layout, true); });
        }
        if (curvePoint) Try([&] { AFacade.ComputeSingleCurveResult(entity, rvDisplacement, step, false); });
      }
    }
  }
}

// The loader of a feature kind, as the database loading chooses it; null for kinds loaded elsewhere.
std::unique_ptr<TUserFeatureLoader> LoaderFor(TMeshStructureType AKind, TProjectDBFacade& AFacade, TNodeList& ANodes,
                                              bool AIs3D) {
  switch (AKind) {
    case mstLoad: return std::make_unique<TLoadLoader>(&AFacade, &ANodes);
    case mstNodeToNodeAnchor: return std::make_unique<TNodeToNodeAnchorLoader>(&AFacade, &ANodes);
    case mstFixedEndAnchor: return std::make_unique<TFixedAnchorLoader>(&AFacade, &ANodes, AIs3D);
    case mstExternalWaterLoadBoundary: return std::make_unique<TWaterLoadBoundaryLoader>(&AFacade, &ANodes);
    case mstEmbeddedBeam: return AIs3D ? nullptr : std::make_unique<TEmbeddedBeamLoader2d>(&AFacade, &ANodes);
    case mstCable: return std::make_unique<TCableLoader2d>(&AFacade, &ANodes);
    default: return nullptr;
  }
}

// The calculation settings of every phase and the structures of every feature.
void ReadPhaseSettingsAndFeatures(TProjectDBFacade& AFacade, TFMOProject* AProject) {
  for (TFMOPhase* phase : AFacade.EnumeratePhasesOfProject(AProject))
    Try([&] {
      QvxPtr<TCalcInfo> info = TCalcInfo::Create(nullptr);
      TPhaseLoaderData data;
      data.FPhase = phase;
      data.FCalcInfo = info.get();
      TNDMCalculationInfoLoader(data, &AFacade).Load();
    });
  for (TFMOMesh* mesh : AFacade.EnumerateMeshesOfProject(AProject)) {
    if (mesh->NodeCount() > MaxFeatureNodes) continue;
    TNodeList nodes;
    for (std::int32_t n = 0; n < mesh->NodeCount(); ++n) nodes.Add(n, 0.0, 0.0);
    TStructureList structures;
    for (TFMOStagedUserFeature* feature : AFacade.EnumerateStagedUserFeatures(mesh).ToArray())
      Try([&] {
        const auto loader = LoaderFor(feature->StructureType(), AFacade, nodes, mesh->Dimension() == 3);
        if (!loader || !feature->MeshEntity()) return;
        const auto connectivity = TMeshEntityComponentDataHelper::CreateNodes(AFacade, feature->MeshEntity());
        loader->AppendElements(feature, connectivity.get(), structures);
      });
  }
}

}  // namespace project_database_facade_fuzz

QVX_FUZZ_TARGET(ProjectDatabaseFacade, AData, ASize) {
  using namespace project_database_facade_fuzz;
  qvx::fuzz::InitializeOnce([] {
    initializeProjMgr();
    SetHiddenSetting("ENABLE_NDM", true);
    StatusProject();
  });
  const qvx::test::TProjectFolder& folder = StatusProject();
  const std::string file =
      qvx::test::WriteBytesFile(folder.DataFile(".db"), std::string_view(reinterpret_cast<const char*>(AData), ASize));
  TProjectDBFacade facade;
  Try([&] {
    if (facade.Connect(file, true) != TDBFacade::dbsConnected) return;
    TFMOProject* project = facade.GetProject();
    if (!project) return;
    ReadData(facade, project);
    ReadPhaseSettingsAndFeatures(facade, project);
  });
  // The status check of the project folder, as the open dialog asks it: either question reads the whole
  // project state, so one of them per input (by the size's parity) keeps the target fast.
  if (ASize % 2 == 0)
    Try([&] {
      TNDMProjectStatusChecker::Instance().CheckProjectStatus(folder.ProjectFile(), 1,
                                                              TCallType::cltCalculationResults);
    });
  else Try([&] { TNDMProjectStatusChecker::Instance().GetProjectInfo(folder.DataFile(".001")); });
  // The phases as the database phase loader lists them, linked and ordered.
  TPhaseDataList phases;
  Try([&] {
    TPhaseLoader_SQLite(&facade).PopulatePhases(phases);
    TPhaseDataListOperations operations(&phases);
    operations.CreateOrdering();
    operations.BuildParentReferences();
  });
  return 0;
}
