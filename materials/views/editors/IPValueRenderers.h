// The value renderers of the property trees, one per kind of intrinsic
// property: texts (large texts word-wrapped, captions with their owner's name,
// formatted texts with their markup, passwords masked), integers and doubles
// (right-aligned, doubles in the presentation unit with its symbol),
// Booleans (a check-box image), enumerations and object references (with a
// drop-down arrow), colours (a swatch and "RGB r, g, b") and everything else
// as "N/A". initializeMaterialViews registers them in this order:
// large text, text, double, integer, Boolean, enumeration, object, N/A,
// colour, caption, formatted text.
#pragma once

#include "ui/explorer/IPValueRenderer.h"

namespace qvx {

// The check-box images of the Boolean renderer: list "VT_XP" of 13 x 13
// images; the canvas draws the tiles below.
const TTreeImageList& CheckImageList();
inline constexpr int kCheckUncheckedNormal = 9;
inline constexpr int kCheckUncheckedDisabled = 12;
inline constexpr int kCheckCheckedNormal = 13;
inline constexpr int kCheckCheckedDisabled = 16;
inline constexpr int kCheckMixedNormal = 17;
inline constexpr int kCheckMixedDisabled = 20;

#define QVX_IP_VALUE_RENDERER(Name)                                                         \
public:                                                                                     \
  static const TIPValueRendererClass& StaticClassType();                                    \
  const TIPValueRendererClass& RendererClass() const override { return StaticClassType(); } \
                                                                                            \
private:

class TIPVRendererText : public TIPValueRenderer {
  QVX_IP_VALUE_RENDERER(TIPVRendererText)
public:
  // The text, or the substitute as a string; a password masked unless shown.
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const TValue& AValue) override;
};

class TIPVRendererLargeText : public TIPVRendererText {
  QVX_IP_VALUE_RENDERER(TIPVRendererLargeText)
public:
  double GetRowHeightScaleFactor() const override { return 2.0; }
  void DrawValueText(const std::string& AText, ITreeCanvas& ACanvas, const TRect& ARect,
                     TRenderingFlags AFlags) override;
};

class TIPVRendererCaptionAndName : public TIPVRendererText {
  QVX_IP_VALUE_RENDERER(TIPVRendererCaptionAndName)
public:
  // "caption [name]" unless the caption is the owner's name.
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const TValue& AValue) override;
};

class TIPVFormattedText : public TIPVRendererText {
  QVX_IP_VALUE_RENDERER(TIPVFormattedText)
protected:
  void PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                        ITreeCanvas& ACanvas, TRect& ARect, TRenderingFlags& AFlags, const TValue& AValue) override;
};

class TIPVRendererInteger : public TIPValueRenderer {
  QVX_IP_VALUE_RENDERER(TIPVRendererInteger)
public:
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const TValue& AValue) override;

protected:
  void PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                        ITreeCanvas& ACanvas, TRect& ARect, TRenderingFlags& AFlags, const TValue& AValue) override;
};

class TIPVRendererDouble : public TIPValueRenderer {
  QVX_IP_VALUE_RENDERER(TIPVRendererDouble)
public:
  // The number with the property's accurate digits (4 without), in the
  // presentation unit for a double with unit and a system of units.
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const TValue& AValue) override;
  // The translated symbol of the presentation unit; empty without a unit.
  static std::string UnitText(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits);
  virtual bool ShowsUnit(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, TRenderingFlags AFlags);

protected:
  void PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                        ITreeCanvas& ACanvas, TRect& ARect, TRenderingFlags& AFlags, const TValue& AValue) override;
  void DrawDecoration(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const std::string& AText,
                      ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags AFlags, const TValue& AValue) override;
};

class TIPVRendererBool : public TIPValueRenderer {
  QVX_IP_VALUE_RENDERER(TIPVRendererBool)
public:
  // Translated "True" or "False".
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const TValue& AValue) override;
  // The tile of the check image for the value and flags.
  static int CheckImageIndex(bool AChecked, TRenderingFlags AFlags);

protected:
  void PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                        ITreeCanvas& ACanvas, TRect& ARect, TRenderingFlags& AFlags, const TValue& AValue) override;
  void DrawDecoration(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const std::string& AText,
                      ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags AFlags, const TValue& AValue) override;
};

class TIPVRendererEnum : public TIPValueRenderer {
  QVX_IP_VALUE_RENDERER(TIPVRendererEnum)
public:
  // The translated caption of the value (or of an ordinal substitute); another substitute as it stands.
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const TValue& AValue) override;

protected:
  void PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                        ITreeCanvas& ACanvas, TRect& ARect, TRenderingFlags& AFlags, const TValue& AValue) override;
  // The drop-down arrow at the right, unless the cell is under 32 pixels wide.
  void DrawDecoration(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const std::string& AText,
                      ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags AFlags, const TValue& AValue) override;
};

class TIPVRendererObject : public TIPVRendererEnum {
  QVX_IP_VALUE_RENDERER(TIPVRendererObject)
public:
  // The referenced object's caption for renderers; empty for none.
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const TValue& AValue) override;
};

class TIPVRendererColor : public TIPValueRenderer {
  QVX_IP_VALUE_RENDERER(TIPVRendererColor)
public:
  // "RGB r, g, b".
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const TValue& AValue) override;
  void DrawValueText(const std::string&, ITreeCanvas&, const TRect&, TRenderingFlags) override {}

protected:
  void DrawDecoration(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const std::string& AText,
                      ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags AFlags, const TValue& AValue) override;
};

// Every property without a nearer renderer (tables, lists, blobs, ...).
class TIPVRendererNA : public TIPValueRenderer {
  QVX_IP_VALUE_RENDERER(TIPVRendererNA)
public:
  // Translated "N/A".
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const TValue& AValue) override;
};

#undef QVX_IP_VALUE_RENDERER

// Registers the renderers in their order; unregisters them.
void RegisterIPValueRenderers();
void UnregisterIPValueRenderers();

}  // namespace qvx
