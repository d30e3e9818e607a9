// The base of every scene builder: it turns the data model into plot records as
// the display manager says, and owns the paint cycle. Views and dialogs call
// Invalidate with what changed; the bits add up until the next paint, whose
// DrawPlot rebuilds only what they require (the whole scene, the cross
// sections, the selection, the highlights, the changed extra items), renews the
// bounds when needed, and hands the plot to the renderer.
//
// It also owns the fixed records every scene fills (structure triangles and
// lines per plane structure type, phreatic surface, principal directions,
// deformation results, scan line), the dummy element sides that lead a pick
// back to a structure, the deformation helper, and the view's extra items.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/MulticastEvent.h"
#include "core/QvxPoint.h"
#include "model/MagnitudeExtents.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Lists.h"
#include "runtime/Object.h"
#include "visualization/core/DeformationHelper.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"
#include "visualization/core/HitData.h"
#include "visualization/core/VisualizationItems.h"

namespace qvx {

class T3DElemSide;
class TBox;
class TDataModel;
class TDisplayManager;
class TNode;
class TQvxIntegerList;
class TDataPoint;
class TAnnotationPoint;
class TPlotAnnotation;
class TPlotAnnotationList;
class TPlotData;
class TPlotOutputSettings;
class TPlotRecLinePieces;
class TPlotRecScanline;
class TPlotRecSymbolNode;
class TPlotRecSymbolStressPoint;
class TPlotRecTris;
class TPlotWorld;
class TRenderer_Abstract;
class TResultFilter;
class TSoilElem;
class TStateManager;
class TStressPoint;
class TStructure;
class TVisualizationBase;
class TVisualizationProject_Abstract;
struct TStrainRec;
struct TStressRec;

// Geometry flags the shared drawing reads.
namespace structure_drawing_flags = geometry_flags;

// How a structure is drawn on its two sides: an added mass twice, shifted each
// way by Offset; OppositeSideColor only means something with an opposite side.
struct TStructureSides {
  bool HasOppositeSide = false;
  TQvxPointRec Offset{0, 0, 0};
  TColor Color = 0;
  TColor OppositeSideColor = 0;
};

// The force and moment a structure is replaced by, acting at ArmPos.
struct TEquivalentForcesRec {
  bool Present = false;
  double Force = 0;
  double Moment = 0;
  TQvxPointRec ArmPos{0, 0, 0};
};

// The tensor a principal-direction plot of a contour type reads: the total,
// incremental or phase strains, the effective stresses, the total stresses
// (effective plus the active pore pressure) or a pore pressure shown along the
// three global axes; and which principal member it draws (1 to 3; 0 all three).
enum class TPrincipalGroup : std::uint8_t {
  pgNone,
  pgTotalStrain,
  pgIncrementalStrain,
  pgPhaseStrain,
  pgEffectiveStress,
  pgTotalStress,
  pgScalar
};
struct TPrincipalContour {
  TPrincipalGroup Group = TPrincipalGroup::pgNone;
  std::int32_t Member = 0;
  bool IsStrain() const {
    return Group == TPrincipalGroup::pgTotalStrain || Group == TPrincipalGroup::pgIncrementalStrain ||
           Group == TPrincipalGroup::pgPhaseStrain;
  }
  bool IsStress() const {
    return Group == TPrincipalGroup::pgEffectiveStress || Group == TPrincipalGroup::pgTotalStress;
  }
};
TPrincipalContour PrincipalContourOf(TContourType AContourType);

// The values of a stress point's principal values (GetSoilStressPointContourTypeVector) that a picture of
// AContourType shows: a single principal value (σ'1, ε2, ...) comes in its own component with 0 in the two
// others, which it does not show; a tensor or another type shows all three. They end at the first value that
// is no number.
struct TShownPrincipalValues {
  std::array<double, 3> Values{};
  std::size_t Count = 0;
  const double* begin() const { return Values.data(); }
  const double* end() const { return Values.data() + Count; }
};
TShownPrincipalValues ShownPrincipalValues(TContourType AContourType, const TQvxPointRec& AValues);

// The result filter of a scene builder: the data model's rules plus one soil
// element and one structure rule that hide what takes no part in the safety
// calculation shown, unless the view shows inactive safety clusters or the
// project is a material-point project. The rules read the view's settings
// each time they are asked.
std::unique_ptr<TResultFilter> CreateResultFilter(TVisualizationBase& AVisualization);

// The structure types drawn as surfaces.
inline constexpr TStructureTypeSet PlaneStructureTypes{TStructureType::fsPlate,     TStructureType::fsInterface,
                                                       TStructureType::fsGeoGrid,   TStructureType::fsSurfaceDrain,
                                                       TStructureType::fsAddedMass, TStructureType::fsDiscontinuity3D};

class TVisualizationBase : public TObject, public IDeformationSource {
public:
  using TDrawEvent = std::function<void()>;
  // Asks every visible plot view to repaint (installed by the GUI).
  using TRepaintRequest = std::function<void()>;
  static void SetRepaintRequest(TRepaintRequest ARequest);

  // AVisibilityManager may be null (everything visible).
  TVisualizationBase(TDisplayManager* ADisplayManager, TVisualizationProject_Abstract* AProject,
                     TStateManager* AVisibilityManager);
  ~TVisualizationBase() override;
  TVisualizationBase(const TVisualizationBase&) = delete;
  TVisualizationBase& operator=(const TVisualizationBase&) = delete;

  std::string ClassName() const override { return "TVisualizationBase"; }

  // Rebuilds the dummy structure sides, runs DoInitialize, then asks for a full rebuild.
  void Initialize();
  // Adds AChanges to the pending bits and asks for a repaint; nothing is rebuilt here.
  void Invalidate(TVisChangeModesSet AChanges = {});
  // Prepares (when invalidated) and renders; nothing without a renderer. An
  // exception of the rebuild leaves the view invalidated for the next paint.
  void DrawPlot();

  // Replaces project and data model; rebuilds nothing until the next Initialize.
  virtual void SwitchProject(TVisualizationProject_Abstract* AProject);

  void SetRenderer(TRenderer_Abstract* ARenderer);
  TRenderer_Abstract* Renderer() const { return FRenderer; }
  TPlotData* PlotData() const { return FPlotData; }
  void SetPlotData(TPlotData* AValue) { FPlotData = AValue; }
  TPlotWorld* PlotWorld() const { return FPlotWorld; }
  void SetPlotWorld(TPlotWorld* AValue) { FPlotWorld = AValue; }
  TPlotOutputSettings* PlotOutputSettings() const { return FPlotOutputSettings; }
  void SetPlotOutputSettings(TPlotOutputSettings* AValue) { FPlotOutputSettings = AValue; }
  const TDrawEvent& OnDrawInteractive() const { return FOnDrawInteractive; }
  void SetOnDrawInteractive(TDrawEvent AValue) { FOnDrawInteractive = std::move(AValue); }
  const TDrawEvent& OnDrawPanels() const { return FOnDrawPanels; }
  void SetOnDrawPanels(TDrawEvent AValue) { FOnDrawPanels = std::move(AValue); }

  bool Invalidated() const { return FInvalidated; }
  TVisChangeModesSet VisualizationChanged() const { return FVisualizationChanged; }
  TDisplayManager* DisplayManager() const { return FDisplayManager; }
  TVisualizationProject_Abstract* Project() const { return FProject; }
  TDataModel* DataModel() const { return FDataModel; }
  TStateManager* VisibilityManager() const { return FVisibilityManager; }
  // The view's own annotations and the project's (neither owned; either may be null).
  void SetPlotAnnotations(TPlotAnnotationList* ALocal, TPlotAnnotationList* AGlobal) {
    FLocalPlotAnnotations = ALocal;
    FGlobalPlotAnnotations = AGlobal;
  }
  TPlotAnnotationList* LocalPlotAnnotations() const { return FLocalPlotAnnotations; }
  TPlotAnnotationList* GlobalPlotAnnotations() const { return FGlobalPlotAnnotations; }
  TDeformationHelper& DeformationHelper() { return *FDeformationHelper; }
  const TQvxPointRec& ModelCenter() const { return FModelCenter; }

  // The extra items, owned; drawn on the main layer.
  TVisualizationItems& VisualizationItems() { return FVisualizationItems; }
  TVisualizationItem* AddVisualizationItem(std::unique_ptr<TVisualizationItem> AItem);
  // Drops the item's render data and frees the item.
  void RemoveVisualizationItem(TVisualizationItem* AItem);

  // A new box around every record of every layer and every item; a point-like
  // scene gets at least two units along each axis, an empty one an empty box.
  std::unique_ptr<TBox> CreatePlotBoundingBox() const;

  // The side that leads a pick on a structure's records back to the structure:
  // the entry at the structure's position in the data model's list (null for
  // a type without a side, or a structure not in the list).
  T3DElemSide* GetDummyStructure(const TStructure* AStructure) const;

  // Loads the result data the display type needs for the current step: the
  // display type's contour types, or for the calculated-results item those
  // the selected calculated result reads.
  void PrepareResultData();

  // The view's result filter (owned).
  TResultFilter& ResultFilter() const { return *FResultFilter; }
  // The results shown are of a safety calculation, the view does not show
  // inactive safety clusters, and the element or structure takes no part.
  bool IsInactiveSafetySoilElement(const TSoilElem* ASoilElem) const;
  bool IsInactiveSafetyStructure(const TStructure* AStructure) const;

  // --- ranges, values and picks (the descendants') ---
  // The legend range of the plot.
  virtual void CalcMinMax();
  // Completes a pick record in place.
  virtual void ProcessHitData(THitData& AHitData);
  // The local coordinates of a pick on the undeformed soil element AHitData.SoilElem (not null). A curved
  // element is drawn with its flat pieces, which a side bulging inwards leaves outside the element: a point
  // picked there takes the coordinates its shape functions map onto it.
  static void UndeformedSoilPointFactors(THitData& AHitData);
  // The value of a contour type at a pick; NaN when there is none.
  virtual double GetHitDataContourTypeValues(TContourType AContourType, std::int32_t AStateParameterIndex,
                                             const THitData& AHitData);
  // Whether the plot can be drawn from what is loaded.
  virtual bool HasCorrectData() { return true; }
  // Appends every displayed value (nothing in the base).
  virtual void GetValues(std::vector<double>& AValues) {}

  TQvxPointRec GetSoilNodePosition(TSoilElem* ASoilElem, const TNode& ANode, bool AUseConnectivityOffset);
  TQvxPointRec GetSoilStressPointPosition(TSoilElem* ASoilElem, TStressPoint& AStressPoint) const;
  TQvxPointRec GetStressPointPosition(TSoilElem* ASoilElem, TStressPoint& AStressPoint) const;
  TQvxPointRec GetStructureNodePosition(TStructure* AStructure, const TNode& ANode, bool AUseConnectivityOffset) const;

  // --- Force diagrams beside line structures, one segment between two stations ---
  // A and B are the stations as drawn, NA and NB the diagram directions there,
  // VA and VB the values. The tip of a value V at P along N is P plus V N scaled
  // to a drawing length. A segment with a value or point that is not finite draws
  // nothing. Filled and line records go to the deformation-result records.
  // The outline closes the diagram at A and at B: a segment that continues a
  // diagram (AClosesAtA or AClosesAtB false) leaves out the line across it
  // there, so that neighbouring segments read as one diagram.
  void DrawFilledDiagramSegment(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                const TQvxPointRec& NB, double VA, double VB, T3DElemSide* AElemSide,
                                bool AClosesAtA = true, bool AClosesAtB = true);
  // Filled band by band in the legend's interval colours, outlined as the filled one.
  void DrawBandedDiagramSegment(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                const TQvxPointRec& NB, double VA, double VB, T3DElemSide* AElemSide,
                                bool AClosesAtA = true, bool AClosesAtB = true);
  // The diagram line alone, in the colour of the values' sign.
  void DrawDiagramLineSegment(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                              const TQvxPointRec& NB, double VA, double VB);
  // The outline of the filled diagram, in the colour of the values' sign.
  void DrawOutlinedDiagramSegment(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                  const TQvxPointRec& NB, double VA, double VB);
  // The band between two envelope values at each end (never split at a sign change).
  void DrawFilledEnvelopeSegment(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                 const TQvxPointRec& NB, double VA1, double VA2, double VB1, double VB2,
                                 T3DElemSide* AElemSide);
  void DrawEnvelopeSegmentLines(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                const TQvxPointRec& NB, double VA1, double VA2, double VB1, double VB2);
  // Both values beyond 1e-15 in magnitude and of opposite signs.
  static bool HasSignChange(double VA, double VB);
  // The point of A–B where the value interpolated from VA to VB is 0.
  static TQvxPointRec ZeroCrossing(const TQvxPointRec& A, const TQvxPointRec& B, double VA, double VB);
  // clPositive when neither value is below -1e-15, else clNegative.
  TColor SignColor(double VA, double VB) const;
  // The base point and (not normalised) direction where the value V is reached.
  static void InterpolateAtValue(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& NA,
                                 const TQvxPointRec& NB, double VA, double VB, double V, TQvxPointRec& APoint,
                                 TQvxPointRec& ADirection);

  // --- Axes, model contour, scan line and model overlays ---
  // The global axes when the view shows them: the 3D axes record, or two arrows in 2D.
  void DrawModelAxes();
  void Draw2DModelAxes();
  // Local axes at APosition, lifted off the surface along ANormal: two arrows (three in 3D).
  void DrawAxesTriplet(const TQvxPointRec& APosition, const TQvxPointRec& ANormal, std::span<const TQvxPointRec> AAxes);
  // The dotted bounding box of the model when the view shows it and the model has a volume.
  virtual void DrawModelContour();
  // Fills the scan line by the display manager's scan-line kind.
  void FillScanline(TDataPoint& SPMin, TDataPoint& SPMax, const TQvxPointRec& Normal);
  // The handler contour triangles call with each contour-line segment: offers
  // every k-th level (k = intervals div 27 + 1) to the scan line.
  void CheckScanLine(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& Normal, std::int32_t Iso);
  void DrawPhreaticSurface();
  void DrawFramesAsPipes();
  void DrawClusterBorderPipes();
  // A fixity symbol at each node of the list that has one.
  void DrawFixities(const TQvxIntegerList& ANodeIDs, TStructureType AStructureType, TSymbol ASymbolType);
  // Where an overlay point is drawn: moved away from the model centre in an exploded view.
  TQvxPointRec ExplodedPoint(const TQvxPointRec& APoint) const;

  // --- Structures, their nodes and connections ---
  // False for null; else the structure's visibility (everything is visible without a visibility manager).
  virtual bool IsStructureVisible(const TStructure* AStructure) const;
  bool CanShowStructure(const TStructure* AStructure) const { return IsStructureVisible(AStructure); }
  bool IsNodeVisible(const TNode& ANode) const;
  // The colour of the structure's type, its material's colour where it has
  // one (interfaces never), grey when not AEnabled.
  TColor GetStructureBaseColor(const TStructure& AStructure, bool AEnabled) const;
  // The paler base colour; grey when disabled, the deformed-interface colour for interfaces.
  TColor GetStructureColor(const TStructure& AStructure) const;
  TStructureSides GetStructureSides(const TStructure& AStructure) const;
  // Line and plane structures, point supports, nodes; loads and connections
  // only for the call types that carry them.
  virtual void DrawStructures();
  void DrawLineStructures(TStructureType AStructureType);
  virtual void DrawLineStructure(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructures(TStructureType AStructureType);
  void DrawPlaneStructure(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPlaneStructureContour(TStructure* AStructure);
  void DrawPlaneStructureDeformationContour(TStructure* AStructure, TColor AColor);
  void DrawPlaneStructureText(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawStructureNodes();
  void DrawStructureTypeNodes(TStructureType AStructureType);
  void DrawConnections();
  // Structure walkers: the opposite side (through the other-side nodes) only
  // when asked and the structure is a discontinuity. A corner or contour index
  // beyond the node list raises the list's range error.
  using TFaceProc = std::function<void(const TNode&, const TNode&, const TNode&)>;
  using TEdgeProc = std::function<void(const TNode&, const TNode&)>;
  using TNodeProc = std::function<void(const TNode&)>;
  static void EnumerateFaces(const TStructure& AStructure, bool AIncludeOppositeSide, const TFaceProc& AProc);
  static void EnumerateFaceNodes(const TStructure& AStructure, std::int32_t AFace, bool AIncludeOppositeSide,
                                 const TFaceProc& AProc);
  static void EnumerateOutlineEdges(const TStructure& AStructure, bool AIncludeOppositeSide, const TEdgeProc& AProc);
  static void EnumerateSegments(const TStructure& AStructure, bool AIncludeOppositeSide, const TEdgeProc& AProc);
  static void EnumerateNodes(const TStructure& AStructure, bool AIncludeOppositeSide, const TNodeProc& AProc);

  // --- Loads, supports and prescribed displacements ---
  // |AValue| placed between the smallest and largest magnitude of its kind
  // (0..1), times 0.05 D Max and the group's scale factor unless AScaleGroup is
  // undefined. A kind whose extents are both zero has no length.
  double ScaledLength(double AValue, TMagnitudeType AMagnitudeType, TScaleGroup AScaleGroup) const;
  TQvxPointRec ScaledVector(const TQvxPointRec& AVector, TMagnitudeType AMagnitudeType, TScaleGroup AScaleGroup) const;
  void DrawPointSupports();
  void DrawPointSupport(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPointLoads();
  void DrawPointLoad(TStructure* AStructure);
  void DrawMomentArc(TColor AColor, const TQvxPointRec& ACenter, const TQvxPointRec& AAxis1, const TQvxPointRec& AAxis2,
                     const TQvxPointRec& AAxis3, double AValue, TMagnitudeType AMagnitudeType);
  void DrawLineLoads();
  void DrawLineLoad(TStructure* AStructure);
  void DrawDistributedLoads();
  void DrawDistributedLoad(TStructure* AStructure, T3DElemSide* AElemSide);
  void DrawPrescribedDisplacements();
  void DrawPrescribedDisplacement(TStructure* AStructure);
  void DrawReactionForces();
  void DrawReactionForce(TStructure* AStructure);
  void DrawWaterLoads();
  void DrawWaterLoad(TStructure* AStructure, T3DElemSide* AElemSide);

  // --- Selection, highlight and curve-point overlays ---
  void DrawSelectedStructures();
  // The labels of the curve points that are nodes (stress points: the next).
  virtual void DrawCurvePointLabels();
  void DrawCurvePointStressPointLabels();
  // Plane structures as triangles, others as pipes.
  virtual void DrawSelectedStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor);
  virtual void DrawSelectedPlaneStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor);
  void DrawSelectedLineStructure(TStructure* AStructure, TPlotRecLayer ALayer, TColor AColor);
  // Nothing in the base; the model scene builders draw the element.
  virtual void DrawSelectedSoilElement(TSoilElem* ASoilElem, TPlotRecLayer ALayer, TColor AColor) {}
  void DrawNodeLabel(TSoilElem* ASoilElem, const TNode& ANode, const std::string& ADescription,
                     const TQvxPointRec* ANormal, TPlotRecLayer ALayer, TColor AColor);
  void DrawStressPointLabel(TSoilElem* ASoilElem, TStressPoint* AStressPoint, const std::string& ADescription,
                            TPlotRecLayer ALayer, TColor AColor);

  // --- Stress points, plastic points and principal directions ---
  // What InterpolateSoilNodeValue answers for a point outside the element or a
  // missing node value; callers that show or range values skip it.
  static constexpr double MissingSoilValue = 1e-100;
  static bool IsMissingSoilValue(double AValue) { return AValue == MissingSoilValue || !std::isfinite(AValue); }
  void DrawStressPoint(TSoilElem* ASoilElem, TStressPoint* AStressPoint, TColor AStressPointColour);
  // The same at a drawn position found before (a pass that finds the positions of many points at once).
  void DrawStressPointAt(TStressPoint* AStressPoint, const TQvxPointRec& APosition, TColor AStressPointColour);
  void DrawPlasticPoint(TStressPoint* AStressPoint, const TQvxPointRec& APosition, TColor AColor, TPlotRecLayer ALayer);
  void DrawSoilNode(const TNode& ANode, TSoilElem* ASoilElem, const TQvxPointRec& ANormal);
  // A visible node's symbol at a drawn position found before.
  void DrawSoilNodeAt(const TNode& ANode, const TQvxPointRec& APosition, const TQvxPointRec& ANormal);
  // The symbols DrawStressPointAt (outside plastic-point plots) and
  // DrawSoilNodeAt file, made but not filed, for a builder that makes many in
  // blocks and files them in order (TPlotData::FileStressPoint, FileNode).
  // Null for a hidden stress point. They only read the view.
  std::unique_ptr<TPlotRecSymbolStressPoint> MakeStressPointSymbol(TStressPoint* AStressPoint,
                                                                   const TQvxPointRec& APosition,
                                                                   TColor AStressPointColour) const;
  std::unique_ptr<TPlotRecSymbolNode> MakeSoilNodeSymbol(const TNode& ANode, const TQvxPointRec& APosition,
                                                         const TQvxPointRec& ANormal) const;
  // Widens the range by the displayed value at the stress point; missing,
  // not-a-number and infinite values are ignored.
  void DetermineMinMaxStressPointValues(TStressPoint* AStressPoint, double& AMinValue, double& AMaxValue,
                                        std::int32_t& AMinStressPoint, std::int32_t& AMaxStressPoint);
  // A line through APosition along the unit ADirection, as long as the scaled
  // value; too short (under 1 % of the largest displayed value) or longer than
  // the mesh diagonal: nothing. Arrow heads for positive values in 2D.
  void DrawPrincipalDirection(const TQvxPointRec& APosition, const TQvxPointRec& ADirection, double AValue);
  // The three principal directions of the displayed contour type at a stress
  // point that carries results (its filter state set); nothing without values.
  void DrawStressPointPrincipalDirections(TSoilElem* ASoilElem, TStressPoint* AStressPoint);
  // The displayed contour type inside the element by its node values; MissingSoilValue when unknown.
  double InterpolateSoilNodeValue(const TQvxPointRec& APoint, TSoilElem* ASoilElem);
  // Adds AWeight times each stress point's components of the contour type's
  // group to the strain, the stress or the scalar (the total stresses: the
  // effective stress and the active pore pressure). False, with the records
  // partly summed, when a component is missing or not finite.
  bool AccumulateStressPointTensors(TStrainRec& AStrain, TStressRec& AStress, double& AScalar,
                                    TContourType AContourType, TSoilElem* ASoilElem, double AWeight);
  // The same over the element's nodes, each weighted by its shape value. More
  // nodes than shape values raise the range error.
  bool AccumulateNodeTensors(TStrainRec& AStrain, TStressRec& AStress, double& AScalar, TContourType AContourType,
                             TSoilElem* ASoilElem, std::span<const double> AShapeValues);
  // The strain, stress and scalar of the displayed contour type's group at a
  // point of the element, from its node values; false outside the element or
  // without values.
  bool InterpolateTensorsAt(const TQvxPointRec& APos, TSoilElem* ASoilElem, TStrainRec& AStrain, TStressRec& AStress,
                            double& AScalar);
  // The element's mean over its stress points of the contour type's group (the
  // strain, the stress and the scalar, each stress point weighted equally) and
  // the mean of their drawn positions, where the mean of a linear field is its
  // value. False for an element without stress points or with a value missing.
  bool ElementAveragedTensors(TContourType AContourType, TSoilElem* ASoilElem, TStrainRec& AStrain, TStressRec& AStress,
                              double& AScalar, TQvxPointRec& APosition);
  // The principal directions of the element's averaged tensors, at their position.
  void DrawElementPrincipalDirections(TSoilElem* ASoilElem);
  // The principal directions at a point inside the element, from its node values.
  void DrawStressPointDirectionAt(const TQvxPointRec& APos, TSoilElem* ASoilElem);
  // The principal directions and values of the contour's group: those of the
  // strain or of the stress record (the total stresses raised by AScalar), or
  // the global axes with AScalar for a pore pressure.
  static void GetPrincipalValues(const TPrincipalContour& AContour, const TStrainRec& AStrain,
                                 const TStressRec& AStress, double AScalar, std::array<TQvxPointRec, 3>& AAxes,
                                 std::array<double, 3>& AValues);
  // The principal lines of the displayed contour type at APos from the summed records.
  void DrawPrincipalTensors(const TStrainRec& AStrain, const TStressRec& AStress, double AScalar,
                            const TQvxPointRec& APos);

  // IDeformationSource
  TDisplayManager& GetDisplayManager() const override { return *FDisplayManager; }
  TDataModel& GetDataModel() const override { return *FDataModel; }

  // Below this diagonal a scene's box is widened by one unit each way.
  static constexpr double PointLikeBoxDiagonal = 1e-5;

protected:
  virtual void DoInitialize() = 0;
  // The full rebuild after a data change; calls CreatePlotRecords first.
  virtual void BuildScene() = 0;
  virtual void DrawCrossSections() {}
  // The view's and the project's annotations that apply to the step shown:
  // labels as texts, lines with their caps, measurement lines with their length.
  void DrawPlotAnnotations();
  void DrawPlotAnnotation(const TPlotAnnotation& AAnnotation);
  // Where a label anchored at AAnchorPoint is drawn, from the anchor (zero here).
  virtual TQvxPointRec GetAnnotationOffset(const TPlotAnnotation& AAnnotation, const TQvxPointRec& AAnchorPoint) {
    return {0, 0, 0};
  }
  // The drawn place of an annotation's anchor; none for no anchor or a node that is gone.
  bool AnnotationPointPosition(const TAnnotationPoint* APoint, TQvxPointRec& APosition);
  // The selection records: the result data, then the selected structures and
  // curve-point labels of the descendants.
  virtual void DrawSelection();
  // The highlighted nodes, stress points, soil elements and structures.
  virtual void DrawHighlights();

  // Files the fixed records in the (just cleared) plot data.
  void CreatePlotRecords();
  // Rebuilds the dummy structure sides when the data model's structure list changed.
  void UpdateDummyStructures() { updateDummyStructures(); }

  std::array<TPlotRecTris*, EnumCount<TStructureType>()> FStructRecTris{};
  std::array<TPlotRecLinePieces*, EnumCount<TStructureType>()> FStructRecLines{};
  TPlotRecTris* FPhreaticTris = nullptr;
  TPlotRecLinePieces* FPhreaticLines = nullptr;
  TPlotRecLinePieces* FPrincipalDirectionsLines = nullptr;
  TPlotRecLinePieces* FDeformationResultLines = nullptr;
  TPlotRecTris* FDeformationResultTris = nullptr;
  TPlotRecScanline* FScanLine = nullptr;
  T3DElemSide* PhreaticElementSide() const { return FPhreaticElementSide.get(); }
  T3DElemSide* ClusterBorderElementSide() const { return FClusterBorderElementSide.get(); }

private:
  void prepare();
  void render();
  void updateDummyStructures();
  // The sides as drawn: in a connectivity plot a structure outside the safety
  // calculation shown takes the non-participating colour on both sides.
  TStructureSides GetDrawnStructureSides(const TStructure& AStructure) const;
  // Material-point models: the drawing parameters, and the clusters drawn.
  void prepareMPMResults();
  void updateVisibleMPMClusters();

  bool FInvalidated = false;
  TDrawEvent FOnDrawPanels;
  TDrawEvent FOnDrawInteractive;
  TVisChangeModesSet FVisualizationChanged;
  std::unique_ptr<TResultFilter> FResultFilter;
  // One per structure of the list they were built from, by list position, and
  // that list (to see when it changed); stale after a project switch.
  std::vector<std::unique_ptr<T3DElemSide>> FDummyStructures;
  std::vector<const TStructure*> FDummyStructuresOf;
  std::unordered_map<const TStructure*, std::size_t> FDummyStructureIndex;
  bool FDummyStructuresStale = true;
  std::unique_ptr<TDeformationHelper> FDeformationHelper;
  TVisualizationItems FVisualizationItems;
  TVisualizationProject_Abstract* FProject;
  TDisplayManager* FDisplayManager;
  TDataModel* FDataModel;
  TPlotData* FPlotData = nullptr;
  TPlotWorld* FPlotWorld = nullptr;
  TPlotOutputSettings* FPlotOutputSettings = nullptr;
  TRenderer_Abstract* FRenderer = nullptr;
  // Forgets the renderer when it goes; removed again when this goes first.
  TMulticastEventNoArgs::TAnonymousHandlerProc FRendererDestroyed;
  TStateManager* FVisibilityManager;
  TPlotAnnotationList* FLocalPlotAnnotations = nullptr;
  TPlotAnnotationList* FGlobalPlotAnnotations = nullptr;
  std::unique_ptr<T3DElemSide> FPhreaticElementSide;
  std::unique_ptr<T3DElemSide> FClusterBorderElementSide;
  TQvxPointRec FModelCenter;
};

}  // namespace qvx
