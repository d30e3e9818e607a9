#include "model/datamodel/StructureForces.h"

#include <cmath>

#include "model/datamodel/ResultDataWithoutContourType.h"

namespace qvx {

namespace structure_forces_detail {
constexpr double RoundOff = 1e-10;

double Fixed(double AValue) { return std::fabs(AValue) < RoundOff ? 0.0 : AValue; }
}  // namespace structure_forces_detail

double TStructureForces::GetResult(TResultType AResultType) const {
  if (const auto* provider = TResultProviderWithoutContourTypeRegistry::GetResultProvider())
    return provider->GetStructureResultScalar(FStructure, FNodeID, AResultType);
  return FResult[index(AResultType)];
}

TQvxPointRec TStructureForces::GetResultVector(TResultTypeVector AResultType) const {
  if (const auto* provider = TResultProviderWithoutContourTypeRegistry::GetResultProvider())
    return provider->GetStructureResultVector(FStructure, FNodeID, AResultType);
  return FResultVector[index(AResultType)];
}

void TStructureForces::Assign(const TStructureForces& FSStrNode) {
  FResult = FSStrNode.FResult;
  FResultVector = FSStrNode.FResultVector;
}

void TStructureForces::Clear() {
  FResult.fill(0.0);
  FResultVector.fill(TQvxPointRec{});
}

void TStructureForces::Multiply(double Factor) {
  for (double& v : FResult) v *= Factor;
  for (TQvxPointRec& v : FResultVector) v = Factor * v;
}

void TStructureForces::WeightAdd(double Weight, const TStructureForces& FSStrNode) {
  for (std::size_t i = 0; i < ResultCount; ++i) FResult[i] += Weight * FSStrNode.FResult[i];
  for (std::size_t i = 0; i < ResultVectorCount; ++i)
    FResultVector[i] = FResultVector[i] + Weight * FSStrNode.FResultVector[i];
}

void TStructureForces::FixRoundOffErrors() {
  using structure_forces_detail::Fixed;
  for (double& v : FResult) v = Fixed(v);
  for (TQvxPointRec& v : FResultVector) v = {Fixed(v.X), Fixed(v.Y), Fixed(v.Z)};
}

TStructureForces* TStructureForcesList::Get(std::int32_t ANodeID) const {
  for (TStructureForces* entry : *this)
    if (entry && entry->NodeID() == ANodeID) return entry;
  return nullptr;
}

}  // namespace qvx
