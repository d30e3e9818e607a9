/*
 * Collects the points of manual centre lines and turns them into project objects. The manipulator
 * owns a model and an optional window; the model's callbacks lead back into the manipulator, so
 * typed and imported points join the clicked ones in a single polyline list. Finishing copies that
 * list for the OnFinished handler, and MakeManualCenterLines cuts such a list into runs and issues
 * an "add" command for each line. The model shows presentation length, while the list holds
 * storage length.
 */
#include "features/forces/ManipulatorCenterLine.h"

#include "features/forces/CenterLinesManager.h"

#include <cmath>
#include <limits>

#include "core/Translate.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/CenterlineImporter.h"
#include "features/sections/CenterLine.h"
#include "model/QvxInterpreter_Virtual.h"
#include "runtime/VarRec.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Format.h"
#include "ui/views/SelectionManipulators.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {

namespace manual_center_line {

// Built on first use, so a maker can be installed from start-up code in any order.
TCenterLinePointsWindowMaker& WindowMaker() {
  static TCenterLinePointsWindowMaker maker;
  return maker;
}

constexpr TVirtualKey kEnter = 13;

}  // namespace manual_center_line

namespace mcl = manual_center_line;

// Handing back the previous maker lets a caller restore it. A manipulator asks for the maker only
// in its constructor, so existing ones keep the window they have.
TCenterLinePointsWindowMaker SetCenterLinePointsWindowMaker(TCenterLinePointsWindowMaker AMaker) {
  TCenterLinePointsWindowMaker previous = std::move(mcl::WindowMaker());
  mcl::WindowMaker() = std::move(AMaker);
  return previous;
}

// --- the window's model ----------------------------------------------------------------------------------------

TCenterLinePointsModel::TCenterLinePointsModel(TProjectDir* AProjectDir, TGenInfo* AGenInfo)
    : FProjectDir(AProjectDir), FGenInfo(AGenInfo), FGroupCaption(Format("%s #%d", {TranslateText("Point"), 1})) {}

// AIndex counts from zero: with two points placed the caller passes 2 and the caption reads "Point
// #3", the point to come. Values typed into X and Y are overwritten.
void TCenterLinePointsModel::UpdateCoord(int AIndex, const TQvxPointRec& APoint) {
  FGroupCaption = Format("%s #%d", {TranslateText("Point"), AIndex + 1});
  FX = FGenInfo ? FGenInfo->GetPresentationDistance(APoint.X) : APoint.X;
  FY = FGenInfo ? FGenInfo->GetPresentationDistance(APoint.Y) : APoint.Y;
}

std::string TCenterLinePointsModel::TunnelDesignerFile() const {
  return FProjectDir ? FProjectDir->TunnelDesignerFileName() : std::string();
}

// Reverses the conversion of UpdateCoord; without a TGenInfo both directions pass the numbers
// through unchanged.
void TCenterLinePointsModel::Add() {
  const TQvxPointRec point{FGenInfo ? FGenInfo->GetStorageDistance(FX) : FX,
                           FGenInfo ? FGenInfo->GetStorageDistance(FY) : FY, 0};
  if (OnAddPoint) OnAddPoint(point, true);
}

void TCenterLinePointsModel::OK() {
  if (OnFinish) OnFinish();
}

void TCenterLinePointsModel::Cancel() {
  if (OnAbort) OnAbort();
}

bool TCenterLinePointsModel::ImportFile(const std::string& AFileName, std::string& AErrorMessage) {
  TCenterlineImporter importer;
  if (!importer.Import(AFileName)) {
    AErrorMessage =
        TranslateText("An error occurred while importing the centerline.") + "\r\n" + importer.ErrorMessage();
    return false;
  }
  // Imported points are handed on as read, without the conversion that Add applies to typed
  // values.
  if (OnAddPoint)
    for (const TQvxPointRec& point : importer.Points()) OnAddPoint(point, false);
  return true;
}

// Points A, B, NaN, C, D give two runs, A-B and C-D, and so at most two lines.
int MakeManualCenterLines(TQvxInterpreter_Virtual& AInterpreter, TQvxObjectManager* AObjectManager, TQvxObject* APlot,
                          const std::vector<TQvxPointRec>& APoints, bool AIs3D) {
  int made = 0;
  TQvxPointRecList run;
  const auto flush = [&] {
    // Two separators in a row, or one at the very end, leave an empty run that must not become a
    // line.
    if (run.Count() > 0) {
      QvxPtr<TCenterLine> line =
          TCenterLineHelper::PointsToCenterLine(run, AObjectManager, TCenterLineType::cltManual, AIs3D, 0.0);
      // The project's list takes a copy; this one goes at the end of the block.
      if (line && AInterpreter.Interpret(AInterpreter.MakeCommandText(
                      "add", {TVarRec(APlot), TVarRec(static_cast<TQvxObject*>(line.get()))})))
        ++made;
    }
    // Cleared even if the line or its command failed; otherwise those points would run on into the
    // next line.
    run.Clear();
  };
  for (const TQvxPointRec& point : APoints) {
    // The sum of squares is NaN exactly when a coordinate is NaN, so one test covers all three.
    if (std::isnan(point.X * point.X + point.Y * point.Y + point.Z * point.Z)) flush();
    else run.Add(point);
  }
  // Clicked points end without a separator, so their last run is still open here.
  flush();
  return made;
}

// --- the manipulator ------------------------------------------------------------------------------------------

TManipulatorCenterLine::TManipulatorCenterLine(TVisualizationData* AVisualizationData)
    : TManipulatorPolyLine(AVisualizationData) {
  // Each step down this chain may yield null; the model then works without a project directory or
  // without unit conversion.
  TVisualizationProject_Abstract* project = AVisualizationData ? AVisualizationData->ProjectManager() : nullptr;
  auto* vistar = VistarProjectOf(project);
  TDataModel* model = project ? project->GetDataModel() : nullptr;
  TGenInfo* genInfo = model ? model->GenInfo() : nullptr;
  FModel = std::make_unique<TCenterLinePointsModel>(vistar ? vistar->ProjectDir() : nullptr, genInfo);
  if (genInfo) FModel->SetUnit(genInfo->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance));
  FModel->OnAbort = [this] { HandlePointDialogAbort(); };
  FModel->OnFinish = [this] { Finish(); };
  FModel->OnAddPoint = [this](const TQvxPointRec& APoint, bool ARedraw) { HandleAddPoint(APoint, ARedraw); };
  SetEnableSnapping(true);
  // Made last, so the window's maker receives a model whose unit and callbacks are already set.
  if (mcl::WindowMaker()) FWindow = mcl::WindowMaker()(*FModel);
}

TManipulatorCenterLine::~TManipulatorCenterLine() {
  // The window was given a reference to the model, so it has to go first.
  FWindow.reset();
  FModel.reset();
}

std::string TManipulatorCenterLine::GetHintDescription() const {
  return TranslateText("Manual center line") + "\r\n" +
         TranslateText("Click on the mesh to make one or more center lines") + "\r\n" +
         TranslateText("Hold shift for a straight line");
}

void TManipulatorCenterLine::Activate() {
  TManipulatorPolyLine::Activate();
  if (FWindow) FWindow->SetVisible(true);
}

void TManipulatorCenterLine::DeActivate() {
  TManipulatorPolyLine::DeActivate();
  if (FWindow) FWindow->SetVisible(false);
}

void TManipulatorCenterLine::KeyDown(TObject*, TVirtualKey& Key, TShiftState) {
  if (Key == mcl::kEnter) Finish();
}

void TManipulatorCenterLine::MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) {
  // The base class handles the press first, so the dialog then shows the list and position that
  // result from it.
  TManipulatorPolyLine::MouseDown(Button, Shift, X, Y);
  UpdatePointDialog();
}

void TManipulatorCenterLine::MouseMove(std::int32_t X, std::int32_t Y) {
  TManipulatorPolyLine::MouseMove(X, Y);
  UpdatePointDialog();
}

void TManipulatorCenterLine::MouseDoubleClick(TManMouseButton Button, TShiftState Shift, std::int32_t X,
                                              std::int32_t Y) {
  // Names TManipulatorUserIO directly, so any double-click handling in TManipulatorPolyLine is
  // passed over.
  TManipulatorUserIO::MouseDoubleClick(Button, Shift, X, Y);
  Finish();
}

// The number of points so far serves as the index of the next one, shown at the last mouse
// position.
void TManipulatorCenterLine::UpdatePointDialog() {
  FModel->UpdateCoord(static_cast<int>(Points().size()),
                      ViewClientToWorld(VisualizationData(), FPreviousMousePos.X, FPreviousMousePos.Y));
  if (FWindow) FWindow->Refresh();
}

void TManipulatorCenterLine::HandleAddPoint(const TQvxPointRec& APoint, bool ARedraw) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TPolyLinePoint point;
  point.Point = APoint;
  point.PlotRec = nullptr;
  point.ScreenPoint = TQvxPointRec{nan, nan, nan};
  MutablePoints().push_back(point);
  if (ARedraw && OnCameraChanged()) OnCameraChanged()(this);
  // Comes after the push, because the caption is derived from the length of the list.
  UpdatePointDialog();
}

// The handler is still called, with an empty list, so it learns that drawing has ended;
// MakeManualCenterLines would return 0 for it.
void TManipulatorCenterLine::HandlePointDialogAbort() {
  MutablePoints().clear();
  Finish();
}

// The list handed on is a local object that lives only during the call, so a handler has to copy
// what it wants to keep.
void TManipulatorCenterLine::Finish() {
  if (!OnFinished()) return;
  TCenterLinePoints points;
  for (const TPolyLinePoint& point : Points()) points.Points.push_back(point.Point);
  OnFinished()(this, &points);
}

}  // namespace qvx
