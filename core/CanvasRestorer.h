// The drawing-surface state that code changes while it draws (pen, brush, font),
// and a restorer that records it and puts it back.
//
// ICanvas is the small drawing-surface interface the core knows; the user
// interface implements it over its painter.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Enum.h"

namespace qvx {

// A colour as 0x00BBGGRR.
using TColor = std::int32_t;

// clang-format off
#define QVX_PEN_STYLE(X) \
  X(psSolid) X(psDash) X(psDot) X(psDashDot) X(psDashDotDot) X(psClear) X(psInsideFrame) X(psUserStyle) X(psAlternate)
// clang-format on
QVX_ENUM(TPenStyle, std::uint8_t, QVX_PEN_STYLE)

// clang-format off
#define QVX_PEN_MODE(X)                                                                                    \
  X(pmBlack) X(pmWhite) X(pmNop) X(pmNot) X(pmCopy) X(pmNotCopy) X(pmMergePenNot) X(pmMaskPenNot)           \
  X(pmMergeNotPen) X(pmMaskNotPen) X(pmMerge) X(pmNotMerge) X(pmMask) X(pmNotMask) X(pmXor) X(pmNotXor)
// clang-format on
QVX_ENUM(TPenMode, std::uint8_t, QVX_PEN_MODE)

// clang-format off
#define QVX_BRUSH_STYLE(X) \
  X(bsSolid) X(bsClear) X(bsHorizontal) X(bsVertical) X(bsFDiagonal) X(bsBDiagonal) X(bsCross) X(bsDiagCross)
// clang-format on
QVX_ENUM(TBrushStyle, std::uint8_t, QVX_BRUSH_STYLE)

// How a text lies against its anchor point, across and up.
// clang-format off
#define QVX_ALIGNMENT(X) X(taLeftJustify) X(taRightJustify) X(taCenter)
// clang-format on
QVX_ENUM(TAlignment, std::uint8_t, QVX_ALIGNMENT)
// clang-format off
#define QVX_VERTICAL_ALIGNMENT(X) X(taAlignTop) X(taAlignBottom) X(taVerticalCenter)
// clang-format on
QVX_ENUM(TVerticalAlignment, std::uint8_t, QVX_VERTICAL_ALIGNMENT)

// clang-format off
#define QVX_FONT_STYLE(X) X(fsBold) X(fsItalic) X(fsUnderline) X(fsStrikeOut)
// clang-format on
QVX_ENUM(TFontStyle, std::uint8_t, QVX_FONT_STYLE)
using TFontStyles = EnumSet<TFontStyle>;

// A drawing surface's pen, brush and font settings.
class ICanvas {
public:
  virtual ~ICanvas() = default;

  virtual TColor GetPenColor() const = 0;
  virtual void SetPenColor(TColor value) = 0;
  virtual int GetPenWidth() const = 0;
  virtual void SetPenWidth(int value) = 0;
  virtual TPenStyle GetPenStyle() const = 0;
  virtual void SetPenStyle(TPenStyle value) = 0;
  virtual TPenMode GetPenMode() const = 0;
  virtual void SetPenMode(TPenMode value) = 0;

  virtual TColor GetBrushColor() const = 0;
  virtual void SetBrushColor(TColor value) = 0;
  virtual TBrushStyle GetBrushStyle() const = 0;
  virtual void SetBrushStyle(TBrushStyle value) = 0;

  virtual TColor GetFontColor() const = 0;
  virtual void SetFontColor(TColor value) = 0;
  // Size in points.
  virtual int GetFontSize() const = 0;
  virtual void SetFontSize(int value) = 0;
  virtual TFontStyles GetFontStyle() const = 0;
  virtual void SetFontStyle(TFontStyles value) = 0;
  virtual std::string GetFontName() const = 0;
  virtual void SetFontName(const std::string& value) = 0;
};

// A canvas and the values of its pen, brush and font at the time of Save.
struct TCanvasRestorer {
  ICanvas* Canvas = nullptr;
  TColor PenColor = 0;
  int PenWidth = 0;
  TPenStyle PenStyle = TPenStyle::psSolid;
  TPenMode PenMode = TPenMode::pmBlack;
  TColor BrushColor = 0;
  TBrushStyle BrushStyle = TBrushStyle::bsSolid;
  TColor FontColor = 0;
  int FontSize = 0;
  TFontStyles FontStyle;
  std::string FontName;

  // Records the canvas and its values.
  void Save(ICanvas& canvas);
  // Sets the recorded values back, in the order pen colour, width, style, mode,
  // brush colour, style, font colour, size, style, name. Nothing happens before a Save.
  void Restore() const;
};

// Marks an object that restores a canvas when it goes.
class ICanvasRestorer {
public:
  virtual ~ICanvasRestorer() = default;
};

// Saves the canvas when made and restores it when destroyed. The canvas must outlive it.
class TCanvasRestorerObject : public ICanvasRestorer {
public:
  explicit TCanvasRestorerObject(ICanvas& canvas) { FRestorer.Save(canvas); }
  TCanvasRestorerObject(const TCanvasRestorerObject&) = delete;
  TCanvasRestorerObject& operator=(const TCanvasRestorerObject&) = delete;
  // Restores; a failure of the canvas while restoring cannot leave the destructor.
  ~TCanvasRestorerObject() override;

private:
  TCanvasRestorer FRestorer;
};

}  // namespace qvx
