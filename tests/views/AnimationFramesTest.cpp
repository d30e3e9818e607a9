/*
 * Checks the steps from a choice of calculation steps to a queue of frames to film. Steps are
 * first put into the order in which their phases are calculated, then each step is expanded into
 * one frame or a full turn of frames in a TBatchList, with file names and view angles. The
 * remaining checks cover the small calculations around it: time per frame, percentage done, error
 * text and the fitted preview rectangle.
 */
#include "ui/views/AnimationFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/PhaseData.h"
#include "model/PhaseDataList.h"

namespace qvx {
namespace animation_frames_test {

// Phase 0 (steps 1..8) is calculated after phase 1 (steps 9..12).
struct TwoPhases {
  TwoPhases() {
    // The last argument is the place in the calculation, lower first, and here it runs against the
    // phase numbers. Sorting by step or phase number alone would thus give a different result.
    add(0, 1, 8, 1);
    add(1, 9, 12, 0);
  }
  void add(std::int32_t ANumber, std::int32_t AFirst, std::int32_t ALast, std::int32_t AOrdering) {
    auto* phase = new TPhaseData();
    phase->SetPhaseNr(ANumber);
    phase->SetFirstStepNr(AFirst);
    phase->SetLastStepNr(ALast);
    phase->SetOrdering(AOrdering);
    List.Add(phase);
  }
  // Keeps the order of the given numbers. Each number must lie within a phase of List, here 1 to
  // 12, because the step is built with the phase found for it.
  TStepList Steps(std::vector<std::int32_t> ANumbers) const {
    TStepList steps;
    for (std::int32_t n : ANumbers)
      steps.push_back(std::make_unique<TStep>(List.GetPhaseData(List.DeterminePhaseNrOfStep(n)), TStepNr{n}));
    return steps;
  }
  TPhaseDataList List;
};

std::vector<std::int32_t> Numbers(const TStepList& ASteps) {
  std::vector<std::int32_t> result;
  for (const auto& step : ASteps) result.push_back(step->StepNr().FValue);
  return result;
}

TEST(AnimationFramesTest, StepsAreFilmedInTheCalculationOrderOfTheirPhases) {
  TwoPhases phases;
  TStepList steps = phases.Steps({3, 7, 12});
  // Step 12's phase is calculated first; then phase 0's steps by number. Same order however they came.
  const TStep* twelve = steps[2].get();
  // The raw pointer taken above stays valid, as reordering moves the owning pointers and leaves
  // the steps where they are.
  OrderAnimationSteps(steps, phases.List);
  EXPECT_EQ(Numbers(steps), (std::vector<std::int32_t>{12, 3, 7}));
  EXPECT_EQ(steps[0].get(), twelve) << "the steps themselves are moved, not copied";
  TStepList reversed = phases.Steps({7, 10, 3, 12});
  OrderAnimationSteps(reversed, phases.List);
  EXPECT_EQ(Numbers(reversed), (std::vector<std::int32_t>{10, 12, 3, 7}));
  TStepList none;
  OrderAnimationSteps(none, phases.List);
  EXPECT_TRUE(none.empty());
}

TEST(AnimationFramesTest, ThreeTurningStepsQueue270FramesNamedInHexOrDecimal) {
  TBatchList frames;
  EXPECT_EQ(QueueAnimationFrames(frames, 3, 0.5, 0.25, true, 90, "/tmp", false), 270);
  ASSERT_EQ(frames.Count(), 270);
  EXPECT_EQ(frames.Items(0).Filename, "/tmp/frame0000_0000.bmp");
  // The second number counts through the whole film and doesn't restart at each step: 269 is 10D
  // in hexadecimal. A folder without a closing slash gets one, and "/tmp/" below isn't given a
  // second.
  EXPECT_EQ(frames.Items(269).Filename, "/tmp/frame0002_010D.bmp");
  EXPECT_EQ(frames.Items(90).StepIndex, 1);
  // The turn starts one increment past the view's angle and ends at a full turn.
  EXPECT_DOUBLE_EQ(frames.Items(0).Angle_1, 0.5 + 2 * std::numbers::pi / 90);
  EXPECT_DOUBLE_EQ(frames.Items(89).Angle_1, 0.5 + 2 * std::numbers::pi);
  EXPECT_DOUBLE_EQ(frames.Items(89).Angle_2, 0.25);

  TBatchList decimal;
  QueueAnimationFrames(decimal, 3, 0, 0, true, 90, "/tmp/", true);
  EXPECT_EQ(decimal.Items(269).Filename, "/tmp/frame0002_0269.bmp");
  TBatchList still;
  // Without turning, each step gives one frame and the 90 has no effect.
  EXPECT_EQ(QueueAnimationFrames(still, 3, 0.5, 0, false, 90, "/tmp/", false), 3);
  EXPECT_DOUBLE_EQ(still.Items(2).Angle_1, 0.5);
  // No steps add no frames, and the three already queued stay: deleting one below leaves two.
  EXPECT_EQ(QueueAnimationFrames(still, 0, 0, 0, true, 90, "/tmp/", false), 0);

  // Held across operations, the lock lets them run; deleting and clearing free the frames.
  still.Lock();
  still.Delete(0);
  EXPECT_EQ(still.Count(), 2);
  still.Unlock();
  EXPECT_THROW(still.Items(5), EListError);
  still.Clear();
  EXPECT_EQ(still.Count(), 0);
}

TEST(AnimationFramesTest, SpeedsProgressMessagesAndThePreview) {
  EXPECT_EQ(AnimationFrameTime(30), 33u);
  EXPECT_EQ(AnimationFrameTime(25), 40u);
  EXPECT_EQ(AnimationFrameTime(1), 1000u);
  // A speed of 0 is treated like 1, which avoids a division by zero.
  EXPECT_EQ(AnimationFrameTime(0), 1000u);
  EXPECT_EQ(AnimationFrameTime(2000), 1u) << "halves go to even";
  // 1000 / 5000 = 0.2 would round to 0, so the time is held at 1 or more.
  EXPECT_EQ(AnimationFrameTime(5000), 1u);
  // The index counts from 0 but the finished step is included: (0 + 1) / 3 gives 33, (2 + 1) / 3
  // gives 100.
  EXPECT_EQ(AnimationPercent(0, 3), 33);
  EXPECT_EQ(AnimationPercent(2, 3), 100);
  EXPECT_EQ(
      AnimationStepErrorMessage(7, 2),
      "An error occurred while reading step 7. The step could not be read. Creating the animation will be aborted.");
  // A wide frame in a 200 × 200 preview: 112 high, moved down by 44; a tall one: narrower, moved right.
  EXPECT_EQ(FitAnimationPreview({10, 10, 200, 200}, 1280, 720), (TPreviewRect{10, 54, 200, 112}));
  // The width becomes 200 × 400 / 800 = 100, and half of the 100 left over moves the left edge
  // from 10 to 60.
  EXPECT_EQ(FitAnimationPreview({10, 10, 200, 200}, 400, 800), (TPreviewRect{60, 10, 100, 200}));
}

}  // namespace animation_frames_test
}  // namespace qvx
