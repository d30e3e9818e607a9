// The vocabulary the whole data model shares: the contour types (every result
// quantity) with their identifier texts, captions, report-column names, quantity
// kinds and parent vectors; the predicates that group contour types; the structure
// types, model components, call types, scale groups and the other data-model
// enumerations with their identifier and name tables; a few records and method
// types declared with them.
//
// Identifier texts are the stable external names (text commands, settings and view
// files, data-provider requests) and are constant. Display names and captions are
// empty until InitializeGlobalDataModelTexts fills them, once, in the user-interface
// language active at that moment; they are read-only afterwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/QuantityTypeDataModel.h"
#include "core/QvxPoint.h"
#include "runtime/Enum.h"

namespace qvx {

// A read-only table with one entry per value of an enumeration. An index outside
// the enumeration (a value cast from bad input) reads a default-constructed entry.
template <class E, class T, std::size_t N>
class TEnumIndexedTable {
public:
  static constexpr std::size_t Count = N;

  constexpr const T& operator[](E AValue) const { return operator[](static_cast<std::size_t>(AValue)); }
  constexpr const T& operator[](std::size_t AIndex) const { return FItems[AIndex < N ? AIndex : N]; }
  static constexpr std::size_t size() { return N; }
  constexpr auto begin() const { return FItems.begin(); }
  constexpr auto end() const { return FItems.begin() + N; }

  // For the code that fills the table.
  constexpr void Put(std::size_t AIndex, T AItem) {
    if (AIndex < N) FItems[AIndex] = std::move(AItem);
  }

private:
  std::array<T, N + 1> FItems{};  // the last entry answers out-of-range indices
};

template <QvxEnum E, class T>
using TEnumTable = TEnumIndexedTable<E, T, EnumCount<E>()>;

// ---------------------------------------------------------------------------
// Contour types

inline constexpr std::size_t ContourTypeCount = 754;

// Every result quantity the viewer can fetch, plot, tabulate or put on a curve
// axis; 16 bits in records and keys. The enumeration deliberately carries no name
// table: it is named to the outside by ContourTypeIdentifiers, and the names that
// text conversions print are declared at start-up by the result data providers.
#define QVX_CONTOUR_TYPE(AOrdinal, AName, ...) AName,
enum class TContourType : std::uint16_t {
#include "project/GlobalDataModelContourTypes.inc"
};
#undef QVX_CONTOUR_TYPE

using TContourTypeArray = std::vector<TContourType>;
template <class T>
using TContourTypeTable = TEnumIndexedTable<TContourType, T, ContourTypeCount>;
using TContourTypeSet = EnumSet<TContourType, ContourTypeCount>;

// Fills, on its first call only, the captions, report-column names and the name
// tables of the other data-model enumerations, translated into the user-interface
// language active at that moment. Later calls change nothing. Thread-safe.
void InitializeGlobalDataModelTexts();

// The contour type whose identifier text equals AText. Texts are compared without
// regard to ASCII letter case, except that an exact match wins over one that
// differs in case only ("ctQx" is the flow component, "ctqx" a line-load
// component); among equal matches the highest ordinal wins. An empty or unknown
// text gives ctNone.
TContourType ContourTypeFromIdentifier(std::string_view AText);
// The vector or tensor quantity a component belongs to; ctUndefined for none.
TContourType GetParentVectorContourType(TContourType AContourType);

// Identifier texts (constant; empty for the 18 vacant ordinals).
const TContourTypeTable<std::string_view>& ContourTypeIdentifiers();
// Captions and report-column names (empty until InitializeGlobalDataModelTexts).
const TContourTypeTable<std::string>& ContourTypeCaptions();
const TContourTypeTable<std::string>& ContourTypeReportNames();
// Quantity kinds (constant).
const TContourTypeTable<TQuantityType_DataModel>& ContourTypeQuantityKinds();
// Parent vector or tensor types (constant; ctUndefined for none).
const TContourTypeTable<TContourType>& ParentVectorContourTypes();

// ---------------------------------------------------------------------------
// Contour-type predicates: memberships of fixed sets of ordinals, or of a quantity kind.

bool IsDisplacementContourType(TContourType AContourType);
bool IsAnyDisplacementContourType(TContourType AContourType);
bool IsContourTypeHiddenIn2DTables(TContourType AContourType);
bool IsContourTypeIgnoredIn2DResultTypes(TContourType AContourType);
bool IsContourTypeHiddenIn3DTables(TContourType AContourType);
// The contour types not offered as result types in 2D models (the third
// coordinate and components, the linear- and plane-structure forces, ...) and
// in 3D models (the 2D structure forces and other 2D-only quantities), in
// ordinal order.
const TContourTypeArray& ContourTypesNotIn2D();
const TContourTypeArray& ContourTypesNotIn3D();
bool IsAxisymmetricHoopContourType(TContourType AContourType);
bool IsPerElementContourType(TContourType AContourType);
bool IsMeshQualityContourType(TContourType AContourType);
bool IsCrossSectionContourType(TContourType AContourType);
bool IsNodalValueContourType(TContourType AContourType);
// The contour types that structure nodes carry.
bool IsStructureNodeContourType(TContourType AContourType);
bool IsGroundwaterContourType(TContourType AContourType);
bool IsHydraulicGradientContourType(TContourType AContourType);
bool IsFluxContourType(TContourType AContourType);
bool IsFlowVectorContourType(TContourType AContourType);
// The flow quantities whose integral over a cross section is a discharge: the
// groundwater flow, excess-pore-pressure flow, thermal-flux and vapour-flux
// families, the normal and line flows and the hydraulic gradient.
bool IsFlowContourType(TContourType AContourType);
bool IsWaterFlowContourType(TContourType AContourType);
bool IsHeatOrVapourFluxContourType(TContourType AContourType);
bool IsThermalFluxContourType(TContourType AContourType);
bool IsVapourFluxContourType(TContourType AContourType);
bool IsPlasticPointContourType(TContourType AContourType);
bool IsPlasticPointHistoryContourType(TContourType AContourType);
bool IsPlasticPointPlotContourType(TContourType AContourType);
bool IsPrincipalDirectionContourType(TContourType AContourType);
bool IsTotalMinimumContourType(TContourType AContourType);
bool IsEnvelopeContourType(TContourType AContourType);
bool IsDisplacementCurveContourType(TContourType AContourType);
bool IsVelocityCurveContourType(TContourType AContourType);
bool IsAccelerationCurveContourType(TContourType AContourType);
bool IsVelocityOrAccelerationCurveContourType(TContourType AContourType);
bool IsStrainCurveContourType(TContourType AContourType);
bool IsStressCurveContourType(TContourType AContourType);
bool IsMaterialStateCurveContourType(TContourType AContourType);
bool IsPorePressureCurveContourType(TContourType AContourType);
bool IsFlowCurveContourType(TContourType AContourType);
bool IsStructuralForceCurveContourType(TContourType AContourType);
bool IsInterfaceCurveContourType(TContourType AContourType);
bool IsRigidBodyContourType(TContourType AContourType);
bool IsLoadVariantContourType(TContourType AContourType);
// False only for the connectivity types ctCUx to ctCUtot.
bool IsNotConnectivityContourType(TContourType AContourType);
// False only for the magnitudes of the displacement, velocity, acceleration and
// relative interface displacement vectors, and for the connectivity types.
bool IsNotVectorTotalContourType(TContourType AContourType);
bool IsSumPhaseDisplacementContourType(TContourType AContourType);

bool IsStressContourType(TContourType AContourType);
bool IsForceContourType(TContourType AContourType);
bool IsLinearForceContourType(TContourType AContourType);
bool IsPlaneMomentContourType(TContourType AContourType);
// The contour types whose values the result filter filters.
bool IsFilterableResultContourType(TContourType AContourType);

// Fixed legend limits: true with the limit in AValue when the contour type has
// one; otherwise false with AValue 0.
bool GetContourTypeFixedMinimum(TContourType AContourType, double& AValue);
bool GetContourTypeFixedMaximum(TContourType AContourType, double& AValue);

// Column of the extreme-value buffer for the minima and maxima of a vector
// (x, y, z minimum 0-2, x, y, z maximum 3-5, magnitude maximum 6); 255 for a
// magnitude minimum; 254 for every other contour type.
std::uint8_t ExtremeContourTypeColumn(TContourType AContourType);

// ---------------------------------------------------------------------------
// Structure types, model components and the other data-model enumerations

// clang-format off
#define QVX_SOIL_MODEL_TYPE(X)                                                                                    \
  X(smNone) X(smLinearElastic) X(smMohrCoulomb) X(smHardeningSoil) X(smHSSmall) X(smSoftSoil) X(smSoftSoilCreep) \
  X(smJointedRock) X(smModifiedCamClay) X(smUserDefined) X(smAnisotropicShearStrength) X(smHoekBrown)            \
  X(smSekiguchiOhta) X(smSekiguchiOhtaEVP) X(smConcrete) X(smUBC3DPLM)
// clang-format on
QVX_ENUM(TSoilModelType, std::uint8_t, QVX_SOIL_MODEL_TYPE)
#undef QVX_SOIL_MODEL_TYPE
using TSoilModelTypeSet = EnumSet<TSoilModelType>;

// The enumerator names are the identifier texts.
// clang-format off
#define QVX_CROSS_SECTION_TYPE(X) X(cstNone) X(cstHorizontal) X(cstVertical) X(cstFree) X(cst2D) X(cst3DLine)
// clang-format on
QVX_ENUM(TCrossSectionType, std::uint8_t, QVX_CROSS_SECTION_TYPE)
using TCrossSectionSet = EnumSet<TCrossSectionType>;

// clang-format off
#define QVX_SOIL_ELEM_TYPE(X)                                                                                     \
  X(set3DTetra10Nodes) X(set3DPrism15Nodes) X(set3DTetra4Nodes) X(set2DTriangle3Nodes) X(set2DTriangle6Nodes)    \
  X(set2DTriangle15Nodes)
// clang-format on
QVX_ENUM(TSoilElemType, std::uint8_t, QVX_SOIL_ELEM_TYPE)

// Columns: value, English name (translated).
// clang-format off
#define QVX_ANALYSIS_TYPE(X) X(atPlaneStrain, "Plane strain") X(atAxisymmetric, "Axisymmetric") X(atUndefined, "")
// clang-format on
QVX_ENUM(TAnalysisType, std::uint8_t, QVX_ANALYSIS_TYPE)

// clang-format off
#define QVX_CALCULATION_MODE(X) X(cmClassic) X(cmAdvanced) X(cmFlow)
// clang-format on
QVX_ENUM(TCalculationMode, std::uint8_t, QVX_CALCULATION_MODE)

// Columns: value, name (not translated).
// clang-format off
#define QVX_CALCULATION_TYPE(X)                                                                                   \
  X(calUndefined, "") X(calInitial, "Initial stage calculation") X(calUpdatedMesh, "Updated mesh calculation")   \
  X(calElastic, "Elastic calculation") X(calPlastic, "Plastic calculation")                                      \
  X(calConsolidation, "Consolidation calculation") X(calViscous, "Viscous calculation")                         \
  X(calGroundwater, "Groundwater calculation") X(calDynamic, "Dynamic calculation")                              \
  X(calCoupled, "Coupled analysis") X(calTransient, "Transient") X(calSteadyState, "Steady state")
// clang-format on
QVX_ENUM(TCalculationType, std::uint8_t, QVX_CALCULATION_TYPE)

// clang-format off
#define QVX_TESTABLE_CALCULATION_TYPE(X)                                                                          \
  X(tctOther) X(tct2DDynamics) X(tct2DFlow) X(tct2DAdvancedTPP) X(tct2DClassic) X(tct2DClassicEPP) X(tct2DAdvanced)
// clang-format on
QVX_ENUM(TTestableCalculationType, std::uint8_t, QVX_TESTABLE_CALCULATION_TYPE)
using TTestableCalculationTypeSet = EnumSet<TTestableCalculationType>;

// clang-format off
#define QVX_CURVE_POINT_TYPE(X) X(cptNode) X(cptStressPoint) X(cptMaterialPoint)
// clang-format on
QVX_ENUM(TCurvePointType, std::uint8_t, QVX_CURVE_POINT_TYPE)

// The kind of point or element a value belongs to.
// clang-format off
#define QVX_NSPMP_TYPE(X)                                                                                         \
  X(nspmpNode) X(nspmpStressPoint) X(nspmpStructureNode) X(nspmpStructureStressPoint) X(nspmpSoilElement)        \
  X(nspmpStructureElement) X(nspmpSoilMaterialPoint) X(nspmpStructureMaterialPoint)
// clang-format on
QVX_ENUM(TNSPMPType, std::uint8_t, QVX_NSPMP_TYPE)
using TNSPMPTypeSet = EnumSet<TNSPMPType>;

// clang-format off
#define QVX_CURVE_POINT_CALC_ORIGIN(X) X(cpcoPreCalc) X(cpcoPostCalc)
// clang-format on
QVX_ENUM(TCurvePointCalcOrigin, std::uint8_t, QVX_CURVE_POINT_CALC_ORIGIN)

// clang-format off
#define QVX_TABLE_DATA_TYPE(X)                                                                                    \
  X(tdtUndefined) X(tdElementNodes) X(tdElementStressPoints) X(tdStructureNodes) X(tdStructureStressPoints)      \
  X(tdSoilElements) X(tdStructureElements) X(tdSoilMaterialPoints) X(tdStructureMaterialPoints)
// clang-format on
QVX_ENUM(TTableDataType, std::uint8_t, QVX_TABLE_DATA_TYPE)

// Kinds of structures (8 bits wherever kept). Columns: value, identifier text,
// name (not translated), valid in 2D projects, valid in 3D projects. The two
// fixity types have neither text.
// clang-format off
#define QVX_STRUCTURE_TYPE(X)                                                      \
  X(fsNone, "fsNone", "None", 1, 1)                                                \
  X(fsSoil, "fsSoil", "Soil", 1, 1)                                                \
  X(fsBeam, "fsBeam", "Beam", 0, 1)                                                \
  X(fsPlate, "fsPlate", "Plate", 0, 1)                                             \
  X(fsPlate2D, "fsPlate2D", "Plate", 1, 0)                                         \
  X(fsWall, "fsWall", "Wall", 1, 1)                                                \
  X(fsInterface, "fsInterface", "Interface", 1, 1)                                 \
  X(fsGeoGrid, "fsGeogrid", "Geogrid", 0, 1)                                       \
  X(fsDistLoad, "fsSurfaceLoad", "Surface load", 0, 1)                             \
  X(fsLineLoad, "fsLineLoad", "Line load", 1, 1)                                   \
  X(fsPointLoad, "fsPointLoad", "Point load", 1, 1)                                \
  X(fsPointSupport, "fsFixedEndAnchor", "Fixed-end anchor", 0, 1)                  \
  X(fsWDistLoad, "fsWaterLoad", "Water load", 1, 1)                                \
  X(fsPrediscDispl, "fsPrescribedDisplacement", "Prescribed displacements", 1, 1) \
  X(fsWell, "fsWell", "Well", 1, 1)                                                \
  X(fsDrain, "fsLineDrain", "Drain", 1, 1)                                         \
  X(fsHeatpipe, "fsHeatpipe", "Heat pipe", 1, 1)                                   \
  X(fsEmbeddedPile, "fsEmbeddedBeam", "Embedded beam", 0, 1)                       \
  X(fsVolumePile, "fsVolumePile", "Volume pile", 1, 1)                             \
  X(fsFixedAnchor, "fsFixedEndAnchor2D", "Fixed-end anchor", 1, 0)                 \
  X(fsNodeToNodeAnchor, "fsNodeToNodeAnchor", "Node-to-node anchor", 1, 1)         \
  X(fsAnchorGroutBody, "fsAnchorGroutBody", "Grout body", 1, 1)                    \
  X(fsFloor, "fsFloor", "Floor", 1, 1)                                             \
  X(fsGeoGrid2D, "fsGeogrid2D", "Geogrid", 1, 0)                                   \
  X(fsHingePoint, "fsConnection", "Connection", 1, 1)                              \
  X(fsSurfaceDrain, "fsSurfaceDrain", "Drain", 0, 1)                               \
  X(fsEmbeddedPileRow, "fsEmbeddedBeam", "Embedded beam", 1, 0)                    \
  X(fsRigidBody, "fsRigidBody", "Rigid body", 0, 1)                                \
  X(fsAddedMass, "fsAddedMass", "Added mass", 1, 1)                                \
  X(fsDiscontinuity2D, "fsDiscontinuity2D", "Discontinuity", 1, 0)                 \
  X(fsDiscontinuity3D, "fsDiscontinuity", "Discontinuity", 0, 1)                   \
  X(fsCable2D, "fsCable2D", "Cable", 1, 0)                                         \
  X(fsNodeFixity, "", "", 1, 1)                                                    \
  X(fsNodeRotationFixity, "", "", 1, 1)                                            \
  X(fsCable3D, "fsCable", "Cable", 0, 1)
// clang-format on
QVX_ENUM(TStructureType, std::uint8_t, QVX_STRUCTURE_TYPE)
using TStructureTypeSet = EnumSet<TStructureType>;

// The model components a plot or a structures table can show. Columns: value,
// identifier text (the name under which component sets are stored in settings
// files; empty for the components that have none), English name (translated),
// structure type in 3D, structure type in 2D.
// clang-format off
#define QVX_MODEL_COMPONENT_TYPE(X)                                                                     \
  X(esNone, "esNone", "None", fsNone, fsNone)                                                           \
  X(esPhreaticSurface, "esPhreaticSurface", "Phreatic surface", fsNone, fsNone)                         \
  X(esModelSurface, "esModelSurface", "Model surface", fsNone, fsNone)                                  \
  X(esSoil_Triangle_2D, "esSoil_Triangle_2D", "Soil", fsSoil, fsSoil)                                   \
  X(esSoil_Tr_Front, "esSoil_Tr_Front", "Soil", fsSoil, fsSoil)                                         \
  X(esSoil_Tr_Rear, "esSoil_Tr_Rear", "Soil", fsSoil, fsSoil)                                           \
  X(esSoil_Rect_SideA, "esSoil_Rect_SideA", "Soil", fsSoil, fsSoil)                                     \
  X(esSoil_Rect_SideB, "esSoil_Rect_SideB", "Soil", fsSoil, fsSoil)                                     \
  X(esSoil_Rect_SideC, "esSoil_Rect_SideC", "Soil", fsSoil, fsSoil)                                     \
  X(esSoil_TSide_1, "esSoil_TSide_1", "Soil", fsSoil, fsSoil)                                           \
  X(esSoil_TSide_2, "esSoil_TSide_2", "Soil", fsSoil, fsSoil)                                           \
  X(esSoil_TSide_3, "esSoil_TSide_3", "Soil", fsSoil, fsSoil)                                           \
  X(esSoil_TSide_4, "esSoil_TSide_4", "Soil", fsSoil, fsSoil)                                           \
  X(esDistWaterLoad, "esDistWaterLoad", "Water load", fsNone, fsNone)                                   \
  X(esDistLoad, "esDistLoad", "Surface load", fsDistLoad, fsDistLoad)                                   \
  X(esLineLoad, "esLineLoad", "Line load", fsLineLoad, fsLineLoad)                                      \
  X(esPointLoad, "esPointLoad", "Point load", fsPointLoad, fsPointLoad)                                 \
  X(esBeam, "esBeam", "Beam", fsBeam, fsBeam)                                                           \
  X(esWall, "", "", fsWall, fsWall)                                                                     \
  X(esPlate, "esPlate", "Plate", fsPlate, fsPlate2D)                                                    \
  X(esPointSupport, "esPointSupport", "Fixed-end anchor", fsPointSupport, fsPointSupport)               \
  X(esInterface, "esInterface", "Interface", fsInterface, fsInterface)                                  \
  X(esGeoGrid, "esGeoGrid", "Geogrid", fsGeoGrid, fsGeoGrid2D)                                          \
  X(esHeatpipe, "esHeatpipe", "Heat pipe", fsNone, fsNone)                                              \
  X(esEmbeddedPile, "esEmbeddedPile", "Embedded beam", fsEmbeddedPile, fsEmbeddedPile)                  \
  X(esVolumePile, "esVolumePile", "Volume pile", fsVolumePile, fsVolumePile)                            \
  X(esFixedNodeAnchor, "esFixedNodeAnchor", "Fixed-end anchor", fsFixedAnchor, fsFixedAnchor)           \
  X(esNodeToNodeAnchor, "esNodeToNodeAnchor", "Node-to-node anchor", fsNodeToNodeAnchor, fsNodeToNodeAnchor) \
  X(esAnchorGroutBody, "esAnchorGroutBody", "Grout body", fsAnchorGroutBody, fsAnchorGroutBody)         \
  X(esNode, "esNode", "Node", fsNone, fsNone)                                                           \
  X(esStressPoint, "esStressPoint", "Stress point", fsNone, fsNone)                                     \
  X(esDrain, "esDrain", "Drain", fsDrain, fsDrain)                                                      \
  X(esWell, "esWell", "Well", fsWell, fsWell)                                                           \
  X(esUnused33, "", "", fsNone, fsNone)                                                                 \
  X(esPrescribedDispl, "esPrescribedDispl", "Prescribed displacements", fsNone, fsNone)                 \
  X(esClusterBorder, "esClusterBorder", "Cluster border", fsNone, fsNone)                               \
  X(esHingePoint, "esHingePoint", "Hinge point", fsHingePoint, fsHingePoint)                            \
  X(esEmbeddedPileRow, "esEmbeddedPileRow", "Embedded beam", fsNone, fsEmbeddedPileRow)                 \
  X(esGenericLink, "", "", fsNone, fsNone)                                                              \
  X(esUnused39, "", "", fsNone, fsNone)                                                                 \
  X(esAddedMass, "esAddedMass", "Added mass", fsAddedMass, fsAddedMass)                                 \
  X(esDiscontinuity2D, "", "Discontinuity", fsNone, fsDiscontinuity2D)                                  \
  X(esDiscontinuity3D, "", "Discontinuity", fsDiscontinuity3D, fsNone)                                  \
  X(esCable2D, "esCable2D", "Cable", fsNone, fsCable2D)                                                 \
  X(esNodeFixity, "", "", fsNodeFixity, fsNodeFixity)                                                   \
  X(esNodeRotationFixity, "", "", fsNodeRotationFixity, fsNodeRotationFixity)                           \
  X(esCable3D, "esCable3D", "Cable", fsCable3D, fsNone)
// clang-format on
QVX_ENUM(TModelComponentType, std::uint8_t, QVX_MODEL_COMPONENT_TYPE)
// Held in 64 bits; a component number above 46 is never a member.
using TModelComponentSet = EnumSet<TModelComponentType>;

// The model components a pick on a structural element carries.
inline constexpr TModelComponentSet StructuralElementKinds{TModelComponentType::esBeam,
                                                           TModelComponentType::esPlate,
                                                           TModelComponentType::esPointSupport,
                                                           TModelComponentType::esInterface,
                                                           TModelComponentType::esGeoGrid,
                                                           TModelComponentType::esEmbeddedPile,
                                                           TModelComponentType::esVolumePile,
                                                           TModelComponentType::esFixedNodeAnchor,
                                                           TModelComponentType::esNodeToNodeAnchor,
                                                           TModelComponentType::esAnchorGroutBody,
                                                           TModelComponentType::esEmbeddedPileRow,
                                                           TModelComponentType::esAddedMass,
                                                           TModelComponentType::esDiscontinuity2D,
                                                           TModelComponentType::esDiscontinuity3D,
                                                           TModelComponentType::esCable2D,
                                                           TModelComponentType::esCable3D};

// The two components of a ground anchor, the node-to-node anchor and its grout
// body, which selections treat as one type.
inline constexpr TModelComponentSet AnchorModelComponents{TModelComponentType::esNodeToNodeAnchor,
                                                          TModelComponentType::esAnchorGroutBody};
// The soil sides (components 3 to 12, all standing for fsSoil).
inline constexpr TModelComponentSet SoilModelComponents{
    TModelComponentType::esSoil_Triangle_2D, TModelComponentType::esSoil_Tr_Front,
    TModelComponentType::esSoil_Tr_Rear,     TModelComponentType::esSoil_Rect_SideA,
    TModelComponentType::esSoil_Rect_SideB,  TModelComponentType::esSoil_Rect_SideC,
    TModelComponentType::esSoil_TSide_1,     TModelComponentType::esSoil_TSide_2,
    TModelComponentType::esSoil_TSide_3,     TModelComponentType::esSoil_TSide_4};
// The structure kinds whose points a curve point is bound to when the caller
// names no model components.
inline constexpr TStructureTypeSet CurvePointStructureTypes{TStructureType::fsBeam,
                                                            TStructureType::fsPlate,
                                                            TStructureType::fsPlate2D,
                                                            TStructureType::fsInterface,
                                                            TStructureType::fsGeoGrid,
                                                            TStructureType::fsPointSupport,
                                                            TStructureType::fsEmbeddedPile,
                                                            TStructureType::fsVolumePile,
                                                            TStructureType::fsFixedAnchor,
                                                            TStructureType::fsNodeToNodeAnchor,
                                                            TStructureType::fsAnchorGroutBody,
                                                            TStructureType::fsGeoGrid2D,
                                                            TStructureType::fsEmbeddedPileRow,
                                                            TStructureType::fsRigidBody,
                                                            TStructureType::fsAddedMass,
                                                            TStructureType::fsDiscontinuity2D,
                                                            TStructureType::fsDiscontinuity3D,
                                                            TStructureType::fsCable2D,
                                                            TStructureType::fsCable3D};

// How the viewer was asked to open a project (8 bits). Columns: value, identifier
// text (accepted from the command line and text commands), English name, whether
// the name is translated. Ordinals 9 and 10 have neither text.
// clang-format off
#define QVX_CALL_TYPE(X)                                                                            \
  X(cltUndefined, "Undefined", "", 1)                                                               \
  X(cltGeneratedMesh, "GeneratedMesh", "Generated mesh", 1)                                         \
  X(cltMeshPointSelection, "MeshPointSelection", "Select nodes and stress points", 1)               \
  X(cltWaterPreview, "WaterPreview", "Water preview", 1)                                            \
  X(cltPreview, "Preview", "Staged construction preview", 1)                                        \
  X(cltCalculationResults, "CalculationResults", "Calculation results", 1)                          \
  X(cltCurveResults, "CurveResults", "Results for curves", 1)                                       \
  X(cltSurface, "Surface", "*** NO LONGER SUPPORTED ***", 0)                                        \
  X(cltGeneratedMeshZIR2D, "GeneratedMeshZIR2D", "*** NO LONGER SUPPORTED ***", 0)                  \
  X(cltGeneratedMeshUnnamed, "", "", 1)                                                             \
  X(cltProjectFile, "", "", 1)                                                                      \
  X(cltPreviewIntermediateResults, "PreviewIntermediateResults", "Preview intermediate results", 1)
// clang-format on
QVX_ENUM(TCallType, std::uint8_t, QVX_CALL_TYPE)
using TCallTypeSet = EnumSet<TCallType>;

// The groups for each of which the scale-factor manager keeps one scale factor.
// The enumerator names are the identifier texts (keys of the scale-factor settings
// in XML). Columns: value, English name (translated).
// clang-format off
#define QVX_SCALE_GROUP(X)                                                                                         \
  X(sgUndefined, "None") X(sgDeformation, "Deformation") X(sgConnectivityPlot, "Gap distance")                    \
  X(sgTotalDisplacement, "Total displacement") X(sgIncrementalDisplacement, "Incremental displacement")           \
  X(sgVelocity, "Velocity") X(sgAcceleration, "Acceleration") X(sgTotalStrain, "Total strain")                    \
  X(sgIncrementalStrain, "Incremental strain") X(sgPhaseStrain, "Phase strain") X(sgStress, "Stress")             \
  X(sgFlow, "Flow") X(sgOCR, "OCR") X(sgGWHead, "Head") X(sgSaturation, "Saturation")                             \
  X(sgTemperature, "Temperature") X(sgForce, "Force") X(sgMoment, "Moment") X(sgE, "E") X(sgC, "C")               \
  X(sgPhi, "Phi") X(sgVoidRatio, "Void ratio") X(sgStateParameter, "State parameter")                             \
  X(sgPhaseDisplacement, "Phase displacement") X(sgLoadPoint, "Point load") X(sgWaterLoad, "Water load")          \
  X(sgForcesLoad, "Load") X(sgForcesForce, "Force") X(sgAngle, "Angle")                                           \
  X(sgPrescDispl, "Prescribed displacement") X(sgAccelerationInG, "Acceleration in 'g'") X(sgVolume, "Volume")    \
  X(sgArea, "Area") X(sgLoadLine, "Line load") X(sgLoadArea, "Area load")                                         \
  X(sgTemperaturePerLength, "Temperature per length") X(sgStructuralForcesNormalForce, "Normal force")            \
  X(sgStructuralForcesShearForce, "Shear force") X(sgStructuralForcesBendingMoment, "Bending moment")             \
  X(sgReactionForce, "Reaction force") X(sgBendingMomentX, "Bending moment (X)")                                  \
  X(sgBendingMomentY, "Bending moment (Y)") X(sgBendingMomentZ, "Bending moment (Z)") X(sgLocalAxes, "Local axes")
// clang-format on
QVX_ENUM(TScaleGroup, std::uint8_t, QVX_SCALE_GROUP)
using TScaleGroupArray = std::vector<TScaleGroup>;

// Result groups are numbered (the result data gives them their meaning); a set
// of them is held in 64 bits.
enum class TResultGroup : std::uint8_t {};
using TResultGroupSet = EnumSet<TResultGroup, 64>;

// The plastic-point state codes 0 to 19 of a stress point; a set of them is a
// stress point's plastic history.
inline constexpr std::size_t PlasticPointStateCount = 20;
enum class TPlasticPointState : std::uint8_t {};
using TPlasticPointSet = EnumSet<TPlasticPointState, 32>;

// Records, sets and method types declared with these enumerations.

// One state parameter of a soil model.
struct TStateParameterRec {
  std::string Name;
  std::string QuantityType;  // the quantity text of the state parameter
  std::int32_t Index = 0;
};

// The three rows of a 3 by 3 tensor.
struct TTensor {
  TQvxPointRec T1;
  TQvxPointRec T2;
  TQvxPointRec T3;
};

struct TMshVolumePile {
  std::vector<std::int32_t> Nodes;
  std::vector<std::int32_t> SoilElem;
};
using TMshVolumePileArray = std::vector<TMshVolumePile>;

// The end nodes of a node-to-node anchor.
struct TMshNodeToNodeAnchorConnectivities {
  std::array<std::int32_t, 2> Nodes{};
};
using TMshNodeToNodeAnchorArray = std::vector<TMshNodeToNodeAnchorConnectivities>;

// Node numbers of a triangle.
using TMshTriangleConnectivity = std::array<std::int32_t, 3>;
using TMshTriangulatedSurface = std::vector<std::int32_t>;

// The iteration values of one calculation step: a block of 120 bytes copied as a
// whole (the calculation information gives its layout).
class TIterInfo {
public:
  std::array<std::uint8_t, 120> Data{};
};

using TGetStateParamInfoFunction =
    std::function<void(std::int32_t AIndex, TStateParameterRec& AStateParam, TQuantityType_DataModel& AQuantityType)>;
using TGetCalcParamInfoFunction =
    std::function<void(std::int32_t AIndex, std::string& AParamName, std::string& AParamQuantityType,
                       TQuantityType_DataModel& AQuantityType)>;
using TIsContourTypePresentFunction = std::function<bool(TContourType AContourType)>;

// Name tables (empty until InitializeGlobalDataModelTexts) and identifier tables (constant).
const TEnumTable<TCallType, std::string>& CallTypeNames();
const TEnumTable<TCallType, std::string_view>& CallTypeIdentifiers();
const TEnumTable<TStructureType, std::string>& StructureTypeNames();
const TEnumTable<TStructureType, std::string_view>& StructureTypeIdentifiers();
const TEnumTable<TModelComponentType, std::string>& ModelComponentNames();
const TEnumTable<TModelComponentType, std::string_view>& ModelComponentIdentifiers();
const TEnumTable<TAnalysisType, std::string>& AnalysisTypeNames();
const TEnumTable<TCalculationType, std::string>& CalculationTypeNames();
// Indexed by the plastic-point state code of a stress point.
const TEnumIndexedTable<TPlasticPointState, std::string, PlasticPointStateCount>& PlasticPointStateNames();
const TEnumTable<TScaleGroup, std::string_view>& ScaleGroupIdentifiers();
const TEnumTable<TScaleGroup, std::string>& ScaleGroupNames();
const TEnumTable<TCrossSectionType, std::string_view>& CrossSectionTypeIdentifiers();
// The structure type each model component stands for, per dimension (constant).
const TEnumTable<TModelComponentType, TStructureType>& ModelComponentStructureTypes3D();
const TEnumTable<TModelComponentType, TStructureType>& ModelComponentStructureTypes2D();

// False for a type valid in 2D projects only when AIs3D, and for one valid in 3D
// projects only when not.
bool IsStructureTypeValidForDimension(TStructureType AStructureType, bool AIs3D);
// Whether structures of the type exist in 3D models (AIs3D) or in 2D models.
bool StructureTypeExistsInDimension(TStructureType AStructureType, bool AIs3D);
// The structure types of all members, through the table of the dimension.
TStructureTypeSet ModelComponentsToStructureTypes(bool AIs3D, TModelComponentSet AComponents);
TStructureType ModelComponentToStructureType(bool AIs3D, TModelComponentType AComponent);
// The model component that stands for a structure type (constant; esNone for the
// types that no component shows: soil, walls, loads, heat pipes, rigid bodies).
const TEnumTable<TStructureType, TModelComponentType>& StructureTypeModelComponents();
TModelComponentType StructureTypeToModelComponent(TStructureType AStructureType);
// The one structure type a component set stands for: the type of its lowest member,
// fsNone for an empty set or one whose members all stand for fsNone. Raises
// Exception "Structure type ambiguous." when a later member stands for another type
// (fsNone included) than the first one that is not fsNone.
TStructureType ModelComponentsToSingleStructureType(bool AIs3D, TModelComponentSet AComponents);

// Lookups by identifier text (ASCII case ignored, exact case preferred, highest
// ordinal wins); 0 for an empty or unknown text.
TCallType CallTypeFromIdentifier(std::string_view AText);
TCrossSectionType CrossSectionTypeFromIdentifier(std::string_view AText);

// Node and structure node give cptNode, stress point and structure stress point
// cptStressPoint, soil material point cptMaterialPoint; any other value raises
// Exception "Unsupported NSPMP type encountered: %d".
TCurvePointType NSPMPTypeToCurvePointType(TNSPMPType AType);

// The hint the scale-factor dialog shows for a group (empty for most).
std::string ScaleGroupHint(TScaleGroup AScaleGroup);

namespace global_data_model_detail {
// Step of InitializeGlobalDataModelTexts that fills the contour-type captions and
// report-column names.
void FillContourTypeTexts();

// The index of the identifier in ATable that AText names, or -1: among the
// identifiers equal to AText without regard to ASCII letter case, the highest index
// of an exact match, else the highest index of any. An empty text names nothing
// (it would otherwise pick an ordinal without identifier).
template <class Table>
long FindIdentifier(const Table& ATable, std::string_view AText) {
  if (AText.empty()) return -1;
  long folded = -1;
  for (long i = static_cast<long>(ATable.size()) - 1; i >= 0; --i) {
    const std::string_view identifier = ATable[static_cast<std::size_t>(i)];
    if (identifier == AText) return i;
    if (folded < 0 && SameTextAscii(identifier, AText)) folded = i;
  }
  return folded;
}
}  // namespace global_data_model_detail

}  // namespace qvx
