// What the viewer's project manager needs, for its scripting objects, plots and
// stored state, of the subsystems above it. Each subsystem implements its part
// and installs it at its initialisation (initialize...()); until then (headless
// programs, tests of the project manager alone) nothing is installed and the
// project manager goes on without that part: no such object, no such call.
//
// What each implementer provides:
//
// Scene builders (TObservablePlot, TObservablePlotTypes): an IVistarPlotServices
// through SetVistarPlotServices, and TObservablePlot derived from
// TObservablePlot_Virtual.
//   - DescribeViewData: false unless the view data is a TVisualizationData (a
//     chart's or a table's data gets no plot); else the leading contour type of
//     its display manager's display type (GetLeadingContourType of its
//     TReportInformation) and the display manager's structure types.
//   - CreatePlot: a new TObservablePlot in the object manager over the view data
//     (stored in FViewData), following the phase stage (null allowed), with the
//     initial contour type and structure type given and, as available plot
//     types, the display manager's plot-type set and plot type. Its step and
//     phase setters call ChangeStage of the stage while the plot follows the
//     project; its picture at a fixed step uses ExecuteInStage.
//   - AddFormSynchronization (on the plot): the window's contour-type, plot-type
//     and camera handlers join the plot's FOnResultTypeChanged, FOnPlotTypeChanged
//     and FOnCameraChanged; the plot's SetContourTypeSilently and
//     SetPlotTypeSilently join the window's two events. The scene builders
//     derive the window side, with those five members, from TPlotFormSynchronization.
//   - CreatePlotTypes: a new TObservablePlotTypes in the object manager.
// Main window (subsystem 17): an IVistarViewFactory (SetVistarViewFactory) with
//   TViewFactory's AddModelView (no communication data; "Unexpected CallType: %d"
//   for other call types), AddForcesView, AddStructuresView (no communication
//   data) and AddCrossSectionView (no display manager, no parent visibility
//   manager: reserves a cross-section number and adds the view, or shows "Cross
//   section does not intersect any soil elements." captioned "Note" and adds
//   nothing); an IVistarActiveView (SetVistarActiveView) whose AddSamplePoint adds,
//   when the main window's active child is a visualization window, a
//   TVisualizationItemSample at the point to its visualization (the debugging
//   helper's AddPoint); the helper makers of TDataDumpHelper and TPlotFactory
//   (SetVistarHelperObjectMaker), made in the project manager's object manager;
//   and the stored views (SetVistarStoredViewListFactory): TStoredViewList's
//   LoadFromFile, SaveToFile and DeleteAll.
// Cross sections (subsystem 21): a maker of TCrossSectionPoints
//   (SetCrossSectionPointsMaker) whose FromString resets the points to a
//   horizontal cross section at 0, then reads the kind word and the coordinates
//   separated by blanks; too few numbers leave the reset values.
// Curves (subsystem 22): an IVistarCurvesServices (SetVistarCurvesServices) that
//   makes TCurvePoints (derived from TCurvePoints_Virtual), TCurvesManager
//   (implementing TCurvesManager_Virtual) and the result-type hierarchy
//   (TResultTypes.CreateHierarchy "ResultTypes" over the project manager's object
//   manager, data model, result-type mapper and dimension). TCurvePoints also
//   carries the selection manager's SyncCurvePoints and SyncCurvePointsNDM.
// Visualization core (subsystem 13): the project's annotation list with its
//   persister (SetVistarPlotAnnotationsFactory): SaveToXML builds a document with
//   root "PlotAnnotations" and one "Annotation" element per annotation, in
//   readable (indented) form; LoadFromXML empties the list and reads every
//   "Annotation" of the document's root, raising on text it cannot read.
// Exporters (subsystem 31): the maker of TNewDataModelHelper (no object manager).
// Command line (subsystem 19): the classes TEnvironmentHelper, TMemoryHelper,
//   TThreadingHelper, TExceptionHelper, TListifier, TGroupInfoGetter and
//   TTabulateHelper registered in the object class registry under their object
//   type names ("EnvironmentHelper", ...): the project manager makes one of each
//   found there, through the class's virtual constructor without object manager.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/MulticastEvent.h"
#include "core/QvxPoint.h"
#include "runtime/QvxPtr.h"
#include "objects/QvxObservableObject.h"
#include "objects/QvxObservableObjectList.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TCalculationPhase;
class TCalculationStep;
class TDataModel;
class TEntityProxy;
class TModel;
class TNodeStressPoint;
class TNodeStressPointList;
class TProjectDBFacade_Abstract;
class TSelectionManager;
class TVistarProjectManager;

// --- Plots -----------------------------------------------------------------------------------------

// The window side of a plot's synchronization: the scene builders derive the
// one their plots take (the window's handlers and events).
class TPlotFormSynchronization {
public:
  virtual ~TPlotFormSynchronization() = default;
};

// The observable plot of one view.
class TObservablePlot_Virtual : public TQvxObservableObject {
  QVX_METACLASS(TObservablePlot_Virtual, TQvxObservableObject)

public:
  // The visualization data of the plot's view.
  TObject* ViewData() const { return FViewData; }
  // Plot and window follow each other's contour type and plot type (EAbstractError here).
  virtual void AddFormSynchronization(const TPlotFormSynchronization& ASynchronization);
  // The project shows the step (null: none): the plot's step reads it, without any event (nothing here).
  virtual void FollowStep(TCalculationStep*) {}

protected:
  TObject* FViewData = nullptr;
};

// The list class of the project's "Plots" (owning); it adds nothing to its
// base, so that the command language tells it apart from other lists.
class TPlotList : public TQvxObservableObjectList {
  QVX_METACLASS(TPlotList, TQvxObservableObjectList)
};

class IVistarPlotServices {
public:
  virtual ~IVistarPlotServices() = default;
  virtual bool DescribeViewData(TObject* AViewData, TContourType& ALeadingContourType,
                                TModelComponentSet& AStructureTypes) const = 0;
  virtual QvxPtr<TObservablePlot_Virtual> CreatePlot(TQvxObjectManager* AObjectManager, TObject* AViewData,
                                                     TCalculationPhase* APhaseStage, TContourType AContourType,
                                                     TStructureType AStructureType) = 0;
  virtual QvxPtr<TQvxObservableObject> CreatePlotTypes(TQvxObjectManager* AObjectManager) = 0;
};

// --- Views -----------------------------------------------------------------------------------------

// The points of a cross section.
class TCrossSectionPoints_Virtual {
public:
  virtual ~TCrossSectionPoints_Virtual() = default;
  virtual void FromString(const std::string& AText) = 0;
};

class IVistarViewFactory {
public:
  virtual ~IVistarViewFactory() = default;
  virtual void AddModelView(TVistarProjectManager& AProjectManager) = 0;
  virtual void AddForcesView(TVistarProjectManager& AProjectManager) = 0;
  virtual void AddStructuresView(TVistarProjectManager& AProjectManager) = 0;
  virtual void AddCrossSectionView(TVistarProjectManager& AProjectManager, const TCrossSectionPoints_Virtual& APoints,
                                   bool AShowErrorMessage) = 0;
};

// The main window's active view, as the debugging helper reaches it.
class IVistarActiveView {
public:
  virtual ~IVistarActiveView() = default;
  virtual void AddSamplePoint(TVistarProjectManager& AProjectManager, const TQvxPointRec& APoint) = 0;
};

// The stored views of one project.
class IVistarStoredViewList {
public:
  virtual ~IVistarStoredViewList() = default;
  virtual void LoadFromFile(const std::string& AFileName, TVistarProjectManager& AProjectManager) = 0;
  virtual void SaveToFile(const std::string& AFileName) = 0;
  virtual void DeleteAll() = 0;
};

// --- Plot annotations --------------------------------------------------------------------------------

// The annotations shared by all plots of one project.
class IVistarPlotAnnotations {
public:
  virtual ~IVistarPlotAnnotations() = default;
  virtual std::string SaveToXML() const = 0;
  virtual void LoadFromXML(const std::string& AText, TDataModel* ADataModel) = 0;
};

// --- Curves ----------------------------------------------------------------------------------------

// One curve point of the project.
class TCurvePoint_Virtual {
public:
  virtual ~TCurvePoint_Virtual() = default;
  virtual void InitializeDataFrom(TDataModel* ADataModel, TModel* AModel,
                                  std::span<TEntityProxy* const> AEntityProxies) = 0;
  virtual void SetRigidBodyProperties() = 0;
};

// The project's curve points ("CurvePoints" of the command language), held per
// type and per origin (chosen before or after the calculation). Every
// operation but the event and the switch raises EAbstractError here.
class TCurvePoints_Virtual : public TQvxObservableObject {
  QVX_METACLASS(TCurvePoints_Virtual, TQvxObservableObject)

public:
  // After the curve points changed.
  TMulticastEventNoArgs& OnCurvePointsChanged() { return FOnCurvePointsChanged; }
  // Whether the points also live in the project database.
  bool NDMEnabled() const { return FNDMEnabled; }
  void SetNDMEnabled(bool AValue) { FNDMEnabled = AValue; }

  virtual void AddPoint(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin,
                        const std::string& AIdentification, const std::string& AName, const std::string& AUniqueID);
  // Empties the points of that type and origin.
  virtual void ClearPoints(TCurvePointType AType, TCurvePointCalcOrigin AOrigin);
  // The curve point of a selected point; null when there is none.
  virtual TCurvePoint_Virtual* GetPoint(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin);
  // Appends the curve points of that type and origin to the list, in their order.
  virtual void AppendPoints(TCurvePointType AType, TCurvePointCalcOrigin AOrigin, TQvxObjectList& ATarget);
  // The points chosen before the calculation ("SoilNodes", "SoilStressPoints") as UTF-8 text.
  virtual void SaveToCPSFile(const std::string& AFileName);
  // All points as XML, to the curve-point selection file.
  virtual void SaveToNSLFile(const std::string& AFileName);
  // Replaces the points of that origin in the project database.
  virtual void WriteToProjectDatabase(TProjectDBFacade_Abstract* AFacade, TDataModel* ADataModel,
                                      TCurvePointCalcOrigin AOrigin);
  // With a node selection mode set: the points of that type and the mode's
  // origin become those of the selection manager's active list (those it lacks
  // go, the missing ones come); NDM: the same from the project database (points
  // removed from the post-calculation origin also leave the database).
  virtual void SyncWithSelection(TSelectionManager& ASelection, TCurvePointType AType);
  virtual void SyncWithSelectionNDM(TSelectionManager& ASelection, TCurvePointType AType,
                                    TProjectDBFacade_Abstract* AFacade, TDataModel* ADataModel);

private:
  TMulticastEventNoArgs FOnCurvePointsChanged{this};
  bool FNDMEnabled = false;
};

// The charts and curve data of one project.
class TCurvesManager_Virtual {
public:
  virtual ~TCurvesManager_Virtual() = default;
  // The curve data container's lists of points chosen before and after the calculation.
  virtual TNodeStressPointList* CurvePointsPreCalc() = 0;
  virtual TNodeStressPointList* CurvePointsPostCalc() = 0;
  // The curve data container exists and is the project's own (not external).
  virtual bool HasOwnCurveDataContainer() const = 0;
  // The curves select nodes and stress points after the calculation.
  virtual bool NodeSelection() const = 0;
  // Whether a chart of the quantity can be made at that kind of point (none until the curves offer one).
  virtual bool CanCreateChartForDisplayType(TContourType AContourType, TNSPMPType ANSPMPType) const { return false; }
  // A chart of the quantity at the last curve point chosen after the calculation, in a new chart view.
  virtual void CreateChartFromDisplaytype(TContourType AContourType) {}
};

// Told of every curve point the curves manager makes: the point, its origin,
// identification, name and unique identifier.
using TCurvePointCreatedProc =
    std::function<void(const TNodeStressPoint& APoint, TCurvePointCalcOrigin AOrigin,
                       const std::string& AIdentification, const std::string& AName, const std::string& AUniqueID)>;

class IVistarCurvesServices {
public:
  virtual ~IVistarCurvesServices() = default;
  virtual QvxPtr<TCurvePoints_Virtual> CreateCurvePoints(TQvxObjectManager* AObjectManager, TDataModel* ADataModel) = 0;
  virtual std::unique_ptr<TCurvesManager_Virtual> CreateCurvesManager(TVistarProjectManager& AProjectManager,
                                                                      TCurvePointCreatedProc AOnCurvePointCreated) = 0;
  virtual QvxPtr<TQvxObject> CreateResultTypes(TVistarProjectManager& AProjectManager) = 0;
};

// --- Helper objects of the command language ------------------------------------------------------------

#define QVX_VISTAR_HELPER_OBJECT(X) X(vhoDataDumpHelper) X(vhoPlotFactory) X(vhoNewDataModelHelper)
QVX_ENUM(TVistarHelperObject, std::uint8_t, QVX_VISTAR_HELPER_OBJECT)
#undef QVX_VISTAR_HELPER_OBJECT

using TVistarHelperObjectMaker = std::function<QvxPtr<TQvxObject>(TVistarProjectManager& AProjectManager)>;

// The class names of the command line's helper objects, in the order the project makes them.
std::span<const char* const> CommandLineHelperClassNames();

// --- Installing -----------------------------------------------------------------------------------------
// Each setter installs its part (null or empty removes it) and answers the one before.

std::shared_ptr<IVistarPlotServices> SetVistarPlotServices(std::shared_ptr<IVistarPlotServices> AServices);
std::shared_ptr<IVistarPlotServices> GetVistarPlotServices();
std::shared_ptr<IVistarViewFactory> SetVistarViewFactory(std::shared_ptr<IVistarViewFactory> AFactory);
std::shared_ptr<IVistarViewFactory> GetVistarViewFactory();
std::shared_ptr<IVistarActiveView> SetVistarActiveView(std::shared_ptr<IVistarActiveView> AActiveView);
std::shared_ptr<IVistarActiveView> GetVistarActiveView();
std::shared_ptr<IVistarCurvesServices> SetVistarCurvesServices(std::shared_ptr<IVistarCurvesServices> AServices);
std::shared_ptr<IVistarCurvesServices> GetVistarCurvesServices();

using TCrossSectionPointsMaker = std::function<std::unique_ptr<TCrossSectionPoints_Virtual>()>;
TCrossSectionPointsMaker SetCrossSectionPointsMaker(TCrossSectionPointsMaker AMaker);
// New points from the installed maker; null without one.
std::unique_ptr<TCrossSectionPoints_Virtual> CreateCrossSectionPoints();

using TVistarPlotAnnotationsFactory = std::function<std::unique_ptr<IVistarPlotAnnotations>()>;
TVistarPlotAnnotationsFactory SetVistarPlotAnnotationsFactory(TVistarPlotAnnotationsFactory AFactory);
std::unique_ptr<IVistarPlotAnnotations> CreateVistarPlotAnnotations();

using TVistarStoredViewListFactory = std::function<std::unique_ptr<IVistarStoredViewList>()>;
TVistarStoredViewListFactory SetVistarStoredViewListFactory(TVistarStoredViewListFactory AFactory);
std::unique_ptr<IVistarStoredViewList> CreateVistarStoredViewList();

TVistarHelperObjectMaker SetVistarHelperObjectMaker(TVistarHelperObject AKind, TVistarHelperObjectMaker AMaker);
// The object the installed maker makes for the project manager; null without a maker.
QvxPtr<TQvxObject> CreateVistarHelperObject(TVistarHelperObject AKind, TVistarProjectManager& AProjectManager);

}  // namespace qvx
