#include "results/AtomicNodeDataProvider.h"

#include "model/Nodes.h"
#include "results/AtomicProviderSupport.h"
#include "runtime/Format.h"

namespace qvx {

EDataProviderReadVectorData::EDataProviderReadVectorData(std::int32_t ANodeID) {
  using namespace atomic_providers;
  SetContextInfo(Format("While reading node #%d", {ANodeID}));
}

std::optional<TQvxPointRec> TAtomicNodeDataProvider::ReadNodeVector(TResultData& AResultData, TContourType AContourType,
                                                                    const TNode& ANode) {
  using namespace atomic_providers;
  if (!AResultData.HasVectorContourType(AContourType)) throw EDataProviderReadVectorData(ANode.ID());
  const TBufNodeVectorData& buffer = AResultData.GetVectorContourBuffer(AContourType);
  if (!buffer.Available()) return std::nullopt;
  return ReadInBuffer<TQvxPointRec>([&] { return buffer.GetVector(ANode.ID()); }, MissingVector());
}

bool TAtomicNodeDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_providers;
  const TContourType type = ADQC.FContourType;
  if (type == TContourType::ctNodeID) {
    AResult = ADQC.GetNode().ID();
    return true;
  }
  const TContourExtremeGroup group = ContourTypeToExtremeGroup(type);
  if (group == TContourExtremeGroup::cegNone) return TAtomicDataProvider::DoGetScalarData(ADQC, AResult);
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
  AResult = ReadNodeVector(data, type, ADQC.GetNode()).value_or(ADQC.FDefaultVector);
  return true;
}

}  // namespace qvx
