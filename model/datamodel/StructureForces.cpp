/*
 * Reads go to the registered source first and to the sparse stored values otherwise, while
 * copying, scaling, adding and rounding touch the stored values alone. Their effect therefore does
 * not show in the getters while a source is registered. The arithmetic visits only kinds that hold
 * a value, which matches a loop over all kinds as long as the factor is finite.
 */
#include "model/datamodel/StructureForces.h"

#include <cmath>

#include "model/datamodel/ResultDataWithoutContourType.h"

namespace qvx {

namespace structure_forces_detail {
constexpr double RoundOff = 1e-10;

// NaN fails the comparison and passes through unchanged, as does exactly 1e-10.
double Fixed(double AValue) { return std::fabs(AValue) < RoundOff ? 0.0 : AValue; }
}  // namespace structure_forces_detail

double TStructureForces::GetResult(TResultType AResultType) const {
  if (const auto* provider = TResultProviderWithoutContourTypeRegistry::GetResultProvider())
    return provider->GetStructureResultScalar(FStructure, FNodeID, AResultType);
  return FResult.Get(index(AResultType));
}

TQvxPointRec TStructureForces::GetResultVector(TResultTypeVector AResultType) const {
  if (const auto* provider = TResultProviderWithoutContourTypeRegistry::GetResultProvider())
    return provider->GetStructureResultVector(FStructure, FNodeID, AResultType);
  return FResultVector.Get(index(AResultType));
}

void TStructureForces::Assign(const TStructureForces& FSStrNode) {
  // The copy allocates just the other record's count of values, so room reserved here earlier,
  // including a share of a list's block, is given up.
  FResult = FSStrNode.FResult;
  FResultVector = FSStrNode.FResultVector;
}

void TStructureForces::Clear() {
  FResult.Clear();
  FResultVector.Clear();
}

void TStructureForces::Multiply(double Factor) {
  // A kind without value is zero, which an infinite or NaN factor turns into NaN.
  if (!std::isfinite(Factor)) {
    FResult.MakeAll();
    FResultVector.MakeAll();
  }
  FResult.ForEach([Factor](std::size_t, double& AValue) { AValue *= Factor; });
  FResultVector.ForEach([Factor](std::size_t, TQvxPointRec& AValue) { AValue = Factor * AValue; });
}

void TStructureForces::WeightAdd(double Weight, const TStructureForces& FSStrNode) {
  if (!std::isfinite(Weight)) {
    // Weight times a zero is NaN: every kind changes.
    FResult.MakeAll();
    FResultVector.MakeAll();
    FResult.ForEach([&](std::size_t AKind, double& AValue) { AValue += Weight * FSStrNode.FResult.Get(AKind); });
    FResultVector.ForEach([&](std::size_t AKind, TQvxPointRec& AValue) {
      AValue = AValue + Weight * FSStrNode.FResultVector.Get(AKind);
    });
    return;
  }
  // Kinds the other record has no value for add Weight * 0 and stay as they are.
  FSStrNode.FResult.ForEach([&](std::size_t AKind, double AValue) { FResult.Slot(AKind) += Weight * AValue; });
  // Slot makes a missing kind as zero first: with weight 0.5, an absent vector plus (4, 0, 2)
  // becomes (2, 0, 1). Adding a record to itself inserts nothing, so the visited storage does not
  // move.
  FSStrNode.FResultVector.ForEach([&](std::size_t AKind, const TQvxPointRec& AValue) {
    TQvxPointRec& own = FResultVector.Slot(AKind);
    own = own + Weight * AValue;
  });
}

void TStructureForces::FixRoundOffErrors() {
  using structure_forces_detail::Fixed;
  // A value rounded to 0 keeps its slot; only its number changes.
  FResult.ForEach([](std::size_t, double& AValue) { AValue = Fixed(AValue); });
  FResultVector.ForEach([](std::size_t, TQvxPointRec& AValue) {
    AValue = {Fixed(AValue.X), Fixed(AValue.Y), Fixed(AValue.Z)};
  });
}

TStructureForces* TStructureForcesList::Get(std::int32_t ANodeID) const {
  for (TStructureForces* entry : *this)
    if (entry && entry->NodeID() == ANodeID) return entry;
  return nullptr;
}

}  // namespace qvx
