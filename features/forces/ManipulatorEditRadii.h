// Editing the radii of the manual centre lines' segments in the 2D view of
// structural forces in volume plates. While the manipulator is active every
// segment of the view's manual centre lines is drawn as a transparent quad
// whose half-widths along the cross section's normal are its two radii (green,
// red under the cursor). A press on a highlighted quad picks the start radius
// (first third), the end radius (last third) or both (the middle, ends
// included); dragging then changes them at once, never below 0. A double click
// on a quad opens the radii dialog (through the dialog maker the Qt layer
// installs). Elsewhere the mouse pans, rotates and zooms as usual.
//
// The quads follow the view's list: a centre line added, removed or given new
// segments rebuilds them, and a highlighted segment that went is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "ui/views/NavigationManipulators.h"
#include "visualization/scene/CenterLineSegmentRadii.h"

namespace qvx {

struct TCrossSectionPoints;
class TStructuralForcesCenterLine;
class TStructuralForcesSegment;
class TStructuralForcesCenterLines;
class TVisualizationSoilStructureForces;

// The quad of one segment: two transparent, one-sided triangles linked to the
// segment (picking one leads back to it), rebuilt whenever the segment changes.
class TCenterLineSegmentRadiiQuad final : public TVisualizationItemCenterLineSegmentRadii {
public:
  static constexpr TColor kColor = 32768;           // green
  static constexpr TColor kHighlightedColor = 255;  // red
  TCenterLineSegmentRadiiQuad(TStructuralForcesSegment* ASegment, TDisplayManager* ADisplayManager,
                              TColorManager* AColorManager);
  ~TCenterLineSegmentRadiiQuad() override;
  std::string ClassName() const override { return "TCenterLineSegmentRadiiQuad"; }

protected:
  void BuildPlotRecs() override;

private:
  std::shared_ptr<const std::function<void()>> FOnSegmentInvalidated;
};

// Which radius a press at P changes on the segment from S to E: 0 the start
// (before a third), 1 the end (after two thirds), 2 both.
int RadiusIndexAt(const TQvxPointRec& S, const TQvxPointRec& E, const TQvxPointRec& P);
// The drag's change of radius from APrevious to ANow, measured along the normal
// and counted positive away from the axis on the side where the drag started
// (AStart, relative to the segment's first point AP0); 0 on the axis' plane.
double RadiusDragDelta(const TQvxPointRec& ANormal, const TQvxPointRec& AP0, const TQvxPointRec& AStart,
                       const TQvxPointRec& APrevious, const TQvxPointRec& ANow);

class TManipulatorEditRadii : public TManipulatorPanRotate {
public:
  // Opens the dialog for a segment; true when the user accepted it.
  using TRadiiDialog = std::function<bool(TStructuralForcesSegment&, TVisualizationData&)>;
  // The dialog the Qt layer installs (none: a double click opens nothing).
  static void SetRadiiDialog(TRadiiDialog ADialog);
  // Opens a cross-section view of a cut in the view's project (the Qt layer installs the view factory's).
  using TCutViewOpener = std::function<void(const TCrossSectionPoints&, TVisualizationData&)>;
  static void SetCutViewOpener(TCutViewOpener AOpener);
  // The VISTAR_STRUCTURAL_FORCES_DEBUGGING toggle, read once by initializeForces(): a double click with Shift
  // and Ctrl (no Alt) then opens a cross-section view of each secondary cut of the segment, not the dialog.
  static void SetStructuralForcesDebugging(bool AValue);
  static bool StructuralForcesDebugging();

  // EInvalidCast unless the view data's scene is a TVisualizationSoilStructureForces.
  explicit TManipulatorEditRadii(TVisualizationData* AVisualizationData);
  ~TManipulatorEditRadii() override;
  std::string ClassName() const override { return "TManipulatorEditRadii"; }
  std::int32_t GetImageIndex() const override { return 26; }
  std::string GetHintDescription() const override;

  void Activate() override;
  void DeActivate() override;
  void MouseDown(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;
  void MouseMove(std::int32_t X, std::int32_t Y) override;
  void MouseUp(std::int32_t X, std::int32_t Y) override;
  void MouseDoubleClick(TManMouseButton Button, TShiftState Shift, std::int32_t X, std::int32_t Y) override;

  TStructuralForcesSegment* SelectedSegment() const { return FSelectedSegment; }
  // -1 no drag, 0 the start radius, 1 the end radius, 2 both.
  int PointIndex() const { return FPointIndex; }
  // Highlights the segment's quad (null: none) and clears the others.
  void SetSelectedSegment(TStructuralForcesSegment* ASegment);
  // The quads anew (only while active).
  void RebuildRadiusItems();
  // The segment whose quad is under the screen position, or null.
  TStructuralForcesSegment* SegmentAt(std::int32_t X, std::int32_t Y);
  bool HasRadiusItem(const TStructuralForcesSegment* ASegment);

  // The SHOW_ALL_RADII_DEBUGGING toggle (quads for automatic lines too), read once by initializeForces().
  static void SetShowAllRadii(bool AValue);
  static bool ShowAllRadii();

protected:
  // The screen position in the plane of the view, without picking.
  virtual TQvxPointRec WorldAt(std::int32_t X, std::int32_t Y);
  // The segment the first model record under the position links to, or null.
  virtual TStructuralForcesSegment* PickedSegment(std::int32_t X, std::int32_t Y);

private:
  // The view's scene as it is now (a view makes its scene anew, and frees it before its tools); null when none.
  TVisualizationSoilStructureForces* CurrentScene() const;
  TVisualizationSoilStructureForces& Scene() const { return *CurrentScene(); }
  bool IsAutomatic(const TStructuralForcesCenterLine& ALine) const;
  // The segments of the lines that get quads, in order.
  std::vector<TStructuralForcesSegment*> QuadSegments() const;
  void LinesChanged();
  void Subscribe(TStructuralForcesCenterLine* ALine);

  // The lines whose events the tool follows.
  TStructuralForcesCenterLines* FLines = nullptr;
  TStructuralForcesSegment* FSelectedSegment = nullptr;
  int FPointIndex = -1;
  std::vector<TStructuralForcesSegment*> FQuadSegments;
  std::vector<TStructuralForcesCenterLine*> FSubscribedLines;
  std::shared_ptr<const std::function<void(TStructuralForcesCenterLine* const&)>> FOnLineAdded, FOnLineDeleted;
  std::shared_ptr<const std::function<void()>> FOnLineInvalidated;
};

}  // namespace qvx
