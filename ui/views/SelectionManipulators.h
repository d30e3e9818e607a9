// The tools that pick model objects in a plot: by clicks (curve points, structural
// elements, partial geometry) and by a dragged window (hiding soil, selecting
// structures).
//
// Picks ask the view's renderer for the records under the pointer (pick size 1)
// and take the first one that stands for a model object. Selections go to the
// project's selection manager; hiding goes through the view's visibility
// manager, each action inside one update bracket.
//
// A window is turned into four side planes in world space (through the two
// ends of each edge and the eye), so that the inside test holds for any camera
// and for the positions the scene draws (deformed or updated meshes).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "ui/views/NavigationManipulators.h"

namespace qvx {

class TStructureList;

class TPlotRec;
class TSelectionManager;
class TVisualizationData;

inline constexpr std::int16_t kNodeSelectorCursor = 410;

// Picks the first record under (X, Y) that refers to a model object; null when none.
TPlotRec* PickModelRecord(TVisualizationData* AView, std::int32_t X, std::int32_t Y);
// The world point of the picture under the pixel ((0, 0, 0) without a renderer).
TQvxPointRec ViewClientToWorld(TVisualizationData* AView, std::int32_t X, std::int32_t Y);
// The world point of the pixel on the plane of no hit.
TQvxPointRec ViewClientToWorldNoHit(TVisualizationData* AView, std::int32_t X, std::int32_t Y);
// The pixel of a world point.
void ViewWorldToClient(TVisualizationData* AView, const TQvxPointRec& APoint, std::int32_t& X, std::int32_t& Y);
// The side kind of a record (its model component type).
TModelComponentType RecordSideKind(const TPlotRec* ARecord);
bool IsStructuralSideKind(TModelComponentType AKind);
bool IsSoilSideKind(TModelComponentType AKind);

// Click selection of nodes, stress points and material points for curves; the
// node and stress-point groups are shown while the tool is active.
class TManipulatorNodeStressPointSelector : public TManipulatorPanRotate {
public:
  using TSelectCoordFunction = std::function<void(const TQvxPointRec& APoint)>;

  TManipulatorNodeStressPointSelector(TVisualizationData* AVisualizationData, TSelectionManager* ASelectionManager);
  std::string ClassName() const override { return "TManipulatorNodeStressPointSelector"; }
  std::int32_t GetImageIndex() const override { return 10; }
  std::string GetHintDescription() const override;

  void Activate() override;
  void DeActivate() override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  void MouseDoubleClick(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;

  TSelectCoordFunction OnCoordSelected;

private:
  // Toggles the point the record stands for; false when it stands for none.
  bool TogglePicked(TPlotRec* ARecord);

  TSelectionManager* FSelectionManager = nullptr;
  bool FNodesVisible = false;
  bool FStressPointsVisible = false;
  bool FVisibilitiesChecked = false;
};

// Click selection of structural elements: alone, by small or large group, by type.
class TManipulatorStructureSelection : public TManipulatorPanRotate {
public:
  TManipulatorStructureSelection(TVisualizationData* AVisualizationData, TSelectionManager* ASelectionManager)
      : TManipulatorPanRotate(AVisualizationData), FSelectionManager(ASelectionManager) {}
  std::string ClassName() const override { return "TManipulatorStructureSelection"; }
  std::int32_t GetImageIndex() const override;
  std::string GetHintDescription() const override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;

private:
  TSelectionManager* FSelectionManager = nullptr;
};

// Hides soil elements, clusters and structures by modified clicks in model views.
class TManipulatorPartialGeometry : public TManipulatorPanRotate {
public:
  using TManipulatorPanRotate::TManipulatorPanRotate;
  std::string ClassName() const override { return "TManipulatorPartialGeometry"; }
  std::int32_t GetImageIndex() const override { return 7; }
  std::string GetHintDescription() const override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  void MouseDoubleClick(TManMouseButton, TShiftState, std::int32_t, std::int32_t) override {}

private:
  bool FNavigating = false;
};

// Where a set of points lies against a window.
enum class TWindowClass : std::uint8_t { wcInside, wcOutside, wcCrossing };

// The four side planes of a screen window in world space: a point X is inside
// when N_i . X < offset_i for every plane.
struct TWindowPlanes {
  std::array<TQvxPointRec, 4> Normals;
  std::array<double, 4> Offsets{};
  bool IsInside(const TQvxPointRec& APoint) const;
  // Stops at the first point that disagrees with the first one; no points are outside.
  template <class Points>
  TWindowClass Classify(const Points& APoints) const {
    bool first = true;
    bool firstInside = false;
    for (const TQvxPointRec& p : APoints) {
      const bool inside = IsInside(p);
      if (first) {
        firstInside = inside;
        first = false;
      } else if (inside != firstInside) return TWindowClass::wcCrossing;
    }
    return !first && firstInside ? TWindowClass::wcInside : TWindowClass::wcOutside;
  }
  // A segment that passes through the window with both ends outside it.
  bool SegmentCrosses(const TQvxPointRec& A, const TQvxPointRec& B) const;
};

// The side planes of the normalised window through the view's conversion: the
// eye is the camera position in 3D projects and P + (0, 0, 1) in 2D ones.
TWindowPlanes MakeWindowPlanes(TVisualizationData* AView, const TRect& AWindow);

// A window dragged with the left button, drawn on the interaction layer.
class TManipulatorSelectRect : public TManipulatorUserIO {
public:
  TManipulatorSelectRect(TVisualizationData* AVisualizationData, TColor AColor)
      : TManipulatorUserIO(AVisualizationData), FRectangleColor(AColor) {}
  std::string ClassName() const override { return "TManipulatorSelectRect"; }
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  void Paint() override;

  TColor RectangleColor() const { return FRectangleColor; }
  const TWindowPlanes& Planes() const { return FPlanes; }

protected:
  // Runs for a left drag at the release, with the window's planes set; the
  // window is too small to use when AUsable is false.
  virtual void ApplyWindow(bool AUsable, bool ARightwards) = 0;
  bool CtrlAtPress() const { return FShiftState.Contains(TShiftStateItem::ssCtrl); }

private:
  TColor FRectangleColor = 0;
  TWindowPlanes FPlanes;
};

class TManipulatorSoilSelectRect : public TManipulatorSelectRect {
public:
  explicit TManipulatorSoilSelectRect(TVisualizationData* AVisualizationData)
      : TManipulatorSelectRect(AVisualizationData, 0x008000) {}
  std::string ClassName() const override { return "TManipulatorSoilSelectRect"; }
  std::int32_t GetImageIndex() const override { return 19; }
  std::string GetHintDescription() const override;

protected:
  void ApplyWindow(bool AUsable, bool ARightwards) override;
};

// What the user answered when a window caught structures of several types.
enum class TStructureChoiceAction : std::uint8_t { scCancel, scSelect, scView };
struct TStructureChoice {
  TStructureChoiceAction Action = TStructureChoiceAction::scCancel;
  TStructureType Type = TStructureType::fsNone;
};
// Asks which of the types to take (the structure-type form in the program).
using TStructureTypeChooser = std::function<TStructureChoice(TStructureTypeSet ATypes)>;
// The chooser the structure windows use (without one, the first type is selected); returns the previous one.
TStructureTypeChooser SetStructureTypeChooser(TStructureTypeChooser AChooser);
// The installed chooser's answer for the types; without one the first type, to be selected.
TStructureChoice ChooseStructureType(TStructureTypeSet ATypes);
// The types of the model's structures that a structure selection takes (those a selection window catches and
// the 3D fixed-end anchors a click takes).
TStructureTypeSet SelectableStructureTypes(const TStructureList& AStructures);

class TManipulatorStructureSelectRect : public TManipulatorSelectRect {
public:
  explicit TManipulatorStructureSelectRect(TVisualizationData* AVisualizationData)
      : TManipulatorSelectRect(AVisualizationData, 0x0000FF) {}
  std::string ClassName() const override { return "TManipulatorStructureSelectRect"; }
  std::int32_t GetImageIndex() const override { return 20; }
  std::string GetHintDescription() const override;
  bool NewView() const { return FNewView; }

protected:
  void ApplyWindow(bool AUsable, bool ARightwards) override;

private:
  bool FNewView = false;
};

}  // namespace qvx
