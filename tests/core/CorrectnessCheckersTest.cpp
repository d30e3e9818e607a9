/*
 * Tests the checker registry, the rules for when a checker applies, and the feedback and actions
 * that checkers produce. The fake checkers work on fake shapes that carry their class as a
 * pointer, so the fixture installs a resolver that reads this pointer. RunCheckers leads to
 * DoCheck of the registered checkers, which add feedback to the list of the caller. The registry,
 * the resolver, the ignore flag and the static recorders of the fakes are shared by the whole
 * process, so the fixture resets or restores what the tests change there.
 */
#include "core/CorrectnessCheckers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace qvx;

namespace correctness_checkers_test {

// Two target classes: a base and a descendant.
const ClassInfo& ShapeClass() {
  // A function-local static is built on first use, so CircleClass() can take the address of its
  // parent here whatever the order in which globals are built.
  static const ClassInfo c("TShape", &RootObjectClass());
  return c;
}
const ClassInfo& CircleClass() {
  static const ClassInfo c("TCircle", &ShapeClass());
  return c;
}

class TShape : public TObject {
public:
  // A circle is a TShape made with CircleClass(): the C++ type stays the same and only this
  // pointer differs. Just the address is kept, so the ClassInfo must outlive the shape.
  explicit TShape(const ClassInfo& cls = ShapeClass()) : Class(&cls) {}
  const ClassInfo* Class;
  bool IgnoreChecks = false;
};

// Reports one warning per target it applies to.
class TCCWarnEverything : public TCorrectnessChecker {
public:
  static const TCCWarnEverything& ClassType() {
    static const TCCWarnEverything c;
    return c;
  }
  TCCWarnEverything() : TCorrectnessChecker("TCCWarnEverything", &TCorrectnessChecker::ClassType()) {}
  void DoCheck(TObject*, TFeedbackList& list, TFeedbackSeverity minimum) const override {
    // Recorded before the severity test, so a run that adds no feedback still leaves a trace.
    SeenConsiderIgnore.push_back(TCorrectnessCheckers::ConsiderIgnoreSettings());
    if (fsWarning >= minimum) list.Add(new TFeedback(fsWarning, "Warned", "by " + GetCheckerTypeName()));
  }
  // One entry per DoCheck call, holding the ignore flag as it stood during that call. The length
  // therefore also tells how often the checker ran. It is static because DoCheck is const and
  // works on one shared const object.
  static std::vector<bool> SeenConsiderIgnore;
};
std::vector<bool> TCCWarnEverything::SeenConsiderIgnore;

// Applies to shapes only, exactly, and honours a local ignore flag.
class TShapeOnlyChecker : public TCorrectnessChecker {
public:
  static const TShapeOnlyChecker& ClassType() {
    static const TShapeOnlyChecker c;
    return c;
  }
  TShapeOnlyChecker() : TCorrectnessChecker("TShapeOnlyChecker", &TCorrectnessChecker::ClassType()) {}
  TClassArray GetSupportedClasses() const override { return {&ShapeClass()}; }
  bool AllowDescendantClasses() const override { return FAllowDescendants; }
  // Keeps the option name it was asked about, so that a test can see how the name was built, then
  // answers from the flag of the shape itself. A target that is no TShape is not ignored.
  bool IgnoreLocally(TObject* target, const std::string& option) const override {
    LastOption = option;
    const auto* shape = dynamic_cast<TShape*>(target);
    return shape && shape->IgnoreChecks;
  }
  void DoCheck(TObject*, TFeedbackList& list, TFeedbackSeverity) const override {
    list.Add(new TFeedback(fsError, "Shape", ""));
  }
  // Mutable because ClassType() hands out a const object. That object lives until the process
  // ends, so a test that sets this to false has to set it back.
  mutable bool FAllowDescendants = true;
  static std::string LastOption;
};
std::string TShapeOnlyChecker::LastOption;

// Raises instead of reporting, to show what a failing checker does to the rest of a run.
class TCCRaising : public TCorrectnessChecker {
public:
  TCCRaising() : TCorrectnessChecker("TCCRaising", nullptr) {}
  void DoCheck(TObject*, TFeedbackList&, TFeedbackSeverity) const override { throw EConvertError("broken"); }
};

// Takes its type name from the test and leaves DoCheck as inherited, so it serves both the name
// rules and the call of an abstract check.
class TNamed : public TCorrectnessChecker {
public:
  explicit TNamed(std::string name) : TCorrectnessChecker(std::move(name), nullptr) {}
};

class CorrectnessCheckers : public ::testing::Test {
protected:
  void SetUp() override {
    TCorrectnessCheckers::Initialize();
    // Without this resolver the C++ type alone could not tell a circle from a shape. Null is the
    // answer for objects that are no TShape, such as the plain TObject used below.
    FOldResolver = SetTargetClassResolver([](const TObject& target) -> const ClassInfo* {
      const auto* shape = dynamic_cast<const TShape*>(&target);
      return shape ? shape->Class : nullptr;
    });
    TCCWarnEverything::SeenConsiderIgnore.clear();
  }
  // Runs after the locals of the test body are gone. The registry holds checker addresses, so it
  // is reset here rather than left filled for the next test.
  void TearDown() override {
    SetTargetClassResolver(FOldResolver);
    TCorrectnessCheckers::Initialize();
  }
  TTargetClassResolver FOldResolver;
};

}  // namespace correctness_checkers_test

using namespace correctness_checkers_test;

TEST_F(CorrectnessCheckers, RegistryRunsCheckersInOrder) {
  TCorrectnessCheckers::RegisterCheckerClass(&TCCWarnEverything::ClassType());
  TCorrectnessCheckers::RegisterCheckerClass(&TShapeOnlyChecker::ClassType());
  // A second registration of the same checker is ignored: the count stays 2 and the first position
  // is kept.
  TCorrectnessCheckers::RegisterCheckerClass(&TCCWarnEverything::ClassType());
  EXPECT_EQ(TCorrectnessCheckers::Count(), 2);
  EXPECT_EQ(TCorrectnessCheckers::Items(1), &TShapeOnlyChecker::ClassType());
  // With two entries the valid indexes are 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(TCorrectnessCheckers::GetItem(2), EListError);

  TShape shape;
  TFeedbackList list;
  // The false is the value of the ignore flag for this run. It differs from the normal true, so
  // the checks below can tell that it was set during the run and restored afterwards.
  TCorrectnessCheckers::RunCheckers(&shape, &list, false, fsTip);
  ASSERT_EQ(list.Count(), 2);
  // The name in the text has lost its TCC prefix.
  EXPECT_EQ(list.Items(0)->AsString(), "Warned: by WarnEverything");
  EXPECT_EQ(list.Items(1)->Title(), "Shape");
  EXPECT_EQ(TCCWarnEverything::SeenConsiderIgnore, std::vector<bool>{false});
  EXPECT_TRUE(TCorrectnessCheckers::ConsiderIgnoreSettings());  // put back

  // A filter that rejects everything runs nothing.
  TCorrectnessCheckers::RunCheckers(&shape, &list, true, fsTip,
                                    [](TCorrectnessCheckerClass, TObject*) { return false; });
  EXPECT_EQ(list.Count(), 2);
  // The minimum level is the checker's to honour; no list, no check.
  TCorrectnessCheckers::RunCheckers(&shape, &list, true, fsError, [](TCorrectnessCheckerClass c, TObject*) {
    return c == &TCCWarnEverything::ClassType();
  });
  // The warning checker did run, but fsWarning is below fsError, so it added nothing and the count
  // is still 2.
  EXPECT_EQ(list.Count(), 2);
  TCorrectnessCheckers::RunCheckers(&shape, nullptr, true, fsTip);
  // Two entries for four runs: false from the first and true from the fsError run. The run with
  // the rejecting filter and the one with a null list never reached DoCheck.
  EXPECT_EQ(TCCWarnEverything::SeenConsiderIgnore, (std::vector<bool>{false, true}));
}

TEST_F(CorrectnessCheckers, ApplicabilityFollowsTheClasses) {
  const auto& checker = TShapeOnlyChecker::ClassType();
  TShape shape, circle(CircleClass());
  TObject plain;
  EXPECT_TRUE(checker.IsApplicable(&shape));
  EXPECT_TRUE(checker.IsApplicable(&circle));
  EXPECT_FALSE(checker.IsApplicable(&plain));
  // The option name is "Ignore" plus the type name without its leading T.
  EXPECT_EQ(TShapeOnlyChecker::LastOption, "IgnoreShapeOnlyChecker");
  // The circle was accepted above through its parent class. With descendants refused, only an
  // exact match with TShape counts.
  checker.FAllowDescendants = false;
  EXPECT_FALSE(checker.IsApplicable(&circle));
  checker.FAllowDescendants = true;
  shape.IgnoreChecks = true;
  EXPECT_FALSE(checker.IsApplicable(&shape));
  // The default supports every object.
  EXPECT_TRUE(TCCWarnEverything::ClassType().IsApplicable(&plain));
  // This checker names no supported classes of its own, so a class it knows nothing about is
  // accepted too.
  EXPECT_TRUE(TCCWarnEverything::ClassType().IsApplicable(&circle));
}

TEST_F(CorrectnessCheckers, TypeAndOptionNames) {
  EXPECT_EQ(TCCWarnEverything::ClassType().GetIgnoreOptionName(), "IgnoreWarnEverything");
  // The prefix is matched without regard to case, and a name without a prefix is kept whole.
  EXPECT_EQ(TNamed("tccLower").GetCheckerTypeName(), "Lower");
  EXPECT_EQ(TNamed("Plain").GetCheckerTypeName(), "Plain");
  // Both names consist of a prefix alone, so nothing would be left as a type name and the call
  // must raise.
  for (const char* name : {"T", "TCC"}) {
    try {
      TNamed(name).GetCheckerTypeName();
      ADD_FAILURE() << name;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), std::string("Incorrect checker type name for ") + name);
    }
  }
  // Holds although TNamed passes a null parent to the constructor.
  EXPECT_TRUE(TNamed("TX").InheritsFrom(TCorrectnessChecker::ClassType()));
}

TEST_F(CorrectnessCheckers, ARaisingCheckerStopsTheRunAndTheFlagIsPutBack) {
  // Static because the registry keeps its address until TearDown, which runs after the locals of
  // this body have ended.
  static const TCCRaising raising;
  TCorrectnessCheckers::RegisterCheckerClass(&raising);
  TCorrectnessCheckers::RegisterCheckerClass(&TCCWarnEverything::ClassType());
  TShape shape;
  TFeedbackList list;
  EXPECT_THROW(TCorrectnessCheckers::RunCheckers(&shape, &list, false, fsTip), EConvertError);
  // The raising checker is first in order, so an empty list shows that the warning checker behind
  // it was not reached.
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(TCorrectnessCheckers::ConsiderIgnoreSettings());
  EXPECT_THROW(TNamed("TAbstract").DoCheck(&shape, list, fsTip), EAbstractError);
}

TEST_F(CorrectnessCheckers, Feedback) {
  TFeedback f(fsHint, "Title", "Details");
  EXPECT_EQ(f.AsString(), "Title: Details");
  // The ": " separator appears only if both title and details have text.
  EXPECT_EQ(TFeedback(fsHint, "", "Details only").AsString(), "Details only");
  EXPECT_EQ(TFeedback(fsHint, "Title only", "").AsString(), "Title only");
  // Title and details compare without regard to case, but the severity has to be equal.
  EXPECT_TRUE(f.IsSame(fsHint, "TITLE", "details"));
  EXPECT_FALSE(f.IsSame(fsWarning, "Title", "Details"));
  EXPECT_FALSE(f.IsSame(fsHint, "Title", "Details!"));
  std::string symbols;
  for (auto s : {fsTip, fsHint, fsWarning, fsError}) symbols += TFeedback(s, "", "").SeveritySymbol();
  EXPECT_EQ(symbols, "THWE");
  // A value outside the enumeration raises instead of giving some default symbol.
  EXPECT_THROW(TFeedback(static_cast<TFeedbackSeverity>(7), "", "").SeveritySymbol(), Exception);
  EXPECT_EQ(TFeedbackSeverityTool::GetAllPluralCaptions(),
            (std::vector<std::string>{"Tips", "Hints", "Warnings", "Errors"}));
  EXPECT_EQ(TFeedbackSeverityTool::GetSingularCaption(fsWarning), "Warning");
  try {
    TFeedbackSeverityTool::GetPluralCaption(static_cast<TFeedbackSeverity>(9));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Unhandled severity: 9");
  }
}

TEST_F(CorrectnessCheckers, ActionsRunWithTheTargetsTheyTake) {
  TObject a, b;
  std::vector<std::string> log;
  TFeedback f(fsError, "Broken", "");
  // The three actions take zero, one and two targets. Each logs what it received, so the log shows
  // both the order of the runs and which targets were passed on.
  f.AddAction(new TFeedbackAction("Fix", [&] { log.push_back("none"); }));
  f.AddAction(new TFeedbackAction("Fix one", [&](TObject* t) { log.push_back(t == &a ? "a" : "?"); }));
  f.AddAction(new TFeedbackAction("Fix two", [&](TObject* t0, TObject* t1) {
    log.push_back(std::string(t0 == &a ? "a" : "?") + (t1 == &b ? "b" : "?"));
  }));
  ASSERT_EQ(f.ActionsCount(), 3);
  f.GetAction(0)->Run(&a, &b);  // surplus targets are dropped
  f.GetAction(1)->Run(&a, &b);
  f.GetAction(1)->Run(&a);
  f.GetAction(2)->Run(&a, &b);
  EXPECT_EQ(log, (std::vector<std::string>{"none", "a", "a", "ab"}));
  try {
    // Too few targets raise before the method is called, while surplus ones are merely dropped.
    f.GetAction(1)->Run();
    FAIL();
  } catch (const ERunMethodParameter& e) {
    EXPECT_EQ(e.Message(),
              "TFeedbackAction: \"Fix one\". Called run method with 0 parameters, but expected 1 (or more)");
  }
  EXPECT_THROW(f.GetAction(2)->Run(&a), ERunMethodParameter);
  // An action without a method can be built; the error comes only when it is run.
  TFeedbackAction empty("Nothing", TRunMethod{});
  try {
    empty.Run();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TFeedbackAction: \"Nothing\": unhandled run method reference type!");
  }
  TFeedbackAction withParameters("Choose", [] {});
  // An extra parameter pairs a caption with an object, and the same address comes back.
  withParameters.AddExtraParameter("Use A", &a);
  ASSERT_EQ(withParameters.ExtraParametersCount(), 1);
  EXPECT_EQ(withParameters.GetExtraParameter(0)->Caption(), "Use A");
  EXPECT_EQ(withParameters.GetExtraParameter(0)->Parameter(), &a);
}
