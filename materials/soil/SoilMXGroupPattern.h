// The pattern every soil and common parameter group follows, and the helpers
// it is written with.
//
// A parameter group G is one header/source pair, SoilMX_APG_<G>.h (shared
// groups: CommonMX_APG_<G>.h), holding
//   - the group class TSoilMX_APG_<G> with its dependency list
//     (DoEnumAPGDependencies names the groups it needs, in a fixed order; the
//     order decides the order of the material's groups: breadth first from the
//     root, each group once at its first mention);
//   - up to five companions, each named after the group:
//       _PersistentParametersConstructor  declares the stored parameters,
//       _DerivedParametersConstructor     declares what editors and commands show,
//       _PersistentParametersOrganizer    places the stored ones (with defaults),
//       _DerivedParametersOrganizer       places the derived ones,
//       _IPConfigGroup                    names the visibility, mutability and
//                                         valid-value rules of derived ones;
//   - the registration function SoilMX_APG_Register_<G>(), which registers in
//     this order what the group has: the persistent constructor, the derived
//     constructor over it, the persistent and the derived organizer, the rule
//     class, then the group's relations and aliases. The start-up calls every
//     registration function once (RegisterSoilParameterGroups), before any
//     material exists.
//
// Stored parameters are a constexpr table of rows, one per parameter in
// declaration order, with the columns name, caption, kind, quantity, minimum,
// maximum, default, category and configuration:
//
//   constexpr TMXStoredParameterRow kRows[] = {
//       {"Kw", "K_w#", mxrkDouble, qtPressure, 0, kMXNoLimit, MXDefault(2.2e9), "Flow", {}},
//       {"DrainageType", "Drainage type", MXRowEnumeration<TMXSoil_DrainageType>(), qtDummy, 0, 0,
//        MXDefault(mxsdtDrained), "MaterialSet", {}},
//   };
//   void DoInitializeDeclarations() override { DeclareStoredParameters(GetDeclarations(), kRows); }
//   ... organizer: EnumerateStoredPlacements(kRows, AEnumProc);
//
// so that one table both declares and places them. Derived declarations, their
// closures and the rules are code; derived placements are a table of
// TMXDerivedPlacementRow (category, name) reported by EnumerateDerivedPlacements.
// Values, bounds and defaults of doubles are in internal (SI) units. A group's
// tables and file-local helpers live in a namespace named after its file
// (soilmx_apg_<g>) and are named with it: the target is built in unity batches.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "materials/framework/core/MaterialXAssociatedParameterGroup.h"
#include "materials/framework/core/MaterialXAssociatedParameterGroupOrganizer.h"
#include "materials/framework/core/MaterialXClassReferences.h"
#include "materials/framework/core/MaterialXIPConfigurationGroup.h"
#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/SoilMaterialXParametersConstructor.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"
#include "runtime/Enum.h"

namespace qvx {

// Names the groups, in order, to a dependency enumeration.
template <class... G>
void NameGroups(const TMX_APG_EnumerationProc& AEnumProc) {
  (AEnumProc(APGClass<G>()), ...);
}

// "none" in the tables: the largest finite double.
inline constexpr double kMXNoLimit = std::numeric_limits<double>::max();

// What a stored enumeration needs: its typed property class, its texts in
// value order, the texts in display order (none: the value order) and its
// default initialiser for an ordinal.
struct TMXRowEnumeration {
  const TQvxIntrinsicPropertyClass* (*PropertyClass)();
  const std::vector<std::string>& (*Strings)();
  const std::vector<std::string>* (*VisualOrderStrings)();
  TIPInitializationProc (*Default)(std::int32_t AOrdinal);
};

namespace soil_group_pattern {
template <QvxEnum E>
const TQvxIntrinsicPropertyClass* typedEnumerationClass() {
  return &TIPEnumerationTyped<E>::StaticClassType();
}
template <QvxEnum E>
const std::vector<std::string>& enumerationStrings() {
  return MXEnumerationStrings(E{});
}
inline const std::vector<std::string>* noVisualOrder() { return nullptr; }
template <QvxEnum E>
TIPInitializationProc enumerationDefault(std::int32_t AOrdinal) {
  return TMXAssociatedParameterGroupOrganizer::CreateEnumerationDefaultValue(static_cast<E>(AOrdinal));
}
template <QvxEnum E>
inline constexpr TMXRowEnumeration kRowEnumeration{&typedEnumerationClass<E>, &enumerationStrings<E>, &noVisualOrder,
                                                   &enumerationDefault<E>};
}  // namespace soil_group_pattern

// The kinds of stored parameters.
enum class TMXStoredKind : std::uint8_t { mxrkDouble, mxrkBoolean, mxrkInteger, mxrkColor, mxrkText, mxrkEnumeration };
using enum TMXStoredKind;

// The kind column: a plain kind or an enumeration of its own type.
struct TMXRowKind {
  TMXStoredKind Kind = mxrkDouble;
  const TMXRowEnumeration* Enumeration = nullptr;
  constexpr TMXRowKind(TMXStoredKind AKind) : Kind(AKind) {}
  constexpr TMXRowKind(const TMXRowEnumeration* AEnumeration) : Kind(mxrkEnumeration), Enumeration(AEnumeration) {}
};

// A stored enumeration of E (texts from MXEnumerationStrings, typed class of E).
template <QvxEnum E>
constexpr TMXRowKind MXRowEnumeration() {
  return TMXRowKind(&soil_group_pattern::kRowEnumeration<E>);
}

// The default column: none (the property class's initial value), a number, a
// Boolean or an enumeration value.
struct TMXRowDefault {
  enum TKind : std::uint8_t { None, Number, Flag, Ordinal };
  TKind Kind = None;
  double Value = 0.0;
};
inline constexpr TMXRowDefault kMXNoDefault{};
constexpr TMXRowDefault MXDefault(double AValue) { return {TMXRowDefault::Number, AValue}; }
constexpr TMXRowDefault MXDefault(int AValue) { return {TMXRowDefault::Number, static_cast<double>(AValue)}; }
constexpr TMXRowDefault MXDefault(bool AValue) { return {TMXRowDefault::Flag, AValue ? 1.0 : 0.0}; }
template <QvxEnum E>
constexpr TMXRowDefault MXDefault(E AValue) {
  return {TMXRowDefault::Ordinal, static_cast<double>(static_cast<std::int32_t>(AValue))};
}

struct TMXStoredParameterRow {
  std::string_view Name;
  std::string_view Caption;
  TMXRowKind Kind;
  TQuantityType Quantity = qtDummy;
  double Minimum = 0.0;
  double Maximum = 0.0;
  TMXRowDefault Default;
  std::string_view Category;
  TQvxIntrinsicPropertyConfig Configuration;
  // Accurate digits of a double; -1: the default.
  std::int32_t Digits = -1;
};

struct TMXDerivedPlacementRow {
  std::string_view Category;
  std::string_view Name;
};

// Adds the declaration of every row, in order. Doubles are doubles with unit of
// the row's quantity and bounds; Booleans, integers, colours and texts are plain
// declarations of their property class; enumerations carry the texts of their
// type (and the display order, when the type has one).
void DeclareStoredParameters(TQvxIntrinsicPropertyDeclarationList* AList, std::span<const TMXStoredParameterRow> ARows);
// The row's default as an initialiser; empty for a row without default.
TIPInitializationProc StoredDefaultInitializer(const TMXStoredParameterRow& ARow);
// Places every row in its category with its default, in row order, or in the
// order of the names APlacementOrder gives (each a name of a row).
void EnumerateStoredPlacements(std::span<const TMXStoredParameterRow> ARows, const TEnumRegisteredParametersProc& AProc,
                               std::span<const std::string_view> APlacementOrder = {});
// Places every derived row, without default.
void EnumerateDerivedPlacements(std::span<const TMXDerivedPlacementRow> ARows,
                                const TEnumRegisteredParametersProc& AProc);
// A group may place names other groups declare (the category groups, the
// tension group): a material whose groups do not declare a placed name is
// built without it.
// Steps 1 to 4 of a group's registration, for what the group has (a null
// argument: the group lacks it): the persistent constructor, the derived
// constructor made over it by AMakeDerived, the two organizers and the rule
// class. The group's relations and aliases follow in its own function.
void RegisterParameterGroupCompanions(
    TMXAPGClassRef AGroup, std::unique_ptr<TMXParametersConstructor> APersistent,
    const std::function<std::unique_ptr<TMXParametersConstructor>(TMXParametersConstructor* AReference)>& AMakeDerived,
    TMXAssociatedParameterGroupOrganizerClass APersistentOrganizer,
    TMXAssociatedParameterGroupOrganizerClass ADerivedOrganizer, TMXIPConfigurationGroupClass AConfigGroup);

}  // namespace qvx
