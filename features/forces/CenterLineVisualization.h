// What a structural-forces scene does with its centre lines beside drawing
// them: passes a new force to every segment's evaluator, reports the extremes
// of the evaluated forces, adds centre lines through points (seeing only the
// soil of given clusters) or from the project's centre-line store, opens
// cross-section views of the secondary cuts for inspection, and draws each
// visible line's local axes at its median point.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/QvxPoint.h"
#include "core/UniqueID.h"
#include "features/sections/CenterLine.h"
#include "runtime/Object.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {

class TCluster;
struct TCrossSectionPoints;
class TDisplayManager;
class TEntity;
class TImportCenterLinesModel;
class TProjectFiler;
class TQvxObjectManager;
class TSFCenterLineCylindricalObject;
class TStructuralForcesCenterLine;
class TStructuralForcesCenterLines;
class TVisibilityManager;
class TVisualizationBase;
class TVisualizationProject_Abstract;

// Lets a cut see only the soil elements of a set of clusters.
class TClusterSoilElemFilter : public TSoilElemFilter {
public:
  // EListError "Duplicates not allowed" for a cluster given twice.
  explicit TClusterSoilElemFilter(const std::vector<TCluster*>& AClusters);
  TClusterSoilElemFilter(const TClusterSoilElemFilter& ASource) = default;
  std::string ClassName() const override { return "TClusterSoilElemFilter"; }
  std::unique_ptr<TSoilElemFilter> Clone() const override;
  bool ShouldSkip(const TSoilElem* ASoilElem) const override;
  // The clusters' elements in element order: a cut visits only those.
  const std::vector<TSoilElem*>* CandidateElements() const override { return &FCandidates; }

private:
  std::unordered_set<const TCluster*> FClusters;
  std::vector<TSoilElem*> FCandidates;
};

// Shows the import form modally; true when it closed with OK.
using TShowImportCenterLinesForm = std::function<bool(TImportCenterLinesModel& AModel)>;
// Opens a cross-section view of the cut (the view factory's cross-section row).
using TOpenCrossSectionView = std::function<void(const TCrossSectionPoints& ASource)>;

// The opener the scenes use for the inspection toggle: a cross-section view of
// the scene's project with the scene's display and visibility managers (none
// owned). Installed with the program's structural-forces windows; empty
// (nothing opens) until then.
using TOpenSceneCrossSectionView =
    std::function<void(TVisualizationProject_Abstract* AProject, TDisplayManager* ADisplayManager,
                       TVisibilityManager* AVisibilityManager, const TCrossSectionPoints& ASource)>;
const TOpenSceneCrossSectionView& DefaultCrossSectionViewOpener();
void SetDefaultCrossSectionViewOpener(TOpenSceneCrossSectionView AOpener);

class TCenterLineVisualization : public TObject {
public:
  // None owned. AObjectManager holds the project's "CenterLines" list;
  // AProject gives the data model, the entity model and the segments' results.
  TCenterLineVisualization(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                           TQvxObjectManager* AObjectManager, TVisibilityManager* AVisibilityManager,
                           TStructuralForcesCenterLines* ACenterLines);
  ~TCenterLineVisualization() override;
  TCenterLineVisualization(const TCenterLineVisualization&) = delete;
  TCenterLineVisualization& operator=(const TCenterLineVisualization&) = delete;
  std::string ClassName() const override { return "TCenterLineVisualization"; }

  TStructuralForcesCenterLines* CenterLines() const { return FCenterLines; }

  // Every segment whose evaluator has another force gets this one and has its
  // evaluation invalidated; stops at an evaluator that refuses the force.
  void SetContourType(TContourType AContourType);
  bool CalcMinMax(double& AMinValue, double& AMaxValue);

  // A manual centre line through the points, added to the project's
  // "CenterLines" list, and its structural-forces line (cutting only the
  // clusters' soil) appended to the view's lines; the view then hides every
  // model entity. Exception "No centre-line list "CenterLines" in the project"
  // when the project has no such list.
  TStructuralForcesCenterLine* AddCenterLine(const TQvxPointRecList& APoints, const TLocalAxesList& ALocalAxesList,
                                             const std::vector<TCluster*>& AClusters);
  // The straight line from the object's origin to its end point with its axes,
  // through the clusters of its source volume.
  TStructuralForcesCenterLine* AddCenterLine(TSFCenterLineCylindricalObject& AObject);
  // The import of the project's store: an information message without one;
  // else the offered lines (those whose volume the model knows) in the form,
  // and with OK each checked one added while the list's events are off. The
  // number of lines added.
  int ReadParametricDefinitions(TProjectFiler* AProjectFiler, const TShowImportCenterLinesForm& AShowForm);
  // One cross-section view per secondary cut of every segment.
  void InspectSecondaryCrossSections(const TOpenCrossSectionView& AOpenView);

  // The model's entity named with the identity's text; null for none.
  TEntity* FindSourceEntity(const TUniqueID& ASourceID) const;
  // The clusters of the soil entities below the source entity (depth first).
  std::vector<TCluster*> GetSourceClusters(const TUniqueID& ASourceID) const;

private:
  TDisplayManager* FDisplayManager;
  TVisualizationProject_Abstract* FProject;
  TQvxObjectManager* FObjectManager;
  TVisibilityManager* FVisibilityManager;
  TStructuralForcesCenterLines* FCenterLines;
};

// The local axes of every visible centre line at its median point, while the
// view shows structure axes.
void DrawCenterLineAxes(TStructuralForcesCenterLines& ACenterLines, TVisualizationBase& AVisualization);

}  // namespace qvx
