// The display list of one plot: its records on ten layers, drawn in layer
// order, so that the scene can be rebuilt layer by layer (the cross-section
// plane, the selection and the interaction each alone); the hit plane that a
// screen position is projected onto when no record lies under the cursor; and
// one factory operation per kind of record, which creates the record, sets it
// up and files it on a layer.
//
// Points handed in as records are copied; a record keeps only the object
// references it is given (element side, node, stress point).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/CanvasRestorer.h"
#include "core/OwnedObject.h"
#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "runtime/Lists.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {

class T3DElemSide;
class TPoly;
class TStressPoint;
class TPlotRec;
class TPlotRecArrow;
class TPlotRecContourTris;
class TPlotRecDirectionGlyph;
class TPlotRecDisk;
class TPlotRecDiskSelected;
class TPlotRecLine;
class TPlotRecLinePieces;
class TPlotRecNodeCollection;
class TPlotRecPipe;
class TPlotRecPipeSelected;
class TPlotRecPositionGlyph;
class TPlotRecRotationArrow;
class TPlotRecScanline;
class TPlotRecSoftClusterPipe;
class TPlotRecStressPointCollection;
class TPlotRecSymbolNode;
class TPlotRecSymbolNodeSelected;
class TPlotRecSymbolStressPoint;
class TPlotRecSymbolStressPointSelected;
class TPlotRecText;
class TPlotRecTorusSegmentWithArrows;
class TPlotRecTriangle;
class TPlotRecTriangleSelected;
class TPlotRecTriText;
class TPlotRecTris;

// The plane a picked pixel is projected onto when no record gives a world point.
class THitPlane : public TObject {
public:
  // The plane y = 0: (0, 0, 0), (1, 0, 0), (0, 0, 1).
  THitPlane();
  std::string ClassName() const override { return "THitPlane"; }

  // (0, Y, 0), (1, Y, 0), (0, Y, 1): the plane y = Y, normal (0, 1, 0).
  void SetYPlane(double YValue);
  // (0, 0, Z), (1, 0, Z), (0, 1, Z): the plane z = Z, normal (0, 0, −1).
  void SetZPlane(double ZValue);
  void SetPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3);
  // The unit normal (P2 − P1) × (P1 − P3), or (0, 0, 1) for a degenerate plane.
  TQvxPointRec Normal() const;

  const TQvxPoint& P1() const { return FP1; }
  const TQvxPoint& P2() const { return FP2; }
  const TQvxPoint& P3() const { return FP3; }

private:
  TQvxPoint FP1{0, 0, 0};
  TQvxPoint FP2{1, 0, 0};
  TQvxPoint FP3{0, 0, 1};
};

// One layer's records; the list owns them.
using TPlotRecLayerList = TObjectList<TPlotRec>;

class TPlotData : public TOwnedObject {
public:
  explicit TPlotData(TObject* AOwner = nullptr);
  ~TPlotData() override;
  TPlotData(const TPlotData&) = delete;
  TPlotData& operator=(const TPlotData&) = delete;
  std::string ClassName() const override { return "TPlotData"; }

  // ReleaseSpareRoom of every record of every layer: the scene is built.
  void ReleaseSpareRoom();

  // The live, owning list of a layer: callers enumerate, add to, count and clear it.
  TPlotRecLayerList& GetPlotElementList(TPlotRecLayer ALayer) { return FPlotElementList[Ord(ALayer)]; }
  const TPlotRecLayerList& GetPlotElementList(TPlotRecLayer ALayer) const { return FPlotElementList[Ord(ALayer)]; }
  TPlotRecLayerList& PlotElementList(TPlotRecLayer ALayer) { return GetPlotElementList(ALayer); }
  THitPlane& HitPlane() { return FHitPlane; }
  const THitPlane& HitPlane() const { return FHitPlane; }

  // The collections AddNode and AddStressPoint fill: the ones made last, null
  // before the first and again once their layer dropped them.
  TPlotRecNodeCollection* CurrentNodeCollection() const { return FPlotRecNodeCollection; }
  TPlotRecStressPointCollection* CurrentStressPointCollection() const { return FPlotRecStressPointCollection; }

  // --- lines and pipes ---
  // ANormal is accepted for the callers' sake and not used.
  TPlotRecLine* AddLine(const TQvxPointRec& PointA, const TQvxPointRec& PointB, TColor Color, TPenStyle Style,
                        double LineWidth, TPlotRecLayer ALayer, T3DElemSide* ElemSide = nullptr,
                        const TQvxPoint* Normal = nullptr);
  // The closed polygon: a line of width 0 between consecutive corners and from
  // the last back to the first (one corner: one line of length 0).
  void AddPolyLine(const TPoly& APoly, TColor Color, TPenStyle Style, TPlotRecLayer ALayer,
                   T3DElemSide* ElemSide = nullptr);
  TPlotRecPipe* AddPipe(const TQvxPointRec& PointA, const TQvxPointRec& PointB, TColor Color, double LineWidth,
                        TPlotRecLayer ALayer, T3DElemSide* ElemSide = nullptr);
  TPlotRecSoftClusterPipe* AddSoftClusterPipe(const TQvxPointRec& PointA, const TQvxPointRec& PointB,
                                              const TQvxPointRec& Normal1, const TQvxPointRec& Normal2, TColor Color,
                                              double LineWidth, TPlotRecLayer ALayer, T3DElemSide* ElemSide);
  // Transparent on the interaction layer.
  TPlotRecPipeSelected* AddSelectedPipe(const TQvxPointRec& PointA, const TQvxPointRec& PointB, double LineWidth,
                                        TPlotRecLayer ALayer, TColor Color);
  // The open polyline: a pipe between consecutive corners, none back to the first.
  void AddPolyPipes(const TPoly& APoly, TColor Color, std::int32_t LineWidth, TPlotRecLayer ALayer,
                    T3DElemSide* ElemSide = nullptr);

  // --- triangles and area texts ---
  // Null, and nothing filed, when two corners coincide (within 1e-10 per
  // coordinate); otherwise filed with the corners reversed (AP3, AP2, AP1).
  TPlotRecTriangle* AddTriangle(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3,
                                TColor AColor, TPlotRecLayer ALayer, T3DElemSide* AElemSide = nullptr,
                                bool AIsTransparent = false, bool ATwoSided = false);
  // No coincidence test; corners reversed; transparent when asked or on the
  // interaction layer; depth leading only when not asked to be transparent.
  TPlotRecTriangleSelected* AddSelectedTriangle(const TQvxPointRec& AP1, const TQvxPointRec& AP2,
                                                const TQvxPointRec& AP3, bool AIsTransparent, bool ATwoSided,
                                                TPlotRecLayer ALayer, TColor AColor);
  // The triangles (P1, P2, P3) and (P1, P3, P4), each through AddTriangle.
  void AddQuad(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& P4,
               TColor Color, TPlotRecLayer ALayer, T3DElemSide* ElemSide = nullptr, bool IsTransparent = false,
               bool TwoSided = false);
  // Null when two corners coincide; else a text-only triangle, corners reversed.
  TPlotRecTriText* AddTriAreaText(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3,
                                  TPlotRecLayer ALayer, T3DElemSide* AElemSide, TMaterialInfoText AMaterialInfoText,
                                  bool ATwoSided);
  // Two or more degenerate edges: nothing; exactly one: a triangle text of the
  // three other corners; none: a quad text, corners reversed.
  void AddQuadAreaText(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& P4,
                       TPlotRecLayer ALayer, T3DElemSide* ElemSide, TMaterialInfoText MaterialInfoText, bool TwoSided);

  // --- arrows, symbols, nodes and stress points ---
  TPlotRecArrow* AddArrow(const TQvxPointRec& P1, const TQvxPointRec& P2, TColor Color, double LineWidth,
                          TPlotRecLayer ALayer);
  TPlotRecRotationArrow* AddRotationArrow(const TQvxPointRec& P1, double Value, TColor Color, double LineWidth,
                                          TPlotRecLayer ALayer);
  // The record class follows the symbol type (CreateSymbolRecord): EInvalidCast
  // for a reference of the wrong kind, Exception "This symbol type is not
  // supported yet." for symDot, symCircle and symRectXZ; nothing is filed then.
  TPlotRecSymbol* AddSymbol(const TQvxPointRec& P, TSymbol SymbolType, const TPlotRecReference& ReferenceObject,
                            double Rel, TColor Color, bool Fill, bool Text, TPlotRecLayer ALayer,
                            const TQvxPointRec* ANodeNormalVector = nullptr, bool ASelected = false);
  // Into the current stress-point collection; EInvalidOperation naming the
  // missing collection when there is none.
  TPlotRecSymbolStressPoint* AddStressPoint(const TQvxPointRec& P, TStressPoint* ReferenceObject, double Rel,
                                            TColor Color, bool Fill, bool Text);
  TPlotRecSymbolStressPointSelected* AddSelectedStressPoint(const TQvxPointRec& P, TStressPoint* ReferenceObject,
                                                            double Rel, const std::string& Description,
                                                            TPlotRecLayer ALayer, TColor Color);
  // Into the current node collection; EInvalidOperation naming the missing
  // collection when there is none.
  TPlotRecSymbolNode* AddNode(const TQvxPointRec& P, TNode ReferenceObject, double Rel, TColor Color, bool Fill,
                              bool Text, const TQvxPointRec& ANodeNormalVector);
  TPlotRecSymbolNodeSelected* AddSelectedNode(const TQvxPointRec& P, TNode ReferenceObject, double Rel,
                                              const std::string& Description, TPlotRecLayer ALayer, TColor Color,
                                              const TQvxPointRec* ANodeNormalVector = nullptr);
  // The symbols AddStressPoint and AddNode file, made apart (on any thread, for
  // a builder that makes many in blocks) and filed in order after; the File
  // calls raise what the Add calls raise without a collection.
  static std::unique_ptr<TPlotRecSymbolStressPoint> MakeStressPoint(const TQvxPointRec& P,
                                                                    TStressPoint* ReferenceObject, double Rel,
                                                                    TColor Color, bool Fill, bool Text);
  TPlotRecSymbolStressPoint* FileStressPoint(std::unique_ptr<TPlotRecSymbolStressPoint> ASymbol);
  static std::unique_ptr<TPlotRecSymbolNode> MakeNode(const TQvxPointRec& P, TNode ReferenceObject, double Rel,
                                                      TColor Color, bool Fill, bool Text,
                                                      const TQvxPointRec& ANodeNormalVector);
  TPlotRecSymbolNode* FileNode(std::unique_ptr<TPlotRecSymbolNode> ASymbol);
  TPlotRecStressPointCollection* AddStressPointCollection(TPlotRecLayer ALayer);
  TPlotRecNodeCollection* AddNodeCollection(TPlotRecLayer ALayer, bool AsPointSprite);

  // --- texts, disks and glyphs ---
  TPlotRecText* AddText(const TQvxPointRec& P, const std::string& S, TAlignment AHorizontalAlignment,
                        TVerticalAlignment AVerticalAlignment, double Justify, const std::string& FontName,
                        std::int32_t Size, TFontStyles Style, TColor Color, TColor bcolor, bool Transparent,
                        TPlotRecLayer ALayer);
  TPlotRecDisk* AddCircle(const TQvxPointRec& M, double R, TColor Color, bool Fill, TPlotRecLayer ALayer,
                          T3DElemSide* ElemSide, const TQvxPoint* Normal, bool AsSymbol);
  TPlotRecDiskSelected* AddSelectedCircle(const TQvxPointRec& M, double R, bool Fill, TPlotRecLayer ALayer,
                                          TColor Color, const TQvxPoint* Normal);
  TPlotRecPositionGlyph* AddPosGlyph(const TQvxPointRec& Pos, double Size, TColor Color, TPosGlyphType GlyphType,
                                     TPlotRecLayer ALayer);
  TPlotRecDirectionGlyph* AddDirGlyph(const TQvxPointRec& Pos, TColor Color1, TColor Color2, TColor Color3,
                                      const TQvxPointRec& Axis1, const TQvxPointRec& Axis2, const TQvxPointRec& Axis3,
                                      double Value1, double Value2, double Value3, TDirGlyphType GlyphType,
                                      TPlotRecLayer ALayer);
  TPlotRecDirectionGlyph* AddDirGlyph(const TQvxPointRec& Pos, TColor Color, const TQvxPointRec& Axis1,
                                      const TQvxPointRec& Axis2, const TQvxPointRec& Axis3, double Value1,
                                      double Value2, double Value3, TDirGlyphType GlyphType, TPlotRecLayer ALayer);

  // --- cross sections, batches, scan line, axes ---
  // Both answer 0.
  std::int32_t AddCrossSectionLine(const TQvxPoint& P1, const TQvxPoint& P2, std::int32_t Num, TColor Color,
                                   TPenStyle Style, TPlotRecLayer ALayer);
  std::int32_t AddCrossSectionPlane(const TPoly& Poly, std::int32_t Num, TColor Color, TPenStyle Style,
                                    TPlotRecLayer ALayer);
  TPlotRecTris* AddPlotRecTris(TPlotRecLayer ALayer, bool Transparent, bool TwoSided, bool OneNormal);
  TPlotRecContourTris* AddPlotContourRecTris(TPlotRecLayer ALayer, bool Transparent, bool TwoSided, bool OneNormal);
  TPlotRecLinePieces* AddPlotRecLinePieces(TPlotRecLayer ALayer);
  TPlotRecScanline* AddScanline(TPlotRecLayer ALayer);
  // Always on layerTopMost.
  void Add2DModelAxes();
  void Add3DModelAxes();
  // Always on layerAboveStructures.
  TPlotRecTorusSegmentWithArrows* AddTorusWithArrow(const TQvxPointRec& P, const TQvxPointRec& ALocalAxis1,
                                                    const TQvxPointRec& ALocalAxis2, const TQvxPointRec& ALocalAxis3,
                                                    double ARadius, double ALineWidth, double AStart, double AStop);

private:
  // Files ARecord on ALayer and hands it back.
  template <class T>
  T* File(std::unique_ptr<T> ARecord, TPlotRecLayer ALayer);
  // Forgets a current collection that its layer drops.
  void Dropped(TPlotRec* ARecord);

  std::array<TPlotRecLayerList, EnumCount<TPlotRecLayer>()> FPlotElementList;
  THitPlane FHitPlane;
  TPlotRecStressPointCollection* FPlotRecStressPointCollection = nullptr;
  TPlotRecNodeCollection* FPlotRecNodeCollection = nullptr;
};

}  // namespace qvx
