// A label whose caption is drawn with the program's text markup (Greek letters,
// superscripts and subscripts, "&" accelerators underlined), or plainly when its
// formatting is suppressed or the hidden toggle FORMAT_DISABLED shows markup raw.
#pragma once

#include <QLabel>

#include <cstdint>
#include <string>

#include "runtime/Enum.h"

class QPainter;

namespace qvx {

class TCanvas;

#define QVX_FONT_RENDER_MODE(X) X(fmDefault) X(fmAntiAliased) X(fmNonAntiAliased)
QVX_ENUM(TFontRenderMode, std::uint8_t, QVX_FONT_RENDER_MODE)
#undef QVX_FONT_RENDER_MODE
using enum TFontRenderMode;

class TQvxLabel : public QLabel {
public:
  explicit TQvxLabel(QWidget* AParent = nullptr);
  TQvxLabel(const QString& ACaption, QWidget* AParent = nullptr);

  // The caption with its markup (what QLabel::text() holds).
  std::string Caption() const { return text().toStdString(); }
  void SetCaption(const std::string& ACaption) { setText(QString::fromStdString(ACaption)); }

  // Plain painting by the label itself, for captions without markup.
  bool SuppressFormatting() const { return FSuppressFormatting; }
  void SetSuppressFormatting(bool AValue);
  TFontRenderMode FontRenderMode() const { return FFontRenderMode; }
  void SetFontRenderMode(TFontRenderMode AValue);
  // "&" marks the next character as the accelerator (underlined); "&&" is one "&".
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool AValue);

  // The caption's size: its formatted width + 2 and twice the line height + 2.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent* AEvent) override;

private:
  void prepareCanvas(TCanvas& ACanvas, const QColor& AColor) const;
  void drawCaption(QPainter& APainter, int ADx, int ADy, const QColor& AColor) const;

  TFontRenderMode FFontRenderMode = fmDefault;
  bool FSuppressFormatting = false;
  bool FShowAccelChar = true;
};

}  // namespace qvx
