// TPlotFactory: how the command language opens and closes plot windows. Each
// viewer project makes one among the objects its interpreter offers; a
// command asks it for a structures plot, a structural-forces plot or a cross
// section of an existing plot and gets the new window's plot back, or closes
// a plot. The factory turns the requests into calls of the view factory
// (through TPlotFactoryViews, which the main window fills) and picks the new
// plot from the project's plot list, whose last entry is the newest.
//
//   plot := PlotFactory.CreateLineCrossSectionPlot(Plots[0], (0 0 0), (10 0 0))
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/QvxPoint.h"
#include "objects/QvxBaseClasses.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCrossSectionPoints_Virtual;
class TDisplayManager;
class TFrmMDIViewBase_Virtual;
class TObservablePlot_Virtual;
class TStateManager;
class TStructure;
class TVistarProjectManager;

// The views the factory asks for (the main window's view factory); an empty one makes nothing.
struct TPlotFactoryViews {
  std::function<bool(TVistarProjectManager&, TDisplayManager* AActive)> AddStructuresView;
  std::function<bool(TVistarProjectManager&, TObject* AViewData)> AddSoilStructureForcesView;
  // The cross-section number, or -1 when none was made.
  std::function<std::int32_t(TVistarProjectManager&, TDisplayManager*, TStateManager* AParentVisibility,
                             const TCrossSectionPoints_Virtual&)>
      AddCrossSectionView;
  std::function<std::int32_t(TVistarProjectManager&, TDisplayManager*, TStateManager* AParentVisibility,
                             TModelComponentSet AStructureTypes, const std::vector<std::int32_t>& AStructureIndices,
                             const TCrossSectionPoints_Virtual&)>
      AddCSStructureView;
  // Closes the window once the current message is done.
  std::function<void(TFrmMDIViewBase_Virtual&)> DelayedCloseView;
};
TPlotFactoryViews& PlotFactoryViews();

class TPlotFactory : public TQvxObject {
  QVX_METACLASS(TPlotFactory, TQvxObject)

public:
  static QvxPtr<TPlotFactory> Create(TQvxObjectManager* AObjectManager, TVistarProjectManager* AProject);

  // Exception "No plot created." when no window came.
  TObservablePlot_Virtual* CreateStructurePlot(const std::vector<TStructure*>& AStructures);
  TObservablePlot_Virtual* CreateStructuralForcesPlot(TObservablePlot_Virtual* AParentPlot);
  // Null when the view factory made no cross section.
  TObservablePlot_Virtual* CreatePlaneCrossSectionPlot(TObservablePlot_Virtual* AParentPlot,
                                                       const TQvxPointRec& ACorner0, const TQvxPointRec& ACorner1,
                                                       const TQvxPointRec& ACorner2);
  TObservablePlot_Virtual* CreateLineCrossSectionPlot(TObservablePlot_Virtual* AParentPlot, const TQvxPointRec& AStart,
                                                      const TQvxPointRec& AEnd);
  // The plot's window closes after the current message; Exception "Tried to destroy non-existent plot object"
  // for a plot of no window of the project.
  void DestroyStructurePlot(TObservablePlot_Virtual* APlot);

  TVistarProjectManager* Project() const { return FProject; }

private:
  TObservablePlot_Virtual* CreateCrossSectionPlot(TObservablePlot_Virtual* AParentPlot, const std::string& APoints);
  TObservablePlot_Virtual* NewPlotSince(std::int32_t ACount) const;

  TVistarProjectManager* FProject = nullptr;
};

// The text form of cross-section points that the points' reader takes ("cst3DLine x y z x y z").
std::string CrossSectionPointsText(TCrossSectionType AType, const std::vector<TQvxPointRec>& APoints);

// The project's helper-object maker of the plot factory (vhoPlotFactory), and back.
void InstallPlotFactoryMaker();
void UninstallPlotFactoryMaker();

}  // namespace qvx
