/*
 * Runs two file readers on small files written to a temporary folder and compares what ends up in
 * the data model. The settings part starts each case from the same well-formed block file, changes
 * one block, and states both the settings and the error lines that must follow. Its model is
 * filled with known values before the load, so a value left alone can be told from one that was
 * read. The declarations part feeds raw bytes to the other reader and compares the whole list in
 * order. Both parts make a new model for each case, so no case sees the results of another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "model/CalcInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "loaders/resultfiles/SF4Loader.h"
#include "loaders/resultfiles/UDSMParamFileReader.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ResultSideFiles.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace phase_settings_test {

using test::TBlockFileContents;

// --- phase settings file -------------------------------------------------------------------

struct TSettings {
  // SettingsOf and the expected record fill this struct by position, so a field moved here must be
  // moved there too; two swapped integers would still compile.
  std::int32_t NSteps, MaxNIter, ArcLength, MinIter, MaxIter;
  TSolverType Solver;
  std::int32_t CPUs;
  bool UpdatedWater, IgnoreUndrained;
  std::int32_t MaxSteps;
  bool IgnoreSuction, IgnoreUndrainedActivated;
  double Relaxation, TolError;
  std::int32_t SubSteps;
  // The comparison is exact for the doubles as well, so 1.2 and 0.01 must come back without any
  // loss of precision.
  bool operator==(const TSettings&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, which is why it stands in the
// namespace of TSettings. Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const TSettings& S, std::ostream* os) {
  *os << S.NSteps << " " << S.MaxNIter << " " << S.ArcLength << " " << S.MinIter << " " << S.MaxIter << " solver "
      << int(S.Solver) << " cpus " << S.CPUs << " " << S.UpdatedWater << S.IgnoreUndrained << " " << S.MaxSteps << " "
      << S.IgnoreSuction << S.IgnoreUndrainedActivated << " " << S.Relaxation << " " << S.TolError << " " << S.SubSteps;
}

// Collects the settings in the field order of TSettings. The number of steps comes from the model
// itself, the rest from its calculation information.
TSettings SettingsOf(TDataModel& AModel) {
  const TCalcInfo& i = *AModel.CalcInfo();
  return {AModel.NSteps(),
          i.MaxNIter(),
          i.ArcLengthControl(),
          i.MinIter(),
          i.MaxIter(),
          i.SolverType(),
          i.MaximumCPUs(),
          i.UseUpdatedWaterPressures(),
          i.IgnoreUndrainedBehavior(),
          i.MaxStepCount(),
          i.IgnoreSuction(),
          i.IgnoreUndrainedActivatedClusters(),
          i.RelaxationFactor(),
          i.TolError(),
          i.SubStepCount()};
}

// What the model holds before a file is read: values no file gives.
void Preset(TDataModel& AModel) {
  // These presets differ from the values of the unchanged file (77 against 12 steps, 3 against 4
  // CPUs, 9 against 250 for the step count), so a preset found after a load proves that the reader
  // did not touch the field.
  TCalcInfo& i = *AModel.CalcInfo();
  AModel.SetNSteps(77);
  i.SetSolverType(TSolverType::stKelvo);
  i.SetMaximumCPUs(3);
  i.SetMaxStepCount(9);
  i.SetSubStepCount(2);
  i.SetRelaxationFactor(9);
  i.SetTolError(9);
}

TEST(PhaseSettingsTest, EachBlockGivesItsValuesOrItsDefaults) {
  // The result of the unchanged file. Each case copies it and alters just the fields fed by the
  // block it damages, which also checks that the other blocks are still read.
  const TSettings written{12, 60, 1, 6, 15, TSolverType::stPardiso, 4, true, true, 250, true, true, 1.2, 0.01, 5};
  struct Case {
    const char* Name;
    std::function<void(TBlockFileContents&)> Change;
    std::function<void(TSettings&)> Expect;
    // An empty list also means that Load must return true; the loop derives the expected return
    // value from it.
    std::vector<std::string> Errors;
  };
  // Three outcomes occur for bad blocks: a short CALSTEP or CALCTRL gives defaults without an
  // error, a missing SOLVERS keeps the presets, and a short integer DEFORM_ or DYNAMIC adds an
  // error line. The step count is stored as a magnitude, so -25 becomes 25; the lowest 32-bit
  // integer has no positive counterpart and becomes the largest one.
  const std::vector<Case> cases = {
      {"as written", [](TBlockFileContents&) {}, [](TSettings&) {}, {}},
      {"CALSTEP of 3",
       [](TBlockFileContents& C) { C.Ints["CALSTEP"].pop_back(); },
       [](TSettings& S) { S.NSteps = -1; },
       {}},
      {"CALCTRL of 6",
       [](TBlockFileContents& C) { C.Ints["CALCTRL"].pop_back(); },
       [](TSettings& S) { S.MaxNIter = 1000, S.ArcLength = -1, S.MinIter = -1, S.MaxIter = -1; },
       {}},
      {"no SOLVERS",
       [](TBlockFileContents& C) { C.Ints.erase("SOLVERS"); },
       [](TSettings& S) { S.Solver = TSolverType::stKelvo, S.CPUs = 3; },
       {}},
      {"solver in the low byte",
       [](TBlockFileContents& C) {
         // 0x300 has 0 in its low byte and 3 in the next one. The result is stClassic, so the
         // upper byte has no say in the solver.
         C.Ints["SOLVERS"] = {0x300, 8};
       },
       [](TSettings& S) { S.Solver = TSolverType::stClassic, S.CPUs = 8; },
       {}},
      {"solver byte naming none",
       [](TBlockFileContents& C) {
         // The unknown solver leaves the preset stKelvo, yet the CPU count beside it is still
         // taken: 8, not the preset 3.
         C.Ints["SOLVERS"] = {7, 8};
       },
       [](TSettings& S) { S.Solver = TSolverType::stKelvo, S.CPUs = 8; },
       {}},
      {"step count -25",
       [](TBlockFileContents& C) { C.Ints["DEFORM_"][9] = -25; },
       [](TSettings& S) { S.MaxSteps = 25; },
       {}},
      {"step count of the lowest integer",
       [](TBlockFileContents& C) { C.Ints["DEFORM_"][9] = std::numeric_limits<std::int32_t>::min(); },
       [](TSettings& S) { S.MaxSteps = std::numeric_limits<std::int32_t>::max(); },
       {}},
      {"switches off",
       [](TBlockFileContents& C) { C.Ints["DEFORM_"] = std::vector<std::int32_t>(30, 0); },
       [](TSettings& S) {
         // Thirty zeros are a block of the right size, so the step count is read as 0 and does not
         // stay at the preset 9.
         S.UpdatedWater = S.IgnoreUndrained = S.IgnoreSuction = S.IgnoreUndrainedActivated = false, S.MaxSteps = 0;
       },
       {}},
      {"activated clusters by any value",
       [](TBlockFileContents& C) { C.Ints["DEFORM_"][28] = -1; },
       [](TSettings&) {},
       {}},
      {"integer DEFORM_ of 29",
       [](TBlockFileContents& C) { C.Ints["DEFORM_"].pop_back(); },
       [](TSettings& S) {
         // Here the block is refused: the switches end up false, but the step count keeps its
         // preset 9, unlike in the case of thirty zeros.
         S.UpdatedWater = S.IgnoreUndrained = S.IgnoreSuction = S.IgnoreUndrainedActivated = false, S.MaxSteps = 9;
       },
       {"Wrong size of SNN.DEFORM_I"}},
      {"no float DEFORM_",
       [](TBlockFileContents& C) { C.Floats.erase("DEFORM_"); },
       [](TSettings& S) { S.Relaxation = 0, S.TolError = 0; },
       {}},
      {"float DEFORM_ of 1",
       [](TBlockFileContents& C) { C.Floats["DEFORM_"].pop_back(); },
       [](TSettings& S) { S.TolError = 0; },
       {}},
      {"DYNAMIC of 14",
       [](TBlockFileContents& C) { C.Ints["DYNAMIC"].pop_back(); },
       [](TSettings& S) { S.SubSteps = 2; },
       {"Wrong size of SNN.DYNAMICI"}},
  };
  test::ScopedTempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new copy of the well-formed contents per case keeps the changes from adding up.
    TBlockFileContents file = test::PhaseSettingsFile();
    c.Change(file);
    test::WriteBlockFile(folder.Path("data.SF4"), file);
    auto model = test::CreateDataModel();
    // Must run before the load, or it would overwrite what the file gave.
    Preset(*model);
    TSF4Loader loader(folder.Path("data.SF4"), model.get());
    EXPECT_EQ(loader.Load(), c.Errors.empty());
    EXPECT_EQ(loader.Errors(), c.Errors);
    TSettings expected = written;
    c.Expect(expected);
    EXPECT_EQ(SettingsOf(*model), expected);
  }
  // A file that is no block file says why.
  auto model = test::CreateDataModel();
  TSF4Loader loader(folder.WriteFile("broken.SF4", "no block file"), model.get());
  EXPECT_FALSE(loader.Load());
  EXPECT_FALSE(loader.ErrorText().empty());
}

// --- parameter file of user-defined soil models --------------------------------------------

// A declaration: its name, quantity type text and index.
using R = std::tuple<std::string, std::string, std::int32_t>;

// Flattens the declarations into tuples in list order, so one comparison covers their count,
// order, names, quantities and indices.
std::vector<R> DeclarationsOf(TDataModel& AModel) {
  std::vector<R> result;
  const TStateParameterDeclarations& d = AModel.AllStateParameterDeclarations();
  for (std::int32_t i = 0; i < d.Count(); ++i) {
    const TStateParameterRec& rec = d.Wrapper(i).StateParameterRec();
    result.emplace_back(rec.Name, rec.QuantityType, rec.Index);
  }
  return result;
}

TEST(UdsmParameterFileTest, EachLineDeclaresTheParameterOfItsPosition) {
  struct Case {
    const char* Name;
    std::string Bytes;
    std::vector<R> Expected;
  };
  // The index is the position of the line, so "a\n\nc" gives three declarations with an empty name
  // at index 1. A final line break adds no declaration: the first case has two breaks and two
  // results. The lone byte \xB5 is not valid UTF-8 and comes out converted as \xC2\xB5, while the
  // byte-order mark is dropped from the first name.
  const std::vector<Case> cases = {
      {"name with quantity, name alone",
       "Pc\tqtStress\nVoid ratio\n",
       {R{"Pc", "qtStress", 0}, R{"Void ratio", "", 1}}},
      {"an empty line counts", "a\n\nc", {R{"a", "", 0}, R{"", "", 1}, R{"c", "", 2}}},
      {"tabs after the first belong to the quantity", "a\tq1\tq2\r\n", {R{"a", "q1\tq2", 0}}},
      {"CR LF and a last line without break", "a\r\nb\tqtLength", {R{"a", "", 0}, R{"b", "qtLength", 1}}},
      {"byte-order mark and UTF-8",
       "\xEF\xBB\xBF\xCF\x83\xE2\x80\xB2\tqtStress\n",
       {R{"\xCF\x83\xE2\x80\xB2", "qtStress", 0}}},
      {"ANSI code page", "\xB5-value\n", {R{"\xC2\xB5-value", "", 0}}},
      {"empty file", "", {}},
  };
  test::ScopedTempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto model = test::CreateDataModel();
    // This entry must be gone after the read, also for the empty file, whose expected list is
    // empty.
    model->AddStateParameterData("earlier", "", 0);
    test::WriteUdsmParameterFile(folder.Path("data.udsmoutput"), c.Bytes);
    TUDSMParamFileReader().Execute(folder.Path("data.udsmoutput"), *model);
    EXPECT_EQ(DeclarationsOf(*model), c.Expected);
  }
  // Without a file the declarations read earlier stay.
  auto model = test::CreateDataModel();
  model->AddStateParameterData("earlier", "qtStress", 0);
  TUDSMParamFileReader().Execute(folder.Path("none.udsmoutput"), *model);
  EXPECT_EQ(DeclarationsOf(*model), (std::vector<R>{R{"earlier", "qtStress", 0}}));
}

}  // namespace phase_settings_test
}  // namespace qvx
