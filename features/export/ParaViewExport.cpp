/*
 * Exports a project database as VTK pieces with .pvd collections, and keeps the export's settings
 * in the registry. ExportToParaView names the phases by their place in the phase tree, then calls
 * ExportPhaseToParaView per mesh and phase. All pieces go through one write pipeline into a
 * staging folder, which replaces the earlier export once the last write is done. The phases of a
 * mesh share a cache of piece geometries and expected sizes. Apart from that path,
 * GetNodalResultVariablesInto and GetStressPointResultVariablesInto list the variables the stored
 * results offer.
 */
#include "features/export/ParaViewExport.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "runtime/Format.h"
#include "core/FileHelpers.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Registry.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOPhase.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "projectdb/FacadeManagedSupport.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "storage/QueltoRegistry.h"
#include "features/export/DorvelDllLoader.h"
#include "features/export/ExportStaging.h"
#include "features/export/ParaViewUnits.h"
#include "features/export/PieceWritePipeline.h"
#include "features/export/VtkDataFileWriter.h"
#include "features/export/VtkXmlWriter.h"

namespace qvx {

using namespace TProjectDB;

namespace paraview_export {

// These names are used for both reading and writing. With a name changed, a value already stored
// under the old one would be passed over and the default used.
constexpr const char* CompressionLevelValueName = "ParaViewExportCompressionLevel";
constexpr const char* SharedNodesValueName = "ParaViewExportSharedNodes";
constexpr const char* PiecesValueName = "ParaViewExportPieces";
// The command line's say over the pieces (0: none).
std::atomic<std::int32_t> PiecesOfThisRun{0};

using TChildPhases = std::map<std::int32_t, std::vector<TPhaseWithSequenceNumberRec>>;

// Names a phase and then its successors. A is the branch and B the position along it: a root gives
// "1_1_0_Initial" and its single child "1_2_0_Dig". If that child has two children, its own prefix
// is put before theirs: "1_2_1_1_0_Left" and "1_2_2_1_0_Right". Parents enter the list before
// their children. The recursion goes one level deeper per phase of a chain.
void AddPhaseRecursive(const TChildPhases& AChildren, const std::string& APrefix, std::int32_t A, std::int32_t B,
                       TFMOPhase* APhase, std::vector<TPhaseExportInformationRec>& AList) {
  const std::string ownPrefix = Format("%s%d_%d_", {APrefix, A, B});
  AList.push_back({APhase, Format("%s0_%s", {ownPrefix, APhase->Name()})});
  const auto found = AChildren.find(APhase->Number());
  if (found == AChildren.end() || found->second.empty()) return;
  if (found->second.size() == 1) {
    // A single child continues the branch, so it gets the prefix this phase was given, not
    // ownPrefix.
    AddPhaseRecursive(AChildren, APrefix, A, B + 1, found->second.front().Phase, AList);
    return;
  }
  std::vector<TPhaseWithSequenceNumberRec> children = found->second;
  // Sorting a copy leaves the map as it is. Branch numbers thus follow the sequence numbers, and
  // equal ones keep the order in which the phases were enumerated.
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& ALeft, const auto& ARight) { return ALeft.SequenceNumber < ARight.SequenceNumber; });
  for (std::size_t i = 0; i < children.size(); ++i)
    AddPhaseRecursive(AChildren, ownPrefix, static_cast<std::int32_t>(i + 1), 1, children[i].Phase, AList);
}

// Goes through the steps of every phase for every mesh and adds to the dictionary without clearing
// it, so that a caller can gather several layouts into one.
void CollectResultVariables(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject, TDataLayout ADataLayout,
                            TResultVariableDictionary& ADictionary) {
  for (TFMOMesh* mesh : AFacade.EnumerateMeshesOfProject(AProject))
    for (TFMOPhase* phase : AFacade.EnumeratePhasesOfProject(AProject))
      for (TFMOStep* step : AFacade.EnumerateStepsOfPhase(phase))
        GetResultVariablesIntoFromMeshAndStep(AFacade, AProject, mesh, step, ADataLayout, ADictionary);
}

// The bytes of step pieces the export holds while it gathers the next ones (0: written one after the other).
std::atomic<std::uint64_t> WriteBudget{DefaultParaViewExportWriteBudget};

}  // namespace paraview_export

using namespace paraview_export;

TParaViewExportSettings ReadParaViewExportSettings() {
  TParaViewExportSettings settings;
  // The values are read one by one into the defaults. If one of them throws, those read before it
  // stay and the rest keep their defaults.
  try {
    TRegistry registry(true);
    registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
    if (registry.OpenKeyReadOnly(TQueltoRegistry::GetProductKey(pt3DVistarViewer))) {
      // Clamped because the stored number can be anything: 12 becomes 9 and -1 becomes 0.
      if (registry.ValueExists(CompressionLevelValueName))
        settings.CompressionLevel = std::clamp(registry.ReadInteger(CompressionLevelValueName), 0, 9);
      if (registry.ValueExists(SharedNodesValueName)) settings.SharedNodes = registry.ReadBool(SharedNodesValueName);
      if (registry.ValueExists(PiecesValueName))
        settings.Pieces = std::clamp(registry.ReadInteger(PiecesValueName), 1, vtk_xml_writer::MaxPieceCount);
    }
  } catch (const Exception&) {
    // No product key to read them under, or a value of another type: the defaults.
  }
  // Applied after the registry and outside the try block, so the command line's number wins even
  // when the settings could not be read.
  if (const std::int32_t pieces = PiecesOfThisRun.load(); pieces > 0) settings.Pieces = pieces;
  return settings;
}

void SetParaViewExportPiecesOfThisRun(std::int32_t APieces) {
  // Zero or less withdraws the override, as 0 is the mark for none. Other numbers are brought into
  // the range the registry value is held to.
  PiecesOfThisRun = APieces <= 0 ? 0 : std::clamp(APieces, 1, vtk_xml_writer::MaxPieceCount);
}

// Clamps to the ranges used for reading, so what is stored reads back unchanged. Throws before
// writing when the key cannot be opened.
void WriteParaViewExportSettings(const TParaViewExportSettings& ASettings) {
  TRegistry registry;
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  if (!registry.OpenKey(TQueltoRegistry::GetProductKey(pt3DVistarViewer), true))
    throw Exception("Cannot open the settings of the ParaView export");
  registry.WriteInteger(CompressionLevelValueName, std::clamp(ASettings.CompressionLevel, 0, 9));
  registry.WriteBool(SharedNodesValueName, ASettings.SharedNodes);
  registry.WriteInteger(PiecesValueName, std::clamp(ASettings.Pieces, 1, vtk_xml_writer::MaxPieceCount));
}

// An export reads the budget once, when it creates its pipeline; a change made later counts for
// the next export.
void SetParaViewExportWriteBudget(std::uint64_t ABytes) { WriteBudget = ABytes; }
std::uint64_t ParaViewExportWriteBudget() { return WriteBudget.load(); }

// "/out" and "Dam" give "/out/Dam - ParaViewExport". Just the project name has its invalid
// characters replaced; the target directory is taken as it is.
std::string GetParaViewExportFolder(const std::string& ATargetDirectory, const std::string& AProjectName) {
  return Format("%s%s%s", {IncludeTrailingPathDelimiter(ATargetDirectory), ReplaceInvalidFileNameChars(AProjectName),
                           std::string(" - ParaViewExport")});
}

void ExportToParaView(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                      const TOptionalResultVariables& ANodalResultVariables,
                      const TOptionalResultVariables& AStressPointResultVariables, const std::string& ATargetDirectory,
                      const std::string& AProjectName, bool AMeshEntitiesMode) {
  ExportToParaView(AFacade, AProject, ANodalResultVariables, AStressPointResultVariables, ATargetDirectory,
                   AProjectName, AMeshEntitiesMode, ReadParaViewExportSettings());
}

void ExportToParaView(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                      const TOptionalResultVariables& ANodalResultVariables,
                      const TOptionalResultVariables& AStressPointResultVariables, const std::string& ATargetDirectory,
                      const std::string& AProjectName, bool AMeshEntitiesMode,
                      const TParaViewExportSettings& ASettings) {
  if (!TDorvelDllLoader::IsDllLoaded()) TDorvelDllLoader::LoadDLL(std::nullopt);
  // Both are set before the first piece is made. They belong to no single writer, so they hold for
  // whatever is written afterwards.
  vtk_xml_writer::SetCompressionLevel(ASettings.CompressionLevel);
  vtk_xml_writer::SetPieceCount(ASettings.Pieces);
  // With a single mesh the names carry no mesh prefix; with two, the files of the second begin
  // with "mesh_2_".
  const bool severalMeshes = AFacade.MeshCount(AProject) != 1;
  std::vector<TPhaseExportInformationRec> phases;
  GetPhasesExportInfoInto(AFacade, AProject, phases);
  // Written beside the earlier export, which it replaces only when it is whole.
  TExportStaging staging(GetParaViewExportFolder(ATargetDirectory, AProjectName));
  const std::string& exportFolder = staging.Folder();
  // Gone before the staging: a failure stops the writes before the folder being built is removed.
  TPieceWritePipeline pipeline(ParaViewExportWriteBudget());
  std::int32_t meshNumber = 0;
  for (TFMOMesh* mesh : AFacade.EnumerateMeshesOfProject(AProject)) {
    ++meshNumber;
    const std::string meshPrefix = severalMeshes ? Format("mesh_%d_", {meshNumber}) : std::string();
    // Coordinates and units depend on the mesh and not on the phase, so they are made once here
    // and passed to every phase below.
    const std::shared_ptr<TFMDNodeCoordinates> coordinates = AFacade.CreateNodeCoordinates(mesh);
    const TParaViewResultUnits units(AFacade, AProject, mesh->Dimension() == 3);
    // Phases of the same entities share the geometry of their pieces.
    TPieceGeometries geometries;
    for (const TPhaseExportInformationRec& phase : phases) {
      ExportPhaseToParaView(AFacade, phase.Phase, phase.CommonName, ANodalResultVariables, AStressPointResultVariables,
                            exportFolder, mesh, meshPrefix, *coordinates, AMeshEntitiesMode, units.Labels(),
                            ASettings.SharedNodes, &geometries, &pipeline);
      // In this mode the pieces take the entities whether or not the phase has them enabled, so
      // further phases would repeat the first.
      if (AMeshEntitiesMode) break;
    }
  }
  // Finish has to come before Commit: the writes still under way must end in the staging folder
  // before it takes the earlier export's place. An exception up to here skips Commit and leaves
  // that export standing.
  pipeline.Finish();
  staging.Commit();
}

void GetPhasesExportInfoInto(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                             std::vector<TPhaseExportInformationRec>& AList) {
  // Children are grouped under their parent's number, which AddPhaseRecursive looks up. The phase
  // without a parent starts the walk; if there is none, the list stays as it was given.
  TChildPhases children;
  TFMOPhase* root = nullptr;
  for (TFMOPhase* phase : AFacade.EnumeratePhasesOfProject(AProject)) {
    // The database id serves as the sequence number, so sibling branches are numbered in the order
    // of their ids.
    if (phase->ParentPhase()) children[phase->ParentPhase()->Number()].push_back({phase, FMOIdOf(phase)});
    else root = phase;
  }
  if (root) AddPhaseRecursive(children, "", 1, 1, root, AList);
}

void GetResultVariablesIntoFromMeshAndStep(TProjectDBFacade_Abstract& AFacade, TFMOProject*, TFMOMesh* AMesh,
                                           TFMOStep* AStep, TDataLayout ADataLayout,
                                           TResultVariableDictionary& ADictionary) {
  // Lets through results of the wanted layout and derived results that have no layout of their
  // own, except for variables on the list of those that cannot be exported.
  const auto accept = [ADataLayout](const TFMOMeshEntityResult& AResult) {
    return (AResult.DataLayout() == ADataLayout || IsDerivedResultWithoutDataLayout(AResult)) &&
           !TNonExportableVariables::Contains(AResult.ResultVariable());
  };
  TFacadeManagedSupport support(AFacade);
  // The steps share one dictionary, and try_emplace keeps the first variable found under a name;
  // later ones of that name change nothing.
  for (const TStepResultIndexer& indexer :
       support.EnumerateStepResultIndexers_GroupedBy(AMesh, AStep, ADataLayout, accept))
    ADictionary.try_emplace(GetResultVariableName(indexer.ResultVariable), indexer.ResultVariable);
}

void GetNodalResultVariablesInto(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                                 TResultVariableDictionary& ADictionary) {
  ADictionary.clear();
  CollectResultVariables(AFacade, AProject, dlNodal, ADictionary);
  // Comes second so that a variable found in both layouts under one name keeps its plain nodal
  // entry.
  if (ParaViewExportNDMEnabled()) CollectResultVariables(AFacade, AProject, dlSmoothNodal, ADictionary);
}

void GetStressPointResultVariablesInto(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject,
                                       TResultVariableDictionary& ADictionary) {
  ADictionary.clear();
  CollectResultVariables(AFacade, AProject, dlStressPoint, ADictionary);
}

// Writes one phase on one mesh as two collections, nodal and stress points. AGeometries and
// APipeline may be null; the function then uses its own, which end with it.
void ExportPhaseToParaView(TProjectDBFacade_Abstract& AFacade, TFMOPhase* APhase, const std::string& ACommonName,
                           const TOptionalResultVariables& ANodalResultVariables,
                           const TOptionalResultVariables& AStressPointResultVariables,
                           const std::string& AExportFolder, TFMOMesh* AMesh, const std::string& AMeshPrefix,
                           const TFMDNodeCoordinates& ANodeCoordinates, bool AMeshEntitiesMode,
                           const TResultUnitsLabelFunc& AUnits, bool ASharedNodes, TPieceGeometries* AGeometries,
                           TPieceWritePipeline* APipeline) {
  // The mesh prefix keeps the collections of several meshes apart.
  const std::string prefix = AMeshPrefix + ACommonName;
  TVtkDataFileWriter nodalWriter(AExportFolder, prefix, "nodal", vtkboLittleEndian);
  TVtkDataFileWriter stressPointWriter(AExportFolder, prefix, "stress_points", vtkboLittleEndian);
  const std::string phaseName = ReplaceInvalidFileNameChars(APhase->Name());
  // Time is the step's position within this phase: its steps get 1, 2, 3 and so on, whatever their
  // global numbers, which appear in the file names instead.
  float time = 1;
  // The pieces' geometry depends on the phase only: made once (cut once into pieces for parallel readers), shared
  // by every step.
  TPieceGeometries ownGeometries;
  TPieceGeometries& geometries = AGeometries ? *AGeometries : ownGeometries;
  // Without a pipeline given, each piece is written at once.
  std::unique_ptr<TPieceWritePipeline> ownPipeline;
  if (!APipeline) ownPipeline = std::make_unique<TPieceWritePipeline>(0);
  TPieceWritePipeline& pipeline = APipeline ? *APipeline : *ownPipeline;
  // What the pieces of each kind are expected to take, kept from phase to phase while their entities are the same.
  std::vector<TFMOMeshEntity*> entities;
  // The entities that count for this phase, in the order of enumeration. The comparison below goes
  // by pointer and order; when they differ, the sizes seen so far say little about the coming
  // pieces and are forgotten.
  for (TFMOMeshEntity* entity : AFacade.EnumerateMeshEntitiesOfMesh(AMesh))
    if (AMeshEntitiesMode || AFacade.IsMeshEntityEnabled(entity, APhase)) entities.push_back(entity);
  if (geometries.ExpectedFor != entities) {
    geometries.Expected.clear();
    geometries.ExpectedFor = std::move(entities);
  }
  std::map<std::string, std::uint64_t>& expected = geometries.Expected;
  // Each piece is gathered once the budget has room for it, and written while the next ones are gathered (or at
  // once when the export writes serially). A geometry once written (or encoded) is kept as its encoding alone.
  const auto add = [&](TVtkDataFileWriter& AWriter, const std::string& AKind, const auto& ABuild,
                       const std::string& AIdentifier) {
    // Waiting comes before building, because building is what takes the memory. A kind not seen
    // yet is entered here with 0, while a known one holds at least 1. If the last "soil" piece
    // took 40 MB, the next one waits for room for 40 MB.
    pipeline.WaitForRoom(expected[AKind]);
    std::unique_ptr<TVtkPieceWithAssociatedMemory> piece = ABuild();
    // A kind that gave nothing is expected to give nothing again: it holds nothing back.
    expected[AKind] = std::max<std::uint64_t>(1, piece ? piece->BufferBytes() : 0);
    // Without a piece nothing is entered in the collection, so it lists no file that will not be
    // written.
    if (!piece) return;
    // The item is entered now, which keeps the collection in step order however late the file
    // itself is written.
    const std::string file = AWriter.AddItemWrittenLater(AIdentifier, time);
    pipeline.Write(std::move(piece), AWriter.ByteOrder(), file);
    // With parallel writes a piece handed over may still be reading these buffers, so they are
    // released here only in the serial case, where Write has finished with them.
    if (!pipeline.Parallel()) geometries.ReleaseWrittenBuffers();
  };
  for (TFMOStep* step : AFacade.EnumerateStepsOfPhase(APhase)) {
    // For example "mesh_1_Dig_step_7". The global step number tells the steps of a phase apart,
    // and each piece adds its suffix.
    const std::string stepName = Format("%s%s_step_%d", {AMeshPrefix, phaseName, step->GlobalNumber()});
    const auto addNodal = [&](TMeshEntityType AKind, TDataLayout ALayout, const char* ASuffix) {
      const auto addPiece = [&](const std::string& ASuffixOfPiece, const TStructureKind* AStructureKind) {
        add(
            nodalWriter, ASuffixOfPiece,
            [&] {
              return CreateNodalMeshPiece(AFacade, AMesh, step, ANodeCoordinates, ANodalResultVariables, AKind,
                                          AMeshEntitiesMode, ALayout, AUnits, ASharedNodes, &geometries,
                                          AStructureKind);
            },
            stepName + Format("_%s", {ASuffixOfPiece}));
      };
      if (AKind != metStructure) return addPiece(ASuffix, nullptr);
      // Each kind of structure a piece of its own ("structure" while there is one kind, else
      // "structure_<kind>"): no array then holds values where a structure has none.
      const std::vector<TStructureKind> kinds =
          GetStructureKinds(AFacade, AMesh, step, ANodalResultVariables, ALayout, AMeshEntitiesMode);
      // Kinds without a name use the suffix alone ("structure"); a kind named "plate" gives
      // "structure_plate". The suffix is also the key of the expected size, so each kind is
      // estimated by itself.
      for (const TStructureKind& kind : kinds)
        addPiece(kind.Name.empty() ? std::string(ASuffix) : std::string(ASuffix) + "_" + kind.Name, &kind);
    };
    addNodal(metSoil, dlNodal, "soil");
    addNodal(metStructure, dlNodal, "structure");
    // The stress points of the soil and of each kind of structure a piece of its own, as the nodal pieces are: no
    // array then holds values where its entities have none. The step's one piece keeps the step's name; beside
    // others the soil's does, and the structures' are named as their nodal pieces.
    std::vector<TStepResultIndexer> soilStresses;
    GetStepResultIndexersInto(AFacade, AMesh, step, AStressPointResultVariables, dlStressPoint, metSoil, soilStresses);
    const std::vector<TStructureKind> stressKinds =
        GetStructureKinds(AFacade, AMesh, step, AStressPointResultVariables, dlStressPoint, AMeshEntitiesMode);
    // Counts the soil as one piece if it has stress results, plus one for each kind of structure.
    // No soil and one kind make 1, and that piece takes the bare step name; soil and one kind make
    // 2, and the structure gets a suffix so that the two files do not share a name.
    const bool onePiece = (soilStresses.empty() ? 0 : 1) + stressKinds.size() == 1;
    const auto addStressPoints = [&](TMeshEntityType AKind, const TStructureKind* AStructureKind,
                                     const std::string& ASuffix) {
      add(
          stressPointWriter, ASuffix.empty() ? std::string("stress_points") : "stress_points_" + ASuffix,
          [&] {
            return CreateStressPointMeshPiece(AFacade, AMesh, step, ANodeCoordinates, AStressPointResultVariables,
                                              AKind, AMeshEntitiesMode, AUnits, &geometries, AStructureKind);
          },
          ASuffix.empty() ? stepName : stepName + Format("_%s", {ASuffix}));
    };
    // The soil goes without a suffix in either case, since the structures give way to it when both
    // are there.
    if (!soilStresses.empty()) addStressPoints(metSoil, nullptr, "");
    for (const TStructureKind& kind : stressKinds)
      addStressPoints(metStructure, &kind,
                      onePiece            ? std::string()
                      : kind.Name.empty() ? std::string("structure")
                                          : "structure_" + kind.Name);
    // The smoothed results are pieces of their own in the nodal collection, at the same time as
    // the step's other pieces; their suffixes keep the file names apart.
    addNodal(metSoil, dlSmoothNodal, "soil_smoothed");
    addNodal(metStructure, dlSmoothNodal, "structure_smoothed");
    // One step is enough in this mode, as the loop over the phases in ExportToParaView also stops
    // after the first.
    if (AMeshEntitiesMode) break;
    time += 1;
  }
  if (stressPointWriter.HasAnyItem()) stressPointWriter.WritePvdFile();
  // A phase that gave no nodal piece, for instance one without steps, still gets its mesh: the
  // bare geometry with the entity names, as a single "mesh_only" item at time 0.
  if (!nodalWriter.HasAnyItem()) {
    const auto transformer = CreateSeparateNodesTransformer(static_cast<std::uint64_t>(AMesh->NodeCount()));
    // No entities to show means no nodal collection for this phase; the one for the stress points
    // has already been written above if it had items.
    if (!AddMeshEntitiesToTransformer(AFacade, AMesh, APhase, AMeshEntitiesMode, {}, *transformer)) return;
    const auto piece = CreateNodalGeometryPiece(AFacade, AMesh, ANodeCoordinates, *transformer);
    AddMeshEntityNameArray(*transformer, *piece);
    nodalWriter.AddItem({}, piece->VtkPiece(), "mesh_only", 0);
  }
  // Reached with at least one item in the collection, either from the steps or the bare mesh added
  // just above.
  nodalWriter.WritePvdFile();
}

}  // namespace qvx
