/*
 * Builds the frame in which a cross-section curves chart picks its line variable and its steps,
 * and binds the widgets to a TCrossSectionCurvesFrameModel. Choices go from the widgets to the
 * model through two signal handlers; FillFrame carries the model's state back to the widgets. The
 * steps are asked for through a TCsCurvesStepAsker, a callable made from the project behind the
 * graph, which the free functions here also offer without the frame.
 */
#include "features/curves/qt/FrmCrossSectionCurves.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "core/Translate.h"
#include "features/curves/qt/FrmCSCurves.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/VistarViewList.h"

#include "ui_FrmCrossSectionCurves.h"

namespace qvx {

namespace frm_cross_section_curves {

QString Tr(const QString& AText) { return QString::fromStdString(TranslateText(AText.toStdString())); }

// A missing graph or a graph without a project manager counts as not 3D.
bool Is3D(const TGraph* AGraph) {
  const TProjectManager* project = AGraph ? AGraph->ProjectManager() : nullptr;
  return project && project->Is3D();
}

}  // namespace frm_cross_section_curves

TCsCurvesStepAsker CsCurvesStepAskerFor(QWidget* AParent, TProjectManager* AProjectManager) {
  auto* manager = dynamic_cast<TVistarProjectManager*>(AProjectManager);
  auto* list = manager ? dynamic_cast<TVistarViewList*>(manager->ViewList()) : nullptr;
  const TVisualizationProject_Abstract* project = list ? list->VisualizationProject() : nullptr;
  // Without a project in the view list the asker stays empty, so whoever receives it has to test
  // it before a call.
  if (!project) return {};
  // The asker holds plain pointers to the parent and the project and must not outlive them. The
  // chooser is looked up at each call, so one installed later still takes effect.
  return [AParent, project](const TStepSelectionProperties& APreset) {
    const TCsCurvesStepChooser& chooser = CsCurvesStepChooser();
    return chooser ? chooser(AParent, *project, &APreset)
                   : frm_cs_curves::AskStepsForCurves(AParent, *project, &APreset);
  };
}

void SelectStepsForCrossSectionCurves(QWidget* AParent, TProjectManager* AProjectManager,
                                      TStepSelectionProperties& AProperties, const TOnSelectSteps& AOnSelect) {
  SelectStepsForCrossSectionCurves(CsCurvesStepAskerFor(AParent, AProjectManager), AProperties, AOnSelect);
}

TfrCrossSectionCurves::TfrCrossSectionCurves(QWidget* AOwner, TOnSelectSteps AOnSelectStep, TGraph* AGraph,
                                             TStepSelectionProperties* AStepSelectionProperties)
    : TfrQvxFrame(AOwner),
      FModel(AGraph, AStepSelectionProperties, std::move(AOnSelectStep), frm_cross_section_curves::Is3D(AGraph)),
      FUi(std::make_unique<Ui::TfrCrossSectionCurves>()) {
  using frm_cross_section_curves::Tr;
  // setupUi creates the widgets, so it has to run before FUi's members are used.
  FUi->setupUi(this);
  setObjectName("TfrCrossSectionCurves");
  FUi->gbCSCurves->setTitle(Tr(FUi->gbCSCurves->title()));
  FUi->lbLineVariable->setText(Tr(FUi->lbLineVariable->text()));
  FUi->btnSelectSteps->setText(Tr(FUi->btnSelectSteps->text()));
  for (const std::string& caption : FModel.LineVariables())
    FUi->cbLineVariable->addItem(QString::fromStdString(caption));
  // activated is emitted for the user's choices only, so setCurrentIndex in FillFrame does not
  // write back to the model.
  connect(FUi->cbLineVariable, &QComboBox::activated, this,
          [this](int AIndex) { FModel.SetLineVariableIndex(AIndex); });
  // The asker is made anew at each click, from the project manager the graph has at that moment.
  connect(FUi->btnSelectSteps, &QPushButton::clicked, this,
          [this, AGraph] { FModel.SelectSteps(CsCurvesStepAskerFor(this, AGraph->ProjectManager())); });
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TfrCrossSectionCurves::~TfrCrossSectionCurves() = default;

void TfrCrossSectionCurves::FillFrame() {
  FUi->cbLineVariable->setCurrentIndex(FModel.LineVariableIndex());
  FUi->btnSelectSteps->setEnabled(FModel.SelectStepsEnabled());
}

QComboBox* TfrCrossSectionCurves::LineVariableBox() const { return FUi->cbLineVariable; }
QPushButton* TfrCrossSectionCurves::SelectStepsButton() const { return FUi->btnSelectSteps; }

}  // namespace qvx
