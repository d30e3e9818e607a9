/*
 * Connects structural material properties and fixed constants to numbered slots, each a data block
 * plus an index within it. Constant tables of TRow say what goes in a slot; Build turns a row into
 * a value function, which reads a material object when it is later called with one. The provider
 * classes pick the rows of one block with RegisterRowsOf and store them through
 * RegisterDataFunction. A collection lists the providers that together describe one kind of
 * material, split so that no slot is filled twice within a collection. The two functions at the
 * end are the entry points: one runs the registration of the providers, the other ties a material
 * class and material type to its collection.
 */
#include "materials/structural/providers/MaterialXDataProvidersStructural.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxDiscontinuityMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProviderStructuralFunctions.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPScalars.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Enum.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

using F = TMaterialXDataProviderFunctions;
using S = TMaterialXDataProviderStructuralFunctions;
using T = TMaterialXTools;

// In 2D the derived property per unit of spacing, in 3D the property itself.
TMXDataValueFunction PerSpacingIn2DOf(const std::string& AName) {
  // The first argument serves 2D and the second 3D. Swapped, they would divide the 3D value by the
  // spacing and leave the 2D one whole. An "EA" of 1000 with an "LSpacing" of 2 gives 500 in 2D
  // and 1000 in 3D.
  return S::GetDimensionDependentValueGetterFunction(S::GetIPDividedBySpacingDataValueFunction(AName),
                                                     F::GetUserIntrinsicPropertyFunction(AName));
}

// A derived property times AFactor, an extended value with the property's quantity type.
TMXDataValueFunction ScaledExtendedOf(const std::string& AName, double AFactor) {
  // The scaling function is built once, here, and not on each read; the returned lambda holds its
  // own copy, so it stays usable after this function has returned.
  TMXDataValueFunction scaled = F::GetScaledUserIntrinsicValueFunction(AName, AFactor);
  return [scaled](TQvxObject* AObject) {
    TValueWithQuantityType result = scaled(AObject);
    // Just the kind changes. The scaled number and its quantity type pass through as the inner
    // function gave them.
    result.Kind = mxdvkExtended;
    return result;
  };
}

// Marked noreturn so that a function with a result, such as ElasticOrPlastic, may end in this call
// without a return statement after it.
[[noreturn]] void RaiseUnexpectedMaterialType(TMXStructural_MaterialType AType) {
  throw EMaterialXDataProviderException(Format("Unexpected material type: %s", {std::string(EnumName(AType))}));
}

// Serves as the default branch of the cross section switches. As it is noreturn, those lambdas
// need no value for a type they don't handle.
[[noreturn]] void RaiseUnexpectedBeamType(TMXStructural_PredefinedCrossSectionType AType) {
  throw EMaterialXDataProviderException(Format("Unexpected predefined beam type: %s", {std::string(EnumName(AType))}));
}

// 1 for an elastic, 2 for an elastoplastic structure.
TValueWithQuantityType ElasticOrPlastic(TMXStructural_MaterialType AType) {
  // The M-kappa, N-eps, viscoelastic and residual strength types are not handled here and end in
  // the exception below. Anchors and geogrids have their own numbering and don't use this
  // function: elastic is 1 here but 0 for an anchor.
  if (AType == mxsmtElastic) return TValueWithQuantityType::Create(TValue::FromInteger(1), qtDummy, mxdvkInteger);
  if (AType == mxsmtElastoplastic) return TValueWithQuantityType::Create(TValue::FromInteger(2), qtDummy, mxdvkInteger);
  RaiseUnexpectedMaterialType(AType);
}

// Plain code numbers carry qtDummy, as they have no physical quantity.
TValueWithQuantityType IntegerOf(std::int32_t AValue) {
  return TValueWithQuantityType::Create(TValue::FromInteger(AValue), qtDummy, mxdvkInteger);
}

// The 2D models have an M-kappa type (3) beside the elastic and elastoplastic ones.
TValueWithQuantityType MaterialTypeIn2D(TMXStructural_MaterialType AType) {
  // The M-kappa test has to come first, because ElasticOrPlastic raises for that type. So elastic
  // gives 1, elastoplastic 2, M-kappa 3, and anything else still ends in the exception.
  if (AType == mxsmtElastoplasticMK) return IntegerOf(3);
  return ElasticOrPlastic(AType);
}

// Gives a zero of currency kind. The geogrid material type below stores currency as the number
// times 10000, but zero needs no such factor. The caller picks the quantity type, since the beam
// width and the beam height use different ones for their zero.
TValueWithQuantityType ZeroCurrency(TQuantityType AQuantityType) {
  return TValueWithQuantityType::Create(TValue::FromInteger(0), AQuantityType, mxdvkCurrency);
}

// The beam's stored cross section: mxscstUserDefined gives no predefined type.
bool BeamIsUserDefined(TQvxObject* AObject, TMXStructural_PredefinedCrossSectionType& APredefined) {
  // The section type is read first because the predefined type counts only for a section that is
  // not user defined. On true, APredefined is left as the caller set it, so callers must not use
  // it then.
  if (T::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(AObject, "CrossSectionType") == mxscstUserDefined)
    return true;
  // Both values come from the stored properties, unlike those of the cable, which reads the
  // derived ones in CableSectionTypeFunction.
  APredefined =
      T::GetInternalEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(AObject, "PredefinedCrossSectionType");
  return false;
}

// One binding row of a provider: block, index, the value function's short form
// and its arguments.
enum class TRowFunction : std::uint8_t {
  // "Derived" rows go through the user property getters and "stored" rows through the internal
  // ones. The two are different lookups, so changing a row from User to Internal changes where its
  // value comes from, even when the name stays the same.
  User,                // the derived property Name
  Internal,            // the stored property Name
  PerSpacing,          // Name over "LSpacing"
  PerSpacingIn2D,      // 2D: Name over "LSpacing"; 3D: Name
  // Used for the anchor spacing: 2D reads "LSpacing", while 3D gets the constant 1.0.
  UserIn2DElseDouble,  // 2D: Name; 3D: the double Number
  // A and B are cast to a byte, so they must lie within 0 to 255. The anchor type row uses 0 for
  // 2D and 1 for 3D.
  ByteByGeometry,      // 2D: the byte A; 3D: the byte B
  Double,              // the double Number (in Quantity)
  Integer,             // the integer A
  Radians,             // Name in degrees as radians (extended)
  Scaled,              // Name times Number (extended)
  // An A of 1 turns ordinal 0 into 1 and ordinal 1 into 2; with A left at 0 the ordinal is passed
  // on unchanged.
  EnumerationShift,    // the ordinal of the derived enumeration Name plus A
  EnumerationMap,      // the derived enumeration Name through the map [A, B]
  // A and B are narrowed to eight signed bits, so they must lie within -128 to 127.
  BooleanSmallInt,     // the stored Boolean Name: small integer A if true, B if false
  BooleanInteger,      // likewise, as an integer
  BooleanExtended,     // the stored Boolean Name: extended 1.0 if true, 0.0 if false
  TableRows,           // the row count of the stored table Name
  // Takes nothing from the row's Name or numbers; the property names are fixed in the function
  // that BuildValue calls for it.
  SectionModulus,      // "W2" or "W3" after "CriticalDirection"
  // Needs a non-null Make, because BuildValue calls it directly. Rows of this kind are created
  // with Made, which sets the function and the pointer together.
  Custom,              // the function Make builds
};

// Where a row carries its value: in both dimensions, or in one only, the
// other giving a zero of the named type with qtDummy.
enum class TRowDimension : std::uint8_t { Both, Only2DDouble, Only2DInteger, Only3DDouble, Only3DInteger };

// Row and Made fill this aggregate by position, so the order of the fields up to Make is part of
// their contract; a field inserted among them must be added in both helpers. The type stays simple
// enough for constexpr tables: the name is a pointer to a literal, and the builder is a plain
// function pointer.
struct TRow {
  TMX_DataProviderDataType Block;
  TMX_DataProviderIndex Index;
  TRowFunction Function;
  const char* Name = "";
  // The default of 0.0 has a use: a Double row written without a number registers the constant
  // zero. The same holds for A in an Integer row.
  double Number = 0.0;
  std::int32_t A = 0;
  std::int32_t B = 0;
  // Points to a function that returns the value function, not to the value function itself. It is
  // called once when the row is built; what it returns is called for each read.
  TMXDataValueFunction (*Make)() = nullptr;
  TRowDimension Dimension = TRowDimension::Both;
  // BuildValue reads this for Double rows alone. On a row of another kind it has no effect,
  // because the quantity type then comes from the function that is built.
  TQuantityType Quantity = qtDummy;
};

constexpr TRow Row(TMX_DataProviderDataType ABlock, TMX_DataProviderIndex AIndex, TRowFunction AFunction,
                   const char* AName = "", double ANumber = 0.0, std::int32_t AA = 0, std::int32_t AB = 0) {
  return TRow{ABlock, AIndex, AFunction, AName, ANumber, AA, AB, nullptr};
}
// Dimension and Quantity keep their defaults here. A custom row for one dimension is made by
// wrapping the result, as in In2D(Made(...)).
constexpr TRow Made(TMX_DataProviderDataType ABlock, TMX_DataProviderIndex AIndex, TMXDataValueFunction (*AMake)()) {
  return TRow{ABlock, AIndex, TRowFunction::Custom, "", 0.0, 0, 0, AMake};
}

// Works on a copy and returns it, so it can be nested with the dimension helpers, as in
// In2D(In(qtLinload, Row(...))). The order of nesting doesn't matter, since each helper sets a
// different field.
constexpr TRow In(TQuantityType AQuantity, TRow ARow) {
  ARow.Quantity = AQuantity;
  return ARow;
}

// A row that is not wrapped keeps Both and gives its value in 2D and 3D alike.
constexpr TRow Only(TRowDimension ADimension, TRow ARow) {
  ARow.Dimension = ADimension;
  return ARow;
}

// Chooses the value function from the row's kind and leaves the row's Dimension to Build. No
// material is read at this point: the result is a function that takes the object later, so one
// built row serves all materials of that kind.
TMXDataValueFunction BuildValue(const TRow& ARow) {
  switch (ARow.Function) {
    case TRowFunction::User: return F::GetUserIntrinsicPropertyFunction(ARow.Name);
    case TRowFunction::Internal: return F::GetInternalIntrinsicPropertyFunction(ARow.Name);
    case TRowFunction::PerSpacing: return S::GetIPDividedBySpacingDataValueFunction(ARow.Name);
    case TRowFunction::PerSpacingIn2D: return PerSpacingIn2DOf(ARow.Name);
    case TRowFunction::UserIn2DElseDouble:
      // The constant for 3D is given qtDummy, not the row's Quantity, so wrapping such a row in In
      // would not change its quantity type.
      return S::GetDimensionDependentValueGetterFunction(F::GetUserIntrinsicPropertyFunction(ARow.Name),
                                                         F::GetConstantValueFunction<double>(ARow.Number, qtDummy));
    case TRowFunction::ByteByGeometry:
      return S::GetDimensionDependentValueGetterFunction(
          F::GetConstantValueFunction<std::uint8_t>(static_cast<std::uint8_t>(ARow.A), qtDummy),
          F::GetConstantValueFunction<std::uint8_t>(static_cast<std::uint8_t>(ARow.B), qtDummy));
    case TRowFunction::Double: return F::GetConstantValueFunction<double>(ARow.Number, ARow.Quantity);
    case TRowFunction::Integer: return F::GetConstantValueFunction<std::int32_t>(ARow.A, qtDummy);
    // The factor is pi divided by 180. An angle of 30 degrees becomes about 0.5236 and one of 45
    // degrees about 0.7854.
    case TRowFunction::Radians: return ScaledExtendedOf(ARow.Name, 0.017453292519943295);
    case TRowFunction::Scaled: return ScaledExtendedOf(ARow.Name, ARow.Number);
    case TRowFunction::EnumerationShift: return F::GetUserEnumerationIPAsTFunction(ARow.Name, ARow.A);
    case TRowFunction::EnumerationMap:
      // The map is built from A and B, so this kind suits enumerations with two values. The
      // cable's failure surface uses [1, 0] and the discontinuity's drainage type [0, 4].
      return F::GetUserEnumerationIPAsTFunction<std::int32_t>(ARow.Name, {ARow.A, ARow.B});
    case TRowFunction::BooleanSmallInt:
      // The first number stands for true and the second for false. Their order in the row decides
      // the sense of the flag, so swapping them inverts it.
      return F::GetInternalBooleanIPAsTFunction<std::int8_t>(ARow.Name, static_cast<std::int8_t>(ARow.A),
                                                             static_cast<std::int8_t>(ARow.B), qtDummy);
    case TRowFunction::BooleanInteger:
      return F::GetInternalBooleanIPAsTFunction<std::int32_t>(ARow.Name, ARow.A, ARow.B, qtDummy);
    case TRowFunction::BooleanExtended:
      return F::GetInternalBooleanIPAsTFunction<TMXExtended>(ARow.Name, TMXExtended{1.0}, TMXExtended{0.0}, qtDummy);
    case TRowFunction::TableRows: return F::GetInternalTablePropRowCountValueFunction(ARow.Name);
    case TRowFunction::SectionModulus: return S::GetWBasedOnCriticalDirectionFunction();
    // The builder runs during registration. An unexpected material or section type is therefore
    // not noticed here but when the function it returns is called with a material.
    case TRowFunction::Custom: return ARow.Make();
  }
  // The switch has no default and handles each enumerator, so this is reached just for a value
  // outside the enumeration. A new row kind needs its own case above, or its first use ends here.
  throw Exception("Unknown binding row function");
}

// Adds the dimension rule on top of the plain value from BuildValue. Keeping the two apart lets
// any row kind be limited to 2D or 3D without a case of its own. The type in the wrapper concerns
// the zero given in the other dimension, so integer blocks use the integer forms.
TMXDataValueFunction Build(const TRow& ARow) {
  TMXDataValueFunction value = BuildValue(ARow);
  switch (ARow.Dimension) {
    case TRowDimension::Both: return value;
    case TRowDimension::Only2DDouble: return S::Get2DOnlyValueGetterFunction<double>(value);
    case TRowDimension::Only2DInteger: return S::Get2DOnlyValueGetterFunction<std::int32_t>(value);
    case TRowDimension::Only3DDouble: return S::Get3DOnlyValueGetterFunction<double>(value);
    case TRowDimension::Only3DInteger: return S::Get3DOnlyValueGetterFunction<std::int32_t>(value);
  }
  throw Exception("Unknown binding row dimension");
}

// The rows of one block, each built and handed to the block's registration procedure.
template <std::size_t N, class R>
void RegisterRowsOf(const TRow (&ARows)[N], TMX_DataProviderDataType ABlock, R ARegister) {
  // The filter lets one table hold the rows of several blocks: each registration method passes
  // over the whole table and takes its own. Rows are registered in table order, and a table
  // without rows for the block registers nothing. ARegister gets just the index, so the block it
  // writes to must be the same as ABlock.
  for (const TRow& row : ARows)
    if (row.Block == ABlock) ARegister(row.Index, Build(row));
}

// Turns the stored material type into 1 or 2 when called. It is a free function so that the cable
// table can hold its address in a Made row.
TMXDataValueFunction CableMaterialTypeFunction() {
  return [](TQvxObject* AObject) {
    return ElasticOrPlastic(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType"));
  };
}

// The cable reads its cross section from the derived enumerations.
TMXDataValueFunction CableSectionTypeFunction() {
  return [](TQvxObject* AObject) {
    // A user-defined section gives 0 and returns at once, before the predefined type is looked at.
    if (T::GetUserEnumValueFrom<TMXStructural_CrossSectionType>(AObject, "CrossSectionType") == mxscstUserDefined)
      return IntegerOf(0);
    // From here a solid circular section gives 1 and a circular tube 2. Any other predefined type,
    // the solid rectangular beam for instance, raises an exception.
    const auto predefined =
        T::GetUserEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(AObject, "PredefinedCrossSectionType");
    if (predefined == mxspcstSolidCircularBeam) return IntegerOf(1);
    if (predefined == mxspcstCircularTube) return IntegerOf(2);
    RaiseUnexpectedBeamType(predefined);
  };
}

using enum TRowFunction;

// ---- the binding tables

constexpr TRow kAnchorCommonRows[] = {
    Row(mxdpdtAnchorType, mxdpIndex1, ByteByGeometry, "", 0.0, 0, 1),
    Row(mxdpdtAnchorParametersR, mxdpIndex1, PerSpacingIn2D, "EA"),
    Row(mxdpdtAnchorParametersR, mxdpIndex3, UserIn2DElseDouble, "LSpacing", 1.0),
    Made(mxdpdtAnchorExtraValuesR, mxdpIndex1, &TMaterialXDataProviderAnchor_Common::GetMaterialTypeFunction),
    Row(mxdpdtAnchorExtraValuesR, mxdpIndex5, User, "Density"),
    Row(mxdpdtAnchorExtraValuesR, mxdpIndex6, User, "StructuralSpecificHeatCapacity"),
    Row(mxdpdtAnchorExtraValuesR, mxdpIndex7, User, "ThermalConductivity"),
    Row(mxdpdtAnchorExtraValuesR, mxdpIndex8, User, "ThermalExpansion"),
    Row(mxdpdtAnchorExtraValuesR, mxdpIndex9, User, "AEffT"),
};
// An elastic anchor has no force limits: "unlimited".
constexpr TRow kAnchorERows[] = {
    Row(mxdpdtAnchorParametersR, mxdpIndex2, Double, "", 1e15),
    Row(mxdpdtAnchorParametersR, mxdpIndex4, Double, "", 1e15),
};
// These rows take the same indexes, 2 and 4, as the fixed 1e15 limits of the elastic anchor, so a
// collection must use one table or the other. In 2D the limit is per unit of spacing: an
// "FMaxTens" of 200 with an "LSpacing" of 2.5 gives 80, while 3D gives 200.
constexpr TRow kAnchorEpEpResRows[] = {
    Row(mxdpdtAnchorParametersR, mxdpIndex2, PerSpacingIn2D, "FMaxTens"),
    Row(mxdpdtAnchorParametersR, mxdpIndex4, PerSpacingIn2D, "FMaxComp"),
};
// Unlike the force limits, the residual forces are per spacing in 3D too.
constexpr TRow kAnchorEpResRows[] = {
    Row(mxdpdtAnchorExtraValuesR, mxdpIndex2, PerSpacing, "FResTens"),
    Row(mxdpdtAnchorExtraValuesR, mxdpIndex3, PerSpacing, "FResComp"),
};

// Rows without a name or number give zero; index 9 of the FSBEAMP_R block is the constant 1.0.
// Note that "I3" comes before "I2" in that block. The BEAMXVL_R indexes 4 to 6 belong together:
// the section type tells how the next two sizes are to be read.
constexpr TRow kBeamCommonRows[] = {
    Row(mxdpdtBeamFSBEAMP_I, mxdpIndex3, Integer, "", 0.0, 7),
    Row(mxdpdtBeamFSBEAMP_I, mxdpIndex4, Integer, "", 0.0, 3),
    Row(mxdpdtBeamFSBEAMP_I, mxdpIndex5, Integer),
    Row(mxdpdtBeamFSBEAMP_I, mxdpIndex6, Integer),
    Row(mxdpdtBeamFSBEAMP_I, mxdpIndex7, Integer),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex1, User, "E"),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex2, User, "A"),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex3, User, "I3"),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex4, User, "I2"),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex5, Double),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex6, Double),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex7, User, "Gamma"),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex8, Double),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex9, Double, "", 1.0),
    Row(mxdpdtBeamFSBEAMP_R, mxdpIndex10, Double),
    Row(mxdpdtBeamBEAMXVL_R, mxdpIndex1, User, "RayleighAlpha"),
    Row(mxdpdtBeamBEAMXVL_R, mxdpIndex2, User, "RayleighBeta"),
    Made(mxdpdtBeamBEAMXVL_R, mxdpIndex3, &TMaterialXDataProviderBeam_Common::GetMaterialTypeFunction),
    Made(mxdpdtBeamBEAMXVL_R, mxdpIndex4, &TMaterialXDataProviderBeam_Common::GetBeamTypeFunction),
    Made(mxdpdtBeamBEAMXVL_R, mxdpIndex5, &TMaterialXDataProviderBeam_Common::GetBeamWidthFunction),
    Made(mxdpdtBeamBEAMXVL_R, mxdpIndex6, &TMaterialXDataProviderBeam_Common::GetBeamHeightFunction),
};
// Continues the BEAMXVL_R block after index 6 of the common rows, so both tables can serve one
// material. Index 8 passes the ordinal of "CriticalDirection" unchanged, and index 9 gives the
// section modulus for that same direction, which keeps the two in step.
constexpr TRow kBeamEpRows[] = {
    Row(mxdpdtBeamBEAMXVL_R, mxdpIndex7, User, "YieldStress"),
    Row(mxdpdtBeamBEAMXVL_R, mxdpIndex8, EnumerationShift, "CriticalDirection"),
    Row(mxdpdtBeamBEAMXVL_R, mxdpIndex9, SectionModulus),
};

// Embedded beams: the volume-pile blocks in 3D, the plane-strain pile blocks in 2D.
constexpr TRow In3D(TRow ARow) { return Only(TRowDimension::Only3DDouble, ARow); }
// For blocks of integers: the 2D zero is then an integer as well, not a double.
constexpr TRow In3DInteger(TRow ARow) { return Only(TRowDimension::Only3DInteger, ARow); }
// The 2D counterpart of In3D: in a 3D model the row gives a double zero.
constexpr TRow In2D(TRow ARow) { return Only(TRowDimension::Only2DDouble, ARow); }
// For integer slots with a value in 2D alone; in 3D they hold an integer zero.
constexpr TRow In2DInteger(TRow ARow) { return Only(TRowDimension::Only2DInteger, ARow); }

using TEmbeddedBeamCommon = TMaterialXDataProviderEmbeddedBeam_Common;

// FSEPILP and FSEPXVL rows carry values in 3D, EMBEAMN, EMBEXVL and EMBEAMP rows in 2D. The
// exceptions are indexes 3 and 4 of EMBEAMN_I, whose constants 18 and 3 are given in both. Several
// properties, such as "TSkinStartMax", appear once for each dimension at different indexes.
// "DefaultValues" is inverted: true gives 0 and false gives 1. The skin and lateral resistance
// types are shifted by one, so ordinal 0 is passed on as 1.
constexpr TRow kEmbeddedBeamCommonRows[] = {
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex1, User, "E")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex2, User, "A")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex3, User, "I3")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex4, User, "I2")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex7, User, "Gamma")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex8, User, "TSkinStartMax")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex9, User, "TSkinEndMax")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex10, User, "FMax")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex11, User, "TMax")),
    In3D(Made(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex12, &TEmbeddedBeamCommon::GetBeamTypeFunction)),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex13, User, "RayleighAlpha")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPILP_R, mxdpIndex14, User, "RayleighBeta")),
    In3DInteger(Row(mxdpdtEmbeddedBeamFSEPILP_I, mxdpIndex3, Integer, "", 0.0, 15)),
    In3DInteger(Row(mxdpdtEmbeddedBeamFSEPILP_I, mxdpIndex4, Integer, "", 0.0, 3)),
    In3DInteger(Row(mxdpdtEmbeddedBeamFSEPILP_I, mxdpIndex5, Integer)),
    In3DInteger(Row(mxdpdtEmbeddedBeamFSEPILP_I, mxdpIndex6, Integer)),
    In3DInteger(Row(mxdpdtEmbeddedBeamFSEPILP_I, mxdpIndex7, Integer)),
    In3DInteger(Row(mxdpdtEmbeddedBeamFSEPILP_I, mxdpIndex8, TableRows, "MultiLinearAxialSkinResistance")),
    In3DInteger(Row(mxdpdtEmbeddedBeamFSEPILP_I, mxdpIndex9, EnumerationShift, "AxialSkinResistance", 0.0, 1)),
    In3D(Made(mxdpdtEmbeddedBeamFSEPXVL_R, mxdpIndex1, &TEmbeddedBeamCommon::Get3DMaterialTypeFunction)),
    Row(mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex3, Integer, "", 0.0, 18),
    Row(mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex4, Integer, "", 0.0, 3),
    In2DInteger(Made(mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex5, &TEmbeddedBeamCommon::GetBeamTypeFunction)),
    In2DInteger(Row(mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex10, EnumerationShift, "AxialSkinResistance", 0.0, 1)),
    In2DInteger(Row(mxdpdtEmbeddedBeamEMBEAMN_I, mxdpIndex11, BooleanInteger, "DefaultValues", 0.0, 0, 1)),
    In2D(Made(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex1, &TEmbeddedBeamCommon::Get2DMaterialTypeFunction)),
    In2D(Row(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex2, EnumerationShift, "LateralResistance", 0.0, 1)),
    In2D(Row(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex3, Internal, "TLatStartMax")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex4, Internal, "TLatEndMax")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex7, TableRows, "MultiLinearAxialSkinResistance")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex9, TableRows, "MultiLinearLateralResistance")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex1, User, "E")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex2, User, "Gamma")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex3, User, "A")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex4, User, "I")),
    In2D(Made(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex7, &TEmbeddedBeamCommon::GetBeamSizeFunction)),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex8, User, "Thickness")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex9, User, "LSpacing")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex10, User, "RayleighAlpha")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex11, User, "RayleighBeta")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex12, User, "TSkinStartMax")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex13, User, "TSkinEndMax")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex14, User, "FMax")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex15, User, "TMax")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex19, User, "AxialStiffnessFactor")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex20, User, "LateralStiffnessFactor")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex21, User, "BaseStiffnessFactor")),
};
// Fills places the common rows leave open: indexes 2 to 4 of FSEPXVL_R in 3D, and 5 and 6 of
// EMBEAMP_R in 2D, which lie between "I" and the beam size. The elastic collection leaves these
// slots unregistered.
constexpr TRow kEmbeddedBeamEpRows[] = {
    In3D(Row(mxdpdtEmbeddedBeamFSEPXVL_R, mxdpIndex2, User, "YieldStress")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPXVL_R, mxdpIndex3, EnumerationShift, "CriticalDirection")),
    In3D(Row(mxdpdtEmbeddedBeamFSEPXVL_R, mxdpIndex4, SectionModulus)),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex5, User, "MpPerPile")),
    In2D(Row(mxdpdtEmbeddedBeamEMBEAMP_R, mxdpIndex6, User, "NpPerPile")),
};
// Passes on the number of rows in the diagram, not the diagram itself. Index 5 of EMBEXVL_R is
// free in the common rows, so the two tables don't collide. In 3D the slot gives zero.
constexpr TRow kEmbeddedBeamEpMKRows[] = {
    In2D(Row(mxdpdtEmbeddedBeamEMBEXVL_R, mxdpIndex5, TableRows, "MkappaDiagram")),
};

// Geogrids: the same in 2D and 3D.
constexpr TRow kGeogridCommonRows[] = {
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex2, User, "Density"),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex3, User, "StructuralSpecificHeatCapacity"),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex4, User, "ThermalConductivity"),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex5, User, "ThermalExpansion"),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex6, User, "AEffT"),
    Made(mxdpdtGeogridExtraValuesR, mxdpIndex7,
         &TMaterialXDataProviderGeogrid_Common::GetMaterialTypeDataValueFunction),
};
// For elastic, elastoplastic and N-eps geogrids. The viscoelastic table puts constants at the same
// two indexes, so its collection must leave this table out.
constexpr TRow kGeogridNonVeRows[] = {
    Row(mxdpdtGeogridParametersR, mxdpIndex1, User, "EA1"),
    Row(mxdpdtGeogridParametersR, mxdpIndex2, User, "EA2"),
};
// Index 3 has three sources: "GA" here, zero for an N-eps geogrid and 0.5 for a viscoelastic one.
// A collection may take just one of them.
constexpr TRow kGeogridEEpRows[] = {
    Row(mxdpdtGeogridParametersR, mxdpIndex3, User, "GA"),
};
// An elastic geogrid has no strength limits: "unlimited".
constexpr TRow kGeogridERows[] = {
    Row(mxdpdtGeogridParametersR, mxdpIndex5, Double, "", 1e10),
    Row(mxdpdtGeogridParametersR, mxdpIndex6, Double, "", 1e10),
};
// Shared by elastoplastic and viscoelastic geogrids. It fills indexes 5 and 6, where the elastic
// geogrid has its constant 1e10, so it must not be combined with the elastic table.
constexpr TRow kGeogridEpVeRows[] = {
    Row(mxdpdtGeogridParametersR, mxdpIndex5, User, "Np1"),
    Row(mxdpdtGeogridParametersR, mxdpIndex6, User, "Np2"),
};
// Rows for two blocks, registered by two methods of the same provider. Index 3 gets a constant
// zero in place of "GA", and the extra values hold the number of rows in the "N1eps1" and "N2eps2"
// tables.
constexpr TRow kGeogridNEpsRows[] = {
    Row(mxdpdtGeogridParametersR, mxdpIndex3, Double),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex8, TableRows, "N1eps1"),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex10, TableRows, "N2eps2"),
};
// The first three slots hold fixed numbers as pressures, 1.0, 1.0 and 0.5, while the stiffnesses
// of the material go to the extra values from index 12 on. Index 14 is half of "EA1Short", so 1000
// there gives 500, which keeps the same one-half ratio as the fixed numbers. Being a Scaled row,
// it is of extended kind, unlike its neighbours.
constexpr TRow kGeogridVeRows[] = {
    In(qtPressure, Row(mxdpdtGeogridParametersR, mxdpIndex1, Double, "", 1.0)),
    In(qtPressure, Row(mxdpdtGeogridParametersR, mxdpIndex2, Double, "", 1.0)),
    In(qtPressure, Row(mxdpdtGeogridParametersR, mxdpIndex3, Double, "", 0.5)),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex12, User, "EA1Short"),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex13, User, "EA2Short"),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex14, Scaled, "EA1Short", 0.5),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex15, User, "EA1Long"),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex16, User, "EA2Long"),
    Row(mxdpdtGeogridExtraValuesR, mxdpIndex17, User, "RetardationTime"),
};

// Puts the two static functions into one, because a row holds a single builder. For 2D the result
// may be 1, 2 or 3; for 3D it is 1 or 2, as the 3D function raises for the M-kappa type.
TMXDataValueFunction PlateMaterialTypeFunction() {
  return S::GetDimensionDependentValueGetterFunction(TMaterialXDataProviderPlate_Common::Get2DMaterialTypeFunction(),
                                                     TMaterialXDataProviderPlate_Common::Get3DMaterialTypeFunction());
}

using TPlateCommon = TMaterialXDataProviderPlate_Common;

// FSPLATP rows apply in 3D, MINDLIN rows in 2D and PLATXVL rows in both. The gaps are deliberate
// places for other tables: MINDLIN_R 5, 6 and 10 come from the elastic or the elastoplastic rows,
// PLATXVL_R 10 from the M-kappa rows and 12 to 15 from the elastoplastic ones. The plate thickness
// differs by dimension, "D3d" against "D2d". In 2D the Rayleigh factors are given twice, once in
// MINDLIN_R and once in PLATXVL_R.
constexpr TRow kPlateCommonRows[] = {
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex3, Integer, "", 0.0, 11)),
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex4, Integer, "", 0.0, 3)),
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex5, Integer)),
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex6, Integer)),
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex7, Integer)),
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex8, Integer)),
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex9, Integer)),
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex10, Integer)),
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex11, Integer)),
    In3DInteger(Row(mxdpdtPlateFSPLATP_I, mxdpIndex12, Integer)),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex1, User, "E1")),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex2, User, "E2")),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex3, Double)),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex4, User, "StructNu12")),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex5, Double)),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex6, Double)),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex7, User, "G12")),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex8, User, "G13")),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex9, User, "G23")),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex10, User, "D3d")),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex11, User, "Gamma")),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex12, Double)),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex13, Double)),
    In3D(Row(mxdpdtPlateFSPLATP_R, mxdpIndex14, Double)),
    In2D(Made(mxdpdtPlateMINDLIN_R, mxdpIndex1, &TPlateCommon::GetGRefValueFunction)),
    In2D(Row(mxdpdtPlateMINDLIN_R, mxdpIndex2, User, "StructNu")),
    In2D(Row(mxdpdtPlateMINDLIN_R, mxdpIndex3, User, "D2d")),
    In2D(Row(mxdpdtPlateMINDLIN_R, mxdpIndex4, User, "w")),
    In2D(Row(mxdpdtPlateMINDLIN_R, mxdpIndex7, User, "RayleighAlpha")),
    In2D(Row(mxdpdtPlateMINDLIN_R, mxdpIndex8, User, "RayleighBeta")),
    In2D(Row(mxdpdtPlateMINDLIN_R, mxdpIndex9, User, "EA2")),
    Row(mxdpdtPlatePLATXVL_R, mxdpIndex1, User, "RayleighAlpha"),
    Row(mxdpdtPlatePLATXVL_R, mxdpIndex2, User, "RayleighBeta"),
    Row(mxdpdtPlatePLATXVL_R, mxdpIndex3, BooleanExtended, "PreventPunching"),
    Row(mxdpdtPlatePLATXVL_R, mxdpIndex5, User, "Density"),
    Row(mxdpdtPlatePLATXVL_R, mxdpIndex6, User, "StructuralSpecificHeatCapacity"),
    Row(mxdpdtPlatePLATXVL_R, mxdpIndex7, User, "ThermalConductivity"),
    Row(mxdpdtPlatePLATXVL_R, mxdpIndex8, User, "ThermalExpansion"),
    Made(mxdpdtPlatePLATXVL_R, mxdpIndex9, &PlateMaterialTypeFunction),
};
// An elastic plate has no strength limits: "unlimited".
constexpr TRow kPlateERows[] = {
    In2D(In(qtBendingMomentPerLength, Row(mxdpdtPlateMINDLIN_R, mxdpIndex5, Double, "", 1e15))),
    In2D(In(qtLinload, Row(mxdpdtPlateMINDLIN_R, mxdpIndex6, Double, "", 1e10))),
    In2D(In(qtLinload, Row(mxdpdtPlateMINDLIN_R, mxdpIndex10, Double, "", 1e10))),
};
// The three MINDLIN_R rows take the places where an elastic plate has 1e15 and 1e10, so the two
// tables exclude each other. They act in 2D; the yield stresses and section moduli at PLATXVL_R 12
// to 15 act in 3D.
constexpr TRow kPlateEpRows[] = {
    In2D(Row(mxdpdtPlateMINDLIN_R, mxdpIndex5, User, "MP")),
    In2D(Row(mxdpdtPlateMINDLIN_R, mxdpIndex6, User, "Np1")),
    In2D(Row(mxdpdtPlateMINDLIN_R, mxdpIndex10, User, "Np2")),
    In3D(Row(mxdpdtPlatePLATXVL_R, mxdpIndex12, User, "YieldStress11")),
    In3D(Row(mxdpdtPlatePLATXVL_R, mxdpIndex13, User, "YieldStress22")),
    In3D(Row(mxdpdtPlatePLATXVL_R, mxdpIndex14, User, "W11")),
    In3D(Row(mxdpdtPlatePLATXVL_R, mxdpIndex15, User, "W22")),
};
// Gives the number of rows of the diagram in 2D and zero in 3D. Index 10 is not used by the common
// or the elastoplastic rows.
constexpr TRow kPlateEpMKRows[] = {
    In2D(Row(mxdpdtPlatePLATXVL_R, mxdpIndex10, TableRows, "MkappaDiagram")),
};

// "FullyBonded" gives 1 when true. "PhiBond" is stored in degrees and passed on in radians, so 30
// becomes about 0.5236. Indexes 6 and 7 of CABLRPR_R are kept for the elastoplastic limits. No row
// depends on the dimension, so a cable gives the same values in 2D and 3D.
constexpr TRow kCableCommonRows[] = {
    Made(mxdpdtCableCABLIPR_I, mxdpIndex2, &CableMaterialTypeFunction),
    Made(mxdpdtCableCABLIPR_I, mxdpIndex3, &CableSectionTypeFunction),
    Row(mxdpdtCableCABLIPR_I, mxdpIndex4, BooleanSmallInt, "FullyBonded", 0.0, 1, 0),
    Row(mxdpdtCableCABLIPR_I, mxdpIndex5, EnumerationShift, "BondStrengthDistribution"),
    Row(mxdpdtCableCABLIPR_I, mxdpIndex6, TableRows, "MultiLinearStrength"),
    Row(mxdpdtCableCABLIPR_I, mxdpIndex7, EnumerationMap, "FailureSurfacePerimeter", 0.0, 1, 0),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex1, User, "E"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex2, User, "A"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex3, User, "Diameter"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex4, User, "Thickness"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex5, User, "LSpacing"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex8, User, "CohesiveStrengthBond"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex9, Radians, "PhiBond"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex10, User, "Perimeter"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex11, User, "KnBond"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex12, User, "KsBond"),
};
// Compression comes first, at index 6, and tension second. The anchor table has them the other way
// round, so rows must not be copied between the two without checking the order.
constexpr TRow kCableEpRows[] = {
    Row(mxdpdtCableCABLRPR_R, mxdpIndex6, User, "Npcomp"),
    Row(mxdpdtCableCABLRPR_R, mxdpIndex7, User, "Nptens"),
};

// Index 1 of the integer block is the constant 0 and index 5 the constant 3. "phi" and "psi" go
// out in radians, and "GapClosure" gives 1 when true. The tensile strength is read from a stored
// property, while the other named rows of the DISCRPR_R block use derived ones.
constexpr TRow kDiscontinuityMCRows[] = {
    Row(mxdpdtDiscontinuityDISCIPR_I, mxdpIndex1, Integer),
    Row(mxdpdtDiscontinuityDISCIPR_I, mxdpIndex2, EnumerationMap, "DrainageType", 0.0, 0, 4),
    Row(mxdpdtDiscontinuityDISCIPR_I, mxdpIndex3, EnumerationShift, "StrengthMethod"),
    Row(mxdpdtDiscontinuityDISCIPR_I, mxdpIndex4, BooleanInteger, "GapClosure", 0.0, 1, 0),
    Row(mxdpdtDiscontinuityDISCIPR_I, mxdpIndex5, Integer, "", 0.0, 3),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex1, User, "NormalStiffness"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex2, User, "ShearStiffness"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex3, User, "cRef"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex4, Radians, "phi"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex5, Radians, "psi"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex6, Internal, "DiscontinuityTensileStrengthInternal"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex7, User, "ResidualStrengthFactor"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex8, User, "TransmissivityPrimary"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex9, User, "TransmissivityPrimary3D"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex10, User, "TransmissivitySecondary"),
    Row(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex11, User, "ThermalResistance"),
};

}  // namespace

// ---- anchors

void TMaterialXDataProviderAnchor::RegisterInternalData() const {
  // One step per anchor block. A provider brings its own version of the steps it has rows for:
  // TMaterialXDataProviderAnchor_E, for one, defines just the parameters step.
  RegisterAnchorTypeEntries();
  RegisterAnchorParametersREntries();
  RegisterAnchorExtraValuesREntries();
}

// Fixes the block, so that callers pass nothing but the index and the function. The similar
// methods of the other families do the same for their blocks.
void TMaterialXDataProviderAnchor::RegisterAnchorType(TMX_DataProviderIndex AIndex,
                                                      const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtAnchorType, AIndex, AFunction);
}

// Reached from three providers with different tables. Their indexes don't overlap within a
// collection: 1 and 3 are common, 2 and 4 come from the elastic or the elastoplastic table.
void TMaterialXDataProviderAnchor::RegisterAnchorParametersR(TMX_DataProviderIndex AIndex,
                                                             const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtAnchorParametersR, AIndex, AFunction);
}

void TMaterialXDataProviderAnchor::RegisterAnchorExtraValuesR(TMX_DataProviderIndex AIndex,
                                                              const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtAnchorExtraValuesR, AIndex, AFunction);
}

// Anchors count from 0: elastic 0, elastoplastic 1, with residual strength 2. This differs from
// beams, cables, plates and geogrids, where elastic is 1, so ElasticOrPlastic can't be used here.
TMXDataValueFunction TMaterialXDataProviderAnchor_Common::GetMaterialTypeFunction() {
  return [](TQvxObject* AObject) {
    const auto type = TMaterialXTools::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType");
    std::int32_t value = 0;
    switch (type) {
      case mxsmtElastic: value = 0; break;
      case mxsmtElastoplastic: value = 1; break;
      case mxsmtElastoplasticWithResidualStrength: value = 2; break;
      // Any other type stops the read with an exception that names it. This happens when a value
      // is asked for, not during registration.
      default:
        throw EMaterialXDataProviderException(Format(
            "Unable to determine the material type value (%s) for anchor materials!", {std::string(EnumName(type))}));
    }
    // The result has integer kind although the row belongs to a block whose other values are read
    // from properties.
    return TValueWithQuantityType::Create(TValue::FromInteger(value), qtDummy, mxdvkInteger);
  };
}

void TMaterialXDataProviderAnchor_Common::RegisterAnchorTypeEntries() const {
  // The block is named twice, as the filter and through the method the lambda calls, and both must
  // agree. If they differed, the rows of one block would be stored under another. The same holds
  // for all registration methods of this shape below.
  RegisterRowsOf(kAnchorCommonRows, mxdpdtAnchorType,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterAnchorType(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderAnchor_Common::RegisterAnchorParametersREntries() const {
  RegisterRowsOf(kAnchorCommonRows, mxdpdtAnchorParametersR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterAnchorParametersR(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderAnchor_Common::RegisterAnchorExtraValuesREntries() const {
  // Registers indexes 1 and 5 to 9. Indexes 2 and 3 are left for the residual forces, which
  // TMaterialXDataProviderAnchor_EpRes adds.
  RegisterRowsOf(kAnchorCommonRows, mxdpdtAnchorExtraValuesR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterAnchorExtraValuesR(AIndex, AFunction);
                 });
}

// Adds the constant 1e15 at indexes 2 and 4, next to the stiffness and spacing that the common
// provider puts at 1 and 3.
void TMaterialXDataProviderAnchor_E::RegisterAnchorParametersREntries() const {
  RegisterRowsOf(kAnchorERows, mxdpdtAnchorParametersR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterAnchorParametersR(AIndex, AFunction);
                 });
}

// Used by plain elastoplastic anchors and by those with residual strength, since both have the
// same force limits.
void TMaterialXDataProviderAnchor_Ep_EpRes::RegisterAnchorParametersREntries() const {
  RegisterRowsOf(kAnchorEpEpResRows, mxdpdtAnchorParametersR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterAnchorParametersR(AIndex, AFunction);
                 });
}

// Adds to the common extra values and doesn't replace them. The residual forces are divided by the
// spacing in both dimensions: an "FResTens" of 100 with an "LSpacing" of 2 gives 50.
void TMaterialXDataProviderAnchor_EpRes::RegisterAnchorExtraValuesREntries() const {
  RegisterRowsOf(kAnchorEpResRows, mxdpdtAnchorExtraValuesR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterAnchorExtraValuesR(AIndex, AFunction);
                 });
}

// ---- beams

void TMaterialXDataProviderBeam::RegisterInternalData() const {
  // The steps fill separate blocks and don't use each other's results. A block without a step in
  // this list would not be registered, even if a table held rows for it.
  RegisterBeamFSBEAMP_IEntries();
  RegisterBeamFSBEAMP_REntries();
  RegisterBeamBEAMXVL_REntries();
}

void TMaterialXDataProviderBeam::RegisterBeamFSBEAMP_I(TMX_DataProviderIndex AIndex,
                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtBeamFSBEAMP_I, AIndex, AFunction);
}

void TMaterialXDataProviderBeam::RegisterBeamFSBEAMP_R(TMX_DataProviderIndex AIndex,
                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtBeamFSBEAMP_R, AIndex, AFunction);
}

void TMaterialXDataProviderBeam::RegisterBeamBEAMXVL_R(TMX_DataProviderIndex AIndex,
                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtBeamBEAMXVL_R, AIndex, AFunction);
}

// Gives 1 or 2; beams have no M-kappa type, so that one raises an exception here.
TMXDataValueFunction TMaterialXDataProviderBeam_Common::GetMaterialTypeFunction() {
  return [](TQvxObject* AObject) {
    return ElasticOrPlastic(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType"));
  };
}

// The code is 0 for a user-defined section, 1 for a solid circle, 2 for a tube and 3 for a solid
// rectangle. It tells how the width and height slots are to be understood, so a new section type
// needs a case in all three functions.
TMXDataValueFunction TMaterialXDataProviderBeam_Common::GetBeamTypeFunction() {
  return [](TQvxObject* AObject) {
    // Starts from a defined value because BeamIsUserDefined leaves it alone when it returns true.
    // It is read just after a false result.
    TMXStructural_PredefinedCrossSectionType predefined{};
    if (BeamIsUserDefined(AObject, predefined)) return IntegerOf(0);
    switch (predefined) {
      case mxspcstSolidCircularBeam: return IntegerOf(1);
      case mxspcstCircularTube: return IntegerOf(2);
      case mxspcstSolidRectangularBeam: return IntegerOf(3);
      default: RaiseUnexpectedBeamType(predefined);
    }
  };
}

// Gives the first size of the section. A tube with "Diameter" 0.5 and "Thickness" 0.01 has type 2,
// width 0.5 and height 0.01; a rectangle puts its "Width" here and its "Height" in the next slot.
TMXDataValueFunction TMaterialXDataProviderBeam_Common::GetBeamWidthFunction() {
  return [](TQvxObject* AObject) {
    TMXStructural_PredefinedCrossSectionType predefined{};
    // A user-defined section has no width to give, so the slot holds zero. Its quantity type is
    // qtDummy, whereas the zero height carries qtLength.
    if (BeamIsUserDefined(AObject, predefined)) return ZeroCurrency(qtDummy);
    switch (predefined) {
      case mxspcstSolidCircularBeam:
      // The getter is built and called in one go, because which property to read is not known
      // until the material is at hand.
      case mxspcstCircularTube: return F::GetUserIntrinsicPropertyFunction("Diameter")(AObject);
      case mxspcstSolidRectangularBeam: return F::GetUserIntrinsicPropertyFunction("Width")(AObject);
      default: RaiseUnexpectedBeamType(predefined);
    }
  };
}

// Gives the second size, whose meaning depends on the section: the wall thickness of a tube or the
// height of a rectangle.
TMXDataValueFunction TMaterialXDataProviderBeam_Common::GetBeamHeightFunction() {
  return [](TQvxObject* AObject) {
    TMXStructural_PredefinedCrossSectionType predefined{};
    if (BeamIsUserDefined(AObject, predefined)) return ZeroCurrency(qtLength);
    switch (predefined) {
      // The diameter describes a solid circle completely, so there is no second size and the slot
      // holds a zero length.
      case mxspcstSolidCircularBeam: return ZeroCurrency(qtLength);
      case mxspcstCircularTube: return F::GetUserIntrinsicPropertyFunction("Thickness")(AObject);
      case mxspcstSolidRectangularBeam: return F::GetUserIntrinsicPropertyFunction("Height")(AObject);
      default: RaiseUnexpectedBeamType(predefined);
    }
  };
}

void TMaterialXDataProviderBeam_Common::RegisterBeamFSBEAMP_IEntries() const {
  RegisterRowsOf(kBeamCommonRows, mxdpdtBeamFSBEAMP_I,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterBeamFSBEAMP_I(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderBeam_Common::RegisterBeamFSBEAMP_REntries() const {
  RegisterRowsOf(kBeamCommonRows, mxdpdtBeamFSBEAMP_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterBeamFSBEAMP_R(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderBeam_Common::RegisterBeamBEAMXVL_REntries() const {
  RegisterRowsOf(kBeamCommonRows, mxdpdtBeamBEAMXVL_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterBeamBEAMXVL_R(AIndex, AFunction);
                 });
}

// Adds indexes 7 to 9 to the same block in which the common provider fills 1 to 6. Both providers
// have to be in the collection for an elastoplastic beam.
void TMaterialXDataProviderBeam_Ep::RegisterBeamBEAMXVL_REntries() const {
  RegisterRowsOf(kBeamEpRows, mxdpdtBeamBEAMXVL_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterBeamBEAMXVL_R(AIndex, AFunction);
                 });
}

// ---- embedded beams

void TMaterialXDataProviderEmbeddedBeam::RegisterInternalData() const {
  // The steps for the 3D blocks and those for the 2D blocks all run, whatever the dimension of the
  // model. The choice between them is in the rows, which give zero in the dimension they don't
  // serve.
  RegisterEmbeddedBeamFSEPILP_REntries();
  RegisterEmbeddedBeamFSEPILP_IEntries();
  RegisterEmbeddedBeamFSEPXVL_REntries();
  RegisterEmbeddedBeamEMBEAMN_IEntries();
  RegisterEmbeddedBeamEMBEXVL_REntries();
  RegisterEmbeddedBeamEMBEAMP_REntries();
}

void TMaterialXDataProviderEmbeddedBeam::RegisterEmbeddedBeamFSEPILP_R(TMX_DataProviderIndex AIndex,
                                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtEmbeddedBeamFSEPILP_R, AIndex, AFunction);
}

void TMaterialXDataProviderEmbeddedBeam::RegisterEmbeddedBeamFSEPILP_I(TMX_DataProviderIndex AIndex,
                                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtEmbeddedBeamFSEPILP_I, AIndex, AFunction);
}

void TMaterialXDataProviderEmbeddedBeam::RegisterEmbeddedBeamFSEPXVL_R(TMX_DataProviderIndex AIndex,
                                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtEmbeddedBeamFSEPXVL_R, AIndex, AFunction);
}

void TMaterialXDataProviderEmbeddedBeam::RegisterEmbeddedBeamEMBEAMN_I(TMX_DataProviderIndex AIndex,
                                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtEmbeddedBeamEMBEAMN_I, AIndex, AFunction);
}

void TMaterialXDataProviderEmbeddedBeam::RegisterEmbeddedBeamEMBEXVL_R(TMX_DataProviderIndex AIndex,
                                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtEmbeddedBeamEMBEXVL_R, AIndex, AFunction);
}

void TMaterialXDataProviderEmbeddedBeam::RegisterEmbeddedBeamEMBEAMP_R(TMX_DataProviderIndex AIndex,
                                                                       const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtEmbeddedBeamEMBEAMP_R, AIndex, AFunction);
}

// Number 3 stands for the massive square beam, whereas for ordinary beams it stands for the solid
// rectangle. The tables use this function twice, in FSEPILP_R for 3D and in EMBEAMN_I for 2D.
TMXDataValueFunction TMaterialXDataProviderEmbeddedBeam_Common::GetBeamTypeFunction() {
  return [](TQvxObject* AObject) {
    TMXStructural_PredefinedCrossSectionType predefined{};
    if (BeamIsUserDefined(AObject, predefined)) return IntegerOf(0);
    switch (predefined) {
      case mxspcstSolidCircularBeam: return IntegerOf(1);
      case mxspcstCircularTube: return IntegerOf(2);
      case mxspcstMassiveSquareBeam: return IntegerOf(3);
      default: RaiseUnexpectedBeamType(predefined);
    }
  };
}

// Gives the single size of the pile's section for the 2D block: the diameter of a circle or tube,
// or the width of a square. It goes by the predefined section type alone and doesn't look at
// "CrossSectionType".
TMXDataValueFunction TMaterialXDataProviderEmbeddedBeam_Common::GetBeamSizeFunction() {
  return [](TQvxObject* AObject) {
    const auto predefined =
        T::GetInternalEnumValueFrom<TMXStructural_PredefinedCrossSectionType>(AObject, "PredefinedCrossSectionType");
    switch (predefined) {
      case mxspcstSolidCircularBeam:
      case mxspcstCircularTube: return F::GetUserIntrinsicPropertyFunction("Diameter")(AObject);
      case mxspcstMassiveSquareBeam: return F::GetUserIntrinsicPropertyFunction("Width")(AObject);
      default: RaiseUnexpectedBeamType(predefined);
    }
  };
}

// For a 2D model the M-kappa type is valid and gives 3, next to 1 for elastic and 2 for
// elastoplastic.
TMXDataValueFunction TMaterialXDataProviderEmbeddedBeam_Common::Get2DMaterialTypeFunction() {
  return [](TQvxObject* AObject) {
    return MaterialTypeIn2D(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType"));
  };
}

// Accepts the elastic and elastoplastic types. The M-kappa type, which the 2D function turns into
// 3, raises an exception here.
TMXDataValueFunction TMaterialXDataProviderEmbeddedBeam_Common::Get3DMaterialTypeFunction() {
  return [](TQvxObject* AObject) {
    return ElasticOrPlastic(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType"));
  };
}

void TMaterialXDataProviderEmbeddedBeam_Common::RegisterEmbeddedBeamFSEPILP_REntries() const {
  RegisterRowsOf(kEmbeddedBeamCommonRows, mxdpdtEmbeddedBeamFSEPILP_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterEmbeddedBeamFSEPILP_R(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderEmbeddedBeam_Common::RegisterEmbeddedBeamFSEPILP_IEntries() const {
  RegisterRowsOf(kEmbeddedBeamCommonRows, mxdpdtEmbeddedBeamFSEPILP_I,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterEmbeddedBeamFSEPILP_I(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderEmbeddedBeam_Common::RegisterEmbeddedBeamFSEPXVL_REntries() const {
  RegisterRowsOf(kEmbeddedBeamCommonRows, mxdpdtEmbeddedBeamFSEPXVL_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterEmbeddedBeamFSEPXVL_R(AIndex, AFunction);
                 });
}

// Indexes 3 and 4 hold their constants in both dimensions; the other rows of this block give an
// integer zero in 3D.
void TMaterialXDataProviderEmbeddedBeam_Common::RegisterEmbeddedBeamEMBEAMN_IEntries() const {
  RegisterRowsOf(kEmbeddedBeamCommonRows, mxdpdtEmbeddedBeamEMBEAMN_I,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterEmbeddedBeamEMBEAMN_I(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderEmbeddedBeam_Common::RegisterEmbeddedBeamEMBEXVL_REntries() const {
  RegisterRowsOf(kEmbeddedBeamCommonRows, mxdpdtEmbeddedBeamEMBEXVL_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterEmbeddedBeamEMBEXVL_R(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderEmbeddedBeam_Common::RegisterEmbeddedBeamEMBEAMP_REntries() const {
  RegisterRowsOf(kEmbeddedBeamCommonRows, mxdpdtEmbeddedBeamEMBEAMP_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterEmbeddedBeamEMBEAMP_R(AIndex, AFunction);
                 });
}

// Adds the yield stress, the critical direction and the section modulus for 3D. The 2D strength
// goes into another block through the next method, so one provider serves both dimensions.
void TMaterialXDataProviderEmbeddedBeam_Ep::RegisterEmbeddedBeamFSEPXVL_REntries() const {
  RegisterRowsOf(kEmbeddedBeamEpRows, mxdpdtEmbeddedBeamFSEPXVL_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterEmbeddedBeamFSEPXVL_R(AIndex, AFunction);
                 });
}

// Registers "MpPerPile" and "NpPerPile" at indexes 5 and 6, between the indexes the common
// provider fills in this block.
void TMaterialXDataProviderEmbeddedBeam_Ep::RegisterEmbeddedBeamEMBEAMP_REntries() const {
  RegisterRowsOf(kEmbeddedBeamEpRows, mxdpdtEmbeddedBeamEMBEAMP_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterEmbeddedBeamEMBEAMP_R(AIndex, AFunction);
                 });
}

// Defines just this one step. The M-kappa collection doesn't contain the elastoplastic provider,
// so "MpPerPile" and "NpPerPile" are not registered for it.
void TMaterialXDataProviderEmbeddedBeam_EpMK::RegisterEmbeddedBeamEMBEXVL_REntries() const {
  RegisterRowsOf(kEmbeddedBeamEpMKRows, mxdpdtEmbeddedBeamEMBEXVL_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterEmbeddedBeamEMBEXVL_R(AIndex, AFunction);
                 });
}

// ---- geogrids

void TMaterialXDataProviderGeogrid::RegisterInternalData() const {
  // The parameters step is defined by six different providers, each with a few indexes, while the
  // common provider defines just the extra values step. The parameters of a geogrid are therefore
  // put together by its collection.
  RegisterGeogridParametersREntries();
  RegisterGeogridExtraValuesREntries();
}

void TMaterialXDataProviderGeogrid::RegisterGeogridParametersR(TMX_DataProviderIndex AIndex,
                                                               const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtGeogridParametersR, AIndex, AFunction);
}

void TMaterialXDataProviderGeogrid::RegisterGeogridExtraValuesR(TMX_DataProviderIndex AIndex,
                                                                const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtGeogridExtraValuesR, AIndex, AFunction);
}

// Geogrids use 1 for elastic, 2 for elastoplastic, 3 for N-eps and 4 for viscoelastic. Any other
// type, M-kappa included, raises an exception when the value is read.
TMXDataValueFunction TMaterialXDataProviderGeogrid_Common::GetMaterialTypeDataValueFunction() {
  return [](TQvxObject* AObject) {
    const auto type = T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType");
    // Held in 64 bits, so the multiplication by 10000 below is done in that width too.
    std::int64_t value = 0;
    switch (type) {
      case mxsmtElastic: value = 1; break;
      case mxsmtElastoplastic: value = 2; break;
      case mxsmtElastoplasticNEps: value = 3; break;
      case mxsmtViscoelastic: value = 4; break;
      default:
        throw EMaterialXDataProviderException(Format(
            "Unable to determine the material type value (%s) for geogrid materials!", {std::string(EnumName(type))}));
    }
    // A currency value is an integer count of ten-thousandths, so the code number is multiplied by
    // 10000 first. An elastoplastic geogrid is stored as 20000 and stands for 2; without the
    // factor it would stand for 0.0002.
    return TValueWithQuantityType::Create(TValue::FromInteger(value * 10000), qtDummy, mxdvkCurrency);
  };
}

void TMaterialXDataProviderGeogrid_Common::RegisterGeogridExtraValuesREntries() const {
  RegisterRowsOf(kGeogridCommonRows, mxdpdtGeogridExtraValuesR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterGeogridExtraValuesR(AIndex, AFunction);
                 });
}

// Registers "EA1" and "EA2" for the geogrids that are not viscoelastic.
void TMaterialXDataProviderGeogrid_NonVe::RegisterGeogridParametersREntries() const {
  RegisterRowsOf(kGeogridNonVeRows, mxdpdtGeogridParametersR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterGeogridParametersR(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderGeogrid_E_Ep::RegisterGeogridParametersREntries() const {
  RegisterRowsOf(kGeogridEEpRows, mxdpdtGeogridParametersR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterGeogridParametersR(AIndex, AFunction);
                 });
}

// Sets the two strength slots to 1e10. The elastic provider is a separate class from the one with
// "GA" because the elastoplastic geogrid shares "GA" but not these constants.
void TMaterialXDataProviderGeogrid_E::RegisterGeogridParametersREntries() const {
  RegisterRowsOf(kGeogridERows, mxdpdtGeogridParametersR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterGeogridParametersR(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderGeogrid_Ep_Ve::RegisterGeogridParametersREntries() const {
  RegisterRowsOf(kGeogridEpVeRows, mxdpdtGeogridParametersR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterGeogridParametersR(AIndex, AFunction);
                 });
}

// Registers one row, the zero at index 3. The stiffnesses at 1 and 2 come from the provider for
// geogrids that are not viscoelastic.
void TMaterialXDataProviderGeogrid_NEps::RegisterGeogridParametersREntries() const {
  RegisterRowsOf(kGeogridNEpsRows, mxdpdtGeogridParametersR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterGeogridParametersR(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderGeogrid_NEps::RegisterGeogridExtraValuesREntries() const {
  RegisterRowsOf(kGeogridNEpsRows, mxdpdtGeogridExtraValuesR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterGeogridExtraValuesR(AIndex, AFunction);
                 });
}

// Fills indexes 1 to 3 by itself, so a viscoelastic geogrid needs neither of the providers that
// give "EA1", "EA2" and "GA" to the others.
void TMaterialXDataProviderGeogrid_Ve::RegisterGeogridParametersREntries() const {
  RegisterRowsOf(kGeogridVeRows, mxdpdtGeogridParametersR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterGeogridParametersR(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderGeogrid_Ve::RegisterGeogridExtraValuesREntries() const {
  RegisterRowsOf(kGeogridVeRows, mxdpdtGeogridExtraValuesR,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterGeogridExtraValuesR(AIndex, AFunction);
                 });
}

// ---- plates

void TMaterialXDataProviderPlate::RegisterInternalData() const {
  // The four steps run for 2D and 3D models alike; rows for the other dimension give zero.
  // Providers for a single material type define just the MINDLIN and PLATXVL steps, as the FSPLATP
  // blocks are complete in the common table.
  RegisterPlateFSPLATP_IEntries();
  RegisterPlateFSPLATP_REntries();
  RegisterPlateMINDLIN_REntries();
  RegisterPlatePLATXVL_REntries();
}

void TMaterialXDataProviderPlate::RegisterPlateFSPLATP_I(TMX_DataProviderIndex AIndex,
                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtPlateFSPLATP_I, AIndex, AFunction);
}

void TMaterialXDataProviderPlate::RegisterPlateFSPLATP_R(TMX_DataProviderIndex AIndex,
                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtPlateFSPLATP_R, AIndex, AFunction);
}

void TMaterialXDataProviderPlate::RegisterPlateMINDLIN_R(TMX_DataProviderIndex AIndex,
                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtPlateMINDLIN_R, AIndex, AFunction);
}

void TMaterialXDataProviderPlate::RegisterPlatePLATXVL_R(TMX_DataProviderIndex AIndex,
                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtPlatePLATXVL_R, AIndex, AFunction);
}

// Derives a shear stiffness from the axial one as EA1 / (2 * (1 + nu) * d). With "EA1" 12000000,
// "StructNu" 0.2 and "D2d" 0.5 the divisor is 1.2 and the result 10000000. No single property
// holds this value, which is why the row is a Made one.
TMXDataValueFunction TMaterialXDataProviderPlate_Common::GetGRefValueFunction() {
  return [](TQvxObject* AObject) {
    // The property object itself is fetched here, not just its number, because its quantity type
    // is needed as well.
    TQvxIntrinsicProperty* ea1 = materialx_data_provider_detail::UserOrRaise(AObject, "EA1");
    const double nu = T::GetUserPropertyValueFrom(AObject, "StructNu");
    const double d = T::GetUserPropertyValueFrom(AObject, "D2d");
    const auto* withUnit = materialx_tools_detail::As<TIPDoubleWithUnit>(ea1);
    // Dividing by the thickness also changes the quantity, so the result gets the type of "EA1"
    // per length. If the property has no unit, qtDummy goes in instead; that case is allowed and
    // raises nothing.
    const TQuantityType quantity = GetQuantityTypePerLength(withUnit ? withUnit->GetQuantityType() : qtDummy);
    auto* scalar = materialx_tools_detail::As<TIPDouble>(ea1);
    // The number is required, in contrast to the unit: a property that is not a TIPDouble ends the
    // read with an exception.
    if (!scalar) throw EInvalidCast("Invalid class typecast");
    const double divisor = (nu + 1.0) * 2.0 * d;
    // Avoids dividing by nearly nothing. A thickness of 0, or a "StructNu" of -1, makes the
    // divisor 0 and the result 0.0 instead of infinity. The absolute value makes the limit of
    // 1e-12 work for small negative divisors too.
    const double value = std::fabs(divisor) <= 1e-12 ? 0.0 : scalar->GetValue() / divisor;
    return TValueWithQuantityType::Create(TValue::FromDouble(value), quantity, mxdvkDouble);
  };
}

// Feeds the 2D half of PlateMaterialTypeFunction, where M-kappa plates are allowed and give 3.
TMXDataValueFunction TMaterialXDataProviderPlate_Common::Get2DMaterialTypeFunction() {
  return [](TQvxObject* AObject) {
    return MaterialTypeIn2D(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType"));
  };
}

// Feeds the 3D half of PlateMaterialTypeFunction and raises for an M-kappa plate, as
// ElasticOrPlastic doesn't know that type.
TMXDataValueFunction TMaterialXDataProviderPlate_Common::Get3DMaterialTypeFunction() {
  return [](TQvxObject* AObject) {
    return ElasticOrPlastic(T::GetInternalEnumValueFrom<TMXStructural_MaterialType>(AObject, "MaterialType"));
  };
}

void TMaterialXDataProviderPlate_Common::RegisterPlateFSPLATP_IEntries() const {
  RegisterRowsOf(kPlateCommonRows, mxdpdtPlateFSPLATP_I,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterPlateFSPLATP_I(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderPlate_Common::RegisterPlateFSPLATP_REntries() const {
  RegisterRowsOf(kPlateCommonRows, mxdpdtPlateFSPLATP_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterPlateFSPLATP_R(AIndex, AFunction);
                 });
}

// Leaves indexes 5, 6 and 10 open. They need either the elastic or the elastoplastic provider, and
// each plate collection includes exactly one of the two.
void TMaterialXDataProviderPlate_Common::RegisterPlateMINDLIN_REntries() const {
  RegisterRowsOf(kPlateCommonRows, mxdpdtPlateMINDLIN_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterPlateMINDLIN_R(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderPlate_Common::RegisterPlatePLATXVL_REntries() const {
  RegisterRowsOf(kPlateCommonRows, mxdpdtPlatePLATXVL_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterPlatePLATXVL_R(AIndex, AFunction);
                 });
}

// Also used by M-kappa plates, so changing these limits affects both kinds of plate.
void TMaterialXDataProviderPlate_E::RegisterPlateMINDLIN_REntries() const {
  RegisterRowsOf(kPlateERows, mxdpdtPlateMINDLIN_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterPlateMINDLIN_R(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderPlate_Ep::RegisterPlateMINDLIN_REntries() const {
  RegisterRowsOf(kPlateEpRows, mxdpdtPlateMINDLIN_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterPlateMINDLIN_R(AIndex, AFunction);
                 });
}

// The second block of the elastoplastic plate: its rows have values in 3D and give a double zero
// in 2D.
void TMaterialXDataProviderPlate_Ep::RegisterPlatePLATXVL_REntries() const {
  RegisterRowsOf(kPlateEpRows, mxdpdtPlatePLATXVL_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterPlatePLATXVL_R(AIndex, AFunction);
                 });
}

// Adds the row count of the diagram and nothing else; what an M-kappa plate needs beyond this
// comes from the common and elastic providers.
void TMaterialXDataProviderPlate_EpMK::RegisterPlatePLATXVL_REntries() const {
  RegisterRowsOf(kPlateEpMKRows, mxdpdtPlatePLATXVL_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterPlatePLATXVL_R(AIndex, AFunction);
                 });
}

// ---- cables

void TMaterialXDataProviderCable::RegisterInternalData() const {
  // Cables have two blocks, one for codes and counts and one for properties. The elastoplastic
  // provider adds to the second alone.
  RegisterCableCABLIPR_IEntries();
  RegisterCableCABLRPR_REntries();
}

void TMaterialXDataProviderCable::RegisterCableCABLIPR_I(TMX_DataProviderIndex AIndex,
                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtCableCABLIPR_I, AIndex, AFunction);
}

void TMaterialXDataProviderCable::RegisterCableCABLRPR_R(TMX_DataProviderIndex AIndex,
                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtCableCABLRPR_R, AIndex, AFunction);
}

void TMaterialXDataProviderCable_Common::RegisterCableCABLIPR_IEntries() const {
  RegisterRowsOf(kCableCommonRows, mxdpdtCableCABLIPR_I,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterCableCABLIPR_I(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderCable_Common::RegisterCableCABLRPR_REntries() const {
  RegisterRowsOf(kCableCommonRows, mxdpdtCableCABLRPR_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterCableCABLRPR_R(AIndex, AFunction);
                 });
}

// Adds the two force limits at indexes 6 and 7. The elastic cable collection doesn't contain this
// provider and registers no constant in their place.
void TMaterialXDataProviderCable_Ep::RegisterCableCABLRPR_REntries() const {
  RegisterRowsOf(kCableEpRows, mxdpdtCableCABLRPR_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterCableCABLRPR_R(AIndex, AFunction);
                 });
}

// ---- discontinuities

void TMaterialXDataProviderDiscontinuity::RegisterInternalData() const {
  // Both steps are defined by TMaterialXDataProviderDiscontinuity_MC from one table. There is no
  // separate common provider, as a single material type is bound to discontinuities.
  RegisterDiscontinuityDISCIPR_IEntries();
  RegisterDiscontinuityDISCRPR_REntries();
}

void TMaterialXDataProviderDiscontinuity::RegisterDiscontinuityDISCIPR_I(TMX_DataProviderIndex AIndex,
                                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtDiscontinuityDISCIPR_I, AIndex, AFunction);
}

void TMaterialXDataProviderDiscontinuity::RegisterDiscontinuityDISCRPR_R(TMX_DataProviderIndex AIndex,
                                                                         const TMXDataValueFunction& AFunction) const {
  RegisterDataFunction(mxdpdtDiscontinuityDISCRPR_R, AIndex, AFunction);
}

void TMaterialXDataProviderDiscontinuity_MC::RegisterDiscontinuityDISCIPR_IEntries() const {
  RegisterRowsOf(kDiscontinuityMCRows, mxdpdtDiscontinuityDISCIPR_I,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterDiscontinuityDISCIPR_I(AIndex, AFunction);
                 });
}

void TMaterialXDataProviderDiscontinuity_MC::RegisterDiscontinuityDISCRPR_REntries() const {
  RegisterRowsOf(kDiscontinuityMCRows, mxdpdtDiscontinuityDISCRPR_R,
                 [this](TMX_DataProviderIndex AIndex, const TMXDataValueFunction& AFunction) {
                   RegisterDiscontinuityDISCRPR_R(AIndex, AFunction);
                 });
}

// ---- collections

namespace {

// Hands the providers to the callback one by one, in the order of the list. The pointers refer to
// the static class objects, so the callback may be given them without any transfer of ownership.
void EnumerateEach(const TMaterialXDataProviderEnumProc& AEnumProc,
                   std::initializer_list<TMaterialXDataProviderClass> AProviders) {
  for (TMaterialXDataProviderClass provider : AProviders) AEnumProc(provider);
}

// These helpers return the class object as a pointer to the base type. They exist for providers
// used in more than one place, so that the collections and the registration at the end refer to
// the same object.
const TMaterialXDataProvider* AnchorCommon() { return &TMaterialXDataProviderAnchor_Common::StaticClassType(); }
// Shared by the two elastoplastic anchor collections, with and without residual strength.
const TMaterialXDataProvider* AnchorEpEpRes() { return &TMaterialXDataProviderAnchor_Ep_EpRes::StaticClassType(); }
const TMaterialXDataProvider* BeamCommon() { return &TMaterialXDataProviderBeam_Common::StaticClassType(); }
const TMaterialXDataProvider* EmbeddedBeamCommon() {
  return &TMaterialXDataProviderEmbeddedBeam_Common::StaticClassType();
}
const TMaterialXDataProvider* GeogridCommon() { return &TMaterialXDataProviderGeogrid_Common::StaticClassType(); }
const TMaterialXDataProvider* GeogridNonVe() { return &TMaterialXDataProviderGeogrid_NonVe::StaticClassType(); }
const TMaterialXDataProvider* GeogridEEp() { return &TMaterialXDataProviderGeogrid_E_Ep::StaticClassType(); }
// Shared by the elastoplastic and the viscoelastic geogrid, which both read "Np1" and "Np2".
const TMaterialXDataProvider* GeogridEpVe() { return &TMaterialXDataProviderGeogrid_Ep_Ve::StaticClassType(); }
const TMaterialXDataProvider* PlateCommon() { return &TMaterialXDataProviderPlate_Common::StaticClassType(); }
// Shared by the elastic and the M-kappa plate.
const TMaterialXDataProvider* PlateE() { return &TMaterialXDataProviderPlate_E::StaticClassType(); }
const TMaterialXDataProvider* CableCommon() { return &TMaterialXDataProviderCable_Common::StaticClassType(); }

}  // namespace

void TMaterialXDataProviderCollectionAnchor_Elastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // The common provider gives parameters 1 and 3, the elastic one 2 and 4. Leaving either out
  // would leave slots without a value.
  EnumerateEach(AEnumProc, {AnchorCommon(), &TMaterialXDataProviderAnchor_E::StaticClassType()});
}

void TMaterialXDataProviderCollectionAnchor_Elastoplastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {AnchorCommon(), AnchorEpEpRes()});
}

void TMaterialXDataProviderCollectionAnchor_ElastoplasticRes::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // The residual forces come on top of the normal force limits, so the elastoplastic provider is
  // needed here as well.
  EnumerateEach(AEnumProc, {AnchorCommon(), AnchorEpEpRes(), &TMaterialXDataProviderAnchor_EpRes::StaticClassType()});
}

void TMaterialXDataProviderCollectionBeam_Elastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // The common provider is enough for an elastic beam; the strength slots 7 to 9 of BEAMXVL_R are
  // then not provided.
  EnumerateEach(AEnumProc, {BeamCommon()});
}

void TMaterialXDataProviderCollectionBeam_Elastoplastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {BeamCommon(), &TMaterialXDataProviderBeam_Ep::StaticClassType()});
}

void TMaterialXDataProviderCollectionEmbeddedBeam_Elastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {EmbeddedBeamCommon()});
}

void TMaterialXDataProviderCollectionEmbeddedBeam_Elastoplastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // Unlike the anchors and plates, embedded beams have no elastic provider with "unlimited"
  // constants; the elastoplastic one adds its slots to the common ones.
  EnumerateEach(AEnumProc, {EmbeddedBeamCommon(), &TMaterialXDataProviderEmbeddedBeam_Ep::StaticClassType()});
}

void TMaterialXDataProviderCollectionEmbeddedBeam_ElastoplasticMK::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // Takes the M-kappa provider in place of the elastoplastic one, not in addition to it.
  EnumerateEach(AEnumProc, {EmbeddedBeamCommon(), &TMaterialXDataProviderEmbeddedBeam_EpMK::StaticClassType()});
}

void TMaterialXDataProviderCollectionGeogrid_Elastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // The parameters are assembled from three providers: indexes 1 and 2, then 3, then 5 and 6. The
  // common provider adds the extra values.
  EnumerateEach(AEnumProc,
                {GeogridCommon(), GeogridNonVe(), GeogridEEp(), &TMaterialXDataProviderGeogrid_E::StaticClassType()});
}

void TMaterialXDataProviderCollectionGeogrid_Elastoplastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // Differs from the elastic collection in the last provider alone, which brings "Np1" and "Np2"
  // instead of the constants.
  EnumerateEach(AEnumProc, {GeogridCommon(), GeogridNonVe(), GeogridEEp(), GeogridEpVe()});
}

void TMaterialXDataProviderCollectionGeogrid_ElastoplasticNEps::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // Leaves out the "GA" provider, because the N-eps provider sets index 3 to zero itself. Using
  // both would fill that slot twice.
  EnumerateEach(AEnumProc, {GeogridCommon(), GeogridNonVe(), &TMaterialXDataProviderGeogrid_NEps::StaticClassType()});
}

void TMaterialXDataProviderCollectionGeogrid_Viscoelastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // The providers of "EA1", "EA2" and "GA" must stay out, as the viscoelastic one already fills
  // indexes 1 to 3. The strengths at 5 and 6 are shared with the elastoplastic geogrid.
  EnumerateEach(AEnumProc, {GeogridCommon(), &TMaterialXDataProviderGeogrid_Ve::StaticClassType(), GeogridEpVe()});
}

void TMaterialXDataProviderCollectionPlate_Elastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {PlateCommon(), PlateE()});
}

void TMaterialXDataProviderCollectionPlate_Elastoplastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // Must not include the elastic plate provider, which fills the same three MINDLIN_R slots as the
  // elastoplastic one.
  EnumerateEach(AEnumProc, {PlateCommon(), &TMaterialXDataProviderPlate_Ep::StaticClassType()});
}

// The M-kappa plate takes its Mindlin constants from the elastic provider.
void TMaterialXDataProviderCollectionPlate_ElastoplasticMK::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // Its limits at MINDLIN_R 5, 6 and 10 are therefore the constants 1e15, 1e10 and 1e10, not "MP",
  // "Np1" and "Np2".
  EnumerateEach(AEnumProc, {PlateCommon(), PlateE(), &TMaterialXDataProviderPlate_EpMK::StaticClassType()});
}

void TMaterialXDataProviderCollectionCable_Elastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {CableCommon()});
}

void TMaterialXDataProviderCollectionCable_Elastoplastic::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  // Adds the force limits to the common cable rows; the two providers have no index in common.
  EnumerateEach(AEnumProc, {CableCommon(), &TMaterialXDataProviderCable_Ep::StaticClassType()});
}

void TMaterialXDataProviderCollectionDiscontinuity_MC::DoEnumerateDataProviders(
    const TMaterialXDataProviderEnumProc& AEnumProc) const {
  EnumerateEach(AEnumProc, {&TMaterialXDataProviderDiscontinuity_MC::StaticClassType()});
}

// ---- registration

void RegisterDataProvidersStructural() {
  // Each provider is listed once, even if several collections share it, so its rows are built and
  // stored a single time. Going through the collections instead would register the common
  // providers again for each material type. A new provider has to be added here as well as to a
  // collection. The list type is written out because the entries are pointers to different
  // classes, from which no common type could be deduced.
  for (TMaterialXDataProviderClass provider :
       std::initializer_list<TMaterialXDataProviderClass>{AnchorCommon(),
                                                          &TMaterialXDataProviderAnchor_E::StaticClassType(),
                                                          AnchorEpEpRes(),
                                                          &TMaterialXDataProviderAnchor_EpRes::StaticClassType(),
                                                          BeamCommon(),
                                                          &TMaterialXDataProviderBeam_Ep::StaticClassType(),
                                                          EmbeddedBeamCommon(),
                                                          &TMaterialXDataProviderEmbeddedBeam_Ep::StaticClassType(),
                                                          &TMaterialXDataProviderEmbeddedBeam_EpMK::StaticClassType(),
                                                          GeogridCommon(),
                                                          GeogridNonVe(),
                                                          GeogridEEp(),
                                                          &TMaterialXDataProviderGeogrid_E::StaticClassType(),
                                                          GeogridEpVe(),
                                                          &TMaterialXDataProviderGeogrid_NEps::StaticClassType(),
                                                          &TMaterialXDataProviderGeogrid_Ve::StaticClassType(),
                                                          PlateCommon(),
                                                          PlateE(),
                                                          &TMaterialXDataProviderPlate_Ep::StaticClassType(),
                                                          &TMaterialXDataProviderPlate_EpMK::StaticClassType(),
                                                          CableCommon(),
                                                          &TMaterialXDataProviderCable_Ep::StaticClassType(),
                                                          &TMaterialXDataProviderDiscontinuity_MC::StaticClassType()})
    provider->RegisterInternalData();
}

void RegisterDataProviderCollectionStructural() {
  // One line of the table below: a material of this class and this type is served by this
  // collection. Being local to the function, the table exists just while it runs.
  struct TBinding {
    const TQvxMaterialXClass* MaterialClass;
    TMXStructural_MaterialType MaterialType;
    TMaterialXDataProviderCollectionClass Collection;
  };
  // Each pair of class and material type occurs once, so at most one of these bindings matches a
  // given material. The types offered differ per class: viscoelastic and N-eps are bound for
  // geogrids alone, M-kappa for embedded beams and plates, and Mohr-Coulomb for discontinuities. A
  // pair that is not listed gets no collection from this function.
  const TBinding bindings[] = {
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastic,
       &TMaterialXDataProviderCollectionAnchor_Elastic::StaticClassType()},
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplastic,
       &TMaterialXDataProviderCollectionAnchor_Elastoplastic::StaticClassType()},
      {&TQvxAnchorMaterialX::StaticClassType(), mxsmtElastoplasticWithResidualStrength,
       &TMaterialXDataProviderCollectionAnchor_ElastoplasticRes::StaticClassType()},
      {&TQvxBeamMaterialX::StaticClassType(), mxsmtElastic,
       &TMaterialXDataProviderCollectionBeam_Elastic::StaticClassType()},
      {&TQvxBeamMaterialX::StaticClassType(), mxsmtElastoplastic,
       &TMaterialXDataProviderCollectionBeam_Elastoplastic::StaticClassType()},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastic,
       &TMaterialXDataProviderCollectionEmbeddedBeam_Elastic::StaticClassType()},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplastic,
       &TMaterialXDataProviderCollectionEmbeddedBeam_Elastoplastic::StaticClassType()},
      {&TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastoplasticMK,
       &TMaterialXDataProviderCollectionEmbeddedBeam_ElastoplasticMK::StaticClassType()},
      {&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastic,
       &TMaterialXDataProviderCollectionGeogrid_Elastic::StaticClassType()},
      {&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplastic,
       &TMaterialXDataProviderCollectionGeogrid_Elastoplastic::StaticClassType()},
      {&TQvxGeogridMaterialX::StaticClassType(), mxsmtElastoplasticNEps,
       &TMaterialXDataProviderCollectionGeogrid_ElastoplasticNEps::StaticClassType()},
      {&TQvxGeogridMaterialX::StaticClassType(), mxsmtViscoelastic,
       &TMaterialXDataProviderCollectionGeogrid_Viscoelastic::StaticClassType()},
      {&TQvxPlateMaterialX::StaticClassType(), mxsmtElastic,
       &TMaterialXDataProviderCollectionPlate_Elastic::StaticClassType()},
      {&TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplastic,
       &TMaterialXDataProviderCollectionPlate_Elastoplastic::StaticClassType()},
      {&TQvxPlateMaterialX::StaticClassType(), mxsmtElastoplasticMK,
       &TMaterialXDataProviderCollectionPlate_ElastoplasticMK::StaticClassType()},
      {&TQvxCableMaterialX::StaticClassType(), mxsmtElastic,
       &TMaterialXDataProviderCollectionCable_Elastic::StaticClassType()},
      {&TQvxCableMaterialX::StaticClassType(), mxsmtElastoplastic,
       &TMaterialXDataProviderCollectionCable_Elastoplastic::StaticClassType()},
      {&TQvxDiscontinuityMaterialX::StaticClassType(), mxsmtMohrCoulomb,
       &TMaterialXDataProviderCollectionDiscontinuity_MC::StaticClassType()},
  };
  for (const TBinding& binding : bindings) {
    // The registry compares sub-identifiers, not material types, so the type is converted once
    // here and kept in the predicate.
    const TMaterialXSubIdentifier subIdentifier = TMaterialXSubIdentifier::Of(binding.MaterialType);
    // Registers a predicate together with the collection. The predicate captures the class pointer
    // and the sub-identifier by value, because the loop variable and the table are gone by the
    // time it may be called.
    TMaterialXDataProviderRegistry::RegisterDataProviderCollection(
        [materialClass = binding.MaterialClass, subIdentifier](const TQvxMaterialXClass* AMaterialClass,
                                                               const TMaterialXSubIdentifier& ASubIdentifier) {
          // The class is compared by address, so it must be exactly the listed class; a class
          // derived from it would need a binding of its own. Both conditions must hold, since
          // several bindings share a class and several share a material type.
          return AMaterialClass == materialClass && ASubIdentifier == subIdentifier;
        },
        binding.Collection);
  }
}

}  // namespace qvx
