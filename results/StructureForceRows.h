// The structure-type sets of the structure providers and the rows that map a
// contour type to a force of a structure's force record: which structure types
// have it and whether it is per unit of out-of-plane spacing (pile rows and
// 2D cables store forces per unit width).
#pragma once

#include <array>

#include "model/datamodel/StructureForces.h"
#include "results/AtomicProviderSupport.h"

namespace qvx::structure_force_rows {

using enum TStructureType;

// The sets the tables are written with.
inline constexpr TStructureTypeSet SetA{fsBeam, fsEmbeddedPile};
inline constexpr TStructureTypeSet SetB{fsBeam, fsEmbeddedPile, fsFixedAnchor, fsNodeToNodeAnchor, fsCable3D};
inline constexpr TStructureTypeSet SetC{fsBeam, fsEmbeddedPile, fsCable3D};
inline constexpr TStructureTypeSet SetP{fsPlate, fsPlate2D, fsGeoGrid, fsGeoGrid2D};
inline constexpr TStructureTypeSet SetPR{fsPlate, fsPlate2D, fsGeoGrid, fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet SetQ{fsPlate, fsPlate2D, fsGeoGrid};
inline constexpr TStructureTypeSet SetE{fsPlate, fsPlate2D, fsGeoGrid2D};
inline constexpr TStructureTypeSet SetER{fsPlate, fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet SetD{fsPlate, fsPlate2D};
inline constexpr TStructureTypeSet SetI{fsInterface, fsDiscontinuity2D, fsDiscontinuity3D};
inline constexpr TStructureTypeSet SetX{fsDiscontinuity2D, fsDiscontinuity3D};
inline constexpr TStructureTypeSet SetT{fsPlate2D, fsInterface, fsNodeToNodeAnchor, fsGeoGrid2D};
inline constexpr TStructureTypeSet SetH{fsPlate2D, fsNodeToNodeAnchor, fsGeoGrid2D};
inline constexpr TStructureTypeSet SetR2{fsPlate2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet SetR3{fsBeam, fsPlate, fsEmbeddedPile};
inline constexpr TStructureTypeSet SetU{fsBeam,         fsPlate,           fsPlate2D,     fsGeoGrid,
                                        fsPointSupport, fsEmbeddedPile,    fsFixedAnchor, fsNodeToNodeAnchor,
                                        fsGeoGrid2D,    fsEmbeddedPileRow, fsCable2D,     fsCable3D};
inline constexpr TStructureTypeSet SetU3{
    fsBeam, fsPlate, fsGeoGrid, fsPointSupport, fsEmbeddedPile, fsNodeToNodeAnchor, fsCable3D};
inline constexpr TStructureTypeSet SetM{fsBeam,
                                        fsPlate,
                                        fsPlate2D,
                                        fsInterface,
                                        fsGeoGrid,
                                        fsPointSupport,
                                        fsEmbeddedPile,
                                        fsFixedAnchor,
                                        fsNodeToNodeAnchor,
                                        fsGeoGrid2D,
                                        fsEmbeddedPileRow,
                                        fsDiscontinuity2D,
                                        fsDiscontinuity3D,
                                        fsCable2D,
                                        fsCable3D};
inline constexpr TStructureTypeSet SetL{
    fsBeam,      fsPlate2D,         fsEmbeddedPile,    fsVolumePile, fsNodeToNodeAnchor, fsAnchorGroutBody,
    fsGeoGrid2D, fsEmbeddedPileRow, fsDiscontinuity2D, fsCable2D,    fsCable3D};
inline constexpr TStructureTypeSet SetS{fsPlate,        fsInterface, fsGeoGrid,
                                        fsSurfaceDrain, fsAddedMass, fsDiscontinuity3D};
inline constexpr TStructureTypeSet SetQc{fsPlate, fsPlate2D, fsInterface, fsGeoGrid, fsWDistLoad, fsSurfaceDrain};
inline constexpr TStructureTypeSet SetQn{fsPlate, fsInterface, fsGeoGrid, fsWDistLoad, fsSurfaceDrain};
inline constexpr TStructureTypeSet SetQl{fsBeam, fsPlate, fsInterface, fsGeoGrid, fsEmbeddedPile, fsSurfaceDrain};
inline constexpr TStructureTypeSet Cables{fsCable2D, fsCable3D};

// How a force relates to the material's out-of-plane spacing.
enum class TSpacing : std::uint8_t { None, Always, Cable2DOnly };

// One contour type's force: the structure types that have it, the value of the
// force record, the spacing rule, and the factor it is shown with.
struct TForceRow {
  bool Used = false;
  TStructureTypeSet Types;
  TStructureForcesResultType Result = TStructureForcesResultType::rtN;
  TSpacing Spacing = TSpacing::None;
  double Factor = 1.0;
};

using TForceRows = std::array<TForceRow, ContourTypeCount>;

// The force rows at structure nodes and at structure stress points.
const TForceRows& NodeForceRows();
const TForceRows& StressPointForceRows();

// The row's value from the forces of a structure of type AType (times the
// spacing where the row says so).
double RowValue(const TForceRow& ARow, const TStructureForces& AForces, TStructureType AType,
                const TDataProvider& AProvider, const TDataQueryContext& ADQC);

// The position of the structure's material among the framework materials of
// its class, -1 when there is none.
double StructureMaterialIndex(const TResultData& AResultData, const TStructure& AStructure);

}  // namespace qvx::structure_force_rows
