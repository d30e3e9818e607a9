// The mesh lines of outer faces, kept in runs of faces that face one way, so
// that a frame can leave out the lines of the faces it sees almost edge on.
// Seen so, a face shrinks to a thin strip while every line on it is still
// drawn at one pixel's width: the lines cover the strip and hide its shading.
// A run's lines are left out while, seen from the current camera, they would
// lie less than kMinLineSpacingPixels apart on a face turned far from the
// eye; a face seen face-on keeps its lines however fine its mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/QvxPoint.h"

namespace qvx {

class TPlotRecLinePieces;

// Pieces [First, First + Count) of a batch outline faces whose outward unit
// normal is about Normal, which lie within the box from Low to High, and whose
// neighbouring lines lie about Spacing apart (world units). A run with a zero
// normal or spacing is always drawn.
struct TFaceLineRun {
  std::int32_t First = 0;
  std::int32_t Count = 0;
  TQvxPointRec Normal;
  TQvxPointRec Low;
  TQvxPointRec High;
  double Spacing = 0;
};

namespace face_line_runs {

// Closer than this on screen, lines no longer show apart.
constexpr double kMinLineSpacingPixels = 2;
// Only faces foreshortened below this ratio (turned more than about 70 degrees
// away from the eye) lose their lines; a face less turned keeps them, as the
// side faces of a large mesh in its first view do.
constexpr double kMaxForeshortening = 0.35;

// A camera: column-major model-view and projection matrices, as OpenGL keeps
// them, and the viewport (x, y, width, height in pixels).
struct TCameraView {
  double ModelView[16] = {};
  double Projection[16] = {};
  std::int32_t Viewport[4] = {};
};

// Whether ARun's lines, seen through AView, lie so close together on faces
// turned so far from the eye that they would hide the faces: true only where
// it holds at every corner of the run's box. A point behind the eye, or a run
// without a normal or spacing, answers false.
bool LinesCrowd(const TFaceLineRun& ARun, const TCameraView& AView);

}  // namespace face_line_runs

// Gathers the lines of outer faces by the way the faces face, to be handed to
// one batch as runs: Side chooses the lines a face's pieces go to, Finish
// appends them, run by run in the order their first face came, to the target
// batch and files the runs there. Pieces added to the target batch meanwhile
// come before the runs and are always drawn.
class TFaceLineGrouper {
public:
  explicit TFaceLineGrouper(TPlotRecLinePieces& ATarget);
  ~TFaceLineGrouper();
  TFaceLineGrouper(const TFaceLineGrouper&) = delete;
  TFaceLineGrouper& operator=(const TFaceLineGrouper&) = delete;

  // The lines for the pieces of a face with the outline APoints (in order
  // around it): its normal and spacing from the outline. An outline without
  // area gets the run that is always drawn.
  TPlotRecLinePieces& Side(const std::vector<TQvxPointRec>& APoints);
  void Finish();

private:
  struct TGroup;
  TGroup& GroupOf(std::int32_t AKey);

  TPlotRecLinePieces* FTarget;
  std::vector<std::int32_t> FGroupOfKey;
  std::vector<std::unique_ptr<TGroup>> FGroups;
};

}  // namespace qvx
