/*
 * Builds a picture of structural forces along a line given as points. The constructor finds the
 * soil clusters under the points, makes sure the project has its list of centre lines, attaches a
 * 2D or 3D view to the base picture, and adds the line to that view. Only then are the forces
 * calculated, the view initialized and the page fitted, since each of these steps works on what
 * the earlier ones left.
 */
#include "apps/headless/HeadlessStructuralForcesPicture.h"

#include "features/forces/CenterLineHelpers.h"
#include "features/forces/CenterLineVisualization.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/StructuralForcesLineText.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "objects/QvxObjectManager.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VistarVisualizationProject.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {

namespace headless_structural_forces {

// The project's "CenterLines" list, made when no centre-lines manager made it.
void EnsureProjectCenterLines(TVistarProjectManager& AManager) {
  TQvxObjectManager* objects = AManager.ObjectManager();
  if (!objects) throw EHeadlessPicture("The project has no object manager for its centre lines.");
  // A list already registered under this name is kept, so a second picture of the same project
  // adds no other.
  if (dynamic_cast<TObservableCenterLines*>(objects->ObjectRegistry()->GetObject("CenterLines"))) return;
  TDataModel* model = AManager.DataModel();
  QvxPtr<TObservableCenterLines> lines =
      TObservableCenterLines::CreateWith(objects, true, model ? model->GenInfo() : nullptr, model && model->Is3D());
  // Must be the name looked up above, or the next call would not find this list and would make
  // another.
  lines->SetName("CenterLines");
  // The object manager keeps it for the project's life.
  static_cast<void>(lines.release());
}

}  // namespace headless_structural_forces

// Gives the whole list of points or throws with the parser's reason; a partly read line is not
// returned.
std::vector<TQvxPointRec> ParseStructuralForcesLine(const std::string& AText, bool AIs3D) {
  std::vector<TQvxPointRec> points;
  std::string why;
  if (!ParseStructuralForcesLineText(AText, AIs3D, points, why)) throw EHeadlessPicture(why);
  return points;
}

THeadlessStructuralForcesPicture::THeadlessStructuralForcesPicture(TVistarProjectManager& AManager,
                                                                   const std::vector<TQvxPointRec>& APoints,
                                                                   std::int32_t AWidth, std::int32_t AHeight)
    : THeadlessPlotPicture(AManager, AWidth, AHeight) {
  TDataModel* model = AManager.DataModel();
  if (!model) throw EHeadlessPicture("The project has no model.");
  // The clusters the points lie in; none is a line outside the soil.
  std::vector<TCluster*> clusters;
  // Only the points themselves are looked up, not the stretches between them. With two points in
  // cluster A and a third outside the soil, the list is just A and the picture is still made.
  for (const TQvxPointRec& point : APoints) {
    TSoilElem* element = nullptr;
    if (!model->FindSoilElementAt(point, element, {}, false) || !element || !element->Cluster()) continue;
    if (std::find(clusters.begin(), clusters.end(), element->Cluster()) == clusters.end())
      clusters.push_back(element->Cluster());
  }
  if (clusters.empty()) throw EHeadlessPicture("The structural-forces line lies outside every soil element.");
  // Comes after the check on clusters, so a line that is refused leaves the project's objects
  // untouched.
  headless_structural_forces::EnsureProjectCenterLines(AManager);

  std::unique_ptr<TVisualizationDataStructuralForces> view;
  if (model->Is3D())
    view = TVisualizationData::Create<TVisualizationDataStructuralForces3D>(Project(), nullptr, nullptr);
  else view = TVisualizationData::Create<TVisualizationDataStructuralForces2D>(Project(), nullptr, nullptr);
  // Taken before the pointer is moved into the base class: the object stays where it is, while the
  // local pointer is null from the next statement on.
  TVisualizationDataStructuralForces& data = *view;
  AttachView(std::unique_ptr<TVisualizationData>(std::move(view)), TPlotType::ptDistribution);

  TStructuralForcesCenterLines* lines = data.GetCenterLines();
  TCenterLineVisualization adder(data.DisplayManager(), Project(), AManager.ObjectManager(), &data.VisibilityManager(),
                                 lines);
  TQvxPointRecList points;
  for (const TQvxPointRec& point : APoints) points.Add(point);
  adder.AddCenterLine(points, TCenterLineHelper::CreateLocalAxes(points, model->Is3D()), clusters);
  // The diagram is inside the soil: every soil element hidden, also where the
  // entity model's root does not hold them (a project without entity descriptions).
  data.CompleteSoilSelection(false);
  // Needs the line added above, and comes before Initialize so that the view is set up with
  // calculated forces.
  lines->CalculateCenterlines();
  data.Initialize();
  FitToPage();
}

// The cast is unchecked; it holds because the constructor attaches only the 2D or 3D kind of this
// view.
TVisualizationDataStructuralForces& THeadlessStructuralForcesPicture::View() const {
  return static_cast<TVisualizationDataStructuralForces&>(ViewData());
}

}  // namespace qvx
