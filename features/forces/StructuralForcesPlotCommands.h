// The plot factory's commands that open a structural-forces view of an
// existing plot: "structuralforcesinvolumepilesplot" for a model plot of a 3D
// project, "structuralforcesinvolumeplatesplot" for a plot of a 2D project or
// a soil cross section of a 3D one. Each answers the new plot; a plot of the
// other kind, or no window made, is the command's error. The view windows
// come from the view factory (installed by the forces windows' unit start).
//
//   structuralforcesinvolumepilesplot Plots[0]
#pragma once

#include <memory>

#include "commands/OAQvxBase.h"

namespace qvx {

class TOAPlotFactoryStructuralForces : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAPlotFactoryStructuralForces, TOAQvxObject)

public:
  explicit TOAPlotFactoryStructuralForces(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override;

  void ComPilesPlot(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComPlatesPlot(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;

private:
  void OpenForcesPlot(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APlates);
};

void RegisterStructuralForcesPlotCommands();
void UnregisterStructuralForcesPlotCommands();

}  // namespace qvx
