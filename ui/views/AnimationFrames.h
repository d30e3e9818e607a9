// The plan of an animation's frames: the selected steps in calculation order,
// one frame per step (or a full turn of the camera per step), each with its
// bitmap file in the temporary folder; the frame time of a speed; the messages
// of a step that cannot be loaded; and where the preview sits.
//
//   OrderAnimationSteps(steps, phases);                  // phases: ordering computed
//   TBatchList frames;
//   QueueAnimationFrames(frames, steps.size(), {angle1, angle2}, true, 90, "/tmp/", false);
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "visualization/core/StepSelection.h"

namespace qvx {

class TPhaseDataList;

// One queued frame.
struct TRenderParams {
  double Angle_1 = 0;  // horizontal camera angle, radians
  double Angle_2 = 0;  // vertical camera angle, radians
  std::string Filename;
  std::int32_t StepIndex = 0;
};

// The frames in rendering order. Every operation holds the lock for its
// duration; a caller may hold it across several with Lock and Unlock.
class TBatchList {
public:
  ~TBatchList();
  void Add(std::unique_ptr<TRenderParams> AParams);
  // Removes entry AIndex (its frame goes with it).
  void Delete(std::int32_t AIndex);
  void Clear();
  std::int32_t Count() const;
  const TRenderParams& Items(std::int32_t AIndex) const;
  void Lock();
  void Unlock();
  bool Locked() const { return FLocked; }

private:
  std::vector<std::unique_ptr<TRenderParams>> FItems;
  mutable std::recursive_mutex FLock;
  bool FLocked = false;
};

// Sorts the steps by the calculation order of their phases (APhases' orderings,
// already computed), steps of one phase by number. Steps of no known phase come first.
void OrderAnimationSteps(TStepList& ASteps, const TPhaseDataList& APhases);

// The bitmap of frame ATotal of step AStep: "frame<step>_<total>.bmp" in
// ATempDir (with a trailing separator added), the numbers in at least four
// upper-case hexadecimal digits, or decimal digits with ADecimal.
std::string AnimationFrameFileName(const std::string& ATempDir, std::int32_t AStep, std::int32_t ATotal, bool ADecimal);
// Queues the frames of AStepCount ordered steps from the camera angles: with
// ARotate ARotateSteps frames per step at offsets b / ARotateSteps × 2π
// (b = 1 … ARotateSteps), else one at offset 0. Answers the count queued.
std::int32_t QueueAnimationFrames(TBatchList& AList, std::int32_t AStepCount, double AAlpha1, double AAlpha2,
                                  bool ARotate, std::int32_t ARotateSteps, const std::string& ATempDir, bool ADecimal);
// Milliseconds per frame at ASpeed frames per second, halves to even; 1000 for no speed.
std::uint32_t AnimationFrameTime(double ASpeed);
// The rounded percentage (AIndex + 1) × 100 / ACount.
std::int32_t AnimationPercent(std::int32_t AIndex, std::int32_t ACount);

// The message of a step that failed to load with AResult (1 not found, 2 not
// read, 3 changed or recalculated), translated.
std::string AnimationStepErrorMessage(std::int32_t AStepNr, std::int32_t AResult);

// The preview's rectangle (left, top, width, height) fitted to the frame's
// proportions inside the preview's own.
struct TPreviewRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  bool operator==(const TPreviewRect&) const = default;
};
TPreviewRect FitAnimationPreview(TPreviewRect APreview, std::int32_t AImageWidth, std::int32_t AImageHeight);

}  // namespace qvx
