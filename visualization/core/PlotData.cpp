/*
 * Creates plot records, sets them up and files them on the layers of one plot. Most operations
 * follow one path: a record is made, filled in, handed to File, which moves it into the layer's
 * owning list, and returned as a bare pointer that holds good while that list keeps the record.
 * Nodes and stress points take another path, into a current collection that AddNodeCollection or
 * AddStressPointCollection must have made first. Both current collections are bare pointers into
 * the layers, so the lists report what leaves them and the matching pointer is set back to null.
 */
#include "visualization/core/PlotData.h"

#include <memory>
#include <utility>

#include "core/Poly.h"
#include "runtime/Exceptions.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {

namespace plot_data {

// The tests for coinciding corners below all go through this one function, so the closeness that
// counts as the same point is decided by operator== of TQvxPointRec alone.
bool Coincide(const TQvxPointRec& A, const TQvxPointRec& B) { return A == B; }

// The third comparison is needed because the first and last corner can meet while the middle one
// lies apart, as in (0,0,0), (1,0,0), (0,0,0). Only coinciding corners count: three distinct
// corners on one line, such as x = 0, 1 and 2, are not reported.
bool IsDegenerate(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3) {
  return Coincide(AP1, AP2) || Coincide(AP2, AP3) || Coincide(AP1, AP3);
}

}  // namespace plot_data

// --- THitPlane ------------------------------------------------------------------------------

THitPlane::THitPlane() = default;

// The order of the corners fixes the sign of the normal. With P2 − P1 = (1, 0, 0) and P1 − P3 =
// (0, 0, −1) the cross product is (0, 1, 0); swapping the last two corners would turn it round.
void THitPlane::SetYPlane(double YValue) { SetPoints({0, YValue, 0}, {1, YValue, 0}, {0, YValue, 1}); }

// Here P1 − P3 = (0, −1, 0), so the cross product with (1, 0, 0) gives (0, 0, −1): the normal
// points down the z axis, whatever the sign of ZValue.
void THitPlane::SetZPlane(double ZValue) { SetPoints({0, 0, ZValue}, {1, 0, ZValue}, {0, 1, ZValue}); }

// Replaces all three corners at once and tests nothing: coinciding or collinear corners are
// accepted and show up only when Normal is asked for.
void THitPlane::SetPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3) {
  FP1.SetPoint(AP1);
  FP2.SetPoint(AP2);
  FP3.SetPoint(AP3);
}

// Worked out from the stored corners on each call, so it cannot lag behind a change made by
// SetPoints, SetYPlane or SetZPlane.
TQvxPointRec THitPlane::Normal() const {
  return TQvxPointRec::TriNormal(FP1.AsQvxPointRec(), FP2.AsQvxPointRec(), FP3.AsQvxPointRec());
}

// --- TPlotData ------------------------------------------------------------------------------

TPlotData::TPlotData(TObject* AOwner) : TOwnedObject(AOwner) {
  // A collection is only current while a layer holds it: once cleared away, the
  // next AddNode or AddStressPoint meets a clear error, never a freed record.
  for (TPlotRecLayerList& list : FPlotElementList)
    list.OnNotify = [this](TPlotRec* const& ARecord, TCollectionNotification AAction) {
      // Any action other than an addition counts as leaving the layer, so a record that is taken
      // out without being destroyed is forgotten too. The handler holds this plot's address, which
      // is one reason why the plot must not be copied.
      if (AAction != cnAdded) Dropped(ARecord);
    };
}

// The handlers are detached before the members go. Members are destroyed in reverse order of
// declaration, so the two collection pointers end before the layer lists do; a list that reported
// its records while emptying itself would otherwise make Dropped write to members that no longer
// exist.
TPlotData::~TPlotData() {
  for (TPlotRecLayerList& list : FPlotElementList) list.OnNotify = nullptr;
}

// Compares addresses only and reads nothing from the record. Dropping an older collection changes
// nothing: if A was made first and B second, removing A leaves B current, while removing B leaves
// no current collection, even if A is still on its layer.
void TPlotData::Dropped(TPlotRec* ARecord) {
  if (ARecord == nullptr) return;
  if (ARecord == FPlotRecNodeCollection) FPlotRecNodeCollection = nullptr;
  if (ARecord == FPlotRecStressPointCollection) FPlotRecStressPointCollection = nullptr;
}

// The one way onto a layer for the factory operations here. T is deduced from the pointer handed
// in, so the caller gets the concrete record type back although the list holds TPlotRec.
template <class T>
T* TPlotData::File(std::unique_ptr<T> ARecord, TPlotRecLayer ALayer) {
  // Taken before the move, since ARecord is null afterwards. The result does not own the record:
  // clearing the layer ends its life, and callers must not delete it.
  T* record = ARecord.get();
  GetPlotElementList(ALayer).Add(std::move(ARecord));
  return record;
}

// --- lines and pipes ---

TPlotRecLine* TPlotData::AddLine(const TQvxPointRec& PointA, const TQvxPointRec& PointB, TColor Color, TPenStyle Style,
                                 double LineWidth, TPlotRecLayer ALayer, T3DElemSide* ElemSide, const TQvxPoint*) {
  auto line = std::make_unique<TPlotRecLine>();
  line->SetBasicProperties(Color, LineWidth);
  line->SetElemSide(ElemSide);
  line->SetLineProperties(PointA, PointB, Style);
  return File(std::move(line), ALayer);
}

void TPlotData::AddPolyLine(const TPoly& APoly, TColor Color, TPenStyle Style, TPlotRecLayer ALayer,
                            T3DElemSide* ElemSide) {
  const TQvxPointList& points = APoly.PointList();
  // An empty polygon gives n = 0 and the loop does not run, so the remainder by n is never taken
  // with zero.
  const int n = points.Count();
  for (int i = 0; i < n; ++i)
    AddLine(points[i]->AsQvxPointRec(), points[(i + 1) % n]->AsQvxPointRec(), Color, Style, 0.0, ALayer, ElemSide);
}

TPlotRecPipe* TPlotData::AddPipe(const TQvxPointRec& PointA, const TQvxPointRec& PointB, TColor Color, double LineWidth,
                                 TPlotRecLayer ALayer, T3DElemSide* ElemSide) {
  return File(std::make_unique<TPlotRecPipe>(PointA, PointB, Color, LineWidth, ElemSide), ALayer);
}

TPlotRecSoftClusterPipe* TPlotData::AddSoftClusterPipe(const TQvxPointRec& PointA, const TQvxPointRec& PointB,
                                                       const TQvxPointRec& Normal1, const TQvxPointRec& Normal2,
                                                       TColor Color, double LineWidth, TPlotRecLayer ALayer,
                                                       T3DElemSide* ElemSide) {
  return File(std::make_unique<TPlotRecSoftClusterPipe>(PointA, PointB, Normal1, Normal2, Color, LineWidth, ElemSide),
              ALayer);
}

TPlotRecPipeSelected* TPlotData::AddSelectedPipe(const TQvxPointRec& PointA, const TQvxPointRec& PointB,
                                                 double LineWidth, TPlotRecLayer ALayer, TColor Color) {
  // Transparency is not a parameter; it follows from the layer. The closing null stands where
  // AddPipe passes its element side, so a selected pipe carries no reference to one.
  return File(std::make_unique<TPlotRecPipeSelected>(PointA, PointB, ALayer == TPlotRecLayer::layerInteraction, Color,
                                                     LineWidth, nullptr),
              ALayer);
}

void TPlotData::AddPolyPipes(const TPoly& APoly, TColor Color, std::int32_t LineWidth, TPlotRecLayer ALayer,
                             T3DElemSide* ElemSide) {
  const TQvxPointList& points = APoly.PointList();
  // Writing i + 1 < Count keeps the second index in range and makes polylines of no corner or one
  // corner yield nothing. Three corners give the pipes 0-1 and 1-2.
  for (int i = 0; i + 1 < points.Count(); ++i)
    AddPipe(points[i]->AsQvxPointRec(), points[i + 1]->AsQvxPointRec(), Color, static_cast<double>(LineWidth), ALayer,
            ElemSide);
}

// --- triangles and area texts ---

TPlotRecTriangle* TPlotData::AddTriangle(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3,
                                         TColor AColor, TPlotRecLayer ALayer, T3DElemSide* AElemSide,
                                         bool AIsTransparent, bool ATwoSided) {
  // Callers that go on to use the result must be ready for null, which here means that the
  // triangle was skipped, not that something failed.
  if (plot_data::IsDegenerate(AP1, AP2, AP3)) return nullptr;
  // Reversing the corners turns the winding round, and with it the side the triangle faces. The
  // other triangle and area text operations reverse in the same way; changing one alone would make
  // its records face opposite to the rest.
  return File(std::make_unique<TPlotRecTriangle>(AP3, AP2, AP1, AColor, AIsTransparent, ATwoSided, AElemSide), ALayer);
}

TPlotRecTriangleSelected* TPlotData::AddSelectedTriangle(const TQvxPointRec& AP1, const TQvxPointRec& AP2,
                                                         const TQvxPointRec& AP3, bool AIsTransparent, bool ATwoSided,
                                                         TPlotRecLayer ALayer, TColor AColor) {
  // The layer can force transparency on. The depth setting below looks at the caller's wish
  // instead of this merged flag: an opaque request on layerInteraction gives a record that is
  // transparent and still depth leading.
  const bool transparent = AIsTransparent || ALayer == TPlotRecLayer::layerInteraction;
  auto triangle = std::make_unique<TPlotRecTriangleSelected>(AP3, AP2, AP1, AColor, transparent, ATwoSided, nullptr);
  triangle->SetIsDepthLeading(!AIsTransparent);
  return File(std::move(triangle), ALayer);
}

// The quad is split along the diagonal P1-P3, and each half is tested by itself. If P2 equals P3,
// the first triangle is skipped and (P1, P3, P4) still appears; if P1 equals P3, both halves are
// skipped. Nothing tells the caller how many were filed.
void TPlotData::AddQuad(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& P4,
                        TColor Color, TPlotRecLayer ALayer, T3DElemSide* ElemSide, bool IsTransparent, bool TwoSided) {
  AddTriangle(P1, P2, P3, Color, ALayer, ElemSide, IsTransparent, TwoSided);
  AddTriangle(P1, P3, P4, Color, ALayer, ElemSide, IsTransparent, TwoSided);
}

TPlotRecTriText* TPlotData::AddTriAreaText(const TQvxPointRec& AP1, const TQvxPointRec& AP2, const TQvxPointRec& AP3,
                                           TPlotRecLayer ALayer, T3DElemSide* AElemSide,
                                           TMaterialInfoText AMaterialInfoText, bool ATwoSided) {
  if (plot_data::IsDegenerate(AP1, AP2, AP3)) return nullptr;
  // The colour is 0 and the transparency flag false, as callers have no say in either; what they
  // choose is the material text, set next.
  auto text = std::make_unique<TPlotRecTriText>(AP3, AP2, AP1, 0, false, ATwoSided, AElemSide);
  text->SetMaterialInfoText(AMaterialInfoText);
  text->SetAreaFormat(TAreaFormat::afTextOnly);
  text->SetIsDepthLeading(false);
  return File(std::move(text), ALayer);
}

void TPlotData::AddQuadAreaText(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3,
                                const TQvxPointRec& P4, TPlotRecLayer ALayer, T3DElemSide* ElemSide,
                                TMaterialInfoText MaterialInfoText, bool TwoSided) {
  using plot_data::Coincide;
  // Only the four edges are compared, not the diagonals: with P1 equal to P3 and the other corners
  // apart, the count stays 0 and a quad text is filed.
  const bool e12 = Coincide(P1, P2), e23 = Coincide(P2, P3), e34 = Coincide(P3, P4), e41 = Coincide(P4, P1);
  const int degenerate = int{e12} + int{e23} + int{e34} + int{e41};
  // Two collapsed edges leave fewer than three distinct corners. With P1, P2 and P3 all equal, e12
  // and e23 are both set, the sum is 2, and no text is filed.
  if (degenerate >= 2) return;
  if (degenerate == 1) {
    // Each branch leaves out one corner of the coinciding pair and keeps the others in order, so
    // the winding is unchanged: e12 drops P2 and e23 drops P3. The last branch serves both e34 and
    // e41, since P4 belongs to either pair and can go in both cases.
    if (e12) AddTriAreaText(P1, P3, P4, ALayer, ElemSide, MaterialInfoText, TwoSided);
    else if (e23) AddTriAreaText(P1, P2, P4, ALayer, ElemSide, MaterialInfoText, TwoSided);
    else AddTriAreaText(P1, P2, P3, ALayer, ElemSide, MaterialInfoText, TwoSided);
    return;
  }
  auto text = std::make_unique<TPlotRecQuadText>(P4, P3, P2, P1, 0, false, TwoSided, ElemSide);
  text->SetMaterialInfoText(MaterialInfoText);
  text->SetAreaFormat(TAreaFormat::afTextOnly);
  text->SetIsDepthLeading(false);
  File(std::move(text), ALayer);
}

// --- arrows, symbols, nodes and stress points ---

TPlotRecArrow* TPlotData::AddArrow(const TQvxPointRec& P1, const TQvxPointRec& P2, TColor Color, double LineWidth,
                                   TPlotRecLayer ALayer) {
  auto arrow = std::make_unique<TPlotRecArrow>();
  arrow->SetBasicProperties(Color, LineWidth);
  arrow->SetHelperObjectProperties(P1, P2);
  return File(std::move(arrow), ALayer);
}

TPlotRecRotationArrow* TPlotData::AddRotationArrow(const TQvxPointRec& P1, double Value, TColor Color, double LineWidth,
                                                   TPlotRecLayer ALayer) {
  auto arrow = std::make_unique<TPlotRecRotationArrow>();
  arrow->SetBasicProperties(Color, LineWidth);
  arrow->Position().SetPoint(P1);
  arrow->SetValue(Value);
  return File(std::move(arrow), ALayer);
}

TPlotRecSymbol* TPlotData::AddSymbol(const TQvxPointRec& P, TSymbol SymbolType,
                                     const TPlotRecReference& ReferenceObject, double Rel, TColor Color, bool Fill,
                                     bool Text, TPlotRecLayer ALayer, const TQvxPointRec* ANodeNormalVector,
                                     bool ASelected) {
  // Made before anything is filed, so an exception from here leaves the layer as it was. The
  // symbol goes straight onto ALayer whatever its type, and so needs no current collection, unlike
  // AddNode and AddStressPoint.
  std::unique_ptr<TPlotRecSymbol> symbol =
      CreateSymbolRecord(SymbolType, ReferenceObject, ANodeNormalVector, ASelected);
  symbol->SetBasicProperties(Color, 1.0);
  symbol->SetSymbolProperties(Fill, Rel, Text, "");
  symbol->Position().SetPoint(P);
  return File(std::move(symbol), ALayer);
}

// Static, and so without access to the layers or the current collection: this is what allows
// symbols to be made apart from the plot. The caller owns the result until it passes it to
// FileStressPoint.
std::unique_ptr<TPlotRecSymbolStressPoint> TPlotData::MakeStressPoint(const TQvxPointRec& P,
                                                                      TStressPoint* ReferenceObject, double Rel,
                                                                      TColor Color, bool Fill, bool Text) {
  auto symbol = std::make_unique<TPlotRecSymbolStressPoint>();
  symbol->SetStressPoint(ReferenceObject);
  symbol->SetBasicProperties(Color, 1.0);
  symbol->SetSymbolProperties(Fill, Rel, Text, "");
  symbol->Position().SetPoint(P);
  return symbol;
}

TPlotRecSymbolStressPoint* TPlotData::FileStressPoint(std::unique_ptr<TPlotRecSymbolStressPoint> ASymbol) {
  // Tested here as well as in AddStressPoint, because builders that use MakeStressPoint call this
  // directly. On the exception the symbol is destroyed with the parameter that owns it, so the
  // caller cannot file it again later.
  if (FPlotRecStressPointCollection == nullptr)
    throw EInvalidOperation("AddStressPoint needs a stress-point collection: call AddStressPointCollection first.");
  TPlotRecSymbolStressPoint* result = ASymbol.get();
  // The collection takes ownership, not a layer list; the symbol therefore lives as long as the
  // collection keeps it, and clearing the collection's layer takes the symbol along.
  FPlotRecStressPointCollection->Add(std::move(ASymbol));
  return result;
}

TPlotRecSymbolStressPoint* TPlotData::AddStressPoint(const TQvxPointRec& P, TStressPoint* ReferenceObject, double Rel,
                                                     TColor Color, bool Fill, bool Text) {
  // FileStressPoint would raise the same error, but its argument is evaluated first; testing here
  // avoids building a symbol only to throw it away.
  if (FPlotRecStressPointCollection == nullptr)
    throw EInvalidOperation("AddStressPoint needs a stress-point collection: call AddStressPointCollection first.");
  return FileStressPoint(MakeStressPoint(P, ReferenceObject, Rel, Color, Fill, Text));
}

// Files directly on the given layer, so it works without a stress-point collection and leaves the
// current one alone. Fill and text are always on, and the description is the caller's.
TPlotRecSymbolStressPointSelected* TPlotData::AddSelectedStressPoint(const TQvxPointRec& P,
                                                                     TStressPoint* ReferenceObject, double Rel,
                                                                     const std::string& Description,
                                                                     TPlotRecLayer ALayer, TColor Color) {
  auto symbol = std::make_unique<TPlotRecSymbolStressPointSelected>();
  symbol->SetStressPoint(ReferenceObject);
  symbol->SetBasicProperties(Color, 1.0);
  symbol->SetSymbolProperties(true, Rel, true, Description);
  symbol->Position().SetPoint(P);
  symbol->SetIsTransparent(ALayer == TPlotRecLayer::layerInteraction);
  return File(std::move(symbol), ALayer);
}

// The counterpart of MakeStressPoint for nodes, likewise static and owned by the caller until
// filed. The normal is a required reference here, while AddSelectedNode accepts a null pointer for
// it.
std::unique_ptr<TPlotRecSymbolNode> TPlotData::MakeNode(const TQvxPointRec& P, TNode ReferenceObject, double Rel,
                                                        TColor Color, bool Fill, bool Text,
                                                        const TQvxPointRec& ANodeNormalVector) {
  auto symbol = std::make_unique<TPlotRecSymbolNode>();
  symbol->SetNode(ReferenceObject);
  symbol->SetBasicProperties(Color, 1.0);
  symbol->SetSymbolProperties(Fill, Rel, Text, "");
  symbol->Position().SetPoint(P);
  symbol->Normal().SetPoint(ANodeNormalVector);
  return symbol;
}

// Takes the symbol by value, so it is consumed either way: moved into the current node collection
// or destroyed when the exception leaves. Symbols made in blocks keep the order in which they are
// passed here.
TPlotRecSymbolNode* TPlotData::FileNode(std::unique_ptr<TPlotRecSymbolNode> ASymbol) {
  if (FPlotRecNodeCollection == nullptr)
    throw EInvalidOperation("AddNode needs a node collection: call AddNodeCollection first.");
  TPlotRecSymbolNode* result = ASymbol.get();
  FPlotRecNodeCollection->Add(std::move(ASymbol));
  return result;
}

TPlotRecSymbolNode* TPlotData::AddNode(const TQvxPointRec& P, TNode ReferenceObject, double Rel, TColor Color,
                                       bool Fill, bool Text, const TQvxPointRec& ANodeNormalVector) {
  // Tested before MakeNode runs, for the same reason as in AddStressPoint.
  if (FPlotRecNodeCollection == nullptr)
    throw EInvalidOperation("AddNode needs a node collection: call AddNodeCollection first.");
  return FileNode(MakeNode(P, ReferenceObject, Rel, Color, Fill, Text, ANodeNormalVector));
}

TPlotRecSymbolNodeSelected* TPlotData::AddSelectedNode(const TQvxPointRec& P, TNode ReferenceObject, double Rel,
                                                       const std::string& Description, TPlotRecLayer ALayer,
                                                       TColor Color, const TQvxPointRec* ANodeNormalVector) {
  auto symbol = std::make_unique<TPlotRecSymbolNodeSelected>();
  symbol->SetNode(ReferenceObject);
  symbol->SetBasicProperties(Color, 1.0);
  symbol->SetSymbolProperties(true, Rel, true, Description);
  symbol->Position().SetPoint(P);
  symbol->SetIsTransparent(ALayer == TPlotRecLayer::layerInteraction);
  // Without a normal the symbol keeps the one it was constructed with.
  if (ANodeNormalVector != nullptr) symbol->Normal().SetPoint(*ANodeNormalVector);
  return File(std::move(symbol), ALayer);
}

TPlotRecStressPointCollection* TPlotData::AddStressPointCollection(TPlotRecLayer ALayer) {
  // Replaces the current collection but does not remove the former one, which stays on its layer
  // with its symbols. From here on AddStressPoint fills the new one, so a builder must finish one
  // group before starting the next.
  FPlotRecStressPointCollection = File(std::make_unique<TPlotRecStressPointCollection>(), ALayer);
  return FPlotRecStressPointCollection;
}

TPlotRecNodeCollection* TPlotData::AddNodeCollection(TPlotRecLayer ALayer, bool AsPointSprite) {
  // Both kinds end up in the same pointer, so AddNode and FileNode work alike for either. File
  // reports an addition, which the layer handler ignores; the pointer is set only once the list
  // owns the collection.
  FPlotRecNodeCollection = AsPointSprite ? File(std::make_unique<TPlotRecNodeCollectionPointSprite>(), ALayer)
                                         : File(std::make_unique<TPlotRecNodeCollection>(), ALayer);
  return FPlotRecNodeCollection;
}

// --- texts, disks and glyphs ---

TPlotRecText* TPlotData::AddText(const TQvxPointRec& P, const std::string& S, TAlignment AHorizontalAlignment,
                                 TVerticalAlignment AVerticalAlignment, double Justify, const std::string& FontName,
                                 std::int32_t Size, TFontStyles Style, TColor Color, TColor bcolor, bool Transparent,
                                 TPlotRecLayer ALayer) {
  auto text = std::make_unique<TPlotRecText>();
  text->SetBasicProperties(Color, 1.0);
  // SetTextProperties is given a TQvxPoint, so the plain coordinates are wrapped in a local one
  // that ends with this call.
  const TQvxPoint position(P.X, P.Y, P.Z);
  text->SetTextProperties(position, S, AHorizontalAlignment, AVerticalAlignment, Justify, FontName, Size, Style, bcolor,
                          Transparent);
  return File(std::move(text), ALayer);
}

TPlotRecDisk* TPlotData::AddCircle(const TQvxPointRec& M, double R, TColor Color, bool Fill, TPlotRecLayer ALayer,
                                   T3DElemSide* ElemSide, const TQvxPoint* Normal, bool AsSymbol) {
  auto disk = std::make_unique<TPlotRecDisk>();
  disk->SetBasicProperties(Color, 1.0);
  disk->SetElemSide(ElemSide);
  disk->SetDiskProperties(M, R, Fill, Normal, AsSymbol);
  return File(std::move(disk), ALayer);
}

TPlotRecDiskSelected* TPlotData::AddSelectedCircle(const TQvxPointRec& M, double R, bool Fill, TPlotRecLayer ALayer,
                                                   TColor Color, const TQvxPoint* Normal) {
  auto disk = std::make_unique<TPlotRecDiskSelected>();
  disk->SetBasicProperties(Color, 1.0);
  // The closing true is the AsSymbol argument that AddCircle leaves to its caller: a selected
  // circle is always treated as a symbol. It also gets no element side.
  disk->SetDiskProperties(M, R, Fill, Normal, true);
  disk->SetIsTransparent(ALayer == TPlotRecLayer::layerInteraction);
  return File(std::move(disk), ALayer);
}

TPlotRecPositionGlyph* TPlotData::AddPosGlyph(const TQvxPointRec& Pos, double Size, TColor Color,
                                              TPosGlyphType GlyphType, TPlotRecLayer ALayer) {
  auto glyph = std::make_unique<TPlotRecPositionGlyph>();
  glyph->Position().SetPoint(Pos);
  glyph->SetSize(Size);
  glyph->SetColor(Color);
  glyph->SetGlyphType(GlyphType);
  return File(std::move(glyph), ALayer);
}

// Colour, axis and value belong together by number: Color2 and Value2 go with Axis2. Swapping two
// axes without their colours and values changes the meaning of the glyph.
TPlotRecDirectionGlyph* TPlotData::AddDirGlyph(const TQvxPointRec& Pos, TColor Color1, TColor Color2, TColor Color3,
                                               const TQvxPointRec& Axis1, const TQvxPointRec& Axis2,
                                               const TQvxPointRec& Axis3, double Value1, double Value2, double Value3,
                                               TDirGlyphType GlyphType, TPlotRecLayer ALayer) {
  auto glyph = std::make_unique<TPlotRecDirectionGlyph>();
  glyph->Position().SetPoint(Pos);
  glyph->SetColor1(Color1);
  glyph->SetColor2(Color2);
  glyph->SetColor3(Color3);
  glyph->SetAxis1(Axis1);
  glyph->SetAxis2(Axis2);
  glyph->SetAxis3(Axis3);
  glyph->SetValue1(Value1);
  glyph->SetValue2(Value2);
  glyph->SetValue3(Value3);
  glyph->SetGlyphType(GlyphType);
  return File(std::move(glyph), ALayer);
}

TPlotRecDirectionGlyph* TPlotData::AddDirGlyph(const TQvxPointRec& Pos, TColor Color, const TQvxPointRec& Axis1,
                                               const TQvxPointRec& Axis2, const TQvxPointRec& Axis3, double Value1,
                                               double Value2, double Value3, TDirGlyphType GlyphType,
                                               TPlotRecLayer ALayer) {
  // The glyph is already filed when this returns, and the layer owns it; the bare pointer stays
  // usable for the colour call below because nothing removes the record in between.
  TPlotRecDirectionGlyph* glyph =
      AddDirGlyph(Pos, Color, Color, Color, Axis1, Axis2, Axis3, Value1, Value2, Value3, GlyphType, ALayer);
  glyph->SetAllColors(Color);
  return glyph;
}

// --- cross sections, batches, scan line, axes ---

std::int32_t TPlotData::AddCrossSectionLine(const TQvxPoint& P1, const TQvxPoint& P2, std::int32_t Num, TColor Color,
                                            TPenStyle Style, TPlotRecLayer ALayer) {
  auto section = std::make_unique<TPlotRecCrossSec>(Num);
  section->SetIsDepthLeading(false);
  section->SetBasicProperties(Color, 1.0);
  section->SetLineStyle(Style);
  // The section line is stored as a polygon of two corners, P1 first; the type set below marks it
  // as a line, where AddCrossSectionPlane marks its polygon as an area.
  section->Poly().Add(P1.AsQvxPointRec());
  section->Poly().Add(P2.AsQvxPointRec());
  section->SetPRCSType(TPRCSType::prcsline);
  File(std::move(section), ALayer);
  return 0;
}

std::int32_t TPlotData::AddCrossSectionPlane(const TPoly& Poly, std::int32_t Num, TColor Color, TPenStyle Style,
                                             TPlotRecLayer ALayer) {
  auto section = std::make_unique<TPlotRecCrossSec>(Num);
  section->SetIsDepthLeading(false);
  // Besides the type and the source of the corners, this is what sets the plane apart from the
  // section line, which leaves transparency as constructed.
  section->SetIsTransparent(true);
  section->SetBasicProperties(Color, 1.0);
  section->SetLineStyle(Style);
  section->Poly().Assign(Poly);
  section->SetPRCSType(TPRCSType::prcsArea);
  File(std::move(section), ALayer);
  return 0;
}

// Calls every record that lies directly on a layer and dereferences each entry, so the lists must
// hold no null. Nodes and stress points inside a collection are not visited one by one; the call
// goes to their collection.
void TPlotData::ReleaseSpareRoom() {
  for (TPlotRecLayerList& layer : FPlotElementList)
    for (TPlotRec* record : layer) record->ReleaseSpareRoom();
}

// Only the flags are given here and no geometry: the caller adds the triangles through the
// returned pointer, while the layer already owns the batch. AddPlotContourRecTris works in the
// same way.
TPlotRecTris* TPlotData::AddPlotRecTris(TPlotRecLayer ALayer, bool Transparent, bool TwoSided, bool OneNormal) {
  return File(std::make_unique<TPlotRecTris>(Transparent, TwoSided, OneNormal), ALayer);
}

TPlotRecContourTris* TPlotData::AddPlotContourRecTris(TPlotRecLayer ALayer, bool Transparent, bool TwoSided,
                                                      bool OneNormal) {
  return File(std::make_unique<TPlotRecContourTris>(Transparent, TwoSided, OneNormal), ALayer);
}

TPlotRecLinePieces* TPlotData::AddPlotRecLinePieces(TPlotRecLayer ALayer) {
  return File(std::make_unique<TPlotRecLinePieces>(), ALayer);
}

TPlotRecScanline* TPlotData::AddScanline(TPlotRecLayer ALayer) {
  return File(std::make_unique<TPlotRecScanline>(), ALayer);
}

// Nothing looks for axes already present, so a second call files a second record; a caller that
// rebuilds the scene clears layerTopMost first if it wants one set.
void TPlotData::Add2DModelAxes() { File(std::make_unique<TPlotRec2DModelAxis>(), TPlotRecLayer::layerTopMost); }

void TPlotData::Add3DModelAxes() { File(std::make_unique<TPlotRec3DModelAxis>(), TPlotRecLayer::layerTopMost); }

TPlotRecTorusSegmentWithArrows* TPlotData::AddTorusWithArrow(const TQvxPointRec& P, const TQvxPointRec& ALocalAxis1,
                                                             const TQvxPointRec& ALocalAxis2,
                                                             const TQvxPointRec& ALocalAxis3, double ARadius,
                                                             double ALineWidth, double AStart, double AStop) {
  // The centre, axes, radius, width and the start and stop values go to the constructor unchanged,
  // with no test of their range or order.
  return File(std::make_unique<TPlotRecTorusSegmentWithArrows>(P, ALocalAxis1, ALocalAxis2, ALocalAxis3, ARadius,
                                                               ALineWidth, AStart, AStop),
              TPlotRecLayer::layerAboveStructures);
}

}  // namespace qvx
