// Value renderers: each draws the value of one kind of intrinsic property into
// a cell rectangle of a tree and gives the value as text. The trees ask the
// registry for the renderer class nearest to the property's class, make a
// renderer, draw the cell and free it.
//
// A renderer class is a class object (TIPValueRendererClass) naming the
// property class it serves and making renderers:
//
//   class TMyRenderer : public TIPValueRenderer {
//   public:
//     static const TIPValueRendererClass& StaticClassType();   // a TIPValueRendererClassOf<TMyRenderer>
//     const TIPValueRendererClass& RendererClass() const override { return StaticClassType(); }
//     std::string GetTextFromIP(...) override;
//   };
//   TIPValueRenderersRegistry::RegisterAssociationClass(&TMyRenderer::StaticClassType());
//
// A caller may hand a substitute value (the value of another material) to be
// drawn instead of the property's own: the cell's background then says whether
// it differs from the property's value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Associations.h"
#include "core/ClassesTypes.h"
#include "objects/DynamicValue.h"
#include "runtime/Enum.h"
#include "ui/explorer/TreeCanvas.h"

namespace qvx {

class TQvxIntrinsicProperty;
class TQvxIntrinsicPropertyClass;
class TSystemOfUnits;
class TIPValueRenderer;

#define QVX_RENDERING_FLAG(X) \
  X(rfTextLeft)               \
  X(rfTextRight)              \
  X(rfTextCenter) X(rfDisabled) X(rfHighLighted) X(rfTextFormatted) X(rfMixed) X(rfNoUnit) X(rfAlwaysEnabled)
QVX_ENUM(TRenderingFlag, std::uint8_t, QVX_RENDERING_FLAG)
#undef QVX_RENDERING_FLAG
using enum TRenderingFlag;
using TRenderingFlags = EnumSet<TRenderingFlag>;

// The renderer classes by the property class they serve: the nearest ancestor
// of a property's class wins, a tie goes to the class registered first.
class TIPValueRenderersRegistry : public TOOARClass<TIPValueRenderersRegistry, const TQvxIntrinsicProperty*> {
public:
  // A new renderer of the best class, the caller's; Exception "No proper
  // renderer found for %s" (the property's class name) when none serves it.
  static std::unique_ptr<TIPValueRenderer> CreateIPRendererFor(const TQvxIntrinsicProperty* AIP);
};

// The class object of a renderer class: its name, the property class it
// serves, and how it makes its renderers.
class TIPValueRendererClass : public TIPValueRenderersRegistry::TAssociationClass {
public:
  TIPValueRendererClass(std::string AName, const ClassInfo* AParent, const TQvxIntrinsicPropertyClass& AServes)
      : TAssociationClass(std::move(AName), AParent), FServes(AServes) {}
  // The number of parent steps from the property's class to the served class; -1 when it does not derive from it.
  int GetSupportLevel(const TQvxIntrinsicProperty* AIP) const override;
  const TQvxIntrinsicPropertyClass& SupportedIPClass() const { return FServes; }
  virtual std::unique_ptr<TIPValueRenderer> Create() const = 0;

private:
  const TQvxIntrinsicPropertyClass& FServes;
};

template <class R>
class TIPValueRendererClassOf : public TIPValueRendererClass {
public:
  using TIPValueRendererClass::TIPValueRendererClass;
  std::unique_ptr<TIPValueRenderer> Create() const override { return std::make_unique<R>(); }
};

class TIPValueRenderer {
public:
  virtual ~TIPValueRenderer() = default;
  virtual const TIPValueRendererClass& RendererClass() const = 0;

  // Draws the cell: the canvas's pen, brush and font are restored afterwards.
  // ASystemOfUnits may be null (values in their stored unit, no unit symbol).
  // A substitute value that differs from the property's value (within 1e-10)
  // is drawn on a framed light-blue ground, an equal one on a plain lighter
  // ground; one of another kind than the property's raises "Type mismatch
  // between IP values".
  void RenderIPToCanvas(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, ITreeCanvas& ACanvas,
                        const TRect& ARect, TRenderingFlags AFlags, const TValue& AValueToUseInsteadOfIPValue = {});
  std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits) {
    return GetTextFromIP(AIP, ASystemOfUnits, TValue());
  }
  virtual std::string GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits,
                                    const TValue& AValueToUseInsteadOfIPValue) = 0;
  // What a caller multiplies its row height by for this property.
  virtual double GetRowHeightScaleFactor() const { return 1.0; }

  // The rectangle's text centred vertically by the height of "Wg", 4 pixels in
  // from the side of the alignment; grey when disabled, bold when highlighted.
  virtual void DrawValueText(const std::string& AText, ITreeCanvas& ACanvas, const TRect& ARect,
                             TRenderingFlags AFlags);
  // The text at the left of the rectangle, or right-aligned 5 pixels in with rfTextRight.
  static void DrawAlignedText(ITreeCanvas& ACanvas, const TRect& ARect, const std::string& AText,
                              TRenderingFlags AFlags);
  // Grey 0xA0A0A0 when disabled, black otherwise.
  static TColor TextColorOf(TRenderingFlags AFlags);

protected:
  // Adds rfDisabled for a read-only property (unless rfAlwaysEnabled) and takes the text.
  virtual void PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                                ITreeCanvas& ACanvas, TRect& ARect, TRenderingFlags& AFlags, const TValue& AValue);
  virtual void DrawDecoration(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const std::string& AText,
                              ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags AFlags, const TValue& AValue) {}
};

}  // namespace qvx
