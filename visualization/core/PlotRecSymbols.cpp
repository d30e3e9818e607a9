/*
 * Creates the symbol record for a symbol type and fills in what the symbol, glyph and text records
 * derive from their data. CreateSymbolRecord picks the class, and small templates unpack the
 * reference into the node, stress point or element side that class expects. The record keeps that
 * object, and its number, kind and description are read from it on request rather than stored.
 * Symbols without an object answer with empty values instead of failing.
 */
#include "visualization/core/PlotRecSymbols.h"

#include "core/SystemColors.h"
#include "core/Translate.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/StressPoints.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace plot_rec_symbols {

// The reference as a T: the empty value of T for an empty reference,
// EInvalidCast for one of another kind.
template <class T>
T ReferenceAs(const TPlotRecReference& AReference) {
  // An empty reference becomes a null pointer or an empty node, which the symbols' getters check
  // for.
  if (std::holds_alternative<std::monostate>(AReference)) return T{};
  // The match is by exact alternative: a T3DElemSide* handed to a stress-point symbol is refused
  // even when it is null.
  if (const T* value = std::get_if<T>(&AReference)) return *value;
  throw EInvalidCast("Invalid class typecast");
}

// T must be TPlotRecSymbolStressPoint or derive from it, since SetStressPoint comes from there.
template <class T>
std::unique_ptr<TPlotRecSymbol> StressPointSymbol(const TPlotRecReference& AReference) {
  auto symbol = std::make_unique<T>();
  symbol->SetStressPoint(ReferenceAs<TStressPoint*>(AReference));
  return symbol;
}

template <class T>
std::unique_ptr<TPlotRecSymbol> NodeSymbol(const TPlotRecReference& AReference, const TQvxPointRec* ANormal) {
  auto symbol = std::make_unique<T>();
  symbol->SetNode(ReferenceAs<TNode>(AReference));
  // Without a normal the symbol keeps its default (0, 1, 0).
  if (ANormal != nullptr) symbol->Normal().SetPoint(*ANormal);
  return symbol;
}

template <class T>
std::unique_ptr<TPlotRecSymbol> SideSymbol(const TPlotRecReference& AReference) {
  auto symbol = std::make_unique<T>();
  symbol->SetElemSide(ReferenceAs<T3DElemSide*>(AReference));
  return symbol;
}

}  // namespace plot_rec_symbols

// --- symbols ---------------------------------------------------------------------------------

void TPlotRecSymbol::SetSymbolProperties(bool AIsFilled, double ARelativeSize, bool AText, const std::string& AScript) {
  SetIsFilled(AIsFilled);
  FRelativeSize = ARelativeSize;
  SetText(AText);
  SetScript(AScript);
}

// Returns a reference, so the empty case needs a string that outlives the call. Do not hold the
// result across SetScript, which may free the string behind it.
const std::string& TPlotRecSymbol::Script() const {
  static const std::string none;
  return FScript ? *FScript : none;
}

void TPlotRecSymbol::SetScript(const std::string& AValue) {
  // An empty value frees the string, so a set FScript always means a label that replaces the
  // number, and Is2D follows from it.
  if (AValue.empty()) FScript.reset();
  else if (FScript) *FScript = AValue;
  else FScript = std::make_unique<std::string>(AValue);
}

TModelComponentType TPlotRecSymbolNode::GetSide() const {
  return FNode ? TModelComponentType::esNode : TModelComponentType::esNone;
}

std::string TPlotRecSymbolNode::GetShortDescription(TModel*) const { return FNode ? FNode.GetName() : std::string(); }

TModelComponentType TPlotRecSymbolStressPoint::GetSide() const {
  return FStressPoint != nullptr ? TModelComponentType::esStressPoint : TModelComponentType::esNone;
}

std::int32_t TPlotRecSymbolStressPoint::GetID() const { return FStressPoint != nullptr ? FStressPoint->ID() : 0; }

std::string TPlotRecSymbolStressPoint::GetShortDescription(TModel*) const {
  return FStressPoint != nullptr ? FStressPoint->Name() : std::string();
}

// The number is that of the element the side belongs to, not of the side; anchors inherit this.
std::int32_t TPlotRecSymbolPointSupport::GetID() const { return ElemSide() != nullptr ? ElemSide()->Elem() : 0; }

std::string TPlotRecSymbolPointSupport::GetShortDescription(TModel*) const {
  if (ElemSide() == nullptr) return {};
  return TranslateText("Spring") + " " + std::to_string(ElemSide()->Elem());
}

TModelComponentType TPlotRecSymbol_MPMPoint::GetSide() const { return T3DElemSide::MaterialPointSide; }

std::string TPlotRecSymbol_MPMPoint::GetShortDescription(TModel*) const {
  // The translation keeps the number's "%d"; the number is unsigned 64-bit and written in full.
  std::string format = TranslateText("Material point %d");
  // A translation without "%d" is left as it is; replacing at npos would throw.
  if (const auto at = format.find("%d"); at != std::string::npos) format.replace(at, 2, "%u");
  return Format(format, {FMaterialPointID});
}

// ASelected matters for anchors alone; a selected node still gets the plain node symbol here. The
// caller owns the result.
std::unique_ptr<TPlotRecSymbol> CreateSymbolRecord(TSymbol ASymbolType, const TPlotRecReference& AReference,
                                                   const TQvxPointRec* ANormal, bool ASelected) {
  using namespace plot_rec_symbols;
  using enum TSymbol;
  switch (ASymbolType) {
    case symPlasticPointRect: return StressPointSymbol<TPlotRecSymbolPlasticPointRect>(AReference);
    case symStressPoint: return StressPointSymbol<TPlotRecSymbolStressPoint>(AReference);
    case symHardening: return StressPointSymbol<TPlotRecSymbolHardening>(AReference);
    case symCapHardening: return StressPointSymbol<TPlotRecSymbolCapHardening>(AReference);
    case symCap: return StressPointSymbol<TPlotRecSymbolCap>(AReference);
    case symLiquefaction: return StressPointSymbol<TPlotRecSymbolLiquefaction>(AReference);
    case symNode: return NodeSymbol<TPlotRecSymbolNode>(AReference, ANormal);
    case symPipe: return NodeSymbol<TPlotRecSymbolPipe>(AReference, ANormal);
    case symXFixation:
    case symXPFixation:
    case symXNFixation:
    case symYFixation:
    case symYPFixation:
    case symYNFixation:
    case symZFixation:
    case symZPFixation:
    case symZNFixation: {
      auto symbol = std::make_unique<TPlotRecSymbolFixation>();
      // Turns the position within the run of fixity symbols into the fixity type, so both
      // enumerations must keep the same order without gaps. symXFixation gives 0 (ftX),
      // symYFixation 3 (ftY) and symZNFixation 8 (ftZNeg). The reference is not looked at, so one
      // of the wrong kind raises nothing.
      symbol->SetFixityType(static_cast<TFixityType>(Ord(ASymbolType) - Ord(symXFixation)));
      return symbol;
    }
    case symRotFix: return std::make_unique<TPlotRecSymbolRotationFixation>();
    case symPointSupport: return SideSymbol<TPlotRecSymbolPointSupport>(AReference);
    case symAnchor: {
      auto symbol = ASelected ? SideSymbol<TPlotRecSymbolAnchorSelected>(AReference)
                              : SideSymbol<TPlotRecSymbolAnchor>(AReference);
      // The cast holds because both branches create a TPlotRecSymbolAnchor or its selected
      // subclass; SideSymbol returns only the base type, which has no Normal.
      if (ANormal != nullptr) static_cast<TPlotRecSymbolAnchor&>(*symbol).Normal().SetPoint(*ANormal);
      return symbol;
    }
    // Also reached by any symbol type newly added to TSymbol until it gets a case above.
    default: throw Exception("This symbol type is not supported yet.");
  }
}

// --- glyphs, arrows and texts ----------------------------------------------------------------

void TPlotRecDirectionGlyph::SetAllColors(TColor AColor) {
  SetColor(AColor);
  FColor1 = FColor2 = FColor3 = AColor;
}

// Keeps the base colour equal to that of the first axis. The setters of the other two axes leave
// the base colour alone, so calling SetColor1 after them loses nothing.
void TPlotRecDirectionGlyph::SetColor1(TColor AValue) {
  FColor1 = AValue;
  SetColor(AValue);
}

std::string TPlotRecRotationArrow::GetShortDescription(TModel*) const { return "Rotation Arrow"; }

std::string TPlotRecArrow::GetShortDescription(TModel*) const { return "Arrow"; }

// Leaves the text's own colour and its pixel offset unchanged; those are set separately.
void TPlotRecText::SetTextProperties(const TQvxPoint& APosition, const std::string& AText,
                                     TAlignment AHorizontalAlignment, TVerticalAlignment AVerticalAlignment,
                                     double AJustify, const std::string& AFontName, std::int32_t AFontSize,
                                     TFontStyles AFontStyle, TColor ABackgroundColor, bool ATransparent) {
  Position().SetPoint(APosition.X(), APosition.Y(), APosition.Z());
  FText = AText;
  FHorizontalAlignment = AHorizontalAlignment;
  FVerticalAlignment = AVerticalAlignment;
  FJustify = AJustify;
  FFontName = AFontName;
  FFontSize = AFontSize;
  FFontStyle = AFontStyle;
  // Resolved once, here: a system colour is stored as the RGB value it has at this call.
  // SetBackgroundColor stores its value unresolved, so a caller using it must pass plain RGB to
  // get the same result.
  FBackgroundColor = ColorToRGB(ABackgroundColor);
  FTransparent = ATransparent;
}

}  // namespace qvx
