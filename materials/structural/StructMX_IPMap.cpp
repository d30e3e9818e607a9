/*
 * Links each numbered slot of calculation data to the properties it depends on, separately for
 * each soil model or structural material type. Two constant tables hold the links.
 * RegisterSoilIPMap and RegisterStructuralIPMap walk them, turn the one-based index into a
 * zero-based one, drop unused name places and send one call per member of the row's set to
 * TMaterialXIPMapRegistry. DescribeIPMapRows renders the same tables as text and does not touch
 * the registry. Sets are bit masks whose bit positions are enum ordinals, and no changing state is
 * kept here.
 */
#include "materials/structural/StructMX_IPMap.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxBeamMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"

namespace qvx {

namespace structmx_ipmap {

// Ordinals run from 0 to 100. SetOf stops at this count, so a model with a higher ordinal would be
// dropped from every row unless this number grows with the enum.
constexpr int kModelCount = 101;

// A set of soil models usable in constant tables.
struct TModels {
  // Two words are needed because 101 models do not fit in 64 bits.
  std::uint64_t Low = 0;   // ordinals 0 to 63
  std::uint64_t High = 0;  // ordinals 64 to 100
  // Union, word by word; this is what lets a table row write LE | MC | HB.
  constexpr TModels operator|(TModels AOther) const { return {Low | AOther.Low, High | AOther.High}; }
  // Expects an ordinal from 0 to 127. Ordinal 70, for example, is looked up as bit 6 of High.
  constexpr bool Has(int AOrdinal) const {
    return AOrdinal < 64 ? ((Low >> AOrdinal) & 1u) != 0 : ((High >> (AOrdinal - 64)) & 1u) != 0;
  }
  // DescribeModels relies on this comparison to recognise All and AllButJR as whole sets.
  constexpr bool operator==(const TModels&) const = default;
};

// Gives a set with a single bit. Ordinal 3 becomes Low = 8, and ordinal 70 becomes High = 64
// because 70 - 64 = 6. The split is required: shifting a 64-bit value by 64 or more is undefined.
constexpr TModels Model(TMXSoil_MaterialModel AModel) {
  const int ordinal = static_cast<int>(AModel);
  return ordinal < 64 ? TModels{std::uint64_t{1} << ordinal, 0} : TModels{0, std::uint64_t{1} << (ordinal - 64)};
}

// Both ends are included, so Range(3, 5) sets bits 3, 4 and 5 and gives Low = 56. A first ordinal
// above the last gives the empty set. It goes by ordinals alone, so numbers between two models
// that have no model of their own are set as well.
constexpr TModels Range(int AFirst, int ALast) {
  TModels result;
  for (int ordinal = AFirst; ordinal <= ALast; ++ordinal)
    result = result | Model(static_cast<TMXSoil_MaterialModel>(ordinal));
  return result;
}

using enum TMXSoil_MaterialModel;
// Short names keep the table rows readable as unions. They live in structmx_ipmap so that they do
// not spill into qvx; the registering functions bring them in locally.
constexpr TModels LE = Model(mxsmmLinearElastic), MC = Model(mxsmmMohrCoulomb), HS = Model(mxsmmHardeningSoil),
                  HSS = Model(mxsmmHardeningSoilSmall), SS = Model(mxsmmSoftSoil), SSC = Model(mxsmmSoftSoilCreep),
                  JR = Model(mxsmmJointedRock), MCC = Model(mxsmmModifiedCamClay), NGI = Model(mxsmmNGIADP),
                  HB = Model(mxsmmHoekBrown), SOI = Model(mxsmmSOInviscid), SOV = Model(mxsmmSOViscid),
                  CON = Model(mxsmmConcrete), UBC = Model(mxsmmUBC3DQLM), UDC = Model(mxsmmUDCAMSimplified),
                  UD = Model(mxsmmUserDefined);
// Every model from Linear Elastic to User Defined, the unused placeholders included.
constexpr TModels All = Range(static_cast<int>(mxsmmLinearElastic), static_cast<int>(mxsmmUserDefined));
// Clears the one JR bit. Both words are masked, so it does not matter which of them holds that
// bit; the other word is combined with all ones and stays as it was.
constexpr TModels AllButJR = {All.Low & ~JR.Low, All.High & ~JR.High};

// Pairs a one-model set with the label used for it in the text form.
struct TNamedModels {
  std::string_view Name;
  TModels Models;
};
// Serves the text form only and has no effect on registration. Its order is the order of the
// labels in the output, whatever order a row uses. A model without an entry here, such as a
// placeholder, is still registered but does not show up in a list of labels.
constexpr TNamedModels kModelNames[] = {
    {"LE", LE},   {"MC", MC}, {"HS", HS},   {"HSS", HSS}, {"SS", SS},   {"SSC", SSC}, {"JR", JR},   {"MCC", MCC},
    {"NGI", NGI}, {"HB", HB}, {"SOI", SOI}, {"SOV", SOV}, {"CON", CON}, {"UBC", UBC}, {"UDC", UDC}, {"UD", UD}};

// Structural material types as bits of their ordinals.
constexpr TMXStructural_MaterialTypeSet Type(TMXStructural_MaterialType AType) {
  // The shift is done in unsigned int and then cast back to the set type. A type with ordinal 2
  // becomes the mask 4.
  return static_cast<TMXStructural_MaterialTypeSet>(1u << static_cast<int>(AType));
}
// In the rows below, an unquoted E is this material type, while a quoted "E" is a property name. A
// beam row can hold both, as in {"E"}, E | Ep.
constexpr TMXStructural_MaterialTypeSet E = Type(mxsmtElastic), Ep = Type(mxsmtElastoplastic),
                                        EpRes = Type(mxsmtElastoplasticWithResidualStrength),
                                        EpMK = Type(mxsmtElastoplasticMK), EpNEps = Type(mxsmtElastoplasticNEps),
                                        Ve = Type(mxsmtViscoelastic);
struct TNamedTypes {
  std::string_view Name;
  TMXStructural_MaterialTypeSet Types;
};
// As with the models, this order fixes the order in the text, and a type left out here would be
// missing from the description though still registered.
constexpr TNamedTypes kTypeNames[] = {{"E", E},       {"Ep", Ep},         {"EpRes", EpRes},
                                      {"EpMK", EpMK}, {"EpNEps", EpNEps}, {"Ve", Ve}};

using TNames = std::array<std::string_view, 7>;

// One soil link: the slot, the properties behind it and the models it holds for. Several rows may
// share a slot and split it by model. Index 2 of mxdpdtProlaysR reads "nu" for LE, MC and HB,
// "HSNuUr" for HS, HSS and MCC, and "nuNT" for JR. A model that no row of a slot names gets no
// link for it.
struct TSoilRow {
  TMX_DataProviderDataType DataType;
  int Index;  // 1 to 200
  // Holds up to seven names, which the row for index 118 uses in full; a row with more needs a
  // larger TNames. Places left over are empty views and are dropped by NamesOf.
  TNames Names;
  TModels Models;
};

// The values double as positions in kClassNames, so the order of the two must stay the same. A new
// kind also needs a case in ClassOf.
enum TClassKind { Anchor, Beam, EmbeddedBeam, Geogrid, Plate };
constexpr std::string_view kClassNames[] = {"Anchor", "Beam", "EmbeddedBeam", "Geogrid", "Plate"};

// Like TSoilRow, but with the kind of material in front, because five material classes share this
// table. Kind alone selects the class; DataType is passed on as it stands, so the two have to be
// chosen together.
struct TStructuralRow {
  TClassKind Kind;
  TMX_DataProviderDataType DataType;
  int Index;
  TNames Names;
  TMXStructural_MaterialTypeSet Types;
};

// clang-format off
constexpr TSoilRow kSoilRows[] = {
    {mxdpdtProlaysR, 1, {"GRef"}, AllButJR},
    {mxdpdtProlaysR, 1, {"GT"}, JR},
    {mxdpdtProlaysR, 2, {"nu"}, LE | MC | HB},
    {mxdpdtProlaysR, 2, {"HSNuUr"}, HS | HSS | MCC},
    {mxdpdtProlaysR, 2, {"SSNuUr"}, SS | SSC},
    {mxdpdtProlaysR, 2, {"SONuUr"}, SOI | SOV},
    {mxdpdtProlaysR, 2, {"nuNT"}, JR},
    {mxdpdtProlaysR, 3, {"phi"}, HS | HSS | SS | SSC | MCC},
    {mxdpdtProlaysR, 3, {"PhiInter"}, MCC | SOI | SOV},
    {mxdpdtProlaysR, 3, {"phi1"}, JR},
    {mxdpdtProlaysR, 4, {"cRef"}, HS | HSS | SS | SSC | MCC},
    {mxdpdtProlaysR, 4, {"CInter"}, MCC | SOI | SOV},
    {mxdpdtProlaysR, 4, {"c1"}, JR},
    {mxdpdtProlaysR, 4, {"sUARef"}, NGI},
    {mxdpdtProlaysR, 5, {"MCPsi"}, HS | HSS | SS | SSC | MCC},
    {mxdpdtProlaysR, 5, {"PsiInter"}, SOI | SOV},
    {mxdpdtProlaysR, 5, {"psi1"}, JR},
    {mxdpdtProlaysR, 6, {"VerticalRef"}, LE | MC | HS | HSS | NGI},
    {mxdpdtProlaysR, 7, {"sUAInc"}, NGI},
    {mxdpdtProlaysR, 7, {"cInc"}, MC | HS | HSS},
    {mxdpdtProlaysR, 8, {"PsiInter"}, MCC},
    {mxdpdtProlaysR, 9, {"gammaUnsat"}, All},
    {mxdpdtProlaysR, 11, {"PermHorizontalPrimary"}, All},
    {mxdpdtProlaysR, 12, {"PermHorizontalSecondary", "PermVertical"}, All},
    {mxdpdtProlaysR, 13, {"Rinter"}, All},
    {mxdpdtProlaysR, 14, {"PermHorizontalSecondary"}, All},
    {mxdpdtProlaysR, 16, {"StrengthFunction"}, HS | HSS | SS | SSC | MCC},
    {mxdpdtProlaysR, 16, {"TensionCutOff1", "TensileStrength1"}, JR},
    {mxdpdtProlaysR, 19, {"GInc"}, LE | MC | NGI},
    {mxdpdtProlaysR, 20, {"nInit"}, All},
    {mxdpdtProlaysR, 21, {"eMax"}, All},
    {mxdpdtProlaysR, 22, {"eMin"}, All},
    {mxdpdtProlaysR, 25, {"RayleighAlpha"}, All},
    {mxdpdtProlaysR, 26, {"RayleighBeta"}, All},
    {mxdpdtProlaysR, 27, {"cK"}, All},
    {mxdpdtProlaysR, 28, {"nuU"}, NGI},
    {mxdpdtProlaysR, 31, {"PowerM"}, HS | HSS},
    {mxdpdtProlaysR, 31, {"mi"}, HB},
    {mxdpdtProlaysR, 31, {"MCCMCsl"}, MCC},
    {mxdpdtProlaysR, 31, {"GURsUARatio"}, NGI},
    {mxdpdtProlaysR, 31, {"SSM"}, SS | SSC},
    {mxdpdtProlaysR, 31, {"SOMCsl"}, SOI | SOV},
    {mxdpdtProlaysR, 31, {"NumberOfPlanes"}, JR},
    {mxdpdtProlaysR, 32, {"mi"}, HB},
    {mxdpdtProlaysR, 32, {"lambdakappaRatio"}, MCC},
    {mxdpdtProlaysR, 32, {"sUCTxsUARatio"}, NGI},
    {mxdpdtProlaysR, 32, {"lambdaModifiedkappaModifiedRatio"}, SS | SSC | SOI | SOV},
    {mxdpdtProlaysR, 32, {"EN"}, JR},
    {mxdpdtProlaysR, 33, {"DeltaInter"}, HS | HSS},
    {mxdpdtProlaysR, 33, {"GSI"}, HB},
    {mxdpdtProlaysR, 33, {"nuTS"}, JR},
    {mxdpdtProlaysR, 34, {"PowerM"}, HS | HSS},
    {mxdpdtProlaysR, 34, {"GNT"}, JR},
    {mxdpdtProlaysR, 35, {"HSPRef"}, HS | HSS},
    {mxdpdtProlaysR, 35, {"SSSOPRef"}, SS | SSC | SOI | SOV},
    {mxdpdtProlaysR, 35, {"alpha11"}, JR},
    {mxdpdtProlaysR, 36, {"Disturbance"}, HB},
    {mxdpdtProlaysR, 36, {"MCCK0nc"}, MCC},
    {mxdpdtProlaysR, 36, {"sUDSSsUARatio"}, NGI},
    {mxdpdtProlaysR, 36, {"alpha21"}, JR},
    {mxdpdtProlaysR, 37, {"RF", "Use defaults"}, HS | HSS},
    {mxdpdtProlaysR, 37, {"sUPsUARatio"}, NGI},
    {mxdpdtProlaysR, 37, {"SSK0nc"}, SS | SSC},
    {mxdpdtProlaysR, 37, {"SOK0nc"}, SOI | SOV},
    {mxdpdtProlaysR, 37, {"c2"}, JR},
    {mxdpdtProlaysR, 38, {"EOedRef"}, HS | HSS},
    {mxdpdtProlaysR, 38, {"sigmaPsi"}, HB},
    {mxdpdtProlaysR, 38, {"kappa", "eInit"}, MCC},
    {mxdpdtProlaysR, 38, {"tau0sUARatio"}, NGI},
    {mxdpdtProlaysR, 38, {"kappaModified", "eInit"}, SS | SSC | SOI | SOV},
    {mxdpdtProlaysR, 38, {"phi2"}, JR},
    {mxdpdtProlaysR, 39, {"HSK0nc"}, HS | HSS},
    {mxdpdtProlaysR, 39, {"lambda", "eInit"}, MCC},
    {mxdpdtProlaysR, 39, {"eps1FCTx"}, NGI},
    {mxdpdtProlaysR, 39, {"lambdaModified", "eInit"}, SS | SSC | SOI | SOV},
    {mxdpdtProlaysR, 39, {"psi2"}, JR},
    {mxdpdtProlaysR, 40, {"E50Ref"}, HS | HSS},
    {mxdpdtProlaysR, 40, {"gammaFDSS"}, NGI},
    {mxdpdtProlaysR, 40, {"muModified"}, SSC},
    {mxdpdtProlaysR, 40, {"alpha12"}, JR},
    {mxdpdtProlaysR, 41, {"eps1FETx"}, NGI},
    {mxdpdtProlaysR, 41, {"alphaStar"}, SOV},
    {mxdpdtProlaysR, 41, {"alpha22"}, JR},
    {mxdpdtProlaysR, 42, {"E50Ref"}, HS | HSS},
    {mxdpdtProlaysR, 42, {"v0Dot"}, SOV},
    {mxdpdtProlaysR, 42, {"c3"}, JR},
    {mxdpdtProlaysR, 43, {"phi3"}, JR},
    {mxdpdtProlaysR, 44, {"psi3"}, JR},
    {mxdpdtProlaysR, 45, {"alpha13"}, JR},
    {mxdpdtProlaysR, 46, {"alpha23"}, JR},
    {mxdpdtProlaysR, 47, {"TensionCutOff2", "TensileStrength2"}, JR},
    {mxdpdtProlaysR, 48, {"TensionCutOff3", "TensileStrength3"}, JR},
    {mxdpdtProlaysR, 50, {"gamma07"}, HSS},
    {mxdpdtProlaysR, 91, {"RinterResidual"}, All},
    {mxdpdtProlaysR, 99, {"alphaBiot", "ExcessPorePressureDetermination"}, All},
    {mxdpdtProlaysR, 100, {"Kw", "ExcessPorePressureDetermination"}, All},
    {mxdpdtProlaysR, 101, {"K0Primary"}, All},
    {mxdpdtProlaysR, 102, {"K0Secondary"}, All},
    {mxdpdtProlaysR, 103, {"OCR"}, All},
    {mxdpdtProlaysR, 104, {"POP"}, All},
    {mxdpdtProlaysR, 105, {"K0Determination"}, All},
    {mxdpdtProlaysR, 110, {"GwPsiUnsat"}, All},
    {mxdpdtProlaysR, 111, {"SaturationSaturated"}, All},
    {mxdpdtProlaysR, 112, {"SaturationResidual"}, All},
    {mxdpdtProlaysR, 113, {"GenuchtenGa"}, All},
    {mxdpdtProlaysR, 114, {"GenuchtenGn"}, All},
    {mxdpdtProlaysR, 115, {"GenuchtenGl"}, All},
    {mxdpdtProlaysR, 117, {"GroundwaterClassificationType"}, All},
    {mxdpdtProlaysR, 118, {"GroundwaterClassificationType", "GroundwaterSoilClassStandard", "SubsoilTopsoil", "GroundwaterSoilClassUSDA", "GroundwaterSubSoilClassStaring", "GroundwaterTopSoilClassStaring", "SWCCFittingMethod"}, All},
    {mxdpdtProlaysR, 182, {"ThCs"}, All},
    {mxdpdtProlaysR, 183, {"ThLambdaS"}, All},
    {mxdpdtProlaysR, 184, {"rhoS"}, All},
    {mxdpdtProlaysR, 185, {"ThermalExpansionType", "ThAlphaSX"}, All},
    {mxdpdtProlaysR, 186, {"ThermalExpansionType", "ThAlphaSY"}, All},
    {mxdpdtProlaysR, 187, {"ThermalExpansionType", "ThAlphaSZ"}, All},
    {mxdpdtProlaysR, 188, {"Dv"}, All},
    {mxdpdtProlaysR, 189, {"fTv"}, All},
    {mxdpdtProlaysR, 190, {"Rthermal"}, All},
    {mxdpdtProlaysR, 191, {"ClayFraction"}, All},
    {mxdpdtProlaysR, 192, {"SiltFraction"}, All},
    {mxdpdtProlaysR, 193, {"SandFraction"}, All},
    {mxdpdtProlayDI, 1, {"DrainageType"}, All},
    {mxdpdtXVL_I, 1, {"UnfrozenWaterSaturationMethod", "PhaseChange"}, All},
    {mxdpdtXVL_R, 1, {"RinterResidual"}, All},
    {mxdpdtXVL_R, 2, {"GapClosure"}, All},
    {mxdpdtXVL_R, 3, {"CrossPermeability"}, All},
    {mxdpdtXVL_R, 4, {"HydraulicResistance"}, All},
    {mxdpdtXVL_R, 5, {"DrainageConductivity1"}, All},
    {mxdpdtXVL_R, 6, {"DrainageConductivity2"}, All},
    {mxdpdtXVL_R, 7, {"phiContact"}, All},
    {mxdpdtXVL_R, 8, {"CContact"}, All},
    {mxdpdtXVL_R, 13, {"InterfaceStiffnessDetermination"}, All},
    {mxdpdtXVL_R, 14, {"knInter"}, All},
    {mxdpdtXVL_R, 15, {"ksInter"}, All},
};

// Rows are grouped by kind. Within most kinds, rows for all its types come first and those for the
// stronger restrictions follow: for anchors "EA" holds for E, Ep and EpRes, "FMaxTens" for Ep and
// EpRes, and "FResTens" for EpRes alone. One property may feed several slots, as "AEffT" does for
// anchor indices 9, 10 and 11, and one slot may need several properties, as mxdpdtPlateMINDLIN_R 1
// does with "EA1", "StructNu" and "D2d". Index numbers count separately within each data type.
constexpr TStructuralRow kStructuralRows[] = {
    {Anchor, mxdpdtAnchorParametersR, 1, {"EA"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorParametersR, 3, {"LSpacing"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 1, {"MaterialType"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 5, {"Density"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 6, {"StructuralSpecificHeatCapacity"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 7, {"ThermalConductivity"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 8, {"ThermalExpansion"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 9, {"AEffT"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 10, {"AEffT"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 11, {"AEffT"}, E | Ep | EpRes},
    {Anchor, mxdpdtAnchorParametersR, 2, {"FMaxTens"}, Ep | EpRes},
    {Anchor, mxdpdtAnchorParametersR, 4, {"FMaxComp"}, Ep | EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 2, {"FResTens"}, EpRes},
    {Anchor, mxdpdtAnchorExtraValuesR, 3, {"FResComp"}, EpRes},
    {Beam, mxdpdtBeamBEAMXVL_R, 1, {"RayleighAlpha"}, E | Ep},
    {Beam, mxdpdtBeamBEAMXVL_R, 2, {"RayleighBeta"}, E | Ep},
    {Beam, mxdpdtBeamBEAMXVL_R, 3, {"MaterialType"}, E | Ep},
    {Beam, mxdpdtBeamBEAMXVL_R, 4, {"CrossSectionType"}, E | Ep},
    {Beam, mxdpdtBeamBEAMXVL_R, 5, {"Diameter", "Width"}, E | Ep},
    {Beam, mxdpdtBeamBEAMXVL_R, 6, {"Thickness", "Height"}, E | Ep},
    {Beam, mxdpdtBeamFSBEAMP_R, 1, {"E"}, E | Ep},
    {Beam, mxdpdtBeamFSBEAMP_R, 2, {"A"}, E | Ep},
    {Beam, mxdpdtBeamFSBEAMP_R, 3, {"I3"}, E | Ep},
    {Beam, mxdpdtBeamFSBEAMP_R, 4, {"I2"}, E | Ep},
    {Beam, mxdpdtBeamFSBEAMP_R, 7, {"Gamma"}, E | Ep},
    {Beam, mxdpdtBeamBEAMXVL_R, 7, {"YieldStress"}, Ep},
    {Beam, mxdpdtBeamBEAMXVL_R, 8, {"CriticalDirection"}, Ep},
    {Beam, mxdpdtBeamBEAMXVL_R, 9, {"W2", "W3"}, Ep},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPXVL_R, 1, {"MaterialType"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMN_I, 5, {"CrossSectionType"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMN_I, 10, {"AxialSkinResistance"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMN_I, 11, {"DefaultValues"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 1, {"E"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 2, {"Gamma"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 3, {"A"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 4, {"I"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 7, {"Diameter", "Width"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 8, {"Thickness"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 9, {"LSpacing"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 10, {"RayleighAlpha"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 11, {"RayleighBeta"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 12, {"TSkinStartMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 13, {"TSkinEndMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 14, {"FMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 15, {"TMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 19, {"AxialStiffnessFactor"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 20, {"LateralStiffnessFactor"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 21, {"BaseStiffnessFactor"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEXVL_R, 1, {"MaterialType"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEXVL_R, 2, {"LateralResistance"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEXVL_R, 3, {"TLatStartMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEXVL_R, 4, {"TLatEndMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEXVL_R, 7, {"MultiLinearAxialSkinResistance"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEXVL_R, 8, {"MultiLinearAxialSkinResistance"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEXVL_R, 9, {"MultiLinearLateralResistance"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEXVL_R, 10, {"MultiLinearLateralResistance"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_I, 8, {"MultiLinearAxialSkinResistance"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_I, 9, {"AxialSkinResistance"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 1, {"E"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 2, {"A"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 3, {"I2"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 4, {"I3"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 7, {"Gamma"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 8, {"TSkinStartMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 9, {"TSkinEndMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 10, {"FMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 11, {"TMax"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 12, {"CrossSectionType"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 13, {"RayleighAlpha"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPILP_R, 14, {"RayleighBeta"}, E | Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPXVL_R, 2, {"YieldStress"}, Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPXVL_R, 3, {"CriticalDirection"}, Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPXVL_R, 4, {"W2", "W3"}, Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 5, {"MpPerPile"}, Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamEMBEAMP_R, 6, {"NpPerPile"}, Ep | EpMK},
    {EmbeddedBeam, mxdpdtEmbeddedBeamFSEPXVL_R, 5, {"MkappaDiagram"}, EpMK},
    {Geogrid, mxdpdtGeogridExtraValuesR, 2, {"Density"}, E | Ep | EpNEps | Ve},
    {Geogrid, mxdpdtGeogridExtraValuesR, 3, {"StructuralSpecificHeatCapacity"}, E | Ep | EpNEps | Ve},
    {Geogrid, mxdpdtGeogridExtraValuesR, 4, {"ThLambdaS"}, E | Ep | EpNEps | Ve},
    {Geogrid, mxdpdtGeogridExtraValuesR, 5, {"ThermalExpansion"}, E | Ep | EpNEps | Ve},
    {Geogrid, mxdpdtGeogridExtraValuesR, 6, {"AEffT"}, E | Ep | EpNEps | Ve},
    {Geogrid, mxdpdtGeogridExtraValuesR, 7, {"MaterialType"}, E | Ep | EpNEps | Ve},
    {Geogrid, mxdpdtGeogridParametersR, 3, {"GA"}, E | Ep},
    {Geogrid, mxdpdtGeogridParametersR, 5, {"Np1"}, Ep | Ve},
    {Geogrid, mxdpdtGeogridParametersR, 6, {"Np2"}, Ep | Ve},
    {Geogrid, mxdpdtGeogridExtraValuesR, 8, {"N1eps1"}, EpNEps},
    {Geogrid, mxdpdtGeogridExtraValuesR, 9, {"N1eps1"}, EpNEps},
    {Geogrid, mxdpdtGeogridExtraValuesR, 10, {"N2eps2"}, EpNEps},
    {Geogrid, mxdpdtGeogridExtraValuesR, 11, {"N2eps2"}, EpNEps},
    {Geogrid, mxdpdtGeogridParametersR, 1, {"EA1"}, E | Ep | EpNEps},
    {Geogrid, mxdpdtGeogridParametersR, 2, {"EA2"}, E | Ep | EpNEps},
    {Geogrid, mxdpdtGeogridParametersR, 12, {"EA1Short"}, Ve},
    {Geogrid, mxdpdtGeogridParametersR, 13, {"EA2Short"}, Ve},
    {Geogrid, mxdpdtGeogridParametersR, 14, {"EA1Short"}, Ve},
    {Geogrid, mxdpdtGeogridParametersR, 15, {"EA1Long"}, Ve},
    {Geogrid, mxdpdtGeogridParametersR, 16, {"EA2Long"}, Ve},
    {Geogrid, mxdpdtGeogridParametersR, 17, {"RetardationTime"}, Ve},
    {Plate, mxdpdtPlateFSPLATP_R, 1, {"E1"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateFSPLATP_R, 2, {"E2"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateFSPLATP_R, 4, {"StructNu12"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateFSPLATP_R, 7, {"G12"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateFSPLATP_R, 8, {"G13"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateFSPLATP_R, 9, {"G23"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateFSPLATP_R, 10, {"D3d"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateFSPLATP_R, 11, {"Gamma"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateMINDLIN_R, 1, {"EA1", "StructNu", "D2d"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateMINDLIN_R, 2, {"StructNu"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateMINDLIN_R, 3, {"D2d"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateMINDLIN_R, 4, {"w"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateMINDLIN_R, 7, {"RayleighAlpha"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateMINDLIN_R, 8, {"RayleighBeta"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateMINDLIN_R, 9, {"EA2"}, E | Ep | EpMK},
    {Plate, mxdpdtPlatePLATXVL_R, 1, {"RayleighAlpha"}, E | Ep | EpMK},
    {Plate, mxdpdtPlatePLATXVL_R, 2, {"RayleighBeta"}, E | Ep | EpMK},
    {Plate, mxdpdtPlatePLATXVL_R, 3, {"PreventPunching"}, E | Ep | EpMK},
    {Plate, mxdpdtPlatePLATXVL_R, 4, {"Density"}, E | Ep | EpMK},
    {Plate, mxdpdtPlatePLATXVL_R, 6, {"StructuralSpecificHeatCapacity"}, E | Ep | EpMK},
    {Plate, mxdpdtPlatePLATXVL_R, 7, {"ThermalConductivity"}, E | Ep | EpMK},
    {Plate, mxdpdtPlatePLATXVL_R, 8, {"ThermalExpansion"}, E | Ep | EpMK},
    {Plate, mxdpdtPlateMINDLIN_R, 5, {"MP"}, Ep},
    {Plate, mxdpdtPlateMINDLIN_R, 6, {"Np1"}, Ep},
    {Plate, mxdpdtPlateMINDLIN_R, 10, {"Np2"}, Ep},
    {Plate, mxdpdtPlatePLATXVL_R, 12, {"YieldStress11"}, Ep},
    {Plate, mxdpdtPlatePLATXVL_R, 13, {"YieldStress22"}, Ep},
    {Plate, mxdpdtPlatePLATXVL_R, 14, {"W11"}, Ep},
    {Plate, mxdpdtPlatePLATXVL_R, 15, {"W22"}, Ep},
    {Plate, mxdpdtPlatePLATXVL_R, 10, {"MkappaDiagram"}, EpMK},
    {Plate, mxdpdtPlatePLATXVL_R, 11, {"MkappaDiagram"}, EpMK},
};
// clang-format on

TIPNameArray NamesOf(const TNames& ANames) {
  // Copies the used names into a growable list in row order, skipping the empty places. The row
  // for index 12 with "PermHorizontalSecondary" and "PermVertical" yields two entries, not seven.
  TIPNameArray result;
  for (std::string_view name : ANames)
    if (!name.empty()) result.emplace_back(name);
  return result;
}

// The tables count from 1, while the index type counts from 0, so table index 118 becomes 117. An
// index of 0 in a row would turn into -1, which is why rows start at 1.
TMX_DataProviderIndex IndexOf(int AIndex) { return static_cast<TMX_DataProviderIndex>(AIndex - 1); }

// Turns the two-word constant into the set type that RegisterSoilIPDependencies takes, one ordinal
// at a time. Bit positions are the same in both, so no translation table is needed.
TMXSoil_MaterialModelSet SetOf(TModels AModels) {
  TMXSoil_MaterialModelSet result;
  for (int ordinal = 0; ordinal < kModelCount; ++ordinal)
    if (AModels.Has(ordinal)) result.set(static_cast<std::size_t>(ordinal));
  return result;
}

// Returns a pointer to the class object of the kind; nothing is created, and the caller does not
// own it.
const TQvxMaterialXClass* ClassOf(TClassKind AKind) {
  // All five kinds have a case and there is no default, so a compiler that checks enum switches
  // can report a kind added without one.
  switch (AKind) {
    case Anchor: return &TQvxAnchorMaterialX::StaticClassType();
    case Beam: return &TQvxBeamMaterialX::StaticClassType();
    case EmbeddedBeam: return &TQvxEmbeddedBeamMaterialX::StaticClassType();
    case Geogrid: return &TQvxGeogridMaterialX::StaticClassType();
    case Plate: return &TQvxPlateMaterialX::StaticClassType();
  }
  // Reached only by a value outside the enum, which no table row holds.
  return nullptr;
}

std::string Joined(const TIPNameArray& AParts) {
  std::string result;
  // The separator goes in front of a part once the result has text, so three parts give "LE, MC,
  // HB" with no comma at either end. An empty list gives an empty string.
  for (const std::string& part : AParts) result += (result.empty() ? "" : ", ") + part;
  return result;
}

std::string DescribeModels(TModels AModels) {
  // The two broad sets are compared as a whole before any listing. Without this, a row for All
  // would print sixteen labels and say nothing of the placeholders it also covers.
  if (AModels == All) return "all";
  if (AModels == AllButJR) return "all but JR";
  TIPNameArray names;
  // Each entry holds a single bit, so a non-zero overlap in either word means that the model is in
  // the set. SS | SSC | SOI | SOV becomes "SS, SSC, SOI, SOV".
  for (const TNamedModels& named : kModelNames)
    if ((AModels.Low & named.Models.Low) || (AModels.High & named.Models.High)) names.emplace_back(named.Name);
  return Joined(names);
}

// Works like DescribeModels but has no short form for a full set, since the types that count as
// complete differ between kinds. Ep | Ve, used for geogrid "Np1", becomes "Ep, Ve".
std::string DescribeTypes(TMXStructural_MaterialTypeSet ATypes) {
  TIPNameArray names;
  for (const TNamedTypes& named : kTypeNames)
    if (ATypes & named.Types) names.emplace_back(named.Name);
  return Joined(names);
}

}  // namespace structmx_ipmap

// Expects a zero-based index, as IndexOf returns it. The names are passed on unchanged for every
// model in the set, and an empty set registers nothing.
void RegisterSoilIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                const TIPNameArray& ANames, const TMXSoil_MaterialModelSet& AModels) {
  // The registry is keyed by one model at a time, so a set has to be split into single calls: LE |
  // MC | HB makes three. A row for All makes one for each ordinal in its range, placeholders
  // included.
  for (std::size_t ordinal = 0; ordinal < AModels.size(); ++ordinal)
    if (AModels.test(ordinal))
      TMaterialXIPMapRegistry::RegisterIPDependencies(
          &TQvxSoilMaterialX::StaticClassType(),
          TMaterialXSubIdentifier::Of(static_cast<TMXSoil_MaterialModel>(ordinal)), ADataType, AIndex, ANames);
}

// The structural counterpart, with the material class as a parameter because each structural kind
// has its own. The index is zero-based here too, and an empty type set registers nothing.
void RegisterStructuralIPDependencies(const TQvxMaterialXClass* AMaterialClass, TMX_DataProviderDataType ADataType,
                                      TMX_DataProviderIndex AIndex, const TIPNameArray& ANames,
                                      TMXStructural_MaterialTypeSet ATypes) {
  // Tests the eight lowest bits, one per type ordinal. A material type with ordinal 8 or above
  // would be passed over, so the bound has to grow with the enum.
  for (int ordinal = 0; ordinal < 8; ++ordinal)
    if ((ATypes >> ordinal) & 1u)
      TMaterialXIPMapRegistry::RegisterIPDependencies(
          AMaterialClass, TMaterialXSubIdentifier::Of(static_cast<TMXStructural_MaterialType>(ordinal)), ADataType,
          AIndex, ANames);
}

// This function and the four after it differ only in the material class they fix. They pass the
// index on as given, so callers must supply it zero-based and not as the tables write it.
void RegisterAnchorIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                  const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes) {
  RegisterStructuralIPDependencies(&TQvxAnchorMaterialX::StaticClassType(), ADataType, AIndex, ANames, ATypes);
}
void RegisterBeamIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes) {
  RegisterStructuralIPDependencies(&TQvxBeamMaterialX::StaticClassType(), ADataType, AIndex, ANames, ATypes);
}
void RegisterEmbeddedBeamIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                        const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes) {
  RegisterStructuralIPDependencies(&TQvxEmbeddedBeamMaterialX::StaticClassType(), ADataType, AIndex, ANames, ATypes);
}
void RegisterGeogridIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                   const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes) {
  RegisterStructuralIPDependencies(&TQvxGeogridMaterialX::StaticClassType(), ADataType, AIndex, ANames, ATypes);
}
void RegisterPlateIPDependencies(TMX_DataProviderDataType ADataType, TMX_DataProviderIndex AIndex,
                                 const TIPNameArray& ANames, TMXStructural_MaterialTypeSet ATypes) {
  RegisterStructuralIPDependencies(&TQvxPlateMaterialX::StaticClassType(), ADataType, AIndex, ANames, ATypes);
}

// Sends the soil table to the registry in row order. It keeps no record of having run, so a second
// call repeats every registration.
void RegisterSoilIPMap() {
  using namespace structmx_ipmap;
  // For the row with index 2, "nu" and LE | MC | HB, this passes index 1, one name and a set of
  // three models, which leads to three registry calls. MCC stands in both the "phi" and the
  // "PhiInter" row of index 3, so it is registered once for each, "phi" first.
  for (const TSoilRow& row : kSoilRows)
    RegisterSoilIPDependencies(row.DataType, IndexOf(row.Index), NamesOf(row.Names), SetOf(row.Models));
}

// Does the same for the five structural kinds in one pass. It goes straight to the general
// function, because the class is known only from each row's Kind.
void RegisterStructuralIPMap() {
  using namespace structmx_ipmap;
  // The beam row with index 5, "Diameter" and "Width" and E | Ep passes index 4 and both names,
  // and ends in two registry calls, one for each type. The type set needs no conversion, as the
  // table already stores it in its final form.
  for (const TStructuralRow& row : kStructuralRows)
    RegisterStructuralIPDependencies(ClassOf(row.Kind), row.DataType, IndexOf(row.Index), NamesOf(row.Names),
                                     row.Types);
}

// Gives one line per table row, soil rows first and then structural ones, each in table order. It
// reads the tables and not the registry, so the result is the same whether or not the map has been
// registered.
std::vector<std::string> DescribeIPMapRows() {
  using namespace structmx_ipmap;
  std::vector<std::string> lines;
  // The index is printed as the table has it, counted from 1. The first row ends in "1 GRef | all
  // but JR".
  for (const TSoilRow& row : kSoilRows)
    lines.push_back("soil " + DataTypeIdentifier(row.DataType) + " " + std::to_string(row.Index) + " " +
                    Joined(NamesOf(row.Names)) + " | " + DescribeModels(row.Models));
  // The kind serves as a position in kClassNames, and its label is made a std::string so that the
  // pieces after it can be appended with +. The first anchor row starts with "Anchor" and ends in
  // "1 EA | E, Ep, EpRes".
  for (const TStructuralRow& row : kStructuralRows)
    lines.push_back(std::string(kClassNames[row.Kind]) + " " + DataTypeIdentifier(row.DataType) + " " +
                    std::to_string(row.Index) + " " + Joined(NamesOf(row.Names)) + " | " + DescribeTypes(row.Types));
  return lines;
}

}  // namespace qvx
