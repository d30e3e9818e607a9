// The scene builder of a 3D model view: the outer surface of the visible soil
// at the nodes' drawn (deformed, exploded) positions, as material faces, mesh
// lines, contour bands, contour lines and gradients, the nodes and stress
// points of that surface, the cross sections of the project's other views, and
// the structures and overlays every scene has. It also fixes the legend range
// of the plot, lists the plotted values and completes picks.
//
// Every face of one kind goes into one shared triangle record and every line
// into one line-piece record, so a model of millions of elements yields a
// handful of records. The passes over all elements (outer-side tests, ranges,
// values) run as the task controller's loops over blocks of elements and are
// merged block by block in element order, so that the records and ranges equal
// those of a sequential pass.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {

class T3DElemSide;
class TContourTetra;
class TContourTriangle;
class TDisplayManagerModel;
class TFaceLineGrouper;
class TPlotRecLinePieces;
class TPlotRecTris;
class TStressPoint;
class TTessikMinMaxCalculator;
class TQvxIntegerList;
class TStructure;

// Geometry flags of the 3D model view's symbols.
namespace model_3d_flags {
inline constexpr int kFixities = 10;
inline constexpr int kClosedBoundary = 63;
inline constexpr int kSeepageBoundary = 64;
inline constexpr int kHeadBoundary = 67;
}  // namespace model_3d_flags

// The summed unit normals of the outer sides of one cluster around a node,
// and the first element of that cluster that contributed.
class TSoilNodeNormal {
public:
  TSoilNodeNormal(TSoilElem* ASoilElem, const TQvxPointRec& ANormal) : Normal(ANormal), SoilElem(ASoilElem) {}
  TQvxPointRec Normal;
  TSoilElem* SoilElem;
};

// A node of the outer surface: the summed unit normals of all outer sides
// around it, and the same per cluster, in the order the clusters first came.
class TNodeData {
public:
  explicit TNodeData(const TNode& ANode) : Node(ANode) {}
  // Adds the normal to the node's and to its cluster's entry (a new entry for a new cluster).
  void Add(TSoilElem* ASoilElem, const TQvxPointRec& ANormal);
  void Normalize();

  TNode Node;
  TQvxPointRec Normal{0, 0, 0};
  std::vector<std::unique_ptr<TSoilNodeNormal>> SoilNodeNormalList;
};

// A stress point of the outer surface with its element.
struct TSoilStressPointData {
  TSoilElem* SoilElem = nullptr;
  TStressPoint* StressPoint = nullptr;
};

// Node number to the node's data, handed out by ascending number.
using TNodeDataDictionary = std::map<std::int32_t, std::unique_ptr<TNodeData>>;

class TVisualizationModel3D : public TVisualizationBase {
public:
  // ADisplayManager must be a model view's display manager (TDisplayManagerModel).
  TVisualizationModel3D(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                        TStateManager* AVisibilityManager);
  ~TVisualizationModel3D() override;

  std::string ClassName() const override { return "TVisualizationModel3D"; }

  // The legend range of the plot, with where its extremes lie.
  void CalcMinMax() override;
  // Appends every plotted value (for the statistics and the histogram).
  void GetValues(std::vector<double>& AValues) override;
  // The value of any contour type at a pick; NaN when there is none.
  double GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                     const THitData& AHitData) override;
  // Completes a pick with its element and the local coordinates there.
  void ProcessHitData(THitData& AHitData) override;
  // Also renews the range calculator over the new data model.
  void SwitchProject(TVisualizationProject_Abstract* AProject) override;

  // Draws one side of a soil element as selected triangles.
  void DrawSelectedSoilElementSide(TSoilElem* ASoilElem, TModelComponentType ASideType, TPlotRecLayer ALayer,
                                   TColor AColor);
  void DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) override;

  // The views whose cross sections this view draws (set by the view list).
  void SetOpenViews(TOpenViewsFunction AValue) { FOpenViews = std::move(AValue); }
  // The selected stress points of the project (set by the project's owner).
  void SetSelectedStressPoints(TSelectedStressPointsFunction AValue) { FSelectedStressPoints = std::move(AValue); }

  // The records of the last build; valid until the plot data clears the main layer.
  TPlotRecTris* SoilPlotRecTris() const { return FSoilPlotRecTris; }
  TPlotRecLinePieces* SoilPlotRecLines() const { return FSoilPlotRecLines; }
  TPlotRecTris* ContourShadingPlotRecTris() const { return FContourShadingPlotRecTris; }
  TPlotRecLinePieces* IsoPlotRecLinePieces() const { return FIsoPlotRecLinePieces; }
  TPlotRecTris* QualityPlotRecTris() const { return FQualityPlotRecTris; }
  TPlotRecTris* IsoPlotRecTris() const { return FIsoPlotRecTris; }
  TPlotRecTris* BoxPlotRecTris() const { return FBoxPlotRecTris; }
  // One per drawn element side.
  const std::vector<std::unique_ptr<T3DElemSide>>& DummyElementSides() const { return FDummyElementSides; }
  TTessikMinMaxCalculator& TessikMinMaxCalculator() const { return *FTessikMinMaxCalculator; }

  // The outer-surface nodes as BuildNodeList leaves them (tests, symbols).
  void BuildNodeList();
  const TNodeDataDictionary* NodeDataDictionary() const { return FNodeDataDictionary.get(); }
  void FreeNodeData();
  // The stress points of the outer surface, then the selected ones not among them.
  std::vector<TSoilStressPointData> CollectOuterStressPoints();

  // Whether a shown structure covers the side (it is then left to the structure drawing).
  bool IsLinkedStructureShown(TSoilElem* ASoilElem, TModelComponentType ASideType) const;

  // The side rules: the face rule of the soil faces, shadings, node list and
  // stress points; the gradient rule of the gradient plots.
  enum class TSideRule : std::uint8_t { srFace, srGradient };
  bool IsOuterSide(TSoilElem* ASoilElem, TModelComponentType ASideType, TSideRule ARule) const;

  // The node's drawn position, moved by its scaled displacement when the view
  // shows a displacement and the node has one.
  TQvxPointRec GetDisplacedNodePosition(const TNode& ANode, bool AUseConnectivityOffset, TStructure* AStructure);

  // The grid step of the result-grid plots: the display manager's, or, when
  // that is unset, the largest extent of the model / 30 on every axis (kept).
  void InitResultGridStep();
  // Every grid point inside a visible, active element, with that element: x
  // outermost, z innermost. ERangeError when an index range does not fit 32 bits.
  using TGridPointProc = std::function<void(const TQvxPointRec& APoint, TSoilElem* ASoilElem)>;
  void ForEachGridPoint(const TGridPointProc& AProc);

protected:
  void DoInitialize() override {}
  void BuildScene() override;
  void DrawCrossSections() override;
  void DrawCurvePointLabels() override;
  void CreatePlotRecords();

private:
  struct TOuterSide {
    TSoilElem* SoilElem;
    TModelComponentType Side;
  };
  // What a drawing pass goes over: elements in the order drawn.
  enum class TPass : std::uint8_t { psSoilFaces, psShadings, psGradients };
  std::vector<TOuterSide> CollectOuterSides(TPass APass);
  // The drawn positions of the nodes of the sides' elements, side by side,
  // found in blocks where finding one writes nothing shared (not exploded, no
  // position cache; else none are found and Position finds them as it goes).
  struct TSidePositions {
    std::vector<TQvxPointRec> Positions;
    std::vector<std::uint32_t> Starts;  // per side, then the end
  };
  TSidePositions FindSidePositions(const std::vector<TOuterSide>& ASides);
  // Hands Position the side's positions found before.
  void UseSidePositions(const TSidePositions& APositions, std::size_t ASide, TSoilElem* ASoilElem);
  // The side types below 16 that are outer by the face rule, one bit each, of
  // every element (by list position), found in one pass over all elements and
  // kept until the visibility or the build changes.
  std::uint16_t OuterFaceSides(TSoilElem* ASoilElem);
  void FindOuterFaceSides();
  // The element's visibility as found with the outer sides (kept as long as they are).
  bool IsVisibleInBuild(const TSoilElem* ASoilElem);
  // The element's position in the data model's list, -1 when it is not at its number's place.
  std::int32_t ListPosition(const TSoilElem* ASoilElem) const;
  void InvalidateOuterFaceSides() { FOuterFaceSidesValid = false; }
  bool IsOuterFaceSide(TSoilElem* ASoilElem, TModelComponentType ASideType);
  bool IsSolid(const TSoilElem* ANeighbour) const;
  bool IsVisible(const TSoilElem* ASoilElem) const;
  TDisplayManagerModel& ModelDisplayManager() const;
  TContourType LeadingContourType() const;
  TColor MaterialColor(const TSoilElem* ASoilElem) const;
  TQvxPointRec Position(TSoilElem* ASoilElem, std::int32_t ALocalNode);
  T3DElemSide* AddDummyElementSide(TSoilElem* ASoilElem, TModelComponentType ASideType);
  double NodeValue(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode, bool& AMissing) const;
  // The leading value at a node of the element drawn last, found once for
  // all its faces (a face's test for missing values and its filling share it).
  double LeadingNodeValue(TSoilElem* ASoilElem, std::int32_t ALocalNode, bool& AMissing);

  void DrawSoilFaces();
  // A shown element: visible, active, not a material-point element.
  bool IsShownElement(const TSoilElem* ASoilElem) const;
  bool IsStressPointVisible(TStressPoint* AStressPoint) const;
  bool StressPointPassesFilter(TStressPoint* AStressPoint) const;
  bool NodePassesFilter(const TNode& ANode) const;
  // The node at that number (by place, else by search); none for an unknown number.
  TNode NodeByID(std::int32_t AID) const;

  // Node and stress-point plots.
  void DrawNodeArrows();
  void DrawNodeLabels();
  void DrawStressPointColoring();
  void DrawStressPointLabels();
  void DrawStressPointArrows();
  // The principal-direction plots: elements not filtered, shown and not result-filtered.
  bool ShowsPrincipalDirections(const TSoilElem* ASoilElem) const;
  void DrawPrincipalDirections();
  void DrawCenterPrincipalDirections();
  void DrawSoilPlasticPoints();
  void DrawStructureStressPoints(TStructureType AStructureType);

  // Fixity and boundary symbols.
  void DrawSoilNodeFixities();
  void DrawFixitySymbols(TQvxIntegerList& AList, std::int32_t ACoordinate, std::span<const TSymbol> ASymbols);
  void DrawStructureNodeFixities();
  void DrawRotationFixities();
  void DrawBoundaryConditions();

  // Volume plots.
  void DrawIsoAreas();
  void DrawSingleIsoArea();
  void DrawSingleIsoSurface();
  // The iso passes: every element that AInclude accepts, its sub-tetrahedra cut by AGenerate at ALevels.
  void DrawIsoSurfaces(double ASnappingTolerance, std::span<const double> ALevels,
                       const std::function<bool(TSoilElem*)>& AInclude,
                       void (TContourTetra::*AGenerate)(T3DElemSide*, TPlotData*));
  void DrawShrink();
  void DrawShrunkContours();
  // The node value of the shrink plots (|u| for the deformed mesh); 0.0 when missing.
  double GetShrinkNodeValue(const TNode& ANode, TSoilElem* ASoilElem) const;
  double ShrinkNodeValue(const TNode& ANode, TSoilElem* ASoilElem, bool& AMissing) const;
  void DrawSoilFill();
  void DrawShrunkElements();
  // The shown elements in model order with every node's position shrunk towards
  // the element's centre (AContours: the corners the contour plots take, from the
  // node alone), found in blocks on the pass threads (one by one when exploded:
  // the model's centre is set as it is first read).
  struct TShrunkElements {
    std::vector<TSoilElem*> Elements;
    std::vector<std::uint32_t> Starts;  // per element, then the end
    std::vector<TQvxPointRec> Positions;
    const TQvxPointRec& At(std::size_t AElement, std::int32_t ALocalNode) const {
      return Positions[Starts[AElement] + static_cast<std::uint32_t>(ALocalNode)];
    }
  };
  TShrunkElements FindShrunkElements(bool AContours);

  // Result-grid plots.
  void DrawGridPlot();
  void AddGridBox(const TQvxPointRec& ACenter, const TQvxPointRec& AHalfSize, TColor AColor);
  // The displacement at a point of the element by its shape functions; false outside it.
  bool GridDisplacementAt(const TQvxPointRec& APoint, TSoilElem* ASoilElem, TQvxPointRec& ADisplacement);
  // The grid's index ranges per axis, its offset and step; false for a model without extent.
  struct TGridWalk {
    std::array<std::int32_t, 3> First{};
    std::array<std::int32_t, 3> Last{};
    std::array<double, 3> Offsets{};
    std::array<double, 3> Steps{};
  };
  bool FindGridWalk(TGridWalk& AWalk) const;
  // The visible, active element holding grid point (i, j, k), which APoint gets; null for none.
  TSoilElem* GridPointElement(const TGridWalk& AWalk, std::int64_t AI, std::int64_t AJ, std::int64_t AK,
                              TQvxPointRec& APoint) const;
  void DrawGridDisplacementGlyph(const TQvxPointRec& APoint, const TQvxPointRec& ADisplacement);
  void DrawGridFieldGlyph(const TQvxPointRec& APoint, TSoilElem* ASoilElem);
  void DrawShadings();
  void DrawGradients();
  void DrawFilterShading();
  void ApplyIsoValueFilter();
  void DrawTriangulatedSurface();
  void DrawOuterSurfaceNodes();
  void DrawOuterStressPoints();
  void AddExtremeScanPoints();
  void DrawSideMaterialFace(TSoilElem* ASoilElem, T3DElemSide* ASide, TModelComponentType ASideType);
  // The mesh lines of the result plots' sides go to AGrouper by the way each
  // side faces, so that a frame can leave out those of sides it sees almost
  // edge on; the other plots add theirs to the soil lines without runs.
  void DrawSideLines(TFaceLineGrouper& AGrouper, TSoilElem* ASoilElem, T3DElemSide* ASide,
                     TModelComponentType ASideType);
  // Where the side's mesh lines go: the grouper's lines while DrawSideLines draws, else the soil lines.
  TPlotRecLinePieces& SideLines() const { return FSideLines ? *FSideLines : *FSoilPlotRecLines; }
  void DrawSideContour(TSoilElem* ASoilElem, T3DElemSide* ASide, TModelComponentType ASideType);
  void DrawSideInsideEdges(TSoilElem* ASoilElem, T3DElemSide* ASide, TModelComponentType ASideType);
  void DrawSideMaterialText(TSoilElem* ASoilElem, T3DElemSide* ASide, TModelComponentType ASideType);
  void DrawSideContourFaces(TContourTriangle& AContourer, TSoilElem* ASoilElem, T3DElemSide* ASide,
                            TModelComponentType ASideType);
  void DrawSideIsoLines(TContourTriangle& AContourer, TSoilElem* ASoilElem, T3DElemSide* ASide,
                        TModelComponentType ASideType);
  // Fills the contourer's corners with face AFace of the side; false when a corner has no value.
  bool FillFace(TContourTriangle& AContourer, TSoilElem* ASoilElem, const TShapeData& AShape, std::int32_t AFace);
  // Every face of the side has a value at each corner.
  bool SideHasValues(TSoilElem* ASoilElem, const TShapeData& AShape);
  // Appends the stress points of the visible, active elements around the node,
  // found from ASoilElem over neighbours that share the node.
  void CollectNodeStressPoints(std::vector<TSoilStressPointData>& AList, TSoilElem* ASoilElem, const TNode& ANode);

  // The ranges of the legend (own loops; the calculator's for new-kernel models).
  void CalcMinMaxSoil();
  void CalcMinMaxDeformedMesh();
  void CalcMinMaxConnectivityPlot();
  void CalcMinMaxSoilNodes();
  void CalcMinMaxSoilStressPoints();
  void CalcMinMaxPrincipalDirections();
  // The new kernel's store holds the total displacement only as a vector.
  bool HasTessikScalarDisplacement() const;
  bool PassesElementFilter(const TSoilElem& ASoilElem, TContourType AContourType) const;

  std::unique_ptr<TNodeDataDictionary> FNodeDataDictionary;
  TPlotRecTris* FSoilPlotRecTris = nullptr;
  TPlotRecLinePieces* FSoilPlotRecLines = nullptr;
  TPlotRecLinePieces* FSideLines = nullptr;
  std::vector<TQvxPointRec> FSideOutline;
  TPlotRecTris* FQualityPlotRecTris = nullptr;
  TPlotRecTris* FContourShadingPlotRecTris = nullptr;
  TPlotRecTris* FIsoPlotRecTris = nullptr;
  TPlotRecLinePieces* FIsoPlotRecLinePieces = nullptr;
  TPlotRecTris* FBoxPlotRecTris = nullptr;
  std::unique_ptr<TTessikMinMaxCalculator> FTessikMinMaxCalculator;
  // The node of a pick while its element is looked for.
  TNode FHitNode;
  std::vector<std::unique_ptr<T3DElemSide>> FDummyElementSides;
  std::vector<std::uint16_t> FOuterFaceSides;
  // Per element (by list position), found with the outer sides.
  static constexpr std::uint8_t kVisibleElement = 1;
  static constexpr std::uint8_t kSolidElement = 2;  // visible, active, no material-point element
  std::vector<std::uint8_t> FElementStates;
  bool FOuterFaceSidesValid = false;
  // A build runs: the sides found stay valid through it.
  bool FInBuild = false;
  // The drawn positions of the nodes of the element drawn last (a side's faces,
  // outline and edges share them); forgotten at each build and selection.
  static constexpr std::int32_t kMaxMemoNodes = 32;
  TSoilElem* FPositionElem = nullptr;
  std::uint32_t FPositionKnown = 0;
  std::array<TQvxPointRec, kMaxMemoNodes> FPositions{};
  // The same for the leading values, forgotten at each drawing pass.
  TSoilElem* FValueElem = nullptr;
  std::uint32_t FValueKnown = 0;
  std::uint32_t FValueMissing = 0;
  std::array<double, kMaxMemoNodes> FValues{};
  TOpenViewsFunction FOpenViews;
  TSelectedStressPointsFunction FSelectedStressPoints;
};

}  // namespace qvx
