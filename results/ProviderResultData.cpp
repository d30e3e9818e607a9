#include "results/ProviderResultData.h"

#include <atomic>
#include <cmath>

#include "model/datamodel/Structure.h"
#include "results/DataProvider.h"
#include "results/NDMInvolvement.h"
#include "results/RootDataProvider.h"

namespace qvx {

namespace provider_result_data_detail {
std::atomic<TRootDataProvider*> StructureRoot{nullptr};
}  // namespace provider_result_data_detail

TRootDataProvider* TProviderResultData::StructureRootDataProvider() {
  return provider_result_data_detail::StructureRoot.load(std::memory_order_acquire);
}

void TProviderResultData::SetStructureRootDataProvider(TRootDataProvider* ARoot) {
  provider_result_data_detail::StructureRoot.store(ARoot, std::memory_order_release);
}

bool TProviderResultData::IsContourTypePresent(TContourType AContourType) const {
  // On the database route the database decides what a step has; the legacy
  // buffers' flags hold only while a legacy provider is asked.
  if (IsNDMEnabled() && !TNDMInvolvement::LegacyProviderActive()) return true;
  return TResultData::IsContourTypePresent(AContourType);
}

double TProviderResultData::GetMaterialLSpacing(TStructure* AStructure) {
  if (!AStructure || !MaterialLSpacingOf(*this, *AStructure)) throw EDataProviderMaterialMissing();
  return TResultData::GetMaterialLSpacing(AStructure);
}

double TProviderResultData::StructureRadius(TStructure* AStructure) {
  TRootDataProvider* root = StructureRootDataProvider();
  if (!root) return std::nan("");
  TDataQueryContext context;
  context.InitializeRecord(this, TContourType::ctX, AStructure);
  double radius = context.FDefaultScalar;
  root->GetScalarData(context, radius);
  return radius;
}

}  // namespace qvx
