/*
 * Turns plot requests into calls of the callbacks in PlotFactoryViews and looks in the project's
 * plot list for what they made. The structure and forces requests compare the list's count before
 * and after the call and throw when nothing was added; cross sections go by the number the
 * callback returns and give null instead. Plane and line sections are first written as text, which
 * the points object then reads. The callbacks are shared by the factories of all projects and have
 * to be filled before a plot can be made.
 */
#include "ui/views/PlotFactory.h"

#include <charconv>

#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "project/manager/VistarScriptingServices.h"
#include "runtime/Exceptions.h"
#include "ui/views/VistarViewList.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/scene/VisualizationDataStructures.h"

namespace qvx {

namespace plot_factory {

// Null when the project has no view list or one of another class; callers then pass on a null
// display manager or find no view.
TVistarViewList* ListOf(TVistarProjectManager& AProject) { return dynamic_cast<TVistarViewList*>(AProject.ViewList()); }

// Null for a null plot as well as for view data of another class, so callers need one check only.
TVisualizationData* DataOf(const TObservablePlot_Virtual* APlot) {
  return APlot ? dynamic_cast<TVisualizationData*>(APlot->ViewData()) : nullptr;
}

// Shortest text that reads back to the same number, in any locale.
std::string NumberText(double AValue) {
  // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
  // error code needs no check. No terminator is written; the string is built from the end pointer.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), AValue);
  return std::string(buffer, result.ptr);
}

// Keeps the maker that was registered before InstallPlotFactoryMaker, until
// UninstallPlotFactoryMaker puts it back.
TVistarHelperObjectMaker& PreviousMaker() {
  static TVistarHelperObjectMaker previous;
  return previous;
}

}  // namespace plot_factory

using namespace plot_factory;

TPlotFactoryViews& PlotFactoryViews() {
  static TPlotFactoryViews views;
  return views;
}

// Type name first, then x, y and z of each point, separated by single blanks: a 3D line from (0,
// 0, 0) to (10, 0, 0) gives "cst3DLine 0 0 0 10 0 0".
std::string CrossSectionPointsText(TCrossSectionType AType, const std::vector<TQvxPointRec>& APoints) {
  std::string text(EnumName(AType));
  for (const TQvxPointRec& point : APoints)
    for (double value : {point.X, point.Y, point.Z}) text += " " + NumberText(value);
  return text;
}

// The object is made through its metaclass, which knows nothing of the project, so the project is
// set afterwards. The factory keeps a plain pointer and does not own the project.
QvxPtr<TPlotFactory> TPlotFactory::Create(TQvxObjectManager* AObjectManager, TVistarProjectManager* AProject) {
  QvxPtr<TPlotFactory> factory = MetaClassAccess::Downcast<TPlotFactory>(StaticClassType().Create(AObjectManager));
  factory->FProject = AProject;
  return factory;
}

// The newest plot if the list has grown beyond ACount, else null. With ACount 3, a list of 3 gives
// null and a list of 4 gives its last entry. A last entry of another class also gives null.
TObservablePlot_Virtual* TPlotFactory::NewPlotSince(std::int32_t ACount) const {
  TQvxObservableObjectList* plots = FProject ? FProject->Plots() : nullptr;
  if (!plots || plots->Count() <= ACount) return nullptr;
  return dynamic_cast<TObservablePlot_Virtual*>(plots->Last());
}

TObservablePlot_Virtual* TPlotFactory::CreateStructurePlot(const std::vector<TStructure*>& AStructures) {
  if (!FProject) throw Exception("No plot created.");
  // The callback below gets no structures as an argument; the selection is where this method puts
  // them. The old selection is cleared first so that only AStructures remain, and it is not
  // restored afterwards.
  if (TSelectionManager* selection = FProject->SelectionManager()) {
    selection->RemoveAllElements();
    selection->SelectStructuralElements(AStructures, nullptr, TSelectionMode::smAddElement);
  }
  // Has to be read before the callback runs, or the new plot could not be told from the existing
  // ones.
  const std::int32_t before = FProject->Plots() ? FProject->Plots()->Count() : 0;
  TVistarViewList* list = ListOf(*FProject);
  // The callback's bool is not used; whether a plot came is decided by the list's count.
  if (const auto& add = PlotFactoryViews().AddStructuresView)
    add(*FProject, list ? list->GetActiveDisplayManager() : nullptr);
  TObservablePlot_Virtual* plot = NewPlotSince(before);
  if (!plot) throw Exception("No plot created.");
  return plot;
}

TObservablePlot_Virtual* TPlotFactory::CreateStructuralForcesPlot(TObservablePlot_Virtual* AParentPlot) {
  if (!FProject) throw Exception("No plot created.");
  const std::int32_t before = FProject->Plots() ? FProject->Plots()->Count() : 0;
  // With no callback or no parent nothing is called, the count stays as it was, and the exception
  // below reports it.
  if (const auto& add = PlotFactoryViews().AddSoilStructureForcesView; add && AParentPlot)
    add(*FProject, AParentPlot->ViewData());
  TObservablePlot_Virtual* plot = NewPlotSince(before);
  if (!plot) throw Exception("No plot created.");
  return plot;
}

TObservablePlot_Virtual* TPlotFactory::CreatePlaneCrossSectionPlot(TObservablePlot_Virtual* AParentPlot,
                                                                   const TQvxPointRec& ACorner0,
                                                                   const TQvxPointRec& ACorner1,
                                                                   const TQvxPointRec& ACorner2) {
  // Three corners fix the plane.
  return CreateCrossSectionPlot(AParentPlot,
                                CrossSectionPointsText(TCrossSectionType::cstFree, {ACorner0, ACorner1, ACorner2}));
}

TObservablePlot_Virtual* TPlotFactory::CreateLineCrossSectionPlot(TObservablePlot_Virtual* AParentPlot,
                                                                  const TQvxPointRec& AStart,
                                                                  const TQvxPointRec& AEnd) {
  // The parent's dimension picks the type of the line. A parent without visualization data counts
  // as 2D here, but CreateCrossSectionPlot then returns null anyway.
  const TVisualizationData* parent = DataOf(AParentPlot);
  const bool is3D = parent && parent->Is3D();
  return CreateCrossSectionPlot(
      AParentPlot,
      CrossSectionPointsText(is3D ? TCrossSectionType::cst3DLine : TCrossSectionType::cst2D, {AStart, AEnd}));
}

// Common end of the plane and line requests. A missing project, parent data, points object or
// callback gives null rather than an exception.
TObservablePlot_Virtual* TPlotFactory::CreateCrossSectionPlot(TObservablePlot_Virtual* AParentPlot,
                                                              const std::string& APoints) {
  TVisualizationData* parent = DataOf(AParentPlot);
  if (!FProject || !parent) return nullptr;
  std::unique_ptr<TCrossSectionPoints_Virtual> points = CreateCrossSectionPoints();
  if (!points) return nullptr;
  points->FromString(APoints);
  TVistarViewList* list = ListOf(*FProject);
  TDisplayManager* display = list ? list->GetActiveDisplayManager() : nullptr;
  // Stays -1 when the callback for this kind of parent is empty, which counts as no section made.
  std::int32_t number = -1;
  // Parents showing structures need the callback that also takes structure types and indices; all
  // others take the plain one.
  if (auto* structures = dynamic_cast<TVisualizationDataStructures*>(parent)) {
    // The parent's structures, unless elements are selected: then the selection's.
    std::vector<std::int32_t> indices;
    const TSelectionManager* selection = FProject->SelectionManager();
    // With elements selected the index list is left empty on purpose, and the callback receives it
    // that way.
    if (!selection || selection->GetSelectedElementTypes().Empty())
      for (std::int32_t i = 0; i < structures->StructureIndices().Count(); ++i)
        indices.push_back(structures->StructureIndices().Get(i));
    if (const auto& add = PlotFactoryViews().AddCSStructureView)
      number = add(*FProject, display, &parent->VisibilityManager(), structures->StructureTypes(), indices, *points);
  } else if (const auto& add = PlotFactoryViews().AddCrossSectionView) {
    number = add(*FProject, display, &parent->VisibilityManager(), *points);
  }
  // Zero is a valid section number; only negative ones mean failure.
  if (number < 0) return nullptr;
  TQvxObservableObjectList* plots = FProject->Plots();
  return plots && plots->Count() > 0 ? dynamic_cast<TObservablePlot_Virtual*>(plots->Last()) : nullptr;
}

void TPlotFactory::DestroyStructurePlot(TObservablePlot_Virtual* APlot) {
  TVistarViewList* list = FProject ? ListOf(*FProject) : nullptr;
  TFrmMDIViewBase_Virtual* view = nullptr;
  // A window belongs to the plot when both share the same view data object. The search stops at
  // the first match; a null plot, project or list skips the loop and ends in the exception below.
  for (std::int32_t i = 0; list && APlot && i < list->Count() && !view; ++i)
    if (list->GetViews(i) && list->GetViews(i)->GetVisualizationData() == APlot->ViewData()) view = list->GetViews(i);
  if (!view) throw Exception("Tried to destroy non-existent plot object");
  if (const auto& close = PlotFactoryViews().DelayedCloseView) close(*view);
}

void InstallPlotFactoryMaker() {
  // The setter hands back the maker it replaces, which is kept for uninstalling. The new maker
  // captures nothing, so it can serve any project it is called with.
  PreviousMaker() =
      SetVistarHelperObjectMaker(TVistarHelperObject::vhoPlotFactory, [](TVistarProjectManager& AProject) {
        QvxPtr<TPlotFactory> factory = TPlotFactory::Create(AProject.ObjectManager(), &AProject);
        factory->SetName("PlotFactory");
        return QvxPtr<TQvxObject>(std::move(factory));
      });
}

void UninstallPlotFactoryMaker() {
  // Moves the kept maker out, so each call needs an install before it.
  SetVistarHelperObjectMaker(TVistarHelperObject::vhoPlotFactory, std::move(PreviousMaker()));
}

}  // namespace qvx
