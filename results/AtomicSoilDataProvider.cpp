/*
 * Answers scalar requests about a soil element: quality, size, curvature, material and numbering.
 * Three sets of contour types decide whether a request belongs here for the model's dimension; the
 * rest go to the base class. Accepted requests are computed from the element or its cluster, with
 * geometric measures following the updated mesh when the calculation uses one.
 */
#include "results/AtomicSoilDataProvider.h"

#include "model/datamodel/Cluster.h"
#include "model/datamodel/SoilElements.h"
#include "results/AtomicProviderSupport.h"

namespace qvx {

namespace atomic_soil_data_provider {

using namespace atomic_providers;

using enum TContourType;

// Answered in every model, in 3D models only, in 2D models only.
const TOwnContourTypes Both = {ctQualityLength, ctQualityAngle, ctQualityCircles, ctIsCurved,   ctCurvatureFactor,
                               ctMaterialIndex, ctElementID,    ctClusterID,      ctLocalNumber};
const TOwnContourTypes Only3D = {ctQualityArea, ctQualitySpheres, ctQualitySICN, ctVolume};
const TOwnContourTypes Only2D = {ctQualityMesh, ctArea, ctDeconfinement};

// 1 + the element's position in its cluster's list, 0 when it is not there.
double LocalNumber(const TSoilElem& AElement) {
  const TCluster* cluster = AElement.Cluster();
  if (!cluster) return 0.0;
  // Relies on IndexOf giving -1 for an absent element, which becomes 0; the third element, at
  // index 2, becomes 3.
  return cluster->SoilElemList().IndexOf(&AElement) + 1.0;
}

}  // namespace atomic_soil_data_provider

// The sets are used only to exclude: a type in none of them, or one in Both, gives true. True
// therefore does not promise that DoGetScalarData computes the type itself.
bool SoilHasMeasure(TContourType AContourType, bool AIs3D) {
  using namespace atomic_soil_data_provider;
  // The deconfinement is no measure: a 3D model's results may hold it.
  if (AIs3D) return AContourType == ctDeconfinement || !Only2D.Contains(AContourType);
  return !Only3D.Contains(AContourType);
}

double SoilMaterialIndex(const TResultData& AResultData, const TSoilElem& AElement) {
  const std::optional<std::int32_t> index =
      AResultData.GetMaterialXIndex(TStructureType::fsSoil, AElement.MaterialID());
  // A material without an index gives -1, which stays distinct from an index of 0.
  return index ? *index : -1.0;
}

bool TAtomicSoilDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_providers;
  using namespace atomic_soil_data_provider;
  const TContourType type = ADQC.FContourType;
  // The model's dimension matters only for types outside Both. ctArea in a 3D model, for example,
  // goes to the base class.
  if (!Both.Contains(type)) {
    TResultData* data = ADQC.GetResultData();
    if (!(Is3D(*data) ? Only3D : Only2D).Contains(type)) return TAtomicDataProvider::DoGetScalarData(ADQC, AResult);
  }
  const TResultData& data = *ADQC.GetResultData();
  // The context must carry a soil element for the types accepted above, and a cluster as well for
  // ctDeconfinement and ctClusterID.
  const TSoilElem& element = *ADQC.GetSoilElem();
  const bool updated = UpdatedMesh(data);
  switch (type) {
    case ctQualityLength: AResult = element.GetLengthQuality(updated); break;
    case ctQualityArea: AResult = element.GetAreaQuality(updated); break;
    case ctQualityAngle: AResult = element.GetAngleQuality(updated); break;
    case ctQualityCircles:
    case ctQualityMesh: AResult = element.GetQQuality(updated); break;
    case ctQualitySpheres: AResult = element.GetVolumeQQuality(updated); break;
    case ctQualitySICN: AResult = element.GetQualitySICN(updated); break;
    // Both names can share one call because the sets have already let ctVolume through only in 3D
    // and ctArea only in 2D.
    case ctVolume:
    case ctArea: AResult = element.GetMeasure(updated); break;
    case ctIsCurved: AResult = element.IsCurved() ? 1.0 : 0.0; break;
    case ctCurvatureFactor: AResult = element.MaxCurve(); break;
    case ctMaterialIndex: AResult = SoilMaterialIndex(data, element); break;
    case ctDeconfinement: AResult = ADQC.GetCluster()->Deconfinement(); break;
    case ctElementID: AResult = element.GlobalID().AsOneBasedIndex(); break;
    case ctClusterID: AResult = ADQC.GetCluster()->ID(); break;
    case ctLocalNumber: AResult = LocalNumber(element); break;
    // Each type in the three sets has a case; one added to a set without a case would end here and
    // report no value.
    default: return false;
  }
  return true;
}

}  // namespace qvx
