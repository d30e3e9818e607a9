/*
 * Plans a film's frames before they are drawn. The steps are first put into calculation order,
 * then each is turned into one or more queue entries holding the camera angles, a bitmap file name
 * and the step's position. That position is an index into the ordered list, so sorting again after
 * queueing would tie frames to the wrong steps. The queue guards itself with a recursive mutex;
 * the other functions work on their arguments alone.
 */
#include "ui/views/AnimationFrames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/Translate.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

// A mutex must not be destroyed while held, so a Lock still open is released here.
TBatchList::~TBatchList() {
  if (FLocked) Unlock();
}

void TBatchList::Add(std::unique_ptr<TRenderParams> AParams) {
  std::lock_guard<std::recursive_mutex> lock(FLock);
  FItems.push_back(std::move(AParams));
}

void TBatchList::Delete(std::int32_t AIndex) {
  std::lock_guard<std::recursive_mutex> lock(FLock);
  if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(FItems.size()))
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  FItems.erase(FItems.begin() + AIndex);
}

void TBatchList::Clear() {
  std::lock_guard<std::recursive_mutex> lock(FLock);
  FItems.clear();
}

std::int32_t TBatchList::Count() const {
  std::lock_guard<std::recursive_mutex> lock(FLock);
  return static_cast<std::int32_t>(FItems.size());
}

// The reference outlives the lock taken here and ends with the entry; hold Lock while using it if
// another thread may delete. Adding is harmless, since the vector moves pointers, not frames.
const TRenderParams& TBatchList::Items(std::int32_t AIndex) const {
  std::lock_guard<std::recursive_mutex> lock(FLock);
  if (AIndex < 0 || AIndex >= static_cast<std::int32_t>(FItems.size()))
    throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return *FItems[static_cast<std::size_t>(AIndex)];
}

// The mutex is recursive, so the holding thread can still call Add, Items and the rest, while
// other threads wait.
void TBatchList::Lock() {
  FLock.lock();
  FLocked = true;
}

void TBatchList::Unlock() {
  if (!FLocked) return;
  FLocked = false;
  FLock.unlock();
}

void OrderAnimationSteps(TStepList& ASteps, const TPhaseDataList& APhases) {
  std::int64_t largest = 0;
  for (const auto& step : ASteps) largest = std::max<std::int64_t>(largest, step->StepNr().FValue);
  // Ordering and number are packed into one key; the factor exceeds the largest number, so numbers
  // never outweigh the phase. With largest 12, step 5 of ordering 2 gets 13 * 2 + 5 = 31, after
  // step 12 of ordering 1 with 25. An unknown phase counts as -1, so its keys are negative.
  const auto key = [&](const TStep& AStep) {
    const std::int32_t number = AStep.StepNr().FValue;
    const TPhaseData* phase = APhases.GetPhaseData(APhases.DeterminePhaseNrOfStep(number));
    const std::int64_t ordering = phase ? phase->Ordering() : -1;
    return (largest + 1) * ordering + number;
  };
  std::stable_sort(ASteps.begin(), ASteps.end(),
                   [&](const std::unique_ptr<TStep>& A, const std::unique_ptr<TStep>& B) { return key(*A) < key(*B); });
}

std::string AnimationFrameFileName(const std::string& ATempDir, std::int32_t AStep, std::int32_t ATotal,
                                   bool ADecimal) {
  char name[64];
  // Step 10, frame 255 gives "frame000A_00FF.bmp", or "frame0010_0255.bmp" in decimal.
  std::snprintf(name, sizeof name, ADecimal ? "frame%04d_%04d.bmp" : "frame%04X_%04X.bmp", AStep, ATotal);
  std::string folder = ATempDir;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + name;
}

std::int32_t QueueAnimationFrames(TBatchList& AList, std::int32_t AStepCount, double AAlpha1, double AAlpha2,
                                  bool ARotate, std::int32_t ARotateSteps, const std::string& ATempDir, bool ADecimal) {
  std::int32_t total = 0;
  const auto queue = [&](std::int32_t AStep, double AOffset) {
    auto params = std::make_unique<TRenderParams>();
    params->Angle_1 = AAlpha1 + AOffset;
    params->Angle_2 = AAlpha2;
    // The running number keeps names apart when one step has many frames; it restarts at 0 with
    // each call.
    params->Filename = AnimationFrameFileName(ATempDir, AStep, total, ADecimal);
    params->StepIndex = AStep;
    ++total;
    AList.Add(std::move(params));
  };
  for (std::int32_t s = 0; s < AStepCount; ++s) {
    if (ARotate && ARotateSteps > 0) {
      // With 4 rotation steps the offsets are a quarter, half, three quarters and a full turn, so
      // the last frame is back at the starting view.
      for (std::int32_t b = 1; b <= ARotateSteps; ++b)
        queue(s, static_cast<double>(b) / ARotateSteps * 2 * std::numbers::pi);
    } else {
      queue(s, 0);
    }
  }
  return total;
}

std::uint32_t AnimationFrameTime(double ASpeed) {
  // The negated test also catches NaN.
  if (!(ASpeed > 0) || !std::isfinite(ASpeed)) return 1000;
  const double time = std::nearbyint(1000.0 / ASpeed);
  // At 30 frames per second 33.3 becomes 33; at 2000 the 0.5 rounds to 0 and is raised to 1.
  return time < 1 ? 1u : static_cast<std::uint32_t>(std::min(time, 4294967295.0));
}

std::int32_t AnimationPercent(std::int32_t AIndex, std::int32_t ACount) {
  if (ACount <= 0) return 0;
  // AIndex counts from 0: the first of 8 gives 12.5, rounded to 12, and the last gives 100.
  return static_cast<std::int32_t>(std::nearbyint((AIndex + 1) * 100.0 / ACount));
}

std::string AnimationStepErrorMessage(std::int32_t AStepNr, std::int32_t AResult) {
  std::string reason;
  switch (AResult) {
    case 1: reason = TranslateText("The step could not be found."); break;
    case 2: reason = TranslateText("The step could not be read."); break;
    case 3: reason = TranslateText("The project has been changed/recalculated."); break;
    default: break;
  }
  return TranslateText("An error occurred while reading step ") + std::to_string(AStepNr) + ". " + reason + " " +
         TranslateText("Creating the animation will be aborted.");
}

TPreviewRect FitAnimationPreview(TPreviewRect APreview, std::int32_t AImageWidth, std::int32_t AImageHeight) {
  if (AImageWidth <= 0 || AImageHeight <= 0) return APreview;
  // The image's longer side takes the preview's full extent and the other is scaled and centred.
  // An 800 x 400 image in a 200 x 200 preview gets height 100 and moves down by 50.
  if (AImageWidth > AImageHeight) {
    const auto height =
        static_cast<std::int32_t>(std::nearbyint(static_cast<double>(AImageHeight) * APreview.Width / AImageWidth));
    APreview.Top += (APreview.Height - height) / 2;
    APreview.Height = height;
  } else {
    const auto width =
        static_cast<std::int32_t>(std::nearbyint(static_cast<double>(AImageWidth) * APreview.Height / AImageHeight));
    APreview.Left += (APreview.Width - width) / 2;
    APreview.Width = width;
  }
  return APreview;
}

}  // namespace qvx
