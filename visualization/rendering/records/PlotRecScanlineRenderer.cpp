/*
 * Draws the scan lines in the list from their scan entries. RenderNormal picks the 2D or the 3D
 * path; both draw the line first, then the markers, then the labels, so that the labels can have a
 * depth state of their own. Both skip entry 0, take entries 1 and 2 as the ends of the line and
 * ask LookOf what an entry shows. Both change the shared runtime state, and a local object with a
 * destructor puts it in order again on each way out.
 */
#include "visualization/rendering/records/PlotRecScanlineRenderer.h"

#include <GL/gl.h>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "runtime/Utf.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/records/SymbolShapes.h"

namespace qvx {

namespace plot_rec_scanline_renderer {

constexpr const char* kCaller = "DrawScanline";
// The scan-line colour where the renderer has no colour manager: the default of its slot.
constexpr TColor kDefaultScanlineColor = 0x008000;
constexpr TColor kDefaultPenColor = 0x000000;
constexpr TColor kDefaultHintBoxColor = 0xCDFAFF;
// Sample markers are this share of the extremes' markers.
constexpr double kSampleMarkerScale = 0.7;
// The leaders of a position line's labels, in symbol factors.
constexpr double kLeaderLength = 5;
constexpr std::int32_t kValueDigits = 3;
constexpr std::int32_t kCentreAnchor = 0;

// What an entry of the scan list shows, by its number.
struct TEntryLook {
  bool Marker = false;
  double MarkerScale = 1;
  std::string Label;  // empty: none
};

// Minimum and maximum are matched before the sign test, so their numbers are never taken for a
// header entry. A crossing with number 2 gets a marker of 0.7 and, with letters on, the label "C";
// with letters off, or for a number that has no letter, the label is its value.
TEntryLook LookOf(const TPlotRecScanline& AScanline, const TDataPoint& AEntry) {
  TEntryLook look;
  switch (AEntry.ID()) {
    case TPlotRecScanline::kMinimumID: return {true, 1, TranslateText("Min")};
    case TPlotRecScanline::kMaximumID: return {true, 1, TranslateText("Max")};
    default: break;
  }
  if (AEntry.ID() < 0) return look;  // the plane, a user line's ends, a position line's header
  look.Marker = true;
  look.MarkerScale = kSampleMarkerScale;
  if (AScanline.ScanlineLabel()) look.Label = LabelLetter(AEntry.ID());
  if (look.Label.empty()) look.Label = FloatToTextDigits(AEntry.Value(), kValueDigits);
  return look;
}

TColor ColorOf(const TColorManager* AColors, int AIndex, TColor ADefault) {
  return AColors != nullptr ? AColors->GetColor(AIndex) : ADefault;
}

// The normal of entry AIndex; none (0, 0, 0) when the list of normals is shorter.
TQvxPointRec NormalAt(const TPlotRecScanline& AScanline, int AIndex) {
  // Only the upper end is checked; the caller's index starts at 1. A zero normal leaves the
  // label's leader without length.
  const TQvxPointList& normals = AScanline.ScanPointNormals();
  return AIndex < normals.Count() ? normals[AIndex]->AsQvxPointRec() : TQvxPointRec{};
}

}  // namespace plot_rec_scanline_renderer

std::string LabelLetter(std::int64_t ANumber) {
  constexpr std::int64_t kFirst = 'A';
  constexpr std::int64_t kLastOfPlane = 0xFFFF;
  constexpr std::int64_t kFirstSurrogate = 0xD800, kLastSurrogate = 0xDFFF;
  // The range is tested before the addition, so a huge number cannot overflow. Past "Z" the codes
  // simply run on: 25 gives "Z", 26 gives "[" and 65470 is the last number accepted here.
  if (ANumber < 0 || ANumber > kLastOfPlane - kFirst) return {};
  const std::int64_t code = kFirst + ANumber;
  // Surrogates are no characters of their own and have no valid UTF-8 form; this drops the numbers
  // 55231 to 57278.
  if (code >= kFirstSurrogate && code <= kLastSurrogate) return {};
  std::string text;
  AppendUtf8(text, static_cast<char32_t>(code));
  return text;
}

void TPlotRecScanlineRenderer1::RenderNormal() {
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const auto* scanline = dynamic_cast<const TPlotRecScanline*>(PlotRecList()[i]);
    if (scanline == nullptr || scanline->ScanLineType() == TScanLineType::sltOFF) continue;
    if (Is3D()) DrawScanline3D(*scanline);
    else DrawScanline2D(*scanline);
  }
}

void TPlotRecScanlineRenderer1::DrawScanline2D(const TPlotRecScanline& AScanline) {
  using namespace plot_rec_scanline_renderer;
  const TDataPointList& list = AScanline.ScanList();
  if (list.Count() == 0) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  // Read before the first change, as the restore below needs the values found on entry.
  const bool depthTest = state.DepthTest();
  const bool depthMask = state.DepthMask();
  // Back to GL's and the cache's depth state of before on every way out: in a
  // 2D view the cache keeps depth off whatever it is told, so GL is set directly.
  struct TDepthRestore {
    TOpenGLRuntimeSettings& State;
    bool Test, Mask;
    ~TDepthRestore() {
      State.SetDepthTest(Test);
      if (Test) glEnable(GL_DEPTH_TEST);
      else glDisable(GL_DEPTH_TEST);
      glDepthMask(Mask ? GL_TRUE : GL_FALSE);
    }
  };
  {
    const TDepthRestore restore{state, depthTest, depthMask};
    SetGLColor(ColorOf(ColorManager(), clScanline, kDefaultScanlineColor));
    // A line needs entries 1 and 2, hence more than two entries; a shorter list still gets its
    // markers and labels.
    if (list.Count() > 2) DrawLineSegment(list[1]->AsQvxPointRec(), list[2]->AsQvxPointRec());
    glDepthMask(GL_TRUE);
    // Depth testing lets the near side of a sphere hide its far side; the line above was drawn
    // under the depth state found on entry.
    glEnable(GL_DEPTH_TEST);
    state.SetDepthTest(true);
    for (int i = 1; i < list.Count(); ++i) {
      const TEntryLook look = LookOf(AScanline, *list[i]);
      if (look.Marker) DrawSphere(list[i]->AsQvxPointRec(), look.MarkerScale * SymbolDrawFactor());
    }
    state.SetDepthTest(false);
    glDisable(GL_DEPTH_TEST);
    const TColor pen = ColorOf(ColorManager(), clPenColor, kDefaultPenColor);
    const TColor box = ColorOf(ColorManager(), clHintBoxBg, kDefaultHintBoxColor);
    // The labels take a second run, after all markers and with the depth test off, so that no
    // sphere covers them.
    for (int i = 1; i < list.Count(); ++i) {
      const TEntryLook look = LookOf(AScanline, *list[i]);
      if (look.Label.empty()) continue;
      const TQvxPointRec at = list[i]->AsQvxPointRec() + TQvxPointRec(SymbolDrawFactor(), 0, 0);
      DrawBitmapText(at, look.Label, 0, 1, kCentreAnchor, symbol_shapes::kHintFontName, symbol_shapes::kHintFontSize,
                     TFontStyles{TFontStyle::fsBold}, pen, box, true, true);
    }
  }
  // Checked after the restore, so that errors raised by the restore are caught here too.
  CheckGLError(kCaller);
}

void TPlotRecScanlineRenderer1::DrawScanline3D(const TPlotRecScanline& AScanline) {
  using namespace plot_rec_scanline_renderer;
  const TDataPointList& list = AScanline.ScanList();
  if (list.Count() == 0) return;
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  // Ends with blending off and depth test and writes on, also when a text raises.
  struct TFinish {
    TOpenGLRuntimeSettings& State;
    ~TFinish() { State.SetDepthTest(true); }
  };
  {
    const TFinish finish{state};
    state.SetBlend(false);
    state.SetDepthMask(true);
    state.SetDepthTest(true);
    SetGLColor(ColorOf(ColorManager(), clScanline, kDefaultScanlineColor));
    if (list.Count() > 2) DrawLineSegment(list[1]->AsQvxPointRec(), list[2]->AsQvxPointRec());
    for (int i = 1; i < list.Count(); ++i) {
      const TEntryLook look = LookOf(AScanline, *list[i]);
      if (look.Marker) DrawSphere(list[i]->AsQvxPointRec(), look.MarkerScale * SymbolDrawFactor());
    }
    const bool position = AScanline.ScanLineType() == TScanLineType::sltPosition;
    if (!position) state.SetDepthTest(false);
    const TColor pen = ColorOf(ColorManager(), clPenColor, kDefaultPenColor);
    const TColor box = ColorOf(ColorManager(), clHintBoxBg, kDefaultHintBoxColor);
    for (int i = 1; i < list.Count(); ++i) {
      const TEntryLook look = LookOf(AScanline, *list[i]);
      if (look.Label.empty()) continue;
      const TQvxPointRec at = list[i]->AsQvxPointRec();
      if (position) {
        // For a unit normal and a symbol factor of 0.2 the leader is 5 × 0.2 = 1 model unit long.
        const TQvxPointRec leaderEnd =
            at + TQvxPointRec::MultiplyBy(NormalAt(AScanline, i), kLeaderLength * SymbolDrawFactor());
        symbol_shapes::DrawLabel(*this, at, leaderEnd, true, 2, look.Label);
      } else {
        DrawBitmapText(at, look.Label, 2, 2, kCentreAnchor, symbol_shapes::kHintFontName, symbol_shapes::kHintFontSize,
                       TFontStyles{TFontStyle::fsBold}, pen, box, true, true);
      }
    }
  }
  CheckGLError(kCaller);
}

}  // namespace qvx
