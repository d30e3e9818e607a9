// One picked point: what the renderer's pick found (the model component, the
// record, the location, and the element, structure, node or point it leads to),
// completed by the scene builder with the element and the local coordinates
// there. References only.
#pragma once

#include <cstdint>

#include "core/QvxPoint.h"
#include "model/Nodes.h"

namespace qvx {

class TPlotRec;
class TSoilElem;
class TStressPoint;
class TStructure;
struct TMaterialPoint;

// The model components of a pick record.
namespace hit_component {
inline constexpr std::int32_t kFirstSoilSide = 3;
inline constexpr std::int32_t kLastSoilSide = 12;
inline constexpr std::int32_t kNode = 29;
inline constexpr std::int32_t kStressPoint = 30;
inline constexpr std::int32_t kMaterialPoint = 39;
}  // namespace hit_component

struct THitData {
  std::int32_t ComponentType = 0;
  TSoilElem* SoilElem = nullptr;
  TStructure* Structure = nullptr;
  TNode Node;
  TStressPoint* StressPoint = nullptr;
  const TMaterialPoint* MaterialPoint = nullptr;
  TQvxPointRec Location;
  TQvxPointRec Normal;
  double Xi = 0;
  double Eta = 0;
  double Zeta = 0;
  TPlotRec* PlotRec = nullptr;
};

}  // namespace qvx
