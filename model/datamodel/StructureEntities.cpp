/*
 * Links the structural elements of the data model to the entity tree. Each element gets one
 * adapter, chosen by its C++ class and registered under the element's pointer. Chain entities then
 * turn their kind name into a structure type, walk the model's list of that type and take the
 * registered adapters of matching elements as children, so the adapters have to be registered
 * before chains build their children. Groups create such chains for structures without a
 * description. Some adapters also carry their index from one build to the next through caches
 * keyed by data that identifies them.
 */
#include "model/datamodel/StructureEntities.h"

#include <cstring>
#include <set>
#include <typeinfo>
#include <unordered_map>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "runtime/Dictionary.h"
#include "runtime/Format.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/SoilStructureLink.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureCable2D.h"
#include "model/datamodel/StructureCable3D.h"
#include "model/datamodel/StructureConnection.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructureFixity.h"
#include "model/datamodel/StructureGeoGrid.h"
#include "model/datamodel/StructureGeoTextile2D.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePiles.h"
#include "model/datamodel/StructurePlate.h"
#include "model/datamodel/StructurePlate2D.h"
#include "model/datamodel/StructurePointSupport.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "model/datamodel/StructureWell.h"
#include "platform/os/Guid.h"

namespace qvx {

namespace structure_entities {

std::string Decimal(std::int64_t AValue) { return std::to_string(AValue); }

// Dereferences the shared data and the model unchecked, so the entity must already be attached to
// shared data that has a model.
TDataModel& ModelOf(const TEntity* AEntity) { return *AEntity->SharedData()->DataModel(); }

// The kind names and their structure types.
const TDictionary<std::string, TStructureType>& TypeNames() {
  // Built once, on the first call, and shared by all later calls. The keys are the names
  // GetStructureType produces after adding a dimension suffix, so a kind whose type depends on the
  // dimension needs its suffixed spelling here. Several names may share one type:
  // PositiveInterface and NegativeInterface both give fsInterface, and only the chain identifier
  // then tells their elements apart.
  static const TDictionary<std::string, TStructureType> table = [] {
    using enum TStructureType;
    TDictionary<std::string, TStructureType> t;
    for (const auto& [name, type] :
         std::initializer_list<std::pair<const char*, TStructureType>>{{"Beam", fsBeam},
                                                                       {"Plate2D", fsPlate2D},
                                                                       {"Plate3D", fsPlate},
                                                                       {"PositiveInterface", fsInterface},
                                                                       {"NegativeInterface", fsInterface},
                                                                       {"Geogrid2D", fsGeoGrid2D},
                                                                       {"Geogrid3D", fsGeoGrid},
                                                                       {"PointLoad", fsPointLoad},
                                                                       {"LineLoad", fsLineLoad},
                                                                       {"SurfaceLoad", fsDistLoad},
                                                                       {"WaterLoad", fsWDistLoad},
                                                                       {"PointDisplacement", fsPrediscDispl},
                                                                       {"Well", fsWell},
                                                                       {"EmbeddedBeam3D", fsEmbeddedPile},
                                                                       {"EmbeddedPile3D", fsEmbeddedPile},
                                                                       {"EmbeddedBeamRow", fsEmbeddedPileRow},
                                                                       {"EmbeddedBeam", fsEmbeddedPileRow},
                                                                       {"VolumePile", fsVolumePile},
                                                                       {"FixedEndAnchor3D", fsPointSupport},
                                                                       {"FixedEndAnchor2D", fsFixedAnchor},
                                                                       {"NodeToNodeAnchor", fsNodeToNodeAnchor},
                                                                       {"AnchorGroutBody", fsAnchorGroutBody},
                                                                       {"Connection2D", fsHingePoint},
                                                                       {"Connection", fsHingePoint},
                                                                       {"LineDrain", fsDrain},
                                                                       {"Drain", fsDrain},
                                                                       {"SurfaceDrain", fsSurfaceDrain},
                                                                       {"RigidBody", fsRigidBody},
                                                                       {"AddedMass", fsAddedMass},
                                                                       {"Discontinuity2D", fsDiscontinuity2D},
                                                                       {"Discontinuity3D", fsDiscontinuity3D},
                                                                       {"Cable2D", fsCable2D},
                                                                       {"CableBolt2D", fsCable2D},
                                                                       {"Cable3D", fsCable3D},
                                                                       {"CableBolt3D", fsCable3D},
                                                                       {"NodeFixity", fsNodeFixity},
                                                                       {"NodeRotationFixity", fsNodeRotationFixity}})
      t.Add(name, type);
    return t;
  }();
  return table;
}

// Exact, case-sensitive comparison; the std::string on the left makes == compare the text and not
// the pointers.
bool OneOf(const std::string& AName, std::initializer_list<const char*> ANames) {
  for (const char* name : ANames)
    if (AName == name) return true;
  return false;
}

// Gives the constructors of all adapter classes one common signature, so that their addresses fit
// in TStructureEntityAdapterClass and can be stored in a table.
template <class A>
TStructureEntityAdapter* MakeAdapter(TStructure* AStructure, TSharedEntityData* ASharedData) {
  return ASharedData->New<A>(AStructure, ASharedData);
}

// The adapter table, most derived classes first, so that the first class a
// structure is wins.
struct TAdapterRow {
  // Tests whether the structure is of the row's class or of a class derived from it.
  bool (*Is)(const TStructure*);
  TStructureEntityAdapterClass Make;
};

template <class S, class A>
TAdapterRow Row() {
  // The lambda captures nothing, which is what lets it convert to the plain function pointer in
  // TAdapterRow.
  return {[](const TStructure* AStructure) { return dynamic_cast<const S*>(AStructure) != nullptr; }, &MakeAdapter<A>};
}

const std::vector<TAdapterRow>& AdapterTable() {
  // dynamic_cast also accepts derived classes, so a row for a base class placed above a derived
  // one would take the derived one's structures. A new class therefore goes above the rows of its
  // bases; for example, the specific load TStructureWDistLoad stands above the general
  // TStructureLoad.
  static const std::vector<TAdapterRow> table = {
      Row<TStructureWDistLoad, TWaterLoadEntityAdapter>(),
      Row<TStructureConnection2D, TStructureConnection2DAdapter>(),
      Row<TStructureConnection3D, TStructureConnectionEntityAdapter>(),
      Row<TStructureWell, TStructureWellEntityAdapter>(),
      Row<TStructureDrain, TStructureDrainEntityAdapter>(),
      Row<TStructureBeam, TStructureBeamEntityAdapter>(),
      Row<TStructureEmbeddedBeam, TStructureEmbeddedPileRowEntityAdapter>(),
      Row<TStructurePlate, TStructurePlateEntityAdapter>(),
      Row<TStructurePlate2D, TStructurePlate2DEntityAdapter>(),
      Row<TStructureEmbeddedPile, TStructureEmbeddedPileEntityAdapter>(),
      Row<TStructureVolumePile, TStructureVolumePileEntityAdapter>(),
      Row<TStructureFixedAnchor3D, TStructureFixedAnchor3DEntityAdapter>(),
      Row<TStructureAnchor, TStructureNodeToNodeAnchorEntityAdapter>(),
      Row<TStructureFixedAnchor, TStructureFixedAnchorEntityAdapter>(),
      Row<TStructureAnchorGroutBody, TStructureAnchorGroutBodyEntityAdapter>(),
      Row<TStructureGeoGrid, TStructureGeoGridEntityAdapter>(),
      Row<TStructureGeoTextile2D, TStructureGeoTextile2DEntityAdapter>(),
      Row<TStructurePrescribedDisplacement, TStructurePrescribedDisplEntityAdapter>(),
      Row<TStructureRotationFixity, TStructureRotationFixityAdapter>(),
      Row<TStructureFixity, TStructureFixityAdapter>(),
      Row<TStructureLoad, TStructureLoadEntityAdapter>(),
      Row<TStructureInterface, TStructureInterfaceEntityAdapter>(),
      Row<TStructureRigidBody, TStructureRigidBodyEntityAdapter>(),
      Row<TStructureAddedMass, TStructureAddedMassEntityAdapter>(),
      Row<TStructureDiscontinuity2D, TStructureDiscontinuityAdapter2D>(),
      Row<TStructureDiscontinuity3D, TStructureDiscontinuityAdapter3D>(),
      Row<TStructureCable2D, TStructureCableEntityAdapter2D>(),
      Row<TStructureCable3D, TStructureCableEntityAdapter3D>(),
  };
  return table;
}

// Index caches keyed by what identifies an adapter from one build to the next.
template <class K, class H = std::hash<K>>
class TKeyIdxCache : public TIdxCache {
public:
  // Maps the key to the adapter's Idx in the build that filled the cache.
  std::unordered_map<K, std::int32_t, H> Items;
};

// Looks the key up in the previous build's cache of the adapter's class and
// records it in the current build's.
template <class K, class H = std::hash<K>>
void CarryIndex(TEntity* AEntity, const K& AKey) {
  // AKey has to be built from data that stays the same between builds, since pointers and the
  // index itself may change. The adapter's own Idx must be set before this call, because it is
  // stored here for the next build.
  TEntityRegistry& registry = AEntity->SharedData()->EntityRegistry();
  // The dynamic type is used, so each adapter class has its own cache and equal keys of different
  // classes do not meet.
  const std::type_index type(typeid(*AEntity));
  using TCache = TKeyIdxCache<K, H>;
  // Stays -1 when there is no previous build, no cache for this class, a cache with another key
  // type, or no entry for the key.
  std::int32_t previous = -1;
  if (TIdxCaches* caches = registry.PrevIdxCaches())
    if (auto* cache = dynamic_cast<TCache*>(caches->Find(type)))
      if (auto it = cache->Items.find(AKey); it != cache->Items.end()) previous = it->second;
  AEntity->SetIdxInPreviousPhase(previous);
  // The static_cast relies on every use of one adapter class passing the same K and H; the cache
  // is created with the types of the first call.
  auto& next = static_cast<TCache&>(registry.NextIdxCaches().GetOrAdd(type, [] { return std::make_unique<TCache>(); }));
  // Assignment overwrites, so when two adapters of a class share a key in one build, the later
  // one's index is kept.
  next.Items[AKey] = AEntity->Idx();
}

// Identifies a water load by the element it lies on and the side or direction it acts from, not by
// its own number.
struct TWaterLoadKey {
  std::int32_t ElementID = 0;
  std::int32_t UniqueCounter = 0;
  // Keeps soil element 7 and structure 7 apart, as the two are numbered independently.
  bool ElementIsSoil = false;
  std::uint8_t SideOrOrientation = 0;
  friend bool operator==(const TWaterLoadKey&, const TWaterLoadKey&) = default;
};
struct TWaterLoadKeyHash {
  // Shifts the fields to different bit positions before mixing them: soil element 3 with counter 0
  // and side 2 gives 3145728 ^ 512 ^ 2 = 3146242. Large values may overlap and collide, which
  // costs only time, because equality compares all fields.
  std::size_t operator()(const TWaterLoadKey& K) const {
    return std::hash<std::int64_t>()((static_cast<std::int64_t>(K.ElementID) << 20) ^
                                     (static_cast<std::int64_t>(K.UniqueCounter) << 10) ^ (K.ElementIsSoil << 9) ^
                                     K.SideOrOrientation);
  }
};

// The roles count: the same two chains with reference and custom part swapped form a different
// key. A part that is absent keeps fsNone and chain 0.
struct TConnectionKey {
  TStructureType ReferencePartStructureType = TStructureType::fsNone;
  std::int32_t ReferencePartChainID = 0;
  TStructureType CustomPartStructureType = TStructureType::fsNone;
  std::int32_t CustomPartChainID = 0;
  friend bool operator==(const TConnectionKey&, const TConnectionKey&) = default;
};
struct TConnectionKeyHash {
  // Hash fields may overlap, for instance a structure type of 16 or more reaches into the chain
  // bits; the defaulted equality settles such collisions.
  std::size_t operator()(const TConnectionKey& K) const {
    return std::hash<std::int64_t>()((static_cast<std::int64_t>(K.ReferencePartChainID) << 32) ^
                                     (static_cast<std::int64_t>(K.CustomPartChainID) << 8) ^
                                     (static_cast<std::int64_t>(K.ReferencePartStructureType) << 4) ^
                                     static_cast<std::int64_t>(K.CustomPartStructureType));
  }
};

// Same class and chain.
bool Corresponds(const TStructure* A, const TStructure* B) {
  // The null tests come first because typeid on a dereferenced null pointer throws. typeid
  // compares exact classes, so a derived class does not correspond to its base.
  return A && B && typeid(*A) == typeid(*B) && A->ChainNo() == B->ChainNo();
}

}  // namespace structure_entities

using namespace structure_entities;

// --- chains ------------------------------------------------------------------------------------------------

TQvxMaterial_Virtual* TStructureChainEntity::Material() {
  // The first child speaks for the whole chain, so its elements are taken to share one material. A
  // chain that matched no element gives null as well.
  if (IsLeaf() || Children().IsEmpty()) return nullptr;
  return Children().First()->Material();
}

TQvxMaterialX_Virtual* TStructureChainEntity::MaterialX() {
  if (IsLeaf() || Children().IsEmpty()) return nullptr;
  return Children().First()->MaterialX();
}

std::string TStructureChainEntity::GetChainID() {
  // The initial text marks the value as unread, which lets an empty "ref" be cached too and not be
  // looked up again.
  if (FCachedChainID == kUnreadChainID) FCachedChainID = MemberText("ref");
  return FCachedChainID;
}

void TStructureChainEntity::CreateChildren() {
  const TStructureType type = TStructureEntityRegistry::GetStructureType(this);
  // An unknown kind gives a chain without elements and raises no error.
  if (type == TStructureType::fsNone) return;
  const std::string chain = GetChainID();
  const TEntityRegistry& registry = SharedData()->EntityRegistry();
  // The children are the adapters already registered for the elements, not new entities, so an
  // element is represented by the same object wherever it is looked up.
  for (TStructure* structure : ModelOf(this).GetStructureTypeList(type))
    if (TStructureEntityTools::IsMatched(this, chain, structure)) AddChild(registry.GetInternalEntity(structure));
}

// Replaces the two described chains by the connection element between them. The first element of
// each chain serves as a sample of its class and chain number, and the first connection whose
// parts correspond to both samples is inserted. The chains are removed before the search, so when
// no connection fits the entity simply ends up without them.
void TConnectionEntity::PostProcessChildren() {
  TJSONEntity::PostProcessChildren();
  const TEntityList& children = Children();
  // IsEmpty is tested first, since First and Last need at least one child.
  if (children.IsEmpty() || children.First()->Children().IsEmpty() || children.Last()->Children().IsEmpty())
    throw EArgumentOutOfRangeException("Argument out of range");
  // Takes the structure behind a chain's first element. Both conditions matter: the child must be
  // a chain entity and its first child a structure adapter.
  auto adapteeOf = [](TEntity* AChain) -> TStructure* {
    auto* adapter = dynamic_cast<TStructureEntityAdapter*>(AChain->Children().First());
    if (!dynamic_cast<TStructureChainEntity*>(AChain) || !adapter) throw EInvalidCast("Invalid class typecast");
    return adapter->Adaptee();
  };
  // Both structures are fetched before any removal, because they are reached through the children
  // that are about to go.
  TStructure* a = adapteeOf(children.First());
  TStructure* b = adapteeOf(children.Last());
  RemoveChild(children.First());
  // With a single child, First and Last are the same entity and a equals b; the first removal then
  // leaves nothing for a second one.
  if (!children.IsEmpty()) RemoveChild(children.First());
  for (TStructure* structure : ModelOf(this).GetStructureTypeList(TStructureType::fsHingePoint)) {
    auto* connection = dynamic_cast<TStructureConnection*>(structure);
    // Other hinge-type structures and connections without node pairs are passed over before their
    // parts are read.
    if (!connection || connection->ConnectionNodePairs().Count() == 0) continue;
    const TStructure* reference = connection->ReferencePart();
    const TStructure* custom = connection->CustomPart();
    // Either order is accepted, because the description may name the custom part first. With a on
    // chain 4 and b on chain 9, a connection of 9 to 4 fits just as well as one of 4 to 9,
    // provided the classes agree.
    if ((Corresponds(reference, a) && Corresponds(custom, b)) ||
        (Corresponds(reference, b) && Corresponds(custom, a))) {
      // Index 0 puts the connection ahead of any children that remain.
      InsertChild(0, SharedData()->EntityRegistry().GetInternalEntity(structure));
      return;
    }
  }
}

// The matching elements are added before the described children, which fixes their order in the
// tree.
void TStructureRigidBodyEntity::CreateChildren() {
  const std::string chain = MemberText("ref");
  const TEntityRegistry& registry = SharedData()->EntityRegistry();
  for (TStructure* structure : ModelOf(this).GetStructureTypeList(TStructureType::fsRigidBody))
    if (TStructureEntityTools::IsMatched(this, chain, structure)) AddChild(registry.GetInternalEntity(structure));
  CreateJSONChildren();
}

// --- adapters -----------------------------------------------------------------------------------------------

std::string TStructureEntityAdapter::Description() {
  // The type name stays untranslated here, while Caption translates it; the number is the same in
  // both.
  return StructureTypeNames()[FAdaptee->StructureType()] + " " + Decimal(FAdaptee->ID());
}

std::string TStructureEntityAdapter::Caption() {
  return TranslateText(StructureTypeNames()[FAdaptee->StructureType()]) + " " + Decimal(FAdaptee->ID());
}

std::string TStructureEntityAdapter::Ref() { return Decimal(FAdaptee->ID()); }
// The name is built on GlobalID, whereas the displayed texts and Ref use ID.
std::string TStructureEntityAdapter::CreateName() { return EntityType() + "-" + Decimal(FAdaptee->GlobalID()); }
bool TStructureEntityAdapter::IsActive() { return FAdaptee->Enabled(); }

TQvxMaterial_Virtual* TStructureEntityAdapter::Material() {
  // The structure type goes along with the ID because a material number has meaning only within
  // the material set of that type.
  return GetMaterialForStructureType(ModelOf(this).MaterialList(), FAdaptee->StructureType(), FAdaptee->MaterialID());
}

TQvxMaterialX_Virtual* TStructureEntityAdapter::MaterialX() {
  return GetMaterialXForStructureType(ModelOf(this).MaterialXList(), FAdaptee->StructureType(), FAdaptee->MaterialID());
}

std::string TWaterLoadEntityAdapter::CreateName() {
  std::string name = "WaterLoad";
  // Nodes 12, 15 and 13 with counter 2 give "WaterLoad-12-15-13-2". The counter separates loads on
  // the same nodes, and node order is part of the name.
  for (const TNode& node : Adaptee()->Nodes()) name += "-" + Decimal(node.ID());
  const auto* load = dynamic_cast<const TStructureWDistLoad*>(Adaptee());
  return name + "-" + Decimal(load ? load->UniqueCounter() : 0);
}

void TWaterLoadEntityAdapter::UpdateIdxInPreviousPhase() {
  // The base class runs first, so on the early return below its result stands; otherwise
  // CarryIndex replaces it.
  TStructureEntityAdapter::UpdateIdxInPreviousPhase();
  TSoilElem* soil = nullptr;
  TModelComponentType side{};
  ModelOf(this).SoilStructureLink().GetLinkedSoil(Adaptee(), soil, side);
  // Without a linked soil element, or with side value 0, there is nothing stable to build a key
  // from.
  if (!soil || static_cast<std::uint8_t>(side) == 0) return;
  TWaterLoadKey key;
  // A structure on that soil side takes precedence over the soil: the key then holds its GlobalID
  // and the load's orientation. Otherwise it holds the soil element's one-based number and the
  // side.
  if (TStructure* linked = ModelOf(this).SoilStructureLink().GetLinkedNonInterface(soil, side)) {
    key.ElementID = linked->GlobalID();
    key.ElementIsSoil = false;
    const auto* load = dynamic_cast<const TStructureLoad*>(Adaptee());
    key.SideOrOrientation = load ? static_cast<std::uint8_t>(load->LoadOrientation()) : 0;
  } else {
    key.ElementID = soil->GlobalID().AsOneBasedIndex();
    key.ElementIsSoil = true;
    key.SideOrOrientation = static_cast<std::uint8_t>(side);
  }
  CarryIndex<TWaterLoadKey, TWaterLoadKeyHash>(this, key);
}

void TStructureConnectionEntityAdapter::UpdateIdxInPreviousPhase() {
  TStructureEntityAdapter::UpdateIdxInPreviousPhase();
  const auto* connection = dynamic_cast<const TStructureConnection*>(Adaptee());
  // A connection without node pairs keeps the index the base class gave it.
  if (!connection || connection->ConnectionNodePairs().Count() == 0) return;
  TConnectionKey key;
  if (const TStructure* reference = connection->ReferencePart()) {
    key.ReferencePartStructureType = reference->StructureType();
    key.ReferencePartChainID = reference->ChainNo();
  }
  if (const TStructure* custom = connection->CustomPart()) {
    key.CustomPartStructureType = custom->StructureType();
    key.CustomPartChainID = custom->ChainNo();
  }
  CarryIndex<TConnectionKey, TConnectionKeyHash>(this, key);
}

std::string TStructureConnectionEntityAdapter::Description() { return TranslateText("Connection"); }

void TStructurePrescribedDisplEntityAdapter::UpdateIdxInPreviousPhase() {
  TStructureEntityAdapter::UpdateIdxInPreviousPhase();
  // FirstNode needs at least one node, so an element without nodes leaves here with the base
  // class's index.
  if (Adaptee()->Nodes().Count() == 0) return;
  CarryIndex<std::int32_t>(this, Adaptee()->FirstNode().ID());
}

std::string TStructureConnection2DAdapter::Description() { return TranslateText("Connection"); }

// --- tables --------------------------------------------------------------------------------------------------

TStructureEntityAdapterClass TStructureEntityRegistry::GetStructureEntityAdapterClass(const TStructure* AStructure) {
  // Returns the function that makes the adapter, not an adapter; the first matching row decides,
  // so table order is significant.
  for (const TAdapterRow& row : AdapterTable())
    if (row.Is(AStructure)) return row.Make;
  return &MakeAdapter<TStructureEntityAdapter>;
}

// "Plate" becomes "Plate3D" (fsPlate) in a 3D model and "Plate2D" (fsPlate2D) in a plane one.
// "EmbeddedBeam" takes a suffix only in 3D, giving fsEmbeddedPile; in a plane model the bare name
// gives fsEmbeddedPileRow. Names outside the lists, such as "Beam" or "Connection2D", are looked
// up unchanged.
TStructureType TStructureEntityRegistry::GetStructureType(TEntity* AEntity) {
  std::string name = AEntity->EntityType();
  if (ModelOf(AEntity).Is3D()) {
    if (OneOf(name, {"Plate", "Geogrid", "EmbeddedBeam", "EmbeddedPile", "Cable", "CableBolt", "FixedEndAnchor",
                     "Discontinuity"}))
      name += "3D";
  } else if (OneOf(name, {"Plate", "Geogrid", "FixedEndAnchor", "Cable", "CableBolt", "Discontinuity"})) {
    name += "2D";
  }
  TStructureType type = TStructureType::fsNone;
  TypeNames().TryGetValue(name, type);
  return type;
}

bool TStructureEntityTools::IsMatched(TEntity* AEntity, const std::string& AChainID, const TStructure* AStructure) {
  // With the database AChainID is ignored and the entity's Name has to be the GUID text. The other
  // branch compares text, not numbers, so "07" does not match chain 7.
  if (ModelOf(AEntity).IsNDMEnabled()) return GUIDToString(AStructure->NDM_GUID()) == AEntity->Name();
  return Decimal(AStructure->ChainNo()) == AChainID;
}

// Kinds are registered without the suffix that GetStructureType adds later. A kind registered as a
// chain also needs an entry in TypeNames, or its chains stay empty.
void RegisterStructureEntityTypes() {
  for (const char* kind :
       {"FixedEndAnchor", "PointLoad",   "LineLoad", "Beam",    "EmbeddedBeamRow",   "EmbeddedBeam",
        "EmbeddedPile",   "LineDrain",   "Well",     "Drain",   "NodeToNodeAnchor",  "Discontinuity",
        "Cable",          "CableBolt",   "Plate",    "Geogrid", "PositiveInterface", "NegativeInterface",
        "SurfaceDrain",   "SurfaceLoad", "WaterLoad"})
    RegisterJSONEntityClass(kind, &TJSONEntity::Create<TStructureChainEntity>);
  RegisterJSONEntityClass("Connection", &TJSONEntity::Create<TConnectionEntity>);
  RegisterJSONEntityClass("Connection2D", &TJSONEntity::Create<TStructureChainEntity>);
  RegisterJSONEntityClass("RigidBody", &TJSONEntity::Create<TStructureRigidBodyEntity>);
  RegisterJSONEntityClass("AddedMass", &TJSONEntity::Create<TStructureChainEntity>);
}

void CreateStructureEntityAdapters(TSharedEntityData* ASharedData) {
  TEntityRegistry& registry = ASharedData->EntityRegistry();
  for (TStructure* structure : ASharedData->DataModel()->StructureList()) {
    // The first call picks the maker for the structure's class, the second runs it.
    TStructureEntityAdapter* adapter =
        TStructureEntityRegistry::GetStructureEntityAdapterClass(structure)(structure, ASharedData);
    registry.AddInternalEntity(structure, adapter);
  }
}

// --- groups made by the model ----------------------------------------------------------------------------------

TStructureGroupEntity::TStructureGroupEntity(TEntityCollection* AParent, TStructureType AStructureType,
                                             std::string AStructureEntityType, std::string ADescription)
    : TEntityCollection(AParent->SharedData()),
      FStructureType(AStructureType),
      FStructureEntityType(std::move(AStructureEntityType)),
      FDescription(std::move(ADescription)) {
  // The group attaches itself to its parent, so creating one is enough and callers may ignore the
  // returned pointer.
  AParent->AddChild(this);
}

bool TStructureGroupEntity::hasStructures(TEntityCollection* AParent, TStructureType AStructureType) {
  // Asked before a group is constructed, because construction already adds it to the parent.
  return AParent->SharedData()->DataModel()->GetStructureTypeList(AStructureType).Count() > 0;
}

// Makes one chain entity per distinct chain, in the order in which the structures first appear in
// the list.
void TStructureGroupEntity::CreateChildren() {
  TDataModel& model = ModelOf(this);
  const bool database = model.IsNDMEnabled();
  std::vector<std::string> guids;
  std::set<std::int32_t> seen;
  for (TStructure* structure : model.GetStructureTypeList(FStructureType)) {
    std::string key;
    std::int32_t n = 0;
    if (database) {
      key = GUIDToString(structure->NDM_GUID());
      auto it = std::find(guids.begin(), guids.end(), key);
      // A GUID's number is its position among those met so far; a new one gets the current list
      // size, as find returns end. GUIDs A, B, A give 0, 1, 0, so the third structure adds no
      // chain.
      n = static_cast<std::int32_t>(it - guids.begin());
      if (it == guids.end()) guids.push_back(key);
    } else {
      key = Name() + "Chain" + Decimal(structure->ChainNo());
      n = structure->ChainNo();
    }
    // insert reports false for a number already present, which skips further elements of the same
    // chain.
    if (!seen.insert(n).second) continue;
    const std::string caption = TranslateText("Chain") + " " + Decimal(n);
    // The chain later finds its elements through IsMatched: by its name with the database, where
    // key is the GUID text, and otherwise by this reference, the plain chain number without the
    // "Chain" prefix used in key.
    const std::string ref = database ? key : Decimal(structure->ChainNo());
    AddChild(
        SharedData()->New<TStructureChainEntityLegacy>(key, caption, caption, ref, FStructureEntityType, SharedData()));
  }
}

// The stored type text must be a name that GetStructureType can resolve, since the inherited
// CreateChildren still uses it to find the elements. The caption comes before the description in
// the parameters.
TStructureChainEntityLegacy::TStructureChainEntityLegacy(std::string AName, std::string ACaption,
                                                         std::string ADescription, std::string ARef, std::string AType,
                                                         TSharedEntityData* ASharedData)
    : TStructureChainEntity(ASharedData),
      FName(std::move(AName)),
      FDescription(std::move(ADescription)),
      FCaption(std::move(ACaption)),
      FRef(std::move(ARef)),
      FType(std::move(AType)) {}

// The kind texts passed here are keys of TypeNames; a different spelling would leave the chains
// without elements.
void AddPrescribedDisplacementAndFixityGroups(TEntityCollection* ARoot) {
  TStructureGroupEntity::CreateIfNonEmpty(ARoot, TStructureType::fsPrediscDispl, "PointDisplacement",
                                          TranslateText("Prescribed displacements"));
  TStructureGroupEntity::CreateIfNonEmpty(ARoot, TStructureType::fsNodeFixity, "NodeFixity", TranslateText("Fixities"));
  TStructureGroupEntity::CreateIfNonEmpty(ARoot, TStructureType::fsNodeRotationFixity, "NodeRotationFixity",
                                          TranslateText("Rotation fixities"));
}

TWaterloadGroupEntity* CreateWaterLoadGroup(TEntityCollection* AParent) {
  // The explicit template argument gives the group its own class, so code can recognise the water
  // load group by type.
  return TStructureGroupEntity::CreateIfNonEmpty<TWaterloadGroupEntity>(AParent, TStructureType::fsWDistLoad,
                                                                        "WaterLoad", TranslateText("Water loads"));
}

TLeafEntity* CreateReactionForcesEntity(TEntityCollection* AParent) {
  // The setting is checked first, so the model is not consulted while the toggle is off.
  if (!GetHiddenSetting("VISTAR_REACTION_FORCES")) return nullptr;
  if (AParent->SharedData()->DataModel()->GetStructureTypeList(TStructureType::fsPrediscDispl).Count() == 0)
    return nullptr;
  return AParent->SharedData()->New<TLeafEntity>(AParent, "Reaction forces", TranslateText("Reaction forces"));
}

}  // namespace qvx
