// The automatic centre-line wizard: the non-modal window "Automatic center
// lines wizard" over a structural-forces view. Its tabs show the criteria
// frame (materials and clusters), in 3D volume views the symmetry frame (which
// model boundaries are symmetry planes) and the explorer of the project's
// automatic centre lines; "&Detect" and "&Close" raise the events the caller
// handles. The rules live in features/forces/CenterLineWizard.h; the form's
// layout is FrmCenterLineWizard.ui.
//
//   TFrmCenterLineWizard wizard(TFrmCenterLineWizard::SourcesOf(project), cws3DVolume, mainWindow);
//   wizard.SetCriteriaObject(criteria);
//   wizard.SetOnAccept([&](TFrmCenterLineWizard& AWizard) { Run(AWizard.WizardStrategy()...); });
//   wizard.show();
#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "features/forces/CenterLineWizard.h"

class QAction;
class QCheckBox;
class QListWidget;
class QPushButton;
class QToolBar;

namespace Ui {
class TFrmCenterLineWizard;
}

namespace qvx {

class TModelExplorerView;
class TQvxLabel;
class TVistarProjectManager;
class TframeCustomTabs;

// What the wizard reads of the project.
struct TCenterLineWizardSources {
  TDataModel* DataModel = nullptr;
  TMaterialClusterSelectionModel::TClusterProxiesSource ClusterProxies;
  TObservableCenterLines* CenterLines = nullptr;
  TQvxInterpreter_Virtual* Interpreter = nullptr;
};

// Materials on the left, "Specify clusters" and the clusters on the right.
class TFraMaterialClusterSelection : public QWidget {
public:
  TFraMaterialClusterSelection(TDataModel* ADataModel, TMaterialClusterSelectionModel::TClusterProxiesSource AClusters,
                               QWidget* AParent = nullptr);

  TMaterialClusterSelectionModel& Model() { return FModel; }
  // Keeps the object and refills both lists.
  void SetCriteriaObject(TCenterLineCriteriaObject* AValue) { FModel.SetCriteriaObject(AValue); }
  // The selection written into the object; Exception "criteria object is not assigned" without one.
  TCenterLineCriteriaObject* CriteriaObject() { return FModel.CriteriaObject(); }
  const TBaseCrossSection* CrossSection() const { return FModel.CrossSection(); }
  void SetCrossSection(const TBaseCrossSection* AValue) { FModel.SetCrossSection(AValue); }
  // The materials list with the focus: all its items selected; else, with
  // "Specify clusters" ticked, all clusters.
  void SelectAllClusters();

  QListWidget* Materials() const { return FMaterials; }
  QListWidget* Clusters() const { return FClusters; }
  QCheckBox* SpecifyClusters() const { return FSpecifyClusters; }

protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  void showModel();

  TMaterialClusterSelectionModel FModel;
  QListWidget* FMaterials = nullptr;
  QListWidget* FClusters = nullptr;
  QCheckBox* FSpecifyClusters = nullptr;
  bool FShowing = false;
};

// "Symmetry planes": the model's plan with its four boundary planes and a box
// with a label for each; a click on a box or its label sets the criteria
// object's flag.
class TFraSymmetryAxesSelection : public QWidget {
public:
  explicit TFraSymmetryAxesSelection(QWidget* AParent = nullptr);
  // Kept (not owned); the boxes are not set from it.
  void SetCriteriaObject(TCenterLineCriteriaObject* AValue) { FCriteriaObject = AValue; }
  TCenterLineCriteriaObject* CriteriaObject() const { return FCriteriaObject; }

  QCheckBox* XMin() const { return FBoxes[0]; }
  QCheckBox* XMax() const { return FBoxes[1]; }
  QCheckBox* YMin() const { return FBoxes[2]; }
  QCheckBox* YMax() const { return FBoxes[3]; }
  TQvxLabel* Label(int AIndex) const { return FLabels[AIndex]; }

private:
  void setFlag(int AIndex, bool AValue);

  TCenterLineCriteriaObject* FCriteriaObject = nullptr;
  QCheckBox* FBoxes[4] = {};
  TQvxLabel* FLabels[4] = {};
};

class TFrmCenterLineWizard : public QDialog {
public:
  using TWizardEvent = std::function<void(TFrmCenterLineWizard& AWizard)>;

  // The sources of an open project: its data model, soil-cluster proxies, the
  // centre lines registered as "CenterLines" and its interpreter.
  static TCenterLineWizardSources SourcesOf(TVistarProjectManager& AProjectManager);

  TFrmCenterLineWizard(const TCenterLineWizardSources& ASources, TCenterLineWizardStrategyType AStrategyType,
                       QWidget* AParent = nullptr);
  ~TFrmCenterLineWizard() override;

  TCenterLineWizardModel& Model() { return FModel; }
  TCenterLineWizardStrategy& WizardStrategy() const { return FModel.WizardStrategy(); }
  // The criteria frame's object after the frame wrote the selection into it.
  TCenterLineCriteriaObject* CriteriaObject();
  // Given to the criteria frame and, where there is one, the symmetry frame.
  void SetCriteriaObject(TCenterLineCriteriaObject* AValue);
  const TBaseCrossSection* CrossSection() const;
  void SetCrossSection(const TBaseCrossSection* AValue);
  // Hides the page shown now, shows the page of the tab and makes it active.
  void SetActiveTab(int ATabIndex);
  int ActiveTab() const { return FModel.ActiveTab(); }

  // "&Detect": the handler, then the "Center lines" tab; nothing without a handler.
  void SetOnAccept(TWizardEvent AHandler) { FOnAccept = std::move(AHandler); }
  // From the accept handler that detects nothing (it has said why): the wizard stays on its page.
  void RefuseAccept() { FModel.RefuseAccept(); }
  // Raised by "&Close" (and Escape) with AClose false, and by the closing
  // window with AClose true; the wizard hides or closes when the handler
  // leaves AClose true. Without a handler the button does nothing.
  using TCloseEvent = std::function<void(TFrmCenterLineWizard& AWizard, bool& AClose)>;
  void SetOnClose(TCloseEvent AHandler) { FOnClose = std::move(AHandler); }
  // How a failed action is told (a message box unless replaced).
  std::function<void(const std::string& AMessage)> OnError;

  TFraMaterialClusterSelection* CriteriaFrame() const { return FCriteria; }
  TFraSymmetryAxesSelection* SymmetryFrame() const { return FSymmetry; }
  TCenterLinesModelExplorer& Explorer() const { return *FExplorer; }
  TModelExplorerView* ExplorerView() const { return FExplorerView; }
  TframeCustomTabs* Tabs() const { return FTabs; }
  QToolBar* ToolBar() const { return FToolBar; }
  QAction* LoadAction() const { return FLoad; }
  QAction* SaveAction() const { return FSave; }
  QWidget* Page(int ATabIndex) const;
  QPushButton* DetectButton() const;
  QPushButton* CloseButton() const;

protected:
  void closeEvent(QCloseEvent* AEvent) override;
  // Escape raises the close event like "&Close" rather than closing.
  void reject() override;

private:
  void closeButton();
  void runGuarded(const std::function<void()>& AAction);

  std::unique_ptr<::Ui::TFrmCenterLineWizard> FUi;
  TCenterLineWizardModel FModel;
  std::unique_ptr<TCenterLinesModelExplorer> FExplorer;
  TFraMaterialClusterSelection* FCriteria = nullptr;
  TFraSymmetryAxesSelection* FSymmetry = nullptr;
  TModelExplorerView* FExplorerView = nullptr;
  TframeCustomTabs* FTabs = nullptr;
  QToolBar* FToolBar = nullptr;
  QAction* FLoad = nullptr;
  QAction* FSave = nullptr;
  QAction* FSelectAll = nullptr;
  std::map<int, QWidget*> FPages;
  TWizardEvent FOnAccept;
  TCloseEvent FOnClose;
};

}  // namespace qvx
