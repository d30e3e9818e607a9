// The model view's cross-section tools (ui/views/qt/CrossSectionTools.h): the
// cut's dialog, editable, first showing a cut through the middle of the model;
// its OK opens the cut's window over the view's display and visibility, as the
// drawn cuts do. The dialog stays open for the next cut; closed, it goes. A 2D
// model's cut is a line between two points of its plane.
#include "features/sections/qt/CrossSectionToolDialogs.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "features/sections/CrossSectionPoints.h"
#include "features/sections/qt/FrmCrossSectionPoints.h"
#include "model/GenInfo.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/DrawingManipulators.h"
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

// The cut the dialog holds; a vertical plane's points at AHeight, where its cross-section curves run.
TCrossSectionPoints PointsOf(TFrmCrossSectionDialog& ADialog, TCrossSectionTool ATool, bool AIs3D, double AHeight) {
  switch (ATool) {
    case TCrossSectionTool::cstlHorizontal:
      return TCrossSectionPoints::CreateHorizontalCSPoints(static_cast<TFrmCrossSectionHeight&>(ADialog).Height());
    case TCrossSectionTool::cstlVertical: {
      const TCrossSectionPointsModel& m = static_cast<TFrmCrossSectionPoints&>(ADialog).PointsModel();
      if (!AIs3D)
        return TCrossSectionPoints::Create2DCSPoints({m.Point1X(), m.Point1Y(), 0}, {m.Point2X(), m.Point2Y(), 0},
                                                     false);
      return TCrossSectionPoints::CreateVerticalCSPoints({m.Point1X(), m.Point1Y(), AHeight},
                                                         {m.Point2X(), m.Point2Y(), AHeight}, true);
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
TFrmCrossSectionDialog* MakeDialog(TFrmVisualization& AView, const TDataModel& AModel, TCrossSectionTool ATool,
                                   bool AIs3D) {
  const TGenInfo* info = AModel.GenInfo();
  const TExtent e = ExtentOf(AModel);
  const TQvxPointRec m = e.Middle();
  // A 2D model's cut runs across the model at mid height.
  if (!AIs3D) {
    if (ATool != TCrossSectionTool::cstlVertical) return nullptr;
    auto* dialog = new TFrmCrossSectionPoints(&AView, info);
    dialog->SetIs3D(false);
    dialog->SetPoints(e.Low.X, m.Y, e.High.X, m.Y);
    return dialog;
  }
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
  const bool is3D = data->Is3D();
  TFrmCrossSectionDialog* dialog = MakeDialog(AView, *model, ATool, is3D);
  if (!dialog) return;
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->SetEditable(true);
  if (model->GenInfo()) dialog->SetUnit(model->GenInfo()->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance));
  QPointer<TFrmVisualization> view(&AView);
  QPointer<TFrmCrossSectionDialog> self(dialog);
  const double height = ExtentOf(*model).Middle().Z;
  dialog->SetOnMakeCrossSection([view, self, project, ATool, is3D, height](TCrossSectionDialogModel&) {
    if (!view || !self) return;
    TVisualizationData* source = view->GetVisualizationData();
    if (!source) return;
    const TCrossSectionPoints points = PointsOf(*self, ATool, is3D, height);
    TViewFactory::AddCrossSectionView(project, source->DisplayManager(), &source->VisibilityManager(), points, true);
  });
  dialog->show();
}

// The length of a drawn cut as it cuts: in plan for a vertical plane.
double CutLength(const TDrawnCrossSection& ACut) {
  const double dx = ACut.End.X - ACut.Start.X, dy = ACut.End.Y - ACut.Start.Y, dz = ACut.End.Z - ACut.Start.Z;
  return ACut.Kind == TCrossSectionDrawing::csdVertical ? std::hypot(dx, dy) : std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A vertical plane cuts through the whole model, as the dialog's does, its points at AHeight, where its
// cross-section curves run; a line cut runs between the drawn ends.
TCrossSectionPoints PointsOfDrawn(const TDrawnCrossSection& ACut, double AHeight) {
  switch (ACut.Kind) {
    case TCrossSectionDrawing::csdVertical:
      return TCrossSectionPoints::CreateVerticalCSPoints({ACut.Start.X, ACut.Start.Y, AHeight},
                                                         {ACut.End.X, ACut.End.Y, AHeight}, true);
    case TCrossSectionDrawing::csdLine3D: return TCrossSectionPoints::Create3DLineCSPoints(ACut.Start, ACut.End, false);
    case TCrossSectionDrawing::csdLine2D:
      return TCrossSectionPoints::Create2DCSPoints({ACut.Start.X, ACut.Start.Y, 0}, {ACut.End.X, ACut.End.Y, 0}, false);
  }
  return TCrossSectionPoints::CreateHorizontalCSPoints(0);
}

void OpenDrawnCut(TFrmVisualization& AView, const TDrawnCrossSection& ACut) {
  auto* project = dynamic_cast<TVistarProjectManager*>(AView.ProjectManager());
  TVisualizationData* source = AView.GetVisualizationData();
  if (!project || !source) return;
  // Ends that (seen in plan, for a vertical plane) fall together make no cut.
  const double scale = std::max(1.0, std::max({std::abs(ACut.Start.X), std::abs(ACut.Start.Y), std::abs(ACut.Start.Z),
                                               std::abs(ACut.End.X), std::abs(ACut.End.Y), std::abs(ACut.End.Z)}));
  if (!(CutLength(ACut) > 1e-9 * scale)) {
    ShowErrorMessage(TranslateText("The two ends of the cross section lie on top of each other."),
                     TranslateText("Note"));
    return;
  }
  // The vertical plane's curves at the middle height of the model, as the dialog's.
  const TDataModel* model = source->DataModel();
  const double height = model ? ExtentOf(*model).Middle().Z : 0.0;
  TViewFactory::AddCrossSectionView(project, source->DisplayManager(), &source->VisibilityManager(),
                                    PointsOfDrawn(ACut, height), true);
}

}  // namespace cross_section_tool_dialogs

void InstallCrossSectionToolDialogs() {
  CrossSectionTools().Define = &cross_section_tool_dialogs::DefineCut;
  CrossSectionTools().Open = &cross_section_tool_dialogs::OpenDrawnCut;
}

void UninstallCrossSectionToolDialogs() {
  CrossSectionTools().Define = nullptr;
  CrossSectionTools().Open = nullptr;
}

}  // namespace qvx
