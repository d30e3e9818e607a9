// What the scene builders share and what they need of the views and of the
// spatial search:
// - the visibility of soil elements and nodes in a view (a state manager, or
//   everything visible without one);
// - the pick record that a scene builder completes with the picked element,
//   its local coordinates and the value there;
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

namespace qvx {

class TDataModel;
class TPlotData;
class TPlotRec;
class TSoilElem;
class TStateManager;
class TStressPoint;
class TStructure;
struct TMaterialPoint;

// Soil elements and nodes are visible unless the view's state manager says
// sFalse; without a state manager, or for one it does not know, they are.
bool IsSoilElemVisible(const TStateManager* AVisibilityManager, const TSoilElem* ASoilElem);
bool IsSoilNodeVisible(const TStateManager* AVisibilityManager, const TNode& ANode);
bool IsStressPointVisible(const TStateManager* AVisibilityManager, const TStressPoint* AStressPoint);
// Whether the point carries results in the view: its filter state is on (an
// entity the state manager does not know, or no state manager, counts as on).
bool IsStressPointFilteredIn(const TStateManager* AVisibilityManager, const TStressPoint* AStressPoint);
bool IsSoilNodeFilteredIn(const TStateManager* AVisibilityManager, const TNode& ANode);

// The model components of a pick record.
namespace hit_component {
inline constexpr std::int32_t kFirstSoilSide = 3;
inline constexpr std::int32_t kLastSoilSide = 12;
inline constexpr std::int32_t kNode = 29;
inline constexpr std::int32_t kStressPoint = 30;
inline constexpr std::int32_t kMaterialPoint = 39;
}  // namespace hit_component

// One picked point, filled by the renderer's pick (component, record,
// location, and the element, structure, node or point it leads to) and
// completed by the scene builder. References only.
struct THitData {
  std::int32_t ComponentType = 0;
  TSoilElem* SoilElem = nullptr;
  TStructure* Structure = nullptr;
  TNode Node;
  TStressPoint* StressPoint = nullptr;
  const TMaterialPoint* MaterialPoint = nullptr;
  TQvxPointRec Location;
  TQvxPointRec Normal;
  double Xi = 0;
  double Eta = 0;
  double Zeta = 0;
  TPlotRec* PlotRec = nullptr;
};

// Which soil elements a cross section or search passes over; the base skips
// filtered (collapsed) elements. A filter is copied with Clone.
class TSoilElemFilter : public TObject {
public:
  std::string ClassName() const override { return "TSoilElemFilter"; }
  virtual std::unique_ptr<TSoilElemFilter> Clone() const;
  virtual bool ShouldSkip(const TSoilElem* ASoilElem) const;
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

// The nodes and stress points a search found.
struct TNodesAndStressPoints {
  std::vector<TNode> Nodes;
  std::vector<TStressPoint*> StressPoints;
};

// The spatial search of the data model over nodes and stress points (filter
// kind 0: all kinds); the cross-section subsystem implements it.
class TNodeAndStressPointSearch_Abstract {
public:
  virtual ~TNodeAndStressPointSearch_Abstract() = default;
  virtual TNodesAndStressPoints FindNodesAndStressPoints(const TSearchCriteria& ACriteria,
                                                         std::int32_t AFilterKind) = 0;
};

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

}  // namespace qvx
