/*
 * Runs one in-place edit of a property: preparing makes and wires the editor, beginning shows and
 * focuses it, and ending or cancelling hides it with or without a save. The editor's loads and
 * saves come back to the link through callbacks; it reads through the property's value strategy
 * and writes through the editor with the interpreter. Keys either stay in the editor or become
 * navigation keys posted to the view. The links share one static stack, joined on construction and
 * left through Unlink or the destructor.
 */
#include "materials/views/editors/PropertyEditLink.h"

#include <algorithm>

#include "model/AccessStrategyIP_Default.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Exceptions.h"
#include "ui/explorer/ModelTreeView.h"

namespace qvx {

namespace property_edit_link {
std::vector<TIPPropertyEditLink*>& Stack() {
  static std::vector<TIPPropertyEditLink*> stack;
  return stack;
}
}  // namespace property_edit_link

const std::vector<TIPPropertyEditLink*>& TIPPropertyEditLink::EditLinkStack() { return property_edit_link::Stack(); }

TIPPropertyEditLink::TIPPropertyEditLink(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner)
    : FIntrinsicProperty(AProperty), FOwnerObservable(AOwner) {
  property_edit_link::Stack().push_back(this);
}

TIPPropertyEditLink::~TIPPropertyEditLink() {
  // After Unlink the flag is false and the search is skipped. Unlike Unlink, this path does not
  // throw when the entry is missing.
  if (FLinked) {
    std::vector<TIPPropertyEditLink*>& stack = property_edit_link::Stack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  }
  FIPEditor.reset();
}

void TIPPropertyEditLink::Unlink() {
  std::vector<TIPPropertyEditLink*>& stack = property_edit_link::Stack();
  const auto it = std::find(stack.begin(), stack.end(), this);
  if (it == stack.end()) throw Exception("Application notification stack: fatal error");
  stack.erase(it);
  FLinked = false;
}

std::unique_ptr<TBaseIPEditor> TIPPropertyEditLink::CreateEditor(void* AParent) {
  std::unique_ptr<TBaseIPEditor> editor =
      TIPEditorCreators::GetIPEditor(FIntrinsicProperty, FOwnerObservable, FInterpreter, AParent);
  // A null editor passes through: the cast then yields null, and PrepareEdit answers false.
  if (auto* withUnit = dynamic_cast<TIPDoubleWithUnitEditor*>(editor.get()); withUnit && FSystemOfUnits)
    withUnit->SetSystemOfUnits(FSystemOfUnits);
  return editor;
}

bool TIPPropertyEditLink::PrepareEdit(IModelTreeView* AView, TVirtualNode*, int AColumn, void* AParent) {
  FView = AView;
  FColumn = AColumn;
  if (FIPEditor) throw Exception("Didn't expect the editor to be already present!");
  FIPEditor = CreateEditor(AParent ? AParent : (AView ? AView->EditorParent() : nullptr));
  if (!FIPEditor) return false;
  EditorCreated(FIPEditor.get());
  TBaseIPEditor& editor = *FIPEditor;
  editor.SetDoNotAutoCorrectErrorsOnExit(true);
  // The callbacks capture the bare link pointer; this holds because the link owns the editor and
  // frees it in its own destructor.
  editor.SetOnSave([this](const TVarRec& AValue) { return SaveIPValue(AValue); });
  editor.SetOnLoad([this](TVarRec& AValue) { AValue = LoadIPValue(); });
  editor.SetOnEditKeyDown([this](TBaseIPEditor*, int& AKey, unsigned AShift) { EditorKeyDown(AKey, AShift); });
  editor.SetOnEditKeyUp([this](TBaseIPEditor*, int& AKey, unsigned AShift) { EditorKeyUp(AKey, AShift); });
  editor.SetOnCancelEdit([this](TBaseIPEditor*) {
    if (FView) FView->CancelEditNode();
  });
  editor.SetOnEndEdit([this](TBaseIPEditor*) {
    // The view closes the node only after EndEdit agreed; a refused exit or a failed save leaves
    // the editor open.
    if (EndEdit() && FView) FView->CancelEditNode();
  });
  // Loading comes after the callbacks are set, so a load asked for here can reach LoadIPValue.
  editor.ReloadFromIP();
  return true;
}

bool TIPPropertyEditLink::BeginEdit() {
  // Show must come first, because SetFocus ignores an editor that is not visible.
  Show();
  SetFocus();
  return true;
}

bool TIPPropertyEditLink::EndEdit() {
  if (!FIPEditor) return true;
  // A refusal here comes before ControlExit, so nothing has been committed yet. Further down, a
  // false ControlExit without an error text still lets the edit close.
  if (!FIPEditor->CanHide()) return false;
  // Leaving the control commits its value; a save that raised keeps the edit open.
  if (!FIPEditor->ControlExit() && !FIPEditor->LastError().empty()) return false;
  Hide();
  return true;
}

bool TIPPropertyEditLink::CancelEdit() {
  if (FIPEditor && FIPEditor->IntrinsicProperty()) {
    // Reload before the reference is cleared: LoadIPValue takes the property from the editor and
    // gives an empty value once that is null.
    FIPEditor->ReloadFromIP();
    FIPEditor->ClearIPReference();
  }
  Hide();
  if (FView && FView->CanFocus()) FView->SetFocus();
  return true;
}

TRect TIPPropertyEditLink::GetBounds() const {
  if (!FIPEditor) return {};
  const TEditorBounds b = FIPEditor->BoundsRect();
  return {b.Left, b.Top, b.Left + b.Width, b.Top + b.Height};
}

void TIPPropertyEditLink::SetBounds(TRect ARect) {
  if (!FIPEditor) return;
  if (!FUseDirectBoundsRect) {
    // Example: left 10, top 20, right 60, bottom 40 with a column edge at 90 gives the editor left
    // 10, top 24, width 80, height 16. The bottom stays, so the height shrinks by the 4 pixels.
    if (FColumnRightEdge) ARect.Right = FColumnRightEdge(FColumn);
    ARect.Top += 4;
  }
  FIPEditor->SetBoundsRect({ARect.Left, ARect.Top, ARect.Right - ARect.Left, ARect.Bottom - ARect.Top});
  if (!FUseDirectBoundsRect && FOnSetBounds) FOnSetBounds(ARect);
}

void TIPPropertyEditLink::SetLinkLeft(int ALeft) {
  if (!FIPEditor) return;
  TEditorBounds b = FIPEditor->BoundsRect();
  // Bypasses SetBounds, so repeated sideways moves do not add its 4 pixels again or raise its
  // event.
  b.Left = ALeft;
  FIPEditor->SetBoundsRect(b);
}

TVarRec TIPPropertyEditLink::LoadIPValue() {
  TQvxIntrinsicProperty* property = FIPEditor ? FIPEditor->IntrinsicProperty() : FIntrinsicProperty;
  if (!property) return TVarRec();
  return TASIP_Default::ValueStrategyOf(property).GetValue(property);
}

bool TIPPropertyEditLink::SaveIPValue(const TVarRec& AValue) {
  return FIPEditor && FIPEditor->DoSaveIP(AValue, FInterpreter);
}

void TIPPropertyEditLink::PostKey(int& AKey) {
  if (FView && FNavigationHandler) {
    const int key = AKey;
    // Handler and key are copied into the posted closure, which therefore never touches the link;
    // the link may be gone by the time the view runs it.
    TNavigationHandler handler = FNavigationHandler;
    FView->Post([handler, key] { handler(key, 0); });
  }
  // Taken even without a view or handler, so the editor does not act on it.
  AKey = ikNone;
}

void TIPPropertyEditLink::EditorKeyDown(int& AKey, unsigned AShift) {
  // While links are alive Tab is Enter (Shift+Tab: Shift+Enter).
  if (AKey == ikTab && !EditLinkStack().empty()) AKey = ikReturn;
  switch (AKey) {
    case ikEscape:
      AKey = ikNone;
      if (FView) FView->CancelEditNode();
      CancelEdit();
      return;
    case ikUp:
    case ikDown:
      // With a modifier held, the key stays with the editor.
      if (AShift == isNone) PostKey(AKey);
      return;
    case ikReturn:
      switch (ReturnKeyMovesFocus()) {
        case TFocusMoveDirection::fmdVertical:
          // The handler receives a plain arrow with shift 0. Shift+Tab, for example, first becomes
          // Shift+Enter, then ikUp here or ikLeft in horizontal mode.
          AKey = (AShift & isShift) ? ikUp : ikDown;
          PostKey(AKey);
          return;
        case TFocusMoveDirection::fmdHorizontal:
          if (AShift & isShift) {
            AKey = ikLeft;
          } else {
            EndEdit();
            AKey = ikRight;
          }
          PostKey(AKey);
          return;
        // Enter is left for EditorKeyUp, which ends the edit on release.
        case TFocusMoveDirection::fmdNoMove: return;
      }
      return;
    case ikLeft:
    case ikRight:
      // Leaves the cell only when the whole text is selected; otherwise the arrow belongs to the
      // editor's caret.
      if (FIPEditor && FIPEditor->CompletelySelected()) PostKey(AKey);
      return;
    default: return;
  }
}

void TIPPropertyEditLink::EditorKeyUp(int& AKey, unsigned) {
  if (AKey == ikTab && !EditLinkStack().empty()) AKey = ikReturn;
  if (AKey == ikReturn && ReturnKeyMovesFocus() == TFocusMoveDirection::fmdNoMove) EndEdit();
}

void TIPPropertyEditLink::Show() {
  FVisible = true;
  if (FIPEditor) FIPEditor->Show();
}

void TIPPropertyEditLink::Hide() {
  FVisible = false;
  if (FIPEditor) FIPEditor->Hide();
}

bool TIPPropertyEditLink::Visible() const { return FIPEditor && FIPEditor->Visible() && FVisible; }

void TIPPropertyEditLink::SetVisible(bool AValue) {
  if (AValue == Visible()) return;
  if (AValue) Show();
  else Hide();
}

void TIPPropertyEditLink::SetFocus() {
  if (FIPEditor && FIPEditor->Visible() && !FIPEditor->ReadOnly()) FIPEditor->SetFocus();
}

void TIPPropertyEditLink::Expand() {
  if (FIPEditor && dynamic_cast<TIPEditor_Combobox*>(FIPEditor.get())) FIPEditor->Control()->SetDroppedDown(true);
}

}  // namespace qvx
