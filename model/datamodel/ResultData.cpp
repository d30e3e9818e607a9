#include "model/datamodel/ResultData.h"

#include <cmath>
#include <mutex>
#include <utility>

namespace qvx {

namespace result_data_detail {

struct TFactory {
  std::mutex Lock;
  TResultDataFactory Factory;
};

TFactory& Factory() {
  static TFactory factory;
  return factory;
}

// A value the result data does not have.
double Missing(bool* APErrorStatus) {
  if (APErrorStatus) *APErrorStatus = true;
  return NAN;
}

}  // namespace result_data_detail

void TResultData::SetLoadedResultGroups(TResultGroupSet AValue) { FLoadedResultGroups = FLoadedResultGroups | AValue; }

void TResultData::Reset() {
  FContourTypePresent.fill(true);
  FLoadedResultGroups = {};
  SetLoadedResultGroups(FInitialResultGroups);
}

void TResultData::InterpolateData(TResultGroupSet, TNodeList&, TSoilElemList&) {}

void TResultData::ExtrapolateData(TResultGroupSet, TNodeList&, TSoilElemList&, TStructureList*,
                                  TSoilStructureLink*) {}

bool TResultData::UnitsChanged() { return false; }

double TResultData::GetScalarData(TContourType, TSoilElem*, TStressPoint*, std::int32_t, double, bool* APErrorStatus) {
  return result_data_detail::Missing(APErrorStatus);
}

TQvxPointRec TResultData::GetSoilNodeContourTypeVector(TContourType, TSoilElem*, const TNode&, TStructure*,
                                                       std::int32_t, double, bool, bool* APErrorStatus) {
  result_data_detail::Missing(APErrorStatus);
  return {};
}

double TResultData::GetStructureNodeContourTypeScalar(TContourType, TStructure*, const TNode&, bool,
                                                      bool* APErrorStatus) {
  return result_data_detail::Missing(APErrorStatus);
}

TQvxPointRec TResultData::GetStructureNodeContourTypeVector(TContourType, TStructure*, const TNode&, bool,
                                                            bool* APErrorStatus) {
  result_data_detail::Missing(APErrorStatus);
  return {};
}

bool TResultData::IsContourTypePresent(TContourType AContourType) const {
  const auto i = static_cast<std::size_t>(AContourType);
  return i < ContourTypeCount && FContourTypePresent[i];
}

void TResultData::SetContourTypeNotPresent(std::span<const TContourType> AContourTypes) {
  for (const TContourType type : AContourTypes) {
    const auto i = static_cast<std::size_t>(type);
    if (i < ContourTypeCount) FContourTypePresent[i] = false;
  }
}

TResultDataFactory SetResultDataFactory(TResultDataFactory AFactory) {
  auto& factory = result_data_detail::Factory();
  std::lock_guard lock(factory.Lock);
  return std::exchange(factory.Factory, std::move(AFactory));
}

std::unique_ptr<TResultData> CreateResultData(const TResultData::TCreateArgs& AArgs) {
  TResultDataFactory make;
  {
    auto& factory = result_data_detail::Factory();
    std::lock_guard lock(factory.Lock);
    make = factory.Factory;
  }
  return make ? make(AArgs) : std::make_unique<TResultData>(AArgs);
}

}  // namespace qvx
