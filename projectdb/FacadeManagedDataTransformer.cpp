/*
 * Turns the mesh entities handed to AddMeshEntity into the flat arrays of an unstructured grid:
 * points, cells, entity names and nodal results. The abstract base keeps the entity list and the
 * component counts per type, which size the arrays; the nodal base fills them through CellsOf,
 * which checks one entity's data and flattens its cells. Two variants decide what a point is: a
 * mesh node shared by its neighbours, or an own point for each node of each cell. Entities are
 * added first, and with separate nodes the coordinates must be made before any result is copied.
 */
#include "projectdb/FacadeManagedDataTransformer.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <thread>
#include <type_traits>
#include <unordered_map>

#include "core/QvxLogging.h"
#include "runtime/Format.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMDMeshEntityResultData.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOMeshEntityResult.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/FacadeManagedDataView.h"
#include "projectdb/FacadeManagedDataWithInitializer.h"
#include "projectdb/FacadeManagedObjectsContainer.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "projectdb/SQLiteApi_Abstract.h"

namespace qvx {

using namespace TProjectDB;

namespace facade_managed_data_transformer {

using TOwned = TDataOwningStrategy_OwnedUntyped;

std::uint64_t* UInt64s(TDataOwningStrategy& AArray) { return static_cast<std::uint64_t*>(AArray.Data()); }

// The default value as an element of type T, converted the way the result
// tables say (reals narrowed, integers cut to their low bits).
template <class T>
T ConvertDefault(const TTransformerDefaultValue& AValue) {
  // T is fixed by the caller and the held type by the handler, so the visit compiles one
  // conversion for each possible pair and picks it at run time.
  return std::visit(
      [](const auto& AHeld) -> T {
        using H = std::decay_t<decltype(AHeld)>;
        // An empty default has no value to convert, so it is refused rather than read as zero.
        if constexpr (std::is_same_v<H, std::monostate>) {
          throw EConvertError("The default value of the target handler is empty.");
        } else if constexpr (std::is_floating_point_v<H> && std::is_integral_v<T>) {
          // A real default for an integer array is refused, not truncated: 0.5 asked for as a
          // 32-bit integer raises. The opposite direction, an integer default for a real array,
          // takes the cast below.
          throw EConvertError("The default value of the target handler is no integer.");
        } else {
          // A wider integer keeps its low bits: 300 becomes 44 in an unsigned 8-bit array and -1
          // becomes 255.
          return static_cast<T>(AHeld);
        }
      },
      AValue);
}

// The array must hold at least ACount elements of T; nothing here checks it. CreateFilledArray
// sizes it from the same interpretation that selects T.
template <class T>
void FillWith(TDataOwningStrategy& AArray, std::uint64_t ACount, const TTransformerDefaultValue& AValue) {
  // Converted once before the fill, so a default that does not fit the type raises even when
  // ACount is 0.
  const T value = ConvertDefault<T>(AValue);
  std::fill_n(static_cast<T*>(AArray.Data()), ACount, value);
}

// Fewer points are gathered on the calling thread alone.
constexpr std::uint64_t PointsPerThread = std::uint64_t{1} << 18;

// ABody(begin, end) over ranges that cover [0, ACount), on several threads once each has at least AMinimumPerThread
// items. The error raised is the one a run in order would raise: that of the first range that failed.
void ForRanges(std::uint64_t ACount, std::uint64_t AMinimumPerThread,
               const std::function<void(std::uint64_t, std::uint64_t)>& ABody) {
  // hardware_concurrency may return 0 when the number is not known, hence the lower bound of 1.
  const std::uint64_t hardware = std::max(1u, std::thread::hardware_concurrency());
  // Rounded down, so each thread has at least its minimum share, with a cap of 16. With a minimum
  // of 262144, 600000 items give 2 threads if the machine has them, and 500000 items give 1.
  const std::uint64_t threads =
      std::min<std::uint64_t>({hardware, 16, ACount / std::max<std::uint64_t>(1, AMinimumPerThread)});
  // One share needs no thread. ABody is not called for an empty range, so callers may divide by
  // quantities that are zero only when ACount is zero.
  if (threads < 2) {
    if (ACount != 0) ABody(0, ACount);
    return;
  }
  // Rounded up so that the ranges reach ACount. 5 items on 4 threads give 2 per range: [0,2),
  // [2,4), [4,5), and a fourth range that would begin at 6 and is skipped by the begin < end test.
  const std::uint64_t per = (ACount + threads - 1) / threads;
  // One slot per range: each is written by the one thread that runs the range and read after the
  // joins, so no lock is needed.
  std::vector<std::exception_ptr> failures(threads);
  const auto run = [&](std::uint64_t ARange) {
    try {
      const std::uint64_t begin = ARange * per, end = std::min(ACount, begin + per);
      if (begin < end) ABody(begin, end);
    } catch (...) {
      // An exception that left a thread's function would end the process, so it is parked here and
      // raised again on the calling thread.
      failures[ARange] = std::current_exception();
    }
  };
  std::vector<std::thread> workers;
  // Range 0 is kept for the calling thread. The counter grows only after a thread was made, so on
  // a failed start it names the first range that has no thread.
  std::uint64_t started = 1;
  try {
    for (; started < threads; ++started) workers.emplace_back(run, started);
  } catch (...) {
    // No thread to spare: the ranges left run here.
  }
  // Nothing can be thrown out of run, so the joins below are reached even when ABody fails on this
  // thread.
  run(0);
  for (std::uint64_t range = started; range < threads; ++range) run(range);
  // Every worker is joined before the failures are read or raised: the workers use locals of this
  // call by reference, and destroying a joinable std::thread ends the process.
  for (std::thread& worker : workers) worker.join();
  // Ranges ascend and each stops at its first error, so the lowest filled slot holds the error
  // that comes first in item order, whichever thread failed first in time.
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace facade_managed_data_transformer

std::string EntityText(const TFMOMeshEntity& AEntity) {
  return Format("Mesh entity (id=%d, name \"%s\")", {FMOIdOf(&AEntity), AEntity.Name()});
}

using namespace facade_managed_data_transformer;

// A placeholder has neither layout, size nor type of its own, so callers cannot filter it by
// these; its values come from CreateCustomDerivedResult. All four conditions must hold, or the
// result is treated as a stored one.
bool IsDerivedResultPlaceholder(const TFMOMeshEntityResult& AResult) {
  return AResult.DataLayout() == dlNone && AResult.Creator() == crDerivedResultsGenerator &&
         AResult.ComponentSize() == 0 && AResult.DataInterpretation() == diNone;
}

namespace facade_managed_data_transformer {

// The database announces a derived result for every variable an entity
// stores; asked in the layout of a stored result of the entity, it hands out
// that stored result's values again. Such a twin is dropped and its stored
// result read once, at the later of the two places in the identifier order:
// every copy of one entity writes the same values to the same points, so the
// value kept at a point shared with other entities stays what it was.
std::vector<TFMOMeshEntityResult*> WithoutDerivedTwins(const std::vector<TFMOMeshEntityResult*>& AResults,
                                                       TDataLayout ADerivedLayout) {
  struct TTwins {
    std::size_t Stored = 0;  // the entity's last stored result in the derived layout
    std::size_t Last = 0;    // where it is read: the later of it and its derived twins
    bool HasDerived = false;
  };
  std::unordered_map<const TFMOMeshEntity*, TTwins> twins;
  // First pass: a later stored result of the same entity replaces the earlier one, so Stored ends
  // at the last. The earlier ones are not lost; the final pass keeps them at their own places.
  for (std::size_t i = 0; i < AResults.size(); ++i)
    if (!IsDerivedResultPlaceholder(*AResults[i]) && AResults[i]->DataLayout() == ADerivedLayout)
      twins[AResults[i]->MeshEntity()] = {i, i, false};
  if (twins.empty()) return AResults;
  // A separate pass, because a placeholder may stand before its stored result. Entities without a
  // stored result in the derived layout keep their placeholders.
  for (std::size_t i = 0; i < AResults.size(); ++i) {
    if (!IsDerivedResultPlaceholder(*AResults[i])) continue;
    const auto it = twins.find(AResults[i]->MeshEntity());
    if (it == twins.end()) continue;
    it->second.HasDerived = true;
    it->second.Last = std::max(it->second.Last, i);
  }
  std::vector<TFMOMeshEntityResult*> results;
  results.reserve(AResults.size());
  for (std::size_t i = 0; i < AResults.size(); ++i) {
    const auto it = twins.find(AResults[i]->MeshEntity());
    if (it == twins.end() || !it->second.HasDerived) {
      results.push_back(AResults[i]);
      continue;
    }
    // With the list stored S, other entity's X, placeholder of S, Stored is 0 and Last is 2, and
    // the outcome is X, S. With the placeholder in front of S, Last is the place of S itself and
    // the placeholder just disappears.
    const TTwins& entity = it->second;
    if (i == entity.Last) results.push_back(AResults[entity.Stored]);
    else if (i != entity.Stored && !IsDerivedResultPlaceholder(*AResults[i])) results.push_back(AResults[i]);
  }
  return results;
}

}  // namespace facade_managed_data_transformer

// Array sizes are computed with this and CheckedAdd, so that a product beyond 64 bits raises
// instead of wrapping to a small number and giving a buffer too short for the loops that fill it.
std::uint64_t CheckedMul(std::uint64_t A, std::uint64_t B) {
  std::uint64_t product = 0;
  if (__builtin_mul_overflow(A, B, &product)) throw EIntOverflow("Integer overflow");
  return product;
}

std::uint64_t CheckedAdd(std::uint64_t A, std::uint64_t B) {
  std::uint64_t sum = 0;
  if (__builtin_add_overflow(A, B, &sum)) throw EIntOverflow("Integer overflow");
  return sum;
}

// --- the common base ---

TFacadeManagedDataTransformer_Abstract::TFacadeManagedDataTransformer_Abstract(
    std::unique_ptr<TTransformerTargetHandler_Abstract> ATargetHandler)
    : FTargetHandler(std::move(ATargetHandler)) {
  // Tests the member, since the parameter has been moved from by now. The other methods use
  // FTargetHandler without a null check.
  if (!FTargetHandler) throw EArgumentNilException("A transformer needs a target handler.");
}

TFacadeManagedDataTransformer_Abstract::~TFacadeManagedDataTransformer_Abstract() = default;

// Keeps two records in step: the entity list, which gives the order of the arrays, and one
// component count per type. Two entities of the same type with 3 and 4 components give one entry
// of 7. An entity given twice is counted and listed twice.
void TFacadeManagedDataTransformer_Abstract::AddMeshEntity(TFMOMeshEntity* AMeshEntity) {
  if (!AMeshEntity) throw EArgumentNilException("No mesh entity given.");
  const TFMOMeshComponentType* type = AMeshEntity->MeshComponentType();
  if (!type) throw EFacadeManagedDataTransformer(EntityText(*AMeshEntity) + " has no mesh component type.");
  auto it = std::find_if(FComponentCountsPerType.begin(), FComponentCountsPerType.end(),
                         [type](const auto& AEntry) { return AEntry.first == type; });
  if (it == FComponentCountsPerType.end()) {
    FComponentCountsPerType.emplace_back(type, 0);
    it = std::prev(FComponentCountsPerType.end());
  }
  // The checked sum comes before the entity is listed, so an overflow leaves the list and the
  // counts without it.
  it->second = CheckedAdd(it->second, AMeshEntity->ComponentCount());
  FMeshEntities.push_back(AMeshEntity);
}

// Writes each entity's name once per cell, each ended by a NUL, in the order of the cells: an
// entity "Top" with 2 cells gives Top, NUL, Top, NUL, 8 bytes. A first pass checks and adds up the
// sizes, so the array is allocated once.
std::unique_ptr<TDataOwningStrategy> TFacadeManagedDataTransformer_Abstract::CreateMeshEntityNameBLOB() {
  constexpr std::uint64_t MaxBytes = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  struct TEntry {
    std::string_view Name;
    std::uint64_t Cells;
  };
  std::vector<TEntry> entries;
  entries.reserve(FMeshEntities.size());
  std::uint64_t total = 0;
  for (const TFMOMeshEntity* entity : FMeshEntities) {
    const std::uint64_t cells = CheckedMul(
        GetCellCountPerComponent(entity->Mesh() ? entity->Mesh()->Dimension() : 0, *entity->MeshComponentType()),
        entity->ComponentCount());
    // Each cell takes at least the byte of its NUL, so more cells than the byte limit can never
    // fit.
    if (cells > MaxBytes) throw ERangeError("Range check error");
    std::string_view name = entity->Name();
    // The NUL is the separator: one inside a name would split it in two and shift the names of all
    // later cells. Without a NUL, find returns npos and the whole name stays.
    name = name.substr(0, name.find('\0'));
    total = CheckedAdd(total, CheckedMul(name.size() + 1, cells));
    // Tested after each entity, so the blob never passes 2147483647 bytes, the largest signed
    // 32-bit size.
    if (total > MaxBytes) throw EIntOverflow("Integer overflow");
    entries.push_back({name, cells});
  }
  auto names = std::make_unique<TOwned>(total, true);
  auto* out = static_cast<char*>(names->Data());
  for (const TEntry& entry : entries)
    for (std::uint64_t i = 0; i < entry.Cells; ++i) {
      std::memcpy(out, entry.Name.data(), entry.Name.size());
      out += entry.Name.size() + 1;  // the NUL is already there
    }
  return names;
}

std::vector<TFMOMeshEntityResult*> TFacadeManagedDataTransformer_Abstract::CollectResults(
    TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep,
    const std::function<bool(const TFMOMeshEntityResult&)>& AAccept) const {
  std::vector<TFMOMeshEntityResult*> results;
  for (TFMOMeshEntity* entity : FMeshEntities)
    for (TFMOMeshEntityResult* result : AFacade.EnumerateMeshEntityResultsOfMeshEntityInStep(AStep, entity))
      if (AAccept(*result)) results.push_back(result);
  // Later results overwrite earlier ones where they share a point, so the order must not depend on
  // how the entities were added or enumerated.
  std::sort(results.begin(), results.end(),
            [](const TFMOMeshEntityResult* A, const TFMOMeshEntityResult* B) { return FMOIdOf(A) < FMOIdOf(B); });
  // An entity that was added twice brings its results twice; sorting has put the equal pointers
  // side by side, as unique needs.
  results.erase(std::unique(results.begin(), results.end()), results.end());
  return results;
}

std::unique_ptr<TDataOwningStrategy> TFacadeManagedDataTransformer_Abstract::CreateFilledArray(
    std::uint64_t ACount, TDataInterpretation ADataInterpretation, const TTransformerDefaultValue& ADefault) {
  const std::uint64_t width = ResultValueWidth<EFacadeManagedDataTransformer>(ADataInterpretation);
  // Not asked to be zeroed, as the fill below writes each element.
  auto array = std::make_unique<TOwned>(CheckedMul(ACount, width), false);
  switch (ADataInterpretation) {
    case diFloat: FillWith<float>(*array, ACount, ADefault); break;
    case diDouble: FillWith<double>(*array, ACount, ADefault); break;
    case diUnsignedInt8: FillWith<std::uint8_t>(*array, ACount, ADefault); break;
    case diSignedInt8: FillWith<std::int8_t>(*array, ACount, ADefault); break;
    case diUnsignedInt16: FillWith<std::uint16_t>(*array, ACount, ADefault); break;
    case diSignedInt16: FillWith<std::int16_t>(*array, ACount, ADefault); break;
    case diUnsignedInt32: FillWith<std::uint32_t>(*array, ACount, ADefault); break;
    case diSignedInt32: FillWith<std::int32_t>(*array, ACount, ADefault); break;
    case diUnsignedInt64: FillWith<std::uint64_t>(*array, ACount, ADefault); break;
    case diSignedInt64: FillWith<std::int64_t>(*array, ACount, ADefault); break;
    default: break;
  }
  return array;
}

// --- the nodal base ---

TFacadeManagedDataNodalTransformer_Base::TFacadeManagedDataNodalTransformer_Base(
    std::uint64_t AMeshNodeCount, std::unique_ptr<TTransformerTargetHandler_Abstract> ATargetHandler)
    : TFacadeManagedDataTransformer_Abstract(std::move(ATargetHandler)), FMeshNodeCount(AMeshNodeCount) {}

TFacadeManagedDataNodalTransformer_Base::~TFacadeManagedDataNodalTransformer_Base() = default;

// The mesh dimension plays no part here, which is why CreateNodalConnectivityBLOBs can pass 0 for
// it. The view is made for this call and not taken from the cache of GetView.
std::uint64_t TFacadeManagedDataNodalTransformer_Base::GetCellCountPerComponent(
    std::int32_t, const TFMOMeshComponentType& AMeshComponentType) {
  return FTargetHandler->CreateViewFor(AMeshComponentType, 0)->PrimitiveCount();
}

const TFacadeManagedDataView& TFacadeManagedDataNodalTransformer_Base::GetView(
    const TFMOMeshComponentType& AMeshComponentType, std::int32_t AResultComponentSize) {
  // The key is the component type alone, so the result component size matters in the first call
  // for a type and is ignored afterwards. CellsOf passes 0. The view stays owned by the cache, and
  // TEntityCells points to it.
  auto& view = FViews[&AMeshComponentType];
  if (!view) view = FTargetHandler->CreateViewFor(AMeshComponentType, AResultComponentSize);
  return *view;
}

// Brings together what the array loops need of one entity: the cells of a component as positions
// among its source nodes, and the stored node numbers of all components. The checks here let those
// loops index without tests of their own for the length of the component data.
TFacadeManagedDataNodalTransformer_Base::TEntityCells TFacadeManagedDataNodalTransformer_Base::CellsOf(
    TProjectDBFacade_Abstract& AFacade, TFMOMeshEntity* AEntity) {
  const TFMOMeshComponentType& type = *AEntity->MeshComponentType();
  TEntityCells cells;
  cells.Entity = AEntity;
  const TFacadeManagedDataView& view = GetView(type, 0);
  cells.View = &view;
  cells.ComponentCount = AEntity->ComponentCount();
  cells.SourceNodeCount = static_cast<std::uint64_t>(std::max(view.SourceNodeCount(), 0));
  const std::uint64_t primitives = view.PrimitiveCount();
  // Without primitives the nodes per cell are 0 and neither the node count of a primitive nor a
  // type code is asked for.
  cells.NodesPerCell = primitives ? static_cast<std::uint64_t>(view.NodeCountPerPrimitive()) : 0;
  // The arrays are sized by the handler's count but filled by walking the view's cells. Were the
  // two to differ, the loops would write past the end or leave entries unfilled.
  if (FTargetHandler->GetNodeCountFor(type) != primitives * cells.NodesPerCell)
    throw EFacadeManagedDataNodalTransformer(
        Format("Mesh component type (id=%d): the target handler counts %d nodes per component, its cells hold %d.",
               {FMOIdOf(&type), FTargetHandler->GetNodeCountFor(type), primitives * cells.NodesPerCell}));
  // Flattened cell by cell: node k of cell p is at p * NodesPerCell + k. A four-node component
  // drawn as two triangles may give 0 1 2 0 2 3, six positions over four source nodes.
  cells.CellPositions.resize(primitives * cells.NodesPerCell);
  for (std::uint64_t p = 0; p < primitives; ++p)
    for (std::uint64_t k = 0; k < cells.NodesPerCell; ++k)
      cells.CellPositions[p * cells.NodesPerCell + k] = view.GetNodeIndexInPrimitive(p, k);
  cells.TypeCode = primitives ? FTargetHandler->GetTypeOrdinalFor(type) : 0;

  const std::shared_ptr<TFMDMeshEntityComponentData> data = AFacade.GetMeshEntityComponentData(AEntity);
  const TDataOwningStrategy* strategy = data ? data->DataOwningStrategy() : nullptr;
  // Missing data count as 0 node numbers, which passes only when the entity needs none.
  const std::uint64_t stored = strategy ? strategy->Size() / sizeof(std::uint64_t) : 0;
  const std::uint64_t expected = CheckedMul(cells.ComponentCount, cells.SourceNodeCount);
  // The remainder is tested too: 20 bytes hold 2 whole numbers and 4 stray bytes, and are refused
  // even where 2 numbers are expected.
  if (stored != expected || (strategy && strategy->Size() % sizeof(std::uint64_t) != 0))
    throw EFacadeManagedDataNodalTransformer(
        Format("%s: its component data hold %d node numbers, %d components of %d nodes need %d.",
               {EntityText(*AEntity), stored, cells.ComponentCount, cells.SourceNodeCount, expected}));
  cells.NodeNumbers = strategy ? static_cast<const std::uint64_t*>(strategy->Data()) : nullptr;
  // NodeNumbers points into this data without owning it; the shared pointer keeps the buffer alive
  // as long as the cells.
  cells.ComponentDataHolder = data;
  return cells;
}

// Stored node numbers start at 1, array indices at 0. In a mesh of 8 nodes, 1 gives 0 and 8 gives
// 7, while 9 is refused. 0 is refused as well, since the subtraction would wrap it to the largest
// 64-bit value.
std::uint64_t TFacadeManagedDataNodalTransformer_Base::NodeIndexOf(const TEntityCells& ACells,
                                                                   std::uint64_t AStoredNumber,
                                                                   std::uint64_t ANodeCount) {
  if (AStoredNumber == 0 || AStoredNumber > ANodeCount)
    throw EFacadeManagedDataNodalTransformer(Format("%s refers to node %d, the mesh has nodes 1 to %d.",
                                                    {EntityText(*ACells.Entity), AStoredNumber, ANodeCount}));
  return AStoredNumber - 1;
}

void TFacadeManagedDataNodalTransformer_Base::CreateNodalConnectivityBLOBs(
    TProjectDBFacade_Abstract& AFacade, std::unique_ptr<TDataOwningStrategy>& AConnectivity,
    std::unique_ptr<TDataOwningStrategy>& AOffsets, std::unique_ptr<TDataOwningStrategy>& ATypes) {
  // The sizes come from the handler's counts per type; CellsOf later checks for each entity that
  // its cells agree with them.
  const std::uint64_t entries = SumOverComponentTypes(
      [this](const TFMOMeshComponentType& AType) { return FTargetHandler->GetNodeCountFor(AType); });
  const std::uint64_t cellCount =
      SumOverComponentTypes([this](const TFMOMeshComponentType& AType) { return GetCellCountPerComponent(0, AType); });
  auto connectivity = std::make_unique<TOwned>(CheckedMul(entries, 8), true);
  auto offsets = std::make_unique<TOwned>(CheckedMul(cellCount, 8), true);
  auto types = std::make_unique<TOwned>(CheckedMul(cellCount, 8), true);
  std::uint64_t* c = UInt64s(*connectivity);
  std::uint64_t* o = UInt64s(*offsets);
  std::uint64_t* t = UInt64s(*types);
  // These counters run on across entities. nextPoint must not restart: with separate nodes it
  // numbers the points in the order in which CreateNodeCoordinates lays them out.
  std::uint64_t written = 0, cellsWritten = 0, end = 0, nextPoint = 0;
  for (TFMOMeshEntity* entity : FMeshEntities) {
    const TEntityCells cells = CellsOf(AFacade, entity);
    const std::uint64_t cellsPerComponent = cells.NodesPerCell ? cells.CellPositions.size() / cells.NodesPerCell : 0;
    for (std::uint64_t component = 0; component < cells.ComponentCount; ++component)
      for (std::uint64_t cell = 0; cell < cellsPerComponent; ++cell) {
        for (std::uint64_t k = 0; k < cells.NodesPerCell; ++k)
          c[written++] =
              NextPointIndex(cells, component, cells.CellPositions[cell * cells.NodesPerCell + k], nextPoint);
        end += cells.NodesPerCell;
        // Each offset is the end of its cell, with no leading 0: two triangles give 3 and 6.
        o[cellsWritten] = end;
        t[cellsWritten++] = cells.TypeCode;
      }
  }
  // Handed over last, so an error in any entity leaves all three of the caller's pointers as they
  // were.
  AConnectivity = std::move(connectivity);
  AOffsets = std::move(offsets);
  ATypes = std::move(types);
}

// Gathers the matching results in identifier order, drops derived twins, and copies each onto the
// points through the variant's CopyResult. Points that no result reaches keep the default value.
// Returns null when the interpretation has no width or no result yields values.
std::unique_ptr<TDataOwningStrategy> TFacadeManagedDataNodalTransformer_Base::CreateNodalResultBLOBs(
    TProjectDBFacade_Abstract& AFacade, TFMOStep* AStep, TResultVariable AResultVariable, std::uint64_t AComponentSize,
    TDataInterpretation ADataInterpretation, TDataLayout ADataLayout, std::uint64_t& ADerivedComponentSize) {
  // Set at once, so the early returns report the requested size; the full path replaces it at the
  // end.
  ADerivedComponentSize = AComponentSize;
  const TTransformerDefaultValue defaultValue = FTargetHandler->GetDefaultValue(ADataInterpretation);
  const std::uint64_t width = ResultValueWidth<EFacadeManagedDataNodalTransformer>(ADataInterpretation);
  if (width == 0) return nullptr;

  const std::vector<TFMOMeshEntityResult*> results =
      WithoutDerivedTwins(CollectResults(AFacade, AStep,
                                         [&](const TFMOMeshEntityResult& R) {
                                           if (R.ResultVariable() != AResultVariable) return false;
                                           // A placeholder is accepted on its variable alone; its
                                           // component size and type are compared later, once its
                                           // values have been derived.
                                           return IsDerivedResultPlaceholder(R) ||
                                                  (R.DataLayout() == dlNodal && R.ComponentSize() == AComponentSize &&
                                                   R.DataInterpretation() == ADataInterpretation);
                                         }),
                          DerivedLayout(ADataLayout));
  // A requested size of 0 leaves the size open: the first derived result with values sets it, and
  // later ones must match.
  std::uint64_t componentSize = AComponentSize;
  // One stored result whose values lie in the points' order already: its values, read once into a block that
  // becomes the array (no default-filled array and no copy).
  if (results.size() == 1 && !IsDerivedResultPlaceholder(*results.front()) && componentSize != 0 &&
      HoldsEveryPointInOrder(CellsOf(AFacade, results.front()->MeshEntity()))) {
    TFMOMeshEntityResult& only = *results.front();
    TOptional<TBlobValue> values;
    try {
      values = AFacade.CreateCustomDerivedResult(AResultVariable, only.MeshEntity(), AStep, only.DataLayout(), false);
    } catch (const ESQLiteApi&) {
      // Refused (a damaged file): the read of the result below says so, naming the result.
    }
    if (values.HasValue()) {
      // The block can stand as the array only if it has exactly one tuple per point with the
      // requested size and type: 100 points of 3 doubles need 2400 bytes. Anything else falls
      // through to the general path, which checks and reports.
      TBlobValue& value = values.GetValue();
      if (value.FDataOwningStrategy &&
          value.FDataOwningStrategy->Size() == CheckedMul(PointCount(), CheckedMul(componentSize, width)) &&
          value.FComponentSize == componentSize && value.FDataInterpretation == ADataInterpretation)
        return std::move(value.FDataOwningStrategy);
    }
  }
  // Made at the first source that passes its checks, so it stays null when all results are skipped
  // or empty.
  std::unique_ptr<TDataOwningStrategy> target;
  for (TFMOMeshEntityResult* result : results) {
    // One of the two holders owns the bytes that source points to, and both last until the end of
    // this round, after CopyResult.
    std::unique_ptr<TDataOwningStrategy> derivedSource;
    std::shared_ptr<TFMDMeshEntityResultData> storedSource;
    const TDataOwningStrategy* source = nullptr;
    if (IsDerivedResultPlaceholder(*result)) {
      TOptional<TBlobValue> derived = AFacade.CreateCustomDerivedResult(AResultVariable, result->MeshEntity(), AStep,
                                                                        DerivedLayout(ADataLayout), false);
      if (!derived.HasValue() || !derived.GetValue().FDataOwningStrategy) continue;
      TBlobValue& value = derived.GetValue();
      if (componentSize == 0 && !target) componentSize = value.FComponentSize;
      // Unlike a stored result of the wrong byte size, which raises, a derived result that does
      // not fit the request is logged and skipped, and the others are still used.
      if (value.FComponentSize != componentSize) {
        LogInfoFmt("Derived result %d on %s skipped: %d values per point where %d were asked.",
                   {static_cast<std::int32_t>(AResultVariable), EntityText(*result->MeshEntity()), value.FComponentSize,
                    componentSize});
        continue;
      }
      // Widening float to double is the one conversion made, as it loses nothing. Any other
      // difference in type skips the result.
      if (value.FDataInterpretation == diFloat && ADataInterpretation == diDouble) {
        const std::uint64_t count = value.FDataOwningStrategy->Size() / sizeof(float);
        auto widened = std::make_unique<TOwned>(CheckedMul(count, sizeof(double)), false);
        const auto* from = static_cast<const float*>(value.FDataOwningStrategy->Data());
        auto* to = static_cast<double*>(widened->Data());
        for (std::uint64_t i = 0; i < count; ++i) to[i] = from[i];
        derivedSource = std::move(widened);
      } else if (value.FDataInterpretation != ADataInterpretation) {
        LogInfoFmt(
            "Derived result %d on %s skipped: its values are of type %d where type %d was asked.",
            {static_cast<std::int32_t>(AResultVariable), EntityText(*result->MeshEntity()),
             static_cast<std::int32_t>(value.FDataInterpretation), static_cast<std::int32_t>(ADataInterpretation)});
        continue;
      } else {
        derivedSource = std::move(value.FDataOwningStrategy);
      }
      source = derivedSource.get();
    } else {
      storedSource = AFacade.CreateMeshEntityResultData(result);
      if (!storedSource || storedSource->IsEmpty()) continue;
      source = storedSource->DataOwningStrategy();
    }
    const TEntityCells cells = CellsOf(AFacade, result->MeshEntity());
    const std::uint64_t valueBytes = CheckedMul(componentSize, width);
    // Sources hold one tuple per source node of each component, not per point: 10 components of 4
    // nodes with 3 doubles each need 960 bytes. CopyResult relies on this and does no range test
    // on the source.
    const std::uint64_t expected = CheckedMul(CheckedMul(cells.ComponentCount, cells.SourceNodeCount), valueBytes);
    if (source->Size() != expected)
      throw EFacadeManagedDataNodalTransformer(Format("Result (id=%d) size does not match mesh entity (id=%d) size. ",
                                                      {FMOIdOf(result), FMOIdOf(result->MeshEntity())}));
    // The fill happens once; later results write over it and over each other, so at a shared point
    // the highest identifier wins.
    if (!target) target = CreateFilledArray(CheckedMul(PointCount(), componentSize), ADataInterpretation, defaultValue);
    CopyResult(cells, *result, static_cast<const std::uint8_t*>(source->Data()), valueBytes,
               static_cast<std::uint8_t*>(target->Data()));
  }
  ADerivedComponentSize = componentSize;
  return target;
}

// --- common nodes ---

std::unique_ptr<TDataOwningStrategy> TFacadeManagedDataNodalTransformer_CommonNodes::CreateNodeCoordinates(
    TProjectDBFacade_Abstract&, const TFMDNodeCoordinates& ANodeCoordinates, std::int32_t AMeshDimension) {
  // Always 3 coordinates per point, zeroed beforehand, so a node (1.5, 2) of a plane mesh becomes
  // (1.5, 2, 0).
  auto points = std::make_unique<TOwned>(CheckedMul(FMeshNodeCount, 3 * sizeof(double)), true);
  // Returns before the dimension is tested, so a mesh without nodes is accepted with any
  // dimension.
  if (FMeshNodeCount == 0) return points;
  if (AMeshDimension != 2 && AMeshDimension != 3)
    throw EFacadeManagedDataNodalTransformer(Format("Unhandled mesh dimension: %d", {AMeshDimension}));
  const TDataOwningStrategy* strategy = TFMDNodeCoordinatesWithInitializer::OwningStrategyOf(&ANodeCoordinates);
  const std::uint64_t dimension = static_cast<std::uint64_t>(AMeshDimension);
  // Missing coordinates count as 0 nodes and fail the next test, as the mesh has at least one
  // here; the strategy is therefore not null where it is read. Surplus nodes are ignored.
  const std::uint64_t available = strategy ? strategy->Size() / (dimension * sizeof(double)) : 0;
  if (available < FMeshNodeCount)
    throw EFacadeManagedDataNodalTransformer(
        Format("The node coordinates hold %d nodes, the mesh has %d.", {available, FMeshNodeCount}));
  const auto* from = static_cast<const double*>(strategy->Data());
  auto* to = static_cast<double*>(points->Data());
  for (std::uint64_t i = 0; i < FMeshNodeCount; ++i, to += 3, from += dimension)
    for (std::uint64_t d = 0; d < dimension; ++d) to[d] = from[d];
  return points;
}

std::uint64_t TFacadeManagedDataNodalTransformer_CommonNodes::NextPointIndex(const TEntityCells& ACells,
                                                                             std::uint64_t AComponent,
                                                                             std::uint64_t APosition,
                                                                             std::uint64_t&) const {
  // The point is the mesh node itself, so cells that meet at a node refer to the same index and
  // the running counter is left alone.
  return NodeIndexOf(ACells, ACells.NodeNumbers[AComponent * ACells.SourceNodeCount + APosition], FMeshNodeCount);
}

void TFacadeManagedDataNodalTransformer_CommonNodes::CopyResult(const TEntityCells& ACells, const TFMOMeshEntityResult&,
                                                                const std::uint8_t* ASource, std::uint64_t AValueBytes,
                                                                std::uint8_t* ATarget) {
  // This product passed CheckedMul in CellsOf, so it cannot overflow here.
  const std::uint64_t count = ACells.ComponentCount * ACells.SourceNodeCount;
  for (std::uint64_t j = 0; j < count; ++j) {
    const std::uint64_t node = NodeIndexOf(ACells, ACells.NodeNumbers[j], FMeshNodeCount);
    // A node used by several components is written once for each, and the last component's value
    // stays.
    std::memcpy(ATarget + node * AValueBytes, ASource + j * AValueBytes, AValueBytes);
  }
}

// --- separate nodes ---

void TFacadeManagedDataNodalTransformer_SeparateNodes::AddMeshEntity(TFMOMeshEntity* AMeshEntity) {
  // The base call comes first: it refuses a null entity and one without a component type, both of
  // which are used right after.
  TFacadeManagedDataNodalTransformer_Base::AddMeshEntity(AMeshEntity);
  // Nodes are not shared, so 5 components of 4 nodes add 20 points even where they touch.
  FNewNodeCount = CheckedAdd(
      FNewNodeCount,
      CheckedMul(FTargetHandler->GetNodeCountFor(*AMeshEntity->MeshComponentType()), AMeshEntity->ComponentCount()));
}

std::unique_ptr<TDataOwningStrategy> TFacadeManagedDataNodalTransformer_SeparateNodes::CreateNodeCoordinates(
    TProjectDBFacade_Abstract& AFacade, const TFMDNodeCoordinates& ANodeCoordinates, std::int32_t AMeshDimension) {
  auto points = std::make_unique<TOwned>(CheckedMul(FNewNodeCount, 3 * sizeof(double)), true);
  if (FNewNodeCount != 0 && AMeshDimension != 2 && AMeshDimension != 3)
    throw EFacadeManagedDataNodalTransformer(Format("Unhandled mesh dimension: %d", {AMeshDimension}));
  const TDataOwningStrategy* strategy = TFMDNodeCoordinatesWithInitializer::OwningStrategyOf(&ANodeCoordinates);
  // The lower bound of 1 avoids a division by zero: without points, a dimension of 0 gets past the
  // test above.
  const std::uint64_t dimension = static_cast<std::uint64_t>(std::max(AMeshDimension, 1));
  const std::uint64_t available = strategy ? strategy->Size() / (dimension * sizeof(double)) : 0;
  const auto* from = strategy ? static_cast<const double*>(strategy->Data()) : nullptr;
  auto* out = static_cast<double*>(points->Data());
  std::uint64_t start = 0;
  for (TFMOMeshEntity* entity : FMeshEntities) {
    const TEntityCells cells = CellsOf(AFacade, entity);
    // Records where the entity's points begin; CopyResult and HoldsEveryPointInOrder look it up.
    // The entry stays for the life of the transformer, so a second call, or an entity added twice,
    // raises here.
    if (!FMeshEntityComponentNodalStartIndex.emplace(entity, start).second)
      throw EFacadeManagedDataNodalTransformer(EntityText(*entity) + " has its points already.");
    // If this is 0, count is 0 too and ForRanges never runs the body, which divides by it.
    const std::uint64_t perComponent = cells.CellPositions.size();
    const std::uint64_t count = cells.ComponentCount * perComponent;
    double* const first = out + start * 3;
    // The entity's points are gathered in ranges on several threads: each point is written once.
    ForRanges(count, PointsPerThread, [&](std::uint64_t ABegin, std::uint64_t AEnd) {
      // A range may begin inside a component: with 4 points per component, point 10 is component
      // 2, position 2. From there the two counters are stepped along, which spares a division per
      // point.
      std::uint64_t component = ABegin / perComponent, k = ABegin % perComponent;
      double* to = first + ABegin * 3;
      for (std::uint64_t i = ABegin; i < AEnd; ++i, to += 3) {
        // Two lookups: the cell position selects a source node of the component, and the number
        // stored there selects the mesh node, checked against the coordinates at hand.
        const std::uint64_t node = NodeIndexOf(
            cells, cells.NodeNumbers[component * cells.SourceNodeCount + cells.CellPositions[k]], available);
        for (std::uint64_t d = 0; d < dimension; ++d) to[d] = from[node * dimension + d];
        if (++k == perComponent) {
          k = 0;
          ++component;
        }
      }
    });
    start += count;
  }
  return points;
}

// True when the stored values already lie as the point array does, which lets
// CreateNodalResultBLOBs take over the block unchanged. The entity must start at point 0, supply
// all points, and use its source nodes once each in order: positions 0 1 2 3 qualify, 0 1 2 0 2 3
// do not.
bool TFacadeManagedDataNodalTransformer_SeparateNodes::HoldsEveryPointInOrder(const TEntityCells& ACells) const {
  const auto it = FMeshEntityComponentNodalStartIndex.find(ACells.Entity);
  // Before the coordinates are made there is no entry and the answer is false; the general path
  // then raises in CopyResult.
  if (it == FMeshEntityComponentNodalStartIndex.end() || it->second != 0) return false;
  if (ACells.CellPositions.size() != ACells.SourceNodeCount ||
      ACells.ComponentCount * ACells.SourceNodeCount != FNewNodeCount)
    return false;
  for (std::uint64_t k = 0; k < ACells.CellPositions.size(); ++k)
    if (ACells.CellPositions[k] != k) return false;
  return true;
}

std::uint64_t TFacadeManagedDataNodalTransformer_SeparateNodes::NextPointIndex(const TEntityCells&, std::uint64_t,
                                                                               std::uint64_t,
                                                                               std::uint64_t& ANextPoint) const {
  // Points are numbered 0, 1, 2 and so on. This matches the coordinates because both walk the
  // entities, their components and the cell positions in the same order.
  return ANextPoint++;
}

// Spreads the values from source nodes to points: a source node that appears in several cells of
// its component is copied to each of its points. No point is written twice by one result.
void TFacadeManagedDataNodalTransformer_SeparateNodes::CopyResult(const TEntityCells& ACells,
                                                                  const TFMOMeshEntityResult& AResult,
                                                                  const std::uint8_t* ASource,
                                                                  std::uint64_t AValueBytes, std::uint8_t* ATarget) {
  const auto it = FMeshEntityComponentNodalStartIndex.find(ACells.Entity);
  if (it == FMeshEntityComponentNodalStartIndex.end())
    throw EFacadeManagedDataNodalTransformer(
        Format("Result (id=%d): %s has no points yet; the node coordinates are made first.",
               {FMOIdOf(&AResult), EntityText(*ACells.Entity)}));
  std::uint64_t point = it->second;
  for (std::uint64_t component = 0; component < ACells.ComponentCount; ++component)
    for (const std::uint64_t position : ACells.CellPositions) {
      // The source is ordered by component, then source node: with 4 source nodes, component 2 and
      // position 3 read tuple 11.
      const std::uint64_t tuple = component * ACells.SourceNodeCount + position;
      std::memcpy(ATarget + point * AValueBytes, ASource + tuple * AValueBytes, AValueBytes);
      ++point;
    }
}

}  // namespace qvx
