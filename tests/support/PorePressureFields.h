// Pore pressures of a data model's own result data given as a field over the
// node positions: every element's node entries of ctPSteadyWithSuction, in
// storage units, as a result loader leaves them (not smoothed).
#pragma once

#include <functional>

#include "model/datamodel/MshGeometry.h"

namespace qvx::test {

inline void FillNodePressures(TDataModel& AModel, const std::function<double(const TQvxPointRec&)>& AField) {
  TBufNodeSPValueData& buffer = AModel.ResultData()->PSteadyWithSuction();
  const TSoilElemList& elements = AModel.SoilElementList();
  const std::int32_t nodes = AModel.GenInfo()->NrNodesPerElement();
  buffer.PrepareFilling(AModel.StressPoints().Count(), (elements.Count() + 1) * nodes);
  for (const TSoilElem* element : elements)
    for (std::int32_t k = 0; k < element->NodeCount(); ++k)
      buffer.SetNodeValue(*element, k, AField(element->Node(k).Coord()));
  buffer.SetHasValueInNodes(true);
}

// The pressure of a water table at height ALevel under unit weight AWeight:
// zero on the table, negative (compression) below it.
inline std::function<double(const TQvxPointRec&)> WaterTable(double ALevel, double AWeight = 10.0) {
  return [=](const TQvxPointRec& P) { return AWeight * (P.Z - ALevel); };
}

}  // namespace qvx::test
