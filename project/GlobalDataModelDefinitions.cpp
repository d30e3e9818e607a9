// Structure types, model components, call types, scale groups and the other
// data-model enumerations: their tables, mappings and lookups, and the one-time
// filling of every name table of the data model.
#include "project/GlobalDataModelDefinitions.h"

#include <mutex>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace global_data_model_definitions {

// N is deduced from the row array, so a list with a row too few or too many fails to compile. Only
// the count is checked: rows are matched to enumerators by position, so their order must be that
// of the enumeration.
template <QvxEnum E, class T, class Row, std::size_t N, class Field>
constexpr TEnumTable<E, T> MakeTable(const Row (&ARows)[N], Field AField) {
  static_assert(N == EnumCount<E>(), "one row per value");
  TEnumTable<E, T> table;
  for (std::size_t i = 0; i < N; ++i) table.Put(i, AField(ARows[i]));
  return table;
}

// The flag decides between a translated text and a plain copy. Empty texts skip the translator and
// stay empty, which keeps unnamed values unnamed in every language.
std::string Text(std::string_view AText, bool ATranslate) {
  if (AText.empty()) return {};
  return ATranslate ? TranslateText(AText) : std::string(AText);
}

// Structure types.
struct TStructureTypeRow {
  // Not unique: fsEmbeddedPile and fsEmbeddedPileRow both carry "fsEmbeddedBeam", so this text
  // alone does not tell the 3D type from the 2D one.
  std::string_view Identifier;
  std::string_view Name;
  bool ValidIn2D;
  bool ValidIn3D;
};
// QVX_ROW is redefined for each list because the columns differ, and undefined after use so that
// the next definition does not clash. AValue is dropped, as the position of the row stands for it.
#define QVX_ROW(AValue, AIdentifier, AName, AIn2D, AIn3D) {AIdentifier, AName, (AIn2D) != 0, (AIn3D) != 0},
// The same list macro generates the enumeration, so a type added there gets its row here without a
// second edit.
constexpr TStructureTypeRow StructureTypeRows[] = {QVX_STRUCTURE_TYPE(QVX_ROW)};
#undef QVX_ROW
constexpr auto StructureIdentifiers =
    MakeTable<TStructureType, std::string_view>(StructureTypeRows, [](const auto& r) { return r.Identifier; });

// Model components.
struct TModelComponentRow {
  std::string_view Identifier;
  std::string_view Name;
  TStructureType StructureType3D;
  TStructureType StructureType2D;
};
// The list names structure types without their scope; the prefix is added here, so a misspelt type
// in the list stops the build.
#define QVX_ROW(AValue, AIdentifier, AName, A3D, A2D) {AIdentifier, AName, TStructureType::A3D, TStructureType::A2D},
constexpr TModelComponentRow ModelComponentRows[] = {QVX_MODEL_COMPONENT_TYPE(QVX_ROW)};
#undef QVX_ROW
constexpr auto ComponentIdentifiers =
    MakeTable<TModelComponentType, std::string_view>(ModelComponentRows, [](const auto& r) { return r.Identifier; });
constexpr auto ComponentStructureTypes3D =
    MakeTable<TModelComponentType, TStructureType>(ModelComponentRows, [](const auto& r) { return r.StructureType3D; });
constexpr auto ComponentStructureTypes2D =
    MakeTable<TModelComponentType, TStructureType>(ModelComponentRows, [](const auto& r) { return r.StructureType2D; });

// Call types.
struct TCallTypeRow {
  std::string_view Identifier;
  std::string_view Name;
  bool Translate;
};
#define QVX_ROW(AValue, AIdentifier, AName, ATranslate) {AIdentifier, AName, (ATranslate) != 0},
constexpr TCallTypeRow CallTypeRows[] = {QVX_CALL_TYPE(QVX_ROW)};
#undef QVX_ROW
constexpr auto CallIdentifiers =
    MakeTable<TCallType, std::string_view>(CallTypeRows, [](const auto& r) { return r.Identifier; });

// Enumerations whose rows carry one English name.
#define QVX_ROW(AValue, AName) std::string_view{AName},
constexpr std::string_view AnalysisTypeRows[] = {QVX_ANALYSIS_TYPE(QVX_ROW)};
constexpr std::string_view CalculationTypeRows[] = {QVX_CALCULATION_TYPE(QVX_ROW)};
constexpr std::string_view ScaleGroupRows[] = {QVX_SCALE_GROUP(QVX_ROW)};
#undef QVX_ROW

// Tables whose identifier texts are the enumerator names.
template <QvxEnum E>
constexpr TEnumTable<E, std::string_view> EnumNameTable() {
  TEnumTable<E, std::string_view> table;
  for (std::size_t i = 0; i < EnumCount<E>(); ++i) table.Put(i, EnumName(static_cast<E>(i)));
  return table;
}
constexpr auto ScaleIdentifiers = EnumNameTable<TScaleGroup>();
constexpr auto CrossSectionIdentifiers = EnumNameTable<TCrossSectionType>();

// Plastic-point states by code; the marked ones get " *" after the translation.
struct TPlasticPointStateRow {
  std::string_view Name;
  bool Starred;
};
// The position of a row is its state code, so the four empty rows, codes 7 to 10, must stay to
// keep the later codes in place. The starred rows repeat codes 1 to 6 ten places higher: code 1 is
// "Failure" and code 11 is "Failure *".
constexpr TPlasticPointStateRow PlasticPointStateRows[] = {
    {"Elastic", false},
    {"Failure", false},
    {"Tension cut-off", false},
    {"Cap", false},
    {"Cap + hardening", false},
    {"Hardening", false},
    {"Liquefied", false},
    {"", false},
    {"", false},
    {"", false},
    {"", false},
    {"Failure", true},
    {"Tension cut-off", true},
    {"Cap", true},
    {"Cap + Hardening", true},
    {"Hardening", true},
    {"Liquefied", true},
    {"Plasticity in local 1 direction only", false},
    {"Plasticity in local 2 direction only", false},
    {"Plasticity in local 1 and 2 directions", false},
};
// TPlasticPointState has no enumerators to count, so the row count is checked against the constant
// instead.
static_assert(std::size(PlasticPointStateRows) == PlasticPointStateCount);

// The name tables, filled once by InitializeGlobalDataModelTexts.
struct TNameTables {
  TEnumTable<TCallType, std::string> CallTypes;
  TEnumTable<TStructureType, std::string> StructureTypes;
  TEnumTable<TModelComponentType, std::string> ModelComponents;
  TEnumTable<TAnalysisType, std::string> AnalysisTypes;
  TEnumTable<TCalculationType, std::string> CalculationTypes;
  // Spelt with an explicit size, since TEnumTable takes its size from the enumerators and this
  // type declares none.
  TEnumIndexedTable<TPlasticPointState, std::string, PlasticPointStateCount> PlasticPointStates;
  TEnumTable<TScaleGroup, std::string> ScaleGroups;
};

// One shared instance, created on first use. Its strings are empty until the fill functions run,
// and the accessors below return const references into it, so a reference taken early shows the
// names once they are filled.
TNameTables& Names() {
  static TNameTables tables;
  return tables;
}

// Fills every name table except the scale groups. Call types decide row by row whether they are
// translated; structure types and calculation types keep their English names; the other tables are
// translated throughout.
void FillEnumerationTexts() {
  auto& names = Names();
  for (std::size_t i = 0; i < std::size(CallTypeRows); ++i)
    names.CallTypes.Put(i, Text(CallTypeRows[i].Name, CallTypeRows[i].Translate));
  for (std::size_t i = 0; i < std::size(StructureTypeRows); ++i)
    names.StructureTypes.Put(i, Text(StructureTypeRows[i].Name, false));
  for (std::size_t i = 0; i < std::size(ModelComponentRows); ++i)
    names.ModelComponents.Put(i, Text(ModelComponentRows[i].Name, true));
  for (std::size_t i = 0; i < std::size(AnalysisTypeRows); ++i)
    names.AnalysisTypes.Put(i, Text(AnalysisTypeRows[i], true));
  for (std::size_t i = 0; i < std::size(CalculationTypeRows); ++i)
    names.CalculationTypes.Put(i, Text(CalculationTypeRows[i], false));
  for (std::size_t i = 0; i < std::size(PlasticPointStateRows); ++i) {
    const auto& row = PlasticPointStateRows[i];
    // The mark is added after the translation, so codes 1 and 11 look up the same text "Failure"
    // and the translator needs no entry with a star. The empty rows are not starred and therefore
    // stay empty.
    names.PlasticPointStates.Put(i, Text(row.Name, true) + (row.Starred ? " *" : ""));
  }
}

// The resulting names are not unique: sgForce and sgForcesForce both start from "Force". Code that
// needs a key has to use ScaleGroupIdentifiers instead.
void FillScaleGroupTexts() {
  auto& names = Names();
  for (std::size_t i = 0; i < std::size(ScaleGroupRows); ++i) names.ScaleGroups.Put(i, Text(ScaleGroupRows[i], true));
}

}  // namespace global_data_model_definitions

void InitializeGlobalDataModelTexts() {
  static std::once_flag filled;
  // Threads that arrive during the fill wait until it is complete, so none returns from here to
  // half-filled tables. If a step throws, the flag stays unset and the next call runs all three
  // steps again, overwriting what was stored before. The accessors do not trigger the fill
  // themselves, so this call has to come before names are read.
  std::call_once(filled, [] {
    global_data_model_definitions::FillEnumerationTexts();
    global_data_model_detail::FillContourTypeTexts();
    global_data_model_definitions::FillScaleGroupTexts();
  });
}

const TEnumTable<TCallType, std::string>& CallTypeNames() { return global_data_model_definitions::Names().CallTypes; }
const TEnumTable<TCallType, std::string_view>& CallTypeIdentifiers() {
  return global_data_model_definitions::CallIdentifiers;
}
const TEnumTable<TStructureType, std::string>& StructureTypeNames() {
  return global_data_model_definitions::Names().StructureTypes;
}
const TEnumTable<TStructureType, std::string_view>& StructureTypeIdentifiers() {
  return global_data_model_definitions::StructureIdentifiers;
}
const TEnumTable<TModelComponentType, std::string>& ModelComponentNames() {
  return global_data_model_definitions::Names().ModelComponents;
}
const TEnumTable<TModelComponentType, std::string_view>& ModelComponentIdentifiers() {
  return global_data_model_definitions::ComponentIdentifiers;
}
const TEnumTable<TAnalysisType, std::string>& AnalysisTypeNames() {
  return global_data_model_definitions::Names().AnalysisTypes;
}
const TEnumTable<TCalculationType, std::string>& CalculationTypeNames() {
  return global_data_model_definitions::Names().CalculationTypes;
}
const TEnumIndexedTable<TPlasticPointState, std::string, PlasticPointStateCount>& PlasticPointStateNames() {
  return global_data_model_definitions::Names().PlasticPointStates;
}
const TEnumTable<TScaleGroup, std::string_view>& ScaleGroupIdentifiers() {
  return global_data_model_definitions::ScaleIdentifiers;
}
const TEnumTable<TScaleGroup, std::string>& ScaleGroupNames() {
  return global_data_model_definitions::Names().ScaleGroups;
}
const TEnumTable<TCrossSectionType, std::string_view>& CrossSectionTypeIdentifiers() {
  return global_data_model_definitions::CrossSectionIdentifiers;
}
const TEnumTable<TModelComponentType, TStructureType>& ModelComponentStructureTypes3D() {
  return global_data_model_definitions::ComponentStructureTypes3D;
}
const TEnumTable<TModelComponentType, TStructureType>& ModelComponentStructureTypes2D() {
  return global_data_model_definitions::ComponentStructureTypes2D;
}

namespace global_data_model_definitions {
// The model component of each structure type, in the order of TStructureType.
constexpr TModelComponentType StructureTypeComponentRows[] = {
    TModelComponentType::esNone,                // fsNone
    TModelComponentType::esNone,                // fsSoil
    TModelComponentType::esBeam,                // fsBeam
    TModelComponentType::esPlate,               // fsPlate
    TModelComponentType::esPlate,               // fsPlate2D
    TModelComponentType::esNone,                // fsWall
    TModelComponentType::esInterface,           // fsInterface
    TModelComponentType::esGeoGrid,             // fsGeoGrid
    TModelComponentType::esNone,                // fsDistLoad
    TModelComponentType::esNone,                // fsLineLoad
    TModelComponentType::esNone,                // fsPointLoad
    TModelComponentType::esPointSupport,        // fsPointSupport
    TModelComponentType::esNone,                // fsWDistLoad
    TModelComponentType::esNone,                // fsPrediscDispl
    TModelComponentType::esWell,                // fsWell
    TModelComponentType::esDrain,               // fsDrain
    TModelComponentType::esNone,                // fsHeatpipe
    TModelComponentType::esEmbeddedPile,        // fsEmbeddedPile
    TModelComponentType::esVolumePile,          // fsVolumePile
    TModelComponentType::esFixedNodeAnchor,     // fsFixedAnchor
    TModelComponentType::esNodeToNodeAnchor,    // fsNodeToNodeAnchor
    TModelComponentType::esAnchorGroutBody,     // fsAnchorGroutBody
    TModelComponentType::esPlate,               // fsFloor
    TModelComponentType::esGeoGrid,             // fsGeoGrid2D
    TModelComponentType::esHingePoint,          // fsHingePoint
    TModelComponentType::esDrain,               // fsSurfaceDrain
    TModelComponentType::esEmbeddedPileRow,     // fsEmbeddedPileRow
    TModelComponentType::esNone,                // fsRigidBody
    TModelComponentType::esAddedMass,           // fsAddedMass
    TModelComponentType::esDiscontinuity2D,     // fsDiscontinuity2D
    TModelComponentType::esDiscontinuity3D,     // fsDiscontinuity3D
    TModelComponentType::esCable2D,             // fsCable2D
    TModelComponentType::esNodeFixity,          // fsNodeFixity
    TModelComponentType::esNodeRotationFixity,  // fsNodeRotationFixity
    TModelComponentType::esCable3D,             // fsCable3D
};
// The rows already are the wanted values, so the field function returns them unchanged. MakeTable
// checks that there are 35 of them but not their order: two swapped rows would compile, so the
// trailing names must be kept in step with TStructureType by hand.
constexpr auto StructureTypeComponents =
    MakeTable<TStructureType, TModelComponentType>(StructureTypeComponentRows, [](TModelComponentType c) { return c; });
}  // namespace global_data_model_definitions

const TEnumTable<TStructureType, TModelComponentType>& StructureTypeModelComponents() {
  return global_data_model_definitions::StructureTypeComponents;
}

// Not an inverse of ModelComponentToStructureType, because several types share a component:
// fsFloor gives esPlate, which leads back to fsPlate in 3D and fsPlate2D in 2D. A value outside
// the enumeration gives esNone.
TModelComponentType StructureTypeToModelComponent(TStructureType AStructureType) {
  return StructureTypeModelComponents()[AStructureType];
}

bool IsStructureTypeValidForDimension(TStructureType AStructureType, bool AIs3D) {
  const auto i = static_cast<std::size_t>(AStructureType);
  // The rows are a plain array without the spare entry of the tables, so the range is checked
  // here. A value such as 200, cast from bad input, counts as valid in neither dimension.
  if (i >= std::size(global_data_model_definitions::StructureTypeRows)) return false;
  const auto& row = global_data_model_definitions::StructureTypeRows[i];
  return AIs3D ? row.ValidIn3D : row.ValidIn2D;
}

// For the 35 declared types this gives the same answers as the validity columns read by
// IsStructureTypeValidForDimension, so a change of dimension has to be made in both places. The
// two differ for a value outside the enumeration: the default branch answers true here, the other
// function false.
bool StructureTypeExistsInDimension(TStructureType AStructureType, bool AIs3D) {
  using enum TStructureType;
  switch (AStructureType) {
    case fsPlate:
    case fsGeoGrid:
    case fsPointSupport:
    case fsEmbeddedPile:
    case fsCable3D: return AIs3D;
    case fsPlate2D:
    case fsFixedAnchor:
    case fsGeoGrid2D:
    case fsEmbeddedPileRow:
    case fsDiscontinuity2D:
    case fsCable2D: return !AIs3D;
    case fsBeam:
    case fsDistLoad:
    case fsSurfaceDrain:
    case fsRigidBody:
    case fsDiscontinuity3D: return AIs3D;
    default: return true;
  }
}

// The dimension matters where a component has two counterparts: esPlate gives fsPlate in 3D and
// fsPlate2D in 2D. A component that exists in one dimension only gives fsNone in the other, as
// esCable3D does in 2D.
TStructureType ModelComponentToStructureType(bool AIs3D, TModelComponentType AComponent) {
  return AIs3D ? ModelComponentStructureTypes3D()[AComponent] : ModelComponentStructureTypes2D()[AComponent];
}

TStructureTypeSet ModelComponentsToStructureTypes(bool AIs3D, TModelComponentSet AComponents) {
  TStructureTypeSet result;
  // Members that share a type collapse into one entry, so all ten soil sides give just fsSoil. A
  // member without a structure type adds fsNone, so the result can hold fsNone and is empty only
  // for an empty input set.
  AComponents.ForEach([&](TModelComponentType c) { result.Include(ModelComponentToStructureType(AIs3D, c)); });
  return result;
}

// Here fsNone doubles as the mark for nothing found yet, so the result depends on the order in
// which members are visited. With esHeatpipe before esWell, the first leaves fsNone in place and
// the second sets fsWell. With esWell before esPrescribedDispl, fsWell is already set and the
// fsNone that follows raises the exception. AnchorModelComponents raises it too, as its two
// members stand for different types.
TStructureType ModelComponentsToSingleStructureType(bool AIs3D, TModelComponentSet AComponents) {
  TStructureType result = TStructureType::fsNone;
  AComponents.ForEach([&](TModelComponentType c) {
    const TStructureType type = ModelComponentToStructureType(AIs3D, c);
    if (result == TStructureType::fsNone) result = type;
    else if (type != result) throw Exception("Structure type ambiguous.");
  });
  return result;
}

// The whole text has to match, so "Preview" does not pick PreviewIntermediateResults, while
// "waterpreview" finds cltWaterPreview by the comparison without case. The result cltUndefined
// does not tell an unknown text from the text "Undefined". The two call types without identifier
// cannot be reached from here.
TCallType CallTypeFromIdentifier(std::string_view AText) {
  const long index = global_data_model_detail::FindIdentifier(CallTypeIdentifiers(), AText);
  return index < 0 ? TCallType::cltUndefined : static_cast<TCallType>(index);
}

// Works on the enumerator names, so "cstfree" gives cstFree. An unknown text and "cstNone" both
// give cstNone; a caller that must tell them apart has to check the text itself.
TCrossSectionType CrossSectionTypeFromIdentifier(std::string_view AText) {
  const long index = global_data_model_detail::FindIdentifier(CrossSectionTypeIdentifiers(), AText);
  return index < 0 ? TCrossSectionType::cstNone : static_cast<TCrossSectionType>(index);
}

// Only kinds that a curve can follow as a point have a counterpart. The two element kinds and
// nspmpStructureMaterialPoint fall through to the exception, so callers must sort these out
// beforehand or be ready to catch it.
TCurvePointType NSPMPTypeToCurvePointType(TNSPMPType AType) {
  switch (AType) {
    case TNSPMPType::nspmpNode:
    case TNSPMPType::nspmpStructureNode: return TCurvePointType::cptNode;
    case TNSPMPType::nspmpStressPoint:
    case TNSPMPType::nspmpStructureStressPoint: return TCurvePointType::cptStressPoint;
    case TNSPMPType::nspmpSoilMaterialPoint: return TCurvePointType::cptMaterialPoint;
    // The message carries the ordinal, not the name: nspmpSoilElement is reported as 4.
    default: throw Exception(Format("Unsupported NSPMP type encountered: %d", {static_cast<int>(AType)}));
  }
}

// The sentence does not pass through TranslateText, so unlike the group names it reads the same in
// every user-interface language and does not need the name tables to be filled.
std::string ScaleGroupHint(TScaleGroup AScaleGroup) {
  if (AScaleGroup == TScaleGroup::sgConnectivityPlot)
    return "Gap distance applies to the visualization of interfaces and discontinuities.";
  return {};
}

}  // namespace qvx
