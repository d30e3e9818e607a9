/*
 * Checks a calculation phase and the list that holds phases in order. A phase keeps a block of
 * numeric parameters, its texts, a step range and a preview graphic, and derives names, step
 * counts and status from them. The list answers lookups by phase number or step by taking the
 * first phase that fits, and sums up its phases. Several answers hang on special inputs, such as
 * negative phase numbers, step 0 and unset step ranges, so the cases concentrate on these.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "model/PhaseData.h"
#include "model/PhaseDataList.h"

using namespace qvx;

namespace phase_data_test {

// Gives a raw pointer to a new phase. The tests pass it straight to a list's Add and do not delete
// it themselves.
TPhaseData* Phase(int ANr, int AFirst, int ALast) {
  auto* phase = new TPhaseData;
  phase->SetPhaseNr(ANr);
  phase->SetFirstStepNr(AFirst);
  phase->SetLastStepNr(ALast);
  return phase;
}

// A graphic whose stream form is its text.
class TTextGraphic : public TGraphic {
  QVX_GRAPHIC_CLASS(TTextGraphic, TGraphic)

public:
  std::string Text;
  void LoadFromStream(TStream& AStream) override {
    // The stream form has no length in front, so loading takes everything that remains in the
    // stream as text.
    Text.assign(static_cast<std::size_t>(AStream.Remaining()), '\0');
    AStream.ReadBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
  }
  void SaveToStream(TStream& AStream) const override {
    AStream.WriteBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
  }
  bool Empty() const override { return Text.empty(); }
  std::int32_t Width() const override { return 0; }
  std::int32_t Height() const override { return 0; }
};

// A phase class of its own, for the class test of IsIdenticalTo.
class TOtherPhaseData : public TPhaseData {};

}  // namespace phase_data_test

using phase_data_test::Phase;

TEST(PhaseData, NewPhaseIsZeroedWithUnknownPorePressureType) {
  TPhaseData phase;
  const auto& p = phase.Parameters();
  // The parameters are compared as raw bytes, so a field added later is covered without a change
  // to the loop of expectations, and any padding has to be zero too.
  std::vector<unsigned char> bytes(sizeof(TPhaseParameters));
  std::memcpy(bytes.data(), &p, bytes.size());
  // This field starts as -1, not zero, so its four bytes at offset 32 are blanked before the
  // comparison and the value is checked by itself below.
  std::memset(bytes.data() + 32, 0, 4);  // PorePressureType
  // Comparing vectors also compares their lengths, which fixes the size of the structure at 948
  // bytes.
  EXPECT_EQ(bytes, std::vector<unsigned char>(948, 0));
  EXPECT_EQ(p.PorePressureType, -1);
  EXPECT_EQ(phase.FirstStepNr(), 0);
  EXPECT_EQ(phase.LastStepNr(), 0);
  // The range 0 to 0 contains step 0 and so counts as one step; an unset range is -1 to -1.
  EXPECT_EQ(phase.StepsCount(), 1);
  EXPECT_EQ(phase.Parent(), nullptr);
  EXPECT_EQ(phase.PreviewGraphic(), nullptr);
  EXPECT_TRUE(phase.ResetDisp());
  EXPECT_EQ(TPhaseData::GetPorePressureTypeName(p.PorePressureType), "N/A");
}

TEST(PhaseData, PorePressureTypeNamesLookAtTheLowByteOnly) {
  // 256 is 0x100 with low byte 0, and 259 is 0x103 with low byte 3, so they get the names of 0 and
  // 3. The low byte of -1 is 255, which has no name.
  const std::vector<std::pair<int, std::string>> cases{{0, "Phreatic"},
                                                       {1, "Steady state groundwater flow"},
                                                       {2, "Transient groundwater flow"},
                                                       {3, "Use pressures from previous phase"},
                                                       {4, "N/A"},
                                                       {256, "Phreatic"},
                                                       {259, "Use pressures from previous phase"},
                                                       {-1, "N/A"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(TPhaseData::GetPorePressureTypeName(code), name) << code;
}

TEST(PhaseData, StepRangesAndTheirTexts) {
  struct Case {
    int First, Last, Count;
    const char *FirstName, *LastName;
  };
  // A valid range counts both ends: 1 to 10 gives 10 - 1 + 1 = 10. Ranges that are negative,
  // reversed or have 65535 at either end give 0 and "N/A"; plain subtraction would make 65533
  // steps of 3 to 65535.
  const std::vector<Case> cases{{-1, -1, 0, "N/A", "N/A"},       {5, 4, 0, "N/A", "N/A"}, {3, 65535, 0, "N/A", "N/A"},
                                {65535, 70000, 0, "N/A", "N/A"}, {3, 3, 1, "3", "3"},     {1, 10, 10, "1", "10"}};
  for (const Case& c : cases) {
    TPhaseData phase;
    phase.SetFirstStepNr(c.First);
    phase.SetLastStepNr(c.Last);
    EXPECT_EQ(phase.StepsCount(), c.Count) << c.First << ".." << c.Last;
    EXPECT_EQ(phase.FirstStepName(), c.FirstName) << c.First << ".." << c.Last;
    EXPECT_EQ(phase.LastStepName(), c.LastName) << c.First << ".." << c.Last;
  }
  TPhaseData phase;
  phase.SetFirstStepNr(3);
  phase.SetLastStepNr(3);
  EXPECT_TRUE(phase.HasStep(3));
  EXPECT_FALSE(phase.HasStep(4));
  EXPECT_FALSE(phase.HasStep(2));
}

TEST(PhaseData, DescriptionAndName) {
  TPhaseData initial;
  EXPECT_EQ(initial.Description(), "Initial");
  TPhaseData seventh;
  seventh.SetPhaseNr(7);
  EXPECT_EQ(seventh.Description(), "Phase 7");
  EXPECT_EQ(seventh.Name(), "");
  // A text of its own replaces the generated "Phase 7", and the name is taken from the brackets in
  // it. Without such a text the name is empty.
  seventh.ParameterStrings().Desc = "Excavation [Phase_3]";
  EXPECT_EQ(seventh.Description(), "Excavation [Phase_3]");
  EXPECT_EQ(seventh.Name(), "Phase_3");

  // The first brackets count; a closing bracket before the opening one gives
  // nothing (the count of characters between them is negative); a closing
  // bracket alone gives the text before it.
  const std::vector<std::pair<std::string, std::string>> cases{{"Load [Phase_1] (copy) [x]", "Phase_1"},
                                                               {"a]b[c", ""},
                                                               {"no brackets", ""},
                                                               {"only [open", ""},
                                                               {"before]after", "before"},
                                                               {"[]", ""},
                                                               {"[Bau é]", "Bau é"},
                                                               {"", ""}};
  for (const auto& [text, name] : cases) EXPECT_EQ(ExtractTextBetweenBrackets(text), name) << text;
}

TEST(PhaseData, CalcStatus) {
  struct Case {
    int PhaseNr, LastStep;
    bool Marked;
    int Error, Status;
  };
  // A marked phase gives 1 whatever its error. Otherwise a positive error gives 2, zero gives 3
  // and a negative one 0. Phase 0 with last step 0 gives 3 in spite of its mark and error, but
  // with last step 4 it follows the usual rules.
  const std::vector<Case> cases{{1, 5, true, 7, 1},   {1, 5, false, 7, 2}, {1, 5, false, 0, 3},
                                {1, 5, false, -2, 0}, {0, 0, true, 5, 3},  {0, 4, false, -1, 0}};
  for (const Case& c : cases) {
    TPhaseData phase;
    phase.SetPhaseNr(c.PhaseNr);
    phase.SetLastStepNr(c.LastStep);
    phase.Parameters().MarkedForCalc = c.Marked;
    phase.Parameters().Error = c.Error;
    EXPECT_EQ(phase.CalcStatus(), c.Status) << c.PhaseNr << " " << c.Marked << " " << c.Error;
  }
}

TEST(PhaseData, ResetDispAndIsDynamic) {
  TPhaseData phase;
  phase.SetResetDisp(false);
  // The flag is stored inverted: 1 means that displacements are not reset, so a zeroed parameter
  // block stands for true.
  EXPECT_EQ(phase.Parameters().IControl[4], 1);
  EXPECT_FALSE(phase.ResetDisp());
  phase.SetResetDisp(true);
  EXPECT_EQ(phase.Parameters().IControl[4], 0);
  for (auto [code, dynamic] :
       std::vector<std::pair<TCalcTypeCode, bool>>{{4, true}, {10, true}, {1, false}, {2, false}}) {
    phase.Parameters().CalcType = code;
    EXPECT_EQ(phase.IsDynamic(), dynamic) << code;
  }
}

TEST(PhaseData, IdentityComparesTheInterpretedFieldsAndTextsExactly) {
  TPhaseData a, b;
  for (TPhaseData* p : {&a, &b}) {
    p->SetPhaseNr(2);
    p->Parameters().CalcType = 1;
    p->ParameterStrings().Comments = "Dig";
  }
  EXPECT_TRUE(a.IsIdenticalTo(&b));
  // These four changes touch fields that the comparison leaves out, so the phases still count as
  // identical.
  b.Parameters().GWFDefined = true;
  b.Parameters().TotalMultipliers[3] = 0.5;
  b.SetFirstStepNr(9);
  b.SetHasResults(true);
  EXPECT_TRUE(a.IsIdenticalTo(&b));
  b.ParameterStrings().Comments = "dig";
  EXPECT_FALSE(a.IsIdenticalTo(&b));
  // Put back so that StartPhaseNr is the only compared field that differs in the next expectation.
  b.ParameterStrings().Comments = "Dig";
  b.Parameters().StartPhaseNr = 1;
  EXPECT_FALSE(a.IsIdenticalTo(&b));

  // Holds the same values as phase a, so only the difference in class can make the comparison
  // fail.
  phase_data_test::TOtherPhaseData other;
  other.SetPhaseNr(2);
  other.Parameters().CalcType = 1;
  other.ParameterStrings().Comments = "Dig";
  EXPECT_FALSE(a.IsIdenticalTo(&other));
  EXPECT_FALSE(a.IsIdenticalTo(nullptr));
}

TEST(PhaseData, PreviewGraphicIsTheOwnCopy) {
  TPhaseData phase;
  {
    // The graphic is destroyed at the end of this block, so the text read afterwards has to come
    // from the phase's own copy.
    phase_data_test::TTextGraphic graphic;
    graphic.Text = "picture";
    phase.SetPreviewGraphic(&graphic);
    ASSERT_NE(phase.PreviewGraphic(), nullptr);
    EXPECT_NE(phase.PreviewGraphic(), &graphic);
  }
  // The copy has to be of the same graphic class as the source, not just of the base class, or the
  // cast gives null.
  auto* copy = dynamic_cast<phase_data_test::TTextGraphic*>(phase.PreviewGraphic());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Text, "picture");
  phase.SetPreviewGraphic(phase.PreviewGraphic());  // itself: kept
  EXPECT_EQ(phase.PreviewGraphic(), copy);
  phase.SetPreviewGraphic(nullptr);
  EXPECT_EQ(phase.PreviewGraphic(), nullptr);
}

TEST(PhaseData, StepRecordsThePhaseNumber) {
  TPhaseData phase;
  phase.SetPhaseNr(4);
  // Step 17 lies outside the phase's range of 0 to 0 and is accepted all the same; a missing phase
  // is what the constructor refuses.
  const TStep step(&phase, TStepNr::FromInteger(17));
  EXPECT_EQ(step.PhaseNr(), 4);
  EXPECT_EQ(step.StepNr().FValue, 17);
  EXPECT_THROW(TStep(nullptr, TStepNr::FromInteger(1)), EArgumentNilException);
}

TEST(PhaseDataList, LookupsByPhaseNumber) {
  TPhaseDataList list;
  list.Add(Phase(0, 0, 0));
  list.Add(Phase(1, 1, 4));
  list.Add(Phase(1, 5, 6));  // a second phase 1: the first one wins
  EXPECT_EQ(list.GetPhaseData(1), list[1]);
  // A negative number stands for the first phase in the list, whereas an unknown positive one
  // gives null, or -1 where an index is asked for.
  EXPECT_EQ(list.GetPhaseData(-5), list[0]);
  EXPECT_EQ(list.GetPhaseData(9), nullptr);
  EXPECT_EQ(list.GetIndexOfPhase(1), 1);
  EXPECT_EQ(list.GetIndexOfPhase(-3), 0);
  EXPECT_EQ(list.GetIndexOfPhase(9), -1);
  // The answer is 4 and not 6, because it too comes from the first of the two phases numbered 1.
  EXPECT_EQ(list.DetermineLastStepNrOfPhase(1), 4);
  EXPECT_EQ(list.DetermineLastStepNrOfPhase(9), -1);
  EXPECT_THROW(list.Items(3), EArgumentOutOfRangeException);
  EXPECT_THROW(list.Items(-1), EArgumentOutOfRangeException);
  EXPECT_THROW(list.Add(nullptr), EArgumentNilException);
}

TEST(PhaseDataList, StepToPhase) {
  TPhaseDataList list;
  list.Add(Phase(0, -1, -1));  // unset range
  list.Add(Phase(1, 1, 5));
  list.Add(Phase(2, 4, 8));  // overlaps phase 1 at 4 and 5
  // Step 0 belongs to the first phase even though the range of that phase is unset and does not
  // contain it.
  EXPECT_EQ(list.GetPhaseDataOfStep(0), list[0]);
  EXPECT_EQ(list.DeterminePhaseNrOfStep(0), 0);
  // Steps 4 and 5 lie in both 1 to 5 and 4 to 8, and the earlier phase in the list gets them; 6 is
  // the first step left to phase 2.
  EXPECT_EQ(list.DeterminePhaseNrOfStep(4), 1);
  EXPECT_EQ(list.DeterminePhaseNrOfStep(5), 1);
  EXPECT_EQ(list.DeterminePhaseNrOfStep(6), 2);
  EXPECT_EQ(list.DeterminePhaseNrOfStep(9), -1);
  EXPECT_EQ(list.GetPhaseDataOfStep(9), nullptr);

  TPhaseDataList empty;
  // Step 0 goes straight to the first phase, so an empty list throws here, while another step is
  // merely not found.
  EXPECT_THROW(empty.GetPhaseDataOfStep(0), EArgumentOutOfRangeException);
  EXPECT_EQ(empty.DeterminePhaseNrOfStep(3), -1);
}

TEST(PhaseDataList, SummariesOverThePhases) {
  TPhaseDataList empty;
  EXPECT_EQ(empty.TotalStepsCount(), 0);
  EXPECT_EQ(empty.GetHighestStepNr(), -1);
  EXPECT_EQ(empty.GetLastPhaseNrForPreview(), -1);
  EXPECT_EQ(empty.GetLastPhaseNrWithResults(), -1);
  EXPECT_FALSE(empty.GetLastPhaseNrWithSteps().HasValue());

  TPhaseDataList unset;
  unset.Add(Phase(0, -1, -1));
  unset.Add(Phase(1, 7, 65535));
  EXPECT_FALSE(unset.GetLastPhaseNrWithSteps().HasValue());
  EXPECT_EQ(unset.TotalStepsCount(), 0);
  // The highest step is read from the stored last step numbers without testing whether the range
  // is valid, so 65535 appears here although no phase has steps.
  EXPECT_EQ(unset.GetHighestStepNr(), 65535);

  TPhaseDataList list;
  list.Add(Phase(0, 0, 2));
  list.Add(Phase(3, 3, 7));
  list.Add(Phase(4, -1, -1));
  list[0]->SetHasPreviewData(true);
  list[1]->SetHasResults(true);
  list[2]->SetHasPreviewData(true);
  // 0 to 2 gives 3 steps, 3 to 7 gives 5 and the unset range none, so 8 in all.
  EXPECT_EQ(list.TotalStepsCount(), 8);
  EXPECT_EQ(list.GetHighestStepNr(), 7);
  // The answers are phase numbers, not positions: phase 4 is at index 2. It has preview data but
  // no steps, so the last phase with steps is 3.
  EXPECT_EQ(list.GetLastPhaseNrForPreview(), 4);
  EXPECT_EQ(list.GetLastPhaseNrWithResults(), 3);
  EXPECT_EQ(list.GetLastPhaseNrWithSteps().GetValue(), 3);

  std::vector<int> order;
  for (const TPhaseData* p : list) order.push_back(p->PhaseNr());
  EXPECT_EQ(order, (std::vector<int>{0, 3, 4}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(PhaseDataList, IdentityIsPositionByPosition) {
  TPhaseDataList a, b, shorter;
  for (TPhaseDataList* l : {&a, &b}) {
    // Each list gets phase objects of its own, so identity has to rest on their contents and not
    // on shared pointers.
    l->Add(Phase(0, 0, 0));
    l->Add(Phase(1, 1, 3));
  }
  shorter.Add(Phase(0, 0, 0));
  EXPECT_TRUE(a.IsIdenticalTo(&b));
  EXPECT_FALSE(a.IsIdenticalTo(&shorter));
  EXPECT_FALSE(a.IsIdenticalTo(nullptr));
  b[1]->ParameterStrings().Log = "done";
  EXPECT_FALSE(a.IsIdenticalTo(&b));
}
