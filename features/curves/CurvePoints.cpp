/*
 * Holds the curve points of a project in six lists, one for each pair of point type and
 * calculation origin, and matches them with a selection, the project database and text files. A
 * TCurvePoint wraps its own clone of a node or stress point and derives coordinates, number and
 * type from it. TCurvePoints creates points through AddPoint; synchronize compares hashed keys to
 * remove and add just the differences. Changes travel upwards by observers: a list reports to
 * listChanged, which hooks pointChanged to its points. The free functions at the end build the
 * captions shown for a point.
 */
#include "features/curves/CurvePoints.h"

#include <fstream>
#include <unordered_set>

#include "core/Observers.h"
#include "features/curves/CurvePointFiles.h"
#include "features/curves/CurvePointRecords.h"
#include "results/NDMCurvePoints.h"
#include "core/Translate.h"
#include "model/GenInfo.h"
#include "model/datamodel/Entity.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/SelectionManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace curve_points {

using H = TQvxIntrinsicPropertyDeclarationListHelper;

// The cast is unchecked: it holds for properties declared by TCurvePoint itself, whose owner is
// such a point.
TCurvePoint& Of(TQvxIntrinsicProperty* AProperty) { return *static_cast<TCurvePoint*>(AProperty->Owner()); }

std::string GeneratedNamePrefix(TCurvePointType AType) {
  switch (AType) {
    case TCurvePointType::cptNode: return "CN_";
    case TCurvePointType::cptStressPoint: return "CS_";
    case TCurvePointType::cptMaterialPoint: return "CM_";
  }
  // Reached by a value outside the enumeration, which must not end in a name without prefix.
  throw Exception(Format("Invalid curve point: (PointType = %d)", {static_cast<int>(AType)}));
}

// The first name of the prefix and a start number from 1 on that no object of
// the manager holds and that is not reserved.
std::string GenerateCurvePointName(TQvxObjectManager* AObjectManager, const std::set<std::string>& AReservedNames,
                                   TCurvePointType AType) {
  const std::string prefix = GeneratedNamePrefix(AType);
  // Raising the start number gets past reserved names, which the object registry is not asked
  // about. Without a registry and with CN_1 and CN_2 reserved, the third round returns CN_3.
  for (std::int32_t start = 1;; ++start) {
    const std::string name = AObjectManager && AObjectManager->ObjectRegistry()
                                 ? AObjectManager->ObjectRegistry()->GetUniqueName(prefix, start)
                                 : prefix + std::to_string(start);
    if (!AReservedNames.contains(name)) return name;
  }
}

// A point without any structure type counts as a soil point.
bool IsSoilPoint(const TNodeStressPoint& APoint) {
  return APoint.StructureType() == TStructureType::fsNone || APoint.StructureType() == TStructureType::fsSoil;
}

// The internal entity of the object, null when the registry has none.
template <class T>
TEntity* InternalEntity(const TEntityRegistry& ARegistry, const T& AObject) {
  // GetInternalEntity reports a missing entity by an exception; turned into null, it merely leaves
  // the point without a DataFrom object.
  try {
    return ARegistry.GetInternalEntity(AObject);
  } catch (const Exception&) {
    return nullptr;
  }
}

TQvxObservableObject* EntityProxyOfParent(TEntity* AEntity, std::span<TEntityProxy* const> AEntityProxies);

// The proxy of the first parent of the entity the point lies in: its soil
// element for a soil point, its structure otherwise.
TQvxObservableObject* FindCurvePointEntityProxy(TDataModel& ADataModel, TModel& AModel,
                                                std::span<TEntityProxy* const> AEntityProxies,
                                                const TNodeStressPoint& APoint) {
  const TEntityRegistry& registry = AModel.EntityRegistry();
  TEntity* entity = nullptr;
  if (IsSoilPoint(APoint)) {
    switch (NSPMPTypeToCurvePointType(APoint.NSPMPType())) {
      case TCurvePointType::cptNode:
        if (const TNode node = CurvePointNodeByID(ADataModel, APoint.ID()))
          if (const TSoilElem* element = ADataModel.GetNodeSoil(node)) entity = InternalEntity(registry, element);
        break;
      case TCurvePointType::cptStressPoint:
        if (const TStressPoint* point = ADataModel.StressPoints().Get(APoint.ID()))
          if (const TSoilElem* element = ADataModel.GetStressPointSoil(point, false))
            entity = InternalEntity(registry, element);
        break;
      // No element is looked up for a material point, so entity stays null and so does the result.
      case TCurvePointType::cptMaterialPoint: break;
    }
  } else {
    const TStructureType type = APoint.StructureType();
    // Structure numbers are looked up within the list of their type, hence both type and number
    // are needed.
    if (const TStructure* structure = ADataModel.GetStructureTypeList(type).FindElement(type, APoint.StructureID()))
      entity = InternalEntity(registry, structure);
  }
  return EntityProxyOfParent(entity, AEntityProxies);
}

TQvxObservableObject* EntityProxyOfParent(TEntity* AEntity, std::span<TEntityProxy* const> AEntityProxies) {
  if (!AEntity) return nullptr;
  TEntityCollection* parent = AEntity->FirstParent();
  if (!parent) return nullptr;
  // Proxies are matched by the identity of the entity they stand for. A parent without a proxy in
  // the span gives null, as does an entity without parent.
  for (TEntityProxy* proxy : AEntityProxies)
    if (proxy && proxy->Entity() == parent) return proxy;
  return nullptr;
}

TQvxObservableObject* FindSoilElementEntityProxy(TModel& AModel, std::span<TEntityProxy* const> AEntityProxies,
                                                 const TSoilElem* ASoilElement) {
  return ASoilElement ? EntityProxyOfParent(InternalEntity(AModel.EntityRegistry(), ASoilElement), AEntityProxies)
                      : nullptr;
}

// What TNodeStressPoint::IsEqual compares, as a hashable value: the point (a
// node by number, a stress point by object, a material point by identifier)
// with the structure type and number; a rigid-body point by its body alone.
struct TPointKey {
  // Keeps equal numbers of different sorts apart: node 7 has kind 0 and a material point with
  // identifier 7 has kind 2, so their keys differ.
  std::uint8_t Kind = 0;
  std::uint64_t Point = 0;
  TStructureType StructureType = TStructureType::fsNone;
  std::int32_t StructureID = 0;
  friend bool operator==(const TPointKey&, const TPointKey&) = default;
};

struct TPointKeyHash {
  std::size_t operator()(const TPointKey& AKey) const noexcept {
    // The hash uses the same four fields as the comparison, so equal keys get equal hashes. A
    // field added to the key needs no change here for correctness, but leaves more collisions.
    std::uint64_t h = AKey.Point * 0x9E3779B97F4A7C15ull;
    // Kind starts at bit 56, the structure type at bit 40 and the structure number fills the low
    // 32 bits. The unsigned cast keeps a negative number from spreading its sign over the upper
    // fields.
    h ^= (static_cast<std::uint64_t>(AKey.Kind) << 56) ^ (static_cast<std::uint64_t>(AKey.StructureType) << 40) ^
         static_cast<std::uint32_t>(AKey.StructureID);
    // A multiplication carries bits only upwards, so the high half is folded down first; otherwise
    // the low bits of the result would not depend on it.
    h ^= h >> 29;
    return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull);
  }
};

TPointKey KeyOf(const TNodeStressPoint& APoint) {
  TPointKey key;
  key.StructureType = APoint.StructureType();
  key.StructureID = APoint.StructureID();
  // Returns before the point itself is looked at: two different nodes of rigid body 4 give the
  // same key and count as one curve point.
  if (key.StructureType == TStructureType::fsRigidBody) {
    key.Kind = 3;
    return key;
  }
  const TPointVariant& point = APoint.Point();
  // An unassigned point is told apart by its structure type and number alone.
  if (!point.IsAssigned()) return key;
  switch (point.Discriminator()) {
    case TPointVariant::TDiscriminator::dNode:
      key.Kind = 0;
      key.Point = static_cast<std::uint32_t>(point.AsNode().ID());
      break;
    case TPointVariant::TDiscriminator::dStressPoint:
      key.Kind = 1;
      // The address identifies the stress point, so such a key means something only while the data
      // model's objects stay where they are. The key sets of synchronize live no longer than one
      // call.
      key.Point = reinterpret_cast<std::uintptr_t>(point.AsStressPoint());
      break;
    case TPointVariant::TDiscriminator::dMaterialPoint:
      key.Kind = 2;
      key.Point = point.AsMaterialPoint().FMaterialPoint.FID;
      break;
  }
  return key;
}

using TPointKeySet = std::unordered_set<TPointKey, TPointKeyHash>;

// Indexed by point type and then origin, exactly like FLists. GetPoints casts the enumerations to
// these indexes, so their order and this table must change together.
constexpr const char* ListNames[3][2] = {
    {"Nodes", "PostCalcNodes"}, {"StressPoints", "PostCalcStressPoints"}, {"MaterialPoints", "PostCalcMaterialPoints"}};

}  // namespace curve_points

// --- TIPNodeIdentification ---------------------------------------------------------------------

std::string TIPNodeIdentification::GetValue() const {
  std::string value = TIPText::GetValue();
  // With no text of its own the point shows type and number, for instance "Node 12" before
  // translation. The fallback is worked out at each call and not stored, which SaveToCPS relies
  // on.
  if (value.empty())
    if (const auto* point = dynamic_cast<const TCurvePoint*>(Owner()))
      value = FormatCurvePointIdentification(point->PointType(), point->Number());
  return value;
}

// --- TCurvePoint -------------------------------------------------------------------------------

QvxPtr<TCurvePoint> TCurvePoint::Create(TQvxObjectManager* AObjectManager,
                                        const std::set<std::string>& AReservedObjectNames, bool AIs3D,
                                        TCurvePointCalcOrigin AOrigin, const TNodeStressPoint& APoint,
                                        const std::string& AIdentification, const std::string& AName,
                                        const std::string& AUniqueID) {
  QvxPtr<TCurvePoint> point = MetaClassAccess::Downcast<TCurvePoint>(StaticClassType().Create(AObjectManager));
  point->FOrigin = AOrigin;
  // The point keeps its own clone. It has to be set before the name is generated, because
  // PointType reads it and falls back to a node without it.
  point->FPoint = APoint.Clone();
  if (!AIdentification.empty()) point->SetIdentification(AIdentification);
  if (!AName.empty()) point->SetName(AName);
  // Compares the name the object really bears with the one asked for; if they differ, a name with
  // the prefix of the point type is generated.
  if (point->Name() != AName)
    point->SetName(curve_points::GenerateCurvePointName(AObjectManager, AReservedObjectNames, point->PointType()));
  // A damaged identifier text (a file edited by hand) keeps the new identifier
  // rather than losing the point.
  TUniqueID id{};
  if (!AUniqueID.empty() && TUniqueID::TryFromText(AUniqueID, id) && !id.IsEmpty()) point->ChangeUniqueID(id);
  // In a 2D model z is neither shown nor editable. GetCurvePointCaptionWithCoordinates reads this
  // same flag to choose between two and three coordinates.
  if (!AIs3D)
    if (TQvxIntrinsicProperty* z = point->GetIntrinsicPropertyByName("z")) z->SetPublishedAndEditable(false);
  TCurvePoint* self = point.get();
  // The callback holds a plain pointer to the point, which owns the observer and drops it in
  // _Destroy, so the pointer does not outlast its object.
  point->FObserver = std::make_unique<TObserver>([self](TObject*) { self->FOnCurvePointsChanged.Notify(); });
  // Attached last: the name, identification and identifier set above do not reach
  // FOnCurvePointsChanged.
  point->AttachObserver(point->FObserver.get());
  return point;
}

TQvxIntrinsicPropertyDeclarationList* TCurvePoint::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  using namespace curve_points;
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  list->Add("Identification", &TIPNodeIdentification::StaticClassType(), {}, TranslateText("Identification"));
  const TQvxIntrinsicPropertyConfig readOnly{ipkReadOnly};
  // The coordinates are computed from the held point when the property is read, as are the other
  // derived properties below; Identification is the one property declared here that stores a
  // value.
  H::AddDerivedDoubleWithUnit(
      list, "x", readOnly, TQuantityType::qtLength, [](TIPDouble* p) { return Of(p).X(); }, nullptr, "x");
  H::AddDerivedDoubleWithUnit(
      list, "y", readOnly, TQuantityType::qtLength, [](TIPDouble* p) { return Of(p).Y(); }, nullptr, "y");
  H::AddDerivedDoubleWithUnit(
      list, "z", readOnly, TQuantityType::qtLength, [](TIPDouble* p) { return Of(p).Z(); }, nullptr, "z");
  H::AddDerivedObject(
      list, "DataFrom", &TQvxObservableObject::StaticClassType(), readOnly,
      [](TIPQvxObject* p) -> TQvxObject* { return Of(p).DataFrom(); }, nullptr, TranslateText("DataFrom"));
  H::AddDerivedText(
      list, "PointType", readOnly, [](TIPText* p) { return CurvePointTypeCaption(Of(p).PointType()); }, nullptr,
      TranslateText("PointType"));
  H::AddDerivedInteger(
      list, "Number", readOnly, [](TIPInteger* p) { return Of(p).Number(); }, nullptr, TranslateText("Number"));
  H::AddDerivedText(
      list, "Origin", readOnly, [](TIPText* p) { return CurvePointCalcOriginCaption(Of(p).Origin()); }, nullptr,
      TranslateText("Origin"));
  return list;
}

std::string TCurvePoint::Identification() const {
  // The property look-up is called on a non-const object; nothing is changed through the cast.
  auto* self = const_cast<TCurvePoint*>(this);
  const auto* property = self->Property<TIPNodeIdentification>("Identification");
  return property ? property->GetValue() : std::string();
}

void TCurvePoint::SetIdentification(const std::string& AValue) {
  if (auto* property = Property<TIPNodeIdentification>("Identification")) property->SetValue(AValue);
}

double TCurvePoint::X() const { return FPoint ? FPoint->Coord().X : 0.0; }
double TCurvePoint::Y() const { return FPoint ? FPoint->Coord().Y : 0.0; }
double TCurvePoint::Z() const { return FPoint ? FPoint->Coord().Z : 0.0; }

TCurvePointType TCurvePoint::PointType() const {
  // Without a held point the type is node, matching the zero coordinates and the number 0 that the
  // other getters return.
  return FPoint ? NSPMPTypeToCurvePointType(FPoint->NSPMPType()) : TCurvePointType::cptNode;
}

std::int32_t TCurvePoint::Number() const { return FPoint && FPoint->Point().IsAssigned() ? FPoint->ID() : 0; }

void TCurvePoint::InitializeDataFrom(TDataModel* ADataModel, TModel* AModel,
                                     std::span<TEntityProxy* const> AEntityProxies) {
  // Works out the origin anew each time. If the data model, the model or the point is missing, an
  // earlier result is reset to null instead of being kept.
  FDataFrom = ADataModel && AModel && FPoint
                  ? curve_points::FindCurvePointEntityProxy(*ADataModel, *AModel, AEntityProxies, *FPoint)
                  : nullptr;
}

void TCurvePoint::SetRigidBodyProperties() {
  // Needs InitializeDataFrom first; without a found object the identification stays as it is. The
  // name is copied at the moment of the call.
  if (FDataFrom) SetIdentification(FDataFrom->Name());
}

std::string TCurvePoint::GetCaption() const { return Identification(); }

// Gives, for example, "CN_1 [Node 12]".
std::string TCurvePoint::GetDescriptiveCaption() const { return Format("%s [%s]", {Name(), Identification()}); }

void TCurvePoint::_Destroy() {
  // Detached before it is freed, so that the subject holds no pointer to a dead observer while the
  // inherited part is torn down.
  if (FObserver) DetachObserver(FObserver.get());
  FObserver.reset();
  inherited::_Destroy();
}

// --- TCurvePointList ---------------------------------------------------------------------------

TCurvePoint* TCurvePointList::GetCurvePoint(int AIndex) { return dynamic_cast<TCurvePoint*>(GetItem(AIndex)); }

// --- TCurvePoints ------------------------------------------------------------------------------

QvxPtr<TCurvePoints> TCurvePoints::Create(TQvxObjectManager* AObjectManager, TDataModel* ADataModel) {
  QvxPtr<TCurvePoints> points = MetaClassAccess::Downcast<TCurvePoints>(StaticClassType().Create(AObjectManager));
  // Set after the object has been created, so code running during creation sees no data model.
  // With null, Is3D is false and no names are reserved.
  points->FDataModel = ADataModel;
  return points;
}

void TCurvePoints::AfterConstruction() {
  inherited::AfterConstruction();
  // An object created for a revert gets no lists, no observer and no event registration; _Destroy
  // has to cope with that, and GetPoints must not be used on it.
  if (CreatedForRevert()) return;
  FObserver = std::make_unique<TObserver>([this](TObject* ASender) { listChanged(ASender); });
  for (int type = 0; type < 3; ++type)
    for (int origin = 0; origin < 2; ++origin) {
      FLists[type][origin] =
          MetaClassAccess::Downcast<TCurvePointList>(TCurvePointList::StaticClassType().Create(ObjectManager(), true));
      // Named before the observer is attached, so the naming does not call listChanged.
      FLists[type][origin]->SetName(curve_points::ListNames[type][origin]);
      FLists[type][origin]->AttachObserver(FObserver.get());
    }
  FNodeList = MetaClassAccess::Downcast<TQvxObservableObjectList>(
      TQvxObservableObjectList::StaticClassType().Create(nullptr, false));
  FStressPointList = MetaClassAccess::Downcast<TQvxObservableObjectList>(
      TQvxObservableObjectList::StaticClassType().Create(nullptr, false));
  // Comes last, when all the lists exist, because events may arrive from here on.
  TMulticastEventManager::Register(this);
}

void TCurvePoints::_Destroy() {
  // Unregistered first and under the same condition as in AfterConstruction, so that no event
  // finds the object half taken down.
  if (!CreatedForRevert()) TMulticastEventManager::Unregister(this);
  // The combined lists refer to points of the six lists, so they go before them.
  FNodeList.reset();
  FStressPointList.reset();
  for (auto& lists : FLists)
    for (QvxPtr<TCurvePointList>& list : lists) {
      if (list && FObserver) list->DetachObserver(FObserver.get());
      list.reset();
    }
  FObserver.reset();
  inherited::_Destroy();
}

TQvxIntrinsicPropertyDeclarationList* TCurvePoints::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  using H = TQvxIntrinsicPropertyDeclarationListHelper;
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  const TQvxIntrinsicPropertyConfig readOnly{ipkReadOnly};
  // Reading this property calls CombinedNodes, which refills the list, so it reflects the points
  // held at that moment.
  H::AddDerivedObject(
      list, "Nodes", &TQvxObservableObjectList::StaticClassType(), readOnly,
      [](TIPQvxObject* p) -> TQvxObject* { return &static_cast<TCurvePoints*>(p->Owner())->CombinedNodes(); }, nullptr,
      "Nodes");
  H::AddDerivedObject(
      list, "StressPoints", &TQvxObservableObjectList::StaticClassType(), readOnly,
      [](TIPQvxObject* p) -> TQvxObject* { return &static_cast<TCurvePoints*>(p->Owner())->CombinedStressPoints(); },
      nullptr, "StressPoints");
  return list;
}

void TCurvePoints::listChanged(TObject* ASender) {
  auto* list = dynamic_cast<TCurvePointList*>(ASender);
  if (!list) return;
  const TMulticastEventNoArgs::TObjectHandlerProc handler(this, &TCurvePoints::pointChanged);
  for (int i = 0; i < list->Count(); ++i)
    if (TCurvePoint* point = list->GetCurvePoint(i))
      if (!point->OnCurvePointsChanged().HasHandler(handler)) point->OnCurvePointsChanged().AddHandler(handler);
}

TCurvePointList& TCurvePoints::GetPoints(TCurvePointType ACPT, TCurvePointCalcOrigin AOrigin) {
  // Converted to an unsigned type, a negative value becomes very large, so the single upper bound
  // below rejects values on both sides.
  const auto type = static_cast<std::size_t>(ACPT);
  const auto origin = static_cast<std::size_t>(AOrigin);
  if (type > 2) throw Exception(Format("Invalid curve point type: %d.", {static_cast<int>(type)}));
  if (origin > 1) throw Exception(Format("Invalid curve point origin: %d.", {static_cast<int>(origin)}));
  return *FLists[type][origin];
}

TCurvePoint* TCurvePoints::GetPoint(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin) {
  TCurvePointList& list = GetPoints(NSPMPTypeToCurvePointType(APoint.NSPMPType()), AOrigin);
  // For points picked before the calculation with NDM enabled, a match by IsNodeEqual is enough;
  // in the other cases IsEqual decides. The first match in list order is returned.
  const bool soilTwin = NDMEnabled() && AOrigin == TCurvePointCalcOrigin::cpcoPreCalc;
  for (int i = 0; i < list.Count(); ++i) {
    TCurvePoint* point = list.GetCurvePoint(i);
    if (!point) continue;
    const TNodeStressPoint& held = point->NodeStressPoint();
    if ((soilTwin && held.IsNodeEqual(APoint)) || held.IsEqual(APoint)) return point;
  }
  return nullptr;
}

TCurvePoint_Abstract* TCurvePoints::GetPoint(const TNodeStressPoint& AEntry, TCurvePointOrigin AOrigin) const {
  // Any origin other than pre-calculation is taken as post-calculation.
  const auto origin = AOrigin == TCurvePointOrigin::cpcoPreCalc ? TCurvePointCalcOrigin::cpcoPreCalc
                                                                : TCurvePointCalcOrigin::cpcoPostCalc;
  return const_cast<TCurvePoints*>(this)->GetPoint(AEntry, origin);
}

void TCurvePoints::AddPoint(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin,
                            const std::string& AIdentification, const std::string& AName,
                            const std::string& AUniqueID) {
  // A static object, so that the reference below can bind to it without copying the data model's
  // set.
  static const std::set<std::string> noNames;
  const std::set<std::string>& reserved = FDataModel ? FDataModel->ReservedObjectNames() : noNames;
  QvxPtr<TCurvePoint> point =
      TCurvePoint::Create(ObjectManager(), reserved, Is3D(), AOrigin, APoint, AIdentification, AName, AUniqueID);
  // The list follows from the type of the created point and the given origin. AddPoint does not
  // look for an existing equal point; synchronize does that itself.
  TCurvePointList& list = GetPoints(point->PointType(), AOrigin);
  list.Add(point.get());
  // Given up only after Add has taken the point: if GetPoints throws, the smart pointer still
  // frees it.
  static_cast<void>(point.release());
}

void TCurvePoints::ClearPoints(TCurvePointType AType, TCurvePointCalcOrigin AOrigin) {
  GetPoints(AType, AOrigin).Clear();
}

void TCurvePoints::AppendPoints(TCurvePointType AType, TCurvePointCalcOrigin AOrigin, TQvxObjectList& ATarget) {
  TCurvePointList& points = GetPoints(AType, AOrigin);
  // The target is not cleared, so several calls can collect points of different types and origins
  // in one list.
  for (int i = 0; i < points.Count(); ++i) ATarget.Add(points.GetItem(i));
}

bool TCurvePoints::Is3D() const { return FDataModel && FDataModel->Is3D(); }

TQvxObservableObjectList& TCurvePoints::combined(QvxPtr<TQvxObservableObjectList>& ATarget, TCurvePointType AType) {
  TQvxObservableObjectList& target = *ATarget;
  // The list is refilled in place and handed out by reference, so a later call also changes what
  // an earlier caller still holds. Two points from before and three from after the calculation
  // give indexes 0 to 1 and 2 to 4.
  target.Clear();
  for (const TCurvePointCalcOrigin origin : {TCurvePointCalcOrigin::cpcoPreCalc, TCurvePointCalcOrigin::cpcoPostCalc}) {
    TCurvePointList& list = GetPoints(AType, origin);
    for (int i = 0; i < list.Count(); ++i) target.Add(list.GetItem(i));
  }
  return target;
}

TQvxObservableObjectList& TCurvePoints::CombinedNodes() { return combined(FNodeList, TCurvePointType::cptNode); }

TQvxObservableObjectList& TCurvePoints::CombinedStressPoints() {
  return combined(FStressPointList, TCurvePointType::cptStressPoint);
}

void TCurvePoints::SyncWithSelection(TSelectionManager& ASelection, TCurvePointType AType) {
  synchronize(ASelection, AType, {}, {});
}

void TCurvePoints::synchronize(TSelectionManager& ASelection, TCurvePointType AType,
                               const std::function<void(TCurvePoint&)>& ABeforeRemove,
                               const std::function<void(TCurvePoint&)>& AAfterAdd) {
  const TNodeSelectionMode mode = ASelection.NodeSelectionMode();
  // Without a selection mode the lists stay untouched. This also has to precede the conversion
  // below, which throws for nsmNone.
  if (mode == TNodeSelectionMode::nsmNone) return;
  const TCurvePointCalcOrigin origin = CalcOriginOfCurveNodeSelectionMode(mode);
  TCurvePointList& list = GetPoints(AType, origin);
  const TNodeStressPointList& active = ASelection.ActiveCurvePoints();
  // Both look-ups hashed: selections of thousands of points stay linear.
  curve_points::TPointKeySet selected;
  selected.reserve(static_cast<std::size_t>(active.Count()));
  for (const TNodeStressPoint* point : active) selected.insert(curve_points::KeyOf(*point));
  list.BeginUpdate();
  try {
    // Runs backwards, so a deletion does not shift the entries still to be visited.
    for (int i = list.Count() - 1; i >= 0; --i) {
      TCurvePoint* point = list.GetCurvePoint(i);
      // An entry that is not a curve point is deleted too; the loop that fills held depends on
      // this, since it dereferences each entry.
      if (point && selected.contains(curve_points::KeyOf(point->NodeStressPoint()))) continue;
      // Called before the deletion, while the point and its data are still there to be read.
      if (point && ABeforeRemove) ABeforeRemove(*point);
      list.Delete(i);
    }
    // Built after the removals, so it holds just the points that stay.
    curve_points::TPointKeySet held;
    held.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i) held.insert(curve_points::KeyOf(list.GetCurvePoint(i)->NodeStressPoint()));
    for (const TNodeStressPoint* point : active) {
      // Skips points of other types and, through the result of insert, those already held. If the
      // list holds A and the selection is A, B, B, then B is added once.
      if (NSPMPTypeToCurvePointType(point->NSPMPType()) != AType || !held.insert(curve_points::KeyOf(*point)).second)
        continue;
      AddPoint(*point, origin, {}, {}, {});
      // AddPoint returns nothing, so the new point is searched for. That search walks the list and
      // is spared when there is no callback.
      if (AAfterAdd)
        if (TCurvePoint* added = GetPoint(*point, origin)) AAfterAdd(*added);
    }
  } catch (...) {
    // Each BeginUpdate needs its EndUpdate, so it is called here before the exception travels on
    // as well as on the normal way out.
    list.EndUpdate();
    throw;
  }
  list.EndUpdate();
}

void TCurvePoints::SyncWithSelectionNDM(TSelectionManager& ASelection, TCurvePointType AType,
                                        TProjectDBFacade_Abstract* AFacade, TDataModel* ADataModel) {
  const TNodeSelectionMode mode = ASelection.NodeSelectionMode();
  if (mode == TNodeSelectionMode::nsmNone) return;
  // A data model passed in takes precedence over the one given at creation.
  TDataModel* model = ADataModel ? ADataModel : FDataModel;
  if (!AFacade || !model) {
    SyncWithSelection(ASelection, AType);
    return;
  }
  const TCurvePointCalcOrigin origin = CalcOriginOfCurveNodeSelectionMode(mode);
  // Material points have no records.
  const int kind = AType == TCurvePointType::cptNode ? 0 : AType == TCurvePointType::cptStressPoint ? 1 : -1;
  TNDMCurvePointList records;
  TNDMCurvePointReader(*AFacade, origin)
      .ReadCurvePoints(model->Is3D(), records, TReadCurvePointsStrategy::rcpsOnlyLegacyCompatibleCurvePoints);
  // A database that cannot be written takes and gives up no record: the points are kept in the list alone (the
  // project tells the user).
  if (origin != TCurvePointCalcOrigin::cpcoPostCalc || kind < 0 || AFacade->IsReadOnly()) {
    SyncWithSelection(ASelection, AType);
    return;
  }
  // A removed point gives up its record while it still exists in the list; an added one is written
  // after AddPoint has given it its name and identifier.
  synchronize(
      ASelection, AType,
      [&](TCurvePoint& APoint) { RemoveSingleNDMCurvePoint(APoint, *AFacade, *model, origin, kind, records); },
      [&](TCurvePoint& APoint) { WriteSingleNDMCurvePoint(APoint, *AFacade, *model, origin, kind); });
}

void TCurvePoints::WriteToProjectDatabase(TProjectDBFacade_Abstract* AFacade, TDataModel* ADataModel,
                                          TCurvePointCalcOrigin AOrigin) {
  TDataModel* model = ADataModel ? ADataModel : FDataModel;
  // Does nothing without a facade or a data model. The qualifier names the free function of the
  // namespace.
  if (AFacade && model) qvx::SaveToDatabase(*this, *AFacade, *model, AOrigin);
}

void TCurvePoints::SaveToCPS(const std::string& AFileName) {
  // The text starts with the UTF-8 byte order mark and is put together completely before the file
  // is opened, so an exception on the way leaves an existing file as it was.
  std::string text = "\xEF\xBB\xBF";
  const auto section = [&](const char* AName, TCurvePointType AType) {
    text += Format("[%s]", {AName}) + "\r\n";
    // Only points picked before the calculation are written, in both sections.
    TCurvePointList& list = GetPoints(AType, TCurvePointCalcOrigin::cpcoPreCalc);
    for (int i = 0; i < list.Count(); ++i) {
      TCurvePoint* point = list.GetCurvePoint(i);
      // The stored text, not GetValue: a point without its own identification gets an empty field,
      // so the translated fallback caption does not end up in the file.
      const auto* identification = point->Property<TIPNodeIdentification>("Identification");
      // One line for each point with number, identification, name and identifier, separated by
      // tabs. Node 12 without identification starts with 12, two tabs and then its name.
      text += std::to_string(point->Number()) + '\t' + (identification ? identification->StoredValue() : "") + '\t' +
              point->Name() + '\t' + point->UniqueID().AsText() + "\r\n";
    }
  };
  section("SoilNodes", TCurvePointType::cptNode);
  section("SoilStressPoints", TCurvePointType::cptStressPoint);
  // Binary mode keeps the line ends as written; in text mode Windows would turn each "\r\n" into
  // "\r\r\n".
  std::ofstream file(AFileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EFCreateError(Format("Cannot create file \"%s\"", {AFileName}));
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  // Checked after close, because buffered data may reach the disk only then and a full disk would
  // otherwise go unnoticed.
  if (!file) throw EFCreateError(Format("Cannot write file \"%s\"", {AFileName}));
}

void TCurvePoints::SaveToNSLFile(const std::string& AFileName) { SaveNodeStressPointList(*this, AFileName); }

// --- unit-level routines -----------------------------------------------------------------------

TCurvePointCalcOrigin CalcOriginOfCurveNodeSelectionMode(TNodeSelectionMode AMode) {
  switch (AMode) {
    case TNodeSelectionMode::nsmPreCalc: return TCurvePointCalcOrigin::cpcoPreCalc;
    // Both modes after the calculation share one origin and therefore the same lists.
    case TNodeSelectionMode::nsmPostCalc:
    case TNodeSelectionMode::nsmPostCalcStructures: return TCurvePointCalcOrigin::cpcoPostCalc;
    default: break;
  }
  throw Exception(Format("Invalid TNodeSelectionMode: %d", {static_cast<int>(AMode)}));
}

std::string CurvePointTypeCaption(TCurvePointType AType) {
  switch (AType) {
    case TCurvePointType::cptNode: return TranslateText("Node");
    case TCurvePointType::cptStressPoint: return TranslateText("Stress point");
    case TCurvePointType::cptMaterialPoint: return TranslateText("Material point");
  }
  // An unknown type gives an empty caption here, whereas GeneratedNamePrefix throws for it.
  return {};
}

std::string CurvePointCalcOriginCaption(TCurvePointCalcOrigin AOrigin) {
  switch (AOrigin) {
    case TCurvePointCalcOrigin::cpcoPreCalc: return TranslateText("Precalc");
    case TCurvePointCalcOrigin::cpcoPostCalc: return TranslateText("Postcalc");
  }
  return {};
}

std::string FormatCurvePointIdentification(TCurvePointType APointType, std::int32_t ANumber) {
  // Stress point 35 gives "Stress point 35", with the type in the user's language.
  return Format("%s %d", {CurvePointTypeCaption(APointType), ANumber});
}

std::string GetCurvePointCaption(const TCurvePoint& APoint) {
  std::string caption = APoint.Identification();
  // The asterisk marks a point picked before the calculation.
  if (APoint.Origin() == TCurvePointCalcOrigin::cpcoPreCalc) caption += " *";
  return caption;
}

std::string GetCurvePointFormattedCaption(const TCurvePoint& APoint) {
  std::string result;
  for (const char c : GetCurvePointCaption(APoint)) {
    // Puts a backslash before these four characters: "A_1 *" becomes "A\_1 *". Going byte by byte
    // does not split UTF-8 text, since the bytes of its longer characters are all 0x80 or above.
    if (c == '@' || c == '#' || c == '_' || c == '^') result += '\\';
    result += c;
  }
  return result;
}

std::string GetCurvePointCaptionWithCoordinates(const TCurvePoint& APoint, double ALengthFactor) {
  std::string caption = GetCurvePointCaption(APoint);
  // The name of the object the point lies in follows in angle brackets, if InitializeDataFrom
  // found one.
  if (const TQvxObservableObject* from = APoint.DataFrom()) caption = Format("%s <%s>", {caption, from->Name()});
  auto* self = const_cast<TCurvePoint*>(&APoint);
  const TQvxIntrinsicProperty* z = self->GetIntrinsicPropertyByName("z");
  // Three coordinates if z is published, otherwise two. Node 12 from before the calculation at
  // (1.5, -2) in 2D, with factor 1 and no DataFrom, gives "Node 12 * (1.500; -2.000)".
  const std::string coordinates =
      z && z->IsPublished() ? Format("(%.3f; %.3f; %.3f)", {APoint.X() * ALengthFactor, APoint.Y() * ALengthFactor,
                                                            APoint.Z() * ALengthFactor})
                            : Format("(%.3f; %.3f)", {APoint.X() * ALengthFactor, APoint.Y() * ALengthFactor});
  return Format("%s %s", {caption, coordinates});
}

std::string GetCurvePointCaptionWithCoordinates(const TCurvePoint& APoint,
                                                const TSystemOfUnits_DataModel* ASystemOfUnits,
                                                const TGenInfo& AGenInfo) {
  // Converting the length 1.0 yields the factor for the coordinates, which works because length
  // units differ by a factor alone, without an offset.
  return GetCurvePointCaptionWithCoordinates(
      APoint, AGenInfo.GetPresentationValueFor(1.0, ASystemOfUnits, TQuantityType_DataModel::qtdmDistance));
}

TNode CurvePointNodeByID(const TDataModel& ADataModel, std::int32_t AID) { return ADataModel.Nodes().Get(AID); }

void RegisterCurvePointClasses() {
  // Classes already registered are passed over, so the routine may be called more than once.
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TCurvePoint::StaticClassType());
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TCurvePoints::StaticClassType());
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TCurvePointList::StaticClassType());
}

}  // namespace qvx
