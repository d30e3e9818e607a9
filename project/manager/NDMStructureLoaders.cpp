/*
 * Builds the structure elements of staged features, with one loader class per kind of structure.
 * Each constructor stores a factory in FCreateElement that picks the element class, mostly from
 * the model's dimension, and InitializeElement then completes a created element. It assigns the
 * nodes before the geometry calculations, since lengths, areas and stress point positions depend
 * on them. Interfaces and discontinuities split their node row into pairs and read feature
 * parameters, and embedded beams also look up the soil element they lie in. Node indexes in the
 * database count from 0, whereas the node list and the local element numbers count from 1.
 */
#include "project/manager/NDMStructureLoaders.h"

#include <algorithm>
#include <limits>

#include "runtime/CheckedMath.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/Nodes.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "model/datamodel/StructureGeoTextile2D.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureInterface2D.h"
#include "model/datamodel/StructurePiles.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructurePlate2D.h"
#include "model/datamodel/StructureWell.h"
#include "projectdb/FEToolboxUtils.h"
#include "projectdb/FMDMeshEntityComponentData.h"
#include "projectdb/FMOMeshComponentType.h"
#include "projectdb/FMOMeshEntity.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FacadeManagedObjectsWithID.h"
#include "projectdb/ProjectDBFacade_Abstract.h"

namespace qvx {

using namespace TProjectDB;

namespace ndm_structure_loaders {

// Kept as an unsigned 64-bit value so that stored counts and indexes can be compared with it
// before they are narrowed.
constexpr std::uint64_t MaxInt32 = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
// Values of one embedding reference: the soil entity's identifier and the element's index in it.
constexpr std::uint64_t ReferenceValues = 2;

// Raises a range error instead of letting a large count wrap to a negative or small 32-bit number.
std::int32_t CheckedCount(std::uint64_t ACount) {
  if (ACount > MaxInt32) RaiseRangeError();
  return static_cast<std::int32_t>(ACount);
}

std::int32_t NodeCountOf(const TFMOMeshComponentType& AType) { return CheckedCount(AType.NodeCount()); }
// For elements whose nodes come in pairs: a component type with 6 nodes gives 3 pairs.
std::int32_t PairCountOf(const TFMOMeshComponentType& AType) { return CheckedCount(AType.NodeCount() / 2); }

const TFMOMeshComponentType& ComponentTypeOf(const TFMOStagedUserFeature& AFeature) {
  // AppendElements refuses features without one before any element is made.
  return *AFeature.MeshEntity()->MeshComponentType();
}

// The element's position in its feature (its local number counts from 1).
std::int32_t PositionOf(const TStructure& AElement) { return AElement.LocalNumber() - 1; }

}  // namespace ndm_structure_loaders

using namespace ndm_structure_loaders;

// Fills AValues with one element's share of a parameter. The caller sizes the vector beforehand,
// and that size is the number of values per element. A parameter stored for the whole mesh entity
// is read from index 0 and is therefore the same for every element. False means there is nothing
// usable, and the caller chooses the fallback.
bool ReadParameterValues(const TBlobIterator& AIterator, std::int32_t AElementIndex, std::vector<double>& AValues) {
  switch (AIterator.Layout()) {
    case dlMeshEntity: return AIterator.Get(0, AValues);
    case dlElement: {
      // With 3 values per element, element index 4 starts at value 12. The product is formed in 64
      // bits so that the range test below sees the true number rather than an overflowed one.
      const std::int64_t first = std::int64_t{AElementIndex} * static_cast<std::int64_t>(AValues.size());
      if (AElementIndex < 0 || first > std::numeric_limits<std::int32_t>::max()) return false;
      return AIterator.Get(static_cast<std::int32_t>(first), AValues);
    }
    default: return false;
  }
}

// Sums the node coordinates times their weights: two nodes at X = 2 and X = 6 with weights 0.5 and
// 0.5 give X = 4. If the two lists differ in length, the surplus of the longer one is ignored.
TQvxPointRec InterpolatePosition(const TNodeList& ANodes, std::span<const std::uint64_t> AElementNodes,
                                 std::span<const double> AWeights) {
  TQvxPointRec position;
  const std::size_t count = std::min(AElementNodes.size(), AWeights.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t number = AElementNodes[i] + 1;
    // The comparison is made in 64 bits before the cast, so a number beyond the list gives an
    // empty node instead of wrapping to some other node.
    const TNode node =
        number <= static_cast<std::uint64_t>(ANodes.Count()) ? ANodes.Get(static_cast<std::int32_t>(number)) : TNode();
    // A node that is not found adds nothing, and the weights of the others are not rescaled.
    if (!node) continue;
    const TQvxPointRec& c = node.Coord();
    position.X += AWeights[i] * c.X;
    position.Y += AWeights[i] * c.Y;
    position.Z += AWeights[i] * c.Z;
  }
  return position;
}

// --- Line and surface structures -----------------------------------------------------------

TBeamLoader::TBeamLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  // The factory fixes the class that InitializeElement casts to; changing one requires changing
  // the other.
  FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType&) -> std::unique_ptr<TStructure> {
    return std::make_unique<TStructureBeam>(AID);
  };
}

void TBeamLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                    const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                    TRelatedEntitySet&) {
  // The nodes must be in place before the length and the middle node are determined.
  AssignElementNodes(AElement, AElementNodes);
  auto& beam = static_cast<TStructureBeam&>(AElement);
  beam.CalculateLength();
  beam.SetMiddleNode();
  beam.CreateStressPointsForBeamEmbeddedPileOrCable();
}

TPlateLoader::TPlateLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3D)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  // The 2D plate is made with the node count of its component type, while the 3D plate needs only
  // its number. AIs3D is captured by value because the factory is called after the constructor has
  // returned.
  FCreateElement = [AIs3D](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    if (AIs3D) return std::make_unique<TStructurePlate>(AID);
    return std::make_unique<TStructurePlate2D>(AID, NodeCountOf(AType));
  };
}

void TPlateLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                     const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                     TRelatedEntitySet&) {
  AssignElementNodes(AElement, AElementNodes);
  // The element's own class selects the branch, so the loader does not have to keep the dimension
  // flag. Only the 3D plate gets stress points and an area here.
  if (auto* plate = dynamic_cast<TStructurePlate*>(&AElement)) {
    plate->CreateStressPoints();
    plate->CalculateArea();
    plate->CalculateMP();
  } else if (auto* plate2D = dynamic_cast<TStructurePlate2D*>(&AElement)) {
    plate2D->CalculateMP();
  }
}

TGeogridLoader::TGeogridLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  // Same choice as for plates: a grid in 3D, or a textile sized by its node count in 2D.
  FCreateElement = [AIs3d](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    if (AIs3d) return std::make_unique<TStructureGeoGrid>(AID);
    return std::make_unique<TStructureGeoTextile2D>(AID, NodeCountOf(AType));
  };
}

void TGeogridLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                       const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                       TRelatedEntitySet&) {
  AssignElementNodes(AElement, AElementNodes);
  // The 2D textile needs only CalculateMP, while the 3D grid first gets its stress points and
  // area.
  if (auto* textile = dynamic_cast<TStructureGeoTextile2D*>(&AElement)) {
    textile->CalculateMP();
  } else if (auto* grid = dynamic_cast<TStructureGeoGrid*>(&AElement)) {
    grid->CreateStressPoints();
    grid->CalculateArea();
    grid->CalculateMP();
  }
}

TDrainLoader::TDrainLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    // The dimension of the mesh element decides here, not that of the model, which is why this
    // constructor takes no 3D flag. Surface elements become surface drains and everything else a
    // line drain with the type's node count.
    if (TFEToolboxUtils::GetDimensionOfElementType(AType.MeshElementType()) == 2)
      return std::make_unique<TStructureSurfaceDrain>(AID);
    return std::make_unique<TStructureDrain>(AID, NodeCountOf(AType));
  };
}

void TDrainLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                     const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                     TRelatedEntitySet&) {
  AssignElementNodes(AElement, AElementNodes);
  // A line drain fails this cast and is complete once its nodes are assigned.
  if (auto* drain = dynamic_cast<TStructureSurfaceDrain*>(&AElement)) {
    drain->CalculateArea();
    drain->CalculateMP();
  }
}

TWellLoader::TWellLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    return std::make_unique<TStructureWell>(AID, NodeCountOf(AType));
  };
}

void TWellLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                    const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                    TRelatedEntitySet&) {
  // Wells have no derived geometry to calculate at this point, so assigning the nodes is all that
  // remains.
  AssignElementNodes(AElement, AElementNodes);
}

TAddedMassLoader::TAddedMassLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d)
    : TUserFeatureLoader(AFacade, AMeshNodes) {
  // Both variants take the node count of the component type, so the element has room for the row
  // that InitializeElement assigns.
  FCreateElement = [AIs3d](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    if (AIs3d) return std::make_unique<TStructureAddedMass3D>(AID, NodeCountOf(AType));
    return std::make_unique<TStructureAddedMass2D>(AID, NodeCountOf(AType));
  };
}

void TAddedMassLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature&,
                                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                         TRelatedEntitySet&) {
  // The nodes are all that is set for either variant, so no distinction by class is needed.
  AssignElementNodes(AElement, AElementNodes);
}

// --- Paired structures ------------------------------------------------------------------------

namespace ndm_structure_loaders {

// Pair k of the row: the first node is the element's NodesW entry k, the second its Nodes entry k.
template <class TFindNode>
void AssignNodePairs(TStructure& AElement, const std::vector<std::uint64_t>& AElementNodes, TFindNode AFindNode) {
  // The row 10, 20, 11, 21 makes two pairs: NodesW gets the nodes of indexes 10 and 11, Nodes
  // those of 20 and 21. The smaller count wins, so a row longer than the element has room for is
  // cut off and an odd last index is left out.
  const std::size_t pairs = std::min(AElementNodes.size() / 2, static_cast<std::size_t>(AElement.Nodes().Count()));
  for (std::size_t k = 0; k < pairs; ++k) {
    AElement.SetNodesW(static_cast<std::int32_t>(k), AFindNode(AElementNodes[2 * k]));
    AElement.Nodes().SetItem(static_cast<std::int32_t>(k), AFindNode(AElementNodes[2 * k + 1]));
  }
}

// Stress point j of the element := the row's nodes weighted by vector j.
void PositionStressPoints(TStructure& AElement, const TNodeList& ANodes,
                          const std::vector<std::uint64_t>& AElementNodes,
                          const std::vector<std::vector<double>>& AWeights) {
  // The stress points must exist already, because only existing ones are moved. Points without a
  // weight vector keep their coordinates, and surplus vectors are ignored.
  const auto count = std::min(AWeights.size(), static_cast<std::size_t>(AElement.NrStressPoints()));
  for (std::size_t j = 0; j < count; ++j)
    AElement.GetStressPoints(static_cast<std::int32_t>(j))
        ->SetCoord(InterpolatePosition(ANodes, AElementNodes, AWeights[j]));
}

}  // namespace ndm_structure_loaders

TInterfaceLoader::TInterfaceLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d,
                                   TGetStressPointWeights AGetStressPointWeights)
    : TUserFeatureLoader(AFacade, AMeshNodes), FGetStressPointWeights(std::move(AGetStressPointWeights)) {
  // Names the parameter that InitializeElement asks the parameter set for; the two places must
  // stay in step.
  FParameterTypes.set(static_cast<std::size_t>(ptInterfaceThickness));
  FCreateElement = [AIs3d](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    if (AIs3d) return std::make_unique<TStructureWallInterface6>(AID);
    // The 2D interface is sized by pairs, not nodes, since each pair fills one entry of NodesW and
    // one of Nodes.
    return std::make_unique<TStructureInterface2D>(AID, PairCountOf(AType));
  };
}

void TInterfaceLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                                         const std::vector<std::uint64_t>& AElementNodes, TParameterSet& AParameters,
                                         TRelatedEntitySet&) {
  // The weights depend on the component type, so they are looked up through the feature and not
  // from the element.
  const std::vector<std::vector<double>>& weights = FGetStressPointWeights(ComponentTypeOf(AUserFeature));
  AssignNodePairs(AElement, AElementNodes, [this](std::uint64_t AIndex) { return NodeOfIndex(AIndex); });
  auto& element = static_cast<TStructureInterface&>(AElement);
  // Size 1 tells ReadParameterValues that there is one thickness per element: the element with
  // local number 5 has position 4 and reads value 4. A thickness stored for the whole entity
  // serves all its elements.
  std::vector<double> thickness(1, 0.0);
  element.SetInterfVThickness(
      ReadParameterValues(AParameters.GetIterator(ptInterfaceThickness), PositionOf(AElement), thickness)
          ? thickness[0]
          : DefaultThickness);
  // Has to come before PositionStressPoints, which would otherwise find no points to place.
  element.CreateStressPoints();
  if (auto* interface2D = dynamic_cast<TStructureInterface2D*>(&AElement)) {
    // The weights run over the whole row, so both nodes of each pair contribute to a stress
    // point's position.
    PositionStressPoints(AElement, *FMeshNodes, AElementNodes, weights);
    interface2D->CalculateLength();
    interface2D->CalculateMP();
  } else {
    // The 3D interface does not use the weights here; it gets middle nodes and an area instead.
    element.CreateMiddleNodes();
    element.CalculateArea();
  }
}

TDiscontinuityLoader::TDiscontinuityLoader(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes, bool AIs3d,
                                           TGetStressPointWeights AGetStressPointWeights)
    : TUserFeatureLoader(AFacade, AMeshNodes), FGetStressPointWeights(std::move(AGetStressPointWeights)) {
  // Only the 2D branch of InitializeElement reads this parameter.
  FParameterTypes.set(static_cast<std::size_t>(ptIsPositiveDirection));
  FCreateElement = [AIs3d](std::int32_t AID, const TFMOMeshComponentType& AType) -> std::unique_ptr<TStructure> {
    if (AIs3d) return std::make_unique<TStructureDiscontinuity3D>(AID);
    // As with interfaces, the 2D element is sized by its number of node pairs.
    return std::make_unique<TStructureDiscontinuity2D>(AID, PairCountOf(AType), true);
  };
}

void TDiscontinuityLoader::InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                                             const std::vector<std::uint64_t>& AElementNodes,
                                             TParameterSet& AParameters, TRelatedEntitySet&) {
  const std::vector<std::vector<double>>& weights = FGetStressPointWeights(ComponentTypeOf(AUserFeature));
  AssignNodePairs(AElement, AElementNodes, [this](std::uint64_t AIndex) { return NodeOfIndex(AIndex); });
  if (auto* discontinuity = dynamic_cast<TStructureDiscontinuity2D*>(&AElement)) {
    // The direction is read at index 0 for each element, so one value holds for the whole feature.
    // Unlike the interface thickness it has no default, and a feature without it raises an
    // exception.
    const TBlobIterator& direction = AParameters.GetIterator(ptIsPositiveDirection);
    if (direction.Count() == 0) throw Exception("Found no positive direction for discontinuity");
    // The element stores the opposite of the parameter: a positive direction of true gives a
    // negative discontinuity of false.
    discontinuity->SetIsNegativeDiscontinuity(!direction.ToBoolean(0));
    discontinuity->CreateStressPoints();
    PositionStressPoints(AElement, *FMeshNodes, AElementNodes, weights);
    discontinuity->CalculateLength();
  } else if (auto* discontinuity3D = dynamic_cast<TStructureDiscontinuity3D*>(&AElement)) {
    // The 3D discontinuity takes neither the direction nor the weights; its stress points stay
    // where CreateStressPoints puts them.
    discontinuity3D->CreateStressPoints();
    discontinuity3D->CalculateMidPoint();
    discontinuity3D->CalculateArea();
  }
}

// --- Embedded beams of 3D models -------------------------------------------------------------

TEmbeddedBeamLoader3d::TEmbeddedBeamLoader3d(TProjectDBFacade_Abstract* AFacade, TNodeList* AMeshNodes,
                                             const TGlobalElementNumbering* AGlobalElementNumbering)
    : TUserFeatureLoader(AFacade, AMeshNodes), FGlobalElementNumbering(AGlobalElementNumbering) {
  // The class made here is the one InitializeElement relies on in its unchecked cast to an
  // embedded pile.
  FCreateElement = [](std::int32_t AID, const TFMOMeshComponentType&) -> std::unique_ptr<TStructure> {
    return std::make_unique<TStructureEmbeddedPile>(AID);
  };
}

void TEmbeddedBeamLoader3d::InitializeElement(TStructure& AElement, TFMOStagedUserFeature& AUserFeature,
                                              const std::vector<std::uint64_t>& AElementNodes, TParameterSet&,
                                              TRelatedEntitySet&) {
  // The references are pairs of raw values, not node indexes: they are read
  // as stored, once per feature, and element k takes pair k.
  if (AElement.LocalNumber() == 1) {
    // Dropping the previous feature's data first means that a feature without an embedding entity
    // ends in the exception below and does not read its predecessor's pairs. FReferences stays in
    // place for the following elements, so a feature's elements have to be initialized one after
    // another, starting with local number 1.
    FReferences.reset();
    for (TFMOMeshEntity* entity :
         FFacade->EnumerateConnectedMeshEntitiesOfSource(AUserFeature.MeshEntity(), icEmbeddedIn)) {
      FReferences = FFacade->GetMeshEntityComponentData(entity);
      CheckConnectivityBlobSize(*entity, FReferences ? FReferences->DataOwningStrategy() : nullptr);
      // Only the first connected entity is used.
      break;
    }
  }
  const TDataOwningStrategy* references = FReferences ? FReferences->DataOwningStrategy() : nullptr;
  // Element 3 has position 2 and takes values 4 and 5, so at least 6 values must be stored. The
  // test covers both values of the pair before either is read.
  const auto position = static_cast<std::uint64_t>(PositionOf(AElement));
  if (!references || (position + 1) * ReferenceValues > references->GetUInt64Count())
    throw Exception("Found no embedding element references for embedded beam");
  const std::uint64_t entityId =
      TValueGatherer<std::uint64_t>::GetValue(references, static_cast<std::int64_t>(position * ReferenceValues));
  const std::uint64_t elementIndex =
      TValueGatherer<std::uint64_t>::GetValue(references, static_cast<std::int64_t>(position * ReferenceValues + 1));

  AssignElementNodes(AElement, AElementNodes);

  // The numbering is held as a plain pointer and consulted for each element, so it must outlive
  // the loading. A missing numbering and an unknown entity raise the same exception.
  if (!FGlobalElementNumbering) throw Exception("Could not find the given embedding mesh entity");
  const auto first = FGlobalElementNumbering->find(entityId);
  if (first == FGlobalElementNumbering->end()) throw Exception("Could not find the given embedding mesh entity");
  // Checked before the cast below, which could otherwise turn a large index into a negative or
  // wrong one.
  if (elementIndex > MaxInt32) RaiseRangeError();
  std::int32_t number = 0;
  // The map gives the number of the entity's first element: with 100 there and element index 7,
  // the soil element has the zero-based number 107. A sum above the 32-bit range raises an
  // overflow error instead of wrapping.
  if (__builtin_add_overflow(first->second, static_cast<std::int32_t>(elementIndex), &number)) RaiseIntOverflow();
  auto& pile = static_cast<TStructureEmbeddedPile&>(AElement);
  pile.SetSoilElem(TSoilElemGlobalID::CreateFromZeroBasedIndex(number));
  pile.CreateStressPointsForBeamEmbeddedPileOrCable();
  // Uses the nodes assigned above, so it cannot move ahead of AssignElementNodes.
  pile.CalculateLength();
}

}  // namespace qvx
