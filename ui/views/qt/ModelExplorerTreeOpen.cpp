// The views' side of the model explorer's window: what it shows of the main
// form's active model view.
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>

#include "project/manager/CalculationStage.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/ModelExplorerTreeForm.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

// The class declares no Q_OBJECT, so findChildren cannot filter by it; the form's direct children
// are fetched as plain widgets and dynamic_cast picks out the explorers. Deeper descendants are
// not searched.
std::vector<TFrmModelExplorerTree*> ModelExplorerTrees(const QWidget& AOwner) {
  std::vector<TFrmModelExplorerTree*> trees;
  for (QWidget* child : AOwner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (auto* tree = dynamic_cast<TFrmModelExplorerTree*>(child)) trees.push_back(tree);
  return trees;
}

TFrmModelExplorerTree* ShowModelExplorerTree(TZirVstMainForm& AForm) {
  QMdiSubWindow* window = AForm.CurrentViewWindow();
  auto* view = window ? dynamic_cast<TFrmVisualization*>(window->widget()) : nullptr;
  TVisualizationData* data = view ? view->GetVisualizationData() : nullptr;
  // Ends here with null when there is no current window, when it holds another kind of widget, or
  // when the view has no data.
  if (!data) return nullptr;
  // At most one explorer is opened per view: a match is raised and returned. View() is null once
  // its view is gone, so such a window never matches.
  for (TFrmModelExplorerTree* open : ModelExplorerTrees(AForm))
    if (open->View() == view) {
      open->show();
      open->raise();
      open->activateWindow();
      return open;
    }
  TModelExplorerTreeSource source;
  source.View = view;
  source.Model = data->ProjectManager() ? data->ProjectManager()->GetModel() : nullptr;
  TVistarProjectManager* project = AForm.GetActiveProject();
  source.Phases = project ? project->Phases() : nullptr;
  source.ViewStates = &data->VisibilityManager();
  // The callbacks below can outlive the view, so they hold this guarded pointer, which turns null
  // when the view is destroyed.
  QPointer<TFrmVisualization> shown(view);
  source.Redraw = [shown] {
    if (shown && shown->PlotPanel()) shown->PlotPanel()->update();
  };
  if (project) {
    source.ObjectManager = project->ObjectManager();
    source.Interpreter = project->Interpreter();
  }
  // A stage is current when its own step query names that same object; an object without
  // IStepQueryable counts as not current.
  source.IsCurrentPhase = [](TQvxObservableObject* AStage) {
    auto* stage = dynamic_cast<IStepQueryable*>(AStage);
    return stage && stage->GetCurrentStage() == AStage;
  };
  // Any result but ceNone reports failure and leaves the plot unpainted.
  source.SwitchPhase = [shown](TQvxObservableObject* AStage) {
    auto* stage = dynamic_cast<IStepQueryable*>(AStage);
    if (!stage || stage->ChangeStage() != ceNone) return false;
    if (shown && shown->PlotPanel()) shown->PlotPanel()->update();
    return true;
  };
  source.AppIdentifier = TProjectManager::ProductName;
  // The project's name as its views' captions give it, not the name of the file inside its folder.
  if (project && !project->ProjectName().empty()) source.ProjectName = QString::fromStdString(project->ProjectName());
  else if (project && !project->ProjectFileName().empty())
    source.ProjectName = QFileInfo(QString::fromStdString(project->ProjectFileName())).completeBaseName();
  // The form as parent owns the window and lets ModelExplorerTrees find it on the next call.
  auto* form = new TFrmModelExplorerTree(&AForm, source);
  form->show();
  form->raise();
  return form;
}

}  // namespace qvx
