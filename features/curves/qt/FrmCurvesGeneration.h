// The modal dialog "Curve generation": what one curve of a chart shows, on one
// tab per kind of chart (normal, PSA, amplification, Fourier, Arias
// intensity). The rules live in features/curves/CurveGeneration.h; the layout
// is FrmCurvesGeneration.ui. The widgets mirror the active tab's frame model:
// a choice goes to the model, then the tab's combos and trees are filled again.
//
//   if (ShowCurveGeneration(data, graph, graph.NrCurves() + 1, nullptr)) window.UpdateGraph();
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "features/curves/CurveGeneration.h"

class QComboBox;
class QTabWidget;
class QTreeView;
class QPushButton;

namespace Ui {
class TFrmCurveGen;
}

namespace qvx {

class TFrmCurveGen : public QDialog {
public:
  TFrmCurveGen(QWidget* AOwner, TCurveDataContainer& AData, TGraph& AGraph, std::int32_t ACurveNo,
               TProjectManager* AProjectManager);
  ~TFrmCurveGen() override;

  // The role of a quantity tree item's contour type (an int); the project data type and the
  // state parameter follow in the next two roles.
  static constexpr int ContourTypeRole = Qt::UserRole + 1;

  TCurveGenerationModel& Model() { return *FModel; }
  QTabWidget& Pages() const;
  QPushButton& OKButton() const;
  // The combos and trees of a tab, in the frame model's order.
  const std::vector<QComboBox*>& Combos(TCurveGenTab ATab) const { return FCombos[Ord(ATab)]; }
  const std::vector<QTreeView*>& Trees(TCurveGenTab ATab) const { return FTrees[Ord(ATab)]; }
  // The tab of a page index.
  TCurveGenTab TabOf(int APage) const { return static_cast<TCurveGenTab>(APage); }

  // The active tab's frame filled, or its error shown (a lone tab then closes the dialog).
  void pgMainChange();
  // The active frame saves; an error is shown and the dialog stays open.
  void btnOKClick();

protected:
  void showEvent(QShowEvent* AEvent) override;

private:
  // The active tab's widgets from its frame model.
  void refresh();
  void fillTree(QTreeView& AView, const TCurveGenQuantityTree& ATree);
  void treeChanged(std::int32_t ATree);

  std::unique_ptr<TCurveGenerationModel> FModel;
  std::unique_ptr<Ui::TFrmCurveGen> FUi;
  std::array<std::vector<QComboBox*>, 5> FCombos;
  std::array<std::vector<QTreeView*>, 5> FTrees;
  bool FRefreshing = false;
};

// What runs a dialog in place of its modal loop (tests); unset, the dialog runs modally.
using TCurveGenRunner = std::function<void(TFrmCurveGen& ADialog)>;
TCurveGenRunner& CurveGenerationRunner();

// The dialog for curve ACurveNo of AGraph (above its curves: a new one) over AData; AProjectManager
// another project's, null for the chart's own. True when it was closed with OK.
bool ShowCurveGeneration(TCurveDataContainer& AData, TGraph& AGraph, std::int32_t ACurveNo,
                         TProjectManager* AProjectManager);
// Makes the settings dialog and the curves manager open this dialog, and new dynamic curves ask
// for their phases through the "Select phases" dialog.
void InstallCurveGenerationDialog();

}  // namespace qvx
