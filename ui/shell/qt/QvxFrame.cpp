/*
 * Moves a frame between parents while keeping its fonts and pixel scale consistent. SetParent
 * first carries the frame's font over to its children, then compares the form it left with the
 * form it reached and hands a change of resolution to ChangeScale. FPreviousParentPPI remembers
 * the resolution between placements, so ChangeScale gets a relative factor.
 */
#include "ui/shell/qt/QvxFrame.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace qvx {

namespace qvx_frame_detail {

// A font's size in its own unit (pixels when set in pixels, else points).
double fontSize(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

// Writes the size in the unit fontSize reads it in. The floor of 1 is there because Qt rejects
// font sizes of zero or below.
void setFontSize(QFont& font, double size) {
  if (font.pixelSize() > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  else font.setPointSizeF(std::max(1.0, size));
}

// Multiplies as double, so a large value cannot overflow int before the division: 11 * 1250 / 1000
// = 13.75 gives 14.
int scaled(int value, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace qvx_frame_detail

using namespace qvx_frame_detail;

// The walk starts at the parent, so a dialog owned by another window yields that window, not
// itself.
QWidget* NearestForm(const QWidget* AWidget) {
  if (!AWidget) return nullptr;
  for (QWidget* p = AWidget->parentWidget(); p; p = p->parentWidget())
    if (p->isWindow()) return p;
  return nullptr;
}

TfrQvxFrame::TfrQvxFrame(QWidget* AParent) : QFrame(AParent) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  // setFont marks the font as the frame's own (WA_SetFont), which SetParent checks before taking
  // over a parent's font.
  setFont(font);
  resize(320, 240);
}

TfrQvxFrame::~TfrQvxFrame() = default;

int TfrQvxFrame::ScreenPixelsPerInch(const QWidget* AForm) const {
  const QScreen* screen = AForm ? AForm->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

void TfrQvxFrame::SetParent(QWidget* AParent) {
  // The old form and font must be read before setParent, which changes the first and can change an
  // inherited font.
  QWidget* const f0 = NearestForm(this);
  const QString oldName = font().family();
  const double oldSize = fontSize(font());
  const bool ownFont = testAttribute(Qt::WA_SetFont);

  // Qt hides a widget that changes parents; a frame stays visible unless it was hidden on purpose.
  const bool hiddenOnPurpose = testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden);
  setParent(AParent);
  if (AParent) {
    // A frame that takes its parent's font gets it explicitly, so that its
    // children can be compared with it below.
    if (!ownFont) setFont(AParent->font());
    const double newSize = fontSize(font());
    for (QObject* child : children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (!w || !w->testAttribute(Qt::WA_SetFont)) continue;
      QFont f = w->font();
      if (f.family() == oldName) f.setFamily(font().family());
      // When the frame goes from 11 to 22 pixels, a child's 8 becomes 16.
      if (oldSize > 0) setFontSize(f, fontSize(f) * newSize / oldSize);
      w->setFont(f);
    }
    if (!hiddenOnPurpose) show();
  }

  QWidget* const f1 = NearestForm(this);
  // A move within one form changes no scale.
  if (f1 && f1 != f0) {
    const int ppi = ScreenPixelsPerInch(f1);
    // A first placement at 144 pixels per inch gives 1.5, passed on as 1500 / 1000; going on to a
    // form at 96 gives 667 / 1000.
    const double factor = FPreviousParentPPI <= 0 ? ppi / 96.0 : static_cast<double>(ppi) / FPreviousParentPPI;
    const int numerator = static_cast<int>(std::lround(factor * 1000));
    if (numerator != 1000) ChangeScale(numerator, 1000);
    FPreviousParentPPI = ppi;
  } else if (!f1) {
    FPreviousParentPPI = 0;
  }
}

void TfrQvxFrame::ChangeScale(int ANumerator, int ADenominator) {
  if (ADenominator == 0 || ANumerator == ADenominator) return;
  auto scaleFont = [&](QWidget* w) {
    // A widget without a font of its own inherits the scaled one, so scaling it here would apply
    // the factor twice.
    if (!w->testAttribute(Qt::WA_SetFont)) return;
    QFont f = w->font();
    setFontSize(f, fontSize(f) * ANumerator / ADenominator);
    w->setFont(f);
  };
  // The search covers all descendants; each geometry is relative to its own parent, so every level
  // takes the same factor.
  for (QWidget* w : findChildren<QWidget*>()) {
    const QRect g = w->geometry();
    w->setGeometry(scaled(g.x(), ANumerator, ADenominator), scaled(g.y(), ANumerator, ADenominator),
                   scaled(g.width(), ANumerator, ADenominator), scaled(g.height(), ANumerator, ADenominator));
    scaleFont(w);
  }
  scaleFont(this);
  resize(scaled(width(), ANumerator, ADenominator), scaled(height(), ANumerator, ADenominator));
}

}  // namespace qvx
