// What the feedback frames show, decided without widgets: the severity colours,
// the details cut to 1250 characters, the captions of action links, which frame
// of a control shows which feedback when the control is filled again, and the
// order of frames and group headers (errors first).
#pragma once

#include <string>
#include <vector>

#include "core/CorrectnessCheckers.h"

namespace qvx {

struct TFeedbackColor {
  int Red = 0, Green = 0, Blue = 0;
  bool operator==(const TFeedbackColor&) const = default;
};
// Tip green, hint blue, warning orange, error red; raises Exception
// "Unexpected severity: %d" for another value.
TFeedbackColor SeverityToColor(TFeedbackSeverity ASeverity);

inline constexpr int kFeedbackDetailsLength = 1250;
// The first 1250 characters (never half a character), with "..." when there were more.
std::string CutFeedbackDetails(const std::string& ADetails);
// The action's title, with " »" when it has extra parameters to choose from.
std::string FeedbackActionCaption(const TFeedbackAction& AAction);

// The frame (index into AFrameFeedbacks, the feedbacks the frames show now, null
// for none) that shows each new feedback, -1 for a new frame. With owned feedbacks
// frames are matched first by the same feedback object, then the same title, then
// the same details; a last pass takes any frame left.
std::vector<int> MatchFeedbackFrames(const std::vector<const TFeedback*>& AFrameFeedbacks,
                                     const std::vector<const TFeedback*>& AFeedbacks, bool AOwnsFeedbacks);

// The feedbacks' order on screen: higher severity first, the list's order kept within one severity.
std::vector<int> FeedbackDisplayOrder(const std::vector<const TFeedback*>& AFeedbacks);

}  // namespace qvx
