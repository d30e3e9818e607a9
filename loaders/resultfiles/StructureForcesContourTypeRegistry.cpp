/*
 * Translates structure-force result types into contour types through two static tables, one for
 * scalar and one for vector results, each indexed by the ordinal of the result type.
 * RegisterContourTypes empties the tables and lets Fill append the rows. GetContourType first
 * answers a few result types directly with ctNone, then has EntriesOf pick the slot and Find
 * search it for the structure type. CheckMappedContourTypes walks the same slots and compares them
 * with the result-variable mapping, so it is only meaningful after registration.
 */
#include "loaders/resultfiles/StructureForcesContourTypeRegistry.h"

#include <array>
#include <initializer_list>
#include <string>

#include "core/ConvenientEnum.h"
#include "loaders/resultfiles/MappedVariable.h"
#include "runtime/Format.h"

namespace qvx {

namespace structure_forces_contour_type_registry {

using TEntries = std::optional<TStructureForcesContourTypeRegistry::TMappedContourTypeArray>;
using TResultType = TStructureForces::TResultType;
using TResultTypeVector = TStructureForces::TResultTypeVector;

// One slot per scalar result type. An empty optional means that no row was registered for the
// type, which Find treats as an error; a filled one that lacks the structure type is an ordinary
// "none". Code that changes the slots has to keep these two states apart.
std::array<TEntries, EnumCount<TResultType>()>& ScalarTable() {
  static std::array<TEntries, EnumCount<TResultType>()> table;
  return table;
}

// Vector result types are a separate enumeration whose ordinals overlap those of the scalar types,
// so they need a table of their own.
std::array<TEntries, EnumCount<TResultTypeVector>()>& VectorTable() {
  static std::array<TEntries, EnumCount<TResultTypeVector>()> table;
  return table;
}

// One registration: the result type, the contour type by ordinal (several
// contour types share an identifier) and the structure types it serves.
template <class TType>
struct TRow {
  TType ResultType;
  // Fill casts this number to TContourType, so the compiler does not notice a mistyped ordinal.
  // CheckMappedContourTypes catches it only if the mapping has no variable for the resulting pair.
  int ContourType;
  // An initializer_list does not own its elements. They last for the duration of the Fill call,
  // which is why Fill copies them into a set and keeps no row.
  std::initializer_list<TStructureType> StructureTypes;
};

// TType cannot be deduced from nested braces, so callers have to name it, and with it TTable,
// which comes first. They pass decltype of the table accessor, a reference type that collapses
// with the & of the parameter.
template <class TTable, class TType>
void Fill(TTable& ATable, std::initializer_list<TRow<TType>> ARows) {
  for (const TRow<TType>& row : ARows) {
    // The ordinal is used without a bounds test, so a row may only name a result type below the
    // enumeration's count.
    TEntries& entries = ATable[static_cast<std::size_t>(row.ResultType)];
    // The first row of a result type creates the array and later rows add to it. Rows of one type
    // therefore need not be adjacent, but their relative order is kept.
    if (!entries) entries.emplace();
    TStructureTypeSet set;
    for (const TStructureType structureType : row.StructureTypes) set.Include(structureType);
    // Overlaps with earlier rows are not detected; if two rows serve the same structure type,
    // their order settles which one Find returns.
    entries->push_back({static_cast<TContourType>(row.ContourType), set});
  }
}

// Keeps two failures apart: a result type without any registration raises an exception, while a
// registered type that does not serve this structure type gives ctNone.
TContourType Find(const TEntries& AEntries, TStructureType AStructureType) {
  if (!AEntries) throw Exception("Could not find mapped contour type!");
  // For rtN, a node-to-node anchor is listed under 132, 304 and 104 and gets 132 because that row
  // comes first. A beam is not in the first set and gets 304.
  for (const auto& entry : *AEntries)
    if (entry.StructureTypeSet.Contains(AStructureType)) return entry.ContourType;
  // Reached, for example, by rtQxz on a beam, since its only row serves fsPlate.
  return TContourType::ctNone;
}

// Goes through the slots by ordinal and, within a slot, through the entries in the order they were
// added. It throws at the first gap, so further gaps only show up once that one is closed.
template <class TTable>
void Check(const TTable& ATable) {
  for (const TEntries& entries : ATable) {
    // A result type without rows is no failure here; it raises an exception later, when
    // GetContourType is asked for it and does not answer it directly.
    if (!entries) continue;
    for (const auto& entry : *entries)
      for (std::size_t t = 0; t < EnumCount<TStructureType>(); ++t) {
        // The set is probed with each enumerator in turn. The row {rtNxx, 120, {fsPlate2D,
        // fsGeoGrid2D}} thus leads to two queries of the mapping, one per structure type.
        const auto structureType = static_cast<TStructureType>(t);
        if (!entry.StructureTypeSet.Contains(structureType)) continue;
        if (!HasMappedVariableFor(entry.ContourType, structureType))
          throw Exception(Format(
              "Could not find the mapped result for contour type: %s, structure type: %s",
              {TConvenientEnum<TContourType>::EnumToString(entry.ContourType), std::string(EnumName(structureType))}));
      }
  }
}

}  // namespace structure_forces_contour_type_registry

// Scalar lookup in two stages: result types that have no contour type at all are answered here,
// the others go to the table.
TContourType TStructureForcesContourTypeRegistry::GetContourType(TStructureForces::TResultType AResultType,
                                                                 TStructureType AStructureType) {
  using enum TStructureForcesResultType;
  // These four have no rows in the scalar table. Without the cases Find would raise its exception
  // instead of returning ctNone, so a new result type without a contour type needs a case here as
  // well.
  switch (AResultType) {
    case rtPrevMoment:
    case rtDynamicMoment:
    case rtTunnelRadius:
    case rtTunnelContraction: return TContourType::ctNone;
    default: break;
  }
  // EntriesOf yields an empty optional for an ordinal outside the table, so such a value ends in
  // the exception of Find and not in an invalid access.
  return structure_forces_contour_type_registry::Find(EntriesOf(AResultType), AStructureType);
}

// Same two stages for vector results, with their own list of exceptions and the vector table.
TContourType TStructureForcesContourTypeRegistry::GetContourType(TStructureForces::TResultTypeVector AResultType,
                                                                 TStructureType AStructureType) {
  using enum TStructureForcesResultTypeVector;
  // None of these has a row in the vector table. rtvWaterLoad is not among them: it is registered
  // for fsWDistLoad, whereas rtvWaterLoadRaw is answered with ctNone for every structure type.
  switch (AResultType) {
    case rtvSpringForce:
    case rtvPrevLoad:
    case rtvWaterLoadRaw:
    case rtvWaterFlow: return TContourType::ctNone;
    default: break;
  }
  // With rtvLoad and fsLineLoad, the search passes over 680, which serves only fsPointLoad, and
  // returns 664.
  return structure_forces_contour_type_registry::Find(EntriesOf(AResultType), AStructureType);
}

// Returns a reference to the table slot itself, not a copy. A later registration or unregistration
// changes what the holder sees, and references to the array inside the optional become invalid
// when the slot is reset.
const std::optional<TStructureForcesContourTypeRegistry::TMappedContourTypeArray>&
TStructureForcesContourTypeRegistry::EntriesOf(TStructureForces::TResultType AResultType) {
  // Static because the function returns a reference; a local empty optional would be gone by the
  // time the caller used it.
  static const std::optional<TMappedContourTypeArray> none;
  const auto index = static_cast<std::size_t>(AResultType);
  const auto& table = structure_forces_contour_type_registry::ScalarTable();
  // The cast to an unsigned index turns a negative ordinal into a very large one, so this single
  // comparison covers both ends of the range.
  return index < table.size() ? table[index] : none;
}

const std::optional<TStructureForcesContourTypeRegistry::TMappedContourTypeArray>&
TStructureForcesContourTypeRegistry::EntriesOf(TStructureForces::TResultTypeVector AResultType) {
  static const std::optional<TMappedContourTypeArray> none;
  const auto index = static_cast<std::size_t>(AResultType);
  const auto& table = structure_forces_contour_type_registry::VectorTable();
  // As in the scalar overload, an ordinal outside the table gives the shared empty optional.
  return index < table.size() ? table[index] : none;
}

// Unfilled slots are skipped, so on tables that have not been registered yet this passes without
// having checked a single pair. An exception from the scalar pass means the vector pass does not
// run.
void TStructureForcesContourTypeRegistry::CheckMappedContourTypes() {
  structure_forces_contour_type_registry::Check(structure_forces_contour_type_registry::ScalarTable());
  structure_forces_contour_type_registry::Check(structure_forces_contour_type_registry::VectorTable());
}

// Row order matters wherever two rows of one result type share a structure type: rtT1_EMin lists
// 644 before 147 for the same beams and piles, so lookups return 644. Rows with disjoint sets,
// such as 120 and 744 of rtNxx, can change places without effect on a lookup.
void TStructureForcesContourTypeRegistry::RegisterContourTypes() {
  using namespace structure_forces_contour_type_registry;
  using enum TStructureType;
  using enum TStructureForcesResultType;
  using enum TStructureForcesResultTypeVector;
  // Fill appends to whatever a slot holds, so a second run without this call would leave every
  // entry in the tables twice.
  UnregisterContourTypes();
  // clang-format off
  Fill<decltype(ScalarTable()), TResultType>(ScalarTable(), {
      {rtN, 132, {fsFixedAnchor, fsNodeToNodeAnchor}},                    // ct2DAnchorForce
      {rtN, 304, {fsBeam, fsEmbeddedPile, fsNodeToNodeAnchor}},           // ct3DAnchorForce
      {rtN, 104, {fsFixedAnchor, fsNodeToNodeAnchor}},                    // ctLinearStructureN
      {rtQy, 106, {fsBeam, fsEmbeddedPile}},                              // ctLinearStructureQ13
      {rtQz, 105, {fsBeam, fsEmbeddedPile}},                              // ctLinearStructureQ12
      {rtNxx, 120, {fsPlate2D, fsGeoGrid2D}},                             // ct2DNx
      {rtNxx, 744, {fsEmbeddedPileRow, fsCable2D}},                       // ct2DNx of embedded beam rows
      {rtNxx, 112, {fsPlate, fsGeoGrid}},                                 // ctPlaneStructureN11
      {rtNyy, 113, {fsPlate, fsGeoGrid}},                                 // ctPlaneStructureN22
      {rtNyy, 121, {fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow}},          // ct2DNz
      {rtQxy, 114, {fsPlate, fsGeoGrid}},                                 // ctPlaneStructureQ12
      {rtQxy, 122, {fsPlate2D}},                                          // ct2DQ
      {rtQxy, 745, {fsEmbeddedPileRow}},                                  // ct2DQ of embedded beam rows
      {rtQxz, 116, {fsPlate}},                                            // ctPlaneStructureQ13
      {rtQyz, 115, {fsPlate}},                                            // ctPlaneStructureQ23
      {rtMxx, 117, {fsPlate}},                                            // ctPlaneStructureM11
      {rtMxx, 123, {fsPlate2D}},                                          // ct2DM
      {rtMxx, 746, {fsEmbeddedPileRow}},                                  // ct2DM of embedded beam rows
      {rtMyy, 108, {fsBeam, fsEmbeddedPile}},                             // ctLinearStructureM3
      {rtMyy, 118, {fsPlate}},                                            // ctPlaneStructureM22
      {rtMzz, 107, {fsBeam, fsEmbeddedPile}},                             // ctLinearStructureM2
      {rtMxy, 119, {fsPlate}},                                            // ctPlaneStructureM12
      {rtTrn, 169, {fsInterface}},                                        // ctInterfaceEffectiveNormalStress
      {rtTrn, 654, {fsDiscontinuity2D, fsDiscontinuity3D}},               // ctDiscontinuityEffectiveNormalStress
      {rtTrs, 171, {fsInterface}},                                        // ctInterfaceShearStress
      {rtTrs, 656, {fsDiscontinuity2D, fsDiscontinuity3D}},               // ctDiscontinuityShearStress
      {rtTrsz, 172, {fsInterface}},                                       // ctInterfaceShearStress2
      {rtTrsz, 657, {fsDiscontinuity3D}},                                 // ctDiscontinuityShearStress2
      {rtPExcess, 180, {fsInterface, fsDiscontinuity2D, fsDiscontinuity3D}},             // ctPExcess
      {rtPSteadyWithSuction, 299, {fsInterface, fsDiscontinuity2D, fsDiscontinuity3D}},  // ctPSteadyWithSuction
      {rtEffSat, 448, {fsInterface, fsDiscontinuity2D, fsDiscontinuity3D}},              // ctEffSaturationAsRatio
      {rtTractionN, 660, {fsCable2D}},                                    // ctTSBond
      {rtTractionN, 109, {fsEmbeddedPile}},                               // ctLinearStructureTskin
      {rtTractionN, 742, {fsEmbeddedPileRow}},                            // ctLinearStructureTskin of rows
      {rtTractionS, 663, {fsCable2D}},                                    // ctTNBond
      {rtTractionS, 110, {fsEmbeddedPile}},                               // ctLinearStructureTlat
      {rtTractionS, 743, {fsEmbeddedPileRow}},                            // ctLinearStructureTlat of rows
      {rtTractionT, 111, {fsEmbeddedPile}},                               // ctLinearStructureTlat2
      {rtTMax, 438, {fsEmbeddedPileRow}},                                 // ctTskinMax
      {rtTMax, 662, {fsCable2D}},                                         // ctTSBondMax
      {rtRelDeformationN, 88, {fsEmbeddedPile}},                          // ctUrel1
      {rtRelDeformationS, 89, {fsEmbeddedPile}},                          // ctUrel2
      {rtRelDeformationT, 90, {fsEmbeddedPile}},                          // ctUrel3
      {rtNxx_EMin, 153, {fsPlate}},
      {rtNxx_EMin, 124, {fsPlate2D, fsGeoGrid2D}},
      {rtNxx_EMin, 747, {fsEmbeddedPileRow, fsCable2D}},
      {rtNxx_EMax, 154, {fsPlate}},
      {rtNxx_EMax, 125, {fsPlate2D, fsGeoGrid2D}},
      {rtNxx_EMax, 748, {fsEmbeddedPileRow, fsCable2D}},
      {rtNyy_EMin, 155, {fsPlate}},
      {rtNyy_EMin, 126, {fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow, fsCable2D}},
      {rtNyy_EMax, 156, {fsPlate}},
      {rtNyy_EMax, 127, {fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow, fsCable2D}},
      {rtQxy_EMin, 157, {fsPlate}},
      {rtQxy_EMin, 128, {fsPlate2D}},
      {rtQxy_EMin, 749, {fsEmbeddedPileRow}},
      {rtQxy_EMax, 158, {fsPlate}},
      {rtQxy_EMax, 129, {fsPlate2D}},
      {rtQxy_EMax, 750, {fsEmbeddedPileRow}},
      {rtQxz_EMin, 161, {fsPlate}},
      {rtQxz_EMax, 162, {fsPlate}},
      {rtQyz_EMin, 159, {fsPlate}},
      {rtQyz_EMax, 160, {fsPlate}},
      {rtMxx_EMin, 163, {fsPlate}},
      {rtMxx_EMin, 130, {fsPlate2D}},
      {rtMxx_EMin, 751, {fsEmbeddedPileRow}},
      {rtMxx_EMax, 164, {fsPlate}},
      {rtMxx_EMax, 131, {fsPlate2D}},
      {rtMxx_EMax, 752, {fsEmbeddedPileRow}},
      {rtMyy_EMin, 165, {fsPlate}},
      {rtMyy_EMax, 166, {fsPlate}},
      {rtMxy_EMin, 167, {fsPlate}},
      {rtMxy_EMax, 168, {fsPlate}},
      {rtN_EMin, 137, {fsBeam, fsEmbeddedPile}},
      {rtN_EMin, 133, {fsFixedAnchor, fsNodeToNodeAnchor}},
      {rtN_EMax, 138, {fsBeam, fsEmbeddedPile}},
      {rtN_EMax, 134, {fsFixedAnchor, fsNodeToNodeAnchor}},
      {rtQ13_EMin, 141, {fsBeam, fsEmbeddedPile}},
      {rtQ13_EMax, 142, {fsBeam, fsEmbeddedPile}},
      {rtQ12_EMin, 139, {fsBeam, fsEmbeddedPile}},
      {rtQ12_EMax, 140, {fsBeam, fsEmbeddedPile}},
      {rtM3_EMin, 145, {fsBeam, fsEmbeddedPile}},
      {rtM3_EMax, 146, {fsBeam, fsEmbeddedPile}},
      {rtM2_EMin, 143, {fsBeam, fsEmbeddedPile}},
      {rtM2_EMax, 144, {fsBeam, fsEmbeddedPile}},
      {rtT1_EMin, 644, {fsBeam, fsEmbeddedPile}},
      {rtT1_EMin, 147, {fsBeam, fsEmbeddedPile}},
      {rtT1_EMax, 645, {fsBeam, fsEmbeddedPile}},
      {rtT1_EMax, 148, {fsBeam, fsEmbeddedPile}},
      {rtMoment, 533, {fsPointLoad}},                                     // ctMtarget
      {rtAppliedMoment, 529, {fsPointLoad}},                              // ctM
      {rtTemperature, 184, {fsPlate2D, fsInterface, fsNodeToNodeAnchor, fsGeoGrid2D}},  // ctTemperature
      {rtTemperatureFlow, 320, {fsPlate2D, fsNodeToNodeAnchor, fsGeoGrid2D}},          // ctQtTot
      {rtTorsionMoment, 643, {fsBeam, fsEmbeddedPile}},                   // ctLinearStructureM1
  });
  // Load results have one row per kind of load, because point, line and distributed loads each use
  // their own contour type. The sets within such a result type do not overlap, so row order does
  // not affect the answer.
  Fill<decltype(VectorTable()), TResultTypeVector>(VectorTable(), {
      {rtvRot, 646, {fsBeam, fsEmbeddedPile}},                            // ctPhi
      {rtvRot, 334, {fsPlate2D}},                                         // ctPlateRot2D
      {rtvdRot, 335, {fsPlate2D}},                                        // ctIncPlateRot2D
      {rtvLoad, 680, {fsPointLoad}},                                      // ctF
      {rtvLoad, 664, {fsLineLoad}},                                       // ctq
      {rtvLoad, 696, {fsDistLoad}},                                       // ctsig
      {rtvPrescribedDisplacement, 280, {fsPrediscDispl}},                 // ctPrescribedDisplacement
      {rtvPrescribedDisplacementCondition, 736, {fsPrediscDispl}},        // ctPrescribedDisplacementCondition
      {rtvAppliedLoad, 688, {fsPointLoad}},                               // ctF (applied)
      {rtvAppliedLoad, 672, {fsLineLoad}},                                // ctq (applied)
      {rtvAppliedLoad, 704, {fsDistLoad}},                                // ctsig (applied)
      {rtvDynamicLoad, 692, {fsPointLoad}},                               // ctFdyn
      {rtvDynamicLoad, 676, {fsLineLoad}},                                // ctqdyn
      {rtvDynamicLoad, 708, {fsDistLoad}},                                // ctsigdyn
      {rtvDynamicLoad, 354, {fsPrediscDispl}},                            // ctPrescribedDisplacementDynamic
      {rtvWaterLoad, 276, {fsWDistLoad}},                                 // ctWaterLoad
      {rtvReactionForce, 461, {fsPrediscDispl}},                          // ctReactionForce
      {rtvMovedCoordinate, 441, {fsLineLoad, fsPointLoad}},               // ctXYZ
  });
  // clang-format on
}

// Resets the optionals instead of clearing the vectors inside them. Afterwards GetContourType
// raises its exception for the result types it looks up in the tables, rather than quietly
// returning ctNone.
void TStructureForcesContourTypeRegistry::UnregisterContourTypes() {
  for (auto& entries : structure_forces_contour_type_registry::ScalarTable()) entries.reset();
  for (auto& entries : structure_forces_contour_type_registry::VectorTable()) entries.reset();
}

}  // namespace qvx
