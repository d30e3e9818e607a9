/*
 * Copies a segment's two radii into presentation units on construction and writes edited values
 * back through Accept, converting only when general information is given.
 */
#include "features/forces/EditRadiiModel.h"

#include <algorithm>

#include "features/forces/StructuralForcesCenterLine.h"
#include "model/GenInfo.h"

namespace qvx {

TEditRadiiModel::TEditRadiiModel(TStructuralForcesSegment& ASegment, TGenInfo* AGenInfo)
    : FSegment(ASegment), FGenInfo(AGenInfo) {
  FStartRadius = FGenInfo ? FGenInfo->GetPresentationDistance(FSegment.GetRadius(0)) : FSegment.GetRadius(0);
  FEndRadius = FGenInfo ? FGenInfo->GetPresentationDistance(FSegment.GetRadius(1)) : FSegment.GetRadius(1);
  if (FGenInfo) FUnit = FGenInfo->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance);
}

void TEditRadiiModel::Accept(double AStartRadius, double AEndRadius) {
  const auto storage = [this](double AValue) {
    // The limit applies after conversion, to the storage value: without general information, -2.5
    // is stored as 0 and 2.5 stays 2.5.
    return std::max(0.0, FGenInfo ? FGenInfo->GetStorageDistance(AValue) : AValue);
  };
  FSegment.SetRadius(0, storage(AStartRadius));
  FSegment.SetRadius(1, storage(AEndRadius));
}

}  // namespace qvx
