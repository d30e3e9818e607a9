/*
 * Answers scalar queries for one stress point of a structure, from the structure's force record,
 * from the point's own stress, or from its numbers and material. OwnScalars decides first: a
 * contour type outside it goes to the base provider, the rest are answered here. Among those, a
 * type with a used force row is read through that row, and the others run through a switch. A type
 * that is handled but does not apply to the structure's kind still returns true, with MissingValue
 * as its result.
 */
#include "results/AtomicStructureStressPointDataProvider.h"

#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "results/StructureForceRows.h"

namespace qvx {

namespace atomic_structure_stress_point_data_provider {

using enum TContourType;
using namespace atomic_providers;
using namespace structure_force_rows;

// The types answered by the switch in DoGetScalarData rather than by a force row. Each needs its
// own branch there: a type added here alone would fall into the default branch and show the local
// number.
const TOwnContourTypes SpecialScalars = {ctPlaneStructureM11,
                                         ct2DM,
                                         ctInterfaceEffectiveNormalStress,
                                         ctInterfaceShearStress,
                                         ctInterfaceShearStress2,
                                         ctDiscontinuityEffectiveNormalStress,
                                         ctDiscontinuityShearStress,
                                         ctDiscontinuityShearStress2,
                                         ctMaterialIndex,
                                         ctElementID,
                                         ctLocalNumber};

TOwnContourTypes BuildOwnScalars() {
  TOwnContourTypes own = SpecialScalars;
  const TForceRows& rows = StressPointForceRows();
  // A row's index is the ordinal of its contour type, the same indexing DoGetScalarData uses to
  // find the row again.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Used) own.Include(static_cast<TContourType>(i));
  return own;
}

const TOwnContourTypes& OwnScalars() {
  static const TOwnContourTypes own = BuildOwnScalars();
  return own;
}

// The component of a structure stress point's stress that a contour type shows.
double StressComponent(const TStressRec& AStress, TContourType AType) {
  // The second shear stresses take the default branch, so only the interface and discontinuity
  // stress types may be passed in.
  switch (AType) {
    case ctInterfaceEffectiveNormalStress:
    case ctDiscontinuityEffectiveNormalStress: return AStress.Sxx;
    case ctInterfaceShearStress:
    case ctDiscontinuityShearStress: return AStress.Syy;
    default: return AStress.Szz;
  }
}

}  // namespace atomic_structure_stress_point_data_provider

bool TAtomicStructureStressPointDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_structure_stress_point_data_provider;
  const TContourType type = ADQC.FContourType;
  const TStructure& structure = *ADQC.GetStructure();
  TStressPoint* point = ADQC.GetStressPoint();
  AResult = MissingValue;
  if (!OwnScalars().Contains(type)) return TAtomicStressPointDataProvider::DoGetScalarData(ADQC, AResult);
  // A stress point without a force record holds none of its forces: they have no value there (never 0), while what
  // the point or its structure holds itself (its stresses, numbers and material) is shown as everywhere.
  const TStructureForces* forces = structure.GetSPForce(point);
  TResultData& data = *ADQC.GetResultData();
  const TStructureType kind = structure.StructureType();
  if (const TForceRow& row = StressPointForceRows()[static_cast<std::size_t>(type)]; row.Used) {
    if (forces && row.Types.Contains(kind)) AResult = RowValue(row, *forces, kind, *this, ADQC);
    return true;
  }
  // The cast holds only for a point that does not originate from soil. For a soil point the
  // pointer stays null and the stress cases leave MissingValue.
  const auto* structurePoint = point->OriginatesFromSoil() ? nullptr : static_cast<const TStructureStressPoint*>(point);
  switch (type) {
    case ctPlaneStructureM11:
    case ct2DM:
      if (forces && (Is3D(data) ? kind == fsPlate : (kind == fsPlate2D || kind == fsPointLoad)))
        AResult = forces->GetResult(TStructureForcesResultType::rtMxx);
      break;
    case ctInterfaceEffectiveNormalStress:
    case ctInterfaceShearStress:
    case ctInterfaceShearStress2:
      if (kind == fsInterface && structurePoint) AResult = StressComponent(structurePoint->Stress(), type);
      break;
    case ctDiscontinuityEffectiveNormalStress:
    case ctDiscontinuityShearStress:
    case ctDiscontinuityShearStress2:
      if (SetX.Contains(kind) && structurePoint) AResult = StressComponent(structurePoint->Stress(), type);
      break;
    case ctMaterialIndex:
      if (SetM.Contains(kind)) AResult = StructureMaterialIndex(data, structure);
      break;
    case ctElementID: AResult = structure.ID(); break;
    // Shown counting from 1: index 0 gives 1.
    default: AResult = structure.GetLocalStressPointIndex(point) + 1.0; break;
  }
  return true;
}

}  // namespace qvx
