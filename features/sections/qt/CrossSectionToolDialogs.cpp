// The model view's cross-section tools (ui/views/qt/CrossSectionTools.h): the
// cut's dialog, editable, first showing a cut through the middle of the model;
// its OK opens the cut's window over the view's display and visibility, as the
// drawn cuts do. The dialog stays open for the next cut; closed, it goes.
#include "features/sections/qt/CrossSectionToolDialogs.h"

#include <QPointer>

#include <algorithm>
#include <limits>

#include "features/sections/CrossSectionPoints.h"
#include "features/sections/qt/FrmCrossSectionPoints.h"
#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/CrossSectionTools.h"
#include "ui/views/qt/FrmVisualization.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {

namespace cross_section_tool_dialogs {

struct TExtent {
  TQvxPointRec Low{0, 0, 0};
  TQvxPointRec High{0, 0, 0};
  TQvxPointRec Middle() const { return {(Low.X + High.X) / 2, (Low.Y + High.Y) / 2, (Low.Z + High.Z) / 2}; }
};

TExtent ExtentOf(const TDataModel& AModel) {
  TExtent extent;
  bool first = true;
  for (const TNode node : AModel.Nodes()) {
    const TQvxPointRec p = node.Coord();
    if (first) extent.Low = extent.High = p;
    first = false;
    extent.Low = {std::min(extent.Low.X, p.X), std::min(extent.Low.Y, p.Y), std::min(extent.Low.Z, p.Z)};
    extent.High = {std::max(extent.High.X, p.X), std::max(extent.High.Y, p.Y), std::max(extent.High.Z, p.Z)};
  }
  return extent;
}

// The cut the dialog holds.
TCrossSectionPoints PointsOf(TFrmCrossSectionDialog& ADialog, TCrossSectionTool ATool) {
  switch (ATool) {
    case TCrossSectionTool::cstlHorizontal:
      return TCrossSectionPoints::CreateHorizontalCSPoints(static_cast<TFrmCrossSectionHeight&>(ADialog).Height());
    case TCrossSectionTool::cstlVertical: {
      const TCrossSectionPointsModel& m = static_cast<TFrmCrossSectionPoints&>(ADialog).PointsModel();
      return TCrossSectionPoints::CreateVerticalCSPoints({m.Point1X(), m.Point1Y(), 0}, {m.Point2X(), m.Point2Y(), 0},
                                                         true);
    }
    case TCrossSectionTool::cstlFree: {
      const TCrossSectionThreePointsModel& m = static_cast<TFrmCrossSectionThreePoints&>(ADialog).PointsModel();
      return TCrossSectionPoints::CreateFreeCSPoints(m.Point1(), m.Point2(), m.Point3());
    }
    case TCrossSectionTool::cstlLine: {
      const TCrossSectionTwoPointsModel& m = static_cast<TFrmCrossSectionTwoPoints&>(ADialog).PointsModel();
      return TCrossSectionPoints::Create3DLineCSPoints(m.Point1(), m.Point2(), false);
    }
  }
  return TCrossSectionPoints::CreateHorizontalCSPoints(0);
}

// The tool's dialog over the view, showing a cut through the model's middle.
TFrmCrossSectionDialog* MakeDialog(TFrmVisualization& AView, const TDataModel& AModel, TCrossSectionTool ATool) {
  const TGenInfo* info = AModel.GenInfo();
  const TExtent e = ExtentOf(AModel);
  const TQvxPointRec m = e.Middle();
  switch (ATool) {
    case TCrossSectionTool::cstlHorizontal: {
      auto* dialog = new TFrmCrossSectionHeight(&AView, info);
      dialog->SetHeight(m.Z);
      return dialog;
    }
    case TCrossSectionTool::cstlVertical: {
      auto* dialog = new TFrmCrossSectionPoints(&AView, info);
      dialog->SetIs3D(true);
      dialog->SetPoints(e.Low.X, m.Y, e.High.X, m.Y);
      return dialog;
    }
    case TCrossSectionTool::cstlFree: {
      auto* dialog = new TFrmCrossSectionThreePoints(&AView, info);
      dialog->SetPoints({e.Low.X, e.Low.Y, m.Z}, {e.High.X, e.Low.Y, m.Z}, {e.Low.X, e.High.Y, e.High.Z});
      return dialog;
    }
    case TCrossSectionTool::cstlLine: {
      auto* dialog = new TFrmCrossSectionTwoPoints(&AView, info);
      dialog->SetPoints(e.Low, e.High);
      return dialog;
    }
  }
  return nullptr;
}

void DefineCut(TFrmVisualization& AView, TCrossSectionTool ATool) {
  auto* project = dynamic_cast<TVistarProjectManager*>(AView.ProjectManager());
  TVisualizationData* data = AView.GetVisualizationData();
  const TDataModel* model = data ? data->DataModel() : nullptr;
  if (!project || !model) return;
  TFrmCrossSectionDialog* dialog = MakeDialog(AView, *model, ATool);
  if (!dialog) return;
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->SetEditable(true);
  if (model->GenInfo()) dialog->SetUnit(model->GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance));
  QPointer<TFrmVisualization> view(&AView);
  QPointer<TFrmCrossSectionDialog> self(dialog);
  dialog->SetOnMakeCrossSection([view, self, project, ATool](TCrossSectionDialogModel&) {
    if (!view || !self) return;
    TVisualizationData* source = view->GetVisualizationData();
    if (!source) return;
    const TCrossSectionPoints points = PointsOf(*self, ATool);
    TViewFactory::AddCrossSectionView(project, source->DisplayManager(), &source->VisibilityManager(), points, true);
  });
  dialog->show();
}

}  // namespace cross_section_tool_dialogs

void InstallCrossSectionToolDialogs() { CrossSectionTools().Define = &cross_section_tool_dialogs::DefineCut; }

void UninstallCrossSectionToolDialogs() { CrossSectionTools().Define = nullptr; }

}  // namespace qvx
