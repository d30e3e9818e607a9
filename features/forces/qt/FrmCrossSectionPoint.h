// The "Center line points" tool window of the manual centre-line manipulator,
// over TCenterLinePointsModel: the number of the next point and its X and Y,
// "&Add" (its menu: "From tunnel designer", enabled only with the project's
// tunnel-designer file, and "Import..."), "&OK" and "&Cancel"; closing the
// window cancels. It stays on top and keeps its placement between runs.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

#include "features/forces/ManipulatorCenterLine.h"

class QAction;
class QToolButton;

namespace Ui {
class TFrmCrossSectionPoint;
}

namespace qvx {
namespace ui {
class TQvxValueEdit;
}

class TFrmCrossSectionPoint : public QDialog, public ICenterLinePointsWindow {
public:
  explicit TFrmCrossSectionPoint(TCenterLinePointsModel& AModel, QWidget* AParent = nullptr);
  ~TFrmCrossSectionPoint() override;

  // ICenterLinePointsWindow.
  void SetVisible(bool AVisible) override;
  void Refresh() override;

  QString GroupCaption() const;
  ui::TQvxValueEdit* XEdit() const;
  ui::TQvxValueEdit* YEdit() const;
  QToolButton* AddButton() const;
  QWidget* OkButton() const;
  QWidget* CancelButton() const;
  QAction* TunnelDesignerAction() const { return FTunnelDesigner; }
  QAction* ImportAction() const { return FImport; }
  // Imports the file; a failure shows the error box "Import centerline".
  void ImportCenterLineFile(const std::string& AFileName);

protected:
  void closeEvent(QCloseEvent* AEvent) override;

private:
  void btnAddClick();

  std::unique_ptr<::Ui::TFrmCrossSectionPoint> FUi;
  TCenterLinePointsModel& FModel;
  QAction* FTunnelDesigner = nullptr;
  QAction* FImport = nullptr;
  bool FShowing = false;
};

}  // namespace qvx
