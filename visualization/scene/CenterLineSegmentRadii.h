// The radii items of a scene: while the user edits the radii of the
// structural-force centre lines, the scene shows one extra item per centre-line
// segment. The radii-editing manipulator removes them all and adds one per
// segment when it is activated or refreshed, removes them when it is
// deactivated, and visits them to mark the selected segment.
//
//   RemoveCenterLineSegmentRadiiItems(scene);                        // no repaint: the caller asks for one
//   AddCenterLineSegmentRadiiItem(scene, std::move(item));           // the scene owns it and repaints
//   ForEachCenterLineSegmentRadiiItem(scene, [&](TVisualizationItemCenterLineSegmentRadii& AItem) {
//     AItem.SetIsHighlighted(AItem.Segment() == selected);
//   });
//
// An added item repaints the scene whenever it is invalidated. The item's
// records come from the structural-forces side, which derives from it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "visualization/core/VisualizationItems.h"

namespace qvx {

class TStructuralForcesSegment;
class TVisualizationBase;

class TVisualizationItemCenterLineSegmentRadii : public TVisualizationItem {
public:
  // ASegment is the segment drawn (not owned).
  TVisualizationItemCenterLineSegmentRadii(TStructuralForcesSegment* ASegment, TDisplayManager* ADisplayManager,
                                           TColorManager* AColorManager)
      : TVisualizationItem(ADisplayManager, AColorManager), FSegment(ASegment) {}
  std::string ClassName() const override { return "TVisualizationItemCenterLineSegmentRadii"; }

  TStructuralForcesSegment* Segment() const { return FSegment; }
  bool IsHighlighted() const { return FIsHighlighted; }
  // A change invalidates the item, so that it is drawn again.
  void SetIsHighlighted(bool AValue);

private:
  TStructuralForcesSegment* FSegment = nullptr;
  bool FIsHighlighted = false;
};

// Removes every radii item (descendants too), the last first, the renderer's
// data of each dropped; other items keep their order. Nothing is repainted.
void RemoveCenterLineSegmentRadiiItems(TVisualizationBase& AScene);
// Appends AItem (the scene owns it), repaints the scene now and on every
// invalidation of the item; answers the item.
TVisualizationItemCenterLineSegmentRadii* AddCenterLineSegmentRadiiItem(
    TVisualizationBase& AScene, std::unique_ptr<TVisualizationItemCenterLineSegmentRadii> AItem);
// Calls AProc with each radii item, in the order of the scene's items.
void ForEachCenterLineSegmentRadiiItem(TVisualizationBase& AScene,
                                       const std::function<void(TVisualizationItemCenterLineSegmentRadii&)>& AProc);

}  // namespace qvx
