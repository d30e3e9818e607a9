// The modal dialog "Select phases": the phases for which one curve of a chart
// is shown, as a checkable list with "Select all" and "Deselect all"; Ctrl+C
// copies the list. OK writes the marks to the curve when the chart's check
// passes; otherwise a warning, and the dialog stays open. The rules live in
// features/curves/PhaseSelection.h; the layout is FrmCurvesSelPhases.ui.
//
//   TfrmShowPhases dialog(owner, graph, curve);
//   if (dialog.exec() == QDialog::Accepted && dialog.PhasesChanged()) Regenerate(curve);
#pragma once

#include <QDialog>

#include <memory>

#include "features/curves/PhaseSelection.h"

class QListWidget;
class QPushButton;

namespace Ui {
class TfrmShowPhases;
}

namespace qvx {

class TfrmShowPhases : public QDialog {
public:
  TfrmShowPhases(QWidget* AOwner, const TGraph& AGraph, TCurve& ACurve);
  // The chart's curve at the 0-based index (EListError outside the list).
  TfrmShowPhases(QWidget* AOwner, const TGraph& AGraph, std::int32_t ACurveIndex);
  ~TfrmShowPhases() override;

  bool PhasesChanged() const { return FModel.PhasesChanged(); }
  TPhaseSelectionModel& Model() { return FModel; }

  QListWidget* PhaseList() const;
  QPushButton* SelectAllButton() const;
  QPushButton* DeselectAllButton() const;
  QPushButton* OKButton() const;
  QPushButton* CancelButton() const;

  // OK: the marks to the model, accepted when the check passes, else the warning "Wrong selection".
  void btnOKClick();

protected:
  void showEvent(QShowEvent* AEvent) override;
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
  void Setup();
  void FillList();

  TPhaseSelectionModel FModel;
  std::unique_ptr<Ui::TfrmShowPhases> FUi;
};

}  // namespace qvx
