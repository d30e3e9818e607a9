// What the structure views of 3D and 2D projects share: the geometry flags of
// their overlays, the model components a pick on a structural element
// carries, the search for the shown structure that holds a node, the reads of
// structure-node results that can be drawn, and the node value labels.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_set>

#include "core/CanvasRestorer.h"
#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TNode;
class TPlotData;
class TQvxIntegerList;
class TStructure;
struct THitData;

// Geometry flags of the structure views' overlays.
namespace structure_scene_flags {
inline constexpr int kFixities = 10;
inline constexpr int kStructureAxes = 62;
}  // namespace structure_scene_flags

// The pick record's component is AType.
inline bool IsPickComponent(std::int32_t AComponent, TModelComponentType AType) {
  return AComponent == static_cast<std::int32_t>(Ord(AType));
}
// The pick record's component is one of the structural element kinds.
bool IsStructuralElementComponent(std::int32_t AComponent);

// The first of the structures that holds the node, in its own row or, for
// interfaces and discontinuities, among its other-side nodes (index by
// index); null when none does or the node is none.
TStructure* FindStructureHoldingNode(std::span<TStructure* const> AStructures, const TNode& ANode);

// Completes a pick: the first of the structures that holds a picked node,
// then on a structural element its local coordinates (ADrawnLookup finds them
// on the structure as drawn where the undeformed lookup fails) and the
// structure's normal there. False when the pick is on no structure.
bool CompleteStructurePick(THitData& AHitData, std::span<TStructure* const> AStructures,
                           const std::function<void(THitData&)>& ADrawnLookup);

// A structure node's value (vector) that can be drawn: the node exists and
// the value is read without error and finite.
bool ReadStructureNodeValue(TDataModel& AModel, TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                            bool ASmoothed, double& AValue);
bool ReadStructureNodeVector(TDataModel& AModel, TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                             bool ASmoothed, TQvxPointRec& AVector);
// The smoothed value at a picked node of a structure; NaN for another pick or
// a value that cannot be read.
double StructureNodePickValue(TDataModel& AModel, TContourType AContourType, const THitData& AHitData);

// The numbers of a node list, for lookups by number.
std::unordered_set<std::int32_t> NodeNumberSet(const TQvxIntegerList& AList);

// A node symbol labelled with its smoothed value (4 digits) at every node of
// the enabled structures' first rows whose value can be read, at APosition,
// its label's leader along ANormal.
using TStructureNodePosition = std::function<TQvxPointRec(TStructure* AStructure, const TNode& ANode)>;
using TStructureLabelNormal = std::function<TQvxPointRec(const TStructure& AStructure)>;
void AddNodeValueLabels(TPlotData& APlotData, TDataModel& AModel, TContourType AContourType, TColor AColor,
                        std::span<TStructure* const> AStructures, const TStructureNodePosition& APosition,
                        const TStructureLabelNormal& ANormal);

}  // namespace qvx
