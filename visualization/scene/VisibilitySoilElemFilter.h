// The soil-element filter of cross sections through a view: besides the
// filtered (collapsed) elements it skips those the view hides, so that a cross
// section passes over what the user does not see.
#pragma once

#include <memory>
#include <string>

#include "visualization/scene/SceneServices.h"

namespace qvx {

class TVisualizationData;

class TSoilVisibilityFilter : public TSoilElemFilter {
public:
  // AVisualizationData is not owned and outlives the filter.
  explicit TSoilVisibilityFilter(TVisualizationData* AVisualizationData) : FVisualizationData(AVisualizationData) {}
  std::string ClassName() const override { return "TSoilVisibilityFilter"; }

  // A new filter on the same view.
  std::unique_ptr<TSoilElemFilter> Clone() const override;
  bool ShouldSkip(const TSoilElem* ASoilElem) const override;

  TVisualizationData* VisualizationData() const { return FVisualizationData; }

private:
  TVisualizationData* FVisualizationData;
};

}  // namespace qvx
