/*
 * Chooses a renderer class by its inheritance distance from a property's class, and draws a cell
 * in a fixed sequence: prepare text and flags, paint the ground for a substitute value, draw the
 * text, then the decoration. The steps share a local copy of the rectangle and flags.
 * PrepareRendering receives these by reference, so what an override changes there reaches the
 * later steps.
 */
#include "ui/explorer/IPValueRenderer.h"

#include <cmath>

#include "core/CanvasRestorer.h"
#include "objects/IntrinsicPropertyTools.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Format.h"

namespace qvx {

namespace ip_value_renderer_detail {
constexpr TColor kDifferentGround = 0xFBEED9;
constexpr TColor kEqualGround = 0xFDF4E5;
constexpr TColor kFrame = 0xD77800;
constexpr TColor kGreyText = 0xA0A0A0;
constexpr double kSubstituteTolerance = 1e-10;

// (a - b) / 2 rounded to the nearest integer, halves to even.
int halfRoundedToEven(int ADifference) { return static_cast<int>(std::nearbyint(ADifference / 2.0)); }
}  // namespace ip_value_renderer_detail

std::unique_ptr<TIPValueRenderer> TIPValueRenderersRegistry::CreateIPRendererFor(const TQvxIntrinsicProperty* AIP) {
  // The static cast relies on the classes registered here being TIPValueRendererClass objects;
  // nothing checks it at run time.
  const auto* best = static_cast<const TIPValueRendererClass*>(GetAssociationClassFor(AIP));
  if (!best) throw Exception(Format("No proper renderer found for %s", {AIP ? AIP->ClassName() : std::string("nil")}));
  return best->Create();
}

// A smaller result is a closer match: 0 for the served class itself, 1 for a direct descendant.
int TIPValueRendererClass::GetSupportLevel(const TQvxIntrinsicProperty* AIP) const {
  if (!AIP) return -1;
  return AIP->ClassType().InheritanceDistance(FServes);
}

TColor TIPValueRenderer::TextColorOf(TRenderingFlags AFlags) {
  return AFlags.Contains(rfDisabled) ? ip_value_renderer_detail::kGreyText : 0;
}

void TIPValueRenderer::RenderIPToCanvas(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits,
                                        ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags AFlags,
                                        const TValue& AValueToUseInsteadOfIPValue) {
  using namespace ip_value_renderer_detail;
  // As a local object, the restorer is also destroyed when the comparison further down throws.
  TCanvasRestorerObject restorer(ACanvas);
  TRect r = ARect;
  TRenderingFlags flags = AFlags;
  std::string text;
  PrepareRendering(AIP, ASystemOfUnits, text, ACanvas, r, flags, AValueToUseInsteadOfIPValue);
  // An empty value means that no substitute was given, and the ground is then left as it is.
  if (!AValueToUseInsteadOfIPValue.IsEmpty()) {
    ACanvas.SetBrushStyle(TBrushStyle::bsSolid);
    if (TIntrinsicPropertyTools::CompareIPValue(AIP, AValueToUseInsteadOfIPValue, kSubstituteTolerance) != 0) {
      ACanvas.SetBrushColor(kDifferentGround);
      // The frame is drawn one pixel short at top and bottom. The sides move in only after it is
      // drawn, so the frame spans the full width while left-aligned text starts 2 + 4 = 6 pixels
      // in instead of 4.
      r.Top += 1;
      r.Bottom -= 1;
      ACanvas.SetPenStyle(TPenStyle::psSolid);
      ACanvas.SetPenWidth(1);
      ACanvas.SetPenColor(kFrame);
      ACanvas.Rectangle(r);
      r.Left += 2;
      r.Right -= 2;
    } else {
      ACanvas.SetBrushColor(kEqualGround);
      ACanvas.FillRect(r);
    }
  }
  DrawValueText(text, ACanvas, r, flags);
  // Receives the rectangle as narrowed by the frame and the flags as changed by PrepareRendering,
  // not the caller's originals.
  DrawDecoration(AIP, ASystemOfUnits, text, ACanvas, r, flags, AValueToUseInsteadOfIPValue);
}

void TIPValueRenderer::PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                                        ITreeCanvas&, TRect&, TRenderingFlags& AFlags, const TValue& AValue) {
  // rfAlwaysEnabled only stops the flag from being added here; an rfDisabled passed in by the
  // caller stays set.
  if (AIP && AIP->ReadOnly() && !AFlags.Contains(rfAlwaysEnabled)) AFlags.Include(rfDisabled);
  AText = GetTextFromIP(AIP, ASystemOfUnits, AValue);
}

void TIPValueRenderer::DrawValueText(const std::string& AText, ITreeCanvas& ACanvas, const TRect& ARect,
                                     TRenderingFlags AFlags) {
  const bool plain = !AFlags.Contains(rfTextFormatted);
  ACanvas.SetFontColor(TextColorOf(AFlags));
  TFontStyles style = ACanvas.GetFontStyle();
  // Bold is added to the canvas's current style and must be set before the measuring below,
  // because it can change the text's size.
  if (AFlags.Contains(rfHighLighted)) style.Include(TFontStyle::fsBold);
  ACanvas.SetFontStyle(style);
  // Measuring the fixed "Wg" keeps the top the same whatever the text is. A 20 pixel cell with 15
  // pixel text leaves 5, and 2.5 rounds to 2; a remainder of 7 gives 3.5, which rounds to 4.
  const int top = ARect.Top + ip_value_renderer_detail::halfRoundedToEven(ARect.Bottom - ARect.Top -
                                                                          ACanvas.FormattedTextHeight("Wg", false));
  // Centre wins when both alignment flags are set, and left is the fallback, so rfTextLeft itself
  // is not tested.
  if (AFlags.Contains(rfTextCenter)) {
    const int width = ACanvas.FormattedTextWidth(AText, plain);
    ACanvas.DrawFormattedText(ARect.Left + (ARect.Right - ARect.Left - width) / 2, top, AText, plain);
  } else if (AFlags.Contains(rfTextRight)) {
    ACanvas.DrawFormattedText(ARect.Right - 4 - ACanvas.FormattedTextWidth(AText, plain), top, AText, plain);
  } else {
    ACanvas.DrawFormattedText(ARect.Left + 4, top, AText, plain);
  }
}

// Leaves font colour and style as the canvas has them, unlike DrawValueText. Here right wins over
// centre, and left-aligned text gets no margin.
void TIPValueRenderer::DrawAlignedText(ITreeCanvas& ACanvas, const TRect& ARect, const std::string& AText,
                                       TRenderingFlags AFlags) {
  const bool plain = !AFlags.Contains(rfTextFormatted);
  // Each height is halved separately in integers, so a 20 pixel cell with 15 pixel text gives 10 -
  // 7 = 3, where DrawValueText gives 2.
  const int top = ARect.Top + (ARect.Bottom - ARect.Top) / 2 - ACanvas.FormattedTextHeight("Wg", true) / 2;
  int left = ARect.Left;
  if (AFlags.Contains(rfTextRight)) left = ARect.Right - 5 - ACanvas.FormattedTextWidth(AText, plain);
  else if (AFlags.Contains(rfTextCenter))
    // Centred in its rectangle (the text never runs past the cell's right edge on its own).
    left = ARect.Left + (ARect.Right - ARect.Left - ACanvas.FormattedTextWidth(AText, plain)) / 2;
  ACanvas.DrawFormattedText(left, top, AText, plain);
}

}  // namespace qvx
