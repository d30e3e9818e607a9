// The scene builder of a 2D model view (plane strain or axisymmetric, both
// alike): the soil elements in the plane z = 0 at the nodes' drawn positions as
// material faces, element outlines, the edges of their inside faces and
// material texts, the soil result the plot type asks for (contour lines,
// shadings, gradients, soil fill, principal directions, stress-point colours,
// labels and arrows, node arrows and labels), the plastic points, the extreme
// values on the scan line, the worst-quality marker, the cluster borders, the
// model's bounds, the cross sections of the project's other views, the
// result-grid plots, the phreatic and frost lines, the loads, the boundary
// conditions, the structures, the mesh and input nodes and the fixities. It
// also fixes the legend range of the plot, lists the plotted values, completes
// picks and lists the elements the element tables show.
//
// Every face of one kind goes into one shared triangle record and every mesh
// line into one line-piece record. The element-wise passes of the heavy plot
// types (mesh, contour lines, shadings, gradients, soil fill) run as the task
// controller's loops over blocks of the shown elements, each block filling
// records of its own, which are appended to the shared ones block by block in
// element order: the records equal those of a sequential pass.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "model/datamodel/ElementSides.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {

class TContourTriangle;
class TPlotAnnotation;
class TQvxIntegerList;
class TPlotRecIndexedLinePieces;
class TPlotRecIndexedTris;
class TPlotRecLinePieces;
class TPlotRecTris;
class TResultFilter;
class TShapeData;
namespace visualization_model_2d {
class TShadingSides;
}  // namespace visualization_model_2d
class TSoilElemList;
class TStressPoint;
class TStructure;
class TStructureGroup;

// Geometry flags the 2D model view reads besides the shared ones.
namespace model_2d_flags {
inline constexpr int kViscousBoundary = 7;
inline constexpr int kFixities = 10;
inline constexpr int kInputNodes = 12;
inline constexpr int kClusterNumbers = 23;
inline constexpr int kClusterSubClusterNumbers = 24;
inline constexpr int kMaterialNumbers = 26;
inline constexpr int kClosedBoundary = 63;
inline constexpr int kSeepageBoundary = 64;
inline constexpr int kInfiltrationBoundary = 65;
inline constexpr int kFluxBoundary = 66;
inline constexpr int kHeadBoundary = 67;
inline constexpr int kStructureMaterialNumbers = 81;
inline constexpr int kGroupNumbering = 82;
inline constexpr int kFrostSurface = 86;
}  // namespace model_2d_flags

class TVisualizationModel2D : public TVisualizationBase {
public:
  // The side type of the dummy sides of drawn soil elements.
  static constexpr TModelComponentType kDummySideType = TModelComponentType::esSoil_Tr_Front;
  // A mesh quality below this is marked on the worst element.
  static constexpr double kPoorQuality = 0.2;

  TVisualizationModel2D(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                        TStateManager* AVisibilityManager);
  ~TVisualizationModel2D() override;

  std::string ClassName() const override { return "TVisualizationModel2D"; }

  // The legend range of the plot, with where its extremes lie.
  void CalcMinMax() override;
  // Appends every plotted value, in the order met.
  void GetValues(std::vector<double>& AValues) override;
  // Completes a pick with its element and the local coordinates there.
  void ProcessHitData(THitData& AHitData) override;
  // The value of a contour type at a pick; NaN when there is none.
  double GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                     const THitData& AHitData) override;
  // The soil elements of the element tables (not filtered; without
  // AIncludeInActive only the active ones of clusters with soil), in list
  // order, in a list that does not own them; null when there is none.
  std::unique_ptr<TSoilElemList> GetVisibleSoilElements(bool AIncludeInActive) const;

  // The structures: connections, linear structures, fixed-end anchors.
  void DrawStructures() override;
  // The shown structures of the type as pipes, with their material labels.
  void DrawLinearStructures(TStructureType AStructureType);
  // A fixed-end anchor as a symbol, any other structure as selected pipes.
  void DrawSelectedStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor) override;
  // The node at APosition when it is visible.
  void DrawNodeSymbol(const TNode& ANode, const TQvxPointRec& APosition, const TQvxPointRec& ANormal);
  // Point, line and water loads, prescribed displacements and reaction forces
  // (none for models of the new calculation kernel).
  virtual void DrawLoads();

  // A new dummy side of the element, kept until the next build.
  T3DElemSide* CreateDummyElementSide(TSoilElem* ASoilElem);
  // The cluster borders at the nodes' undeformed places, on ALayer.
  void DrawClusterContours(TPlotRecLayer ALayer);
  // The plastic points of the structures of that type (calculation results and
  // previews of intermediate results only).
  void DrawStructureTypePlasticPoints(TStructureType AStructureType, bool AUseConnectivityOffset);
  // Where a label annotation anchored at APoint is drawn, relative to it.
  TQvxPointRec GetAnnotationOffset(const TPlotAnnotation& AAnnotation, const TQvxPointRec& AAnchorPoint) override;

  void DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) override;
  void DrawModelContour() override;

  // The views whose cross sections this view draws (set by the view list).
  void SetOpenViews(TOpenViewsFunction AValue) { FOpenViews = std::move(AValue); }

  // The records of the last build; valid until the plot data clears the main layer.
  TPlotRecTris* SoilPlotRecTris() const { return FSoilPlotRecTris; }
  TPlotRecIndexedTris* ContourShadingPlotRecTris() const { return FContourShadingPlotRecTris; }
  TPlotRecLinePieces* SoilDefContourRecLines() const { return FSoilDefContourRecLines; }
  TPlotRecIndexedLinePieces* SoilContourRecLines() const { return FSoilContourRecLines; }
  TPlotRecLinePieces* IsoPlotRecLinePieces() const { return FIsoPlotRecLinePieces; }
  // The dummy sides of the last build, in the order made.
  const std::deque<T3DElemSide>& DummyElementSides() const { return FDummyElementSides; }
  // How many sides of the shading bands picks have asked for so far.
  std::size_t ShadingSidesMade() const;

protected:
  void DoInitialize() override {}
  void BuildScene() override;
  void DrawCrossSections() override;
  void CreatePlotRecords();

  // Shown: active and visible.
  bool IsShownElement(const TSoilElem* ASoilElem) const;
  // The view hides every node (every stress point): their group of the
  // entity model is off, so no member needs to be asked.
  bool AllNodesHidden() const;
  bool AllStressPointsHidden() const;
  TContourType LeadingContourType() const;
  // The grid step of the result-grid plots: the display manager's, or, when
  // it is unset, the largest extent of the model / 100 on every axis (kept).
  void EnsureResultGridStep();

private:
  // Where an element pass files its records: the shared records, or a block's own.
  struct TElementRecords;
  // The side records other than the shading bands keep: ASide itself, or a
  // side of its own when ASide is a stand-in.
  T3DElemSide* KeptSide(const TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide);
  // The contourer of a pass (none for the plain frame).
  enum class TContourerKind : std::uint8_t { ckNone, ckContourLines, ckShadings, ckGradients };
  using TElementDrawer = std::function<void(TElementRecords&, TSoilElem*, T3DElemSide*)>;
  // The frame of the element-wise drawers: a dummy side for each shown element
  // in list order, then ADrawer on it; the material texts after the loop.
  // AThreaded: the drawer files only into the records handed to it, so blocks
  // of elements may run on several threads (the deformation helper allowing).
  void RunElementFrame(TContourerKind AContourer, bool AThreaded, const TElementDrawer& ADrawer);
  // Appends the blocks' records to the shared ones in block order and hands
  // their scan-line segments on.
  void MergeElementRecords(std::span<TElementRecords> ABlocks);
  // The shared records without spare room: what an element pass leaves on the heap is what they hold.
  void FitRecordsToCount();
  void ConfigureContourer(TContourTriangle& AContourer, TContourerKind AKind, TElementRecords& ARecords);
  // A triangle batch the contourer of a pass files into, of the shared shading's kind.
  std::unique_ptr<TPlotRecTris> ContourTrisOfBlock() const;

  // The drawn positions of the element's nodes (soil positions), with or
  // without the connectivity offset.
  void ElementPositions(TSoilElem* ASoilElem, bool AUseConnectivityOffset, std::span<TQvxPointRec> APositions);
  // The node value of each node of the element; NaN where there is none.
  void ElementNodeValues(TSoilElem* ASoilElem, std::span<double> AValues) const;
  // The same, found once per element of a pass: the drawn positions (with the
  // connectivity switch), those without the connectivity offset, the node values.
  std::span<const TQvxPointRec> DrawnPositions(TElementRecords& ARecords, TSoilElem* ASoilElem);
  std::span<const TQvxPointRec> PlainPositions(TElementRecords& ARecords, TSoilElem* ASoilElem);
  std::span<const double> NodeValues(TElementRecords& ARecords, TSoilElem* ASoilElem) const;
  // The material colour shaded by the colour scheme.
  TColor MaterialColor(const TSoilElem* ASoilElem) const;
  // The colour of the element's material face: the shaded material colour, or
  // the non-participation colour for an element outside a safety calculation
  // in a connectivity plot.
  TColor FaceColor(const TSoilElem* ASoilElem) const;
  bool IsResultFiltered(const TSoilElem* ASoilElem) const;

  // --- the mesh and its element drawers ---
  void DrawSoil();
  void DrawMesh();
  void DrawMaterialElement(TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide);
  // The frame's face: the material face when "Materials" is on.
  void DrawFrameFace(TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide);
  void DrawElementContour(TElementRecords& ARecords, TSoilElem* ASoilElem);
  void DrawElementDeformationContour(TElementRecords& ARecords, TSoilElem* ASoilElem);
  void DrawMaterialTexts();
  void DrawElementMaterialText(TSoilElem* ASoilElem, T3DElemSide* ASide);

  // --- soil results ---
  // The contourer's three data points from face AFace of the element.
  static void FillDataPoints(TContourTriangle& AContourer, const TShapeData& AShape, std::int32_t AFace,
                             std::span<const TQvxPointRec> APositions, std::span<const double> AValues);
  void DrawElementContourLines(TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide);
  void DrawElementShading(TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide);
  void DrawElementSoilFill(TElementRecords& ARecords, TSoilElem* ASoilElem, T3DElemSide* ASide);
  void DrawElementStressPointColours(TSoilElem* ASoilElem);
  // The principal directions at each of the element's stress points.
  void DrawElementStressPointPrincipalDirections(TSoilElem* ASoilElem);
  void DrawElementCentrePrincipalDirections(TSoilElem* ASoilElem);
  void DrawElementStressPointArrows(TSoilElem* ASoilElem);
  void DrawNodeLabels();
  void DrawStressPointLabels();
  void DrawSoilPlasticPoints();
  // A stress point's symbol: its plastic-point symbol when the display type has
  // plastic points, else the stress point when it is visible.
  void DrawStressPointSymbol(TSoilElem* ASoilElem, TStressPoint* AStressPoint, TColor AColor);
  void DrawStressPoints();
  void DrawSoilNodeArrows();
  // The node arrows over the node numbers (ascending, each once).
  void DrawNodeArrows(std::span<const std::int32_t> ANodeNumbers);
  void AddExtremeScanPoints();
  void DrawWorstQualityMarker();

  // --- result-grid plots ---
  void DrawGridPlot();
  // The interpolated vector at a grid point from the nodes' vectors; false
  // when the point's local coordinates are not found.
  bool GridNodeVectorAt(const TQvxPointRec& APoint, TSoilElem* ASoilElem, TQvxPointRec& AVector);
  // The flow vector at a grid point, scaled to drawing length; false as above
  // and for a contour type without flow components.
  bool GridFlowVectorAt(const TQvxPointRec& APoint, TSoilElem* ASoilElem, TQvxPointRec& AVector);
  // An elongated glyph along AVector, as long as ASize.
  void AddVectorGlyph(const TQvxPointRec& APoint, const TQvxPointRec& AVector, double ASize, TColor AColor);
  void DrawGridTensorGlyph(const TQvxPointRec& APoint, TSoilElem* ASoilElem);

  // --- structures, nodes and fixities ---
  // Interfaces and discontinuities are drawn off their line, others only in a connectivity plot.
  bool UsesOffset(TStructureType AStructureType) const;
  // The structure's sides as drawn: outside a safety calculation shown in a
  // connectivity plot both sides take the non-participation colour.
  TStructureSides DrawnSides(const TStructure& AStructure) const;
  void DrawMaterialLabel(const TQvxPointRec& APoint, const TStructure& AStructure);
  void DrawGroupLabels(TStructureType AStructureType);
  void DrawFixedAnchors();
  void DrawNodes();
  void DrawInputNodes();
  void DrawNodeFixities();
  void DrawStructureNodeArrows();

  // --- loads, boundary conditions, level lines ---
  // The drawing length of a unit load of the scale group.
  double LoadLength(TScaleGroup AScaleGroup) const;
  // The structure node's vector of the contour type; the zero vector when it is not available.
  TQvxPointRec LoadVector(TContourType AContourType, TStructure* AStructure, const TNode& ANode, bool* AAvailable);
  TQvxPointRec LoadNodePosition(TStructure* AStructure, const TNode& ANode);
  // A line between each two consecutive points.
  void AddLoadOutline(std::span<const TQvxPointRec> APoints, TColor AColor);
  void DrawPointLoadArrows();
  void DrawLineLoadArrows();
  void DrawWaterLoadArrows();
  void DrawPrescribedDisplacementArrows();
  void DrawReactionForceArrows();
  void DrawBoundaryConditions();
  // The list's element sides (AFlagA or AFlagB set) as poly-pipes.
  void DrawBoundary(const TQvxIntegerList& ANodes, int AFlagA, int AFlagB, TColor AColor, TPlotRecLayer ALayer);
  // The pieces of the data model's line (node pairs) at undeformed places,
  // when the flag is set and the call type has level lines.
  void DrawLevelLine(int AFlag, TNodeList* (TDataModel::*ALine)(), int AColorEntry);

  // --- ranges ---
  void CalcMinMaxNodes();
  void CalcMinMaxDeformedMesh();
  void CalcMinMaxElements();
  void CalcMinMaxStressPoints();
  void CalcMinMaxPrincipalDirections();

  std::deque<T3DElemSide> FDummyElementSides;
  // Element passes of several threads may add sides at once.
  std::mutex FDummyElementSidesLock;
  // The sides of the shading bands, made when picks ask for them.
  std::shared_ptr<visualization_model_2d::TShadingSides> FShadingSides;
  TPlotRecTris* FSoilPlotRecTris = nullptr;
  TPlotRecIndexedTris* FContourShadingPlotRecTris = nullptr;
  TPlotRecLinePieces* FSoilDefContourRecLines = nullptr;
  TPlotRecIndexedLinePieces* FSoilContourRecLines = nullptr;
  TPlotRecLinePieces* FIsoPlotRecLinePieces = nullptr;
  // The node of a pick while its element is looked for.
  TNode FHitNode;
  TOpenViewsFunction FOpenViews;
};

}  // namespace qvx
