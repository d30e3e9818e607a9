// Plot records drawn at one position at a size the renderer relates to the
// screen: the symbols of model objects (nodes, stress points, point supports,
// anchors, fixities, plastic-point kinds, material points), position and
// direction glyphs, rotation arrows and texts; and arrows, drawn between two
// points. Node and stress-point symbols usually live in the collections of
// PlotRecCollections.h.
//
// The selected and plastic-point classes carry no data of their own: they
// exist so that each gets its own renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "model/Nodes.h"
#include "runtime/Enum.h"
#include "visualization/core/GlobalVisualizationDefinitions.h"
#include "visualization/core/PlotRec.h"

namespace qvx {

class TStressPoint;

// --- symbols ---------------------------------------------------------------------------------

class TPlotRecSymbol : public THelperSymbolPlotRec {
public:
  static constexpr double kDefaultRelativeSize = 0.142857;

  std::string ClassName() const override { return "TPlotRecSymbol"; }
  // True while the symbol carries a label: its number (Text) or its script.
  bool Is2D() const override { return Text() || (FScript && !FScript->empty()); }
  // The number of the model object shown (0 here).
  virtual std::int32_t GetID() const { return 0; }
  std::int32_t ID() const { return GetID(); }

  void SetSymbolProperties(bool AIsFilled, double ARelativeSize, bool AText, const std::string& AScript);

  bool IsFilled() const { return SymbolFilled(); }
  void SetIsFilled(bool AValue) { SetSymbolFilled(AValue); }
  // Size relative to the renderer's symbol size.
  double RelativeSize() const { return FRelativeSize; }
  void SetRelativeSize(double AValue) { FRelativeSize = AValue; }
  // Labelled with the number of its model object.
  bool Text() const { return SymbolLabelled(); }
  void SetText(bool AValue) { SetSymbolLabelled(AValue); }
  // A label that replaces the number when not empty.
  const std::string& Script() const;
  void SetScript(const std::string& AValue);

private:
  // Few symbols carry a script: it is held apart, so that the many node and
  // stress-point symbols of a large model stay small (filled and labelled are
  // the base's spare switches).
  double FRelativeSize = kDefaultRelativeSize;
  std::unique_ptr<std::string> FScript;
};

// A node; its normal (0, 1, 0) until changed in place points the label's leader line.
class TPlotRecSymbolNode : public TPlotRecSymbol {
public:
  std::string ClassName() const override { return "TPlotRecSymbolNode"; }
  // esNode with a node, else esNone.
  TModelComponentType GetSide() const override;
  // The node's number, 0 without node.
  std::int32_t GetID() const override { return FNode ? FNode.ID() : 0; }
  // The translated "Node", a blank and the number; empty without node.
  std::string GetShortDescription(TModel* AModel) const override;

  TNode Node() const { return FNode; }
  void SetNode(TNode AValue) { FNode = AValue; }
  TQvxPoint& Normal() { return FNormal; }
  const TQvxPoint& Normal() const { return FNormal; }

private:
  TNode FNode;
  TQvxPoint FNormal{0, 1, 0};
};

class TPlotRecSymbolNodeSelected : public TPlotRecSymbolNode {
public:
  std::string ClassName() const override { return "TPlotRecSymbolNodeSelected"; }
};

class TPlotRecSymbolPipe : public TPlotRecSymbolNode {
public:
  std::string ClassName() const override { return "TPlotRecSymbolPipe"; }
};

class TPlotRecSymbolStressPoint : public TPlotRecSymbol {
public:
  std::string ClassName() const override { return "TPlotRecSymbolStressPoint"; }
  // esStressPoint with a stress point, else esNone.
  TModelComponentType GetSide() const override;
  std::int32_t GetID() const override;
  // The translated "Stress point", a blank and the number; empty without stress point.
  std::string GetShortDescription(TModel* AModel) const override;

  TStressPoint* StressPoint() const { return FStressPoint; }
  void SetStressPoint(TStressPoint* AValue) { FStressPoint = AValue; }

private:
  TStressPoint* FStressPoint = nullptr;
};

class TPlotRecSymbolStressPointSelected : public TPlotRecSymbolStressPoint {
public:
  std::string ClassName() const override { return "TPlotRecSymbolStressPointSelected"; }
};

class TPlotRecSymbolPlasticPointRect : public TPlotRecSymbolStressPoint {
public:
  std::string ClassName() const override { return "TPlotRecSymbolPlasticPointRect"; }
};

class TPlotRecSymbolHardening : public TPlotRecSymbolStressPoint {
public:
  std::string ClassName() const override { return "TPlotRecSymbolHardening"; }
};

class TPlotRecSymbolCapHardening : public TPlotRecSymbolStressPoint {
public:
  std::string ClassName() const override { return "TPlotRecSymbolCapHardening"; }
};

class TPlotRecSymbolCap : public TPlotRecSymbolStressPoint {
public:
  std::string ClassName() const override { return "TPlotRecSymbolCap"; }
};

class TPlotRecSymbolLiquefaction : public TPlotRecSymbolCap {
public:
  std::string ClassName() const override { return "TPlotRecSymbolLiquefaction"; }
};

// A spring: the element side (the base ElemSide) names its element.
class TPlotRecSymbolPointSupport : public TPlotRecSymbol {
public:
  std::string ClassName() const override { return "TPlotRecSymbolPointSupport"; }
  // esPointSupport, with or without side.
  TModelComponentType GetSide() const override { return TModelComponentType::esPointSupport; }
  // The side's element (FElem), 0 without side.
  std::int32_t GetID() const override;
  // The translated "Spring", a blank and the side's element; empty without side.
  std::string GetShortDescription(TModel* AModel) const override;
};

class TPlotRecSymbolAnchor : public TPlotRecSymbolPointSupport {
public:
  std::string ClassName() const override { return "TPlotRecSymbolAnchor"; }
  TQvxPoint& Normal() { return FNormal; }
  const TQvxPoint& Normal() const { return FNormal; }

private:
  TQvxPoint FNormal{0, 1, 0};
};

class TPlotRecSymbolAnchorSelected : public TPlotRecSymbolAnchor {
public:
  std::string ClassName() const override { return "TPlotRecSymbolAnchorSelected"; }
};

// The fixed directions of a fixity symbol, in the order of the symbols symXFixation .. symZNFixation.
#define QVX_FIXITY_TYPE(X) X(ftX) X(ftXPos) X(ftXNeg) X(ftY) X(ftYPos) X(ftYNeg) X(ftZ) X(ftZPos) X(ftZNeg)
QVX_ENUM(TFixityType, std::uint8_t, QVX_FIXITY_TYPE)
#undef QVX_FIXITY_TYPE

class TPlotRecSymbolFixation : public TPlotRecSymbol {
public:
  std::string ClassName() const override { return "TPlotRecSymbolFixation"; }
  TFixityType FixityType() const { return FFixityType; }
  void SetFixityType(TFixityType AValue) { FFixityType = AValue; }

private:
  TFixityType FFixityType = TFixityType::ftX;
};

class TPlotRecSymbolRotationFixation : public TPlotRecSymbol {
public:
  std::string ClassName() const override { return "TPlotRecSymbolRotationFixation"; }
};

// A picked material point of a material-point view.
class TPlotRecSymbol_MPMPoint : public TPlotRecSymbol {
public:
  explicit TPlotRecSymbol_MPMPoint(std::uint64_t AMaterialPointID) : FMaterialPointID(AMaterialPointID) {}
  std::string ClassName() const override { return "TPlotRecSymbol_MPMPoint"; }
  // The material-point kind, which has no name in the kind tables.
  TModelComponentType GetSide() const override;
  // The translated "Material point %d" with the number, written in full.
  std::string GetShortDescription(TModel* AModel) const override;
  std::uint64_t MaterialPointID() const { return FMaterialPointID; }

private:
  std::uint64_t FMaterialPointID = 0;
};

// What a symbol stands for as the plot data hands it over: nothing, a node, a
// stress point or an element side.
using TPlotRecReference = std::variant<std::monostate, TNode, TStressPoint*, T3DElemSide*>;

// The symbol record of ASymbolType, given its model object: the plastic-point,
// stress-point, hardening, cap and liquefaction symbols take a stress point;
// node and pipe symbols a node and ANormal (when given); the nine fixities
// their fixity type; a point support its element side; an anchor (the selected
// anchor when ASelected) its element side and ANormal. An empty reference
// stands for none of them. A reference of another kind raises EInvalidCast
// "Invalid class typecast"; symDot, symCircle and symRectXZ raise Exception
// "This symbol type is not supported yet.". Position, colour and symbol
// properties are the caller's to set.
std::unique_ptr<TPlotRecSymbol> CreateSymbolRecord(TSymbol ASymbolType, const TPlotRecReference& AReference,
                                                   const TQvxPointRec* ANormal, bool ASelected);

// --- glyphs, arrows and texts ----------------------------------------------------------------

#define QVX_POS_GLYPH_TYPE(X) X(pgtBox) X(pgtSphere) X(pgtSuperQuadric)
QVX_ENUM(TPosGlyphType, std::uint8_t, QVX_POS_GLYPH_TYPE)
#undef QVX_POS_GLYPH_TYPE

// A box, sphere or superquadric at its position.
class TPlotRecPositionGlyph : public THelperSymbolPlotRec {
public:
  std::string ClassName() const override { return "TPlotRecPositionGlyph"; }
  double Size() const { return FSize; }
  void SetSize(double AValue) { FSize = AValue; }
  TPosGlyphType GlyphType() const { return FGlyphType; }
  void SetGlyphType(TPosGlyphType AValue) { FGlyphType = AValue; }

private:
  double FSize = 1.0;
  TPosGlyphType FGlyphType = TPosGlyphType::pgtSphere;
};

#define QVX_DIR_GLYPH_TYPE(X) X(dgtBox) X(dgtEllips) X(dgtSuperQuadric)
QVX_ENUM(TDirGlyphType, std::uint8_t, QVX_DIR_GLYPH_TYPE)
#undef QVX_DIR_GLYPH_TYPE

// Three axes with their magnitudes and colours (principal directions).
class TPlotRecDirectionGlyph : public THelperSymbolPlotRec {
public:
  std::string ClassName() const override { return "TPlotRecDirectionGlyph"; }

  // The base Color and the three axis colours.
  void SetAllColors(TColor AColor);
  TColor Color1() const { return FColor1; }
  // Also the base Color.
  void SetColor1(TColor AValue);
  TColor Color2() const { return FColor2; }
  void SetColor2(TColor AValue) { FColor2 = AValue; }
  TColor Color3() const { return FColor3; }
  void SetColor3(TColor AValue) { FColor3 = AValue; }
  const TQvxPointRec& Axis1() const { return FAxis1; }
  void SetAxis1(const TQvxPointRec& AValue) { FAxis1 = AValue; }
  const TQvxPointRec& Axis2() const { return FAxis2; }
  void SetAxis2(const TQvxPointRec& AValue) { FAxis2 = AValue; }
  const TQvxPointRec& Axis3() const { return FAxis3; }
  void SetAxis3(const TQvxPointRec& AValue) { FAxis3 = AValue; }
  double Value1() const { return FValue1; }
  void SetValue1(double AValue) { FValue1 = AValue; }
  double Value2() const { return FValue2; }
  void SetValue2(double AValue) { FValue2 = AValue; }
  double Value3() const { return FValue3; }
  void SetValue3(double AValue) { FValue3 = AValue; }
  TDirGlyphType GlyphType() const { return FGlyphType; }
  void SetGlyphType(TDirGlyphType AValue) { FGlyphType = AValue; }

private:
  TColor FColor2 = 0;
  TColor FColor3 = 0;
  TColor FColor1 = 0;
  TQvxPointRec FAxis2{0, 1, 0};
  double FValue2 = 2;
  TQvxPointRec FAxis3{0, 0, 1};
  double FValue3 = 3;
  TQvxPointRec FAxis1{1, 0, 0};
  double FValue1 = 1;
  TDirGlyphType FGlyphType = TDirGlyphType::dgtBox;
};

// A rotation shown at the position.
class TPlotRecRotationArrow : public THelperSymbolPlotRec {
public:
  std::string ClassName() const override { return "TPlotRecRotationArrow"; }
  // "Rotation Arrow".
  std::string GetShortDescription(TModel* AModel) const override;
  double Value() const { return FValue; }
  void SetValue(double AValue) { FValue = AValue; }

private:
  double FValue = 0;
};

// An arrow from its start to its end point: shaft and head each drawn only when switched on.
class TPlotRecArrow : public THelperObjectPlotRec {
public:
  std::string ClassName() const override { return "TPlotRecArrow"; }
  // "Arrow".
  std::string GetShortDescription(TModel* AModel) const override;

  // Set together with UseSymbolSize by the builder of structure connections.
  bool IndependentRadius() const { return FIndependentRadius; }
  void SetIndependentRadius(bool AValue) { FIndependentRadius = AValue; }
  bool LineActive() const { return FLineActive; }
  void SetLineActive(bool AValue) { FLineActive = AValue; }
  bool ArrowHeadActive() const { return FArrowHeadActive; }
  void SetArrowHeadActive(bool AValue) { FArrowHeadActive = AValue; }

private:
  bool FIndependentRadius = false;
  bool FLineActive = true;
  bool FArrowHeadActive = true;
};

// A text at its position (the base Color is the text's colour).
class TPlotRecText : public THelperSymbolPlotRec {
public:
  static constexpr const char* kDefaultFontName = "Tahoma";
  static constexpr std::int32_t kDefaultFontSize = 8;

  std::string ClassName() const override { return "TPlotRecText"; }
  // The text itself.
  std::string GetShortDescription(TModel* AModel) const override { return FText; }
  bool Is2D() const override { return true; }
  // Drawn without background box: the text's own Transparent, not the base switch.
  bool GetIsTransparent() const override { return FTransparent; }

  // Copies APosition's coordinates; the background colour is resolved to plain RGB.
  void SetTextProperties(const TQvxPoint& APosition, const std::string& AText, TAlignment AHorizontalAlignment,
                         TVerticalAlignment AVerticalAlignment, double AJustify, const std::string& AFontName,
                         std::int32_t AFontSize, TFontStyles AFontStyle, TColor ABackgroundColor, bool ATransparent);

  const std::string& Text() const { return FText; }
  void SetText(const std::string& AValue) { FText = AValue; }
  TAlignment HorizontalAlignment() const { return FHorizontalAlignment; }
  void SetHorizontalAlignment(TAlignment AValue) { FHorizontalAlignment = AValue; }
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValue) { FVerticalAlignment = AValue; }
  double Justify() const { return FJustify; }
  void SetJustify(double AValue) { FJustify = AValue; }
  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& AValue) { FFontName = AValue; }
  std::int32_t FontSize() const { return FFontSize; }
  void SetFontSize(std::int32_t AValue) { FFontSize = AValue; }
  TFontStyles FontStyle() const { return FFontStyle; }
  void SetFontStyle(TFontStyles AValue) { FFontStyle = AValue; }
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor AValue) { FBackgroundColor = AValue; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { FTransparent = AValue; }
  // A shift on the screen, in pixels.
  const TQvxPointRec& PixelOffset() const { return FPixelOffset; }
  void SetPixelOffset(const TQvxPointRec& AValue) { FPixelOffset = AValue; }

private:
  std::string FText;
  TAlignment FHorizontalAlignment = TAlignment::taLeftJustify;
  TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
  double FJustify = 0;
  std::string FFontName = kDefaultFontName;
  std::int32_t FFontSize = kDefaultFontSize;
  TFontStyles FFontStyle;
  TColor FBackgroundColor = 0;
  bool FTransparent = false;
  TQvxPointRec FPixelOffset;
};

}  // namespace qvx
