/*
 * Gives the scalar values that belong to a structural element as a whole, with no node or stress
 * point involved. DoGetScalarData starts from a missing value, asks StructureHasMeasure whether
 * the mesh measures apply to the kind of structure, and then fills the result in one switch over
 * the contour type. A case that does not suit the element leaves the missing value in place and,
 * with one exception, still returns true. Types outside OwnScalars go to TAtomicDataProvider.
 */
#include "results/AtomicStructureDataProvider.h"

#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAddedMass.h"
#include "model/datamodel/StructureDrain.h"
#include "model/datamodel/StructureInterface.h"
#include "model/datamodel/StructureWell.h"
#include "results/StructureForceRows.h"

namespace qvx {

namespace atomic_structure_data_provider {

using enum TContourType;
using namespace atomic_providers;
using namespace structure_force_rows;

// A type must be listed here and also have a case in DoGetScalarData: without the entry the case
// is never reached, without the case the type reads as missing.
const TOwnContourTypes OwnScalars = {
    ctQualityLength,    ctQualityAngle,  ctQualityCircles, ctQualityMesh,   ctQualitySICN,
    ctQualityLinLength, ctLength,        ctArea,           ctIsCurved,      ctVirtualInterfaceThickness,
    ctTotalDischarge,   ctWellDischarge, ctWellDrainHead,  ctMaterialIndex, ctElementID,
    ctLocalNumber,      ctRBXRef,        ctRBYRef,         ctRBZRef,        ctRBphix,
    ctRBdphix,          ctRBPphix,       ctRBVrotx,        ctRBArotx,       ctRBphiy,
    ctRBdphiy,          ctRBPphiy,       ctRBVroty,        ctRBAroty,       ctRBphiz,
    ctRBdphiz,          ctRBPphiz,       ctRBVrotz,        ctRBArotz,       ctPositiveWBL,
    ctNegativeWBL};

// The structure types whose qualities are shown in a model of that dimension.
TStructureTypeSet QualityTypes(bool AIs3D) {
  // Plates, geogrids and surface drains count in both dimensions; interfaces and distributed loads
  // join them in 3D only.
  TStructureTypeSet types{fsPlate, fsGeoGrid, fsSurfaceDrain};
  if (AIs3D) types |= TStructureTypeSet{fsInterface, fsWDistLoad};
  return types;
}

// Below this the longest line of the model is taken as missing.
constexpr double LineLengthTolerance = 1e-10;

// Each cast tries one class that carries discharge values, and the match is returned as a pointer
// to that part of the structure. The pointer owns nothing and is valid as long as the structure
// lives. Null means the structure is none of the three.
const TDischargeValues* DischargeOf(const TStructure& AStructure) {
  if (const auto* well = dynamic_cast<const TStructureWell*>(&AStructure)) return well;
  if (const auto* drain = dynamic_cast<const TStructureDrain*>(&AStructure)) return drain;
  if (const auto* drain = dynamic_cast<const TStructureSurfaceDrain*>(&AStructure)) return drain;
  return nullptr;
}

}  // namespace atomic_structure_data_provider

// Decides by kind, contour type and dimension alone, so it can be asked without an element at
// hand. A plate, for instance, has ctQualityAngle in 2D and 3D, an interface only in 3D.
bool StructureHasMeasure(TStructureType AKind, TContourType AContourType, bool AIs3D) {
  using namespace atomic_structure_data_provider;
  switch (AContourType) {
    case ctQualityLength:
    case ctQualityAngle:
    case ctQualityCircles:
    case ctQualityMesh: return QualityTypes(AIs3D).Contains(AKind);
    case ctQualitySICN: return AIs3D && SetQn.Contains(AKind);
    case ctQualityLinLength: return SetQl.Contains(AKind);
    // The second clause gives interfaces a length in 2D models, on top of the kinds in SetL.
    case ctLength: return SetL.Contains(AKind) || (AKind == fsInterface && !AIs3D);
    case ctArea: return AIs3D && SetS.Contains(AKind);
    case ctIsCurved: return SetQc.Contains(AKind);
    // Types that are no mesh measure are not restricted here; their own conditions stand in the
    // switch of DoGetScalarData.
    default: return true;
  }
}

bool TAtomicStructureDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_structure_data_provider;
  const TContourType type = ADQC.FContourType;
  if (!OwnScalars.Contains(type)) return TAtomicDataProvider::DoGetScalarData(ADQC, AResult);
  TResultData& data = *ADQC.GetResultData();
  const TStructure& structure = *ADQC.GetStructure();
  const TStructureType kind = structure.StructureType();
  const bool is3D = Is3D(data);
  const bool updated = UpdatedMesh(data);
  // Stays null in 2D and for every other kind, so the rigid-body cases below need just this one
  // test to leave their values missing.
  const auto* rigidBody = is3D && kind == fsRigidBody ? dynamic_cast<const TStructureRigidBody*>(&structure) : nullptr;
  AResult = MissingValue;
  // Looked at only by the measure cases; for the other types it is true and tells nothing about
  // the element.
  const bool has = StructureHasMeasure(kind, type, is3D);
  switch (type) {
    case ctQualityLength:
      if (has) AResult = structure.GetLengthQuality(updated);
      break;
    case ctQualityAngle:
      if (has) AResult = structure.GetAngleQuality(updated);
      break;
    case ctQualityCircles:
    case ctQualityMesh:
      if (has) AResult = structure.GetQQuality(updated);
      break;
    case ctQualitySICN:
      // The one case that returns false for a kind without the measure, which marks the query as
      // unanswered; the other qualities return true with a missing value.
      if (!has) return false;
      AResult = structure.GetQualitySICN(updated);
      break;
    case ctQualityLinLength:
      // The element's size as a share of the longest line of the model: 5 against a longest line
      // of 20 gives 0.25. The tolerance keeps a missing longest line, and so a division by zero or
      // nearly so, out of the quotient and gives 0 instead.
      if (has)
        AResult = data.MaxLineLength() > LineLengthTolerance ? structure.GetAreaLength() / data.MaxLineLength() : 0.0;
      break;
    case ctLength:
    case ctArea:
      // Length and area come from one call, since an element has one or the other; which of them
      // may be shown was settled by StructureHasMeasure.
      if (has) AResult = structure.GetAreaLength();
      break;
    case ctIsCurved:
      if (has) AResult = structure.IsCurved() ? 1.0 : 0.0;
      break;
    case ctVirtualInterfaceThickness:
      // The class of the object decides here and not its kind, so anything that is no
      // TStructureInterface stays missing.
      if (const auto* i = dynamic_cast<const TStructureInterface*>(&structure)) AResult = i->InterfVThickness();
      break;
    case ctTotalDischarge:
      if (const TDischargeValues* d = DischargeOf(structure)) AResult = d->TotalDischarge();
      break;
    case ctWellDischarge:
      // This value exists for wells only, whereas total discharge and head are also given for both
      // sorts of drain.
      if (const auto* well = dynamic_cast<const TStructureWell*>(&structure)) AResult = well->QWell();
      break;
    case ctWellDrainHead:
      if (const TDischargeValues* d = DischargeOf(structure)) AResult = d->Head();
      break;
    case ctMaterialIndex:
      if (SetM.Contains(kind)) AResult = StructureMaterialIndex(data, structure);
      break;
    case ctElementID: AResult = structure.ID(); break;
    case ctLocalNumber: AResult = structure.LocalNumber(); break;
    case ctRBXRef:
      if (rigidBody) AResult = rigidBody->GetPosition(updated).X;
      break;
    case ctRBYRef:
      if (rigidBody) AResult = rigidBody->GetPosition(updated).Y;
      break;
    case ctRBZRef:
      if (rigidBody) AResult = rigidBody->GetPosition(updated).Z;
      break;
    case ctRBphix:
    case ctRBdphix:
    case ctRBPphix:
    case ctRBVrotx:
    case ctRBArotx:
      // The contour type is passed on to choose the vector, and the case group chooses the
      // component: X here, Y and Z in the next two groups. A type put in the wrong group would
      // show the wrong axis.
      if (rigidBody) AResult = rigidBody->GetVectorData(type).X;
      break;
    case ctRBphiy:
    case ctRBdphiy:
    case ctRBPphiy:
    case ctRBVroty:
    case ctRBAroty:
      if (rigidBody) AResult = rigidBody->GetVectorData(type).Y;
      break;
    case ctRBphiz:
    case ctRBdphiz:
    case ctRBPphiz:
    case ctRBVrotz:
    case ctRBArotz:
      if (rigidBody) AResult = rigidBody->GetVectorData(type).Z;
      break;
    case ctPositiveWBL:
      if (const auto* mass = dynamic_cast<const TStructureAddedMass*>(&structure)) AResult = mass->PositiveWBL();
      break;
    case ctNegativeWBL:
      if (const auto* mass = dynamic_cast<const TStructureAddedMass*>(&structure)) AResult = mass->NegativeWBL();
      break;
    default: break;
  }
  return true;
}

}  // namespace qvx
