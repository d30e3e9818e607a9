#include "ui/shell/FeedbackModel.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"

namespace qvx {
namespace {

TEST(FeedbackModel, SeverityColours) {
  EXPECT_EQ(SeverityToColor(fsTip), (TFeedbackColor{105, 190, 40}));
  EXPECT_EQ(SeverityToColor(fsHint), (TFeedbackColor{0, 174, 239}));
  EXPECT_EQ(SeverityToColor(fsWarning), (TFeedbackColor{233, 131, 0}));
  EXPECT_EQ(SeverityToColor(fsError), (TFeedbackColor{208, 16, 58}));
  try {
    SeverityToColor(static_cast<TFeedbackSeverity>(9));
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unexpected severity: 9");
  }
}

TEST(FeedbackModel, DetailsAreCutAt1250Characters) {
  EXPECT_EQ(CutFeedbackDetails(std::string(1250, 'x')), std::string(1250, 'x'));
  EXPECT_EQ(CutFeedbackDetails(std::string(1300, 'x')), std::string(1250, 'x') + "...");
  std::string umlauts;
  for (int i = 0; i < 1300; ++i) umlauts += "\xC3\xBC";  // ü
  const std::string cut = CutFeedbackDetails(umlauts);
  EXPECT_EQ(cut.size(), 2 * 1250 + 3u);
}

TEST(FeedbackModel, ActionCaptionsShowWhenAParameterIsToBeChosen) {
  TFeedbackAction plain("Select the plate", TRunMethod([] {}));
  EXPECT_EQ(FeedbackActionCaption(plain), "Select the plate");
  TFeedbackAction choose("Select", TRunMethodWithArg([](TObject*) {}));
  choose.AddExtraParameter("Plate_1", nullptr);
  EXPECT_EQ(FeedbackActionCaption(choose), "Select \xC2\xBB");
}

TEST(FeedbackModel, FramesAreReusedByObjectTitleDetailsThenAny) {
  TFeedback a(fsError, "A", "one"), b(fsWarning, "B", "two"), c(fsTip, "C", "three");
  TFeedback titleOfB(fsHint, "B", "other"), detailsOfC(fsHint, "X", "three"), fresh(fsTip, "N", "new");
  // Frames show a, b, c; the new list: the details of c, the title of b, a itself, and one more.
  const std::vector<const TFeedback*> frames = {&a, &b, &c};
  const std::vector<const TFeedback*> list = {&detailsOfC, &titleOfB, &a, &fresh};
  EXPECT_EQ(MatchFeedbackFrames(frames, list, true), (std::vector<int>{2, 1, 0, -1}));
  // Not owned: in order, any frame.
  EXPECT_EQ(MatchFeedbackFrames(frames, list, false), (std::vector<int>{0, 1, 2, -1}));
  EXPECT_EQ(MatchFeedbackFrames(frames, {&a}, true), (std::vector<int>{0}));
  EXPECT_EQ(MatchFeedbackFrames({}, {&a, &b}, true), (std::vector<int>{-1, -1}));
}

TEST(FeedbackModel, ErrorsFirstKeepingTheListsOrder) {
  TFeedback t1(fsTip, "t1", ""), w1(fsWarning, "w1", ""), e1(fsError, "e1", ""), t2(fsTip, "t2", ""),
      w2(fsWarning, "w2", "");
  EXPECT_EQ(FeedbackDisplayOrder({&t1, &w1, &e1, &t2, &w2}), (std::vector<int>{2, 1, 4, 0, 3}));
}

}  // namespace
}  // namespace qvx
