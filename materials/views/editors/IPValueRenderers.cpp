/*
 * Turns intrinsic property values into cell text and decoration for the property trees. Each
 * renderer class has one static descriptor naming its parent renderer and the property class it
 * serves, and registration hands these descriptors to TIPValueRenderersRegistry. GetTextFromIP
 * produces the text, PrepareRendering adjusts text, rectangle and flags through references, and
 * DrawValueText and DrawDecoration paint the result on the canvas. Most renderers let a passed
 * TValue stand in for the property's own value when its kind suits them. Property types are tested
 * with dynamic_cast, so a null or foreign property leads to a fallback instead of a failure.
 */
#include "materials/views/editors/IPValueRenderers.h"

#include <algorithm>
#include <cmath>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

namespace ip_value_renderers_detail {

// The local static gives each renderer type R a single descriptor, built on the first call and
// returned by address-stable reference afterwards. The registry can therefore be given pointers to
// it, and AName, AParent and AServes matter only on that first call. A parent's StaticClassType()
// is evaluated as an argument, so the parent descriptor is complete before the child's is built.
template <class R>
const TIPValueRendererClass& rendererClass(const char* AName, const ClassInfo* AParent,
                                           const TQvxIntrinsicPropertyClass& AServes) {
  static const TIPValueRendererClassOf<R> info(AName, AParent, AServes);
  return info;
}

// Integers widen, so 3 becomes 3.0. Every other kind, a numeric string or an empty value included,
// falls back to AOwn; strings are not parsed.
double substituteAsDouble(const TValue& AValue, double AOwn) {
  switch (AValue.Kind()) {
    case tvkDouble: return AValue.AsDouble();
    case tvkInteger: return static_cast<double>(AValue.AsInteger());
    default: return AOwn;
  }
}

// Booleans come out as untranslated words here, unlike in TIPVRendererBool. A kind without a case,
// such as an empty value, gives an empty string.
std::string substituteAsString(const TValue& AValue) {
  switch (AValue.Kind()) {
    case tvkString: return AValue.AsString();
    case tvkInteger: return std::to_string(AValue.AsInteger());
    case tvkBoolean: return AValue.AsBoolean() ? "True" : "False";
    case tvkDouble: return FloatToTextDefault(AValue.AsDouble());
    default: return std::string();
  }
}

// Text, integer and enumeration flags: one horizontal alignment only.
void alignOnly(TRenderingFlags& AFlags, TRenderingFlag AAlignment) {
  // All three flags are cleared first, so that an alignment set earlier cannot remain beside the
  // new one.
  AFlags.Exclude(rfTextLeft);
  AFlags.Exclude(rfTextRight);
  AFlags.Exclude(rfTextCenter);
  AFlags.Include(AAlignment);
}

// Centres one line of text vertically. The height is measured on a fixed sample with a tall letter
// and a descender, so the position does not shift with the text being drawn. Halves round to the
// even number in the default rounding mode: 7 spare pixels give 3.5 and an offset of 4, while 5
// give 2.5 and an offset of 2.
int textTop(ITreeCanvas& ACanvas, const TRect& ARect) {
  return ARect.Top +
         static_cast<int>(std::nearbyint((ARect.Bottom - ARect.Top - ACanvas.FormattedTextHeight("Wg", false)) / 2.0));
}

}  // namespace ip_value_renderers_detail

namespace vrd = ip_value_renderers_detail;

const TTreeImageList& CheckImageList() {
  static const TTreeImageList list{"VT_XP", 13, 13};
  return list;
}

// ---- texts

const TIPValueRendererClass& TIPVRendererText::StaticClassType() {
  return vrd::rendererClass<TIPVRendererText>("TIPVRendererText", nullptr, TIPText::StaticClassType());
}

// A non-empty substitute takes precedence over the property's own text. With neither a substitute
// nor a text property the result is empty.
std::string TIPVRendererText::GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits*, const TValue& AValue) {
  std::string text;
  if (!AValue.IsEmpty()) text = vrd::substituteAsString(AValue);
  else if (auto* property = dynamic_cast<TIPText*>(AIP)) text = property->GetValue();
  // The test looks at the property and not at where the text came from, so a substitute for a
  // hidden password is masked as well.
  if (auto* password = dynamic_cast<TIPPassword*>(AIP); password && !password->Shown()) {
    std::size_t characters = 0;
    // Counts characters, not bytes: a two-byte letter followed by a digit is three bytes but gives
    // two asterisks. The loop has no step of its own for pos and ends only because DecodeUtf8At
    // moves it forward.
    for (std::size_t pos = 0; pos < text.size(); ++characters) DecodeUtf8At(text, pos);
    return std::string(characters, '*');
  }
  return text;
}

const TIPValueRendererClass& TIPVRendererLargeText::StaticClassType() {
  return vrd::rendererClass<TIPVRendererLargeText>("TIPVRendererLargeText", &TIPVRendererText::StaticClassType(),
                                                   TIPLargeText::StaticClassType());
}

// Text flagged as formatted goes to the base drawing, because the wrapped path below would not
// interpret markup. Other text is drawn in the flags' colour, without bold, and wrapped inside the
// cell.
void TIPVRendererLargeText::DrawValueText(const std::string& AText, ITreeCanvas& ACanvas, const TRect& ARect,
                                          TRenderingFlags AFlags) {
  if (AFlags.Contains(rfTextFormatted)) {
    TIPValueRenderer::DrawValueText(AText, ACanvas, ARect, AFlags);
    return;
  }
  ACanvas.SetFontColor(TextColorOf(AFlags));
  // The style is read, changed and written back so that styles other than bold are kept.
  TFontStyles style = ACanvas.GetFontStyle();
  style.Exclude(TFontStyle::fsBold);
  ACanvas.SetFontStyle(style);
  // The margins are 5 left, 2 top, 4 right and 4 bottom: a cell from (0, 0) to (100, 40) wraps its
  // text within (5, 2) to (96, 36).
  ACanvas.DrawWrappedText({ARect.Left + 5, ARect.Top + 2, ARect.Right - 4, ARect.Bottom - 4}, AText);
}

const TIPValueRendererClass& TIPVRendererCaptionAndName::StaticClassType() {
  return vrd::rendererClass<TIPVRendererCaptionAndName>(
      "TIPVRendererCaptionAndName", &TIPVRendererText::StaticClassType(), TIPCaption::StaticClassType());
}

// The inherited method supplies the caption, so a substitute is honoured here too, while the name
// always comes from the property. Caption "Density" with owner "rho" gives "Density [rho]"; if
// both are "rho", the result is just "rho".
std::string TIPVRendererCaptionAndName::GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits,
                                                      const TValue& AValue) {
  const std::string caption = TIPVRendererText::GetTextFromIP(AIP, ASystemOfUnits, AValue);
  const std::string name = AIP ? AIP->OwnerName() : std::string();
  return caption == name ? caption : Format("%s [%s]", {caption, name});
}

const TIPValueRendererClass& TIPVFormattedText::StaticClassType() {
  return vrd::rendererClass<TIPVFormattedText>("TIPVFormattedText", &TIPVRendererText::StaticClassType(),
                                               TIPFormattedText::StaticClassType());
}

void TIPVFormattedText::PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                                         ITreeCanvas& ACanvas, TRect& ARect, TRenderingFlags& AFlags,
                                         const TValue& AValue) {
  TIPVRendererText::PrepareRendering(AIP, ASystemOfUnits, AText, ACanvas, ARect, AFlags, AValue);
  // Set after the inherited step and through the reference, so the flag is there for the drawing
  // that follows.
  AFlags.Include(rfTextFormatted);
}

// ---- numbers

const TIPValueRendererClass& TIPVRendererInteger::StaticClassType() {
  return vrd::rendererClass<TIPVRendererInteger>("TIPVRendererInteger", nullptr, TIPInteger::StaticClassType());
}

// Only an integer substitute is used; one of another kind is ignored in favour of the property's
// own value. Without an integer property the text is then empty.
std::string TIPVRendererInteger::GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits*, const TValue& AValue) {
  if (AValue.Kind() == tvkInteger) return std::to_string(AValue.AsInteger());
  auto* property = dynamic_cast<TIPInteger*>(AIP);
  return property ? std::to_string(property->GetValue()) : std::string();
}

void TIPVRendererInteger::PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits,
                                           std::string& AText, ITreeCanvas& ACanvas, TRect& ARect,
                                           TRenderingFlags& AFlags, const TValue& AValue) {
  TIPValueRenderer::PrepareRendering(AIP, ASystemOfUnits, AText, ACanvas, ARect, AFlags, AValue);
  // Comes after the base step, so that right alignment replaces whatever that step left in the
  // flags.
  vrd::alignOnly(AFlags, rfTextRight);
}

const TIPValueRendererClass& TIPVRendererDouble::StaticClassType() {
  return vrd::rendererClass<TIPVRendererDouble>("TIPVRendererDouble", nullptr, TIPDouble::StaticClassType());
}

// A TIPDouble is required even when a substitute is given, since the property also supplies the
// digits and the quantity type; otherwise the text is empty.
std::string TIPVRendererDouble::GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits,
                                              const TValue& AValue) {
  auto* property = dynamic_cast<TIPDouble*>(AIP);
  if (!property) return std::string();
  // The substitute is chosen before the unit conversion, so it must be in the same unit as the
  // stored value. Converting it beforehand would apply the conversion twice.
  double x = vrd::substituteAsDouble(AValue, property->GetValue());
  if (auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(AIP); withUnit && ASystemOfUnits)
    if (const TUnit_Abstract* unit = ASystemOfUnits->GetUnit(withUnit->QuantityType())) x = unit->ToPresentation(x);
  // A digit count of zero or less means that none is set, and the default number of digits is
  // used.
  const int digits = property->NrAccurateDigits();
  return FloatToTextDigits(x, digits >= 1 ? digits : DefaultSignificantDigits);
}

// Returns an empty string when the property has no unit, no system of units is given, or that
// system has no unit for the quantity.
std::string TIPVRendererDouble::UnitText(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits) {
  auto* withUnit = dynamic_cast<TIPDoubleWithUnit*>(AIP);
  if (!withUnit || !ASystemOfUnits) return std::string();
  const TUnit_Abstract* unit = ASystemOfUnits->GetUnit(withUnit->QuantityType());
  return unit ? unit->TranslatedSymbolicPresentationUnit() : std::string();
}

// PrepareRendering and DrawDecoration both ask this method, so room is reserved exactly when a
// symbol is to be drawn. Being virtual, it lets a subclass change both together. A symbol made
// only of spaces counts as none.
bool TIPVRendererDouble::ShowsUnit(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, TRenderingFlags AFlags) {
  if (AFlags.Contains(rfNoUnit)) return false;
  const std::string unit = UnitText(AIP, ASystemOfUnits);
  return unit.find_first_not_of(' ') != std::string::npos;
}

void TIPVRendererDouble::PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits,
                                          std::string& AText, ITreeCanvas& ACanvas, TRect& ARect,
                                          TRenderingFlags& AFlags, const TValue& AValue) {
  TIPValueRenderer::PrepareRendering(AIP, ASystemOfUnits, AText, ACanvas, ARect, AFlags, AValue);
  // Takes the symbol's width off the right edge so that the right-aligned number ends where the
  // symbol begins. With Right at 200 and a symbol 22 pixels wide including its space, the number
  // ends at 178.
  if (ShowsUnit(AIP, ASystemOfUnits, AFlags))
    ARect.Right -= ACanvas.FormattedTextWidth(" " + UnitText(AIP, ASystemOfUnits), false);
  vrd::alignOnly(AFlags, rfTextRight);
}

void TIPVRendererDouble::DrawDecoration(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, const std::string&,
                                        ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags AFlags,
                                        const TValue&) {
  if (!ShowsUnit(AIP, ASystemOfUnits, AFlags)) return;
  ACanvas.SetFontColor(TextColorOf(AFlags));
  // Expects the rectangle already narrowed by PrepareRendering, since its Right is the symbol's
  // starting point. The string, leading space included, must match the one measured there, or the
  // symbol would not fit the reserved room.
  ACanvas.DrawFormattedText(ARect.Right, vrd::textTop(ACanvas, ARect), " " + UnitText(AIP, ASystemOfUnits), false);
}

// ---- Booleans

const TIPValueRendererClass& TIPVRendererBool::StaticClassType() {
  return vrd::rendererClass<TIPVRendererBool>("TIPVRendererBool", nullptr, TIPBoolean::StaticClassType());
}

// Only a Boolean substitute counts. With neither that nor a Boolean property the answer is the
// word for false.
std::string TIPVRendererBool::GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits*, const TValue& AValue) {
  bool value = false;
  if (AValue.Kind() == tvkBoolean) value = AValue.AsBoolean();
  else if (auto* property = dynamic_cast<TIPBoolean*>(AIP)) value = property->GetValue();
  return TranslateText(value ? "True" : "False");
}

// The mixed state outranks AChecked: a checked value with rfMixed and rfDisabled gives tile 20,
// not 16.
int TIPVRendererBool::CheckImageIndex(bool AChecked, TRenderingFlags AFlags) {
  const bool disabled = AFlags.Contains(rfDisabled);
  if (AFlags.Contains(rfMixed)) return disabled ? kCheckMixedDisabled : kCheckMixedNormal;
  if (AChecked) return disabled ? kCheckCheckedDisabled : kCheckCheckedNormal;
  return disabled ? kCheckUncheckedDisabled : kCheckUncheckedNormal;
}

void TIPVRendererBool::PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                                        ITreeCanvas& ACanvas, TRect& ARect, TRenderingFlags& AFlags,
                                        const TValue& AValue) {
  TIPValueRenderer::PrepareRendering(AIP, ASystemOfUnits, AText, ACanvas, ARect, AFlags, AValue);
  // The image shows the value, so the text is emptied after the base step to keep the word from
  // being drawn beside it. GetTextFromIP still returns the word to direct callers.
  AText.clear();
}

void TIPVRendererBool::DrawDecoration(TQvxIntrinsicProperty* AIP, TSystemOfUnits*, const std::string&,
                                      ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags AFlags,
                                      const TValue& AValue) {
  bool value = false;
  if (AValue.Kind() == tvkBoolean) value = AValue.AsBoolean();
  else if (auto* property = dynamic_cast<TIPBoolean*>(AIP)) value = property->GetValue();
  const TTreeImageList& images = CheckImageList();
  // The whole cell is painted white first, covering any background already drawn there, and the
  // image goes on top.
  ACanvas.SetBrushColor(0xFFFFFF);
  ACanvas.SetBrushStyle(TBrushStyle::bsSolid);
  ACanvas.FillRect(ARect);
  // Centres the 13 x 13 tile; an odd spare pixel goes to the left horizontally but to the bottom
  // vertically. In a cell from (0, 0) to (20, 18) the tile lands at x = (20 - 13 + 1) / 2 = 4 and
  // y = (18 - 13) / 2 = 2.
  ACanvas.DrawImage(images, CheckImageIndex(value, AFlags), (ARect.Left + ARect.Right - images.Width + 1) / 2,
                    (ARect.Top + ARect.Bottom - images.Height) / 2, true);
}

// ---- enumerations and objects

const TIPValueRendererClass& TIPVRendererEnum::StaticClassType() {
  return vrd::rendererClass<TIPVRendererEnum>("TIPVRendererEnum", nullptr, TIPEnumeration::StaticClassType());
}

// An integer substitute is read as an ordinal. If it is out of range, or there is no enumeration
// property, it is shown as digits: 7 among three entries gives "7". Other substitutes are shown
// untranslated.
std::string TIPVRendererEnum::GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits*, const TValue& AValue) {
  auto* property = dynamic_cast<TIPEnumeration*>(AIP);
  if (AValue.IsEmpty()) return property ? TranslateText(property->ValueCaption()) : std::string();
  if (AValue.Kind() == tvkInteger && property) {
    const std::int64_t index = AValue.AsInteger();
    // The range is checked on the 64-bit value before the cast to int, so a huge number cannot
    // wrap round to a valid ordinal.
    if (index >= 0 && index < property->EnumerationCount())
      return TranslateText(property->EnumerationStringCaption(static_cast<int>(index)));
  }
  return vrd::substituteAsString(AValue);
}

void TIPVRendererEnum::PrepareRendering(TQvxIntrinsicProperty* AIP, TSystemOfUnits* ASystemOfUnits, std::string& AText,
                                        ITreeCanvas& ACanvas, TRect& ARect, TRenderingFlags& AFlags,
                                        const TValue& AValue) {
  TIPValueRenderer::PrepareRendering(AIP, ASystemOfUnits, AText, ACanvas, ARect, AFlags, AValue);
  vrd::alignOnly(AFlags, rfTextLeft);
}

void TIPVRendererEnum::DrawDecoration(TQvxIntrinsicProperty* AIP, TSystemOfUnits*, const std::string&,
                                      ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags, const TValue&) {
  // Leaves out the arrow when its strip would reach past the middle of the cell. With Left at 0, a
  // Right of 30 compares 14 with 15 and draws nothing, while 31 compares 15 with 15 and draws the
  // arrow.
  if (ARect.Right - 16 < (ARect.Left + ARect.Right) / 2) return;
  // Grey marks a read-only property; an editable one, or none at all, gets green.
  const TColor colour = AIP && AIP->ReadOnly() ? 0x808080 : 0x008000;
  ACanvas.SetPenColor(colour);
  // The minimum of 1 matters for the loop below: a pen width of 0 would never reduce the line
  // width, and the loop would not end.
  const int pen = std::max(1, ACanvas.GetPenWidth());
  ACanvas.SetBrushColor(ACanvas.GetBrushColor());
  ACanvas.SetBrushStyle(TBrushStyle::bsSolid);
  // Clears a strip 15 pixels wide for the arrow, leaving a pen's width untouched at top and
  // bottom.
  ACanvas.FillRect({ARect.Right - 15, ARect.Top + pen, ARect.Right, ARect.Bottom - pen});
  int x = ARect.Right - 11;
  int y = ARect.Top + (ARect.Bottom - ARect.Top - 3) / 2;
  // Builds the triangle from horizontal lines. With a pen width of 1 the lengths are 7, 5, 3 and
  // 1, each line starting one pixel further right and lower; at Right = 100 they run 89 to 96, 90
  // to 95, 91 to 94 and 92 to 93.
  for (int width = 7; width > 0; width -= 2 * pen, ++x, ++y) ACanvas.Line(x, y, x + width, y);
}

const TIPValueRendererClass& TIPVRendererObject::StaticClassType() {
  return vrd::rendererClass<TIPVRendererObject>("TIPVRendererObject", &TIPVRendererEnum::StaticClassType(),
                                                TIPQvxObject::StaticClassType());
}

// Ignores the substitute and reads the property's object. Left alignment and the drop-down arrow
// are inherited from TIPVRendererEnum.
std::string TIPVRendererObject::GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits*, const TValue&) {
  auto* property = dynamic_cast<TIPQvxObject*>(AIP);
  TQvxObject* object = property ? property->GetValue() : nullptr;
  return object ? object->CaptionForRenderer() : std::string();
}

// ---- colours and the rest

const TIPValueRendererClass& TIPVRendererColor::StaticClassType() {
  return vrd::rendererClass<TIPVRendererColor>("TIPVRendererColor", nullptr, TIPColor::StaticClassType());
}

namespace ip_value_renderers_detail {
// Shared by text and swatch so that both show the same colour. An integer substitute comes first,
// then the property's value, and 0 (black) if there is neither.
std::int64_t colourOf(TQvxIntrinsicProperty* AIP, const TValue& AValue) {
  if (AValue.Kind() == tvkInteger) return AValue.AsInteger();
  auto* property = dynamic_cast<TIPColor*>(AIP);
  return property ? property->GetValue() : 0;
}
}  // namespace ip_value_renderers_detail

std::string TIPVRendererColor::GetTextFromIP(TQvxIntrinsicProperty* AIP, TSystemOfUnits*, const TValue& AValue) {
  // Red is in the lowest byte, then green, then blue; higher bits are masked off. 0xC08040 gives
  // "RGB 64, 128, 192".
  const std::int64_t c = vrd::colourOf(AIP, AValue);
  return Format("RGB %d, %d, %d",
                {static_cast<int>(c & 255), static_cast<int>((c >> 8) & 255), static_cast<int>((c >> 16) & 255)});
}

// Draws both swatch and text, since this class overrides DrawValueText to do nothing: the text's
// start depends on the swatch's width, which is worked out here.
void TIPVRendererColor::DrawDecoration(TQvxIntrinsicProperty* AIP, TSystemOfUnits*, const std::string& AText,
                                       ITreeCanvas& ACanvas, const TRect& ARect, TRenderingFlags AFlags,
                                       const TValue& AValue) {
  const TColor saved = ACanvas.GetBrushColor();
  ACanvas.SetBrushColor(static_cast<TColor>(vrd::colourOf(AIP, AValue)));
  ACanvas.SetBrushStyle(TBrushStyle::bsSolid);
  const int top = ARect.Top + 2;
  const int bottom = ARect.Bottom - 2;
  // The swatch is square up to 20 pixels and grows only in height beyond that. In a row 18 high
  // with Left at 0 it is 14 wide, spans x from 4 to 18, and the text starts at 23.
  const int width = std::min(bottom - top, 20);
  ACanvas.SetPenColor(0);
  ACanvas.SetPenStyle(TPenStyle::psSolid);
  ACanvas.Rectangle({ARect.Left + 4, top, ARect.Left + 4 + width, bottom});
  // The earlier brush colour is put back before the text is drawn, so the swatch's colour does not
  // carry over into it.
  ACanvas.SetBrushColor(saved);
  ACanvas.SetFontColor(TextColorOf(AFlags));
  DrawAlignedText(ACanvas, {ARect.Left + 4 + width + 5, ARect.Top, ARect.Right, ARect.Bottom}, AText, AFlags);
}

// Serves the general property class itself, which makes it the fallback for properties without a
// closer renderer.
const TIPValueRendererClass& TIPVRendererNA::StaticClassType() {
  return vrd::rendererClass<TIPVRendererNA>("TIPVRendererNA", nullptr, TQvxIntrinsicProperty::StaticClassType());
}

std::string TIPVRendererNA::GetTextFromIP(TQvxIntrinsicProperty*, TSystemOfUnits*, const TValue&) {
  return TranslateText("N/A");
}

// ---- registration

namespace ip_value_renderers_detail {
// Both registering and unregistering use this list, so the two cover the same renderers; a new
// renderer has to be added here to take part. Building it also creates any descriptors that do not
// exist yet.
std::vector<const TIPValueRendererClass*> registrationOrder() {
  return {&TIPVRendererLargeText::StaticClassType(), &TIPVRendererText::StaticClassType(),
          &TIPVRendererDouble::StaticClassType(),    &TIPVRendererInteger::StaticClassType(),
          &TIPVRendererBool::StaticClassType(),      &TIPVRendererEnum::StaticClassType(),
          &TIPVRendererObject::StaticClassType(),    &TIPVRendererNA::StaticClassType(),
          &TIPVRendererColor::StaticClassType(),     &TIPVRendererCaptionAndName::StaticClassType(),
          &TIPVFormattedText::StaticClassType()};
}
}  // namespace ip_value_renderers_detail

void RegisterIPValueRenderers() {
  for (const TIPValueRendererClass* renderer : vrd::registrationOrder())
    TIPValueRenderersRegistry::RegisterAssociationClass(renderer);
}

// Passes the same descriptor addresses that were registered, as each StaticClassType() returns the
// same object on every call. The order is the same as for registering, not reversed.
void UnregisterIPValueRenderers() {
  for (const TIPValueRendererClass* renderer : vrd::registrationOrder())
    TIPValueRenderersRegistry::UnregisterAssociationClass(renderer);
}

}  // namespace qvx
