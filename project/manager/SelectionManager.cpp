#include "project/manager/SelectionManager.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureInterface.h"
#include "projectdb/FlatHashMap.h"

namespace qvx {

namespace selection_manager {

[[noreturn]] void RaiseInvalidNodeSelectionMode(TNodeSelectionMode AMode) {
  throw Exception(Format("Invalid node selection mode: %d", {static_cast<std::int32_t>(Ord(AMode))}));
}

// Whether the structure uses the point: a node by its number (not through the
// other face), a stress point as one of its own; never a material point.
bool StructureUsesPoint(const TStructure& AStructure, const TPointVariant& APoint) {
  switch (APoint.Discriminator()) {
    case TPointVariant::TDiscriminator::dNode: {
      const TNode node = APoint.AsNode();
      return node && AStructure.UseNode(node.ID(), false);
    }
    case TPointVariant::TDiscriminator::dStressPoint: return AStructure.UseStressPoint(APoint.AsStressPoint());
    case TPointVariant::TDiscriminator::dMaterialPoint: return false;
  }
  return false;
}

// The structures of the list that use the point, in list order.
std::vector<TStructure*> GetStructuresUsingPoint(const TStructureList& AStructures, const TPointVariant& APoint) {
  std::vector<TStructure*> result;
  for (TStructure* structure : AStructures)
    if (StructureUsesPoint(*structure, APoint)) result.push_back(structure);
  return result;
}

// The first structure of the list with that number, or null.
TStructure* FindStructureByID(const std::vector<TStructure*>& AStructures, std::int32_t AStructureId) {
  const auto it = std::find_if(AStructures.begin(), AStructures.end(),
                               [AStructureId](const TStructure* s) { return s->ID() == AStructureId; });
  return it == AStructures.end() ? nullptr : *it;
}

// Whether a structure qualifies for a structure point: its kind is a curve-point
// kind when no components are named, else its kind's component is named.
bool QualifiesByType(const TStructure& AStructure, TModelComponentSet AComponents) {
  if (AComponents.Empty()) return CurvePointStructureTypes.Contains(AStructure.StructureType());
  return AComponents.Contains(StructureTypeToModelComponent(AStructure.StructureType()));
}

bool HoldsSoilSide(TModelComponentSet AComponents) { return !(AComponents & SoilModelComponents).Empty(); }

}  // namespace selection_manager

TSelectionMode SelectionModeFromIsSelected(bool AIsSelected) {
  return AIsSelected ? TSelectionMode::smRemoveElement : TSelectionMode::smAddElement;
}

TCurvePointCalcOrigin CalcOriginOfNodeSelectionMode(TNodeSelectionMode ANodeSelectionMode) {
  switch (ANodeSelectionMode) {
    case TNodeSelectionMode::nsmPreCalc: return TCurvePointCalcOrigin::cpcoPreCalc;
    case TNodeSelectionMode::nsmPostCalc:
    case TNodeSelectionMode::nsmPostCalcStructures: return TCurvePointCalcOrigin::cpcoPostCalc;
    default: selection_manager::RaiseInvalidNodeSelectionMode(ANodeSelectionMode);
  }
}

// --- life cycle -------------------------------------------------------------------------------

TSelectionManager::TSelectionManager(TDataModel* ADataModel, TEntityRegistry* AEntityRegistry,
                                     TNodeStressPointList* ACurvePointsPreCalc,
                                     TNodeStressPointList* ACurvePointsPostCalc)
    : TSelectionManager(ADataModel,
                        AEntityRegistry ? TEntityRegistrySource([AEntityRegistry] { return AEntityRegistry; })
                                        : TEntityRegistrySource(),
                        ACurvePointsPreCalc, ACurvePointsPostCalc) {}

TSelectionManager::TSelectionManager(TDataModel* ADataModel, TEntityRegistrySource AEntityRegistry,
                                     TNodeStressPointList* ACurvePointsPreCalc,
                                     TNodeStressPointList* ACurvePointsPostCalc)
    : FDataModel(ADataModel),
      FEntityRegistry(std::move(AEntityRegistry)),
      FCurvePointsPreCalc(ACurvePointsPreCalc),
      FCurvePointsPostCalc(ACurvePointsPostCalc) {
  TMulticastEventManager::Register(this);
  FOnSelectionChanged = std::make_unique<TMulticastEventNoArgs>(this);
  FOnElementHighlighted = std::make_unique<TMulticastEventNoArgs>(this);
}

TSelectionManager::~TSelectionManager() {
  try {
    TMulticastEventManager::Unregister(this);
  } catch (...) {
    // Unregistered already: nothing more to undo.
  }
  FOnElementHighlighted.reset();
  FOnSelectionChanged.reset();
}

TNodeStressPointList& TSelectionManager::ActiveCurvePoints() const {
  TNodeStressPointList* list = nullptr;
  switch (FNodeSelectionMode) {
    case TNodeSelectionMode::nsmPreCalc: list = FCurvePointsPreCalc; break;
    case TNodeSelectionMode::nsmPostCalc:
    case TNodeSelectionMode::nsmPostCalcStructures: list = FCurvePointsPostCalc; break;
    default: break;
  }
  if (!list) selection_manager::RaiseInvalidNodeSelectionMode(FNodeSelectionMode);
  return *list;
}

void TSelectionManager::Clear() {
  RemoveAllElements();
  ActiveCurvePoints().Clear();
  FHighLightElements.Clear();
  notifySelectionChanged();
}

// --- curve points -----------------------------------------------------------------------------

bool TSelectionManager::Add(const TNodeStressPoint* ANSP) {
  if (ANSP && FNodeSelectionMode == TNodeSelectionMode::nsmPreCalc && FDataModel && FDataModel->IsNDMEnabled() &&
      ActiveCurvePoints().PointExists(*ANSP))
    return false;
  const bool added = ActiveCurvePoints().AddIfNotExists(ANSP) != nullptr;
  if (added) notifySelectionChanged();
  return added;
}

bool TSelectionManager::Remove(const TNodeStressPoint* APoint) {
  TNodeStressPointList& list = ActiveCurvePoints();
  const bool removed = APoint && list.Delete(*APoint);
  if (removed) notifySelectionChanged();
  return removed;
}

bool TSelectionManager::AddNode(const TNode& ANode, std::int32_t AStructureId, TSelectionAmount ASelectionAmount) {
  return addNodeAs(ANode, TStructureType::fsNone, ANode && ANode.IsSoilNode(), {}, AStructureId, ASelectionAmount);
}

bool TSelectionManager::AddNode(const TNode& ANode, TModelComponentSet ASelectableComponents, std::int32_t AStructureId,
                                TSelectionAmount ASelectionAmount) {
  // The kind the components stand for comes first: an ambiguous set is refused
  // before anything else, the null node and nsmNone included.
  const TStructureType type = FNodeSelectionMode == TNodeSelectionMode::nsmPreCalc
                                  ? TStructureType::fsNone
                                  : ModelComponentsToSingleStructureType(FDataModel->Is3D(), ASelectableComponents);
  return addNodeAs(ANode, type, selection_manager::HoldsSoilSide(ASelectableComponents), ASelectableComponents,
                   AStructureId, ASelectionAmount);
}

bool TSelectionManager::addNodeAs(const TNode& ANode, TStructureType AKnownType, bool AAddSoilPoint,
                                  TModelComponentSet AComponents, std::int32_t AStructureId,
                                  TSelectionAmount ASelectionAmount) {
  if (!ANode) return false;
  TNodeStressPointList& list = ActiveCurvePoints();
  if (list.IsKnown(ANode, AKnownType)) return false;
  switch (FNodeSelectionMode) {
    case TNodeSelectionMode::nsmPreCalc:
      list.AddIfNotExists(ANode);
      notifySelectionChanged();
      return true;
    case TNodeSelectionMode::nsmPostCalc: {
      bool result = false;
      if (AAddSoilPoint) {
        list.AddIfNotExists(ANode);
        notifySelectionChanged();
        result = true;
        if (ASelectionAmount == TSelectionAmount::saSelectOnlyOne) return true;
      }
      return AddStructurePoint(ANode, AStructureId, AComponents, ASelectionAmount) || result;
    }
    default: return AddStructurePoint(ANode, AStructureId, AComponents, ASelectionAmount);
  }
}

bool TSelectionManager::RemoveNode(const TNode& ANode) {
  TNodeStressPointList& list = ActiveCurvePoints();
  if (!ANode || !list.Delete(TPointVariant(ANode))) return false;
  auto& linked = GetInterfaceNodeToRigidBodyNodeMap();
  if (const auto it = linked.find(ANode.ID()); it != linked.end()) list.Delete(TPointVariant(it->second));
  notifySelectionChanged();
  return true;
}

bool TSelectionManager::RemoveDependentNode(const TNode& ANode) {
  if (!ANode) return false;
  auto& linked = GetInterfaceNodeToRigidBodyNodeMap();
  const auto it = linked.find(ANode.ID());
  return it != linked.end() && ActiveCurvePoints().Delete(TPointVariant(it->second));
}

bool TSelectionManager::AddStressPoint(TStressPoint* AStressPoint) {
  if (!AStressPoint) return false;
  TNodeStressPointList& list = ActiveCurvePoints();
  if (list.IsKnown(AStressPoint, TStructureType::fsNone)) return false;
  list.AddIfNotExists(AStressPoint);
  notifySelectionChanged();
  return true;
}

bool TSelectionManager::RemoveStressPoint(TStressPoint* AStressPoint) {
  TNodeStressPointList& list = ActiveCurvePoints();
  const bool removed = AStressPoint && list.Delete(TPointVariant(AStressPoint));
  if (removed) notifySelectionChanged();
  return removed;
}

bool TSelectionManager::TogglePoint(const TPointVariant& APoint, TModelComponentSet ASelectableComponents,
                                    std::int32_t AStructureId, TSelectionAmount ASelectionAmount) {
  switch (FNodeSelectionMode) {
    case TNodeSelectionMode::nsmPreCalc: return ToggleSoilPoint(APoint);
    case TNodeSelectionMode::nsmPostCalc: {
      bool result = false;
      if (ASelectableComponents.Empty() || selection_manager::HoldsSoilSide(ASelectableComponents))
        result = ToggleSoilPoint(APoint);
      if (ASelectionAmount == TSelectionAmount::saSelectMultiple)
        result = ToggleStructurePoint(APoint, AStructureId, ASelectableComponents, ASelectionAmount) || result;
      return result;
    }
    case TNodeSelectionMode::nsmPostCalcStructures:
      return ToggleStructurePoint(APoint, AStructureId, ASelectableComponents, ASelectionAmount);
    default: return false;
  }
}

bool TSelectionManager::removeEntry(TNodeStressPoint* AEntry) {
  // A copy: the entry may go with the rigid-body node (an interface node that is its own other side).
  const TNodeStressPoint entry = *AEntry;
  bool removed = entry.IsNode() && RemoveDependentNode(entry.Node());
  removed = ActiveCurvePoints().Delete(entry) || removed;
  return removed;
}

bool TSelectionManager::ToggleSoilPoint(const TPointVariant& APoint) {
  TNodeStressPointList& list = ActiveCurvePoints();
  TNodeStressPoint* entry = nullptr;
  const bool changed =
      list.IsKnown(APoint, entry, TStructureType::fsNone) ? removeEntry(entry) : list.AddIfNotExists(APoint) != nullptr;
  if (changed) notifySelectionChanged();
  return changed;
}

bool TSelectionManager::AddStructurePoint(const TPointVariant& APoint, std::int32_t AStructureId,
                                          TModelComponentSet AComponents, TSelectionAmount ASelectionAmount) {
  return ApplyToStructuresUsingPoint(APoint, AStructureId, &TSelectionManager::addPointOfStructure, AComponents,
                                     ASelectionAmount);
}

bool TSelectionManager::ToggleStructurePoint(const TPointVariant& APoint, std::int32_t AStructureId,
                                             TModelComponentSet AComponents, TSelectionAmount ASelectionAmount) {
  return ApplyToStructuresUsingPoint(APoint, AStructureId, &TSelectionManager::TogglePointOfStructure, AComponents,
                                     ASelectionAmount);
}

bool TSelectionManager::addPointOfStructure(const TPointVariant& APoint, TStructure* AStructure) {
  const bool added =
      ActiveCurvePoints().AddIfNotExists(APoint, AStructure->StructureType(), AStructure->ID()) != nullptr;
  if (added) notifySelectionChanged();
  return added;
}

bool TSelectionManager::TogglePointOfStructure(const TPointVariant& APoint, TStructure* AStructure) {
  TNodeStressPointList& list = ActiveCurvePoints();
  TNodeStressPoint* entry = nullptr;
  const bool changed = list.IsKnown(APoint, entry, AStructure->StructureType(), AStructure->ID())
                           ? removeEntry(entry)
                           : list.AddIfNotExists(APoint, AStructure->StructureType(), AStructure->ID()) != nullptr;
  if (changed) notifySelectionChanged();
  return changed;
}

bool TSelectionManager::ApplyToStructuresUsingPoint(const TPointVariant& APoint, std::int32_t AStructureId,
                                                    TStructureAction AAction, TModelComponentSet AComponents,
                                                    TSelectionAmount ASelectionAmount) {
  namespace sm = selection_manager;
  const std::vector<TStructure*> structures = sm::GetStructuresUsingPoint(FDataModel->StructureList(), APoint);
  const bool onlyOne = ASelectionAmount == TSelectionAmount::saSelectOnlyOne;
  // The structure under the mouse wins, whatever its kind; one that does not use
  // the point (or is none) counts as no preference.
  if (onlyOne && AStructureId != NoPreferredStructure)
    if (TStructure* preferred = sm::FindStructureByID(structures, AStructureId))
      return (this->*AAction)(APoint, preferred);
  // One point per model object: structures whose entities' first parents share
  // a description yield one point, for the first of them.
  std::unordered_set<std::string> descriptions;
  bool result = false;
  TEntityRegistry* registry = nullptr;
  bool registryAsked = false;
  for (TStructure* structure : structures) {
    if (!sm::QualifiesByType(*structure, AComponents)) continue;
    if (!registryAsked && FEntityRegistry) registry = FEntityRegistry();
    registryAsked = true;
    if (TEntity* entity = registry ? registry->GetInternalEntity(structure) : nullptr)
      if (TEntity* parent = entity->FirstParent())
        if (!descriptions.insert(parent->Description()).second) continue;
    result = (this->*AAction)(APoint, structure) || result;
    if (onlyOne) break;
    // An interface node brings the rigid-body points of its other-side node,
    // while its own point is in the list (a toggle that took it out brings none).
    const auto* interface = dynamic_cast<const TStructureInterface*>(structure);
    TNodeStressPoint* entry = nullptr;
    if (interface && APoint.Discriminator() == TPointVariant::TDiscriminator::dNode &&
        ActiveCurvePoints().IsKnown(APoint, entry, structure->StructureType(), structure->ID()))
      AddLinkedRigidBodyNodes(APoint.AsNode().ID(), *interface);
  }
  return result;
}

void TSelectionManager::AddLinkedRigidBodyNodes(std::int32_t ANodeID, const TStructureInterface& AInterface) {
  const TStructureNodeList& nodes = AInterface.Nodes();
  const std::int32_t count = std::min<std::int32_t>(nodes.Count(), MaxInterfaceNodes);
  std::int32_t position = -1;
  for (std::int32_t i = 0; i < nodes.Count(); ++i)
    if (nodes[i] && nodes[i].ID() == ANodeID) {
      position = i;
      break;
    }
  if (position < 0 || position >= count) return;
  const TNode linked = AInterface.GetNodesW(position);
  if (!linked) return;
  const std::vector<TStructure*> bodies =
      FDataModel->GetStructureTypeList(TStructureType::fsRigidBody).CreateStructureListUsingNode(linked.ID());
  auto& map = GetInterfaceNodeToRigidBodyNodeMap();
  for (const TStructure* body : bodies) {
    map.insert_or_assign(ANodeID, linked);
    ActiveCurvePoints().AddIfNotExists(linked, TStructureType::fsRigidBody, body->ID());
    notifySelectionChanged();
  }
}

std::unordered_map<std::int32_t, TNode>& TSelectionManager::GetInterfaceNodeToRigidBodyNodeMap() {
  if (!FInterfaceNodeToRigidBodyNodeMap)
    FInterfaceNodeToRigidBodyNodeMap = std::make_unique<std::unordered_map<std::int32_t, TNode>>();
  return *FInterfaceNodeToRigidBodyNodeMap;
}

std::size_t TSelectionManager::TCurvePointKeyHash::operator()(const TCurvePointKey& AKey) const noexcept {
  return static_cast<std::size_t>(StoreHashCombine(reinterpret_cast<std::uintptr_t>(AKey.Object), AKey.Serial));
}

TUniqueID TSelectionManager::GetCurvePointGUID(const TNodeStressPoint* ACurvePoint) {
  if (!ACurvePoint) throw EArgumentNilException("The curve point is not assigned");
  const TCurvePointKey key{ACurvePoint, ACurvePoint->Serial()};
  if (const auto it = FCurvePointGUIDs.find(key); it != FCurvePointGUIDs.end()) return it->second;
  const TUniqueID id = TUniqueID::Make();
  FCurvePointGUIDs.emplace(key, id);
  return id;
}

}  // namespace qvx
