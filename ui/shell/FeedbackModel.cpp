/*
 * Holds the display rules for feedback messages, free of widgets: colour, shortened details,
 * action caption, the reuse of frames and the order on screen. The functions are independent and
 * keep no state; the two that work on lists return indices into the caller's lists and leave those
 * unchanged.
 */
#include "ui/shell/FeedbackModel.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

TFeedbackColor SeverityToColor(TFeedbackSeverity ASeverity) {
  switch (ASeverity) {
    case fsTip: return {105, 190, 40};
    case fsHint: return {0, 174, 239};
    case fsWarning: return {233, 131, 0};
    case fsError: return {208, 16, 58};
    default: throw Exception(Format("Unexpected severity: %d", {static_cast<int>(ASeverity)}));
  }
}

// Counts decoded characters, not bytes, so the cut never falls inside a UTF-8 sequence. A text of
// exactly kFeedbackDetailsLength characters is returned whole, without the dots.
std::string CutFeedbackDetails(const std::string& ADetails) {
  std::size_t pos = 0;
  int count = 0;
  while (pos < ADetails.size() && count < kFeedbackDetailsLength) {
    DecodeUtf8At(ADetails, pos);
    ++count;
  }
  if (pos >= ADetails.size()) return ADetails;
  return ADetails.substr(0, pos) + "...";
}

std::string FeedbackActionCaption(const TFeedbackAction& AAction) {
  return AAction.ExtraParametersCount() > 0 ? AAction.Title() + " \xC2\xBB" : AAction.Title();
}

// Gives for each feedback the index of its frame, or -1 when the frames run out; no frame is used
// twice. Each pass serves all feedbacks before a weaker test starts, so a loose match can't take a
// frame that another feedback matches exactly. With frames showing A and B and owned feedbacks B
// and C that share no text with A, B gets frame 1 first and C the leftover 0: {1, 0}.
std::vector<int> MatchFeedbackFrames(const std::vector<const TFeedback*>& AFrameFeedbacks,
                                     const std::vector<const TFeedback*>& AFeedbacks, bool AOwnsFeedbacks) {
  std::vector<int> result(AFeedbacks.size(), -1);
  std::vector<bool> used(AFrameFeedbacks.size(), false);
  using TTest = std::function<bool(const TFeedback*, const TFeedback*)>;
  std::vector<TTest> passes;
  if (AOwnsFeedbacks) {
    passes.push_back([](const TFeedback* shown, const TFeedback* f) { return shown == f; });
    passes.push_back([](const TFeedback* shown, const TFeedback* f) { return shown && shown->Title() == f->Title(); });
    passes.push_back(
        [](const TFeedback* shown, const TFeedback* f) { return shown && shown->Details() == f->Details(); });
  }
  // Accepts any free frame, even one with a null feedback. Without AOwnsFeedbacks it is the only
  // pass, so frames are paired by position and no feedback pointer is dereferenced.
  passes.push_back([](const TFeedback*, const TFeedback*) { return true; });
  for (const TTest& test : passes)
    for (std::size_t i = 0; i < AFeedbacks.size(); ++i) {
      if (result[i] >= 0) continue;
      for (std::size_t j = 0; j < AFrameFeedbacks.size(); ++j)
        if (!used[j] && test(AFrameFeedbacks[j], AFeedbacks[i])) {
          used[j] = true;
          result[i] = static_cast<int>(j);
          break;
        }
    }
  return result;
}

std::vector<int> FeedbackDisplayOrder(const std::vector<const TFeedback*>& AFeedbacks) {
  std::vector<int> order(AFeedbacks.size());
  std::iota(order.begin(), order.end(), 0);
  // Highest severity value first; the stable sort keeps equal ones in their given order, so values
  // 1, 3, 1, 3 give 1, 3, 0, 2. Null entries aren't allowed.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return static_cast<int>(AFeedbacks[a]->Severity()) > static_cast<int>(AFeedbacks[b]->Severity());
  });
  return order;
}

}  // namespace qvx
