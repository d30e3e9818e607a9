/*
 * Answers a handful of soil scalars by asking the chain for the stress or strain tensor at the
 * queried point, reading the material from the query and leaving the formula to the tensor record.
 * Further inputs such as height or cohesion are requested the same way, as copies of the query
 * with another contour type. Types outside the set go to the base class.
 */
#include "results/DerivedSoilDataProvider.h"

#include "model/datamodel/SoilMaterialProperties.h"
#include "results/AtomicProviderSupport.h"

namespace qvx {

namespace derived_soil_data_provider {

using namespace atomic_providers;

using enum TContourType;
const TOwnContourTypes OwnScalars = {ctPhi,          ctTotalShearStrength,        ctRelativeShearStress,
                                     ctIsotropicOCR, ctEquivalentIsotropicStress, ctVoidRatio};

}  // namespace derived_soil_data_provider

bool TDerivedSoilDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_providers;
  using namespace derived_soil_data_provider;
  const TContourType type = ADQC.FContourType;
  if (!OwnScalars.Contains(type)) return TDerivedDataProvider::DoGetScalarData(ADQC, AResult);
  TResultData& data = *ADQC.GetResultData();
  // The one type here that needs strain; it returns early so that no stress tensor is requested
  // for it.
  if (type == ctVoidRatio) {
    const TStrainRec strain = GetRootStrainTensorData(ADQC.CreateModifiedCopy(ctEps));
    const TMaterialProperties props = ADQC.GetMaterialProperties();
    AResult = strain.GetVoidRatio(props.SoilPropInitialVoidRatio, UpdatedMesh(data));
    return true;
  }
  // The inputs in the order the chain is asked for them.
  const TStressRec stress = GetRootStressTensorData(ADQC.CreateModifiedCopy(ctSig));
  const TMaterialProperties props = ADQC.GetMaterialProperties();
  switch (type) {
    case ctPhi: AResult = stress.GetMobilizedPhi(props); break;
    case ctTotalShearStrength:
    // Strength and relative shear stress take the same inputs, so they share the requests and
    // differ in the final call.
    case ctRelativeShearStress: {
      const double height = GetRootScalarData(ADQC.CreateModifiedCopy(ctHeight));
      const TQvxPointRec position = GetRootVectorData(ADQC.CreateModifiedCopy(ctXYZ));
      const double sumMsf = ReachedSumMSf(data);
      const auto& zones = data.ElasticZones();
      AResult = type == ctTotalShearStrength ? stress.GetTauMax(props, sumMsf, height, position, zones)
                                             : stress.GetRelativeShearStress(props, sumMsf, height, position, zones);
      break;
    }
    case ctIsotropicOCR: {
      const double c = GetRootScalarData(ADQC.CreateModifiedCopy(ctC));
      const double pc = GetRootScalarData(ADQC.CreateModifiedCopy(ctIsotropicPreconsolidationStress));
      AResult = stress.GetIsotropicOCR(props, c, pc, data.GenInfo());
      break;
    }
    // Reached for ctEquivalentIsotropicStress. A type added to OwnScalars without its own case
    // would silently be answered as this one.
    default: {
      const double c = GetRootScalarData(ADQC.CreateModifiedCopy(ctC));
      AResult = stress.GetEquivalentIsotropicStress(props, c, data.GenInfo());
      break;
    }
  }
  return true;
}

}  // namespace qvx
