/*
 * Keeps a strip of tabs, turns it into outlines to paint and answers mouse positions from the same
 * geometry. A changed drawing option tells its tab, the tab tells the strip, and the strip calls
 * the rebuild handler without laying anything out itself. Layout stores the outer outline of each
 * visible tab as its hit region, so clicks and mouse moves refer to the last layout, not to
 * changes made since. Clicks pass the veto handler before a tab is selected; selection from code
 * does not.
 */
#include "ui/commandline/CustomTabs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/Exceptions.h"

namespace qvx {

namespace custom_tabs {

// Rounds to the nearest integer, halves to the even neighbour.
long RoundHalfEven(double AValue) { return std::lrint(AValue); }

}  // namespace custom_tabs

namespace ctb = custom_tabs;

void TDrawingOptions::SetColor(TColor AValue) {
  if (AValue == FColor) return;
  FColor = AValue;
  Changed();
}

void TDrawingOptions::SetTextColor(TColor AValue) {
  if (AValue == FTextColor) return;
  FTextColor = AValue;
  Changed();
}

void TDrawingOptions::SetFontStyles(TFontStyles AValue) {
  if (AValue == FFontStyles) return;
  FFontStyles = AValue;
  Changed();
}

void TDrawingOptions::Assign(const TDrawingOptions& ASource) {
  FColor = ASource.FColor;
  FTextColor = ASource.FTextColor;
  FFontStyles = ASource.FFontStyles;
  Changed();
}

TCustomTab::TCustomTab(const TDrawingOptions& ANormal, const TDrawingOptions& AActive)
    : FNormalDrawingOptions(ANormal), FActiveDrawingOptions(AActive) {
  // Copying the options also copied the source's handler. Both are replaced here so that a change
  // reaches this tab; they hold its address, so the tab must stay in place.
  FNormalDrawingOptions.SetOnModify([this] { Changed(); });
  FActiveDrawingOptions.SetOnModify([this] { Changed(); });
}

void TCustomTab::SetCaption(const std::string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  Changed();
}

void TCustomTab::SetIsSelectable(bool AValue) {
  if (AValue == FIsSelectable) return;
  FIsSelectable = AValue;
  Changed();
}

void TCustomTab::SetIsMarked(bool AValue) {
  if (AValue == FIsMarked) return;
  FIsMarked = AValue;
  Changed();
}

void TCustomTab::SetIsVisible(bool AValue) {
  if (AValue == FIsVisible) return;
  FIsVisible = AValue;
  Changed();
}

// A slanted edge covers ATH horizontally while it falls by AMid, and the inner outline runs
// ATabSpacing inside the outer one. With ATH 20, AMid 15 and spacing 2 the sine is 0.6 and the
// tangent 0.75, so c is 3.33, shift 2.67, m 6 and o 0.67.
TTabOutline ComputeTabOutline(double AX, double ATH, double AW, double AMid, double ABottom, bool ANotch,
                              int ATabSpacing) {
  const double l = ATabSpacing;
  // The slant of the edges; a tab without text height stands upright.
  const double h = ATH > 0 ? std::atan(AMid / ATH) : std::numbers::pi / 2;
  // The horizontal distance between a slanted edge and its parallel l pixels inside.
  const double c = l / std::sin(h);
  // How far a slanted edge moves sideways over the first l pixels of depth. At the notch the edge
  // runs into the tab, so this adds to c; at the point it runs outwards and is subtracted.
  const double shift = l / std::tan(h);
  const double m = ANotch ? c + shift : l;
  const double o = ATH >= 1 ? c - shift : l;
  TTabOutline outline;
  outline.DistanceBetweenTabs = c;
  const double x = AX, th = ATH, w = AW;
  outline.Outer = {{x, 0},       {x + th + w, 0}, {x + 2 * th + w, AMid}, {x + th + w, ABottom},
                   {x, ABottom}, {x + th, AMid}};
  outline.Inner = {{x + m, l},           {x + th + w - o, l}, {x + 2 * th + w - c, AMid}, {x + th + w - o, ABottom - l},
                   {x + m, ABottom - l}, {x + th + c, AMid}};
  if (!ANotch) {
    // The notch tip is the last point of both outlines, so dropping it leaves a straight left
    // edge.
    outline.Outer.pop_back();
    outline.Inner.pop_back();
  }
  return outline;
}

// A width of 60 gives 80, since 75 is less; 90 gives 112, from 112.5. The two rules meet at 80.
int CustomTabWidth(int ABoldTextWidth) {
  return std::max(ABoldTextWidth + 20, static_cast<int>(ctb::RoundHalfEven(1.25 * ABoldTextWidth)));
}

bool PolygonContains(const TPointArray& APolygon, double AX, double AY) {
  bool inside = false;
  for (std::size_t i = 0, j = APolygon.size() - 1; i < APolygon.size(); j = i++) {
    const TFloatPoint &a = APolygon[i], &b = APolygon[j];
    // Edges with both ends on the same side of AY are skipped, which also keeps horizontal edges
    // out of the division. An empty polygon never gets here and contains nothing.
    if ((a.Y > AY) != (b.Y > AY) && AX < (b.X - a.X) * (AY - a.Y) / (b.Y - a.Y) + a.X) inside = !inside;
  }
  return inside;
}

TCustomTabStrip::TCustomTabStrip() = default;
TCustomTabStrip::~TCustomTabStrip() = default;

int TCustomTabStrip::AddTab(const std::string& ACaption) {
  auto tab = std::make_unique<TCustomTab>(FDefaultNormalDrawingOptions, FDefaultActiveDrawingOptions);
  tab->SetCaption(ACaption);
  // Attached after the caption is set, so the strip rebuilds once, when the tab is already in the
  // list.
  tab->SetOnModify([this] { Rebuild(); });
  FTabs.push_back(std::move(tab));
  Rebuild();
  return TabsCount() - 1;
}

int TCustomTabStrip::AddTab(const std::string& ACaption, TColor AColor) {
  const int index = AddTab(ACaption);
  FTabs.back()->NormalDrawingOptions().SetColor(AColor);
  FTabs.back()->ActiveDrawingOptions().SetColor(AColor);
  return index;
}

int TCustomTabStrip::AddSeparatorTab(TColor AColor) {
  const int index = AddTab(std::string(), AColor);
  FTabs.back()->SetIsSelectable(false);
  return index;
}

void TCustomTabStrip::ClearTabs() {
  FTabs.clear();
  FTabRegions.clear();
  Rebuild();
}

TCustomTab& TCustomTabStrip::GetCustomTab(int AIndex) const {
  if (AIndex < 0 || AIndex >= TabsCount()) throw EArgumentOutOfRangeException("Argument out of range");
  return *FTabs[static_cast<std::size_t>(AIndex)];
}

void TCustomTabStrip::SelectTab(int AIndex) {
  if (AIndex < 0 || AIndex >= TabsCount() || !FTabs[static_cast<std::size_t>(AIndex)]->IsSelectable() ||
      AIndex == FActiveTabIndex)
    return;
  FActiveTabIndex = AIndex;
  FHighlightedTabIndex = -1;
  Rebuild();
}

void TCustomTabStrip::SetHighlightedTabIndex(int AIndex) {
  if (AIndex == FHighlightedTabIndex) return;
  FHighlightedTabIndex = AIndex;
  Rebuild();
}

void TCustomTabStrip::Click(double AX, double AY) {
  const int index = TabAtPos(AX, AY);
  // The same conditions as in SelectTab, tested first so that the veto handler is not asked about
  // a click that would change nothing.
  if (index < 0 || index >= TabsCount() || !FTabs[static_cast<std::size_t>(index)]->IsSelectable() ||
      index == FActiveTabIndex)
    return;
  if (FOnBeforeUserTabChange && !FOnBeforeUserTabChange(index)) return;
  SelectTab(index);
}

void TCustomTabStrip::MouseMove(double AX, double AY) {
  int index = TabAtPos(AX, AY);
  if (index < 0 || index >= TabsCount()) index = FActiveTabIndex;
  SetHighlightedTabIndex(index);
}

int TCustomTabStrip::TabAtPos(double AX, double AY) const {
  // Neighbouring regions can overlap by a few pixels; there the tab with the lower index wins.
  for (std::size_t i = 0; i < FTabRegions.size(); ++i)
    if (!FTabRegions[i].empty() && PolygonContains(FTabRegions[i], AX, AY)) return static_cast<int>(i);
  return -1;
}

void TCustomTabStrip::SetCaption(const std::string& AValue) {
  if (AValue == FCaption) return;
  FCaption = AValue;
  Rebuild();
}

void TCustomTabStrip::SetTabSpacing(int AValue) {
  if (AValue == FTabSpacing) return;
  FTabSpacing = AValue;
  Rebuild();
}

void TCustomTabStrip::SetSeparatorWidth(int AValue) {
  if (AValue == FSeparatorWidth) return;
  FSeparatorWidth = AValue;
  Rebuild();
}

void TCustomTabStrip::SetBackgroundColor(TColor AValue) {
  if (AValue == FBackgroundColor) return;
  FBackgroundColor = AValue;
  Rebuild();
}

TCustomTabLayout TCustomTabStrip::Layout(int AHeight, const TCustomTabsMeasure& AMeasure) {
  TCustomTabLayout layout;
  layout.PenWidth = 2 * FTabSpacing;
  double x = layout.PenWidth;
  if (!FCaption.empty()) {
    layout.CaptionLeft = x;
    layout.CaptionWidth = CustomTabWidth(AMeasure.Width(FCaption, true));
    x += layout.CaptionWidth + 1;
  }
  const double mid = AHeight / 2.0;
  const double bottom = AHeight - layout.PenWidth / 2.0;
  layout.Bottom = bottom;
  const double th = AMeasure.Height("Wq");
  // Emptied for all tabs first: a hidden tab keeps an empty region, and the regions stay aligned
  // with the tab indexes.
  FTabRegions.assign(FTabs.size(), TPointArray());
  for (int i = 0; i < TabsCount(); ++i) {
    TCustomTab& tab = *FTabs[static_cast<std::size_t>(i)];
    if (!tab.IsVisible()) continue;
    // Measured in bold for every state, so the widths do not depend on which tab is active. A tab
    // that cannot be chosen ignores its caption here.
    const double w = tab.IsSelectable() ? CustomTabWidth(AMeasure.Width(tab.Caption(), true)) : FSeparatorWidth;
    const bool notch = !(i == 0 && FCaption.empty());
    TCustomTabDrawing drawing;
    drawing.Index = i;
    drawing.Outline = ComputeTabOutline(x, th, w, mid, bottom, notch, FTabSpacing);
    drawing.Caption = tab.Caption();
    drawing.Active = i == FActiveTabIndex;
    // Points into the tab, so the layout must not be used after ClearTabs.
    drawing.Options = drawing.Active ? &tab.ActiveDrawingOptions() : &tab.NormalDrawingOptions();
    drawing.GlossFromTop = drawing.Active || (i == FHighlightedTabIndex && tab.IsSelectable());
    FTabRegions[static_cast<std::size_t>(i)] = drawing.Outline.Outer;
    // The next tab starts left of this one's upper right corner by the rounded slant gap: with th
    // 20, w 60 and a gap of 3.33 it starts 77 further on. A hidden tab takes no room.
    x += th + w - static_cast<double>(ctb::RoundHalfEven(drawing.Outline.DistanceBetweenTabs));
    layout.Tabs.push_back(std::move(drawing));
  }
  return layout;
}

std::string TCustomTabStrip::TabsAndPositionsAsText() const {
  std::string text;
  for (int i = 0; i < TabsCount(); ++i) {
    long position = 0;
    // After AddTab and before the next Layout there are fewer regions than tabs.
    if (static_cast<std::size_t>(i) < FTabRegions.size() && !FTabRegions[static_cast<std::size_t>(i)].empty()) {
      double left = FTabRegions[static_cast<std::size_t>(i)].front().X, right = left;
      for (const TFloatPoint& p : FTabRegions[static_cast<std::size_t>(i)]) {
        left = std::min(left, p.X);
        right = std::max(right, p.X);
      }
      const long l = static_cast<long>(std::floor(left));
      position = l + (static_cast<long>(std::ceil(right)) - l) / 2;
    }
    text += std::to_string(position) + "\t" + FTabs[static_cast<std::size_t>(i)]->Caption() + "\n";
  }
  return text;
}

}  // namespace qvx
