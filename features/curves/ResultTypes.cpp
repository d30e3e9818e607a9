/*
 * Builds and serves a tree of named result types: a root, one node per structure type that the
 * chosen dimension has, and under these nodes one read-only property per contour type, plus child
 * nodes for state parameters and loads. CreateHierarchy drives it, taking a contour type for a
 * structure when either the report catalogue or the mapper links the two. State parameter nodes
 * fill themselves once from the data model, which they find by walking up to the root, so the root
 * must have its model first. Property names come from the enumeration identifiers with their
 * prefixes cut, and name lookup relies on that same shortening. An accessor for the command
 * language and the registration calls complete it.
 */
#include "features/curves/ResultTypes.h"

#include <array>
#include <bitset>
#include <unordered_set>

#include "commands/OAIPTypedAccessors.h"
#include "commands/QvxComplexCommandParameters.h"
#include "core/Translate.h"
#include "model/datamodel/MshGeometry.h"
#include "objects/ObjectAccessors.h"
#include "model/datamodel/StateParameterDeclarations.h"
#include "model/datamodel/Structure.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxBaseClasses.h"
#include "objects/QvxIPDerivedExternal.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "objects/HighPerformanceScope.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/VistarProjectServices.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/scene/ResultTypeValue.h"

namespace qvx {

namespace result_types {

// ResultTypeNameWithoutEnvelope erases this marker with a literal length of 3, so the two have to
// change together.
constexpr const char* kEnvelope = "RT_";
constexpr int kFirstContourType = 1;
// Inclusive upper bound of the contour loops. A contour type with a higher ordinal gets no
// property from them until this is raised. CreateHierarchy also indexes the gathered report table
// up to this ordinal without a check, so ContourTypeCount must be greater than it.
constexpr int kLastContourType = 753;
// Inclusive as well: CreateHierarchy visits the ordinals 0 to 34, and a structure type added
// behind them gets no node until this follows.
constexpr int kLastStructureType = 34;

bool StartsWithText(std::string_view AText, std::string_view APrefix) {
  return AText.size() >= APrefix.size() && SameTextAscii(AText.substr(0, APrefix.size()), APrefix);
}

// The position of ANeedle in AText, letter case ignored; npos when absent.
std::size_t FindText(std::string_view AText, std::string_view ANeedle) {
  // An empty needle counts as absent. RemoveAllText depends on this, since a match of length zero
  // would erase nothing and its loop would not end.
  if (ANeedle.empty() || AText.size() < ANeedle.size()) return std::string_view::npos;
  for (std::size_t i = 0; i + ANeedle.size() <= AText.size(); ++i)
    if (SameTextAscii(AText.substr(i, ANeedle.size()), ANeedle)) return i;
  return std::string_view::npos;
}

// ABase itself, or ABase, "_" and a number (the registry's unique names), letter case ignored.
bool IsNumberedName(std::string_view AName, std::string_view ABase) {
  // With the base "RT_Soil", the names "RT_Soil" and "RT_Soil_2" match, while "RT_Soil_",
  // "RT_Soil2" and "RT_Soil_2a" do not. A longer name that merely begins with the base is
  // therefore not taken for a numbered copy of it.
  if (!StartsWithText(AName, ABase)) return false;
  const std::string_view rest = AName.substr(ABase.size());
  if (rest.empty()) return true;
  if (rest.size() < 2 || rest.front() != '_') return false;
  for (const char c : rest.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

// Each round searches again from the start, so an occurrence that only forms when its neighbours
// close up is removed too. The text gets shorter with every erase, which ends the loop.
std::string RemoveAllText(std::string AText, std::string_view ANeedle) {
  for (std::size_t at = FindText(AText, ANeedle); at != std::string::npos; at = FindText(AText, ANeedle))
    AText.erase(at, ANeedle.size());
  return AText;
}

// Per contour type, the structure types for which the report catalogue has an
// item of it (its leading contour type), gathered once per tree.
using TReportStructures = std::vector<std::bitset<EnumCount<TStructureType>()>>;

// The outer index is the contour ordinal and the bit is the structure ordinal. Gathering once
// turns the test in CreateHierarchy, made up to 35 × 753 = 26355 times per tree, into a bit lookup
// instead of a walk through the catalogue.
TReportStructures GatherReportStructures() {
  TReportStructures structures(ContourTypeCount);
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  // Without a catalogue every bit stays clear, and the mapper alone decides which contour types a
  // structure gets.
  if (!catalogue) return structures;
  for (std::int32_t i = 0; i < catalogue->Count(); ++i) {
    const TReportInformation& item = catalogue->Items(i);
    const auto contour = static_cast<std::size_t>(item.GetLeadingContourType());
    // The cast to an unsigned type makes a negative contour type very large, so this one
    // comparison rejects both ends of the range.
    if (contour >= ContourTypeCount) continue;
    for (std::size_t s = 0; s < EnumCount<TStructureType>(); ++s)
      if (item.FStructureTypeSet.Contains(static_cast<TStructureType>(s))) structures[contour].set(s);
  }
  return structures;
}

// Structure types that get no node of their own, in either dimension. The ones that exist in only
// one dimension are sorted out separately by StructureTypeExistsInDimension.
bool IsSkippedStructureType(TStructureType AType) {
  switch (AType) {
    case TStructureType::fsNone:
    case TStructureType::fsWall:
    case TStructureType::fsHeatpipe:
    case TStructureType::fsVolumePile:
    case TStructureType::fsAnchorGroutBody:
    case TStructureType::fsFloor:
    case TStructureType::fsNodeFixity:
    case TStructureType::fsNodeRotationFixity: return true;
    default: return false;
  }
}

bool HasLoads(TStructureType AType) {
  switch (AType) {
    case TStructureType::fsSoil:
    case TStructureType::fsBeam:
    case TStructureType::fsPlate:
    case TStructureType::fsPlate2D:
    case TStructureType::fsGeoGrid:
    case TStructureType::fsEmbeddedPile:
    case TStructureType::fsGeoGrid2D:
    case TStructureType::fsEmbeddedPileRow:
    case TStructureType::fsCable2D: return true;
    default: return false;
  }
}

// Asked only for types that already passed HasLoads and only in 3D, so a type added here has no
// effect unless HasLoads lists it too.
bool HasSurfaceLoads(TStructureType AType) {
  return AType == TStructureType::fsSoil || AType == TStructureType::fsPlate || AType == TStructureType::fsGeoGrid;
}

using enum TContourType;

// The property name follows from the identifier: ct2DNx becomes "Nx2D" and ctX becomes "X". The
// order here is the order in which the properties are added.
constexpr TContourType CenterLine2D[] = {ctX, ctY, ct2DNx, ct2DQ, ct2DM};
// AddContourType drops a name that the node already has, so where a type is listed twice, as
// ctPlaneStructureQ23 is, its first place counts and one property results.
constexpr TContourType CenterLine3D[] = {ctX,
                                         ctY,
                                         ctZ,
                                         ctLinearStructureN,
                                         ctPlaneStructureQ13,
                                         ctPlaneStructureQ23,
                                         ctLinearStructureM2,
                                         ctLinearStructureM3,
                                         ctPlaneStructureN11,
                                         ctPlaneStructureN22,
                                         ctPlaneStructureQ12,
                                         ctPlaneStructureQ23,
                                         ctPlaneStructureQ13,
                                         ctPlaneStructureM11,
                                         ctPlaneStructureM22,
                                         ctPlaneStructureM12};
constexpr TContourType CrossSection2D[] = {ctEffNormalStress,         ctTotNormalStress,        ctTotShearStress,
                                           ctIncrementalNormalStrain, ctIncrementalShearStrain, ctPhaseNormalStrain,
                                           ctPhaseShearStrain,        ctTotalNormalStrain,      ctTotalShearStrain};
constexpr TContourType CrossSection3D[] = {ctEffNormalStress,
                                           ctTotNormalStress,
                                           ctVerticalShearStress,
                                           ctHorizontalShearStress,
                                           ctIncrementalNormalStrain,
                                           ctIncrementalHorizontalShearStrain,
                                           ctIncrementalVerticalShearStrain,
                                           ctPhaseNormalStrain,
                                           ctPhaseHorizontalShearStrain,
                                           ctPhaseVerticalShearStrain,
                                           ctTotalNormalStrain,
                                           ctTotalHorizontalShearStrain,
                                           ctTotalVerticalShearStrain};

}  // namespace result_types

// --- TResultTypes ------------------------------------------------------------------------------

bool TResultTypes::CanBeAppliedTo(const TQvxUserFeatureClass&, TQvxObservableObject* AObject,
                                  TQvxUserFeature*& AConflictingFeature) {
  // Cleared before the test, so the caller finds no conflicting feature whatever the answer is.
  // Objects of classes derived from TResultTypes are accepted as well, which lets the state and
  // load nodes have children.
  AConflictingFeature = nullptr;
  return dynamic_cast<TResultTypes*>(AObject) != nullptr;
}

void TResultTypes::RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self) {
  inherited::RegisterLegacyIPNameMappings(Self);
  using enum TContourType;
  // The first name is computed by the function that also names the properties in AddContourType,
  // so a mapping keeps pointing at the property when an enumeration identifier changes.
  AddLegacyIPNameMapping(Self, GetCleanContourCode(ctPlasticPoint), "PlasticPointTypeText");
  AddLegacyIPNameMapping(Self, GetCleanContourCode(ctInterfaceShearStress2), "InterfaceShearStressZ");
  AddLegacyIPNameMapping(Self, GetCleanContourCode(ctCurvatureFactor), "CurvedFac");
  AddLegacyIPNameMapping(Self, GetCleanContourCode(ctTemperature), "SoilTemperatures");
  AddLegacyIPNameMapping(Self, GetCleanContourCode(ctQualitySpheres), "QualityVolumeQ");
  AddLegacyIPNameMapping(Self, GetCleanContourCode(ctQualityCircles), "QualityQ");
}

std::string TResultTypes::ResultTypeNameWithEnvelope(const std::string& AResultTypeName) {
  // The marker counts wherever it stands in the name, not just in front, so applying this twice
  // adds it once.
  return AResultTypeName.find(result_types::kEnvelope) != std::string::npos ? AResultTypeName
                                                                            : result_types::kEnvelope + AResultTypeName;
}

std::string TResultTypes::ResultTypeNameWithoutEnvelope(const std::string& AResultTypeName) {
  std::string name = AResultTypeName;
  // Removes every occurrence, including one that forms when an erase joins its neighbours:
  // "RRT_T_X" becomes "RT_X" and then "X". Blanks left at the ends are trimmed afterwards.
  for (std::size_t at = name.find(result_types::kEnvelope); at != std::string::npos;
       at = name.find(result_types::kEnvelope))
    name.erase(at, 3);
  return std::string(Trim(name));
}

// Yields the property name of a contour type. It is used for creating properties, for the legacy
// names, for lookup and for display, so a change here renames results in all of these places at
// once.
std::string TResultTypes::GetCleanContourCode(TContourType AContourType) {
  std::string code(ContourTypeIdentifiers()[AContourType]);
  const auto ordinal = static_cast<int>(AContourType);
  // Identifiers in this ordinal range carry a prefix of four characters instead of two. They
  // return at once, so the dimension and structure steps below do not touch them.
  if (ordinal >= 569 && ordinal <= 642) return code.size() > 4 ? code.substr(4) : std::string();
  code = code.size() > 2 ? code.substr(2) : std::string();
  // The dimension moves from the front to the end, "2DNx" becoming "Nx2D", which also keeps the
  // name from starting with a digit. It runs before the structure prefixes are cut, so a prefix
  // that stood behind the dimension is found as well.
  for (const std::string_view dimension : {"2D", "3D"})
    if (result_types::StartsWithText(code, dimension)) code = code.substr(2) + std::string(dimension);
  // Different contour types can end up with the same name here: ctLinearStructureQ13 and
  // ctPlaneStructureQ13 would both give "Q13". Within one node the first one added keeps the name.
  for (const std::string_view prefix : {"LinearStructure", "PlaneStructure"})
    if (result_types::StartsWithText(code, prefix)) code = code.substr(prefix.size());
  return code;
}

std::string TResultTypes::GetCleanStructureCode(TStructureType AStructureType, bool AIs3D) {
  if (!AIs3D && AStructureType == TStructureType::fsDrain) return "Drain";
  std::string code(StructureTypeIdentifiers()[AStructureType]);
  code = code.size() > 2 ? code.substr(2) : std::string();
  // Cutting the dimension gives a structure the same node name in both kinds of tree: "Plate2D"
  // and "Plate" both become "Plate".
  if (code.size() >= 2 && SameTextAscii(std::string_view(code).substr(code.size() - 2), "2D"))
    code.resize(code.size() - 2);
  return code;
}

TDataModel* TResultTypes::GetDataModel() const {
  // The nearest node that holds a model answers. CreateHierarchy sets it on the root alone, and
  // all nodes below reach it through their parents; a chain without a model, or with a parent of
  // another class, gives null.
  if (FDataModel) return FDataModel;
  if (const auto* parent = dynamic_cast<const TResultTypes*>(GetParent())) return parent->GetDataModel();
  return nullptr;
}

bool TResultTypes::IsIgnoredContourType(TContourType AContourType) const {
  const auto ordinal = static_cast<int>(AContourType);
  // State parameters are left out because they need an index besides the contour type;
  // TStateParameters adds them. These ordinals are ignored in both dimensions, unlike the sets
  // below.
  if (AContourType == TContourType::ctStateParameter || (ordinal >= 664 && ordinal <= 735)) return true;
  // Built once, on the first call, and shared by all trees: element 0 holds what 2D ignores and
  // element 1 what 3D ignores.
  static const std::array<TContourTypeSet, 2> ignored = [] {
    std::array<TContourTypeSet, 2> sets;
    for (const TContourType type : ContourTypesNotIn2D()) sets[0].Include(type);
    for (const TContourType type : ContourTypesNotIn3D()) sets[1].Include(type);
    return sets;
  }();
  return ignored[FIs3D ? 1 : 0].Contains(AContourType);
}

bool TResultTypes::hasProperty(const std::string& AName) { return GetIntrinsicPropertyByName(AName) != nullptr; }

TQvxIntrinsicProperty* TResultTypes::addKeptProperty(std::unique_ptr<TQvxIntrinsicPropertyDeclaration> ADeclaration) {
  // The property refers to its declaration for as long as it lives, so the node keeps the
  // declaration as well. Moving the unique_ptr into the list leaves the declaration at its
  // address, and the property's reference stays valid.
  QvxPtr<TQvxIntrinsicProperty> property = ADeclaration->CreateInstanceOfProperty(this);
  TQvxIntrinsicProperty* added = property.get();
  GetIntrinsicPropertyList()->Add(property.release());
  FKeptDeclarations.push_back(std::move(ADeclaration));
  return added;
}

TIPResultTypeValue* TResultTypes::addResultProperty(const std::string& AName) {
  auto declaration = std::make_unique<TQvxIntrinsicPropertyDeclaration>(
      AName, &TIPResultTypeValue::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkReadOnly}, AName);
  // The cast holds because the declaration above names TIPResultTypeValue as the class to create.
  return static_cast<TIPResultTypeValue*>(addKeptProperty(std::move(declaration)));
}

std::vector<TIPResultTypeValue*> TResultTypes::resultProperties() {
  std::vector<TIPResultTypeValue*> properties;
  TQvxIntrinsicPropertyList* list = GetIntrinsicPropertyList();
  for (int i = 0; i < list->Count(); ++i)
    if (auto* value = dynamic_cast<TIPResultTypeValue*>(list->GetItem(i))) properties.push_back(value);
  return properties;
}

// For results of the structure itself, the type shown and the type filtered on are the same. Loads
// use the other overload, where the two differ.
void TResultTypes::AddContourType(TContourType AContourType, TStructureType AStructureType) {
  AddContourType(AContourType, AStructureType, AStructureType);
}

void TResultTypes::AddContourType(TContourType AContourType, TStructureType AStructureType,
                                  TStructureType AFilterStructureType) {
  if (IsIgnoredContourType(AContourType)) return;
  const std::string name = GetCleanContourCode(AContourType);
  // The name is the key, not the contour type, so adding a type again does nothing and the first
  // type to claim a name keeps it, together with its structure types.
  if (name.empty() || hasProperty(name)) return;
  TIPResultTypeValue* property = addResultProperty(name);
  property->SetContourTypeSilently(AContourType);
  property->SetStructureType(AStructureType);
  property->SetFilterStructureType(AFilterStructureType);
}

void TResultTypes::AddContourTypes(std::span<const TContourType> AContourTypes, TStructureType AStructureType) {
  for (const TContourType type : AContourTypes) AddContourType(type, AStructureType);
}

// Adds a child node and, under the base name, a property of this node that leads to it. The
// child's own name carries the envelope and possibly a number, so callers use the property for a
// stable name such as "Soil".
TQvxUserFeature* TResultTypes::AddUFWithCorrespondingIP(const std::string& ABaseName,
                                                        const TQvxUserFeatureClass& AClass) {
  QvxPtr<TQvxUserFeature> created = MetaClassAccess::Downcast<TQvxUserFeature>(AClass.Create(this));
  TQvxUserFeature* feature = created.get();
  GetUserFeatureList()->Add(created.release());
  // Names are unique in the registry: the node of a second tree (or the
  // second "StateParameters" of one) is numbered after its base name.
  const std::string envelope = ResultTypeNameWithEnvelope(ABaseName);
  TQvxObjectRegistry* registry = ObjectManager() ? ObjectManager()->ObjectRegistry() : nullptr;
  feature->SetName(registry ? registry->GetUniqueName(envelope, -1) : envelope);
  // A second child with the same base name gets no property of its own. The existing one goes on
  // answering with the first match in the feature list.
  if (!hasProperty(ABaseName)) {
    auto declaration = std::make_unique<TIPQvxObject_DerivedExternalDeclaration>(
        ABaseName, &TResultTypes::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkReadOnly},
        [](TIPQvxObject* AProperty) -> TQvxObject* {
          auto* owner = dynamic_cast<TResultTypes*>(AProperty->Owner());
          if (!owner) return nullptr;
          const std::string envelope = ResultTypeNameWithEnvelope(AProperty->GetName());
          for (int i = 0; i < owner->GetUserFeaturesCount(); ++i) {
            TQvxUserFeature* candidate = owner->GetUserFeature(i);
            if (result_types::IsNumberedName(candidate->Name(), envelope)) return candidate;
          }
          return nullptr;
        },
        nullptr, ABaseName);
    addKeptProperty(std::move(declaration));
  }
  return feature;
}

TResultTypes* TResultTypes::AddUFResultTypesWithCorrespondingIP(const std::string& ABaseName,
                                                                const TQvxUserFeatureClass& AClass, bool AIs3D) {
  auto* node = dynamic_cast<TResultTypes*>(AddUFWithCorrespondingIP(ABaseName, AClass));
  // The dimension is not inherited through the parents as the data model is. Each node carries its
  // own copy, which must be set before contour types are added, because IsIgnoredContourType reads
  // it.
  if (node) node->FIs3D = AIs3D;
  return node;
}

QvxPtr<TResultTypes> TResultTypes::CreateHierarchy(const std::string& AName, TQvxObjectManager* AObjectManager,
                                                   TDataModel* ADataModel,
                                                   const IVistarResultTypeMapper* AResultTypeMapper, bool AIs3D) {
  using namespace result_types;
  // A named local, so that it lasts until the function returns and covers the building of the
  // whole tree.
  THighPerformanceScope performance(AObjectManager);
  QvxPtr<TResultTypes> root =
      MetaClassAccess::Downcast<TResultTypes>(StaticClassType().Create(AObjectManager, nullptr));
  // Set before any node is added, since the state parameter nodes ask for the model while the tree
  // is still being built and do so only once.
  root->FDataModel = ADataModel;
  root->FIs3D = AIs3D;
  root->SetName(AName);
  const TReportStructures reported = GatherReportStructures();
  for (int s = 0; s <= kLastStructureType; ++s) {
    const auto type = static_cast<TStructureType>(s);
    if (IsSkippedStructureType(type) || !StructureTypeExistsInDimension(type, AIs3D)) continue;
    TResultTypes* node =
        root->AddUFResultTypesWithCorrespondingIP(GetCleanStructureCode(type, AIs3D), StaticClassType(), AIs3D);
    TStateParameters* state = nullptr;
    // Rigid bodies get no state parameter node, so the pointer stays null and the filling step at
    // the end of the loop is skipped for them.
    if (type != TStructureType::fsRigidBody) {
      state = dynamic_cast<TStateParameters*>(
          node->AddUFResultTypesWithCorrespondingIP("StateParameters", TStateParameters::StaticClassType(), AIs3D));
      if (state) state->SetOwnStructureType(type);
    }
    if (HasLoads(type)) {
      TResultTypes* loads = node->AddUFResultTypesWithCorrespondingIP("Loads", TLoads::StaticClassType(), AIs3D);
      // AClass has to derive from TLoads. For another class the node would still be added, but the
      // cast would give null and it would stay without results.
      const auto addLoads = [&](const char* ABase, const TQvxUserFeatureClass& AClass) {
        if (auto* kind = dynamic_cast<TLoads*>(loads->AddUFResultTypesWithCorrespondingIP(ABase, AClass, AIs3D)))
          kind->AddRelevantIPs(type, AResultTypeMapper);
      };
      addLoads("Point", TPointLoads::StaticClassType());
      addLoads("Line", TLineLoads::StaticClassType());
      if (AIs3D && HasSurfaceLoads(type)) addLoads("Surface", TSurfaceLoads::StaticClassType());
    }
    for (int c = kFirstContourType; c <= kLastContourType; ++c) {
      const auto contour = static_cast<TContourType>(c);
      // Either source is enough. The catalogue knows only the leading contour type of each item,
      // so types that appear otherwise have to come from the mapper, which may be null.
      if (reported[static_cast<std::size_t>(c)].test(static_cast<std::size_t>(s)) ||
          (AResultTypeMapper && AResultTypeMapper->IsContourOfStructure(contour, type)))
        node->AddContourType(contour, type);
    }
    // Runs after the contour types, although the node was created before them, because
    // addStateParameter takes its structure type from the last property of the parent.
    if (state) state->EnsureHierarchyAndValuesExist();
  }
  // These two nodes belong to no structure type, hence fsNone, and they are filled from fixed
  // lists, not from the catalogue or the mapper.
  TResultTypes* centerLine = root->AddUFResultTypesWithCorrespondingIP("CenterLine", StaticClassType(), AIs3D);
  if (AIs3D) centerLine->AddContourTypes(CenterLine3D, TStructureType::fsNone);
  else centerLine->AddContourTypes(CenterLine2D, TStructureType::fsNone);
  TResultTypes* crossSection = root->AddUFResultTypesWithCorrespondingIP("CrossSection", StaticClassType(), AIs3D);
  if (AIs3D) crossSection->AddContourTypes(CrossSection3D, TStructureType::fsNone);
  else crossSection->AddContourTypes(CrossSection2D, TStructureType::fsNone);
  return root;
}

TQvxObject* TResultTypes::GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier) {
  for (int i = 0; i < GetUserFeaturesCount(); ++i) {
    auto* node = dynamic_cast<TResultTypes*>(GetUserFeature(i));
    if (!node) continue;
    const std::string& name = node->Name();
    const std::size_t cut = name.find('_');
    if (SameTextAscii(cut == std::string::npos ? std::string_view(name) : std::string_view(name).substr(0, cut),
                      ASubObjectIdentifier))
      return node;
  }
  // In a 3D tree "QualityMesh" is a second name for the quality spheres result. The comparison
  // respects letter case, unlike the other matches in this method.
  if (FIs3D && ASubObjectIdentifier == "QualityMesh")
    return inherited::GetSubObjectByIdentifier(GetCleanContourCode(TContourType::ctQualitySpheres));
  if (TQvxObject* found = inherited::GetSubObjectByIdentifier(ASubObjectIdentifier)) return found;
  // Reached only when the plain lookup failed. It accepts identifiers that still contain a
  // structure word which GetCleanContourCode cuts from the property names: "PlaneStructureQ13" is
  // looked up again as "Q13".
  const std::size_t linear = result_types::FindText(ASubObjectIdentifier, "LinearStructure");
  const std::size_t plane = result_types::FindText(ASubObjectIdentifier, "PlaneStructure");
  if (linear == std::string::npos && plane == std::string::npos) return nullptr;
  // When both words occur, the one that stands first is removed, in all its occurrences and
  // ignoring letter case, and the other one stays in the identifier.
  const char* first = plane == std::string::npos || (linear != std::string::npos && linear < plane) ? "LinearStructure"
                                                                                                    : "PlaneStructure";
  return inherited::GetSubObjectByIdentifier(result_types::RemoveAllText(ASubObjectIdentifier, first));
}

void TResultTypes::_Destroy() {
  // The properties refer to the kept declarations: they go first.
  inherited::_Destroy();
  FKeptDeclarations.clear();
}

// --- TStateParameters --------------------------------------------------------------------------

void TStateParameters::EnsureHierarchyAndValuesExist() {
  if (FBuilt) return;
  // Set before the model is looked up, so a first call without a reachable model also counts as
  // built and the node stays empty from then on. The parent and the root's model must be in place
  // before anything asks for the count or a result.
  FBuilt = true;
  TDataModel* model = GetDataModel();
  if (!model) return;
  const TStateParameterDeclarations& declarations = model->AllStateParameterDeclarations();
  for (std::int32_t i = 0; i < declarations.Count(); ++i) {
    const std::string name = declarations.GetShortName(i);
    // Comes before the containers: a slice has this node as its parent and takes its structure
    // type from the property that is last in this node's list.
    addStateParameter(name, i);
    declarations.EnumerateContainersOfParameter(i, [&](const std::string& AContainer) {
      // Containers that differ only in letter case share one slice. Slice() lowers its argument in
      // the same way and would miss an entry stored under any other key.
      const std::string key = AsciiLowerCase(AContainer);
      QvxPtr<TStateParameters>& slice = FNamedSlices[key];
      if (!slice) {
        slice = MetaClassAccess::Downcast<TStateParameters>(StaticClassType().Create(ObjectManager(), this));
        slice->SetName(Format("%s_StateParameters", {AContainer}));
        slice->FIs3D = FIs3D;
        slice->FOwnStructureType = FOwnStructureType;
        // Marks the slice as complete, since it is filled from here. Otherwise its first GetCount
        // or GetTypeResult would reach the model through the parent and append every declared
        // parameter, not just those of its container.
        slice->FBuilt = true;
      }
      slice->addStateParameter(name, i);
    });
  }
  for (const auto& [key, slice] : FNamedSlices) {
    // A slice without a property, because its container name is no valid object name or is already
    // taken, can still be reached through Slice().
    if (!IsValidObjectName(key) || hasProperty(key) || inherited::GetSubObjectByIdentifier(key) ||
        slice->FStateParameterIPs.empty())
      continue;
    TStateParameters* target = slice.get();
    addKeptProperty(std::make_unique<TIPQvxObject_DerivedExternalDeclaration>(
        key, &TStateParameters::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkReadOnly},
        [target](TIPQvxObject*) -> TQvxObject* { return target; }, nullptr, key));
  }
}

void TStateParameters::addStateParameter(const std::string& AShortName, std::int32_t AIndex) {
  const std::string name =
      IsValidObjectName(AShortName) ? AShortName : Format("StateParameter_%d", {static_cast<int>(AIndex + 1)});
  auto* property = dynamic_cast<TIPResultTypeValue*>(GetIntrinsicPropertyByName(name));
  if (!property) {
    // The structure type of the parent's last result; a parent without one
    // yet (a structure node that received no contour type) gives the node's own.
    TStructureType structure = FOwnStructureType;
    if (auto* parent = dynamic_cast<TResultTypes*>(GetParent())) {
      TQvxIntrinsicPropertyList* list = parent->GetIntrinsicPropertyList();
      if (list->Count() > 0)
        if (auto* last = dynamic_cast<TIPResultTypeValue*>(list->GetItem(list->Count() - 1)))
          structure = last->StructureType();
    }
    property = addResultProperty(name);
    property->SetStructureType(structure);
    property->SetFilterStructureType(structure);
    property->SetStateIndexSilently(AIndex);
  }
  // Appended even when the property already existed, so on the main node the position equals the
  // declaration index. If declarations 0 and 3 share a short name, both positions hold the same
  // property, whose state index is 0.
  FStateParameterIPs.push_back(property);
}

std::int32_t TStateParameters::GetCount() {
  EnsureHierarchyAndValuesExist();
  return static_cast<std::int32_t>(FStateParameterIPs.size());
}

TIPResultTypeValue* TStateParameters::GetTypeResult(std::int32_t AStateIndex) {
  if (AStateIndex < 0) return nullptr;
  EnsureHierarchyAndValuesExist();
  // On a slice the index is a position within that slice, not a declaration index: a container
  // holding the declarations 2 and 5 answers to 0 and 1. An index outside the range gives null.
  if (AStateIndex >= static_cast<std::int32_t>(FStateParameterIPs.size())) return nullptr;
  return FStateParameterIPs[static_cast<std::size_t>(AStateIndex)];
}

TStateParameters* TStateParameters::Slice(const std::string& AContainer) const {
  const auto found = FNamedSlices.find(AsciiLowerCase(AContainer));
  return found == FNamedSlices.end() ? nullptr : found->second.get();
}

void TStateParameters::_Destroy() {
  // These are plain pointers to properties that the inherited call destroys, so they are dropped
  // first. The slices go last, because properties of this node still point to them until that call
  // is done.
  FStateParameterIPs.clear();
  inherited::_Destroy();
  FNamedSlices.clear();
}

// --- loads -------------------------------------------------------------------------------------

void TLoads::addLoadResults(TStructureType ALoadType, TStructureType AStructureType,
                            const IVistarResultTypeMapper* AResultTypeMapper) {
  // Load results come from the mapper alone. Without one the load nodes exist but stay empty, even
  // when the report catalogue is present.
  if (!AResultTypeMapper) return;
  for (int c = result_types::kFirstContourType; c <= result_types::kLastContourType; ++c) {
    const auto contour = static_cast<TContourType>(c);
    // The load type becomes the structure type of the result, and the structure that carries the
    // load becomes its filter. For point loads on a plate these are fsPointLoad and fsPlate.
    if (AResultTypeMapper->IsContourOfStructure(contour, ALoadType)) AddContourType(contour, ALoadType, AStructureType);
  }
}

void TPointLoads::AddRelevantIPs(TStructureType AStructureType, const IVistarResultTypeMapper* AResultTypeMapper) {
  addLoadResults(TStructureType::fsPointLoad, AStructureType, AResultTypeMapper);
}

void TLineLoads::AddRelevantIPs(TStructureType AStructureType, const IVistarResultTypeMapper* AResultTypeMapper) {
  addLoadResults(TStructureType::fsLineLoad, AStructureType, AResultTypeMapper);
}

void TSurfaceLoads::AddRelevantIPs(TStructureType AStructureType, const IVistarResultTypeMapper* AResultTypeMapper) {
  addLoadResults(TStructureType::fsDistLoad, AStructureType, AResultTypeMapper);
}

// --- the command language's accessor of result types -------------------------------------------

namespace result_types {

// A result type shows its clean contour code ("Ux", "StateParameter_2"); "set"
// copies another result type (a leaf of the tree: set Plot_1.ResultType
// ResultTypes.Soil.Ux).
class TOAIPResultTypeValue : public TOAIPTyped {
  QVX_ASSOCIATION_CLASS(TOAIPResultTypeValue, TOAIPTyped)
public:
  explicit TOAIPResultTypeValue(TConstructKey AKey) : TOAIPTyped(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPResultTypeValue::StaticClassType(); }
  std::string ValueText(TQvxIntrinsicProperty* AProperty, const TFormatSettings&, bool) const override {
    const auto* value = static_cast<TIPResultTypeValue*>(AProperty);
    // All state parameters share one contour type, so only the index tells them apart. It counts
    // from 0 and is shown from 1, matching the fallback names of addStateParameter.
    if (value->ContourType() == TContourType::ctStateParameter)
      return Format("StateParameter_%d", {value->StateIndex() + 1});
    return TResultTypes::GetCleanContourCode(value->ContourType());
  }

protected:
  void AddSetCommand(TEasyCommandList& AOwn) override {
    static const TCommandName set{"set", "", ""};
    AOwn.AddExternal(set, {&TComParOrIPQvxObject::StaticClassType()},
                     TCommandClassMethodWithPrediction(static_cast<TOAIPTyped*>(this), &TOAIPTyped::ComSetValue));
  }
  void SetFromParameters(TQvxIntrinsicProperty* AProperty, TCommandParameterList* AParameters, TCommandOutput& AOutput,
                         bool APredictionOnly) override {
    TQvxObject* source = TComParOrIPQvxObject::GetObject(AParameters->GetItem(0), false);
    auto* resultType = dynamic_cast<TIPResultTypeValue*>(source);
    // Checked during prediction too, so an unsuitable source gives the error before the command is
    // run; only the assignment below is left to the real run.
    if (!resultType)
      return AOutput.InitializeAsError(
          Format(TranslateText("Expected property of type %s, but got type %s"),
                 {TIPResultTypeValue::StaticClassType().GetObjectTypeName(), source ? source->ClassName() : "nil"}));
    if (!APredictionOnly) AProperty->Assign(resultType);
  }
};

}  // namespace result_types

// --- registration ------------------------------------------------------------------------------

void RegisterResultTypeClasses() {
  TQvxObjectClassRegistry::RegisterClassIfAbsent(&TResultTypes::StaticClassType());
  TIntrinsicPropertyTools::RegisterTValueGetterFunctionForClasses(
      {&TIPResultTypeValue::StaticClassType()},
      [](TQvxIntrinsicProperty* AProperty) {
        const auto* value = static_cast<TIPResultTypeValue*>(AProperty);
        // The value is the ordinal of the contour type, so all state parameters give the same
        // number here, whatever their index.
        return TValue::FromInteger(static_cast<std::int64_t>(value->ContourType()));
      },
      TValue::FromInteger(0));
  TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<result_types::TOAIPResultTypeValue>());
}

void UnregisterResultTypeClasses() {
  // The class registration of TResultTypes is left in place; a later RegisterResultTypeClasses
  // copes with that because it registers the class only if absent.
  TObjectAccessors::UnregisterAccessor(&result_types::TOAIPResultTypeValue::StaticClassType());
  TIntrinsicPropertyTools::UnregisterTValueGetterFunctionForClasses({&TIPResultTypeValue::StaticClassType()});
}

}  // namespace qvx
