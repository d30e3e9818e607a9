// A strip of tabs drawn by the program: arrow-shaped bands pointing right, each
// tab's notched left end fitting the previous tab's point, like the steps of a
// breadcrumb trail. Tabs have colours of their own, may be marked (" *"), may
// be separators that cannot be chosen, and a caption may stand in front of the
// first tab. This is the strip without a widget: tabs, active and highlighted
// tab, the geometry of a drawing and the hit regions it leaves; the Qt frame
// (qt/CustomTabsFrame.h) paints it.
//
//   TCustomTabStrip strip;
//   strip.AddTab("Model");
//   strip.AddSeparatorTab();
//   strip.AddTab("Phase_1", 0x00C0FFC0);
//   const TCustomTabLayout layout = strip.Layout(30, measure);   // outlines, and the hit regions
//   strip.Click(x, y);   // asks OnBeforeUserTabChange, then selects
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/SystemColors.h"

namespace qvx {

// The look of a tab in one state. Every change of a value tells OnModify.
class TDrawingOptions {
public:
  TDrawingOptions(TColor AColor, TColor ATextColor, TFontStyles AFontStyles)
      : FColor(AColor), FTextColor(ATextColor), FFontStyles(AFontStyles) {}

  TColor Color() const { return FColor; }
  TColor TextColor() const { return FTextColor; }
  TFontStyles FontStyles() const { return FFontStyles; }
  void SetColor(TColor AValue);
  void SetTextColor(TColor AValue);
  void SetFontStyles(TFontStyles AValue);
  // Copies all three, then tells once.
  void Assign(const TDrawingOptions& ASource);
  void SetOnModify(std::function<void()> AHandler) { FOnModify = std::move(AHandler); }

private:
  void Changed() {
    if (FOnModify) FOnModify();
  }

  std::function<void()> FOnModify;
  TColor FColor;
  TColor FTextColor;
  TFontStyles FFontStyles;
};

class TCustomTab {
public:
  TCustomTab(const TDrawingOptions& ANormal, const TDrawingOptions& AActive);
  TCustomTab(const TCustomTab&) = delete;
  TCustomTab& operator=(const TCustomTab&) = delete;

  TDrawingOptions& NormalDrawingOptions() { return FNormalDrawingOptions; }
  TDrawingOptions& ActiveDrawingOptions() { return FActiveDrawingOptions; }
  // The caption, followed by " *" when the tab is marked.
  std::string Caption() const { return FIsMarked ? FCaption + " *" : FCaption; }
  void SetCaption(const std::string& AValue);
  bool IsSelectable() const { return FIsSelectable; }
  void SetIsSelectable(bool AValue);
  bool IsMarked() const { return FIsMarked; }
  void SetIsMarked(bool AValue);
  bool IsVisible() const { return FIsVisible; }
  void SetIsVisible(bool AValue);
  // Told of every change of the tab or of its options.
  void SetOnModify(std::function<void()> AHandler) { FOnModify = std::move(AHandler); }

private:
  void Changed() {
    if (FOnModify) FOnModify();
  }

  TDrawingOptions FNormalDrawingOptions;
  TDrawingOptions FActiveDrawingOptions;
  std::string FCaption;
  bool FIsSelectable = true;
  std::function<void()> FOnModify;
  bool FIsMarked = false;
  bool FIsVisible = true;
};

struct TFloatPoint {
  double X = 0.0;
  double Y = 0.0;
};
using TPointArray = std::vector<TFloatPoint>;

// The outer and inner outline of one tab (six points, five for a tab without
// a notch), and the horizontal gap between neighbouring slanted edges.
struct TTabOutline {
  TPointArray Outer;
  TPointArray Inner;
  double DistanceBetweenTabs = 0.0;
};
TTabOutline ComputeTabOutline(double AX, double ATH, double AW, double AMid, double ABottom, bool ANotch,
                              int ATabSpacing);
// The width a caption of this bold width takes: the larger of w + 20 and 1.25 w (rounded half to even).
int CustomTabWidth(int ABoldTextWidth);
// The point lies inside the polygon (even-odd rule).
bool PolygonContains(const TPointArray& APolygon, double AX, double AY);

// What a drawing needs of the font: text widths (plain or bold) and the text height.
struct TCustomTabsMeasure {
  std::function<int(const std::string& AText, bool ABold)> Width;
  std::function<int(const std::string& AText)> Height;
};

// One tab as drawn.
struct TCustomTabDrawing {
  int Index = -1;
  TTabOutline Outline;
  std::string Caption;
  const TDrawingOptions* Options = nullptr;
  bool Active = false;
  // Gloss from the top (true) or from the bottom: the active and the
  // highlighted selectable tab shine from the top.
  bool GlossFromTop = false;
};

struct TCustomTabLayout {
  // The caption in front of the tabs; empty width without one.
  double CaptionLeft = 0.0;
  int CaptionWidth = 0;
  std::vector<TCustomTabDrawing> Tabs;  // the visible tabs, in order
  int PenWidth = 0;
  double Bottom = 0.0;  // where the outlines end (the gradients run to Bottom + PenWidth)
};

class TCustomTabStrip {
public:
  // Asked before the user changes the active tab: true lets it change.
  using TNotifyEventWithVeto = std::function<bool(int ANewActiveTabIndex)>;

  TCustomTabStrip();
  ~TCustomTabStrip();

  int AddTab(const std::string& ACaption);
  // Both of the new tab's looks get the fill colour.
  int AddTab(const std::string& ACaption, TColor AColor);
  // A tab without caption that cannot be chosen.
  int AddSeparatorTab(TColor AColor);
  int AddSeparatorTab() { return AddSeparatorTab(FDefaultSeparatorColor); }
  // The active and highlighted indexes stay as they are.
  void ClearTabs();
  // EArgumentOutOfRangeException outside 0 .. TabsCount - 1.
  TCustomTab& GetCustomTab(int AIndex) const;
  int TabsCount() const { return static_cast<int>(FTabs.size()); }

  int ActiveTabIndex() const { return FActiveTabIndex; }
  // A valid, selectable index other than the active one becomes active (the
  // highlight goes); anything else changes nothing, so -1 never comes back.
  void SelectTab(int AIndex);
  void SetActiveTabIndex(int AIndex) { SelectTab(AIndex); }
  int HighlightedTabIndex() const { return FHighlightedTabIndex; }
  void SetHighlightedTabIndex(int AIndex);

  // The user's click: the selectable tab under the point other than the active
  // one becomes active unless the veto handler says no.
  void Click(double AX, double AY);
  // The tab under the point is highlighted; off every tab, the active one.
  void MouseMove(double AX, double AY);
  void MouseLeave() { SetHighlightedTabIndex(FActiveTabIndex); }
  // The tab whose region of the last drawing holds the point, -1 for none.
  int TabAtPos(double AX, double AY) const;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue);
  int TabSpacing() const { return FTabSpacing; }
  void SetTabSpacing(int AValue);
  int SeparatorWidth() const { return FSeparatorWidth; }
  void SetSeparatorWidth(int AValue);
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor AValue);
  TColor DefaultSeparatorColor() const { return FDefaultSeparatorColor; }
  void SetDefaultSeparatorColor(TColor AValue) { FDefaultSeparatorColor = AValue; }
  TDrawingOptions& DefaultNormalDrawingOptions() { return FDefaultNormalDrawingOptions; }
  TDrawingOptions& DefaultActiveDrawingOptions() { return FDefaultActiveDrawingOptions; }
  void SetOnBeforeUserTabChange(TNotifyEventWithVeto AHandler) { FOnBeforeUserTabChange = std::move(AHandler); }
  // Told whenever the picture must be drawn anew.
  void SetOnRebuild(std::function<void()> AHandler) { FOnRebuild = std::move(AHandler); }

  // The geometry of a drawing at this height; the regions for hit tests are
  // those of the last layout (a hidden tab has none).
  TCustomTabLayout Layout(int AHeight, const TCustomTabsMeasure& AMeasure);
  // One line per tab, "<position>\t<caption>": the middle of its region's
  // bounds (rounded down), 0 without a region.
  std::string TabsAndPositionsAsText() const;

private:
  void Rebuild() {
    if (FOnRebuild) FOnRebuild();
  }

  std::vector<std::unique_ptr<TCustomTab>> FTabs;
  std::vector<TPointArray> FTabRegions;  // by tab index
  int FActiveTabIndex = -1;
  int FHighlightedTabIndex = -1;
  TDrawingOptions FDefaultNormalDrawingOptions{clBtnFace, clBtnText, {}};
  TDrawingOptions FDefaultActiveDrawingOptions{clHighlight, clHighlightText, TFontStyles{TFontStyle::fsBold}};
  TColor FDefaultSeparatorColor = 0;
  TColor FBackgroundColor = clBtnFace;
  int FTabSpacing = 2;
  int FSeparatorWidth = 0;
  std::string FCaption;
  TNotifyEventWithVeto FOnBeforeUserTabChange;
  std::function<void()> FOnRebuild;
};

}  // namespace qvx
