// A developer's marker in a view: a sphere of the symbol size at a sample point
// (the debugging helper of the command language adds one per point it is given).
#pragma once

#include "core/QvxPoint.h"
#include "visualization/core/VisualizationItems.h"

namespace qvx {

class TVisualizationItemSample : public TVisualizationItem {
public:
  using TVisualizationItem::TVisualizationItem;
  std::string ClassName() const override { return "TVisualizationItemSample"; }

  const TQvxPointRec& Sample() const { return FSample; }
  // Moves the marker and invalidates the item.
  void SetSample(const TQvxPointRec& APoint);

protected:
  // The one sphere at the sample (the records of an earlier sample go).
  void BuildPlotRecs() override;

private:
  TQvxPointRec FSample;
};

}  // namespace qvx
