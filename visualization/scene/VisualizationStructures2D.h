// The scene builder of a structure view of a 2D project: the chosen linear
// structures (plates, geogrids, interfaces, discontinuities, embedded pile
// rows, anchors, cables) in the model plane, each a pipe along its nodes with
// the result shown along it as a force diagram (filled, outlined, banded, an
// envelope), a displaced shape or node arrows; and over them the markers of
// the extremes, dashed capacity lines where the values come near the
// strength, the foot forces of embedded pile rows, the plastic points of
// interfaces and discontinuities, local axes per small group, node symbols,
// fixities and node value labels. It also fixes the legend range (and the
// automatic scale factor), lists the plotted values and completes picks.
//
// The shown structures are a list in the order of the indices given: an index
// given twice shows its structure twice. The connectivity offset is on for
// the whole view when its first structure is an interface or a discontinuity;
// diagrams are drawn along local axis 2 (towards the centre of a curved one).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/scene/StructureSceneShared.h"
#include "visualization/scene/VisualizationModel2D.h"

namespace qvx {

class T3DElemSide;
class TQvxIntegerList;
class TStructure;

class TVisualizationStructures2D : public TVisualizationModel2D {
public:
  // The start of an empty range: the extremes found replace these.
  static constexpr double kEmptyRangeMin = 1e100;
  static constexpr double kEmptyRangeMax = -1e100;
  // A node value beyond this part of the capacity marks its structure for capacity lines.
  static constexpr double kCapacityLineFraction = 0.85;

  // AStructureTypes are the component kinds the view was opened for.
  TVisualizationStructures2D(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                             TStateManager* AVisibilityManager, TModelComponentSet AStructureTypes);
  ~TVisualizationStructures2D() override;

  std::string ClassName() const override { return "TVisualizationStructures2D"; }

  // The structures at these places of the data model's list, in that order
  // (a place given twice shows its structure twice). A place outside the list
  // raises the list's index error and leaves the shown structures as they were.
  void CreateElementsFromStructureIndices(const TQvxIntegerList& AStructureIndices);

  TModelComponentSet StructureTypes() const { return FStructureTypes; }
  const std::vector<TStructure*>& Structures() const { return FStructures; }
  TStructure* GetFirstStructure() const { return FStructures.empty() ? nullptr : FStructures.front(); }
  // The side that leads a pick on the structure's records back to it; null
  // for a structure outside the data model's list.
  T3DElemSide* GetDummyElementSide(const TStructure* AStructure) const { return GetDummyStructure(AStructure); }
  // None of the shown structures is enabled (no extreme markers then).
  bool AllDisabled() const { return FAllDisabled; }
  bool ShowsStructureWithConnectivityOffset() const { return FShowsStructureWithConnectivityOffset; }
  bool DrawBothSidesForDiscontinuity() const { return FDrawBothSidesForDiscontinuity; }

  // --- node positions ---
  // The node as drawn: its coordinate, offset with AUseConnectivityOffset by
  // the structure kind's rule, moved by its scaled displacement in a deformed
  // mesh, else its updated coordinate in a view of updated-mesh results. A
  // result that cannot be read moves nothing.
  TQvxPointRec GetDrawnNodePosition(TStructure* AStructure, const TNode& ANode, bool AUseConnectivityOffset) const;
  // The drawn position moved by the scaled vector of the displayed contour type.
  TQvxPointRec GetDisplacedNodePosition(TStructure* AStructure, const TNode& ANode, bool AUseConnectivityOffset) const;
  // The unit direction in which diagrams are drawn at the node: towards the
  // centre of a curved structure, else local axis 2.
  TQvxPointRec GetDiagramDirection(const TStructure& AStructure, const TNode& ANode) const;
  // The drawn position plus the scaled value of the displayed contour type
  // along the diagram direction (along axis 1 for the relative displacement 1).
  TQvxPointRec GetDiagramTipPosition(TStructure* AStructure, const TNode& ANode, bool AUseConnectivityOffset) const;

  // The shown structures belong to the old data model: they are emptied until chosen again.
  void SwitchProject(TVisualizationProject_Abstract* AProject) override;

  // --- ranges, values, picks ---
  // The legend range over the enabled, not filtered structures' nodes (both
  // envelope components for envelope plots), the automatic scale factor of
  // the display type's scale group and the range-changed event.
  void CalcMinMax() override;
  void GetValues(std::vector<double>& AValues) override;
  void ProcessHitData(THitData& AHitData) override;
  double GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                     const THitData& AHitData) override;
  TStructure* FindStructureOfNode(const TNode& ANode) const { return FindStructureHoldingNode(FStructures, ANode); }

  // Visible, and one of the shown structures.
  bool IsStructureVisible(const TStructure* AStructure) const override;
  // The structure alone: pipes on each of its sides (when visible).
  void DrawLineStructure(TStructure* AStructure, T3DElemSide* AElemSide) override;
  // A label on a structure node follows the node's arrow or diagram.
  TQvxPointRec GetAnnotationOffset(const TPlotAnnotation& AAnnotation, const TQvxPointRec& AAnchorPoint) override;

  // --- capacities of the overlays ---
  // The first shown structure's kind shows capacity lines for the displayed contour type.
  bool HasCapacityLines() const;
  // The capacity of the displayed quantity at the node (see the kinds below); 0 for none.
  double GetCapacity(TStructure* AStructure, const TNode& ANode) const;
  // The node's maximum shear stress unless the structure's material is linear elastic.
  double GetInterfaceCapacity(TStructure* AStructure, const TNode& ANode) const;
  // A geogrid's maximum axial force; a plate's, reduced by the bending moment at the node.
  double GetAxialForceCapacity(TStructure* AStructure, const TNode& ANode) const;
  // A plate's plastic moment, reduced by the axial force at the node.
  double GetBendingMomentCapacity(TStructure* AStructure, const TNode& ANode) const;
  // The chain numbers of the enabled embedded pile rows shown, ascending, each
  // with the first of its structures met.
  std::map<std::int32_t, TStructure*> GetEmbeddedPileRowsByChain() const;

protected:
  void DoInitialize() override {}
  void BuildScene() override;

private:
  TContourType DisplayedContourType() const;
  bool DisplaySmoothing() const;
  // A value that can be drawn: read without error and finite.
  bool NodeValue(TContourType AContourType, TStructure* AStructure, const TNode& ANode, bool ASmoothed,
                 double& AValue) const;
  bool NodeVector(TContourType AContourType, TStructure* AStructure, const TNode& ANode, bool ASmoothed,
                  TQvxPointRec& AVector) const;
  bool IsFiltered(const TStructure* AStructure, TContourType AContourType) const;
  TQvxPointRec Drawn(TStructure* AStructure, const TNode& ANode) const {
    return GetDrawnNodePosition(AStructure, ANode, FShowsStructureWithConnectivityOffset);
  }
  TQvxPointRec Displaced(TStructure* AStructure, const TNode& ANode) const {
    return GetDisplacedNodePosition(AStructure, ANode, FShowsStructureWithConnectivityOffset);
  }
  void UpdateRangeSwitches();
  // One run of the range over AContourType, continuing from the running extremes.
  void CalculateMinMax(TContourType AContourType, double& AMin, double& AMax);

  // --- diagrams ---
  void DrawStructureDiagrams();
  // The pipes of every segment in the structure's colour.
  void DrawBasePipes(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawLinearStructureDisplacement(TStructure* AStructure, T3DElemSide* AElemSide);
  enum class TDiagramKind : std::uint8_t { dkFilled, dkOutlined, dkBanded };
  // Pipes, then the diagram segment by segment unless the structure is filtered.
  void DrawLinearStructureDiagram(TStructure* AStructure, T3DElemSide* AElemSide, TDiagramKind AKind);
  void DrawLinearStructureForcesEnvelope(TStructure* AStructure, T3DElemSide* AElemSide, bool AFilled);
  void DrawLinearStructureForcesArrows(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawMinMaxMarkers();

  // --- overlays ---
  void DrawNodeValueLabels();
  void DrawFootForces();
  void DrawStructurePlasticPoints();
  void DrawCapacityLines();
  void DrawStructureAxes();
  void DrawLocalAxes(TStructure* AStructure);
  void DrawNodes();
  void DrawFixities();

  // Hit coordinates from the structure's shape as drawn.
  void ComputeDeformedHitCoordinates(THitData& AHitData) const;

  TModelComponentSet FStructureTypes;
  std::vector<TStructure*> FStructures;
  std::unordered_set<const TStructure*> FStructureSet;
  bool FShowsStructureWithConnectivityOffset = false;
  bool FAllDisabled = false;
  bool FDrawBothSidesForDiscontinuity = false;
};

}  // namespace qvx
