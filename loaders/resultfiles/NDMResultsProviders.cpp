/*
 * Answers single result values of structures and clusters, either from the project database or
 * through the data model's callbacks. A structure's result type is first translated to a contour
 * type: with one, the node is looked up and the registered callback delivers the value; without
 * one, the request goes to the database route. That route builds a query in PrepareQuery, has the
 * installed services answer it, and reports whatever is missing as NaN. The services pointer is
 * shared by all threads through an atomic, while the node index that speeds up lookups belongs to
 * each thread.
 */
#include "loaders/resultfiles/NDMResultsProviders.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "loaders/resultfiles/NDMResultValueServices.h"
#include "loaders/resultfiles/ResultVariableRegistry.h"
#include "loaders/resultfiles/StructureForcesContourTypeRegistry.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/NDMResultsProvider_Virtual.h"
#include "model/datamodel/Structure.h"
#include "runtime/Format.h"

namespace qvx {

namespace ndm_results_providers {

// Holds a plain pointer without ownership. Setting it releases and reading it acquires, so a
// thread that sees the pointer also sees the object behind it fully built.
std::atomic<INDMResultValueServices*>& Installed() {
  static std::atomic<INDMResultValueServices*> services{nullptr};
  return services;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TQvxPointRec NaNVector() { return {NaN, NaN, NaN}; }

// The dimension of the model that holds the structure's nodes.
std::int32_t DimensionOf(const TStructure* AStructure) {
  // The first node leads to the model the structure belongs to. A null or empty structure has no
  // node to ask, so the dimension then comes from the call without an argument.
  if (AStructure != nullptr && AStructure->Nodes().Count() > 0)
    return TNDMResultsProvider_Virtual::GetModelDimension(AStructure->FirstNode());
  return TNDMResultsProvider_Virtual::GetModelDimension();
}

// Builds the question, or answers none (and tells the tracker why, where the
// mapping or the element is missing).
std::optional<TMappedVariableQuery> PrepareQuery(INDMResultValueServices& AServices,
                                                 TProjectDB::TResultVariable AResultVariable,
                                                 TStructureType AStructureType, const TGUID& AGUID,
                                                 TProjectDB::TDataLayout ADataLayout, std::int32_t ARequestedSize,
                                                 std::int32_t AGlobalIndex, std::int32_t ADimension) {
  // Checked before anything else: with database results switched off, neither the tracker nor the
  // mesh entity lookup is touched, and so no reason is recorded.
  if (!AServices.UseNDMDatabaseForResults()) return std::nullopt;
  const TMappedVariable mapped =
      TResultVariableRegistry::GetMappedVariableFor(AResultVariable, AStructureType, ARequestedSize, ADimension);
  if (mapped.ResultVariable == TProjectDB::rvNone) {
    AServices.RecordNoMappedVariable();
    return std::nullopt;
  }
  // Looked up only once a mapping is known, because the lookup can raise when no database is
  // assigned and the tracker text below needs the mapped variable's name.
  TFMOMeshEntity* meshEntity = AServices.FindMeshEntity(AGUID);
  if (meshEntity == nullptr) {
    AServices.RecordNoMeshEntityFound(
        Format("Variable %s", {TProjectDB::GetResultVariableName(mapped.ResultVariable)}));
    return std::nullopt;
  }
  TMappedVariableQuery query;
  query.MappedVariable = mapped;
  query.MeshEntity = meshEntity;
  query.StructureType = AStructureType;
  query.DataLayout = ADataLayout;
  query.RequestedSize = ARequestedSize;
  query.GlobalResultIndex = AGlobalIndex;
  // A single place is asked for through the global index alone. ResultData is left null as well,
  // which means the values of the active project.
  query.LocalResultIndex = -1;
  return query;
}

// The first value of the variable, or ADefault.
double ReadScalar(TProjectDB::TResultVariable AResultVariable, TStructureType AStructureType, const TGUID& AGUID,
                  TProjectDB::TDataLayout ADataLayout, std::int32_t AGlobalIndex, std::int32_t ADimension,
                  double ADefault) {
  // Loaded once and used for the whole read, so that one value is not put together from two
  // different registrations.
  INDMResultValueServices* services = Installed().load(std::memory_order_acquire);
  if (services == nullptr) return ADefault;
  const auto query =
      PrepareQuery(*services, AResultVariable, AStructureType, AGUID, ADataLayout, 1, AGlobalIndex, ADimension);
  if (!query) return ADefault;
  std::int32_t actualSize = 0;
  const TOptional<std::vector<double>> values = services->GetResultDataFor(*query, actualSize);
  // An empty list is treated like no list, since front() on it would be undefined. The tracker is
  // not told from here in either case.
  if (!values.HasValue() || values.GetValue().empty()) return ADefault;
  return values.GetValue().front();
}

// As many components as the model has dimensions, the others NaN; all NaN when
// the database has fewer.
TQvxPointRec ReadVector(TProjectDB::TResultVariable AResultVariable, const TStructure* AStructure,
                        std::int32_t ANodeId) {
  TQvxPointRec result = NaNVector();
  INDMResultValueServices* services = Installed().load(std::memory_order_acquire);
  if (services == nullptr || AStructure == nullptr) return result;
  const std::int32_t dimension = DimensionOf(AStructure);
  // The dimension serves twice: as the number of components requested and as the dimension the
  // mapping is looked up for. The node number goes in as the global index.
  const auto query = PrepareQuery(*services, AResultVariable, AStructure->StructureType(), AStructure->NDM_GUID(),
                                  TProjectDB::dlNodal, dimension, ANodeId, dimension);
  if (!query) return result;
  std::int32_t actualSize = 0;
  const TOptional<std::vector<double>> values = services->GetResultDataFor(*query, actualSize);
  // Both the size per value and the length of the list must cover the dimension before v is
  // indexed. In 2D, values 0.1 and 0.2 give (0.1, 0.2, NaN); in 3D, an actual size of 2 gives NaN
  // in all three, not a partly filled vector.
  if (!values.HasValue() || actualSize < dimension || values.GetValue().size() < static_cast<std::size_t>(dimension))
    return result;
  const std::vector<double>& v = values.GetValue();
  result.X = v[0];
  result.Y = v[1];
  if (dimension == 3) result.Z = v[2];
  return result;
}

double ReadStructureScalar(TProjectDB::TResultVariable AResultVariable, const TStructure* AStructure,
                           std::int32_t ANodeId) {
  if (AStructure == nullptr) return NaN;
  return ReadScalar(AResultVariable, AStructure->StructureType(), AStructure->NDM_GUID(), TProjectDB::dlNodal, ANodeId,
                    DimensionOf(AStructure), NaN);
}

// A value the database does not hold for the cluster is none (NaN), as a structure's: never a volume of 0.
double ReadCluster(TProjectDB::TResultVariable AResultVariable, const TCluster* ACluster) {
  // Clusters are read as soil with one value for the whole mesh entity, hence the global index 0.
  // The dimension is taken without a node, as a cluster offers none here.
  if (ACluster == nullptr) return NaN;
  return ReadScalar(AResultVariable, TStructureType::fsSoil, ACluster->NDM_GUID(), TProjectDB::dlMeshEntity, 0,
                    TNDMResultsProvider_Virtual::GetModelDimension(), NaN);
}

// Views read every node of a structure in turn, so a long structure is indexed
// once (per thread, for the structure read last) instead of searched per read.
// The index is checked against the node it names, so a structure that changed
// or another one at the same address is indexed anew.
constexpr int IndexedNodeCount = 32;

// Structure is only compared, never followed, so it may outlive the structure it was taken from.
// FirstIndexOfID maps a node number to its position in the list.
struct TNodeIndex {
  const TStructure* Structure = nullptr;
  int Count = 0;
  std::unordered_map<std::int32_t, int> FirstIndexOfID;
};

int SearchNode(const TStructureNodeList& ANodes, std::int32_t ANodeId) {
  for (int i = 0; i < ANodes.Count(); ++i)
    if (ANodes[i].ID() == ANodeId) return i;
  return -1;
}

// The first position of node ANodeId in the structure's nodes; -1 when it has none.
int IndexOfNode(const TStructure* AStructure, std::int32_t ANodeId) {
  const TStructureNodeList& nodes = AStructure->Nodes();
  // Below 32 nodes a plain search is used, which also leaves the thread's index for a longer
  // structure in place.
  if (nodes.Count() < IndexedNodeCount) return SearchNode(nodes, ANodeId);
  thread_local TNodeIndex index;
  const auto lookup = [&]() -> int {
    const auto it = index.FirstIndexOfID.find(ANodeId);
    return it == index.FirstIndexOfID.end() ? -1 : it->second;
  };
  // Equal counts also keep the stored positions within the list: each is below index.Count, so
  // nodes[found] is valid even if the nodes themselves were changed.
  if (index.Structure == AStructure && index.Count == nodes.Count()) {
    const int found = lookup();
    if (found >= 0 && nodes[found].ID() == ANodeId) return found;
  }
  // Reached for another structure, a changed one, or a number the index does not know. The last
  // case rebuilds too, so that -1 is answered only from freshly read nodes.
  index.Structure = AStructure;
  index.Count = nodes.Count();
  index.FirstIndexOfID.clear();
  index.FirstIndexOfID.reserve(static_cast<std::size_t>(nodes.Count()));
  // emplace leaves an existing entry alone, so of several nodes with the same number the first
  // position counts, as in SearchNode.
  for (int i = 0; i < nodes.Count(); ++i) index.FirstIndexOfID.emplace(nodes[i].ID(), i);
  return lookup();
}

// The node of the structure whose number is ANodeId, after making sure that the
// structure's model answers structure-node values.
TNode StructureNode(TStructure* AStructure, std::int32_t ANodeId, const char* AMissingCallbackMessage) {
  // A null structure and one without nodes have no node list to check, and they raise the same
  // message as a model without callbacks. An unknown node number raises its own message further
  // down.
  const TNodeList* nodes =
      AStructure != nullptr && AStructure->Nodes().Count() > 0 ? AStructure->FirstNode().List() : nullptr;
  if (nodes == nullptr || !TNDMResultsProvider_Virtual::IsRegistered(nodes))
    throw ENDMResultsProvider(AMissingCallbackMessage);
  const TStructureNodeList& structureNodes = AStructure->Nodes();
  const int index = IndexOfNode(AStructure, ANodeId);
  if (index >= 0) return structureNodes[index];
  throw ENDMResultsProvider(Format("Could not find Node with ID: %d", {ANodeId}));
}

}  // namespace ndm_results_providers

// The exchange swaps in one step, so two threads that install services each get the pointer they
// really replaced.
INDMResultValueServices* SetNDMResultValueServices(INDMResultValueServices* AServices) {
  return ndm_results_providers::Installed().exchange(AServices, std::memory_order_acq_rel);
}

INDMResultValueServices* GetNDMResultValueServices() {
  return ndm_results_providers::Installed().load(std::memory_order_acquire);
}

// Maps the codes 62, 63 and 64 to 3, 2 and 1, and a missing value to 1; other values pass
// unchanged. The fraction is cut off first, so 63.7 gives 2. Since only the low byte counts, 319
// (256 + 63) gives 2 as well. Infinities and values beyond the 32-bit range are returned before
// the cast, which would be undefined for numbers too large for the integer type.
double RecodePrescribedDisplacementCondition(double AValue) {
  if (std::isnan(AValue)) return 1.0;
  // Only values that fit an integer are codes; the code is the low byte of the truncated value.
  if (!(AValue > -2147483649.0 && AValue < 2147483648.0)) return AValue;
  switch (static_cast<std::uint8_t>(static_cast<std::int64_t>(AValue) & 0xFF)) {
    case 62: return 3.0;
    case 63: return 2.0;
    case 64: return 1.0;
    default: return AValue;
  }
}

double TNDMResultsProvider_Structures::GetResultScalar(TStructure* AStructure, std::int32_t ANodeId,
                                                       TStructureForces::TResultType AResultType) {
  using namespace ndm_results_providers;
  // A null structure is looked up as fsNone. What follows depends on the contour type found:
  // without one the read answers NaN, with one StructureNode raises.
  const TStructureType structureType = AStructure != nullptr ? AStructure->StructureType() : TStructureType::fsNone;
  const TContourType contourType = TStructureForcesContourTypeRegistry::GetContourType(AResultType, structureType);
  // No variable stands for a scalar result type: the read finds no mapping.
  if (contourType == TContourType::ctNone) return ReadStructureScalar(TProjectDB::rvNone, AStructure, ANodeId);
  const TNode node = StructureNode(AStructure, ANodeId, "FOnGetStructureForceResultScalar is not defined!");
  return TNDMResultsProvider_Virtual::GetStructureForceResultScalar(contourType, AStructure, node, false, nullptr);
}

TQvxPointRec TNDMResultsProvider_Structures::GetResultVector(TStructure* AStructure, std::int32_t ANodeId,
                                                             TStructureForces::TResultTypeVector AResultType) {
  using namespace ndm_results_providers;
  using enum TStructureForcesResultTypeVector;
  const TStructureType structureType = AStructure != nullptr ? AStructure->StructureType() : TStructureType::fsNone;
  const TContourType contourType = TStructureForcesContourTypeRegistry::GetContourType(AResultType, structureType);
  TQvxPointRec result;
  // Two result types without a contour type have a database variable of their own. The others keep
  // rvNone and go through ReadVector all the same, so that the tracker can record the missing
  // mapping.
  if (contourType == TContourType::ctNone) {
    TProjectDB::TResultVariable variable = TProjectDB::rvNone;
    if (AResultType == rtvSpringForce) variable = TProjectDB::rvAnchorForces;
    else if (AResultType == rtvWaterFlow) variable = TProjectDB::rvSteadyStateDarcyVelocity;
    result = ReadVector(variable, AStructure, ANodeId);
  } else {
    const TNode node = StructureNode(AStructure, ANodeId, "FOnGetStructureForceResultVector is not defined!");
    result = TNDMResultsProvider_Virtual::GetStructureForceResultVector(contourType, AStructure, node, false, nullptr);
  }
  // Applied after both routes. As NaN becomes 1.0, a component that was not found, such as Z in a
  // 2D database read, comes out as 1.0 for this result type and not as NaN.
  if (AResultType == rtvPrescribedDisplacementCondition) {
    result.X = RecodePrescribedDisplacementCondition(result.X);
    result.Y = RecodePrescribedDisplacementCondition(result.Y);
    result.Z = RecodePrescribedDisplacementCondition(result.Z);
  }
  return result;
}

// Goes straight to the database: no contour type, no callback and no check that the node belongs
// to the structure.
double TNDMResultsProvider_Structures::GetResultScalar(const TStructure* AStructure, std::int32_t ANodeId,
                                                       TProjectDB::TResultVariable AResultVariable) {
  return ndm_results_providers::ReadStructureScalar(AResultVariable, AStructure, ANodeId);
}

TQvxPointRec TNDMResultsProvider_Structures::GetResultVector(const TStructure* AStructure, std::int32_t ANodeId,
                                                             TProjectDB::TResultVariable AResultVariable) {
  return ndm_results_providers::ReadVector(AResultVariable, AStructure, ANodeId);
}

// As for the other cluster values below, NaN means that nothing was found, so callers that add up
// volumes must test for it: one NaN makes the whole sum NaN.
double TNDMResultsProvider_Clusters::GetOriginalVolume(const TCluster* ACluster) {
  return ndm_results_providers::ReadCluster(TProjectDB::rvOriginalVolume, ACluster);
}

double TNDMResultsProvider_Clusters::GetTotalVolumeChange(const TCluster* ACluster) {
  return ndm_results_providers::ReadCluster(TProjectDB::rvVolumeChange, ACluster);
}

double TNDMResultsProvider_Clusters::GetPhaseVolumeChange(const TCluster* ACluster) {
  return ndm_results_providers::ReadCluster(TProjectDB::rvPhaseVolumeChange, ACluster);
}

double TNDMResultsProvider_Clusters::GetDeconfinement(const TCluster* ACluster) {
  return ndm_results_providers::ReadCluster(TProjectDB::rvInitialDeconfinement, ACluster);
}

}  // namespace qvx
