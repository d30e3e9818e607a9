/*
 * Turns a tree row and a material into the text and drawing of one cell, with one viewer class for
 * groups and one for each supported kind of property. GetText answers for the column kinds a
 * viewer knows and passes the rest to its base class; Draw runs the base step first, which draws
 * captions and picks the font colour, and then adds the value. Viewers must be registered before a
 * tree looks them up. The last part adds common rows to the definitions held by the tree
 * controllers, guarded by a flag so that it happens once.
 */
#include "materials/views/classic/ClassicNodeViewers.h"

#include "core/SystemColors.h"
#include "core/Translate.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/MaterialIntrinsicProperties.h"
#include "materials/classic/QvxMaterials.h"
#include "materials/views/classic/MaterialTreeControllers.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"

namespace qvx {

// ---- groups

const ClassInfo* TGroupNodeViewer::SupportedClass() const { return &TTreeDefinitionGroup::StaticClassType(); }

std::string TGroupNodeViewer::GetText(TMaterialColumnType AColumnType) {
  auto* group = dynamic_cast<TTreeDefinitionGroup*>(FTreeDefinitionNode);
  if (AColumnType == mcCaption && group) return TranslateText(group->Caption());
  return TTreeNodeViewer::GetText(AColumnType);
}

void TGroupNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AActualColumn, const TRect& AContentRect) {
  // The base class draws first and the bold style is set after it, so the style is in force for
  // the caption. Other columns get nothing more, leaving room for the caption to run across them.
  TTreeNodeViewer::Draw(ACanvas, AActualColumn, AContentRect);
  if (AActualColumn.ColumnType != mcCaption) return;
  ACanvas.SetFontStyle(TFontStyles{TFontStyle::fsBold});
  DrawCellText(ACanvas, AContentRect, GetText(mcCaption), true, true);
}

// ---- properties

TQvxIntrinsicProperty* TNodeViewerIntrinsicProperty::IntrinsicProperty() const {
  // The property is looked up anew on each call from the row and FMaterial, and null is a normal
  // result that callers have to test for.
  auto* row = dynamic_cast<TTreeDefinitionIntrinsicProperty*>(FTreeDefinitionNode);
  return row ? row->PropertyOf(FMaterial) : nullptr;
}

std::string TNodeViewerIntrinsicProperty::GetText(TMaterialColumnType AColumnType) {
  if (AColumnType == mcCaption)
    if (TQvxIntrinsicProperty* property = IntrinsicProperty()) {
      const std::string caption = property->PropertyCaption();
      return TranslateText(caption.empty() ? property->GetName() : caption);
    }
  return TTreeNodeViewer::GetText(AColumnType);
}

// Draws the caption for the property viewers, but in unit and value columns sets just the font
// colour. Subclasses call this first and draw their text afterwards, so the grey of a value that
// cannot be changed applies to it.
void TNodeViewerIntrinsicProperty::Draw(ITreeCanvas& ACanvas, const TActualColumn& AActualColumn,
                                        const TRect& AContentRect) {
  TTreeNodeViewer::Draw(ACanvas, AActualColumn, AContentRect);
  TQvxIntrinsicProperty* property = IntrinsicProperty();
  switch (AActualColumn.ColumnType) {
    case mcCaption:
      ACanvas.SetFontColor(clWindowText);
      DrawCellText(ACanvas, AContentRect, GetText(mcCaption), true, true);
      break;
    case mcUnit: ACanvas.SetFontColor(clWindowText); break;
    default:
      if (!property || property->ReadOnly() || property->GetNotPublished() || !property->AlternativesArePossible())
        ACanvas.SetFontColor(clGrayText);
      break;
  }
}

void TNodeViewerIntrinsicProperty::drawValueText(ITreeCanvas& ACanvas, const TActualColumn& AActualColumn,
                                                 const TRect& AContentRect) {
  if (IsValueColumn(AActualColumn.ColumnType))
    DrawCellText(ACanvas, AContentRect, GetText(AActualColumn.ColumnType), true, true);
}

// Ties each viewer to the property class it draws. A new property viewer needs an entry in this
// list and a registration in RegisterClassicTreeNodeViewers.
#define QVX_VIEWER_CLASS(Name, Property) \
  const ClassInfo* Name::SupportedClass() const { return &Property::StaticClassType(); }
QVX_VIEWER_CLASS(TIPIntegerNodeViewer, TIPInteger)
QVX_VIEWER_CLASS(TIPBooleanNodeViewer, TIPBoolean)
QVX_VIEWER_CLASS(TIPTextNodeViewer, TIPText)
QVX_VIEWER_CLASS(TIPIdentificationNodeViewer, TIPIdentification)
QVX_VIEWER_CLASS(TIPLargeTextNodeViewer, TIPLargeText)
QVX_VIEWER_CLASS(TIPColorNodeViewer, TIPColor)
QVX_VIEWER_CLASS(TIPEnumerationNodeViewer, TIPEnumeration)
QVX_VIEWER_CLASS(TIPObjectNodeViewer, TIPQvxObject)
QVX_VIEWER_CLASS(TIPXYListNodeViewer, TIPXYList)
#undef QVX_VIEWER_CLASS

// Integer
std::string TIPIntegerNodeViewer::GetText(TMaterialColumnType AColumnType) {
  if (IsValueColumn(AColumnType))
    if (auto* property = dynamic_cast<TIPInteger*>(IntrinsicProperty())) return std::to_string(property->GetValue());
  return TNodeViewerIntrinsicProperty::GetText(AColumnType);
}
void TIPIntegerNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) {
  TNodeViewerIntrinsicProperty::Draw(ACanvas, AColumn, ARect);
  drawValueText(ACanvas, AColumn, ARect);
}

// Boolean
std::string TIPBooleanNodeViewer::GetText(TMaterialColumnType AColumnType) {
  // Draw paints a check box and not this text, which serves callers that ask for text, such as the
  // tree's ToString.
  if (IsValueColumn(AColumnType))
    if (auto* property = dynamic_cast<TIPBoolean*>(IntrinsicProperty()))
      return TranslateText(property->GetValue() ? "Yes" : "No");
  return TNodeViewerIntrinsicProperty::GetText(AColumnType);
}
// Built on the first call and kept until the program ends, so the reference that CheckBoxPicture
// passes on stays valid.
const TTreeImageList& FalseCheckBox() {
  static const TTreeImageList list{"FALSE_CHECKBOX", 13, 13};
  return list;
}
const TTreeImageList& FalseCheckBoxDisabled() {
  static const TTreeImageList list{"FALSE_CHECKBOX_DISABLED", 13, 13};
  return list;
}
const TTreeImageList& TrueCheckBox() {
  static const TTreeImageList list{"TRUE_CHECKBOX", 13, 13};
  return list;
}
const TTreeImageList& TrueCheckBoxDisabled() {
  static const TTreeImageList list{"TRUE_CHECKBOX_DISABLED", 13, 13};
  return list;
}

const TTreeImageList& TIPBooleanNodeViewer::CheckBoxPicture() const {
  auto* property = dynamic_cast<TIPBoolean*>(IntrinsicProperty());
  const bool value = property && property->GetValue();
  // The null test comes first and guards the calls on property after it; without a property the
  // result is the disabled, unticked box. A read-only material disables the box even if the
  // property is editable.
  const bool disabled =
      !property || (FMaterial && FMaterial->ReadOnly()) || property->ReadOnly() || !property->AlternativesArePossible();
  if (value) return disabled ? TrueCheckBoxDisabled() : TrueCheckBox();
  return disabled ? FalseCheckBoxDisabled() : FalseCheckBox();
}
void TIPBooleanNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) {
  TNodeViewerIntrinsicProperty::Draw(ACanvas, AColumn, ARect);
  if (!IsValueColumn(AColumn.ColumnType) || !IntrinsicProperty()) return;
  const TTreeImageList& picture = CheckBoxPicture();
  // Centred across the cell but 4 pixels below the vertical middle: in a cell from 100 to 160 and
  // 0 to 25, the 13 pixel picture starts at X (260 - 13) / 2 = 123 and Y 6 + 4 = 10.
  ACanvas.DrawImage(picture, 0, (ARect.Left + ARect.Right - picture.Width) / 2,
                    (ARect.Top + ARect.Bottom - picture.Height) / 2 + 4, true);
}

// Text
std::string TIPTextNodeViewer::GetText(TMaterialColumnType AColumnType) {
  if (IsValueColumn(AColumnType)) {
    // Tested before TIPText, so that a text chosen from a list shows its list value even where it
    // would match both casts.
    if (auto* fromList = dynamic_cast<TIPTextFromList*>(IntrinsicProperty())) return fromList->GetListValue();
    if (auto* property = dynamic_cast<TIPText*>(IntrinsicProperty())) return property->GetValue();
  }
  return TNodeViewerIntrinsicProperty::GetText(AColumnType);
}
void TIPTextNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) {
  TNodeViewerIntrinsicProperty::Draw(ACanvas, AColumn, ARect);
  drawValueText(ACanvas, AColumn, ARect);
}

// Identification
std::string TIPIdentificationNodeViewer::GetText(TMaterialColumnType AColumnType) {
  // Reads GetValue directly and so bypasses the list value that TIPTextNodeViewer would prefer.
  if (IsValueColumn(AColumnType))
    if (auto* property = dynamic_cast<TIPText*>(IntrinsicProperty())) return property->GetValue();
  return TIPTextNodeViewer::GetText(AColumnType);
}
void TIPIdentificationNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) {
  // Skips TIPTextNodeViewer::Draw on purpose of order: that method already draws the value, and
  // the next line would draw it a second time.
  TNodeViewerIntrinsicProperty::Draw(ACanvas, AColumn, ARect);
  drawValueText(ACanvas, AColumn, ARect);
}

// Large text
std::string TIPLargeTextNodeViewer::GetText(TMaterialColumnType AColumnType) {
  if (IsValueColumn(AColumnType))
    if (auto* property = dynamic_cast<TIPText*>(IntrinsicProperty())) return TranslateText(property->GetValue());
  return TNodeViewerIntrinsicProperty::GetText(AColumnType);
}
void TIPLargeTextNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) {
  TNodeViewerIntrinsicProperty::Draw(ACanvas, AColumn, ARect);
  if (!IsValueColumn(AColumn.ColumnType)) return;
  TRect rect = ARect;
  // Lowers the text by half a line and one pixel: a text height of 13 gives 13 / 2 + 1 = 7.
  rect.Top += ACanvas.TextHeight("Wg") / 2 + 1;
  ACanvas.DrawWrappedText(rect, GetText(AColumn.ColumnType));
}

// Colour
std::string TIPColorNodeViewer::GetText(TMaterialColumnType AColumnType) {
  if (IsValueColumn(AColumnType))
    if (auto* property = dynamic_cast<TIPColor*>(IntrinsicProperty())) {
      // Red is in the lowest byte, then green, then blue; higher bits are ignored. The value
      // 0xFFD8B7 gives 0xB7, 0xD8 and 0xFF, so "RGB 183, 216, 255". The unsigned type keeps the
      // shifts free of sign bits.
      const auto colour = static_cast<std::uint32_t>(property->GetValue());
      return Format("RGB %d, %d, %d",
                    {static_cast<std::int32_t>(colour & 0xFF), static_cast<std::int32_t>((colour >> 8) & 0xFF),
                     static_cast<std::int32_t>((colour >> 16) & 0xFF)});
    }
  return TNodeViewerIntrinsicProperty::GetText(AColumnType);
}
void TIPColorNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) {
  TNodeViewerIntrinsicProperty::Draw(ACanvas, AColumn, ARect);
  auto* property = dynamic_cast<TIPColor*>(IntrinsicProperty());
  if (!IsValueColumn(AColumn.ColumnType) || !property) return;
  // The old brush colour is put back after the swatch, so the text and later drawing do not
  // inherit the material's colour. With ARect.Left 100 the swatch covers 100 to 120 and the text
  // starts at 125.
  const TColor brush = ACanvas.GetBrushColor();
  ACanvas.SetBrushColor(static_cast<TColor>(property->GetValue()));
  ACanvas.FillRect({ARect.Left, ARect.Top + 3, ARect.Left + 20, ARect.Bottom - 3});
  ACanvas.SetBrushColor(brush);
  DrawCellText(ACanvas, {ARect.Left + 25, ARect.Top, ARect.Right, ARect.Bottom}, GetText(AColumn.ColumnType), true,
               true);
}

// Enumeration
std::string TIPEnumerationNodeViewer::GetText(TMaterialColumnType AColumnType) {
  if (IsValueColumn(AColumnType))
    if (auto* property = dynamic_cast<TIPEnumeration*>(IntrinsicProperty()))
      return TranslateText(property->StrValueOriginal());
  return TNodeViewerIntrinsicProperty::GetText(AColumnType);
}
void TIPEnumerationNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) {
  TNodeViewerIntrinsicProperty::Draw(ACanvas, AColumn, ARect);
  drawValueText(ACanvas, AColumn, ARect);
}

// Object (a material parameter)
namespace {
// Accepts null, and gives null for a property of another class or an object that is not a
// parameter, so callers need a single test.
TMatParameter* HeldParameter(TQvxIntrinsicProperty* AProperty) {
  auto* object = dynamic_cast<TIPQvxObject*>(AProperty);
  return object ? dynamic_cast<TMatParameter*>(object->GetValue()) : nullptr;
}
}  // namespace

std::string TIPObjectNodeViewer::GetText(TMaterialColumnType AColumnType) {
  TQvxIntrinsicProperty* property = IntrinsicProperty();
  TMatParameter* parameter = HeldParameter(property);
  // Without a held parameter the caption falls back to the property's own, while unit and value
  // stay empty. The value shown is the presentation value, to agree with the presentation unit in
  // the same row.
  if (AColumnType == mcCaption && parameter) return TranslateText(parameter->GetCaption());
  if (AColumnType == mcUnit) return parameter ? parameter->PresentationUnitSymbol() : std::string();
  if (IsValueColumn(AColumnType))
    return parameter ? FormatMaterialValue(parameter->Value()->GetPresentationValue()) : std::string();
  return TNodeViewerIntrinsicProperty::GetText(AColumnType);
}
void TIPObjectNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) {
  TNodeViewerIntrinsicProperty::Draw(ACanvas, AColumn, ARect);
  if (AColumn.ColumnType == mcUnit) DrawCellText(ACanvas, ARect, GetText(mcUnit), true, false);
  else if (IsValueColumn(AColumn.ColumnType)) DrawCellText(ACanvas, ARect, GetText(AColumn.ColumnType), false, false);
}

// XY list
std::string TIPXYListNodeViewer::GetText(TMaterialColumnType AColumnType) {
  if (IsValueColumn(AColumnType)) {
    TQvxIntrinsicProperty* property = IntrinsicProperty();
    // A read-only or unpublished list leaves the cell empty. Otherwise a placeholder stands for
    // the points, which GetMultiLineText spells out.
    if (!property || property->ReadOnly() || property->GetNotPublished()) return {};
    return TranslateText("(XY-list)");
  }
  return TNodeViewerIntrinsicProperty::GetText(AColumnType);
}
std::string TIPXYListNodeViewer::GetMultiLineText() {
  auto* list = dynamic_cast<TIPXYList*>(IntrinsicProperty());
  if (!list || list->ReadOnly()) return {};
  std::string text;
  for (int i = 0; i < list->RowCount(); ++i) {
    // The break goes before each point except the first, so two points give two lines in the form
    // (x,y) with no empty line at the end. A list without rows gives an empty string.
    if (i > 0) text += "\n";
    text += "(" + FormatMaterialValue(list->GetX(i)) + "," + FormatMaterialValue(list->GetY(i)) + ")";
  }
  return std::string(Trim(text));
}
void TIPXYListNodeViewer::Draw(ITreeCanvas& ACanvas, const TActualColumn& AColumn, const TRect& ARect) {
  TNodeViewerIntrinsicProperty::Draw(ACanvas, AColumn, ARect);
  drawValueText(ACanvas, AColumn, ARect);
}

// ---- start-up

void RegisterClassicTreeNodeViewers() {
  // Each call hands over ownership of one viewer. Without these registrations DrawNode would find
  // no viewer for the rows and leave their cells without text.
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TGroupNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPIntegerNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPBooleanNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPTextNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPIdentificationNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPLargeTextNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPColorNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPEnumerationNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPObjectNodeViewer>());
  TTreeNodeViewers::RegisterTreeNodeViewer(std::make_unique<TIPXYListNodeViewer>());
}

namespace {
// Adds rows to the controllers listed for each class at the time of the call; one that is created
// later is not reached. The flag in the table marks the classes that get a "Material set" header
// group.
void extend(bool AFramework) {
  struct TStep {
    const ClassInfo* Controller;
    bool MaterialSet;
  };
  const TStep steps[] = {{&TNonSoilTreeController::StaticClassType(), false},
                         {&TSoilGeneralTreeController::StaticClassType(), false},
                         {&TSoilParametersTreeController::StaticClassType(), true},
                         {&TSoilInterfacesTreeController::StaticClassType(), true},
                         {&TSoilInitialTreeController::StaticClassType(), true},
                         {&TSoilFlowParametersTreeController::StaticClassType(), true}};
  for (const TStep& step : steps)
    for (TMaterialTreeController* controller : TMaterialTreeControllers::GetAssociatedObjectList(step.Controller)) {
      TTreeDefinitionGroup* root = controller->TreeDefinition();
      if (step.MaterialSet) {
        TTreeDefinitionGroup* set = root->InsertGroup("Material set");
        set->SetIsHeader(true);
        // The two passes differ in the first name alone: Identification with AFramework,
        // MaterialName without.
        for (const char* name : {AFramework ? "Identification" : "MaterialName", "SoilModel", "DrainageType", "Colour"})
          set->AddIntrinsicProperty(name, -1);
      }
      // MaterialNumber belongs to the pass without AFramework, so running both passes requests it
      // once. The count test also protects GetItem(0) below.
      if (AFramework || root->ItemCount() == 0) continue;
      auto* first = dynamic_cast<TTreeDefinitionGroup*>(root->GetItem(0));
      // If the first item is a plain row and not a group, nothing is inserted.
      if (TTreeDefinitionGroup* group = first ? root->GetGroup(first->Caption()) : nullptr)
        group->InsertIntrinsicProperty(0, "MaterialNumber");
    }
}
}  // namespace

namespace {
bool gControllersExtended = false;
}  // namespace

// Clears the flag and nothing else: rows already inserted stay in their controllers, and the next
// ExtendClassicTreeControllers call works through the lists again.
void ResetClassicTreeControllersExtension() { gControllersExtended = false; }

void ExtendClassicTreeControllers(bool AFrameworkRows) {
  // The first call after a reset decides: a later one with AFrameworkRows true returns here and
  // adds nothing.
  if (gControllersExtended) return;
  // Set before the work, so if a step throws, a later call does not insert the earlier rows a
  // second time.
  gControllersExtended = true;
  extend(false);
  if (AFrameworkRows) extend(true);
}

}  // namespace qvx
