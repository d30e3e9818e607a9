// The tools that draw temporary graphics on the plot's interaction layer while
// the user works: the user scan line, the polyline of picked points (the base
// of the centre-line tool), the distance between two points and the ruler
// over structure and cross-section diagrams.
//
// Their Paint runs whenever the view rebuilds its interaction graphics;
// OnCameraChanged asks for that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "ui/views/NavigationManipulators.h"
#include "visualization/core/HitData.h"

namespace qvx {

class TPlotRec;
class TPlotWorld;

inline constexpr std::int16_t kScanlineCursor = 408;
inline constexpr std::int16_t kDistanceCursor = 409;
inline constexpr std::int16_t kRulerCursor = 412;

// Drag a line with the left button: it becomes the view's user scan line,
// stored from left to right.
class TManipulatorScanline : public TManipulatorUserIO {
public:
  using TManipulatorUserIO::TManipulatorUserIO;
  std::string ClassName() const override { return "TManipulatorScanline"; }
  std::int32_t GetImageIndex() const override { return 6; }
  std::string GetHintDescription() const override;
  void Activate() override;
  void DeActivate() override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  void Paint() override;
  const TQvxPointRec& WorldStartPoint() const { return FWorldStartPoint; }

private:
  TQvxPointRec FWorldStartPoint;
};

struct TPolyLinePoint {
  TQvxPointRec Point;
  TPlotRec* PlotRec = nullptr;  // not owned
  TQvxPointRec ScreenPoint;
};

// Collects picked points; Finish runs when the list reaches MaxPoints.
class TManipulatorPolyLine : public TManipulatorPanRotate {
public:
  using TManipulatorPanRotate::TManipulatorPanRotate;
  ~TManipulatorPolyLine() override;
  std::string ClassName() const override { return "TManipulatorPolyLine"; }
  void Activate() override;
  void DeActivate() override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  void Paint() override;

  virtual void Finish() = 0;

  bool IsValid() const { return FPoints.size() > 1; }
  bool MakePointsOnMouseUp() const { return FMakePointsOnMouseUp; }
  void SetMakePointsOnMouseUp(bool AValue) { FMakePointsOnMouseUp = AValue; }
  bool EnableSnapping() const { return FEnableSnapping; }
  void SetEnableSnapping(bool AValue) { FEnableSnapping = AValue; }
  std::int32_t MaxPoints() const { return FMaxPoints; }
  void SetMaxPoints(std::int32_t AValue) { FMaxPoints = AValue; }
  const std::vector<TPolyLinePoint>& Points() const { return FPoints; }

protected:
  std::vector<TPolyLinePoint>& MutablePoints() { return FPoints; }

private:
  // Snaps (X, Y) so that the segment from the last point is horizontal or vertical on the screen.
  void Snap(std::int32_t& X, std::int32_t& Y) const;
  void AddPoint(std::int32_t X, std::int32_t Y);

  std::unique_ptr<TPlotWorld> FBackupPlotWorld;
  bool FMakePointsOnMouseUp = false;
  bool FEnableSnapping = false;
  std::vector<TPolyLinePoint> FPoints;
  std::int32_t FMaxPoints = -1;
};

// The cut a drawn or picked line makes: a vertical plane through the plan
// positions of its ends (3D models), a line through its two 3D points, or a
// line through a 2D model.
enum class TCrossSectionDrawing : std::uint8_t { csdVertical, csdLine3D, csdLine2D };

struct TDrawnCrossSection {
  TCrossSectionDrawing Kind = TCrossSectionDrawing::csdVertical;
  TQvxPointRec Start;
  TQvxPointRec End;
};

// Draws a cross section's line in the picture: drag it with the left button,
// or click its two ends (Shift keeps it horizontal or vertical on the
// screen). With both ends the tool finishes (OnFinished) once the mouse
// action is over; Cut then holds the line. A left drag never turns the view.
class TManipulatorCrossSectionLine : public TManipulatorPolyLine {
public:
  TManipulatorCrossSectionLine(TVisualizationData* AVisualizationData, TCrossSectionDrawing AKind);
  std::string ClassName() const override { return "TManipulatorCrossSectionLine"; }
  std::int32_t GetImageIndex() const override;
  std::string GetHintDescription() const override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  void Finish() override;

  TCrossSectionDrawing Kind() const { return FKind; }
  const TDrawnCrossSection& Cut() const { return FCut; }

private:
  void FinishWhenDone();

  TCrossSectionDrawing FKind;
  TDrawnCrossSection FCut;
  bool FDone = false;
};

// What the distance tool hands on: the two points (their component type, 29
// node or 30 stress point, and number).
struct TDistanceEnds {
  TModelComponentType FirstType = TModelComponentType::esNone;
  std::int32_t First = 0;
  TModelComponentType SecondType = TModelComponentType::esNone;
  std::int32_t Second = 0;
};
// Shows the information of a measured distance (the data-tree window in the
// program); without one the tool ends without a window. Returns the previous one.
using TDistanceInfoShower = std::function<void(TVisualizationData* AView, const TDistanceEnds& AEnds)>;
TDistanceInfoShower SetDistanceInfoShower(TDistanceInfoShower AShower);

class TManipulatorDistanceMes : public TManipulatorPanRotate {
public:
  using TManipulatorPanRotate::TManipulatorPanRotate;
  std::string ClassName() const override { return "TManipulatorDistanceMes"; }
  std::int32_t GetImageIndex() const override { return 9; }
  std::string GetHintDescription() const override;
  void Activate() override;
  void DeActivate() override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  void MouseDoubleClick(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void Paint() override;
  bool WaitsForFirstPoint() const { return FFirstPoint; }

private:
  TQvxPointRec FWorldStartPoint;
  bool FFirstPoint = true;
  TDistanceEnds FEnds;
};

// The length of a ruler for values up to x: 1, 2, 5 or 10 times a power of ten.
double NiceRulerLength(double x);

// A ruler's layout for the displayed range: its ticks run from FirstTick to
// LastTick (inclusive) in steps of Step, the ruler from FirstTick * Step to
// (LastTick + 1) * Step.
struct TRulerLayout {
  double Length = 0;
  double Step = 0;
  std::int32_t FirstTick = 0;
  std::int32_t LastTick = 0;
};
TRulerLayout RulerLayout(double AMinValue, double AMaxValue);

// Hover over a structure or cross-section diagram: a ruler scaled like the
// diagram along the normal at the pointer, with the value there.
class TManipulatorIRuler : public TManipulatorPanRotate {
public:
  using TManipulatorPanRotate::TManipulatorPanRotate;
  std::string ClassName() const override { return "TManipulatorIRuler"; }
  std::int32_t GetImageIndex() const override { return 21; }
  std::string GetHintDescription() const override;
  void Activate() override;
  void DeActivate() override;
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void Paint() override;
  const THitData& HitData() const { return FHitData; }

private:
  THitData FHitData;
  bool FMoved = false;
};

}  // namespace qvx
