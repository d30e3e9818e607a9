/*
 * Checks how a list of kernel results becomes lookups that lead from a contour type, a data size
 * and a place to the position of the result in that list. The direct tests build the list with
 * Result and Results, hand it to a mapper together with the material-point flag, and then query
 * each place on its own. Filing happens while the mapper is constructed, so bad input shows up as
 * an exception there and not at a query. The last two tests ask through the result data, which
 * builds its mapper on the first question and keeps it until a reset.
 */
#include "model/datamodel/TessikResultTypeMapper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/VistarXInMemory.h"
#include "model/datamodel/ResultData.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace tessik_result_type_mapper_test {

using ct = TContourType;
using TResult = TVistarMemoryResults::TResult;
// Only node queries take a continuity; the stress point and material point queries have no such
// argument.
constexpr auto Fully = TTessikNodalContinuity::ncFullyContinuous;
constexpr auto Partially = TTessikNodalContinuity::ncPartiallyContinuous;
constexpr auto Discontinuous = TTessikNodalContinuity::ncDiscontinuous;

// ADataSize is the size as the kernel states it, which can differ from the size the mapper files
// it under. The default continuity lets results away from nodes leave the text out.
TResult Result(std::string AName, std::uint64_t ADataSize, std::string ALocation,
               std::string AContinuity = "FullyContinuous") {
  TResult result;
  result.Name = std::move(AName);
  result.DataSize = ADataSize;
  result.Location = std::move(ALocation);
  result.NodalContinuity = std::move(AContinuity);
  return result;
}

// Kernel results holding the given results, in order (index = position).
std::shared_ptr<IResults> Results(std::vector<TResult> AResults) {
  // The list is filled through the concrete type before the object is handed over as IResults.
  TVistarMemoryResults* results = TVistarMemoryResults::Create();
  results->Results = std::move(AResults);
  return AdoptVistarObject<IResults>(results);
}

// Translating a name needs no results, so both mappers are made on a null list and differ only in
// the material-point flag.
TEST(TessikResultTypeMapper, KernelNamesGiveTheContourTypeOfTheirQuantity) {
  const TTessikResultTypeMapper plain(nullptr, false);
  const TTessikResultTypeMapper mpm(nullptr, true);
  struct TCase {
    const char* Name;
    ct Plain;
    ct MPM;
  };
  // The two columns differ only for effective stresses: SigxxE stays SigxxE without the flag and
  // becomes SigxxT with it, while SigxxT is the same in both. Names that lead to no quantity give
  // ctNone and raise nothing.
  const TCase cases[] = {
      {"ResultTypes.Soil.Utot", ct::ctUtot, ct::ctUtot},
      {"ResultTypes.Soil.utot", ct::ctUtot, ct::ctUtot},  // identifiers compare without regard to case
      {"Point.Coordinates.X", ct::ctX, ct::ctX},
      {"ResultTypes.Soil.SigxxE", ct::ctSigxxE, ct::ctSigxxT},
      {"ResultTypes.Soil.MeanEffStress", ct::ctMeanEffStress, ct::ctMeanTotStress},
      {"ResultTypes.Soil.SigmaESum2", ct::ctSigmaESum2, ct::ctSigmaTSum2},
      {"ResultTypes.Soil.SigxxT", ct::ctSigxxT, ct::ctSigxxT},
      {"ResultTypes.Structure.Utot", ct::ctNone, ct::ctNone},  // neither prefix
      {"Utot", ct::ctNone, ct::ctNone},
      {"ResultTypes.Soil.NoSuchQuantity", ct::ctNone, ct::ctNone},
      {"ResultTypes.Soil", ct::ctNone, ct::ctNone},  // nothing after the prefix
      {"", ct::ctNone, ct::ctNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(plain.ContourTypeOfResultName(c.Name), c.Plain);
    EXPECT_EQ(mpm.ContourTypeOfResultName(c.Name), c.MPM);
  }
}

TEST(TessikResultTypeMapper, ResultsAreFiledByPlaceContinuityAndDataSize) {
  // The numbers at the line ends are the positions that the queries below must return. The skipped
  // result 7 still takes up its position, so Eps after it is found at 8, not 7.
  const TTessikResultTypeMapper mapper(
      Results({
          Result("ResultTypes.Soil.Utot", 3, "Node", "FullyContinuous"),      // 0
          Result("ResultTypes.Soil.Utot", 3, "Node", "Discontinuous"),        // 1
          Result("ResultTypes.Soil.Utot", 1, "Node", "PartiallyContinuous"),  // 2
          Result("ResultTypes.Soil.Sig", 6, "StressPoint"),                   // 3: 6 components filed as 9
          Result("ResultTypes.Soil.PWater", 1, "StressPoint"),                // 4
          Result("ResultTypes.Soil.Utot", 3, "MaterialPoint"),                // 5
          Result("Point.Coordinates.X", 1, "MaterialPoint"),                  // 6
          Result("Kernel.Internal", 5, "Node", "SomethingElse"),              // 7: not a shown result
          Result("ResultTypes.Soil.Eps", 9, "Node", "PartiallyContinuous"),   // 8
      }),
      false);
  // 99 lies outside the positions 0 to 8, so a first query that returned true without writing the
  // index would be noticed.
  std::uintptr_t index = 99;
  EXPECT_TRUE(mapper.GetTessikResultIdx_Node(ct::ctUtot, 3, Fully, index));
  EXPECT_EQ(index, 0u);
  EXPECT_TRUE(mapper.GetTessikResultIdx_Node(ct::ctUtot, 3, Discontinuous, index));
  EXPECT_EQ(index, 1u);
  EXPECT_TRUE(mapper.GetTessikResultIdx_Node(ct::ctUtot, 1, Partially, index));
  EXPECT_EQ(index, 2u);
  EXPECT_TRUE(mapper.GetTessikResultIdx_Node(ct::ctEps, 9, Partially, index));
  EXPECT_EQ(index, 8u);
  // The kernel states 6 components, yet the question has to be asked with 9.
  EXPECT_TRUE(mapper.GetTessikResultIdx_StressPoint(ct::ctSig, 9, index));
  EXPECT_EQ(index, 3u);
  EXPECT_TRUE(mapper.GetTessikResultIdx_StressPoint(ct::ctPWater, 1, index));
  EXPECT_EQ(index, 4u);
  EXPECT_TRUE(mapper.GetTessikResultIdx_MPMPoint(ct::ctUtot, 3, index));
  EXPECT_EQ(index, 5u);
  EXPECT_TRUE(mapper.GetTessikResultIdx_MPMPoint(ct::ctX, 1, index));
  EXPECT_EQ(index, 6u);

  // Another continuity, data size or place holds nothing.
  EXPECT_FALSE(mapper.GetTessikResultIdx_Node(ct::ctUtot, 3, Partially, index));
  // Utot of size 1 exists at nodes, but only as partially continuous, so all parts of the key must
  // match together.
  EXPECT_FALSE(mapper.GetTessikResultIdx_Node(ct::ctUtot, 1, Fully, index));
  // The size stated by the kernel is no key of its own: the 6 was turned into 9 when the result
  // was filed.
  EXPECT_FALSE(mapper.GetTessikResultIdx_StressPoint(ct::ctSig, 6, index));
  // Utot of size 3 is filed for nodes and for material points; neither entry answers for stress
  // points.
  EXPECT_FALSE(mapper.GetTessikResultIdx_StressPoint(ct::ctUtot, 3, index));
  EXPECT_FALSE(mapper.GetTessikResultIdx_MPMPoint(ct::ctPWater, 1, index));
}

TEST(TessikResultTypeMapper, EffectiveStressesOfMaterialPointProjectsAreFiledAsTotalStresses) {
  // Gives each mapper a list of its own with the same contents, so that the flag is the only
  // difference between the two.
  const auto results = [] {
    return Results({Result("ResultTypes.Soil.SigxxE", 1, "MaterialPoint"),
                    Result("ResultTypes.Soil.SigmaEffective1", 1, "StressPoint")});
  };
  std::uintptr_t index = 0;
  const TTessikResultTypeMapper plain(results(), false);
  EXPECT_TRUE(plain.GetTessikResultIdx_MPMPoint(ct::ctSigxxE, 1, index));
  EXPECT_FALSE(plain.GetTessikResultIdx_MPMPoint(ct::ctSigxxT, 1, index));

  const TTessikResultTypeMapper mpm(results(), true);
  // Under the flag the effective stress is filed only as its total counterpart, so asking for the
  // effective type finds nothing.
  EXPECT_FALSE(mpm.GetTessikResultIdx_MPMPoint(ct::ctSigxxE, 1, index));
  ASSERT_TRUE(mpm.GetTessikResultIdx_MPMPoint(ct::ctSigxxT, 1, index));
  EXPECT_EQ(index, 0u);
  // The remapping follows the project flag and not the place: a stress point result is renamed as
  // well.
  ASSERT_TRUE(mpm.GetTessikResultIdx_StressPoint(ct::ctSigmaTotal1, 1, index));
  EXPECT_EQ(index, 1u);
}

// A material-point project whose kernel holds effective and total stresses at
// one place: the total stresses keep their entries, whichever comes first, and
// the effective ones fill in only where no total stress is.
TEST(TessikResultTypeMapper, TotalStressesOfMaterialPointProjectsKeepTheirEntries) {
  // SigxxE at 0 comes before its total and SigmaEffective1 at 3 comes after its total, so a mapper
  // that simply kept the first or the last entry would fail one of the two cases.
  const TTessikResultTypeMapper mapper(
      Results({
          Result("ResultTypes.Soil.SigxxE", 1, "MaterialPoint"),         // 0
          Result("ResultTypes.Soil.SigxxT", 1, "MaterialPoint"),         // 1
          Result("ResultTypes.Soil.SigmaTotal1", 1, "StressPoint"),      // 2
          Result("ResultTypes.Soil.SigmaEffective1", 1, "StressPoint"),  // 3
          Result("ResultTypes.Soil.SigyyE", 1, "MaterialPoint"),         // 4: no total of its own
          Result("ResultTypes.Soil.MeanEffStress", 1, "Node"),           // 5: total only elsewhere
          Result("ResultTypes.Soil.MeanTotStress", 1, "StressPoint"),    // 6
          Result("ResultTypes.Soil.SigzzE", 1, "MaterialPoint"),         // 7: total of another size
          Result("ResultTypes.Soil.SigzzT", 3, "MaterialPoint"),         // 8
      }),
      true);
  // Chooses which of the three queries a case uses.
  enum TPlace { Node, StressPoint, MaterialPoint };
  // An effective stress gives way only to a total with the same place and size. SigzzE of size 1
  // therefore answers for SigzzT of size 1 at index 7, although SigzzT of size 3 is filed at index
  // 8.
  const struct {
    const char* Why;
    TPlace Place;
    ct Type;
    TTessikResultDataSize Size;
    std::uintptr_t Index;
  } cases[] = {
      {"total after effective", MaterialPoint, ct::ctSigxxT, 1, 1},
      {"total before effective", StressPoint, ct::ctSigmaTotal1, 1, 2},
      {"effective alone", MaterialPoint, ct::ctSigyyT, 1, 4},
      {"total only at another place", Node, ct::ctMeanTotStress, 1, 5},
      {"the other place's own", StressPoint, ct::ctMeanTotStress, 1, 6},
      {"total only of another size", MaterialPoint, ct::ctSigzzT, 1, 7},
      {"the other size's own", MaterialPoint, ct::ctSigzzT, 3, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Why);
    // Set anew for each case, so that an index left by the case before cannot pass for an answer.
    std::uintptr_t index = 99;
    // Fully fits the node case because its result was made with the default continuity.
    const bool found = c.Place == Node          ? mapper.GetTessikResultIdx_Node(c.Type, c.Size, Fully, index)
                       : c.Place == StressPoint ? mapper.GetTessikResultIdx_StressPoint(c.Type, c.Size, index)
                                                : mapper.GetTessikResultIdx_MPMPoint(c.Type, c.Size, index);
    ASSERT_TRUE(found);
    EXPECT_EQ(index, c.Index);
  }
}

// Each case must fail in the constructor with exactly the given message.
TEST(TessikResultTypeMapper, ResultsThatCannotBeFiledStopTheBuild) {
  struct TCase {
    const char* Why;
    std::vector<TResult> Results;
    std::string Message;
  };
  // The cases also pin the order of the checks: place, then name, then size and continuity. In the
  // duplicate case the two names differ only in case, so both come to Utot, size 3, fully
  // continuous at nodes.
  const TCase cases[] = {
      // The place is read first: an unknown one raises whatever the name.
      {"place", {Result("Kernel.Internal", 1, "Cell")}, "Unsupported result location: Cell"},
      {"size", {Result("ResultTypes.Soil.Utot", 5, "Node")}, "Unexpected tessik result data size 5."},
      {"size 0", {Result("ResultTypes.Soil.Utot", 0, "StressPoint")}, "Unexpected tessik result data size 0."},
      {"continuity",
       {Result("ResultTypes.Soil.Utot", 3, "Node", "Smooth")},
       "Unsupported nodal result continuity: Smooth"},
      {"twice the same key",
       {Result("ResultTypes.Soil.Utot", 3, "Node"), Result("ResultTypes.Soil.utot", 3, "Node")},
       "Duplicates not allowed"},
      // Two effective stresses remapped onto one key.
      {"remapped twice",
       {Result("ResultTypes.Soil.SigxxE", 1, "MaterialPoint"), Result("ResultTypes.Soil.sigxxe", 1, "MaterialPoint")},
       "Duplicates not allowed"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    // All cases run with the material-point flag on, which the last one needs for its remapping.
    // No query is made, since construction alone has to raise.
    EXPECT_EQ(test::MessageOf([&] { TTessikResultTypeMapper mapper(Results(c.Results), true); }), c.Message);
  }
  // A name the viewer does not show is skipped before its size or continuity is looked at.
  EXPECT_NO_THROW(TTessikResultTypeMapper(Results({Result("Kernel.Internal", 5, "Node", "Smooth")}), false));
  // The same key at two places is no clash.
  EXPECT_NO_THROW(TTessikResultTypeMapper(
      Results({Result("ResultTypes.Soil.Utot", 3, "Node"), Result("ResultTypes.Soil.Utot", 3, "MaterialPoint"),
               Result("ResultTypes.Soil.Utot", 3, "Node", "Discontinuous")}),
      false));
}

// --- through the result data ----------------------------------------------------------------

TEST(TessikResultTypeMapper, TheResultDataBuildsTheMapperOnItsFirstQuestionAndRetriesAfterAFailure) {
  // Follows one result data object through no results, a failed build, a good build and a reset.
  auto data = CreateResultData({});
  std::uintptr_t index = 0;
  EXPECT_FALSE(data->GetTessikResultIdx_Node(ct::ctUtot, 3, Fully, index));  // no kernel results

  // The raw pointer is kept so that the test can change the list after handing the object over.
  TVistarMemoryResults* kernel = TVistarMemoryResults::Create();
  kernel->Results = {Result("ResultTypes.Soil.Utot", 7, "Node")};
  data->SetTessikResults(AdoptVistarObject<IResults>(kernel));
  // The build runs inside the query, so its exception reaches whoever asked the question.
  EXPECT_EQ(test::MessageOf([&] { data->GetTessikResultIdx_Node(ct::ctUtot, 3, Fully, index); }),
            "Unexpected tessik result data size 7.");
  // Nothing was kept: the next question builds again.
  kernel->Results[0].DataSize = 3;
  ASSERT_TRUE(data->GetTessikResultIdx_Node(ct::ctUtot, 3, Fully, index));
  EXPECT_EQ(index, 0u);

  // Results added later are not seen until a reset drops the mapper.
  kernel->Results.push_back(Result("ResultTypes.Soil.PWater", 1, "StressPoint"));
  // The mapper built for the question before is still in use, and its entries were fixed when it
  // was made.
  EXPECT_FALSE(data->GetTessikResultIdx_StressPoint(ct::ctPWater, 1, index));
  data->Reset();
  // The reset dropped the mapper but not the kernel results: they are not set again, yet the new
  // build finds PWater at position 1.
  ASSERT_TRUE(data->GetTessikResultIdx_StressPoint(ct::ctPWater, 1, index));
  EXPECT_EQ(index, 1u);
}

// The flag given at creation must reach the mapper, since SigyyE is asked for as SigyyT.
TEST(TessikResultTypeMapper, TheResultDataOfAMaterialPointProjectRemapsAndAnswersWorkerThreads) {
  TResultData::TCreateArgs args;
  args.IsMPM = true;
  auto data = CreateResultData(args);
  data->SetTessikResults(Results({Result("ResultTypes.Soil.SigyyE", 1, "MaterialPoint")}));
  // Atomic because the four workers may add to it at the same time.
  std::atomic<int> found{0};
  std::vector<std::thread> workers;
  // Nothing was asked before the threads start, so the first question, the one that builds the
  // mapper, comes from a worker.
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      // Starts at 1 because the right answer is 0; a true answer that left the index alone is not
      // counted.
      std::uintptr_t index = 1;
      if (data->GetTessikResultIdx_MaterialPoint(ct::ctSigyyT, 1, index) && index == 0) ++found;
    });
  // The workers hold references to data and found, so they must end before the count is read and
  // before those objects go out of scope.
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(found, 4);
}

}  // namespace tessik_result_type_mapper_test
}  // namespace qvx
