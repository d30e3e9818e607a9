/*
 * Paints the rows of a model tree on a canvas and gives the same rows as text to accessibility
 * readers. BeforePaint brings the tree up to date, then DrawNode sends each node to an object or a
 * property path. Those paths place the eye, checkbox, swatch or Boolean box around the text, which
 * DrawNodeText draws. GatherNodeTexts works out name, value, unit and state for both DrawNodeText
 * and GetAccessibleText, so a change there alters what is seen and what is read aloud.
 * BeforeCellPaint and AfterCellPaint must run as a pair around a cell, since the first switches
 * off the view's editing state and the second restores it.
 */
#include "ui/explorer/ModelTreeRenderer.h"

#include <algorithm>

#include "commands/OAQvxObservable.h"
#include "core/SystemColors.h"
#include "core/RowCountText.h"
#include "core/Translate.h"
#include "model/AccessStrategyIP_Model.h"
#include "model/QvxPhases.h"
#include "objects/ObjectAccessors.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/ModelTree.h"
#include "ui/explorer/ModelTreeVirtual.h"

namespace qvx {

namespace model_tree_renderer_detail {

// DrawCheckState centres its image with a literal 16 of its own, so a change of this width has to
// be made there too.
constexpr int kCheckboxWidth = 16;
constexpr int kCaptionGap = 4;
constexpr TColor kBlack = 0x000000;

// Chosen by GatherNodeTexts and turned into font settings by ApplyTextState, so gathering needs no
// canvas and can serve GetAccessibleText as well.
enum class TTextState { Normal, Greyed, Emphasised };

// Each case sets both colour and style because the canvas keeps its font between rows: if Normal
// or Greyed left the style alone, the row after an emphasised one would still be bold.
void ApplyTextState(ITreeCanvas& ACanvas, TTextState AState) {
  switch (AState) {
    case TTextState::Normal:
      ACanvas.SetFontColor(clWindowText);
      ACanvas.SetFontStyle({});
      break;
    case TTextState::Greyed:
      ACanvas.SetFontColor(kGreyedTextColor);
      ACanvas.SetFontStyle({});
      break;
    case TTextState::Emphasised:
      ACanvas.SetFontColor(kEmphasisedTextColor);
      ACanvas.SetFontStyle({TFontStyle::fsBold});
      break;
  }
}

// The caption of a property, its name when it has none; empty when neither can be read.
std::string CaptionOf(TQvxIntrinsicProperty* AProperty) {
  // The name is read in a second try because an exception thrown inside a handler is not caught by
  // the handlers beside it. When the caption is empty and GetName throws, GetName is therefore
  // tried once more before the result falls back to an empty string.
  try {
    std::string caption = AProperty->PropertyCaption();
    return caption.empty() ? AProperty->GetName() : caption;
  } catch (const Exception&) {
    try {
      return AProperty->GetName();
    } catch (const Exception&) {
      return {};
    }
  }
}

}  // namespace model_tree_renderer_detail

// The pressed image lies two places after the normal one: 9 and 11 unchecked, 13 and 15 checked,
// 17 and 19 mixed. A controller without children has the single image 20, so pressing it changes
// nothing.
int CheckStateImageIndex(TControllerCheckState AState, bool APressed) {
  switch (AState) {
    case ccsUnchecked: return APressed ? 11 : 9;
    case ccsChecked: return APressed ? 15 : 13;
    case ccsMixed: return APressed ? 19 : 17;
    case ccsNoChildren: return 20;
  }
  // Reached only by a value outside the four enumerators, which is drawn as unchecked.
  return 9;
}

// ---------------------------------------------------------------------------

TModelTreeRenderer_Virtual::TModelTreeRenderer_Virtual(TModelTree_Virtual* AOwner)
    : TQvxVirtualTreeRenderer_Virtual(AOwner) {}

// The registered query function holds this renderer's address. If it stayed in the registry, a
// later object created at the same address would be answered with this renderer's system of units.
TModelTreeRenderer_Virtual::~TModelTreeRenderer_Virtual() {
  if (FSystemOfUnitsQueryID.HasValue())
    TSystemOfUnitsQueryFunctionsRegistry::RemoveQueryFunction(FSystemOfUnitsQueryID.GetValue());
}

// The cast needs no check because the constructor accepts nothing but a TModelTree_Virtual as
// owner.
TModelTree_Virtual* TModelTreeRenderer_Virtual::ModelTree() const { return static_cast<TModelTree_Virtual*>(Tree()); }

// The renderer passes itself as the context, which is what the query function added by
// SetPresentationSystemOfUnits compares with its own address.
TSystemOfUnits* TModelTreeRenderer_Virtual::GetPresentationSystemOfUnits() {
  return TSystemOfUnitsQueryFunctionsRegistry::GetUnsafeSystemOfUnits(this);
}

// The query captures AValue as a plain pointer and takes no ownership, so the system of units has
// to live until it is replaced here or the renderer is destroyed. Contexts other than this
// renderer get null.
void TModelTreeRenderer_Virtual::SetPresentationSystemOfUnits(TSystemOfUnits* AValue) {
  const TObject* self = this;
  TSystemOfUnitsQueryFunc query = [self, AValue](TObject* AContext) -> TSystemOfUnits* {
    return AContext == self ? AValue : nullptr;
  };
  // The old function goes before the new one is added, because the field holds a single ID: once
  // overwritten, the earlier function could no longer be removed.
  if (FSystemOfUnitsQueryID.HasValue())
    TSystemOfUnitsQueryFunctionsRegistry::RemoveQueryFunction(FSystemOfUnitsQueryID.GetValue());
  FSystemOfUnitsQueryID = TSystemOfUnitsQueryFunctionsRegistry::AddQueryFunctionWithHighestPriority(std::move(query));
}

// ---------------------------------------------------------------------------
// Handlers

void TModelTreeRenderer_Virtual::BeforePaint(ITreeCanvas& ACanvas) {
  // The inherited step stands outside the try, so an exception from it reaches the caller and does
  // not start the recovery.
  TQvxVirtualTreeRenderer_Virtual::BeforePaint(ACanvas);
  TModelTree_Virtual* tree = ModelTree();
  try {
    // The order matters: the handler may still change things before the translation, and the view
    // is updated from what the translation produced.
    if (tree->OnBeforePaint) tree->OnBeforePaint(tree);
    tree->ClassTranslator()->Translate();
    tree->ClassTranslator()->UpdateVirtualTree(nullptr);
  } catch (...) {
    tree->TryToRecoverAfterRaceCondition();
  }
}

void TModelTreeRenderer_Virtual::DrawNode(const TTreePaintInfo& APaintInfo) {
  TModelTree_Virtual* tree = ModelTree();
  TModelTreeNodeData* data = tree->View()->NodeData(APaintInfo.Node);
  if (!data) return;
  PrepareNodeFont(tree, APaintInfo);
  // An object-reference node has both a property and a controller and takes the object path, which
  // gives it an eye and a checkbox. Only a property without controller goes to DrawPropertyNode.
  if (!HasIntrinsicProperty(data) || HasController(data)) DrawObjectNode(tree, APaintInfo, data);
  else DrawPropertyNode(tree, APaintInfo, data);
}

void TModelTreeRenderer_Virtual::BeforeCellPaint(const TTreePaintInfo& APaintInfo) {
  TQvxVirtualTreeRenderer_Virtual::BeforeCellPaint(APaintInfo);
  TModelTree_Virtual* tree = ModelTree();
  // The editing state is saved on the tree before it is cleared on the view; in the reverse order
  // the saved value would be false every time. DrawNodeText asks the tree's copy to find the cell
  // under the editor.
  tree->SetIsEditingWhileDrawing(tree->View()->EditingState());
  tree->View()->SetEditingState(false);
}

void TModelTreeRenderer_Virtual::AfterCellPaint(const TTreePaintInfo& APaintInfo) {
  TQvxVirtualTreeRenderer_Virtual::AfterCellPaint(APaintInfo);
  TModelTree_Virtual* tree = ModelTree();
  // Nothing is needed when no edit was saved, since BeforeCellPaint has already left the view's
  // state at false.
  if (tree->IsEditingWhileDrawing()) tree->View()->SetEditingState(true);
}

// ---------------------------------------------------------------------------
// Steps

void TModelTreeRenderer_Virtual::PrepareNodeFont(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo) {
  // A node counts as focused only in the focused column, so in a tree with several columns the
  // other cells of that row keep the normal colour.
  IModelTreeView* view = ATree->View();
  const bool focused = APaintInfo.Node == view->FocusedNode() && APaintInfo.Column == view->FocusedColumn();
  APaintInfo.Canvas->SetFontColor(focused ? clHighlight : clWindowText);
}

void TModelTreeRenderer_Virtual::DrawObjectNode(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo,
                                                TModelTreeNodeData* ANodeData) {
  using namespace model_tree_renderer_detail;
  // Eye, checkbox and caption are laid out from left to right. A part that is not drawn leaves its
  // width at 0, so what follows moves left to fill the place.
  const TRect& content = APaintInfo.ContentRect;
  TController* controller = GetController(ANodeData);
  int eye = 0;
  if (ATree->DrawEyes() && controller) {
    eye = ATree->GetEyeWidth();
    DrawEye(ATree, *APaintInfo.Canvas, controller, {content.Left, content.Top, content.Left + eye, content.Bottom});
  }
  int box = 0;
  // The check state belongs to the active phase, so without a current phase there is no box.
  if (ATree->DrawCheckboxes() && ATree->CurrentPhase() && controller) {
    DrawCheckState(ATree, *APaintInfo.Canvas, controller,
                   {content.Left + eye, content.Top, content.Left + eye + kCheckboxWidth, content.Bottom});
    box = kCheckboxWidth;
  }
  // The checkbox is not taken off the width.
  const int left = content.Left + eye + box + kCaptionGap;
  // With content from 0 to 100, an eye of 16 and a checkbox, the text starts at 36 and is 80 wide,
  // ending at 116. Without the checkbox it runs from 20 to 100.
  const int width = (content.Right - content.Left) - eye - kCaptionGap;
  DrawNodeText(ATree, APaintInfo, {left, content.Top, left + width, content.Bottom}, ANodeData,
               controller ? kTextModeValue : kTextModeValueAndUnit);
}

void TModelTreeRenderer_Virtual::DrawEye(TModelTree_Virtual* ATree, ITreeCanvas& ACanvas, TController* AController,
                                         const TRect& ARect) {
  TCTControllerToTree* translator = ATree->ClassTranslator();
  if (!translator) return;
  const TTreeImageList* images = ATree->ImageList();
  // The image list serves only for its height here, to centre the icon; without a list the icon
  // starts at the top of the row.
  const int top = images ? ARect.Top + ((ARect.Bottom - ARect.Top) - images->Height) / 2 : ARect.Top;
  translator->DrawVisibilityIcon(ACanvas, ARect.Left, top, AController);
}

void TModelTreeRenderer_Virtual::DrawCheckState(TModelTree_Virtual* ATree, ITreeCanvas& ACanvas,
                                                TController* AController, const TRect& ARect) {
  const TTreeImageList* images = ATree->View()->CheckImages();
  if (!images || !AController) return;
  // The pressed look needs both a captured checkbox and this very controller as the captured one,
  // so other rows keep their normal image while the mouse is held.
  const bool pressed = ATree->CapturedCheckbox() && ATree->CapturedController() == AController;
  const int index = CheckStateImageIndex(ATree->ControllerStateInActivePhase(AController), pressed);
  ACanvas.DrawImage(*images, index, ARect.Left, ARect.Top + ((ARect.Bottom - ARect.Top) - 16) / 2, true);
}

void TModelTreeRenderer_Virtual::DrawPropertyNode(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo,
                                                  TModelTreeNodeData* ANodeData) {
  TQvxIntrinsicProperty* property = GetIntrinsicProperty(ANodeData);
  // A colour or Boolean property shows its value as a graphic and so draws only its name as text.
  // Other properties use the mode of GetPropertyTextMode, which derived renderers can override.
  if (dynamic_cast<TIPColor*>(property)) DrawColorPropertyNode(ATree, APaintInfo, ANodeData);
  else if (dynamic_cast<TIPBoolean*>(property)) DrawBooleanPropertyNode(ATree, APaintInfo, ANodeData);
  else DrawNodeText(ATree, APaintInfo, APaintInfo.ContentRect, ANodeData, GetPropertyTextMode());
}

void TModelTreeRenderer_Virtual::DrawColorPropertyNode(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo,
                                                       TModelTreeNodeData* ANodeData) {
  using namespace model_tree_renderer_detail;
  const TRect& content = APaintInfo.ContentRect;
  int drawn = DrawNodeText(ATree, APaintInfo, content, ANodeData, kTextModeName);
  // The gap is added only after a drawn name; with no name the swatch starts at the left edge.
  if (drawn > 0) drawn += kCaptionGap;
  const int height = content.Bottom - content.Top;
  // The swatch is a square of at most 10 that keeps a margin in low rows: a height of 18 gives
  // size 10 placed 4 below the top, a height of 9 gives size 7 placed 1 below.
  const int size = std::min(height - 2, 10);
  const int left = content.Left + drawn;
  const int top = content.Top + (height - size) / 2;
  auto* colour = dynamic_cast<TIPColor*>(GetIntrinsicProperty(ANodeData));
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  canvas.SetBrushColor(colour ? colour->GetValue() : 0);
  // DrawNodeText has left the brush clear, so without this the rectangle would be an outline with
  // no colour inside.
  canvas.SetBrushStyle(TBrushStyle::bsSolid);
  canvas.SetPenColor(kBlack);
  canvas.Rectangle({left, top, left + size, top + size});
}

void TModelTreeRenderer_Virtual::DrawBooleanPropertyNode(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo,
                                                         TModelTreeNodeData* ANodeData) {
  auto* property = dynamic_cast<TIPBoolean*>(GetIntrinsicProperty(ANodeData));
  if (!property) return;
  const TASIP_Model& strategy = TASIP_Model::GetASIP_Model_ForIP(property);
  TQvxBasePhase* phase = ATree->CurrentPhase();
  TRenderingFlags flags;
  // The box looks disabled if any one of the three conditions fails, so a property that can be
  // read but not written is disabled too.
  if (!ATree->View()->Enabled() || !strategy.GetIsValidForReading(property, phase) ||
      !strategy.GetIsValidForWriting(property, phase))
    flags.Include(rfDisabled);
  if (strategy.HasVariousValues(property, phase)) flags.Include(rfMixed);

  const int drawn = DrawNodeText(ATree, APaintInfo, APaintInfo.ContentRect, ANodeData, kTextModeName);
  TRect box = APaintInfo.ContentRect;
  box.Left += drawn;
  // The right edge is taken from the full row height before the top moves down. For a row from 0
  // to 18 and a name 50 wide, the box spans 50 to 68 across and 1 to 18 down.
  box.Right = box.Left + (box.Bottom - box.Top);
  box.Top += 1;
  // The name is already drawn at this point; only the box is left out during an edit.
  if (ATree->View()->IsEditing()) return;
  if (TIPValueRenderersRegistry::HasAssociationClassFor(property)) {
    TIPValueRenderersRegistry::CreateIPRendererFor(property)->RenderIPToCanvas(property, nullptr, *APaintInfo.Canvas,
                                                                               box, flags);
  } else {
    // Until the material views register a renderer of Boolean values, the value's text stands in.
    TQuantityType quantity = qtDummy;
    APaintInfo.Canvas->DrawFormattedText(box.Left, box.Top, strategy.GetValueText(property, phase, quantity), true);
  }
}

namespace model_tree_renderer_detail {

// What a node's row says: its name (empty for an object's row), value and unit, the state its text is drawn in,
// whether the value is drawn formatted, and whether the property may not be read in the tree's phase.
struct TNodeTexts {
  // After GatherNodeTexts a non-empty name already carries the separator and a space, as in
  // "Width: ", so drawing appends the value directly.
  std::string Name;
  std::string Value;
  // Stays empty unless the value has a quantity for which the presentation system of units has a
  // unit.
  std::string Unit;
  TTextState State = TTextState::Normal;
  bool Format = false;
  // Makes DrawNodeText remove the row's expand option; GetAccessibleText does not use it.
  bool Unreadable = false;
};

// The texts of a node's row; false for a row of an object without accessor (it shows nothing).
bool GatherNodeTexts(TModelTreeRenderer_Virtual& ARenderer, TModelTree_Virtual* ATree, TModelTreeNodeData* ANodeData,
                     TNodeTexts& ATexts) {
  TQvxIntrinsicProperty* property = GetIntrinsicProperty(ANodeData);
  TController* controller = GetController(ANodeData);
  if (!property) {
    // An object row: the caption its accessor gives.
    TQvxObservableObject* object = GetObservableObject(ANodeData);
    auto* accessor = object ? dynamic_cast<TOAQvxObservableObject*>(TObjectAccessors::GetAccessorFor(object)) : nullptr;
    if (!accessor) return false;
    ATexts.Value = TranslateText(accessor->GetCaption(object));
    // An aggregate list is never emphasised, even while its controller is selected.
    if (controller && controller->Selected() && controller->ModelObject() &&
        !dynamic_cast<TAggregateList*>(controller->ModelObject()))
      ATexts.State = TTextState::Emphasised;
    ATexts.Format = accessor->AllowFormattingOfCaption(object);
  } else if (controller) {
    // An object-reference row.
    auto* reference = dynamic_cast<TIPQvxObject*>(property);
    // A node with both a property and a controller must hold an object reference. DrawNodeText
    // lets this exception pass on, while GetAccessibleText turns it into an empty text.
    if (!reference) throw Exception("Intrinsic property is not an object");
    ATexts.Name = property->GetName();
    TQvxObject* referenced = reference->GetValue();
    ATexts.Value = referenced ? referenced->GetName() : TranslateText("<not assigned>");
  } else {
    // A property row.
    ATexts.Format = !dynamic_cast<TIPText*>(property) && !dynamic_cast<TIPEnumeration*>(property) &&
                    !dynamic_cast<TIPQvxObject*>(property);
    ATexts.Name = TranslateText(CaptionOf(property));
    const TASIP_Model& strategy = TASIP_Model::GetASIP_Model_ForIP(property);
    TQvxBasePhase* phase = ATree->CurrentPhase();
    TQuantityType quantity = qtDummy;
    // GetValueText also reports the quantity, which starts as qtDummy; the unit lookup below
    // relies on it, so this call has to come first.
    ATexts.Value = strategy.GetValueText(property, phase, quantity);
    if (!strategy.ShowIPName(property)) ATexts.Name.clear();
    auto* enumeration = dynamic_cast<TIPEnumeration*>(property);
    if (enumeration) ATexts.Value = enumeration->ValueCaption();
    if (TSystemOfUnits* units = ARenderer.GetPresentationSystemOfUnits(); units && quantity != qtDummy)
      if (TUnit_Abstract* presentation = units->GetUnit(quantity)) {
        // The value is read again in the presentation unit so that number and symbol belong
        // together.
        ATexts.Unit = presentation->GetTranslatedSymbolicPresentationUnit();
        ATexts.Value = strategy.GetValueTextUsingUnit(property, phase, presentation);
      }
    // Translation waits until here because the unit step above may have replaced the text.
    if (enumeration) ATexts.Value = TranslateText(ATexts.Value);
    // Only the text shown for an unassigned reference is translated; that of an assigned one stays
    // as the strategy gave it.
    if (auto* reference = dynamic_cast<TIPQvxObject*>(property); reference && !reference->GetValue())
      ATexts.Value = TranslateText(ATexts.Value);
    if (auto* table = dynamic_cast<TIPAdvancedTable*>(property)) ATexts.Value = RowCountText(table->GetRowCount());
    const bool readable = strategy.GetIsValidForReading(property, phase);
    const bool writable = strategy.GetIsValidForWriting(property, phase);
    // Either missing right greys the row, but only a missing read right marks it unreadable. A
    // write-protected property is therefore grey and keeps its children.
    if (!readable || !writable) ATexts.State = TTextState::Greyed;
    ATexts.Unreadable = !readable;
  }
  // An empty name gets no separator, otherwise a row with a hidden name would begin with a lone ":
  // ".
  if (!ATexts.Name.empty()) ATexts.Name = Format("%s%s ", {ATexts.Name, ARenderer.GetCaptionSeparator()});
  return true;
}

// The row's name and value in a mode, as the row draws them.
void ApplyTextMode(TNodeTexts& ATexts, std::uint8_t AMode) {
  // "12.5" with unit "kN" becomes "12.5 kN"; with no unit, Trim removes the space left at the end.
  // kTextModeValue changes nothing, so the name stays in that mode too.
  if (AMode == kTextModeValueAndUnit) ATexts.Value = std::string(Trim(Format("%s %s", {ATexts.Value, ATexts.Unit})));
  else if (AMode == kTextModeName) ATexts.Value.clear();
}

}  // namespace model_tree_renderer_detail

int TModelTreeRenderer_Virtual::DrawNodeText(TModelTree_Virtual* ATree, const TTreePaintInfo& APaintInfo,
                                             const TRect& ARect, TModelTreeNodeData* ANodeData, std::uint8_t AMode) {
  using namespace model_tree_renderer_detail;
  IModelTreeView* view = ATree->View();
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  TNodeTexts texts;
  // The 0 returned for an empty row tells the caller that no width was used.
  if (!GatherNodeTexts(*this, ATree, ANodeData, texts)) return 0;
  // An object's row shows its caption alone.
  if (!GetIntrinsicProperty(ANodeData)) AMode = kTextModeValue;
  // Drawing changes the tree here: the node loses its child mark, and this renderer does not set
  // it again when the property becomes readable.
  if (texts.Unreadable) view->SetHasChildren(APaintInfo.Node, false);

  canvas.SetBrushStyle(TBrushStyle::bsClear);
  ApplyTextState(canvas, texts.State);
  if ((view->IsEditing() || ATree->IsEditingWhileDrawing()) && view->FocusedNode() == APaintInfo.Node) {
    // The editor covers the cell: its value is not drawn.
    texts.Value.clear();
    // The base version clears the unit, while an override may keep one visible beside the editor.
    GetEditingUnitText(texts.Unit);
  }
  // The value is measured alone, before the unit is joined to it. In a rectangle 100 wide, a value
  // of 501 is replaced and one of 500 is kept.
  if (canvas.TextWidth(texts.Value) > 5 * (ARect.Right - ARect.Left)) texts.Value = "[...]";
  ApplyTextMode(texts, AMode);
  // The unit is passed on for overrides that place it themselves; in kTextModeValueAndUnit the
  // value already contains it.
  return DrawCaptionAndValue(ATree, APaintInfo, ARect, texts.Format, GetIntrinsicProperty(ANodeData), texts.Name,
                             texts.Value, texts.Unit);
}

// Works from the same gathered texts as DrawNodeText but skips its editing and "[...]" steps, so a
// reader gets the full value even where the row shows it shortened or covered.
std::string TModelTreeRenderer_Virtual::GetAccessibleText(TVirtualNode* ANode, int AColumn) {
  using namespace model_tree_renderer_detail;
  // A tree with columns of texts of its own (the material trees) is read by them.
  if (std::string text = GetText(ANode, AColumn); !text.empty()) return EscapeTextMarkup(text);
  TModelTree_Virtual* tree = ModelTree();
  TModelTreeNodeData* data = tree && tree->View() ? tree->View()->NodeData(ANode) : nullptr;
  if (!data) return {};
  try {
    TNodeTexts texts;
    if (!GatherNodeTexts(*this, tree, data, texts)) return {};
    TQvxIntrinsicProperty* property = GetIntrinsicProperty(data);
    // The mode the row is drawn in; a Boolean's box and a colour's swatch say their value in words.
    std::uint8_t mode = kTextModeValue;
    // Repeats the choices of DrawNode and DrawPropertyNode, so a new kind of property drawn in
    // another mode has to be added here as well.
    if (property && !GetController(data)) {
      if (dynamic_cast<TIPColor*>(property)) mode = kTextModeName;
      else if (!dynamic_cast<TIPBoolean*>(property)) mode = GetPropertyTextMode();
    }
    ApplyTextMode(texts, mode);
    // The name is drawn formatted, the value where the property allows it.
    return std::string(Trim(texts.Name + (texts.Format ? texts.Value : EscapeTextMarkup(texts.Value))));
  } catch (const Exception&) {
    // A property that cannot be read now says nothing rather than breaking its reader.
    return {};
  }
}

// Name and value share one top edge, set by the taller of the two: in a row of 20, heights 12 and
// 16 give an offset of 2.
int TModelTreeRenderer_Virtual::DrawCaptionAndValue(TModelTree_Virtual*, const TTreePaintInfo& APaintInfo,
                                                    const TRect& ARect, bool AFormatValue, TQvxIntrinsicProperty*,
                                                    const std::string& AName, const std::string& AValue,
                                                    const std::string&) {
  ITreeCanvas& canvas = *APaintInfo.Canvas;
  const int nameHeight = canvas.FormattedTextHeight(AName, false);
  const int valueHeight = canvas.FormattedTextHeight(AValue, !AFormatValue);
  const int y = ARect.Top + ((ARect.Bottom - ARect.Top) - std::max(nameHeight, valueHeight)) / 2;
  canvas.DrawFormattedText(ARect.Left, y, AName, false);
  const int nameWidth = canvas.FormattedTextWidth(AName, false);
  // The last argument is the inverse of AFormatValue and must match the one used for measuring, or
  // height and width would belong to a different rendering of the text.
  canvas.DrawFormattedText(ARect.Left + nameWidth, y, AValue, !AFormatValue);
  // DrawColorPropertyNode and DrawBooleanPropertyNode place the swatch and the box by this width,
  // so an override has to return what it really used.
  return nameWidth + canvas.FormattedTextWidth(AValue, !AFormatValue);
}

}  // namespace qvx
