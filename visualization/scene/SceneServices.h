// What the scene builders share and what they need of the views and of the
// spatial search:
// - the visibility of soil elements and nodes in a view (declared with the
//   visualization core);
// - the pick record (declared with the visualization base);
// - the soil-element filter of cross sections and the closest-point search
//   (the cross-section views implement them);
// - the view data a 3D view asks to draw their cross sections into its plot.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Object.h"
#include "visualization/core/HitData.h"
#include "visualization/core/ViewVisibility.h"

namespace qvx {

class TDataModel;
class TNodeStressPointList;
class TPlotData;
class TSoilElem;
class TStateManager;
class TStressPoint;
class TStructure;

// Which soil elements a cross section or search passes over; the base skips
// filtered (collapsed) elements. A filter is copied with Clone.
class TSoilElemFilter : public TObject {
public:
  std::string ClassName() const override { return "TSoilElemFilter"; }
  virtual std::unique_ptr<TSoilElemFilter> Clone() const;
  virtual bool ShouldSkip(const TSoilElem* ASoilElem) const;
  // The only elements a cut need visit, in element order, when the filter
  // skips all others (null: every element of the model). The cuts still ask
  // ShouldSkip of each.
  virtual const std::vector<TSoilElem*>* CandidateElements() const { return nullptr; }
};

// What a search selects: the nodes and stress points the criteria accept.
class TSearchCriteria : public TObject {
public:
  std::string ClassName() const override { return "TSearchCriteria"; }
};

// The points closest to APoint.
class TClosestPointSearchCriteria : public TSearchCriteria {
public:
  explicit TClosestPointSearchCriteria(const TQvxPointRec& APoint) : FPoint(APoint) {}
  std::string ClassName() const override { return "TClosestPointSearchCriteria"; }
  const TQvxPointRec& Point() const { return FPoint; }

private:
  TQvxPointRec FPoint;
};

// The spatial search over the nodes and stress points of a data model (filter
// kind 0: all kinds, 1: soil only, 2: nodes only); the cross-section subsystem
// implements it and installs it at its start. Answers a new list (the caller's).
class TNodeAndStressPointSearch_Abstract {
public:
  virtual ~TNodeAndStressPointSearch_Abstract() = default;
  virtual std::unique_ptr<TNodeStressPointList> FindNodesAndStressPoints(TDataModel& ADataModel,
                                                                         const TSearchCriteria& ACriteria,
                                                                         std::int32_t AFilterKind) = 0;
};

// Installs the search (null: none) and answers the one before.
std::shared_ptr<TNodeAndStressPointSearch_Abstract> SetNodeAndStressPointSearch(
    std::shared_ptr<TNodeAndStressPointSearch_Abstract> ASearch);
// The installed search; null when none is.
std::shared_ptr<TNodeAndStressPointSearch_Abstract> GetNodeAndStressPointSearch();

// The visualization data of an open view, as other views see it: a
// cross-section view adds its line or plane to another view's plot data; other
// views add nothing.
class TVisualizationDataView : public TObject {
public:
  std::string ClassName() const override { return "TVisualizationDataView"; }
  virtual void CrossSectionToPlotData(TPlotData& APlotData) {}
};

// The visualization data of the project's open views (none when no view list is known).
using TOpenViewsFunction = std::function<std::vector<TVisualizationDataView*>()>;
// The project's selected stress points (none when no project says which).
using TSelectedStressPointsFunction = std::function<std::vector<TStressPoint*>()>;

}  // namespace qvx
