// The area (2D) or volume (3D) information of a project as an information
// tree: the bounds of the model geometry, the total area or volume of the soil
// elements and that total per cluster, in the presentation units. Filtered
// elements never count; in 2D neither do inactive ones (the loaded step's), in
// 3D they do. The tree is built from the data model as it is at the call.
//
//   std::unique_ptr<TRootTreeNodeInfo> tree = TAreaVolumeInfoBuilder::Build(project);
#pragma once

#include <memory>

#include "features/tables/TreeNodeInfo.h"

namespace qvx {

namespace area_volume_info_builder {

// The root of the area and volume trees: print widths 300, 100, 50.
class TCalcRootTreeNodeInfoNormal : public TRootTreeNodeInfo {
public:
  TCalcRootTreeNodeInfoNormal(const std::string& ADescription, TVisualizationProject_Abstract* AProjectManager);
  std::string ClassName() const override { return "TCalcRootTreeNodeInfoNormal"; }
  // Three header columns scaled to the screen.
  void ResizeColums(TInfoTreeColumns& ATree) override;
};

}  // namespace area_volume_info_builder

class TAreaVolumeInfoBuilder {
public:
  // The volume information of a 3D project, else the area information; the caller owns the tree.
  static std::unique_ptr<TRootTreeNodeInfo> Build(TVisualizationProject_Abstract* AProjectManager);
};

}  // namespace qvx
