/*
 * Reads the two water-load vectors, the plain and the raw one, from the structure forces of the
 * query; any other contour type goes to the base provider, whose answer is returned unchanged.
 */
#include "results/AtomicWaterLoadDataProvider.h"

#include "model/datamodel/StructureForces.h"

namespace qvx {

bool TAtomicWaterLoadDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  switch (ADQC.FContourType) {
    case TContourType::ctWaterLoad:
      AResult = ADQC.GetStructureForces().GetResultVector(TStructureForcesResultTypeVector::rtvWaterLoad);
      return true;
    case TContourType::ctWaterLoadRaw:
      AResult = ADQC.GetStructureForces().GetResultVector(TStructureForcesResultTypeVector::rtvWaterLoadRaw);
      return true;
    default: return TAtomicDataProvider::DoGetVectorData(ADQC, AResult);
  }
}

}  // namespace qvx
