/*
 * Answers queries at soil stress points, reading vectors, stresses and strains by the number of
 * the point. Types that are not soil results go on to TAtomicStressPointDataProvider, which knows
 * the plastic state and the position of a point. The context must carry a stress point for the
 * tensor and vector types handled here, while a soil element is optional for them.
 */
#include "results/AtomicSoilStressPointDataProvider.h"

#include "model/datamodel/StressPoints.h"
#include "results/SoilScalarResults.h"

namespace qvx {

bool TAtomicSoilStressPointDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_providers;
  using namespace soil_scalar_results;
  // The same set gates the scalars at nodes, so a type added to it is offered at both places and
  // SoilScalar has to handle both.
  if (!SoilScalarContourTypes().Contains(ADQC.FContourType))
    return TAtomicStressPointDataProvider::DoGetScalarData(ADQC, AResult);
  AResult = 0.0;
  AResult = SoilScalar(ADQC, false);
  return true;
}

bool TAtomicSoilStressPointDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  using namespace atomic_providers;
  using namespace soil_scalar_results;
  const TContourType type = ADQC.FContourType;
  TResultData& data = *ADQC.GetResultData();
  // The displacement comes from a buffer of node vectors and not from a stress point buffer, so it
  // is dealt with before SoilVectorBuffer is asked.
  if (type == TContourType::ctUtot) {
    const TStressPoint& point = *ADQC.GetStressPoint();
    const TBufNodeVectorData& buffer = data.GetVectorContourBuffer(TContourType::ctUtot);
    // GetSoilElem is called only after HasSoilElem has confirmed an element; without one the
    // buffer gets a null pointer and the point alone.
    AResult = ReadInBuffer<TQvxPointRec>(
        [&] { return buffer.GetStressPointVector(ADQC.HasSoilElem() ? ADQC.GetSoilElem() : nullptr, point); },
        MissingVector());
    return true;
  }
  const TBufSPVectorData* buffer = SoilVectorBuffer(data, type);
  // No separate set of own types is kept here, unlike at nodes: the missing buffer is what sends
  // types such as ctXYZ to the base class.
  if (!buffer) return TAtomicStressPointDataProvider::DoGetVectorData(ADQC, AResult);
  const std::int32_t point = ADQC.GetStressPoint()->ID();
  AResult = ReadInBuffer<TQvxPointRec>([&] { return buffer->StressPointVector(point); }, MissingVector());
  return true;
}

bool TAtomicSoilStressPointDataProvider::DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) {
  using namespace atomic_providers;
  using namespace soil_scalar_results;
  if (ADQC.FContourType != TContourType::ctSig)
    return TAtomicStressPointDataProvider::DoGetStressTensorData(ADQC, AResult);
  const TBufStressData& buffer = ADQC.GetResultData()->StressData();
  const std::int32_t point = ADQC.GetStressPoint()->ID();
  AResult =
      ReadInBuffer<TStressRec>([&] { return buffer.StressPointStress(point); },
                               {MissingValue, MissingValue, MissingValue, MissingValue, MissingValue, MissingValue});
  return true;
}

bool TAtomicSoilStressPointDataProvider::DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) {
  using namespace atomic_providers;
  using namespace soil_scalar_results;
  // Null for a type that is no soil strain, which is then left to the base class.
  const TBufStrainData* buffer = SoilStrainBuffer(*ADQC.GetResultData(), ADQC.FContourType);
  if (!buffer) return TAtomicStressPointDataProvider::DoGetStrainTensorData(ADQC, AResult);
  const std::int32_t point = ADQC.GetStressPoint()->ID();
  AResult = ReadInBuffer<TStrainRec>([&] { return buffer->StressPointStrain(point); }, TStrainRec::NotANumber());
  return true;
}

}  // namespace qvx
