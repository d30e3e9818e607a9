/*
 * Answers scalar and vector requests for a single node and passes contour types it does not own to
 * the base class. Three outcomes of a vector read are kept apart: no such buffer, a buffer without
 * data, and a node beyond the buffer. ReadNodeVector throws for the first, while DoGetVectorData
 * leaves it to the base class; both read through the same helper otherwise.
 */
#include "results/AtomicNodeDataProvider.h"

#include "model/Nodes.h"
#include "results/AtomicProviderSupport.h"
#include "runtime/Format.h"

namespace qvx {

EDataProviderReadVectorData::EDataProviderReadVectorData(std::int32_t ANodeID) {
  using namespace atomic_providers;
  SetContextInfo(Format("While reading node #%d", {ANodeID}));
}

namespace atomic_node_data_provider {

// Empty means that the whole buffer has no data; a vector of NaN means that only this node lies
// outside it. Callers treat the two differently.
std::optional<TQvxPointRec> ReadVector(const TBufNodeVectorData& ABuffer, const TNode& ANode) {
  using namespace atomic_providers;
  if (!ABuffer.Available()) return std::nullopt;
  return ReadInBuffer<TQvxPointRec>([&] { return ABuffer.GetVector(ANode.ID()); }, MissingVector());
}

}  // namespace atomic_node_data_provider

std::optional<TQvxPointRec> TAtomicNodeDataProvider::ReadNodeVector(TResultData& AResultData, TContourType AContourType,
                                                                    const TNode& ANode) {
  if (!AResultData.HasVectorContourType(AContourType)) throw EDataProviderReadVectorData(ANode.ID());
  return atomic_node_data_provider::ReadVector(AResultData.GetVectorContourBuffer(AContourType), ANode);
}

namespace atomic_node_data_provider {

// The contour types of the displacement, velocity and acceleration extremes.
TContourTypeSet BuildExtremeTypes() {
  TContourTypeSet types;
  // Walks the enumeration by number, so a type that gains an extreme group is picked up without a
  // list to maintain. This needs the types to be numbered from 0 without reaching
  // ContourTypeCount.
  for (std::size_t i = 0; i < ContourTypeCount; ++i)
    if (ContourTypeToExtremeGroup(static_cast<TContourType>(i)) != TContourExtremeGroup::cegNone)
      types.Include(static_cast<TContourType>(i));
  return types;
}

const TContourTypeSet& ExtremeTypes() {
  // Built on the first call and then shared, so later requests cost one set lookup instead of a
  // scan.
  static const TContourTypeSet types = BuildExtremeTypes();
  return types;
}

}  // namespace atomic_node_data_provider

bool TAtomicNodeDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_providers;
  const TContourType type = ADQC.FContourType;
  if (type == TContourType::ctNodeID) {
    AResult = ADQC.GetNode().ID();
    return true;
  }
  if (!atomic_node_data_provider::ExtremeTypes().Contains(type))
    return TAtomicDataProvider::DoGetScalarData(ADQC, AResult);
  const TContourExtremeGroup group = ContourTypeToExtremeGroup(type);
  const std::int8_t component = ContourTypeToExtremeComponent(type);
  // Get answers MissingValue for a node beyond the buffer and 0 for the total minimum,
  // which is not stored.
  AResult = ADQC.GetResultData()->GetExtremeContourBuffer(group).Get(ADQC.GetNode().ID(), component);
  return true;
}

bool TAtomicNodeDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  using namespace atomic_providers;
  const TContourType type = ADQC.FContourType;
  if (type == TContourType::ctXYZ) {
    AResult = PositionOf(ADQC.GetNode(), UpdatedMesh(*ADQC.GetResultData()));
    return true;
  }
  TResultData& data = *ADQC.GetResultData();
  if (!data.HasVectorContourType(type)) return TAtomicDataProvider::DoGetVectorData(ADQC, AResult);
  // The default vector replaces only the empty answer. NaN components for a node beyond the buffer
  // count as a value and pass through unchanged.
  AResult = atomic_node_data_provider::ReadVector(data.GetVectorContourBuffer(type), ADQC.GetNode())
                .value_or(ADQC.FDefaultVector);
  return true;
}

}  // namespace qvx
