// The frame "Cross section curves" of a cross-section curves chart's settings:
// the line variable (abscissa) of its points and "Select steps...", which asks
// for the steps and hands them on. The rules live in
// features/curves/CrossSectionCurvesFrame.h; the layout is
// FrmCrossSectionCurves.ui.
//
//   auto* frame = new TfrCrossSectionCurves(page, onSelect, &graph, &properties);
//   frame->FillFrame();
#pragma once

#include <memory>

#include "features/curves/CrossSectionCurvesFrame.h"
#include "ui/shell/qt/QvxFrame.h"

class QComboBox;
class QPushButton;

namespace Ui {
class TfrCrossSectionCurves;
}

namespace qvx {

class TfrCrossSectionCurves : public TfrQvxFrame {
public:
  // The graph's project manager (when it has one) decides whether "Z" is offered.
  TfrCrossSectionCurves(QWidget* AOwner, TOnSelectSteps AOnSelectStep, TGraph* AGraph,
                        TStepSelectionProperties* AStepSelectionProperties);
  ~TfrCrossSectionCurves() override;

  // The combo from the chart's state; "Select steps..." off for a chart loaded from the curves manager.
  void FillFrame();
  TCrossSectionCurvesFrameModel& Model() { return FModel; }
  QComboBox* LineVariableBox() const;
  QPushButton* SelectStepsButton() const;

private:
  TCrossSectionCurvesFrameModel FModel;
  std::unique_ptr<Ui::TfrCrossSectionCurves> FUi;
};

// The steps dialog for curves of the project (the installed chooser when there is one); none without a project.
TCsCurvesStepAsker CsCurvesStepAskerFor(QWidget* AParent, TProjectManager* AProjectManager);
// The steps of the chart's cross-section curves: the "Select steps for curves" dialog (or the installed chooser),
// started from a copy of the properties (see SelectStepsForCrossSectionCurves).
void SelectStepsForCrossSectionCurves(QWidget* AParent, TProjectManager* AProjectManager,
                                      TStepSelectionProperties& AProperties, const TOnSelectSteps& AOnSelect);

}  // namespace qvx
