// The model explorer's window: the open project's model as the explorer's
// model tree (the categories "Soil", "Structures", "Loads", "Boundary
// conditions" and "Phases" with their objects), each object with its
// visibility icon and its check box. Unchecking an object (or a category)
// hides it in the model view the window was opened for, and so in its
// pictures; checking it shows it again; a click on the visibility icon
// switches the object's look between automatic, opaque and invisible.
//
// Clicking an object selects it (Ctrl+click adds it, a category selects its
// objects); the "Selection" box below the tree shows the properties the
// selected objects share and edits them as one command, so that one "Undo"
// takes the edit back for all of them. A phase's check box makes that phase
// the project's current one (the view shows it). The tree's popup shows or
// hides the selection, cuts the view to the part of the model the selected
// objects share, and removes the cut.
//
// The main form opens it from "Window" > "Model explorer..." for its active
// model view; the window follows that view's visibility states and closes
// with the view.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/MulticastEvent.h"

class QAction;
class QFormLayout;
class QLabel;
class QMenu;
class QPushButton;

namespace qvx {

class TModel;
class TProjectModelExplorer;
class TObserver;
class TQvxInterpreter_Virtual;
class TQvxIntrinsicProperty;
class TQvxObjectManager;
class TQvxObservableObject;
class TVarRec;
class TProjectModelTree;
class TQtVirtualTreeView;
class TQvxObservableObjectList;
class TStateManager;
class TZirVstMainForm;

// What the window shows and drives: the view's model, the project's phase
// stages (may be null) and the view's visibility states; ARedraw repaints the
// view after the explorer changed its states.
struct TModelExplorerTreeSource {
  QWidget* View = nullptr;
  TModel* Model = nullptr;
  const TQvxObservableObjectList* Phases = nullptr;
  TStateManager* ViewStates = nullptr;
  std::function<void()> Redraw;
  QString ProjectName;
  // The project's objects and the interpreter that runs the selection's edits
  // (without them the selection is shown, not edited).
  TQvxObjectManager* ObjectManager = nullptr;
  TQvxInterpreter_Virtual* Interpreter = nullptr;
  // Whether a phase stage is the project's current one; switching to one (true when it did).
  std::function<bool(TQvxObservableObject*)> IsCurrentPhase;
  std::function<bool(TQvxObservableObject*)> SwitchPhase;
  // The application whose user settings hold the explorer's auto mapping (none: not read).
  std::string AppIdentifier;
};

class TFrmModelExplorerTree final : public QWidget {
public:
  TFrmModelExplorerTree(QWidget* AParent, const TModelExplorerTreeSource& ASource);
  ~TFrmModelExplorerTree() override;

  TProjectModelExplorer& Explorer() { return *FExplorer; }
  TProjectModelTree& Tree() { return *FTree; }
  TQtVirtualTreeView* TreeView() const { return FTreeView; }
  // The area the rows are painted in (what mouse clicks go to).
  QWidget* TreeViewport() const;
  // The view the window was opened for (null once it is gone).
  QWidget* View() const { return FView; }
  // Brings the tree up to date and paints it now.
  void Refresh();

  // The captions of the rows shown, in order, each indented by two blanks per level.
  std::vector<std::string> RowCaptions() const;
  // Where a click hits the check box, and the visibility icon, of the first row
  // of the caption, in the tree's viewport; (-1, -1) when no row shows it.
  QPoint CheckBoxPoint(const std::string& ACaption) const;
  QPoint EyePoint(const std::string& ACaption) const;
  // Whether the first row of the caption is checked (false when no row shows it).
  bool IsChecked(const std::string& ACaption) const;
  // Whether the tree shows the model of the project's current step (not one built before a step change).
  bool FollowsItsModel() const;
  // Where a click hits the caption of the first row of the caption; (-1, -1) when none.
  QPoint CaptionPoint(const std::string& ACaption) const;

  // The selection's box: its title, and the editor of a shared property (null when not shown): the selection's own
  // by its name, a shared user feature's by the feature's name path and the property's name ("Plate.Thickness",
  // "Plate.Nested.Thickness"); "#" and a feature's path names the row of the feature's caption.
  QLabel* SelectionCaption() const { return FSelectionCaption; }
  QWidget* SelectionEditor(const std::string& APropertyName) const;
  QPushButton* UndoButton() const { return FUndo; }
  // The tree's popup as it was last shown (null before), and the line telling the cut.
  QMenu* Popup() const { return FPopup; }
  QLabel* CutLine() const { return FCutLine; }
  // Shows the tree's popup for the row under the point of the tree's viewport.
  void ShowPopupAt(const QPoint& APoint);
  // Cuts the view to the object of the caption, as the popup does; false when nothing was cut.
  bool CutTo(const std::string& ACaption);

private:
  QPoint rowPoint(const std::string& ACaption, int AOffset) const;
  void refreshSelection();
  // The editor row of a shared property under AKey (a property not published gets none).
  void addSelectionEditor(TQvxIntrinsicProperty& AProperty, const std::string& AKey, int ADepth);
  // The shared property of an editor's key (null when the selection no longer has it).
  TQvxIntrinsicProperty* selectionProperty(const std::string& AKey) const;
  void selectionChanged();
  void commit(const std::string& APropertyName, bool AValue);
  void commitText(const std::string& APropertyName, const QString& AText);
  void commitValue(const std::string& APropertyName, const TVarRec& AValue);
  void undo();
  void noteEdit(int AUndoCountBefore);
  bool canUndo() const;
  void viewChanged();
  void modelChanged();
  void releaseModel();

  QPointer<QWidget> FView;
  std::unique_ptr<TProjectModelExplorer> FExplorer;
  TQtVirtualTreeView* FTreeView = nullptr;
  std::unique_ptr<TProjectModelTree> FTree;
  std::function<void()> FRedraw;
  TQvxObjectManager* FObjectManager = nullptr;
  TQvxInterpreter_Virtual* FInterpreter = nullptr;
  std::unique_ptr<TObserver> FSelectionObserver;
  bool FSelectionPending = false;
  QLabel* FSelectionCaption = nullptr;
  QWidget* FSelectionBox = nullptr;
  QFormLayout* FSelectionRows = nullptr;
  std::vector<std::pair<std::string, QWidget*>> FEditors;
  QPushButton* FUndo = nullptr;
  // The depths of the project's undo stack after each of the window's own edits, oldest first.
  std::vector<int> FOwnEdits;
  QLabel* FCutLine = nullptr;
  QMenu* FPopup = nullptr;
  // The model whose rebuilds (a step or phase change) the window follows, and its handler.
  TModel* FModel = nullptr;
  TMulticastEvent<TModel*>::TAnonymousHandlerProc FModelChanged;
};

// The explorer windows open over the main form (the form's children of this class).
std::vector<TFrmModelExplorerTree*> ModelExplorerTrees(const QWidget& AOwner);

// Opens the explorer window of the main form's active model view, or raises
// the one already open for it; null when the active window is no model view.
TFrmModelExplorerTree* ShowModelExplorerTree(TZirVstMainForm& AForm);

}  // namespace qvx
