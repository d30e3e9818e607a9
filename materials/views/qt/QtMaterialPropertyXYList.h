// The X-Y diagram control's widgets on Qt (a Designer form): the chart of the
// diagram (Qt Charts: a line with circle markers, no legend, title or axes),
// the table of points under its two header rows, painted from the control's
// cell descriptions, and the Add, Insert and Delete buttons. Editing in the
// table goes through the control: a text that is not a number is refused and
// the cell shows the stored value again; leaving the table stores the diagram.
//
//   InstallQtXYListFrames();   // the controls made from then on get these widgets
//   TQtPropertyControlPanel panel(parent);   // hosts them beside a materials tree
#pragma once

#include <QWidget>

#include <memory>

#include "materials/views/classic/MaterialPropertyXYList.h"

class QTableWidget;
class QPushButton;
class QChartView;
class QLineSeries;

namespace Ui {
class TMaterialPropertyXYListFrame;
}

namespace qvx {

// A side panel for the controls: its width is the control's.
class TQtPropertyControlPanel : public QWidget, public IPropertyControlPanel {
public:
  explicit TQtPropertyControlPanel(QWidget* AParent = nullptr);
  int PanelWidth() const override { return width(); }
  void SetPanelWidth(int AWidth) override;
};

// Placed in the parent's layout (when it has one).
class TQtMaterialPropertyXYListFrame : public QWidget {
public:
  TQtMaterialPropertyXYListFrame(TMaterialPropertyXYList& AControl, QWidget* AParent);
  ~TQtMaterialPropertyXYListFrame() override;

  // Shows the control's model again (texts, chart, buttons).
  void Refresh();
  void SelectRow(int ARow);

  QTableWidget* Grid() const;
  QChartView* Chart() const;
  QLineSeries* Series() const { return FSeries; }
  QPushButton* AddButton() const;
  QPushButton* InsertButton() const;
  QPushButton* DeleteButton() const;
  TMaterialPropertyXYList& Control() const { return FControl; }
  // The row the buttons work on (the grid's current one, at least the first data row).
  int CurrentRow() const;

protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
  void fitAxes();

  TMaterialPropertyXYList& FControl;
  std::unique_ptr<Ui::TMaterialPropertyXYListFrame> FUi;
  QLineSeries* FSeries = nullptr;
  bool FLoading = false;
};

// The controls made from now on get the Qt widgets (when their panel is a TQtPropertyControlPanel).
void InstallQtXYListFrames();
// The widgets of a control made so; null for none (or freed with their panel).
TQtMaterialPropertyXYListFrame* QtXYListFrameOf(const TMaterialPropertyXYList& AControl);

}  // namespace qvx
