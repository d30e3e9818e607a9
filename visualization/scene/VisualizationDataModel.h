// TVisualizationDataModel: the view data of the model view, the 2D or 3D view
// of the soil mesh, the structures and the results of one step. It makes the
// model view's display manager and scene builder, and adds:
// - commands that hide and show soil elements, clusters and structures (the
//   partial-geometry manipulator and the model-view frame call them);
// - the filters the view offers for its display type and plot type, each with
//   the function that applies it to the view's visibility or filter states;
// - the description line, the nearest nodes and stress points to a point, and
//   the visible soil elements.
//
// Every command and filter changes only the view's visibility manager, inside
// one update bracket (always closed), so its state-changed event comes at most
// once per command. Registered as view kind 1 ("Model view") by initializeScene.
//
//   auto view = TVisualizationData::Create<TVisualizationDataModel>(&project, nullptr, &displayType);
//   view->DeleteSoilElementCluster(element);   // the element's cluster is hidden
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {

class TSoilElem;
class TSoilElemList;
class TStructure;
class TStructureGroup;

class TVisualizationDataModel : public TVisualizationData {
public:
  // The view kind under which stored views name model views.
  static constexpr std::int32_t kViewIdentifier = 1;
  // The sides whose neighbours keep their visibility in DeleteSoilElementClusterException.
  static constexpr std::uint8_t kFirstSoilSide = 4;
  static constexpr std::uint8_t kLastSoilSide = 12;

  std::string ClassName() const override { return "TVisualizationDataModel"; }

  // --- commands ---
  // Shows the neighbour of AElement across ASideType; nothing for an element of
  // another model, a side the element has not, or no neighbour there.
  void AddAdjacentSoilElement(TSoilElem* AElement, TModelComponentType ASideType);
  // Every soil element visible or hidden.
  void CompleteSoilSelection(bool AVisible);
  void DeleteStructure(TStructure* AStructure);
  void DeleteStructureGroup(TStructureGroup* AGroup);
  // Nil hides nothing.
  void DeleteSoilElement(TSoilElem* AElement);
  // Hides every element of AElement's cluster (the elements without a cluster
  // count as one); nil does nothing.
  void DeleteSoilElementCluster(TSoilElem* AElement);
  // Hides every element whose cluster has AElement's cluster's identifier.
  void DeleteSoilElementClusterGroup(TSoilElem* AElement);
  // Hides AElement's cluster except AElement and its neighbours of the same cluster.
  void DeleteSoilElementClusterException(TSoilElem* AElement);
  // Shows exactly the elements holding the node with that number (none when no node has it).
  void DeleteSoilElementExceptNode(std::int32_t ANodeID);

  // What the project's other windows add to this view, handed to every scene
  // builder the view makes (the view list sets them when the view joins it):
  // the open views, whose cross sections the plot marks, and the selected
  // stress points, which the 3D plot draws with the outer ones.
  void SetOpenViews(TOpenViewsFunction AValue);
  void SetSelectedStressPoints(TSelectedStressPointsFunction AValue);

  // --- queries ---
  // The visible, unfiltered elements in model order (the caller's, not owning
  // them), with AIncludeInactive false only the active ones of soil clusters
  // (an element without cluster counts as soil); null when none qualifies.
  std::unique_ptr<TSoilElemList> GetVisibleSoilElements(bool AIncludeInactive) const;
  // None for the connectivity plot and plastic points; else a coordinates and
  // a value filter as the display type and the plot type allow.
  std::unique_ptr<TFilterList> GetFilters() override;
  // "<call type>, <phase and step>, <title>", without the phase and step part when there is none.
  std::string GetDescription() const override;
  // The installed spatial search over all kinds of points; null without one.
  std::unique_ptr<TNodeStressPointList> GetClosestNodesAndStressPoints(const TQvxPointRec& APoint) override;

  // --- the filters' functions (EInvalidCast for a filter object of another class) ---
  void FilterSoilElementsByCoordinates(TObject& AFilter);
  void FilterSoilElementsByElementValue(TObject& AFilter);
  // An element without a usable node value stays as it is.
  void FilterSoilElementsByNodeValues(TObject& AFilter);
  void FilterNodesByCoordinates(TObject& AFilter);
  void FilterNodesByValue(TObject& AFilter);
  void FilterStressPointsByCoordinates(TObject& AFilter);
  void FilterStressPointsByValue(TObject& AFilter);
  void FilterStressPointsByVector(TObject& AFilter);

protected:
  friend class TVisualizationData;
  using TVisualizationData::TVisualizationData;

  // The 3D or the 2D model scene builder, by the data model's dimension.
  void CreateVisualization() override;
  // The model view's display manager, showing the connectivity plot when no display type is given.
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override;
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override;

private:
  // Hands the functions to the current scene builder.
  void PassOpenViewsAndSelection();

  TOpenViewsFunction FOpenViews;
  TSelectedStressPointsFunction FSelectedStressPoints;
};

}  // namespace qvx
