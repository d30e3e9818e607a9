/*
 * Checks the object that carries a command's outcome and the error texts built from its codes. A
 * TCommandOutput gathers an error code, info text, comment lines, result objects, result values
 * and one owned content object; the tests fill it, then reset, copy or merge it and look at what
 * survives. Result objects are plain pointers to locals of the test, while the content object is
 * destroyed by its owner, which a counter makes visible. The last test swaps a global display hook
 * and puts the former one back at its end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "objects/QvxCommands.h"

namespace qvx {
namespace command_output_test {

// Adds one to a counter owned by the test when it is destroyed. It keeps a reference, so the
// counter has to outlive the content.
struct TContent : TQASContentData {
  explicit TContent(int& ADestroyed) : FDestroyed(ADestroyed) {}
  ~TContent() override { ++FDestroyed; }
  int& FDestroyed;
};

TEST(CommandOutput, InitialisingSetsCodeTextAndClearsResults) {
  TCommandOutput output;
  TObject object;
  int destroyed = 0;
  output.AddResultObject(&object);
  output.AddResultValue(1.5);
  output.AddAdditionalCommentLine("note");
  output.SetJSONObject(std::make_unique<TContent>(destroyed));

  // Called without a text, this still sets a code, and it also drops what was gathered before:
  // both result lists, the comments and the content object, which is destroyed at once.
  output.InitializeAsError();
  EXPECT_EQ(output.ErrorCode, cecCouldNotExecute);
  // Pins the number behind the name, because the fallback message prints it, as in "Unknown error
  // code (1)".
  EXPECT_EQ(static_cast<int>(output.ErrorCode), 1);
  EXPECT_TRUE(output.HasError());
  EXPECT_EQ(output.ResultObjectsCount(), 0);
  EXPECT_EQ(output.ResultValuesCount(), 0);
  EXPECT_EQ(output.AdditionalComments(), "");
  EXPECT_EQ(output.JSONObject(), nullptr);
  EXPECT_EQ(destroyed, 1);

  output.InitializeAsOK("%d of %s", TConstArray{3, "four"});
  EXPECT_FALSE(output.HasError());
  EXPECT_EQ(output.AdditionalInfo, "3 of four");
  output.InitializeAsError("bad");
  EXPECT_EQ(output.AdditionalInfo, "bad");
  EXPECT_EQ(output.ErrorCode, cecCouldNotExecute);
}

TEST(CommandOutput, InfoAndCommentLines) {
  TCommandOutput output;
  output.AddAdditionalInfoLine("first");
  EXPECT_EQ(output.AdditionalInfo, "first");  // no leading line break
  output.AddAdditionalInfoLine("n=%d", TConstArray{2});
  EXPECT_EQ(output.AdditionalInfo, "first\r\nn=2");

  // An empty line adds neither a marker nor a line break, so the next comment still starts the
  // text.
  output.AddAdditionalCommentLine("");
  EXPECT_EQ(output.AdditionalComments(), "");
  // A text with a line break is split, and the marker goes before both parts, not just before the
  // whole.
  output.AddAdditionalCommentLine("one\r\ntwo");
  EXPECT_EQ(output.AdditionalComments(), "@@one\r\n@@two");
  output.AddAdditionalCommentLine("three");
  EXPECT_EQ(output.AdditionalComments(), "@@one\r\n@@two\r\n@@three");
}

TEST(CommandOutput, ResultListsRaiseListErrorsOutsideTheirRange) {
  TCommandOutput output;
  EXPECT_THROW(output.GetLastResultObject(), EListError);
  EXPECT_THROW(output.GetResultValue(0), EListError);
  TObject a;
  output.AddResultObject(&a);
  EXPECT_EQ(output.LastResultObject(), &a);
  // With one object in the list, 0 is the last valid index.
  EXPECT_THROW(output.GetResultObject(1), EListError);
}

TEST(CommandOutput, AssignCopiesObjectsButNotValues) {
  TCommandOutput source, target;
  TObject a, b, c;
  source.InitializeAsError("why");
  source.AddAdditionalCommentLine("c");
  source.AddResultObject(&a);
  source.AddResultObject(&b);
  source.AddResultValue(7);
  target.AddResultObject(&c);
  target.AddResultValue(1);

  // Assign replaces the target's objects, so c is gone, and leaves no values at all: neither the
  // target's own 1 nor the source's 7.
  target.Assign(source);
  EXPECT_EQ(target.ErrorCode, cecCouldNotExecute);
  EXPECT_EQ(target.AdditionalInfo, "why");
  EXPECT_EQ(target.AdditionalComments(), "@@c");
  ASSERT_EQ(target.ResultObjectsCount(), 2);
  EXPECT_EQ(target.GetResultObject(0), &a);
  EXPECT_EQ(target.GetResultObject(1), &b);
  EXPECT_EQ(target.ResultValuesCount(), 0);

  // Source and destination are the same list here, so the append must stop at the two objects
  // present at the start. Unlike the follow-up merge, it does not look for duplicates.
  target.AddResultObjectsFrom(target);  // appending itself doubles its objects
  EXPECT_EQ(target.ResultObjectsCount(), 4);
}

TEST(CommandOutput, FollowupAddsNewObjectsTakesCodeAndKeepsTextWhenItsIsEmpty) {
  TCommandOutput output, followup;
  TObject a, b;
  output.AdditionalInfo = "mine";
  output.AddResultObject(&a);
  followup.AddResultObject(&a);
  followup.AddResultObject(&b);
  followup.ErrorCode = cecExecutionFailed;

  // The object a is in both outputs and stays listed once, so 1 + 2 objects give 2. The empty info
  // text does not overwrite "mine".
  output.UpdateFromFollowupCommand(followup);
  EXPECT_EQ(output.AdditionalInfo, "mine");
  EXPECT_EQ(output.ErrorCode, cecExecutionFailed);
  ASSERT_EQ(output.ResultObjectsCount(), 2);
  EXPECT_EQ(output.GetResultObject(1), &b);

  followup.AdditionalInfo = "theirs";
  followup.ErrorCode = cecNoError;
  // The code is taken over even when it is cecNoError, so a successful follow-up wipes out the
  // earlier failure. Both objects are already known and the count stays 2.
  output.UpdateFromFollowupCommand(followup);
  EXPECT_EQ(output.AdditionalInfo, "theirs");
  EXPECT_EQ(output.ErrorCode, cecNoError);
  EXPECT_EQ(output.ResultObjectsCount(), 2);
}

TEST(CommandOutput, ContentObjectIsOwnedUntilExtracted) {
  int destroyed = 0;
  {
    TCommandOutput output;
    output.SetJSONObject(std::make_unique<TContent>(destroyed));
    // Setting a second content object destroys the first, which accounts for the count of 1.
    output.SetJSONObject(std::make_unique<TContent>(destroyed));
    EXPECT_EQ(destroyed, 1);
    std::unique_ptr<TQASContentData> taken = output.ExtractJSONObject();
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(output.JSONObject(), nullptr);
  }
  EXPECT_EQ(destroyed, 2);  // the extracted one went with its new owner
  {
    TCommandOutput output;
    output.SetJSONObject(std::make_unique<TContent>(destroyed));
  }
  EXPECT_EQ(destroyed, 3);
}

TEST(CommandErrorMessage, MessagesPerCode) {
  // The hook is global. Clearing it makes the default texts below predictable, and the value
  // returned is needed to restore it at the end.
  TObjectToDisplayTextHook previous = SetObjectToDisplayTextHook(nullptr);
  EXPECT_EQ(GetCommandErrorMessage(cecNoError, nullptr, "x"), "No error?! This indicates incorrect internal state.");
  EXPECT_EQ(GetCommandErrorMessage(cecCouldNotExecute, nullptr, "x"), "Unknown error code (1)");
  EXPECT_EQ(GetCommandErrorMessage(cecPatternNotImplemented, nullptr, "x"), "Unknown error code (2)");
  EXPECT_EQ(GetCommandErrorMessage(cecZeroCommandMatches, nullptr, "show"),
            "Command \"show\" is not available for object <nil>");
  // The two codes share one message, and the command name is not part of it, or "x" and "y" would
  // make the texts differ.
  EXPECT_EQ(GetCommandErrorMessage(cecInvalidParameters, nullptr, "x"),
            GetCommandErrorMessage(cecZeroPatternMatches, nullptr, "y"));
  EXPECT_EQ(GetCommandErrorMessage(cecExecutionFailed, nullptr, "x"), "Tried executing, but failed");

  TObject object;
  EXPECT_EQ(ObjectToDisplayText(nullptr), "<nil>");
  // Without a hook an object is shown as its address in decimal.
  EXPECT_EQ(ObjectToDisplayText(&object),
            IntToStr(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&object))));
  // The address differs from run to run, so just the beginning and the ending are compared; rfind
  // with position 0 is a prefix test.
  const std::string plain = GetCommandErrorMessage(cecMultipleCommandMatches, &object, "del");
  EXPECT_EQ(plain.rfind("Command \"del\" has ambiguous meaning for object ", 0), 0u);
  EXPECT_NE(plain.find(". Try using its alternative name."), std::string::npos);

  // An installed hook is asked about null too, so its "nothing" takes the place of "<nil>".
  SetObjectToDisplayTextHook(
      [](TObject* AObject) { return AObject ? std::string("Plate_1") : std::string("nothing"); });
  EXPECT_EQ(GetCommandErrorMessage(cecZeroCommandMatches, &object, "show"),
            "Command \"show\" is not available for object Plate_1");
  EXPECT_EQ(GetCommandErrorMessage(cecZeroCommandMatches, nullptr, "show"),
            "Command \"show\" is not available for object nothing");
  EXPECT_EQ(ObjectToDisplayText(&object), "Plate_1");
  SetObjectToDisplayTextHook(previous);
}

}  // namespace command_output_test
}  // namespace qvx
