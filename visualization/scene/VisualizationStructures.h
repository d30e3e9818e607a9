// The scene builder of a structure view of a 3D project: the structures the
// view was opened for, plane structures (plates, interfaces, geogrids, surface
// drains, added masses, discontinuities) as triangulated faces coloured by the
// result shown, line structures (beams, embedded beams, cables, anchors) as
// pipes with force diagrams along them, and over them node symbols, fixities,
// stress points, local axes and the foot forces of embedded beams. It also
// fixes the legend range, lists the plotted values, fills the scan line and
// completes picks on the structures.
//
// The shown structures are handed out by ascending structure ID (then type and
// place in the data model's list), so every drawing and range meets them in
// the same order and the records of two builds are the same. The whole view is
// drawn one way: as plane structures, unless its first structure is of a line
// type. A structure view holds few elements next to the soil of a model view,
// and its range rule (equal extremes by structure, then point) is not
// associative under its tolerance, so its passes run on one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "model/datamodel/StructureFootData.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/scene/StructureSceneShared.h"

namespace qvx {

class T3DElemSide;
class TContourTriangle;
class TQvxIntegerList;
class TStructure;
class TStructureCoordSystem;

// The structure types drawn as pipes with diagrams.
inline constexpr TStructureTypeSet LineStructureTypes{
    TStructureType::fsBeam,       TStructureType::fsPlate2D,          TStructureType::fsEmbeddedPile,
    TStructureType::fsVolumePile, TStructureType::fsNodeToNodeAnchor, TStructureType::fsAnchorGroutBody,
    TStructureType::fsGeoGrid2D,  TStructureType::fsEmbeddedPileRow,  TStructureType::fsDiscontinuity2D,
    TStructureType::fsCable2D,    TStructureType::fsCable3D};

class TVisualizationStructures : public TVisualizationBase {
public:
  // One node of the shown structures: the normalised sum of the normals of the
  // structures that hold it, and the last of them met.
  struct TNodeData {
    TNode Node;
    TQvxPointRec Normal{0, 0, 0};
    TStructure* Structure = nullptr;
  };
  // Node number to the node's data, by ascending number.
  using TNodeDataMap = std::map<std::int32_t, TNodeData>;

  // AStructureTypes are the component kinds the view was opened for.
  TVisualizationStructures(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                           TStateManager* AVisibilityManager, TModelComponentSet AStructureTypes);
  ~TVisualizationStructures() override;

  std::string ClassName() const override { return "TVisualizationStructures"; }

  // The structures at these places of the data model's list: a place at or
  // beyond its end is skipped, a repeated one adds nothing; a negative place
  // raises the list's index error and leaves the shown structures as they were.
  virtual void CreateElementsFromStructureIndices(const TQvxIntegerList& AStructureIndices);

  TModelComponentSet StructureTypes() const { return FStructureTypes; }
  // The shown structures in the order they are drawn.
  const std::vector<TStructure*>& Structures() const { return FStructures; }
  bool IsShown(const TStructure* AStructure) const { return FStructureSet.contains(AStructure); }
  // The first shown structure; null without any. Its type decides how the whole view is drawn.
  TStructure* GetFirstStructure() const { return FStructures.empty() ? nullptr : FStructures.front(); }
  // The side that leads a pick on the structure's records back to it; null
  // for a structure outside the data model's list.
  T3DElemSide* GetDummyElementSide(const TStructure* AStructure) const { return GetDummyStructure(AStructure); }
  // None of the shown structures is enabled (no extreme markers then).
  bool AllDisabled() const { return FAllDisabled; }
  bool ShowsStructureWithConnectivityOffset() const { return FShowsStructureWithConnectivityOffset; }
  bool DrawBothSidesForDiscontinuity() const { return FDrawBothSidesForDiscontinuity; }
  // One entry per embedded-beam chain (built by Initialize).
  const TStructureFootDataList& StructureFootDataList() const { return FStructureFootDataList; }

  // --- node positions ---
  // The node as drawn: its coordinate, with the structure's connectivity offset
  // when AUseConnectivityOffset, moved by its scaled displacement in a deformed
  // mesh, else its updated coordinate in a view of updated-mesh results. A
  // result that cannot be read moves nothing.
  TQvxPointRec GetDrawnNodePosition(TStructure* AStructure, const TNode& ANode, bool AUseConnectivityOffset) const;
  // The drawn position moved by the scaled vector of the displayed contour type.
  TQvxPointRec GetDisplacedNodePosition(TStructure* AStructure, const TNode& ANode, bool AUseConnectivityOffset) const;
  // The unit direction in which a diagram value of the displayed contour type is drawn.
  TQvxPointRec GetDiagramDirection(const TStructure& AStructure) const;
  // The drawn position plus the scaled value of the displayed contour type
  // along its diagram direction (for stresses in an interface view against axis 3).
  TQvxPointRec GetDiagramTipPosition(TStructure* AStructure, const TNode& ANode, bool AUseConnectivityOffset) const;
  // The drawn position plus the scaled value of AContourType along axis 3 (reversed as the tip).
  TQvxPointRec GetPlateOffsetPosition(TStructure* AStructure, const TNode& ANode, TContourType AContourType,
                                      bool AUseConnectivityOffset) const;
  // An embedded beam in linear elastic soil shows no skin friction and no
  // lateral force; AForRange adds the contour types the legend range also skips.
  bool IsSkippedEmbeddedPile(const TStructure* AStructure, TContourType AContourType, bool AForRange = false) const;

  // The shown structures and the foot data belong to the old data model: both
  // are emptied until the structures are chosen again.
  void SwitchProject(TVisualizationProject_Abstract* AProject) override;

  // --- ranges, values, picks ---
  void CalcMinMax() override;
  void GetValues(std::vector<double>& AValues) override;
  void ProcessHitData(THitData& AHitData) override;
  double GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                     const THitData& AHitData) override;
  // The first shown structure holding the node on either side; null when none does.
  TStructure* FindStructureOfNode(const TNode& ANode) const;

  // --- scan line ---
  // A user scan line can be shown: plane structures of one small group in a contour-line plot with a legend range.
  bool CanDisplayScanline() const;

  // --- the shown structures' own drawings (open for the view data and tests) ---
  bool IsStructureVisible(const TStructure* AStructure) const override;
  void DrawStructures() override;
  void DrawLineStructure(TStructure* AStructure, T3DElemSide* AElemSide) override;
  void DrawSelectedPlaneStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) override;
  // Two-sided unless it is an interface whose partner on the other side of its plate is shown too.
  bool IsDrawnDoubleSided(const TStructure* AStructure) const;
  // The node table of the overlays (built and freed within one overlay).
  void CollectStructureNodes();
  void FreeStructureNodes() { FNodes.reset(); }
  const TNodeDataMap* Nodes() const { return FNodes.get(); }

protected:
  void DoInitialize() override;
  void BuildScene() override;

private:
  bool DisplaySmoothing() const;
  TContourType DisplayedContourType() const;
  // A value that can be drawn: read without error and finite.
  bool NodeValue(TContourType AContourType, TStructure* AStructure, const TNode& ANode, bool ASmoothed,
                 double& AValue) const;
  bool NodeVector(TContourType AContourType, TStructure* AStructure, const TNode& ANode, bool ASmoothed,
                  TQvxPointRec& AVector) const;
  bool IsFiltered(const TStructure* AStructure) const;
  // The direction of a diagram tip or plate offset of the contour type.
  TQvxPointRec TipDirection(const TStructure& AStructure, TContourType AContourType) const;
  TQvxPointRec Drawn(TStructure* AStructure, const TNode& ANode) const {
    return GetDrawnNodePosition(AStructure, ANode, FShowsStructureWithConnectivityOffset);
  }
  void UpdateConnectivityOffsetSwitch();
  // Minimum and maximum of the node values (or of the stress-point values) of the enabled structures.
  void CalculateMinMax(bool AStressPointValues);
  // The node the display manager recorded for an extreme; none for a number outside the node list.
  TNode ExtremeNode(std::int32_t ANumber) const;

  // Plane structures.
  void DrawPlaneStructures();
  void DrawPlaneStructureGeometry(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructureUndeformed(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructurePlane(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructurePlaneTransparent(TStructure* AStructure, T3DElemSide* AElemSide, bool ADoubleSided);
  void DrawPlaneStructureContour(TStructure* AStructure);
  void DrawPlaneStructureDeformationContour(TStructure* AStructure, TColor AColor);
  void DrawPlaneStructureText(TStructure* AStructure, T3DElemSide* AElemSide, bool ADoubleSided);
  void DrawDeformedPlaneStructureText(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructuresLines(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructuresShading(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructuresGradient(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructuresDeformationsPlane(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructureDistribution(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructureForceDeformation(TStructure* AStructure);
  void DrawPlaneStructureEnvelope(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructureOffsetFaces(TStructure* AStructure, TContourType AContourType, TColor AColor, bool AFilled);
  void DrawPlaneStructureNodeArrows(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructureStressPoints(TStructure* AStructure, T3DElemSide* AElemSide);
  // The shading and gradient faces: contour faces while the range is valid and
  // the structure not filtered, else plain faces.
  void DrawPlaneStructureContourFaces(TStructure* AStructure, T3DElemSide* AElemSide, bool AAllowSingleValue,
                                      bool AIsoLines);
  void FillContourTriangle(TStructure* AStructure, const TNode& A, const TNode& B, const TNode& C,
                           TContourTriangle& AContourTriangle);
  // The markers of the extremes: at the displaced node (deformation plots) or beyond the diagram tip.
  void DrawVectorMinMaxMarkers();
  void DrawMinMaxMarkers();
  void DrawMinMaxMarker(bool AMaximum, const TQvxPointRec& APosition);
  // The marker of each extreme beyond AEnd along ADirection, as APlace gives them; none where it answers false.
  using TMarkerPlace =
      std::function<bool(TStructure* AStructure, const TNode& ANode, TQvxPointRec& AEnd, TQvxPointRec& ADirection)>;
  void DrawMarkersBeyond(const TMarkerPlace& APlace);
  // The extreme's structure and node; false when either is missing.
  bool ExtremeAt(bool AMaximum, TStructure*& AStructure, TNode& ANode) const;

  // Line structures.
  void DrawLinearStructures();
  void DrawLinearStructureDisplacement(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawLinearStructureForces(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawLinearStructureForcesLines(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawLinearStructureForcesColored(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawLinearStructureForcesEnvelope(TStructure* AStructure, T3DElemSide* AElemSide, bool AFilled);
  // The filled, banded or outlined diagram segment by segment, unless the
  // embedded-beam rule leaves the structure without one.
  enum class TDiagramKind : std::uint8_t { dkFilled, dkBanded, dkOutlined };
  void DrawLinearStructureDiagram(TStructure* AStructure, TDiagramKind AKind);
  void DrawBasePipes(TStructure* AStructure, T3DElemSide* AElemSide);

  // Overlays.
  void DrawNodes();
  void DrawFixities();
  void DrawNodeValueLabels();
  void DrawStressPoints();
  void DrawStructureAxes();
  void DrawLocalAxes(const TStructureCoordSystem& ACoordSystem);
  void CreateFootData();
  void DrawFootForces();
  void DrawFootForce(const TStructureFootData& AFootData);

  // Scan line and hit plane.
  void FillStructureScanline();
  void SetHitPlane();
  void ComputeDeformedHitCoordinates(THitData& AHitData) const;
  void SetLinearHitNormal(THitData& AHitData) const;

  TModelComponentSet FStructureTypes;
  std::vector<TStructure*> FStructures;
  std::unordered_set<const TStructure*> FStructureSet;
  std::unique_ptr<TNodeDataMap> FNodes;
  bool FShowsStructureWithConnectivityOffset = false;
  bool FDrawBothSidesForDiscontinuity = false;
  bool FAllDisabled = false;
  TStructureFootDataList FStructureFootDataList;
};

}  // namespace qvx
