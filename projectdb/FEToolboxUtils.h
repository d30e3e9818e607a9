// Element-topology questions of the program, answered through one process-wide
// TFEToolboxWrapper: node and integration-point counts, middle nodes, and the
// weight vectors that give each integration point as a weighted sum of the
// element's nodes.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/Exceptions.h"
#include "projectdb/FEToolboxWrapper.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EFEToolboxUtils, Exception);

class TFEToolboxUtils {
public:
  TFEToolboxUtils() = delete;

  static std::int64_t GetNodeCount(TProjectDB::TMeshElementType AMeshElementType);
  // 0 where the library has no integration points for the combination.
  static std::int64_t GetIntegrationPointCount(TProjectDB::TMeshElementType AMeshElementType,
                                               TProjectDB::TIntegrationMethodType AIntegrationMethodType);
  static int GetDimensionOfElementType(TProjectDB::TMeshElementType AMeshElementType);
  static std::vector<double> GetLocalElementNodeCoordinates(TProjectDB::TMeshElementType AMeshElementType);
  // The middle nodes (0-based): [0] for NodeOrder0, [2] for LineOrder2 and
  // LineOrder4, [4, 5] for LineInterfaceOrder2 and LineInterfaceOrder4, [0, 1]
  // for PointInterface; none for the others.
  static std::vector<std::uint64_t> GetMiddleNodes(TProjectDB::TMeshElementType AMeshElementType);
  // One vector per integration point, in the library's order, holding the value
  // of each node's shape function at the point. A point whose weights do not
  // sum to 1 within 1e-8 gets 1/n for each of the n nodes. Empty when the type
  // has no nodes or the combination no points. Raises EFEToolboxUtils "Count of
  // local coordinates for integration points (%d) differs from expected count
  // (%d)" when the library's coordinates and count disagree.
  static std::vector<std::vector<double>> CreateWeightVectorsForInterpolatedIntegrationPoints(
      TProjectDB::TMeshElementType AMeshElementType, TProjectDB::TIntegrationMethodType AIntegrationMethodType);

  // The process-wide wrapper (made with the default library name when needed).
  static const TFEToolboxWrapper& Wrapper();
};

// Start and end of the unit: the process-wide wrapper is made, and at the end
// destroyed and the library released.
void InitializeFEToolboxUtils();
void FinalizeFEToolboxUtils();

}  // namespace qvx
