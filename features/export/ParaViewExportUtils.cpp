/*
 * Turns the results a project database holds for one step into VTK pieces in memory, nodal or by
 * stress point. GetStepResultIndexersInto picks the results by variable, layout and entity; the
 * two Create...MeshPiece functions settle the array names and hand the list to the
 * CreateMeshPieceFromStepResultIndexers functions. Those give the entities to a transformer, which
 * makes the geometry and reads each result, and AddResult hands the buffers over to the piece.
 * With a TPieceGeometries, the geometry and its transformer are kept from step to step and shared
 * by the pieces while the entities stay the same. A null piece means that there is nothing to
 * write.
 */
#include "features/export/ParaViewExportUtils.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>
#include <unordered_set>

#include "runtime/Format.h"
#include "core/HiddenSettings.h"
#include "projectdb/FEToolboxInterpretation.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FMOStagedUserFeaturePhaseState.h"
#include "projectdb/FMOStep.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/FacadeManagedSupport.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "features/export/TransformerTargetHandler_VTK.h"
#include "features/export/VtkXmlWriter.h"

namespace qvx {

using namespace TProjectDB;

namespace paraview_export_utils {

// Set by initializeParaViewExport and read through ParaViewExportNDMEnabled. Until it is set,
// derived results without a data layout are not exported.
std::atomic<bool> NDMEnabled{false};

// Calls AAction with a value of the element type of the interpretation and
// its VTK type; false for an interpretation without numbers.
template <class F>
bool WithElementType(TDataInterpretation AInterpretation, F AAction) {
  // The zero passed to the action matters for its type alone: a lambda written with <class T>(T,
  // ...) deduces T from it, so one body serves the ten element types. For other interpretations
  // the action is not called, and the callers raise on the false they get.
  switch (AInterpretation) {
    case diFloat: AAction(float{}, vtkdtFloat32); return true;
    case diDouble: AAction(double{}, vtkdtFloat64); return true;
    case diUnsignedInt8: AAction(std::uint8_t{}, vtkdtUInt8); return true;
    case diSignedInt8: AAction(std::int8_t{}, vtkdtInt8); return true;
    case diUnsignedInt16: AAction(std::uint16_t{}, vtkdtUInt16); return true;
    case diSignedInt16: AAction(std::int16_t{}, vtkdtInt16); return true;
    case diUnsignedInt32: AAction(std::uint32_t{}, vtkdtUInt32); return true;
    case diSignedInt32: AAction(std::int32_t{}, vtkdtInt32); return true;
    case diUnsignedInt64: AAction(std::uint64_t{}, vtkdtUInt64); return true;
    case diSignedInt64: AAction(std::int64_t{}, vtkdtInt64); return true;
    default: return false;
  }
}

// A missing label function gives an empty label, so callers need not test for it.
std::string UnitsOf(const TResultUnitsLabelFunc& AUnits, TResultVariable AVariable) {
  return AUnits ? AUnits(AVariable) : std::string();
}

// Whether every tuple of the buffer (ANrComponents values of type T each) lacks a value: its first component NaN.
template <class T>
bool HoldsNoValue(const TDataOwningStrategy& ABuffer, std::uint64_t ANrComponents) {
  // Integers have no NaN, so for them the answer is false whatever the buffer holds.
  if constexpr (std::is_floating_point_v<T>) {
    const std::uint64_t values = ABuffer.Size() / sizeof(T);
    const auto* data = static_cast<const std::uint8_t*>(ABuffer.Data());
    // Looks at the first component of each tuple: 12 floats in tuples of 3 are tested at 0, 3, 6
    // and 9. ANrComponents must not be 0, or the loop would not advance; AddResult returns before
    // that case gets here.
    for (std::uint64_t i = 0; i < values; i += ANrComponents) {
      // The buffer is raw bytes, so the value is copied out instead of being read through a cast
      // pointer.
      T value;
      std::memcpy(&value, data + i * sizeof(T), sizeof(T));
      if (!std::isnan(value)) return false;
    }
    // An empty buffer does not count as lacking values, so its array is still added to the piece.
    return values != 0;
  } else {
    return false;
  }
}

// Adds the buffer as an array of the piece by the indexer's interpretation;
// diNone adds nothing (the buffer is freed here).
void AddResult(TVtkPieceWithAssociatedMemory& APiece, bool APointData, std::unique_ptr<TDataOwningStrategy> ABuffer,
               const TStepResultIndexer& AIndexer, const std::string& AName, std::uint64_t ANrComponents,
               const std::string& AUnitsLabel) {
  if (AIndexer.DataInterpretation == diNone) return;
  // A result without components has no tuples to write.
  if (ANrComponents == 0) return;
  // The piece takes its component count as a signed 32-bit number; a larger one would change its
  // value in the cast below.
  if (ANrComponents > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw Exception(Format("Result \"%s\" has too many components: %d", {AName, ANrComponents}));
  const auto components = static_cast<std::int32_t>(ANrComponents);
  // The return inside the lambda leaves the lambda alone. WithElementType still answers true, so
  // an array that was left out is not mistaken for an unknown interpretation.
  const bool numeric = WithElementType(AIndexer.DataInterpretation, [&]<class T>(T, TVtkDataType AType) {
    // A result none of the piece's cells gives a value (NaN at every point, say forces of anchors in a piece of
    // plates) is left out: it says nothing, and readers cannot give it a range.
    if (ABuffer && HoldsNoValue<T>(*ABuffer, ANrComponents)) return;
    // Ownership of the buffer passes to the piece here, so the test for missing values has to come
    // first.
    if (APointData) APiece.AddPointResult<T>(std::move(ABuffer), AName, components, AType, AUnitsLabel);
    else APiece.AddCellResult<T>(std::move(ABuffer), AName, components, AType, vtkdaDataArray, AUnitsLabel);
  });
  if (!numeric)
    throw Exception(
        Format("Unknown DataInterpretation encountered: %d", {static_cast<std::int32_t>(AIndexer.DataInterpretation)}));
}

void HandOverGeometry(TVtkPieceWithAssociatedMemory& APiece, std::unique_ptr<TDataOwningStrategy> APoints,
                      std::unique_ptr<TDataOwningStrategy> AConnectivity, std::unique_ptr<TDataOwningStrategy> AOffsets,
                      std::unique_ptr<TDataOwningStrategy> ATypes) {
  // The four buffers belong to the piece from here on; counts taken from them must be read before
  // this call.
  APiece.SetPoints(std::move(APoints));
  APiece.SetCellConnectivity(std::move(AConnectivity));
  APiece.SetCellOffsets(std::move(AOffsets));
  APiece.SetCellTypes(std::move(ATypes));
}

// Counts elements of 8 bytes, such as coordinates in double precision or 64-bit offsets: 80 bytes
// are 10 elements. A missing buffer counts as 0.
std::uint64_t Count64(const std::unique_ptr<TDataOwningStrategy>& ABuffer) { return ABuffer ? ABuffer->Size() / 8 : 0; }

// The writer keeps the encoding of the geometry's arrays (points, cells, cell arrays).
void KeepEncodings(const TVtkPieceWithAssociatedMemory& APiece) {
  // The writer is told of each array by the address of its values, so this has to run while the
  // values still exist. PieceOverKeptGeometry calls it just before EncodeAndReleaseGeometry;
  // arrays the piece does not have are passed over.
  const TVtkPiece& arrays = APiece.VtkPiece();
  for (const TVtkManagedObjectRef& array :
       {arrays.Points, arrays.CellConnectivity, arrays.CellOffsets, arrays.CellTypes})
    if (array) vtk_xml_writer::KeepEncoding(array->GetNativePointer());
  for (const TVtkManagedObjectRef& array : arrays.CellResults())
    if (array) vtk_xml_writer::KeepEncoding(array->GetNativePointer());
}

// The geometry's arrays encoded at once, as the export's little-endian files take them, and their values freed:
// the step's results are then gathered and written without the geometry's values beside them. In pieces for
// parallel readers the geometry is cut at once, each piece taking a share of every group of cells (AGroupEnds).
void EncodeAndReleaseGeometry(TVtkPieceWithAssociatedMemory& APiece, std::vector<std::uint64_t> AGroupEnds) {
  const TVtkPiece& arrays = APiece.VtkPiece();
  // A cut into pieces needs points and cells together. With one piece, or with one of the four
  // arrays missing, each array present is encoded whole in the other branch.
  if (vtk_xml_writer::PieceCount() > 1 && arrays.Points && arrays.CellConnectivity && arrays.CellOffsets &&
      arrays.CellTypes) {
    vtk_xml_writer::TKeptGeometry geometry;
    geometry.NrPoints = arrays.NrPoints;
    geometry.NrCells = arrays.NrCells;
    geometry.Points = arrays.Points->GetNativePointer();
    geometry.Connectivity = arrays.CellConnectivity->GetNativePointer();
    geometry.Offsets = arrays.CellOffsets->GetNativePointer();
    geometry.Types = arrays.CellTypes->GetNativePointer();
    for (const TVtkManagedObjectRef& array : arrays.CellResults())
      if (array) geometry.CellData.push_back(array->GetNativePointer());
    // The groups are filed under the address of the connectivity, and they have to be known before
    // the cut that shares them out.
    vtk_xml_writer::SetCellGroups(geometry.Connectivity, std::move(AGroupEnds));
    vtk_xml_writer::EncodeKeptInPieces(geometry, vtkboLittleEndian);
  } else {
    for (const TVtkManagedObjectRef& array :
         {arrays.Points, arrays.CellConnectivity, arrays.CellOffsets, arrays.CellTypes})
      if (array) vtk_xml_writer::EncodeKept(array->GetNativePointer(), vtkboLittleEndian);
    for (const TVtkManagedObjectRef& array : arrays.CellResults())
      if (array) vtk_xml_writer::EncodeKept(array->GetNativePointer(), vtkboLittleEndian);
  }
  // Last, because the encoding above reads the values through their native pointers.
  APiece.ReleaseWrittenBuffers();
}

// The groups of a geometry's cells whose results may differ in where they have values, as the end of each: the
// soil entities together (they hold the same results), every other entity alone (a plate's forces are not an
// anchor's).
template <class TTransformer>
std::vector<std::uint64_t> CellGroupsOf(TTransformer& ATransformer, const std::vector<TFMOMeshEntity*>& AEntities) {
  // The ends count cells in the order of AEntities, which has to be the order in which the
  // transformer got them. Soil of 100 and 50 cells, a plate of 20 and an anchor of 5 give the ends
  // 150, 170 and 175. Soil entities are joined only while they follow one another.
  std::vector<std::uint64_t> ends;
  std::uint64_t end = 0;
  bool lastSoil = false;
  for (TFMOMeshEntity* entity : AEntities) {
    // An entity without a component type has no cell count to ask for and takes no part in the
    // groups.
    if (!entity->MeshComponentType()) continue;
    const std::int32_t dimension = entity->Mesh() ? entity->Mesh()->Dimension() : 0;
    // Cells per element times elements: 50 elements drawn as 4 cells each make 200.
    const std::uint64_t cells =
        ATransformer.GetCellCountPerComponent(dimension, *entity->MeshComponentType()) * entity->ComponentCount();
    // An entity without cells would repeat the previous end as an empty group. It also leaves
    // lastSoil alone, so soil on both sides of it still forms one group.
    if (cells == 0) continue;
    const bool soil = IsSoilMeshEntity(*entity);
    // What is stored is the end of the group before this entity, so the very first entity stores
    // nothing.
    if (!(soil && lastSoil) && end != 0) ends.push_back(end);
    end += cells;
    lastSoil = soil;
  }
  // Closes the last group; without any cells the list is a single 0.
  ends.push_back(end);
  return ends;
}

// Whether the entity holds at the step a result of the list, as GetStepResultIndexersInto lists a step's results
// (one the database derives on request in the list's layout, with 64-bit floats).
bool HoldsResultOf(TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep, TFMOMeshEntity* AEntity,
                   const std::vector<TStepResultIndexer>& AList, TDataLayout ADataLayout) {
  for (TFMOMeshEntityResult* result : AFacade.EnumerateMeshEntityResultsOfMeshEntityInStep(AStep, AEntity)) {
    // A copy, so the changes made below for the comparison do not touch the stored result.
    TStepResultIndexer indexer = result->StepResultIndexer();
    if (result->IsPendingDerivedResult()) {
      indexer.DataInterpretation = diDouble;
      indexer.DataLayout = ADataLayout;
    }
    if (std::find(AList.begin(), AList.end(), indexer) != AList.end()) return true;
  }
  return false;
}

// Without a kind every entity passes. Entities are compared by address, so they must come from the
// same facade as those of the kind.
bool InStructureKind(const TStructureKind* AStructureKind, const TFMOMeshEntity& AEntity) {
  return !AStructureKind || std::find(AStructureKind->Entities.begin(), AStructureKind->Entities.end(), &AEntity) !=
                                AStructureKind->Entities.end();
}

}  // namespace paraview_export_utils

using namespace paraview_export_utils;

// Has to run before an export that should include derived results without a layout; the flag is
// not read from the settings again later.
void initializeParaViewExport() { NDMEnabled = GetHiddenSetting("ENABLE_NDM"); }
bool ParaViewExportNDMEnabled() { return NDMEnabled; }

// Copies each item to the front of a wider one. Going from 2 to 3 doubles, item 1 is read at byte
// 16 and written at byte 24; the added component keeps what the new buffer was created with. An
// empty source raises an exception instead of giving an empty result.
template <class T>
std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents(
    const TDataOwningStrategy* AResultToBeExtended, std::uint64_t ANrOldComponents, std::uint64_t ANrNewComponents) {
  if (ANrNewComponents < ANrOldComponents)
    throw Exception("Fatal error, TNrComponentExtender.ExtendNrComponents<T>: ANrNewComponents < ANrOldComponents");
  if (!AResultToBeExtended)
    throw Exception("Fatal error, TNrComponentExtender.ExtendNrComponents<T>: not Assigned(AResultToBeExtended)");
  if (AResultToBeExtended->Size() == 0)
    throw Exception("Fatal error, TNrComponentExtender.ExtendNrComponents<T>: AResultToBeExtended.Size = 0");
  // No components per item would divide by zero.
  if (ANrOldComponents == 0)
    throw Exception("Fatal error, TNrComponentExtender.ExtendNrComponents<T>: ANrOldComponents = 0");
  // A buffer of 48 bytes with 2 doubles per item holds 48 / 8 / 2 = 3 items.
  const std::uint64_t items = AResultToBeExtended->Size() / sizeof(T) / ANrOldComponents;
  // The copies below write items times new components times the element size. A product that
  // wrapped around would give a buffer too small for them, hence CheckedMul.
  auto extended = std::make_unique<TDataOwningStrategy_OwnedUntyped>(
      CheckedMul(CheckedMul(items, ANrNewComponents), sizeof(T)), true);
  const auto* source = static_cast<const std::uint8_t*>(AResultToBeExtended->Data());
  auto* target = static_cast<std::uint8_t*>(extended->Data());
  for (std::uint64_t i = 0; i < items; ++i)
    std::memcpy(target + i * ANrNewComponents * sizeof(T), source + i * ANrOldComponents * sizeof(T),
                ANrOldComponents * sizeof(T));
  return extended;
}

// The body of the template is in this source file, so other files can link to it only for the
// types instantiated here. They are the ten types that WithElementType hands out; a type added
// there belongs in this list as well.
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<float>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<double>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<std::uint8_t>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<std::int8_t>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<std::uint16_t>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<std::int16_t>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<std::uint32_t>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<std::int32_t>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<std::uint64_t>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);
template std::unique_ptr<TDataOwningStrategy> TNrComponentExtender::ExtendNrComponents<std::int64_t>(
    const TDataOwningStrategy*, std::uint64_t, std::uint64_t);

// An entity without a component type is not soil, and one without a mesh is judged as
// two-dimensional.
bool IsSoilMeshEntity(const TFMOMeshEntity& AMeshEntity) {
  const TFMOMeshComponentType* type = AMeshEntity.MeshComponentType();
  if (!type) return false;
  const bool is3D = AMeshEntity.Mesh() && AMeshEntity.Mesh()->Dimension() == 3;
  return TFEToolboxInterpretation::IsSoil(is3D, type->MeshElementType());
}

// Soil and structure split the entities without overlap: what IsSoilMeshEntity denies is
// structure, including an entity without a component type.
bool MatchesMeshEntityType(const TFMOMeshEntity& AMeshEntity, TMeshEntityType AMeshEntityType) {
  switch (AMeshEntityType) {
    case metBoth: return true;
    case metSoil: return IsSoilMeshEntity(AMeshEntity);
    case metStructure: return !IsSoilMeshEntity(AMeshEntity);
  }
  return false;
}

// Such results carry no layout of their own, so a test for equal layouts would drop them.
// GetStepResultIndexersInto lets them through for whichever layout it was asked for.
bool IsDerivedResultWithoutDataLayout(const TFMOMeshEntityResult& AResult) {
  return ParaViewExportNDMEnabled() && AResult.Creator() == crDerivedResultsGenerator && AResult.DataLayout() == dlNone;
}

// Works in two passes over the step's results: the first notes which variables are stored in the
// layout, the second picks the results to export. The picks are appended, so what AList already
// held stays. A layout other than the three tested below raises an exception.
void GetStepResultIndexersInto(TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep,
                               const TOptionalResultVariables& AResultVariables, TDataLayout ADataLayout,
                               TMeshEntityType AMeshEntityType, std::vector<TStepResultIndexer>& AList,
                               bool* AAllStoredPerUniqueNode, const TMeshEntityFilter& AEntities) {
  if (ADataLayout != dlNodal && ADataLayout != dlStressPoint && ADataLayout != dlSmoothNodal)
    throw Exception(Format("Error unhandled data layout %d", {static_cast<std::int32_t>(ADataLayout)}));
  // Without a step the phase is null, and the facade is then asked about the entities with a null
  // phase.
  TFMOPhase* phase = AStep ? AStep->Phase() : nullptr;
  TFacadeManagedSupport support(AFacade);
  // A variable the step stores in the layout is exported as stored: the database's derivation of it on request
  // would be a second array of the same values under another name ("Displacement Soil" beside "Displacement"),
  // and an export of the same project would name its arrays by whether derived results were asked for.
  std::unordered_set<std::uint64_t> stored;
  // This pass is run for what its callback collects; returning false for each result keeps the
  // pass from selecting any.
  support.EnumerateStepResultIndexers_GroupedBy(AMesh, AStep, ADataLayout, [&](const TFMOMeshEntityResult& AResult) {
    if (AResult.DataLayout() == ADataLayout && !IsDerivedResultWithoutDataLayout(AResult))
      stored.insert(static_cast<std::uint64_t>(AResult.ResultVariable()));
    return false;
  });
  bool allPerUniqueNode = true;
  // Called for each result of the second pass; a result has to pass all the tests to be listed.
  const auto accept = [&](const TFMOMeshEntityResult& AResult) {
    if (AResult.DataLayout() != ADataLayout && !IsDerivedResultWithoutDataLayout(AResult)) return false;
    // Drops the derived twin of a variable that the first pass found stored; a derived variable
    // without such a twin goes on to the next tests.
    if (IsDerivedResultWithoutDataLayout(AResult) &&
        stored.contains(static_cast<std::uint64_t>(AResult.ResultVariable())))
      return false;
    // A given choice is taken literally, even for a variable on the list of non-exportable ones.
    // That list counts only when no choice was given.
    if (AResultVariables ? !AResultVariables->contains(AResult.ResultVariable())
                         : TNonExportableVariables::Contains(AResult.ResultVariable()))
      return false;
    TFMOMeshEntity* entity = AResult.MeshEntity();
    // Results of entities that are inactive in the phase are left out here even in mesh-entities
    // mode, which is not known to this function.
    if (!entity || !MatchesMeshEntityType(*entity, AMeshEntityType) || !AFacade.IsMeshEntityEnabled(entity, phase))
      return false;
    if (AEntities && !AEntities(*entity)) return false;
    // Stands after the tests so that rejected results have no say. A single accepted result not
    // stored per unique node clears the flag for the whole list.
    if (!AResult.IsStoredPerUniqueNode()) allPerUniqueNode = false;
    return true;
  };
  const std::vector<TStepResultIndexer>& indexers =
      support.EnumerateStepResultIndexers_GroupedBy(AMesh, AStep, ADataLayout, accept);
  AList.insert(AList.end(), indexers.begin(), indexers.end());
  // With nothing selected the answer is false, so an empty list never speaks for shared nodes.
  if (AAllStoredPerUniqueNode) *AAllStoredPerUniqueNode = allPerUniqueNode && !indexers.empty();
}

// Puts structure entities that hold the same results into one kind, so that the arrays of a kind's
// piece suit all of its entities. Kinds come in the order in which their first entity is met.
std::vector<TStructureKind> GetStructureKinds(TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep,
                                              const TOptionalResultVariables& AResultVariables, TDataLayout ADataLayout,
                                              bool AMeshEntitiesMode) {
  std::vector<TStructureKind> kinds;
  std::vector<std::vector<TStepResultIndexer>> results;  // of each kind
  TFMOPhase* phase = AStep ? AStep->Phase() : nullptr;
  for (TFMOMeshEntity* entity : AFacade.EnumerateMeshEntitiesOfMesh(AMesh)) {
    if (!MatchesMeshEntityType(*entity, metStructure) ||
        !(AMeshEntitiesMode || AFacade.IsMeshEntityEnabled(entity, phase)))
      continue;
    std::vector<TStepResultIndexer> list;
    // The filter admits this one entity, so the list holds what the entity itself contributes.
    GetStepResultIndexersInto(AFacade, AMesh, AStep, AResultVariables, ADataLayout, metStructure, list, nullptr,
                              [entity](const TFMOMeshEntity& AEntity) { return &AEntity == entity; });
    // An entity with no result to export belongs to no kind.
    if (list.empty()) continue;
    // Sorted so that two entities with the same results compare equal whatever order the database
    // lists them in.
    std::sort(list.begin(), list.end(), [](const TStepResultIndexer& A, const TStepResultIndexer& B) {
      return std::tie(A.ResultVariable, A.ComponentSize, A.DataLayout, A.DataInterpretation) <
             std::tie(B.ResultVariable, B.ComponentSize, B.DataLayout, B.DataInterpretation);
    });
    // results and kinds grow together, so the position found in one is the index into the other: a
    // match at position 2 adds the entity to kinds[2].
    const auto found = std::find(results.begin(), results.end(), list);
    if (found != results.end()) {
      kinds[static_cast<std::size_t>(found - results.begin())].Entities.push_back(entity);
      continue;
    }
    results.push_back(std::move(list));
    kinds.push_back({{}, {entity}});
  }
  // A single kind needs no name to tell it apart, so its name stays empty.
  if (kinds.size() < 2) return kinds;
  // Named after the structure types of the kind's features (those enabled in the phase), each once.
  std::map<std::string, std::int32_t> handedOut;
  for (TStructureKind& kind : kinds) {
    std::vector<std::string> types;
    for (TFMOMeshEntity* entity : kind.Entities)
      for (TFMOStagedUserFeature* feature : AFacade.EnumerateStagedUserFeatures(entity)) {
        // Without a phase, or in mesh-entities mode, features count whether enabled or not.
        // Otherwise a feature with no state in the phase is treated like a disabled one.
        const TFMOStagedUserFeaturePhaseState* state =
            phase ? AFacade.PhaseStateForStagedUserFeature(feature, phase) : nullptr;
        if (phase && !AMeshEntitiesMode && (!state || !state->IsEnabled())) continue;
        const std::string type = GetMeshStructureTypeName(feature->StructureType());
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
      }
    // Types are joined in the order they are met, so a kind with plates and interfaces might be
    // called "Plate_Interface". A kind without a counted feature falls back to "Structure".
    std::string name = types.empty() ? std::string("Structure") : types.front();
    for (std::size_t t = 1; t < types.size(); ++t) name += "_" + types[t];
    // Keeps names that several kinds would share apart: three kinds named Plate, Anchor and Plate
    // become Plate, Anchor and Plate_2. The kept geometries are filed under these names, so two
    // kinds with one name would keep displacing each other's geometry.
    if (const std::int32_t count = ++handedOut[name]; count > 1) name = Format("%s_%d", {name, count});
    kind.Name = std::move(name);
  }
  return kinds;
}

// Selects the step's results for the layout and leaves the building to
// CreateMeshPieceFromStepResultIndexers_Nodal. The result is null for a layout that is not nodal
// and when nothing was selected.
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateNodalMeshPiece(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep, const TFMDNodeCoordinates& ANodeCoordinates,
    const TOptionalResultVariables& AResultVariables, TMeshEntityType AMeshEntityType, bool AMeshEntitiesMode,
    TDataLayout ADataLayout, const TResultUnitsLabelFunc& AUnits, bool ASharedNodes, TPieceGeometries* AGeometries,
    const TStructureKind* AStructureKind) {
  if (ADataLayout != dlNodal && ADataLayout != dlSmoothNodal && ADataLayout != dlSmoothNodalIgnoreTransitions)
    return nullptr;
  std::vector<TStepResultIndexer> list;
  bool perUniqueNode = false;
  const auto inKind = [AStructureKind](const TFMOMeshEntity& AEntity) {
    return InStructureKind(AStructureKind, AEntity);
  };
  // Without a kind an empty filter is passed, which GetStepResultIndexersInto takes as no
  // restriction.
  GetStepResultIndexersInto(AFacade, AMesh, AStep, AResultVariables, ADataLayout, AMeshEntityType, list, &perUniqueNode,
                            AStructureKind ? TMeshEntityFilter(inKind) : TMeshEntityFilter());
  if (list.empty()) return nullptr;
  // A kind's arrays keep the names they have among the results of every kind.
  std::optional<TUniqueResultNames> names;
  if (AStructureKind) {
    std::vector<TStepResultIndexer> all;
    GetStepResultIndexersInto(AFacade, AMesh, AStep, AResultVariables, ADataLayout, AMeshEntityType, all);
    names = GetUniqueResultNames(AFacade, AStep, all);
  }
  // Points are shared only if the caller wants it, the layout is the plain nodal one and each
  // selected result has one value per node. Otherwise elements meeting at a node may hold
  // different values there, and one shared point could not carry them.
  return CreateMeshPieceFromStepResultIndexers_Nodal(
      AFacade, AMesh, AStep, ANodeCoordinates, list, AMeshEntityType, AMeshEntitiesMode, AUnits,
      ASharedNodes && ADataLayout == dlNodal && perUniqueNode, AGeometries, AStructureKind, names ? &*names : nullptr);
}

// The counterpart of CreateNodalMeshPiece for stress points. There is no choice of shared nodes
// here, so the flag for unique nodes is not asked for.
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateStressPointMeshPiece(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep, const TFMDNodeCoordinates& ANodeCoordinates,
    const TOptionalResultVariables& AResultVariables, TMeshEntityType AMeshEntityType, bool AMeshEntitiesMode,
    const TResultUnitsLabelFunc& AUnits, TPieceGeometries* AGeometries, const TStructureKind* AStructureKind) {
  std::vector<TStepResultIndexer> list;
  const auto inKind = [AStructureKind](const TFMOMeshEntity& AEntity) {
    return InStructureKind(AStructureKind, AEntity);
  };
  GetStepResultIndexersInto(AFacade, AMesh, AStep, AResultVariables, dlStressPoint, AMeshEntityType, list, nullptr,
                            AStructureKind ? TMeshEntityFilter(inKind) : TMeshEntityFilter());
  if (list.empty()) return nullptr;
  // The pieces of the soil and of each kind of structure name their arrays as one piece of all would.
  std::optional<TUniqueResultNames> names;
  // For both entity types and no kind, the list already holds all the results, and the function
  // called below derives the names from it. In the other cases the names come from the wider list
  // of all.
  if (AMeshEntityType != metBoth || AStructureKind) {
    std::vector<TStepResultIndexer> all;
    GetStepResultIndexersInto(AFacade, AMesh, AStep, AResultVariables, dlStressPoint, metBoth, all);
    names = GetUniqueResultNames(AFacade, AStep, all);
  }
  return CreateMeshPieceFromStepResultIndexers_StressPoint(AFacade, AMesh, AStep, ANodeCoordinates, list,
                                                           AMeshEntityType, AMeshEntitiesMode, AUnits, AGeometries,
                                                           AStructureKind, names ? &*names : nullptr);
}

// Takes results stored per element node, where a node may have a different value in each element
// around it.
std::unique_ptr<TFacadeManagedDataNodalTransformer_SeparateNodes> CreateSeparateNodesTransformer(
    std::uint64_t AMeshNodeCount) {
  return std::make_unique<TFacadeManagedDataNodalTransformer_SeparateNodes>(
      AMeshNodeCount, std::make_unique<TTransformerTargetHandler_VTK>());
}

// Chosen when the nodal results have one value per node, so that cells can refer to common points.
std::unique_ptr<TFacadeManagedDataNodalTransformer_CommonNodes> CreateCommonNodesTransformer(
    std::uint64_t AMeshNodeCount) {
  return std::make_unique<TFacadeManagedDataNodalTransformer_CommonNodes>(
      AMeshNodeCount, std::make_unique<TTransformerTargetHandler_VTK>());
}

// Entities are added in the order the facade lists them, which settles the order of the cells.
// AAllEntities lifts the test for activity but not the filter. False means that nothing was added,
// and the callers then make no piece.
bool AddMeshEntitiesToTransformer(TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOPhase* APhase,
                                  bool AAllEntities, const TMeshEntityFilter& AFilter,
                                  TFacadeManagedDataTransformer_Abstract& ATransformer) {
  bool added = false;
  for (TFMOMeshEntity* entity : AFacade.EnumerateMeshEntitiesOfMesh(AMesh)) {
    if (!AAllEntities && !AFacade.IsMeshEntityEnabled(entity, APhase)) continue;
    if (AFilter && !AFilter(*entity)) continue;
    ATransformer.AddMeshEntity(entity);
    added = true;
  }
  return added;
}

// The transformer must have its entities already, as points and cells are made from them.
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateNodalGeometryPiece(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, const TFMDNodeCoordinates& ANodeCoordinates,
    TFacadeManagedDataNodalTransformer_Base& ATransformer) {
  auto piece = std::make_unique<TVtkPieceWithAssociatedMemory>();
  std::unique_ptr<TDataOwningStrategy> points =
      ATransformer.CreateNodeCoordinates(AFacade, ANodeCoordinates, AMesh->Dimension());
  std::unique_ptr<TDataOwningStrategy> connectivity, offsets, types;
  ATransformer.CreateNodalConnectivityBLOBs(AFacade, connectivity, offsets, types);
  // Three coordinates per point, whatever the dimension of the mesh: 240 bytes are 30 values and
  // so 10 points.
  piece->SetNrPoints(Count64(points) / 3);
  // There is one offset per cell, so their number is the cell count. Both counts are read before
  // the buffers are moved away.
  piece->SetNrCells(Count64(offsets));
  HandOverGeometry(*piece, std::move(points), std::move(connectivity), std::move(offsets), std::move(types));
  return piece;
}

std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateStressPointGeometryPiece(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFacadeManagedDataStressPointTransformer& ATransformer,
    const TFMDNodeCoordinates& ANodeCoordinates) {
  auto piece = std::make_unique<TVtkPieceWithAssociatedMemory>();
  std::unique_ptr<TDataOwningStrategy> points, connectivity, offsets, types;
  // The 3 asks for three coordinates per point in 2D meshes as well.
  ATransformer.CreateStressPointConnectivityBLOBs(AFacade, *AMesh, ANodeCoordinates, 3, points, connectivity, offsets,
                                                  types);
  // Each stress point is a cell of its own with one point, so the number of offsets serves for
  // both counts.
  piece->SetNrPoints(Count64(offsets));
  piece->SetNrCells(Count64(offsets));
  HandOverGeometry(*piece, std::move(points), std::move(connectivity), std::move(offsets), std::move(types));
  return piece;
}

// Must follow the adding of the entities, since the transformer writes the names of those it was
// given.
void AddMeshEntityNameArray(TFacadeManagedDataTransformer_Abstract& ATransformer,
                            TVtkPieceWithAssociatedMemory& APiece) {
  APiece.AddCellResult<char>(ATransformer.CreateMeshEntityNameBLOB(), "MeshEntityName", 1, vtkdtString,
                             vtkdaPlainArray);
}

// Reads a result through ACreator and widens two components to three, because ParaView treats
// arrays of three components as vectors. Other component counts pass unchanged. ANrComponents goes
// in as the stored count and comes out as that of the returned buffer.
std::unique_ptr<TDataOwningStrategy> CreateExportResultBLOB(TDataInterpretation ADataInterpretation,
                                                            std::uint64_t& ANrComponents,
                                                            const TExportResultBLOBCreator& ACreator) {
  std::unique_ptr<TDataOwningStrategy> buffer = ACreator(ANrComponents);
  // A null buffer goes back as it is, and callers leave that result out. Without an interpretation
  // there is no element type to widen by, and AddResult drops such a result anyway.
  if (!buffer || ANrComponents != 2 || ADataInterpretation == diNone) return buffer;
  std::unique_ptr<TDataOwningStrategy> widened;
  const bool numeric = WithElementType(ADataInterpretation, [&]<class T>(T, TVtkDataType) {
    widened = TNrComponentExtender::ExtendNrComponents<T>(buffer.get(), 2, 3);
  });
  if (!numeric)
    throw Exception(
        Format("Unsupported DataInterpretation encountered: %d", {static_cast<std::int32_t>(ADataInterpretation)}));
  // Changed only once the wider buffer exists, so count and buffer agree.
  ANrComponents = 3;
  return widened;
}

// A piece of this step over the geometry kept for AEntities: the kept one while the entities are the same, else one
// made anew (a transformer from ANewTransformer given the entities, its geometry from ABuild) and kept with its
// encoding. ATransformer is the kept geometry's transformer, which the step's results are read through.
template <class TTransformer, class FNew, class FBuild>
std::unique_ptr<TVtkPieceWithAssociatedMemory> PieceOverKeptGeometry(
    TPieceGeometries::TGeometry<TTransformer>& AGeometry, std::vector<TFMOMeshEntity*> AEntities,
    const FNew& ANewTransformer, const FBuild& ABuild, TTransformer*& ATransformer) {
  // Each slot keeps one geometry. The lists are compared in order, so a phase that activates other
  // entities replaces it, while steps with the same active entities reuse it.
  if (!AGeometry.Piece || AGeometry.Entities != AEntities) {
    // Emptying the slot first frees the old geometry before the new one is built. The slot is
    // filled again at the very end, so an exception on the way leaves it empty and the next call
    // builds afresh.
    AGeometry = {};
    std::unique_ptr<TTransformer> made = ANewTransformer();
    for (TFMOMeshEntity* entity : AEntities) made->AddMeshEntity(entity);
    std::shared_ptr<TVtkPieceWithAssociatedMemory> shared = ABuild(*made);
    // The names join the geometry before the encodings are set up, so that they are encoded with
    // it and shared by each step.
    AddMeshEntityNameArray(*made, *shared);
    KeepEncodings(*shared);
    // Reads AEntities, so it has to come before the list is moved into the slot below.
    EncodeAndReleaseGeometry(*shared, CellGroupsOf(*made, AEntities));
    AGeometry.Entities = std::move(AEntities);
    AGeometry.Transformer = std::move(made);
    AGeometry.Piece = std::move(shared);
  }
  // The slot owns the transformer; the pointer holds until the slot is rebuilt or cleared.
  ATransformer = AGeometry.Transformer.get();
  auto piece = std::make_unique<TVtkPieceWithAssociatedMemory>();
  // The new piece takes its geometry from the kept one and receives only the results of its own
  // step.
  piece->ShareGeometryOf(AGeometry.Piece);
  return piece;
}

// Makes or borrows the geometry, then reads the results of AList one after another into point
// arrays. AMesh and AStep must not be null. Null comes back when no entity passes the filter.
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateMeshPieceFromStepResultIndexers_Nodal(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep, const TFMDNodeCoordinates& ANodeCoordinates,
    const std::vector<TStepResultIndexer>& AList, TMeshEntityType AMeshEntityType, bool AMeshEntitiesMode,
    const TResultUnitsLabelFunc& AUnits, bool ACommonNodes, TPieceGeometries* AGeometries,
    const TStructureKind* AStructureKind, const TUniqueResultNames* ANames) {
  const auto nodeCount = static_cast<std::uint64_t>(AMesh->NodeCount());
  // Called for a geometry made for this step alone, or when the kept one has to be made anew.
  const auto newTransformer = [&]() -> std::unique_ptr<TFacadeManagedDataNodalTransformer_Base> {
    if (ACommonNodes) return CreateCommonNodesTransformer(nodeCount);
    return CreateSeparateNodesTransformer(nodeCount);
  };
  const auto filter = [AMeshEntityType, AStructureKind](const TFMOMeshEntity& AEntity) {
    return MatchesMeshEntityType(AEntity, AMeshEntityType) && InStructureKind(AStructureKind, AEntity);
  };
  std::unique_ptr<TFacadeManagedDataNodalTransformer_Base> ownTransformer;
  TFacadeManagedDataNodalTransformer_Base* transformer = nullptr;
  std::unique_ptr<TVtkPieceWithAssociatedMemory> piece;
  if (AGeometries) {
    // The list is made even when the geometry is kept, as it is what decides whether the kept
    // geometry still fits.
    std::vector<TFMOMeshEntity*> entities;
    for (TFMOMeshEntity* entity : AFacade.EnumerateMeshEntitiesOfMesh(AMesh))
      if ((AMeshEntitiesMode || AFacade.IsMeshEntityEnabled(entity, AStep->Phase())) && filter(*entity))
        entities.push_back(entity);
    if (entities.empty()) return nullptr;
    // Shared and separate nodes give different points for the same entities, so the flag is part
    // of the key, next to entity type and kind name.
    piece = PieceOverKeptGeometry(
        AGeometries->Items[{AMeshEntityType, ACommonNodes, AStructureKind ? AStructureKind->Name : std::string()}],
        std::move(entities), newTransformer,
        [&](TFacadeManagedDataNodalTransformer_Base& AMade) {
          return CreateNodalGeometryPiece(AFacade, AMesh, ANodeCoordinates, AMade);
        },
        transformer);
  } else {
    // Without kept geometries the transformer lives for this call, and a set ownTransformer marks
    // this path further down.
    ownTransformer = newTransformer();
    if (!AddMeshEntitiesToTransformer(AFacade, AMesh, AStep->Phase(), AMeshEntitiesMode, filter, *ownTransformer))
      return nullptr;
    transformer = ownTransformer.get();
    piece = CreateNodalGeometryPiece(AFacade, AMesh, ANodeCoordinates, *transformer);
  }
  // Names given by the caller win, because they were made unique over a wider list than this one;
  // at() below raises if they lack an indexer of AList.
  const TUniqueResultNames names = ANames ? *ANames : GetUniqueResultNames(AFacade, AStep, AList);
  for (const TStepResultIndexer& indexer : AList) {
    // Starts as the stored count and is raised to 3 if the result is widened, so AddResult gets
    // the count that matches the buffer.
    std::uint64_t components = indexer.ComponentSize;
    auto buffer = CreateExportResultBLOB(indexer.DataInterpretation, components, [&](std::uint64_t& ANrComponents) {
      return transformer->CreateNodalResultBLOBs(AFacade, AStep, indexer.ResultVariable, indexer.ComponentSize,
                                                 indexer.DataInterpretation, indexer.DataLayout, ANrComponents);
    });
    if (buffer)
      AddResult(*piece, true, std::move(buffer), indexer, names.at(indexer), components,
                UnitsOf(AUnits, indexer.ResultVariable));
  }
  // A geometry made here still lacks its entity names; a kept one has them already, and they are
  // taken over from it.
  if (ownTransformer) AddMeshEntityNameArray(*transformer, *piece);
  else piece->AddCellArraysOfSharedGeometry();
  return piece;
}

// Works like the nodal function, but adds cell arrays, since each stress point is a cell. It also
// narrows the entities down to those that hold one of the listed results.
std::unique_ptr<TVtkPieceWithAssociatedMemory> CreateMeshPieceFromStepResultIndexers_StressPoint(
    TProjectDBFacade_Abstract& AFacade, TFMOMesh* AMesh, TFMOStep* AStep, const TFMDNodeCoordinates& ANodeCoordinates,
    const std::vector<TStepResultIndexer>& AList, TMeshEntityType AMeshEntityType, bool AMeshEntitiesMode,
    const TResultUnitsLabelFunc& AUnits, TPieceGeometries* AGeometries, const TStructureKind* AStructureKind,
    const TUniqueResultNames* ANames) {
  // An entity whose elements have stress points but that holds none of the results would give the piece's arrays
  // points without a value.
  std::unordered_set<const TFMOMeshEntity*> holding;
  for (TFMOMeshEntity* entity : AFacade.EnumerateMeshEntitiesOfMesh(AMesh))
    if (MatchesMeshEntityType(*entity, AMeshEntityType) && InStructureKind(AStructureKind, *entity) &&
        HoldsResultOf(AFacade, AStep, entity, AList, dlStressPoint))
      holding.insert(entity);
  // Entity type and kind were tested while the set was filled, so membership is enough here.
  const auto filter = [&holding](const TFMOMeshEntity& AEntity) { return holding.contains(&AEntity); };
  const auto newTransformer = [] {
    return std::make_unique<TFacadeManagedDataStressPointTransformer>(
        std::make_unique<TTransformerTargetHandler_VTK>());
  };
  std::unique_ptr<TFacadeManagedDataStressPointTransformer> ownTransformer;
  TFacadeManagedDataStressPointTransformer* transformer = nullptr;
  std::unique_ptr<TVtkPieceWithAssociatedMemory> piece;
  // A result read but not yet added. Indexer points into the caller's AList, which outlives the
  // call.
  struct TReadResult {
    const TStepResultIndexer* Indexer;
    std::unique_ptr<TDataOwningStrategy> Buffer;
    std::uint64_t Components;
  };
  const auto readResult = [&](const TStepResultIndexer& AIndexer) {
    TReadResult read{&AIndexer, nullptr, AIndexer.ComponentSize};
    // The creator leaves its count parameter alone, so Components stays at the stored size unless
    // two components are widened to three.
    read.Buffer = CreateExportResultBLOB(AIndexer.DataInterpretation, read.Components, [&](std::uint64_t&) {
      return transformer->CreateStressPointResultBLOBs(AFacade, AStep, AIndexer.ResultVariable, AIndexer.ComponentSize,
                                                       AIndexer.DataInterpretation);
    });
    return read;
  };
  // Filled only when the geometry is made for this step; over a kept geometry it stays empty.
  std::vector<TReadResult> results;
  if (AGeometries) {
    std::vector<TFMOMeshEntity*> entities;
    for (TFMOMeshEntity* entity : AFacade.EnumerateMeshEntitiesOfMesh(AMesh))
      if ((AMeshEntitiesMode || AFacade.IsMeshEntityEnabled(entity, AStep->Phase())) && filter(*entity))
        entities.push_back(entity);
    if (entities.empty()) return nullptr;
    // The key has no flag for shared nodes, as stress points have no such choice.
    piece = PieceOverKeptGeometry(
        AGeometries->StressPoints[{AMeshEntityType, AStructureKind ? AStructureKind->Name : std::string()}],
        std::move(entities), newTransformer,
        [&](TFacadeManagedDataStressPointTransformer& AMade) {
          return CreateStressPointGeometryPiece(AFacade, AMesh, AMade, ANodeCoordinates);
        },
        transformer);
  } else {
    ownTransformer = newTransformer();
    // Entities have to be in the transformer before readResult runs, since results are read for
    // the entities it holds.
    if (!AddMeshEntitiesToTransformer(AFacade, AMesh, AStep->Phase(), AMeshEntitiesMode, filter, *ownTransformer))
      return nullptr;
    transformer = ownTransformer.get();
    // The results are read before the geometry is made: the database's work in reading a result then stands where
    // the geometry's buffers will be, and the peak of the build is the piece's own buffers.
    for (const TStepResultIndexer& indexer : AList) results.push_back(readResult(indexer));
    piece = CreateStressPointGeometryPiece(AFacade, AMesh, *transformer, ANodeCoordinates);
  }
  const TUniqueResultNames names = ANames ? *ANames : GetUniqueResultNames(AFacade, AStep, AList);
  // Takes the record by value, so each buffer is moved in and handed on to the piece. A result
  // that gave no buffer is skipped.
  const auto add = [&](TReadResult ARead) {
    if (ARead.Buffer)
      AddResult(*piece, false, std::move(ARead.Buffer), *ARead.Indexer, names.at(*ARead.Indexer), ARead.Components,
                UnitsOf(AUnits, ARead.Indexer->ResultVariable));
  };
  // Over a kept geometry (freed once encoded) each result is read and added in turn.
  if (ownTransformer)
    for (TReadResult& read : results) add(std::move(read));
  else
    for (const TStepResultIndexer& indexer : AList) add(readResult(indexer));
  // The same split as for nodal pieces: names are made for an own geometry and taken over from a
  // kept one.
  if (ownTransformer) AddMeshEntityNameArray(*transformer, *piece);
  else piece->AddCellArraysOfSharedGeometry();
  return piece;
}

}  // namespace qvx
