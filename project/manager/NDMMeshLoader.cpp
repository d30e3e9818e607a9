#include "project/manager/NDMMeshLoader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/QvxTasks.h"
#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPointPositions.h"
#include "model/datamodel/StressPoints.h"
#include "loaders/ProjectDBClusterBorders.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMDNodeCoordinates.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

using namespace TProjectDB;

namespace ndm_mesh_loader {

constexpr std::uint64_t MaxNodeNumber = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
// Soil elements a thread takes at least in the measuring pass.
constexpr int MinElementsPerLoop = 2048;

// Side node and side stress-point counts by nodes per soil element.
struct TSideCounts {
  std::int32_t Nodes;
  std::int32_t StressPoints;
};
TSideCounts SideCountsOf(std::int32_t ANodesPerElement) {
  switch (ANodesPerElement) {
    case 3: return {2, 4};
    case 6: return {3, 4};
    case 15: return {5, 8};
    default: return {3, 8};
  }
}

std::int32_t CheckedInt32(std::uint64_t AValue) {
  if (AValue > MaxNodeNumber) RaiseRangeError();
  return static_cast<std::int32_t>(AValue);
}

// Places the element's stress points by the weights of its nodes (a row of weights per point).
void PositionStressPoints(TSoilElem& AElement, const std::vector<std::vector<double>>& AWeights) {
  const auto points = std::min<std::size_t>(AWeights.size(), static_cast<std::size_t>(AElement.NrStressPoints()));
  for (std::size_t p = 0; p < points; ++p)
    if (TStressPoint* point = AElement.GetStressPoint(static_cast<std::int32_t>(p)))
      point->SetCoord(WeightedNodePosition(AElement, AWeights[p]));
}

// Room in the element list for the elements of every soil feature at once; the stress points
// that all of them want (taken by the first feature, once its connectivity is gone).
std::int64_t ReserveForSoils(const std::vector<TFMOStagedUserFeature*>& AFeatures, TDataModel& ADataModel) {
  // Otherwise each feature widens the lists by its own share: the element list copied once per
  // feature and the stress points split into a block per feature.
  std::int64_t elements = 0, points = 0;
  std::map<std::pair<int, int>, std::int64_t> pointsPerElement;
  for (TFMOStagedUserFeature* feature : AFeatures) {
    if (feature->StructureType() != mstSoil) continue;
    TFMOMeshEntity* entity = feature->MeshEntity();
    const TFMOMeshComponentType* type = entity ? entity->MeshComponentType() : nullptr;
    if (!type) continue;
    const std::int64_t count = std::max<std::int64_t>(entity->ComponentCount(), 0);
    const std::pair<int, int> kind{static_cast<int>(type->MeshElementType()),
                                   static_cast<int>(type->IntegrationMethodType())};
    auto known = pointsPerElement.find(kind);
    if (known == pointsPerElement.end())
      known =
          pointsPerElement
              .emplace(kind,
                       static_cast<std::int64_t>(TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(
                                                     type->MeshElementType(), type->IntegrationMethodType())
                                                     .size()))
              .first;
    elements += count;
    points += count * known->second;
  }
  constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
  TSoilElemList& list = ADataModel.SoilElementList();
  if (elements > 0 && list.Count() + elements < most)
    list.SetCapacity(static_cast<std::int32_t>(list.Count() + elements));
  return points > 0 ? ADataModel.StressPoints().Count() + points + 1 : 0;
}

}  // namespace ndm_mesh_loader

using namespace ndm_mesh_loader;

std::shared_ptr<TFMDMeshEntityComponentData> TNDMMeshLoader::GetCheckedComponentData(TProjectDBFacade_Abstract& AFacade,
                                                                                     TFMOMeshEntity* AMeshEntity) {
  std::shared_ptr<TFMDMeshEntityComponentData> data = AFacade.GetMeshEntityComponentData(AMeshEntity);
  CheckConnectivityBlobSize(*AMeshEntity, data ? data->DataOwningStrategy() : nullptr);
  return data;
}

void TNDMMeshLoader::LoadMeshNodes(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel) {
  const std::shared_ptr<TFMDNodeCoordinates> coordinates = AFacade.CreateNodeCoordinates(&AMesh);
  TNodeList& nodes = ADataModel.Nodes();
  const auto add = [&](const auto& ACoordinates, auto AZ) {
    const std::uint64_t count = ACoordinates.Count();
    nodes.SetCapacity(nodes.Count() + CheckedInt32(count));
    nodes.AddMany(
        CheckedInt32(count),
        [&](std::int32_t i) {
          const auto c = ACoordinates[static_cast<std::uint64_t>(i)];
          return TQvxPointRec::Create(c.X, c.Y, AZ(c));
        },
        false);
  };
  if (!coordinates) {
    // A mesh without stored coordinates has no nodes.
  } else if (AMesh.Dimension() == 2) {
    add(coordinates->Nodes2D(), [](const TFMDNodeCoordinates::TCoord2D&) { return 0.0; });
  } else {
    add(coordinates->Nodes3D(), [](const TFMDNodeCoordinates::TCoord3D& C) { return C.Z; });
  }
  ADataModel.SetLastMeshNodeIndex(nodes.Count() + 1);
}

void TNDMMeshLoader::SetStressPointPositions(const std::vector<std::vector<double>>& AWeights, TDataModel& ADataModel,
                                             TSoilElem& ASoilElem) {
  ASoilElem.CreateStressPoints(ADataModel.StressPoints());
  PositionStressPoints(ASoilElem, AWeights);
  ADataModel.SetStressPointCount(ADataModel.StressPoints().Count());
}

void TNDMMeshLoader::UpdateGeneralInformation(TDataModel& ADataModel, double ASmallestDeterminant) {
  TGenInfo& info = *ADataModel.GenInfo();
  info.SetSmallestElem(0.5 * std::sqrt(ASmallestDeterminant));
  info.SetNrSoilElements(ADataModel.SoilElementList().Count());
  info.SetNrNodes(ADataModel.Nodes().Count());
  if (!ADataModel.Is3D()) info.SetNrMaterialPointsPerElement(-1);
  if (ADataModel.SoilElementList().Count() > 0)
    info.SetNrStressPointsPerElement(ADataModel.SoilElementList().Items(0)->NrStressPoints());
  const TSideCounts sides = SideCountsOf(info.NrNodesPerElement());
  info.SetNrSideNodes(sides.Nodes);
  info.SetNrSideStressPoints(sides.StressPoints);
}

namespace ndm_mesh_loader {

// The soil elements of one soil feature.
class TSoilFeatureLoader {
public:
  TSoilFeatureLoader(TProjectDBFacade_Abstract& AFacade, TDataModel& ADataModel, std::int32_t& AElementCounter,
                     double& ASmallestDeterminant)
      : FFacade(AFacade),
        FDataModel(ADataModel),
        FElementCounter(AElementCounter),
        FSmallestDeterminant(ASmallestDeterminant) {}

  // The stress points every soil feature will want, taken in one block by the first.
  void SetStressPointsOfAll(std::int64_t ACount) { FStressPointsOfAll = ACount; }

  // AComponentData is released once the elements are made, before their stress points take room.
  void Load(TFMOStagedUserFeature& AFeature, std::int32_t AClusterNumber,
            std::shared_ptr<TFMDMeshEntityComponentData> AComponentData) {
    const TDataOwningStrategy* AData = AComponentData ? AComponentData->DataOwningStrategy() : nullptr;
    TFMOMeshEntity* entity = AFeature.MeshEntity();
    const TFMOMeshComponentType* type = entity->MeshComponentType();
    if (!type) throw Exception(Format("Mesh entity \"%s\" has no mesh component type", {entity->Name()}));
    const std::int32_t n = CheckedInt32(type->NodeCount());
    const std::int32_t count = CheckedInt32(entity->ComponentCount());
    // Soil entities hold full elements: n node numbers per element.
    const std::uint64_t expected = CheckedMul(CheckedMul<std::uint64_t>(count, n), sizeof(std::uint64_t));
    if (!AData || AData->Size() != expected)
      throw Exception(Format("Expected a blob size of %d, instead found %d.", {expected, AData ? AData->Size() : 0}));
    const std::vector<std::vector<double>> weights =
        TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(type->MeshElementType(),
                                                                             type->IntegrationMethodType());
    FDataModel.GenInfo()->SetNrNodesPerElement(n);

    TCluster* cluster = FDataModel.AddCluster(AClusterNumber);
    AddClusterBorder(
        FFacade, entity,
        [](TProjectDBFacade_Abstract& AFacade, TFMOMeshEntity* AEntity) {
          return TNDMMeshLoader::GetCheckedComponentData(AFacade, AEntity);
        },
        *cluster);
    cluster->SetNDM_GUID(AFeature.Identification());
    if (count == 0) return;

    // Room for the feature's elements in one block.
    FDataModel.ReserveSoilElements(count);
    FDataModel.SoilElementList().SetCapacity(FDataModel.SoilElementList().Count() + count);

    // Elements are made, filtered and numbered in order; a node number that names
    // no node stops the feature before that element is made.
    const auto* numbers = static_cast<const std::uint64_t*>(AData->Data());
    TNodeList& meshNodes = FDataModel.Nodes();
    const std::int32_t firstMade = FDataModel.SoilElementList().Count();
    std::string failure;
    bool rangeFailure = false;
    const std::int32_t made = FirstBadRow(numbers, count, n);
    if (made < count) failure = RowFailure(numbers + std::int64_t{made} * n, made, n, *entity, rangeFailure);
    // Made in order with the numbers they take when none is filtered; the nodes are set and tested in parallel.
    const std::int32_t firstNumber = FElementCounter;
    FDataModel.CreateNewSoilElements(firstNumber + 1, made, cluster, false);
    const TSoilElemList& list = FDataModel.SoilElementList();
    std::atomic<bool> anyFiltered = false;
    if (made > 0)
      TQvxTaskController::ExecuteThreadedLoopNoProgress(
          "Soil element nodes",
          [&](int AFrom, int ATo) {
            std::vector<TNode> nodes(static_cast<std::size_t>(n));
            // The range's elements name the node list without each taking the registry's lock.
            const TNodeListBatch batch(&meshNodes, static_cast<std::uint32_t>(ATo - AFrom + 1));
            bool filtered = false;
            for (int d = AFrom; d <= ATo; ++d) {
              const std::uint64_t* row = numbers + std::int64_t{d} * n;
              // The elements' nodes are soil nodes; the threads mark the nodes they share at once.
              for (std::int32_t i = 0; i < n; ++i) {
                nodes[static_cast<std::size_t>(i)] = meshNodes.Get(static_cast<std::int32_t>(row[i]));
                nodes[static_cast<std::size_t>(i)].MarkAsSoilNode();
              }
              TSoilElem* element = list.Items(firstMade + d);
              element->SetNodes(nodes);
              element->SetLocalID(TSoilElemGlobalID::CreateFromZeroBasedIndex(d));
              element->TestFilter();
              filtered = filtered || element->IsFiltered();
            }
            if (filtered) anyFiltered.store(true, std::memory_order_relaxed);
          },
          made, MinElementsPerLoop, tppNormal);
    FElementCounter = firstNumber + made;
    if (anyFiltered.load()) {
      // A filtered element is moved out of the way without stress points; the next element takes its number.
      std::int32_t number = firstNumber;
      for (std::int32_t d = 0; d < made; ++d) {
        TSoilElem* element = list.Items(firstMade + d);
        element->SetGlobalID(element->IsFiltered() ? TSoilElemGlobalID::CreateFromZeroBasedIndex(
                                                         firstMade + d + 1 + TNDMMeshLoader::CollapsedElementOffset)
                                                   : TSoilElemGlobalID::CreateFromZeroBasedIndex(number++));
      }
      FElementCounter = number;
      FDataModel.SoilElementList().Resort();
      cluster->SoilElemList().Resort();
    }
    AComponentData.reset();
    // Room for the stress points in one block, taken once the connectivity is gone.
    TStressPointList& stressPoints = FDataModel.StressPoints();
    const std::int64_t pointsWanted =
        std::max(std::int64_t{FElementCounter} * static_cast<std::int64_t>(weights.size()) + 1, FStressPointsOfAll);
    if (pointsWanted < std::numeric_limits<std::int32_t>::max())
      stressPoints.SetCapacity(std::max(stressPoints.Capacity(), static_cast<std::int32_t>(pointsWanted)));
    // Stress points in element order, so that their numbers and places are as if made with each element.
    // Their positions follow from the weights of the element's nodes, which the list keeps once for all
    // (else, for weights that differ from the ones it keeps, each point is placed here).
    const bool weighted = stressPoints.SetPositionWeights(weights);
    const TSoilElemList& elements = FDataModel.SoilElementList();
    stressPoints.AddOfElements(elements, firstMade, elements.Count());
    FDataModel.SetStressPointCount(stressPoints.Count());

    Measure(firstMade, weighted ? nullptr : &weights);
    if (!failure.empty()) {
      if (rangeFailure) throw ERangeError(failure);
      throw Exception(failure);
    }
  }

private:
  // The first row (from 0) with a node number beyond the 32-bit range or naming no node of the mesh; ACount
  // when every row is sound. The rows are checked in parallel.
  std::int32_t FirstBadRow(const std::uint64_t* ANumbers, std::int32_t ACount, std::int32_t AN) const {
    const TNodeList& meshNodes = FDataModel.Nodes();
    std::atomic<std::int32_t> first = ACount;
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Soil element node numbers",
        [&](int AFrom, int ATo) {
          for (int d = AFrom; d <= ATo && d < first.load(std::memory_order_relaxed); ++d) {
            const std::uint64_t* row = ANumbers + std::int64_t{d} * AN;
            for (std::int32_t i = 0; i < AN; ++i)
              if (row[i] > MaxNodeNumber || !meshNodes.Get(static_cast<std::int32_t>(row[i]))) {
                std::int32_t seen = first.load(std::memory_order_relaxed);
                while (d < seen && !first.compare_exchange_weak(seen, d, std::memory_order_relaxed)) {}
                return;
              }
          }
        },
        ACount, MinElementsPerLoop, tppNormal);
    return first.load();
  }

  // Why row AD (from 0), one FirstBadRow found, cannot be made.
  std::string RowFailure(const std::uint64_t* ARow, std::int32_t AD, std::int32_t AN, TFMOMeshEntity& AEntity,
                         bool& ARangeFailure) const {
    for (std::int32_t i = 0; i < AN; ++i) {
      const std::uint64_t number = ARow[i];
      if (number > MaxNodeNumber) {
        ARangeFailure = true;
        return Format("Soil element %d of mesh entity \"%s\" refers to node %d, beyond the 32-bit range.",
                      {AD + 1, AEntity.Name(), number});
      }
      if (!FDataModel.Nodes().Get(static_cast<std::int32_t>(number)))
        return Format("Soil element %d of mesh entity \"%s\" refers to node %d, which the mesh does not have.",
                      {AD + 1, AEntity.Name(), number});
    }
    return {};
  }

  // Stress-point positions, degeneration and determinants of the elements made, in parallel.
  // The elements made are the list's from AFirst on.
  void Measure(std::int32_t AFirst, const std::vector<std::vector<double>>* AWeights) {
    const TSoilElemList& elements = FDataModel.SoilElementList();
    const int count = elements.Count() - AFirst;
    if (count <= 0) return;
    std::mutex lock;
    double smallest = FSmallestDeterminant;
    TQvxTaskController::ExecuteThreadedLoopNoProgress(
        "Soil elements",
        [&](int AFrom, int ATo) {
          double own = TNDMMeshLoader::NoDeterminant;
          for (int i = AFrom; i <= ATo; ++i) {
            TSoilElem& element = *elements.Items(AFirst + i);
            if (AWeights && !element.IsFiltered()) PositionStressPoints(element, *AWeights);
            element.TestDegenerated();
            element.CalculateDet();
            own = std::min(own, std::fabs(element.Det()));
          }
          const std::lock_guard guard(lock);
          smallest = std::min(smallest, own);
        },
        count, MinElementsPerLoop, tppNormal);
    FSmallestDeterminant = smallest;
  }

  TProjectDBFacade_Abstract& FFacade;
  TDataModel& FDataModel;
  std::int32_t& FElementCounter;
  double& FSmallestDeterminant;
  std::int64_t FStressPointsOfAll = 0;
};

}  // namespace ndm_mesh_loader

void TNDMMeshLoader::LoadSoils(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel,
                               TGlobalElementNumbering& AGlobalElementNumbering) {
  std::int32_t elementCounter = 0;
  std::int32_t clusterCounter = 0;
  double smallestDeterminant = NoDeterminant;
  TSoilFeatureLoader loader(AFacade, ADataModel, elementCounter, smallestDeterminant);
  // The enumeration is walked once; the features stay the facade's.
  std::vector<TFMOStagedUserFeature*> features;
  for (TFMOStagedUserFeature* feature : AFacade.EnumerateStagedUserFeatures(&AMesh)) features.push_back(feature);
  loader.SetStressPointsOfAll(ReserveForSoils(features, ADataModel));
  std::map<TDBId, const TFMOStagedUserFeature*> soilOfEntity;
  for (TFMOStagedUserFeature* feature : features) {
    if (feature->StructureType() != mstSoil) continue;
    TFMOMeshEntity* entity = feature->MeshEntity();
    if (!entity) throw Exception(Format("Soil feature \"%s\" has no mesh entity", {feature->Name()}));
    // Released when the feature is done.
    std::shared_ptr<TFMDMeshEntityComponentData> data = GetCheckedComponentData(AFacade, entity);
    const TDBId id = TFMOId::Get(entity);
    if (!soilOfEntity.emplace(id, feature).second)
      throw Exception(
          Format("Mesh entity \"%s\" holds a second soil feature (\"%s\").", {entity->Name(), feature->Name()}));
    AGlobalElementNumbering.emplace(id, elementCounter);
    loader.Load(*feature, ++clusterCounter, std::move(data));
  }
  UpdateGeneralInformation(ADataModel, smallestDeterminant);
  ADataModel.InitializeSoilElements();
}

void TNDMMeshLoader::AddContractionNodes(const TDataOwningStrategy* AConnectivity,
                                         std::vector<std::int32_t>& AContractionNodes) {
  TBlobIterator values(AConnectivity, diUnsignedInt64, dlNodal);
  std::vector<std::uint64_t> value(1);
  while (values.Next(value)) {
    // Connectivity holds indexes from 0; the list holds node numbers.
    if (value[0] >= MaxNodeNumber) RaiseRangeError();
    AContractionNodes.push_back(static_cast<std::int32_t>(value[0] + 1));
  }
}

void TNDMMeshLoader::LoadMeshStructures(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh,
                                        const TGlobalElementNumbering& AGlobalElementNumbering,
                                        TDataModel& ADataModel) {
  // The weight vectors of each component type, computed on first request.
  std::map<const TFMOMeshComponentType*, std::vector<std::vector<double>>> weightCache;
  const TGetStressPointWeights weights =
      [&weightCache](const TFMOMeshComponentType& AType) -> const std::vector<std::vector<double>>& {
    auto found = weightCache.find(&AType);
    if (found == weightCache.end())
      found = weightCache
                  .emplace(&AType, TFEToolboxUtils::CreateWeightVectorsForInterpolatedIntegrationPoints(
                                       AType.MeshElementType(), AType.IntegrationMethodType()))
                  .first;
    return found->second;
  };

  TProjectDBFacade_Abstract* facade = &AFacade;
  TNodeList* nodes = &ADataModel.Nodes();
  const bool is3D = ADataModel.Is3D();
  std::map<TMeshStructureType, std::unique_ptr<TUserFeatureLoader>> loaders;
  loaders.emplace(mstBeam, std::make_unique<TBeamLoader>(facade, nodes));
  loaders.emplace(mstPlate, std::make_unique<TPlateLoader>(facade, nodes, is3D));
  loaders.emplace(mstGeogrid, std::make_unique<TGeogridLoader>(facade, nodes, is3D));
  loaders.emplace(mstFixedEndAnchor, std::make_unique<TFixedAnchorLoader>(facade, nodes, is3D));
  loaders.emplace(mstDrain, std::make_unique<TDrainLoader>(facade, nodes));
  loaders.emplace(mstWell, std::make_unique<TWellLoader>(facade, nodes));
  loaders.emplace(mstInterface, std::make_unique<TInterfaceLoader>(facade, nodes, is3D, weights));
  loaders.emplace(mstDiscontinuity, std::make_unique<TDiscontinuityLoader>(facade, nodes, is3D, weights));
  loaders.emplace(mstAddedMass, std::make_unique<TAddedMassLoader>(facade, nodes, is3D));
  loaders.emplace(mstNodeToNodeAnchor, std::make_unique<TNodeToNodeAnchorLoader>(facade, nodes));
  loaders.emplace(mstLoad, std::make_unique<TLoadLoader>(facade, nodes));
  loaders.emplace(mstCable, std::make_unique<TCableLoader2d>(facade, nodes));
  if (is3D)
    loaders.emplace(mstEmbeddedBeam, std::make_unique<TEmbeddedBeamLoader3d>(facade, nodes, &AGlobalElementNumbering));
  else loaders.emplace(mstEmbeddedBeam, std::make_unique<TEmbeddedBeamLoader2d>(facade, nodes));

  std::set<std::array<std::uint8_t, 16>> handled;
  for (TFMOStagedUserFeature* feature : AFacade.EnumerateStagedUserFeatures(&AMesh)) {
    TFMOMeshEntity* entity = feature->MeshEntity();
    if (!entity) throw Exception(Format("User feature \"%s\" has no mesh entity", {feature->Name()}));
    const TMeshStructureType type = feature->StructureType();
    // Every feature counts as handled, soil too; soil entities were read and checked with the soils.
    const bool first = handled.insert(feature->Identification().ToBytes()).second;
    if (type == mstSoil) continue;
    const auto loader = loaders.find(type);
    const bool builds = first && (type == mstContraction || loader != loaders.end());
    if (!builds) {
      // Nothing is made of it, but a damaged entity still fails the loading.
      GetCheckedComponentData(AFacade, entity);
      continue;
    }
    const std::unique_ptr<TDataOwningStrategy> connectivity =
        TMeshEntityComponentDataHelper::CreateNodes(AFacade, entity);
    if (type == mstContraction) AddContractionNodes(connectivity.get(), ADataModel.ContractionNodes());
    else loader->second->AppendElements(feature, connectivity.get(), ADataModel.StructureList());
  }
}

void TNDMMeshLoader::LoadMesh(TProjectDBFacade_Abstract& AFacade, TFMOMesh& AMesh, TDataModel& ADataModel) {
  LoadMeshNodes(AFacade, AMesh, ADataModel);
  TGlobalElementNumbering numbering;
  LoadSoils(AFacade, AMesh, ADataModel, numbering);
  LoadMeshStructures(AFacade, AMesh, numbering, ADataModel);
}

}  // namespace qvx
