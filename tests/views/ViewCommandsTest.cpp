#include "ui/views/ViewCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Exceptions.h"
#include "visualization/core/FlagManager.h"

namespace qvx {
namespace view_commands_test {

// A view that records what the commands asked of it.
class RecordingView : public TViewCommandTarget {
public:
  // Plot types the view claims to support; a test widens this set to show that the same command
  // then gets through.
  TPlotTypes Offered{TPlotType::ptShadings, TPlotType::ptContourLines};
  std::vector<TPlotType> Switched;
  std::vector<std::pair<TContourType, std::int32_t>> Looked;
  // Stays null in these tests, so a result lookup is recorded in Looked but nothing is ever passed
  // on to ShowImageItem.
  const TReportInformation* Found = nullptr;
  int Shown = 0;
  int Repaints = 0;
  // A real flag model rather than a recorder, so the flag tests read the resulting state instead
  // of a list of calls.
  TFlagManagerModel FlagsOfView{TCallType::cltCalculationResults, true};

  TPlotTypes AvailablePlotTypes() const override { return Offered; }
  void UpdatePlotType(TPlotType APlotType) override { Switched.push_back(APlotType); }
  const TReportInformation* FindImageItem(TContourType AContourType, std::int32_t AID) const override {
    // The lookup is const in the interface, yet the recorder has to note it. Casting const away is
    // defined here because the tests create their views as non-const objects.
    const_cast<RecordingView*>(this)->Looked.emplace_back(AContourType, AID);
    return Found;
  }
  void ShowImageItem(const TReportInformation&) override { ++Shown; }
  // Hands out the view's own model, so flags changed by a command are the ones a test reads
  // through FlagsOfView.
  TFlagManager* Flags() const override { return const_cast<TFlagManagerModel*>(&FlagsOfView); }
  void Repaint() override { ++Repaints; }
};

// Blanks, tabs and line breaks all separate words, and a run of them counts as one separator. A
// quoted part stays one word without its quotes, and a missing closing quote lets the word run to
// the end of the text.
TEST(ViewCommands, WordsSplitAtBlanksAndControlsWithQuotedPartsWhole) {
  const struct {
    const char* Text;
    std::vector<std::string> Words;
  } cases[] = {
      {"SWITCHPLOTTYPE ptShadings", {"SWITCHPLOTTYPE", "ptShadings"}},
      {"  a\tb\r\n c  ", {"a", "b", "c"}},
      {"set \"two words\" x", {"set", "two words", "x"}},
      {"q \"say \"\"hi\"\"\"", {"q", "say \"hi\""}},
      {"open \"unterminated rest", {"open", "unterminated rest"}},
      {"", {}},
  };
  // In the fourth case the doubled quotes inside the quoted part each stand for one quote
  // character, so the second word comes out as say "hi" with its inner quotes kept.
  for (const auto& c : cases) EXPECT_EQ(SplitCommandWords(c.Text), c.Words) << c.Text;
}

TEST(ViewCommands, PlotTypeSwitchesByIdentifierInAnyCaseAndOnlyWhenOffered) {
  RecordingView view;
  EXPECT_EQ(HandleViewCommand("switchplottype ptShadings", view), "");
  EXPECT_EQ(HandleViewCommand("SWITCHPLOTTYPE PTCONTOURLINES extra words", view), "");
  // Offered, but not now: nothing.
  EXPECT_EQ(HandleViewCommand("SWITCHPLOTTYPE ptDistribution", view), "");
  // A caption names no plot type: ptNone, switched to only while the view offers it.
  EXPECT_EQ(HandleViewCommand("SWITCHPLOTTYPE Shadings", view), "");
  // Four commands were given but only two switches recorded: the type that was not offered and the
  // caption both ended without a call, although their answers were empty too.
  EXPECT_EQ(view.Switched, (std::vector<TPlotType>{TPlotType::ptShadings, TPlotType::ptContourLines}));
  // The same command as before now reaches the view, which shows that the unmatched word had
  // become ptNone and was held back only by the offered set.
  view.Offered.Include(TPlotType::ptNone);
  HandleViewCommand("SWITCHPLOTTYPE Shadings", view);
  EXPECT_EQ(view.Switched.back(), TPlotType::ptNone);
}

TEST(ViewCommands, ResultTypeTakesTwoOrThreeWords) {
  RecordingView view;
  EXPECT_EQ(HandleViewCommand("SWITCHRESULTTYPE ctUtot", view), "");
  EXPECT_EQ(HandleViewCommand("SWITCHRESULTTYPE nothingLikeThis", view), "");
  EXPECT_EQ(HandleViewCommand("SWITCHRESULTTYPE ctUtot 12", view), "");
  ASSERT_EQ(view.Looked.size(), 3u);
  // Without a third word the lookup gets -1 as its number; with "12" as the third word it gets 12.
  EXPECT_EQ(view.Looked[0], std::make_pair(ContourTypeFromIdentifier("ctUtot"), -1));
  // An unknown identifier is not refused: the catalogue is still asked, with ctNone.
  EXPECT_EQ(view.Looked[1].first, TContourType::ctNone);
  EXPECT_EQ(view.Looked[2].second, 12);
  EXPECT_EQ(view.Shown, 0);  // the catalogue found nothing: ignored without a message

  // Four words, or one: not a command the view knows.
  EXPECT_EQ(HandleViewCommand("SWITCHRESULTTYPE ctUtot 1 2", view), "Unknown Command");
  EXPECT_EQ(HandleViewCommand("SWITCHRESULTTYPE", view), "Unknown Command");
  EXPECT_EQ(view.Looked.size(), 3u);
  // A number that is none reaches the caller; nothing was looked up.
  EXPECT_THROW(HandleViewCommand("SWITCHRESULTTYPE ctUtot twelve", view), EConvertError);
  // The count is still three, so the number is converted before the view is asked. Reversing these
  // steps would leave a lookup behind for a command that failed.
  EXPECT_EQ(view.Looked.size(), 3u);
}

TEST(ViewCommands, FlagsAreSetAndClearedByNameAndUnknownNamesActOnTheFirstFlag) {
  RecordingView view;
  TFlagManager& flags = view.FlagsOfView;
  // Flags 1 and 3 and the two view flags are cleared first, so that finding them set later can
  // only come from the commands.
  flags.RemoveGeometryFlag(1);
  flags.RemoveGeometryFlag(3);
  flags.RemoveViewFlag(TViewFlag::vfAxes);
  flags.RemoveViewFlag(TViewFlag::vfLegend);

  HandleViewCommand("SETGEOMETRYFLAG materials", view);
  EXPECT_TRUE(flags.IsGeometryFlagSet(3));
  // An unknown name falls back to the first flag, here geometry flag 1, which was cleared above;
  // for view flags the fallback is vfAxes.
  HandleViewCommand("SETGEOMETRYFLAG NoSuchFlag", view);
  EXPECT_TRUE(flags.IsGeometryFlagSet(1));
  HandleViewCommand("CLEARGEOMETRYFLAG Materials", view);
  EXPECT_FALSE(flags.IsGeometryFlagSet(3));

  HandleViewCommand("setviewflag vfLegend", view);
  EXPECT_TRUE(flags.IsViewFlagSet(TViewFlag::vfLegend));
  HandleViewCommand("SETVIEWFLAG bogus", view);
  EXPECT_TRUE(flags.IsViewFlagSet(TViewFlag::vfAxes));
  HandleViewCommand("CLEARVIEWFLAG VFLEGEND", view);
  EXPECT_FALSE(flags.IsViewFlagSet(TViewFlag::vfLegend));
  // One repaint for each of the six flag commands, including the two with unknown names.
  EXPECT_EQ(view.Repaints, 6);
}

TEST(ViewCommands, MissingWordsAndUnknownWords) {
  RecordingView view;
  const TGeometryFlagSet before = view.FlagsOfView.GeometryFlags();
  // A known command without its argument raises a list error. Trailing blanks make no word, so the
  // third text is as short as the others.
  for (const char* text : {"SWITCHPLOTTYPE", "SETVIEWFLAG", "CLEARGEOMETRYFLAG  "})
    EXPECT_THROW(HandleViewCommand(text, view), EListError) << text;
  // The quoted text is a single word containing a blank, and that word matches no command name.
  for (const char* text : {"", "   ", "ZOOM in", "\"SWITCHPLOTTYPE ptShadings\""})
    EXPECT_EQ(HandleViewCommand(text, view), "Unknown Command") << text;
  EXPECT_TRUE(view.Switched.empty());
  EXPECT_EQ(view.Repaints, 0);
  EXPECT_EQ(view.FlagsOfView.GeometryFlags(), before);
  // Every name the view lists (the command line offers them) is one it takes.
  EXPECT_EQ(ViewCommandNames().size(), 6u);
  // The appended "x" gives each command the argument it needs; only the answer matters here, so an
  // exception caused by the argument is accepted as well.
  for (const std::string& name : ViewCommandNames()) {
    std::string answer;
    try {
      answer = HandleViewCommand(name + " x", view);
    } catch (const Exception&) {
      // A word it does not know: still a command it takes.
    }
    EXPECT_NE(answer, kUnknownCommand) << name;
  }
}

}  // namespace view_commands_test
}  // namespace qvx
