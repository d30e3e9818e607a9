// Drawing manual centre lines in the 2D view of structural forces in volume
// plates: the user clicks points on the mesh, types them into the small
// "Center line points" window or imports centre-line definition files; on
// finishing (Enter, a double click, "&OK") the points go to the view's
// OnFinished handler, which makes one manual centre line of each run between
// separators (points with NaN coordinates, one after each imported line).
// "&Cancel" or closing the window finishes with no points.
//
// TCenterLinePointsModel is what the window shows and does; the Qt layer binds
// its form to it through the window maker it installs (without one the
// window is not shown, and points come from clicks alone).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "runtime/Object.h"
#include "ui/views/DrawingManipulators.h"

namespace qvx {

class TGenInfo;
class TProjectDir;
class TQvxInterpreter_Virtual;
class TQvxObject;
class TQvxObjectManager;

class TCenterLinePointsModel {
public:
  using TAddPoint = std::function<void(const TQvxPointRec& APoint, bool ARedraw)>;
  using TNotify = std::function<void()>;

  // Neither is owned; both may be null (no conversion, no tunnel-designer file).
  TCenterLinePointsModel(TProjectDir* AProjectDir, TGenInfo* AGenInfo);

  // "Point #<AIndex + 1>" and the point in presentation length.
  void UpdateCoord(int AIndex, const TQvxPointRec& APoint);
  const std::string& GroupCaption() const { return FGroupCaption; }
  double X() const { return FX; }
  double Y() const { return FY; }
  void SetX(double AValue) { FX = AValue; }
  void SetY(double AValue) { FY = AValue; }
  const std::string& Unit() const { return FUnit; }
  void SetUnit(const std::string& AUnit) { FUnit = AUnit; }
  // The project's tunnel-designer file (".otnl" before ".tnl"), empty without one.
  std::string TunnelDesignerFile() const;
  bool TunnelDesignerEnabled() const { return !TunnelDesignerFile().empty(); }

  // "&Add": (X, Y, 0) in storage length, redrawn at once.
  void Add();
  void OK();
  // "&Cancel" and closing the window.
  void Cancel();
  // Each point of the file in order, not redrawn per point; false with the
  // message (the window's error box) when the file could not be imported, and
  // then no point is added.
  bool ImportFile(const std::string& AFileName, std::string& AErrorMessage);

  TAddPoint OnAddPoint;
  TNotify OnFinish;
  TNotify OnAbort;

private:
  TProjectDir* FProjectDir = nullptr;
  TGenInfo* FGenInfo = nullptr;
  std::string FGroupCaption;
  std::string FUnit = "^[Unit]";
  double FX = 0;
  double FY = 0;
};

// The window of the points (the Qt layer's), shown while the manipulator is active.
class ICenterLinePointsWindow {
public:
  virtual ~ICenterLinePointsWindow() = default;
  virtual void SetVisible(bool AVisible) = 0;
  // The model's values changed (caption, coordinates).
  virtual void Refresh() = 0;
};
using TCenterLinePointsWindowMaker = std::function<std::unique_ptr<ICenterLinePointsWindow>(TCenterLinePointsModel&)>;
TCenterLinePointsWindowMaker SetCenterLinePointsWindowMaker(TCenterLinePointsWindowMaker AMaker);

// What OnFinished hands on: the points in order, separators included.
class TCenterLinePoints final : public TObject {
public:
  std::string ClassName() const override { return "TCenterLinePoints"; }
  std::vector<TQvxPointRec> Points;
};

// What the view does with the finished points: one manual centre line per run
// of points between separators (a run that makes no line is skipped), each
// given to the plot with the command "add"; the number of lines handed on.
int MakeManualCenterLines(TQvxInterpreter_Virtual& AInterpreter, TQvxObjectManager* AObjectManager, TQvxObject* APlot,
                          const std::vector<TQvxPointRec>& APoints, bool AIs3D);

class TManipulatorCenterLine : public TManipulatorPolyLine {
public:
  explicit TManipulatorCenterLine(TVisualizationData* AVisualizationData);
  ~TManipulatorCenterLine() override;
  std::string ClassName() const override { return "TManipulatorCenterLine"; }
  std::int32_t GetImageIndex() const override { return 25; }
  std::string GetHintDescription() const override;

  void Activate() override;
  void DeActivate() override;
  // Enter finishes; every other key is ignored.
  void KeyDown(TObject* Sender, TVirtualKey& Key, TShiftState Shift) override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void MouseDoubleClick(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  // The points (copies) to OnFinished; the list stays until deactivation.
  void Finish() override;

  TCenterLinePointsModel& PointsModel() { return *FModel; }
  // A typed or imported point: no picked record, no screen position.
  void HandleAddPoint(const TQvxPointRec& APoint, bool ARedraw);
  // Cancel: no points, then Finish.
  void HandlePointDialogAbort();

private:
  void UpdatePointDialog();

  std::unique_ptr<TCenterLinePointsModel> FModel;
  std::unique_ptr<ICenterLinePointsWindow> FWindow;
};

}  // namespace qvx
