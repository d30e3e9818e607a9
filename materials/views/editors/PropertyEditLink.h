// The edit link of a property tree's cell: it makes the property's editor
// through the editor registry, places it over the cell, routes the editor's
// keys back to the tree (Enter, Escape, arrows, Tab) and makes the editor load
// and save through the property's access strategy, so that a value is
// committed as a command of the interpreter when the tree has one.
//
// The tree holds the link as its TEditLinkRef while the edit runs; the last
// release frees the link and its editor. Keys for the tree's navigation are
// posted to the tree view (IModelTreeView::Post) and handed to the tree's
// navigation handler after the current key event. While any link is alive,
// Tab and Shift+Tab act as Enter and Shift+Enter in the editors.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/ClassesTypes.h"
#include "materials/views/editors/IPEditors.h"
#include "ui/explorer/QvxVirtualTree.h"

namespace qvx {

class IModelTreeView;
class TSystemOfUnits;
struct TVirtualNode;

enum class TFocusMoveDirection { fmdNoMove, fmdVertical, fmdHorizontal };

class TIPPropertyEditLink : public TIPVirtualTreeViewEditLink {
public:
  // Moves the tree's focus as the key says (a key the link posted).
  using TNavigationHandler = std::function<void(int AKey, unsigned AShift)>;
  using TSetBoundsEvent = std::function<void(const TRect& ARect)>;
  // The right edge of a column of the tree's header.
  using TColumnRightEdge = std::function<int(int AColumn)>;

  TIPPropertyEditLink(TQvxIntrinsicProperty* AProperty, TQvxObservableObject* AOwner);
  // Leaves the link stack (when still in it) and frees the editor.
  ~TIPPropertyEditLink() override;
  TIPPropertyEditLink(const TIPPropertyEditLink&) = delete;
  TIPPropertyEditLink& operator=(const TIPPropertyEditLink&) = delete;

  // ---- the tree's side of the edit
  // Makes the editor over the view (AParent: the widget to make it in; null:
  // the view's editor parent) and
  // loads it; false when the property's class has no editor, so no edit starts.
  // Exception "Didn't expect the editor to be already present!" the second time.
  virtual bool PrepareEdit(IModelTreeView* AView, TVirtualNode* ANode, int AColumn, void* AParent = nullptr);
  // Shows and focuses the editor.
  virtual bool BeginEdit();
  // False while the editor may not close (the edit goes on); else the value is
  // committed and the editor hidden.
  virtual bool EndEdit();
  // The stored value is shown again, nothing is saved, the editor hidden and
  // the tree focused.
  virtual bool CancelEdit();
  virtual TRect GetBounds() const;
  // The cell's rectangle: to the right edge of the column and 4 pixels lower,
  // unless UseDirectBoundsRect.
  virtual void SetBounds(TRect ARect);

  // ---- the editor's side
  virtual TVarRec LoadIPValue();
  virtual bool SaveIPValue(const TVarRec& AValue);
  void EditorKeyDown(int& AKey, unsigned AShift);
  void EditorKeyUp(int& AKey, unsigned AShift);

  // Takes the link out of the stack of live links; Exception "Application
  // notification stack: fatal error" when it is not in it.
  void Unlink();
  // The live links, oldest first.
  static const std::vector<TIPPropertyEditLink*>& EditLinkStack();

  void Show();
  void Hide();
  bool Visible() const;
  void SetVisible(bool AValue);
  void SetFocus();
  bool HasCursor() const { return FIPEditor && FIPEditor->HasCursor(); }
  bool CompletelySelected() const { return FIPEditor && FIPEditor->CompletelySelected(); }
  bool CursorInLeftmostPosition() const { return HasCursor() && FIPEditor->CursorInLeftmostPosition(); }
  bool CursorInRightmostPosition() const { return HasCursor() && FIPEditor->CursorInRightmostPosition(); }
  // Drops a list down.
  void Expand();

  // ---- what the tree asks and moves while its columns scroll
  bool LinkHasCaret() const override { return HasCursor(); }
  bool LinkCaretAtLeft() const override { return CursorInLeftmostPosition(); }
  bool LinkCaretAtRight() const override { return CursorInRightmostPosition(); }
  bool LinkTextAllSelected() const override { return CompletelySelected(); }
  int LinkLeft() const override { return GetBounds().Left; }
  // Moves the editor sideways, keeping its size.
  void SetLinkLeft(int ALeft) override;
  void SetLinkVisible(bool AVisible) override { SetVisible(AVisible); }
  void FocusLink() override { SetFocus(); }
  bool EndLinkEdit() override { return EndEdit(); }

  TBaseIPEditor* Editor() const { return FIPEditor.get(); }
  TQvxInterpreter_Virtual* Interpreter() const { return FInterpreter; }
  void SetInterpreter(TQvxInterpreter_Virtual* AValue) { FInterpreter = AValue; }
  TSystemOfUnits* SystemOfUnits() const { return FSystemOfUnits; }
  void SetSystemOfUnits(TSystemOfUnits* AValue) { FSystemOfUnits = AValue; }
  TFocusMoveDirection FocusMoveDirection() const { return FFocusMoveDirection; }
  void SetFocusMoveDirection(TFocusMoveDirection AValue) { FFocusMoveDirection = AValue; }
  virtual TFocusMoveDirection ReturnKeyMovesFocus() const { return FFocusMoveDirection; }
  bool UseDirectBoundsRect() const { return FUseDirectBoundsRect; }
  void SetUseDirectBoundsRect(bool AValue) { FUseDirectBoundsRect = AValue; }
  void SetOnSetBounds(TSetBoundsEvent AEvent) { FOnSetBounds = std::move(AEvent); }
  void SetNavigationHandler(TNavigationHandler AHandler) { FNavigationHandler = std::move(AHandler); }
  void SetColumnRightEdge(TColumnRightEdge AEdge) { FColumnRightEdge = std::move(AEdge); }
  int Column() const { return FColumn; }

protected:
  virtual std::unique_ptr<TBaseIPEditor> CreateEditor(void* AParent);
  // Called right after the editor is made.
  virtual void EditorCreated(TBaseIPEditor*) {}

private:
  // Hands the key to the tree's navigation after the current event; the key is then taken.
  void PostKey(int& AKey);

  bool FVisible = false;
  int FColumn = -1;
  bool FLinked = true;
  TQvxInterpreter_Virtual* FInterpreter = nullptr;
  TSetBoundsEvent FOnSetBounds;
  TFocusMoveDirection FFocusMoveDirection = TFocusMoveDirection::fmdVertical;
  bool FUseDirectBoundsRect = false;
  TSystemOfUnits* FSystemOfUnits = nullptr;
  IModelTreeView* FView = nullptr;
  TQvxIntrinsicProperty* FIntrinsicProperty;
  TQvxObservableObject* FOwnerObservable;
  std::unique_ptr<TBaseIPEditor> FIPEditor;
  TNavigationHandler FNavigationHandler;
  TColumnRightEdge FColumnRightEdge;
};

}  // namespace qvx
