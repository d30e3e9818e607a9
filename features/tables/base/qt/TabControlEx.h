// A tab bar whose tab texts may hold formatted-text codes (superscripts,
// subscripts, Greek letters): when owner-drawn plain tabs sit at the top, a
// proxy style paints each label as formatted text, centred, over the style's
// own tab shapes (hover highlight included). Other shapes, or a control whose
// styled drawing is switched off, paint as the plain tab bar.
//
// The helper tracks the tab under the mouse (HotTabIndex) and repaints the
// areas of the tab the mouse left and the one it entered, once each.
#pragma once

#include <QRect>
#include <QTabBar>

#include <memory>

class QProxyStyle;

namespace qvx {

class TTabControlEx;

class TCustomTabControlHelper {
public:
  explicit TCustomTabControlHelper(TTabControlEx& AOwner) : FOwner(AOwner) {}
  TTabControlEx& Owner() const { return FOwner; }
  // -1 for none.
  int HotTabIndex() const { return FHotTabIndex; }
  const QRect& HotTabRect() const { return FHotTabRect; }
  // Owner-drawn, styled drawing on, plain tabs at the top.
  bool ThemedOwnerDraw() const;
  // The tab under the point (client coordinates) becomes the hot one; the old
  // and the new tab's areas are repainted.
  void UpdateHotTabIndex(const QPoint& APoint);
  // The tab areas repainted for hot-tab changes so far.
  int Invalidations() const { return FInvalidations; }

  // The mouse events of the owner.
  void MouseMoved(const QPoint& APoint);
  void MouseEntered(const QPoint& APoint) { UpdateHotTabIndex(APoint); }
  void MouseLeft();

private:
  void Invalidate(const QRect& ARect);

  TTabControlEx& FOwner;
  int FHotTabIndex = -1;
  QRect FHotTabRect;
  int FInvalidations = 0;
};

class TTabControlEx : public QTabBar {
public:
  explicit TTabControlEx(QWidget* AParent);
  ~TTabControlEx() override;

  TCustomTabControlHelper& OwnerDrawHelper() { return *FHelper; }
  // Tab texts are drawn by the control (as formatted text); off: plain texts.
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool AValue);
  // The desktop style's drawing of the tabs; off: the plain tab bar's drawing.
  bool StyleServicesEnabled() const { return FStyleServicesEnabled; }
  void SetStyleServicesEnabled(bool AValue);
  // Labels painted as formatted text so far (for tests of which painting ran).
  int FormattedLabelsPainted() const { return FFormattedLabels; }
  void NoteFormattedLabel() { ++FFormattedLabels; }
  // The smallest height of a tab in pixels.
  void SetTabHeight(int AValue) { FTabHeight = AValue; }

protected:
  QSize tabSizeHint(int AIndex) const override;
  bool event(QEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;

private:
  std::unique_ptr<TCustomTabControlHelper> FHelper;
  QProxyStyle* FStyle = nullptr;  // owned by the control
  bool FOwnerDraw = false;
  bool FStyleServicesEnabled = true;
  int FFormattedLabels = 0;
  int FTabHeight = 0;
};

}  // namespace qvx
