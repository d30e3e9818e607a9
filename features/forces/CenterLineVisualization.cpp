/*
 * Connects the structural-forces lines of one view with the project: it builds new lines, limits
 * their cuts to the soil of chosen clusters and draws their axes. An import reads the store,
 * offers the entries whose source the model knows and turns each checked one into two points with
 * axes, which then take the same path as points handed in directly. That path makes two objects, a
 * centre line in the project's list and a forces line, created from it, in the view's list.
 * Managers, project and line list are borrowed pointers, so they must outlive the visualization
 * object.
 */
#include "features/forces/CenterLineVisualization.h"

#include <algorithm>
#include <array>

#include "core/MessageBoxes.h"
#include "core/MulticastEvent.h"
#include "features/forces/CenterLineStore.h"
#include "features/forces/ImportCenterLinesModel.h"
#include "features/forces/SegmentUtilities.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "model/datamodel/EntityDescription.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityRegistry.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "objects/QvxObjectManager.h"
#include "runtime/Exceptions.h"
#include "core/Translate.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// --- Cluster filter ---------------------------------------------------------------

TClusterSoilElemFilter::TClusterSoilElemFilter(const std::vector<TCluster*>& AClusters) {
  // A null cluster goes into the set too: a single null passes here and is skipped by the next
  // loop, while a second one counts as a duplicate and throws.
  for (const TCluster* cluster : AClusters)
    if (!FClusters.insert(cluster).second) throw EListError("Duplicates not allowed");
  for (TCluster* cluster : AClusters) {
    if (!cluster) continue;
    const TSoilElemList& elements = cluster->SoilElemList();
    for (int i = 0; i < elements.Count(); ++i) FCandidates.push_back(elements.Items(i));
  }
  // Elements arrive cluster by cluster, so their numbers are out of order until sorted: clusters
  // holding elements 5, 9 and 2, 7 give 5, 9, 2, 7 and then 2, 5, 7, 9.
  std::sort(FCandidates.begin(), FCandidates.end(), [](const TSoilElem* A, const TSoilElem* B) {
    return A->GlobalID().AsOneBasedIndex() < B->GlobalID().AsOneBasedIndex();
  });
}

std::unique_ptr<TSoilElemFilter> TClusterSoilElemFilter::Clone() const {
  return std::make_unique<TClusterSoilElemFilter>(*this);
}

bool TClusterSoilElemFilter::ShouldSkip(const TSoilElem* ASoilElem) const {
  if (TSoilElemFilter::ShouldSkip(ASoilElem)) return true;
  return !FClusters.contains(ASoilElem->Cluster());
}

// --- Centre-line visualization ----------------------------------------------------

namespace center_line_visualization {
TOpenSceneCrossSectionView& defaultOpener() {
  // Being local to the function, the opener is constructed on the first call, so it can be
  // installed during static initialization of another source file without depending on the order.
  static TOpenSceneCrossSectionView opener;
  return opener;
}
}  // namespace center_line_visualization

const TOpenSceneCrossSectionView& DefaultCrossSectionViewOpener() { return center_line_visualization::defaultOpener(); }

void SetDefaultCrossSectionViewOpener(TOpenSceneCrossSectionView AOpener) {
  center_line_visualization::defaultOpener() = std::move(AOpener);
}

TCenterLineVisualization::TCenterLineVisualization(TDisplayManager* ADisplayManager,
                                                   TVisualizationProject_Abstract* AProject,
                                                   TQvxObjectManager* AObjectManager,
                                                   TVisibilityManager* AVisibilityManager,
                                                   TStructuralForcesCenterLines* ACenterLines)
    : FDisplayManager(ADisplayManager),
      FProject(AProject),
      FObjectManager(AObjectManager),
      FVisibilityManager(AVisibilityManager),
      FCenterLines(ACenterLines) {
  TMulticastEventManager::Register(this);
}

TCenterLineVisualization::~TCenterLineVisualization() { TMulticastEventManager::Unregister(this); }

void TCenterLineVisualization::SetContourType(TContourType AContourType) {
  FCenterLines->WalkSegments([AContourType](TStructuralForcesSegment& ASegment) {
    if (ASegment.SampleEvaluator().ContourType() == AContourType) return;
    ASegment.SampleEvaluator().SetContourType(AContourType);
    ASegment.Invalidate(TStructuralForcesSegmentInvalidationType::sfsitEvaluate);
  });
}

bool TCenterLineVisualization::CalcMinMax(double& AMinValue, double& AMaxValue) {
  return FCenterLines->CalcMinMax(AMinValue, AMaxValue);
}

TStructuralForcesCenterLine* TCenterLineVisualization::AddCenterLine(const TQvxPointRecList& APoints,
                                                                     const TLocalAxesList& ALocalAxesList,
                                                                     const std::vector<TCluster*>& AClusters) {
  // Built before anything else, so a cluster given twice throws while both lists are still
  // unchanged.
  const TClusterSoilElemFilter filter(AClusters);
  // A missing manager, a missing entry and an entry of another type all end as null and raise the
  // same exception below.
  TQvxObject* registered = FObjectManager ? FObjectManager->ObjectRegistry()->GetObject("CenterLines") : nullptr;
  auto* projectLines = dynamic_cast<TObservableCenterLines*>(registered);
  // The list belongs to the project's centre-lines manager, which may not exist.
  if (!projectLines) throw Exception(TranslateText("No centre-line list \"CenterLines\" in the project"));
  QvxPtr<TCenterLine> centerLine =
      TCenterLine::CreateWith(FObjectManager, TCenterLineType::cltManual, APoints, ALocalAxesList);
  TCenterLine* line = centerLine.get();
  projectLines->Add(centerLine.release());
  QvxPtr<TStructuralForcesCenterLine> forces = TStructuralForcesCenterLine::CreateFrom(
      FObjectManager, FProject, *line, FDisplayManager->UseSmoothing(), &filter, &filter);
  TStructuralForcesCenterLine* result = forces.get();
  FCenterLines->Add(forces.release());
  if (FVisibilityManager) FVisibilityManager->Visibilities().SetRootState(false);
  return result;
}

TStructuralForcesCenterLine* TCenterLineVisualization::AddCenterLine(TSFCenterLineCylindricalObject& AObject) {
  const auto point = [](const TVector3d& AValue) { return TQvxPointRec{AValue[0], AValue[1], AValue[2]}; };
  TQvxPointRecList points;
  points.Add(point(AObject.Origin()));
  points.Add(point(AObject.EndPoint()));
  TLocalAxes axes;
  axes[0] = point(AObject.Axis1());
  axes[1] = point(AObject.Axis2());
  axes[2] = point(AObject.Axis3());
  // The line is straight, so both of its points get the same axes: one set per point, two in the
  // list.
  const TLocalAxesList axesList{axes, axes};
  // An unknown source yields no clusters, and the filter then skips all soil;
  // ReadParametricDefinitions avoids this by offering only entries whose source entity exists.
  return AddCenterLine(points, axesList, GetSourceClusters(AObject.SourceID()));
}

int TCenterLineVisualization::ReadParametricDefinitions(TProjectFiler* AProjectFiler,
                                                        const TShowImportCenterLinesForm& AShowForm) {
  QvxPtr<TQvxObservableObjectList> store = AProjectFiler ? ReadCenterLineStore(*AProjectFiler) : nullptr;
  if (!store) {
    ShowInfoMessage(TranslateText("No centerlines could be found for the current project."),
                    TranslateText("Import centerlines"));
    return 0;
  }
  // The form and the offered list keep plain pointers to the store's objects, so the store has to
  // stay alive until the last line has been added.
  TImportCenterLinesModel form;
  std::vector<TSFCenterLineCylindricalObject*> offered;
  for (int i = 0; i < store->Count(); ++i) {
    auto* object = dynamic_cast<TSFCenterLineCylindricalObject*>(store->GetItem(i));
    if (!object) throw EInvalidCast("Invalid class typecast");
    // An entry without an entity in the model is left out silently: of three entries with one
    // unknown source, the form lists two. The form is shown even when none is left.
    if (TEntity* entity = FindSourceEntity(object->SourceID())) {
      form.Add(entity->Description(), object, true);
      offered.push_back(object);
    }
  }
  if (!AShowForm || !AShowForm(form)) return 0;
  int added = 0;
  // Both events must come back on along either way out, or the list would stay silent for later
  // changes; hence the catch block that switches them on and rethrows.
  FCenterLines->StructuralForcesCLAdded().SetEnabled(false);
  FCenterLines->StructuralForcesCLDeleted().SetEnabled(false);
  try {
    for (TSFCenterLineCylindricalObject* object : offered)
      if (form.IsSelected(object)) {
        AddCenterLine(*object);
        ++added;
      }
  } catch (...) {
    FCenterLines->StructuralForcesCLAdded().SetEnabled(true);
    FCenterLines->StructuralForcesCLDeleted().SetEnabled(true);
    throw;
  }
  FCenterLines->StructuralForcesCLAdded().SetEnabled(true);
  FCenterLines->StructuralForcesCLDeleted().SetEnabled(true);
  return added;
}

void TCenterLineVisualization::InspectSecondaryCrossSections(const TOpenCrossSectionView& AOpenView) {
  if (!AOpenView) return;
  FCenterLines->WalkSegments([&](TStructuralForcesSegment& ASegment) {
    ASegment.ForEachSecondaryCrossSection(
        [&](const TCrossSectionSoilElemPoint&, TBaseCrossSection& ASection) { AOpenView(ASection.Source()); });
  });
}

TEntity* TCenterLineVisualization::FindSourceEntity(const TUniqueID& ASourceID) const {
  TModel* model = FProject ? FProject->GetModel() : nullptr;
  if (!model) return nullptr;
  TEntity* entity = model->EntityRegistry().GetNamedEntity(ASourceID.AsText());
  auto* json = dynamic_cast<TJSONEntity*>(entity);
  // The entity counts only if it is a JSON entity whose name equals the identity's text exactly,
  // so a looser match from the registry would be turned down.
  return json && json->Name() == ASourceID.AsText() ? json : nullptr;
}

std::vector<TCluster*> TCenterLineVisualization::GetSourceClusters(const TUniqueID& ASourceID) const {
  std::vector<TCluster*> clusters;
  TEntity* source = FindSourceEntity(ASourceID);
  if (!source) return clusters;
  TDataModel* dataModel = FProject->GetDataModel();
  // The lambda calls itself, which needs a named std::function captured by reference. A soil
  // cluster ends its branch, so its own children are not visited; if the source itself is one, the
  // result is that single cluster.
  const std::function<void(TEntity*)> walk = [&](TEntity* AEntity) {
    if (auto* soil = dynamic_cast<TSoilClusterEntity*>(AEntity)) {
      clusters.push_back(dataModel->Clusters().GetClusterByID(soil->SoilClusterID()));
      return;
    }
    for (TEntity* child : AEntity->Children()) walk(child);
  };
  walk(source);
  return clusters;
}

// --- Local axes ------------------------------------------------------------------

namespace center_line_visualization {
// The geometry flag "Structure axes".
constexpr int kStructureAxesFlag = 62;
}  // namespace center_line_visualization
using center_line_visualization::kStructureAxesFlag;

void DrawCenterLineAxes(TStructuralForcesCenterLines& ACenterLines, TVisualizationBase& AVisualization) {
  TDisplayManager* manager = AVisualization.DisplayManager();
  if (!manager || !manager->FlagManager().IsGeometryFlagSet(kStructureAxesFlag)) return;
  // Without a project the view counts as two-dimensional, which hands the second axis instead of
  // the third to the drawing call below.
  const bool is3D = AVisualization.Project() && AVisualization.Project()->GetIs3D();
  for (int i = 0; i < ACenterLines.Count(); ++i) {
    TStructuralForcesCenterLine* line = ACenterLines.Items(i);
    if (!line->IsVisible()) continue;
    const TOptional<std::pair<TQvxPointRec, int>> median = FindMedianLocation(GetSegments(*line));
    if (!median.HasValue()) continue;
    const auto& [point, index] = median.GetValue();
    // The index comes from GetSegments but is used on Segments(), so both have to keep the same
    // order; at() throws for an index beyond the end.
    const TLocalAxes& axes = line->Segments().at(static_cast<std::size_t>(index))->LocalAxes();
    const std::array<TQvxPointRec, 3> arrows{axes[0], axes[1], axes[2]};
    AVisualization.DrawAxesTriplet(point, is3D ? axes[2] : axes[1], arrows);
  }
}

}  // namespace qvx
