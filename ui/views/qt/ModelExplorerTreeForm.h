// The model explorer's window: the open project's model as the explorer's
// model tree (the categories "Soil", "Structures", "Loads", "Boundary
// conditions" and "Phases" with their objects), each object with its
// visibility icon and its check box. Unchecking an object (or a category)
// hides it in the model view the window was opened for, and so in its
// pictures; checking it shows it again; a click on the visibility icon
// switches the object's look between automatic, opaque and invisible.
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
#include <vector>

namespace qvx {

class TModel;
class TProjectModelExplorer;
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

private:
  QPoint rowPoint(const std::string& ACaption, int AOffset) const;

  QPointer<QWidget> FView;
  std::unique_ptr<TProjectModelExplorer> FExplorer;
  TQtVirtualTreeView* FTreeView = nullptr;
  std::unique_ptr<TProjectModelTree> FTree;
};

// The explorer windows open over the main form (the form's children of this class).
std::vector<TFrmModelExplorerTree*> ModelExplorerTrees(const QWidget& AOwner);

// Opens the explorer window of the main form's active model view, or raises
// the one already open for it; null when the active window is no model view.
TFrmModelExplorerTree* ShowModelExplorerTree(TZirVstMainForm& AForm);

}  // namespace qvx
