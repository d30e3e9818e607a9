/*
 * Checks how a phase's parameters are found again after a trip through a database: by type, by
 * full key, or as a child below a parent. Each fixture test writes its parameters to phase 0,
 * opens the database read-only and builds a reader for that phase, so every rule is tested on
 * stored data. A full key consists of type, creator and parent; a lookup by type alone has to
 * choose among creators, and that choice, the defaults and the errors are what the tests pin down.
 * The last test needs no database and covers the comparison and hashing of the keys.
 */
#include <gtest/gtest.h>

#include "projectdb/FMOPhase.h"
#include "projectdb/ProjectDBFacade.h"
#include "project/manager/PhaseParameterReader.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace phase_parameter_reader_test {

using namespace TProjectDB;
using test::MessageOf;
using test::TPhaseParameterSpec;

// One phase (number 0) with the parameters, read back through the facade.
class PhaseParameterReaderTest : public ::testing::Test {
protected:
  std::unique_ptr<TPhaseParameterReader> Read(const std::vector<TPhaseParameterSpec>& AParameters) {
    test::TPhaseDatabasePlan plan;
    plan.Phases.push_back({0, -1, "Initial", 0, false, false, AParameters});
    const std::string file = FFolder.Path("parameters.db");
    test::WritePhaseDatabase(file, plan);
    FFacade = test::OpenDatabaseReadOnly(file);
    // The reader gets a plain pointer to the facade, which the fixture keeps alive. A second call
    // replaces the facade, so a reader from an earlier call must not be used after it.
    return std::make_unique<TPhaseParameterReader>(FFacade.get(), FFacade->GetPhase(0, phtMain));
  }

  test::ScopedTempFolder FFolder;
  std::unique_ptr<TProjectDBFacade> FFacade;
};

TEST_F(PhaseParameterReaderTest, ATopLevelValueIsTheKernelsBeforeTheInputProgramsAndNoOtherCreators) {
  const auto reader = Read({test::UnsignedParameter(ppMaximumCPUCount, 4, crInput),
                            test::UnsignedParameter(ppMaximumCPUCount, 16, crKernel),
                            test::DoubleParameter(ppToleratedError, 0.01, crInput),
                            test::UnsignedParameter(ppMaximumNumberOfIterations, 60, crMesher)});
  // Both creators have a value, 4 from the input program and 16 from the kernel, and the kernel's
  // wins although it was written second.
  EXPECT_EQ(TPhaseParameterReader::ReadIntegerParameter(ppMaximumCPUCount, *reader), 16);
  const TBlobIterator* iterator = nullptr;
  ASSERT_TRUE(reader->TryGetIterator(ppToleratedError, iterator));
  EXPECT_DOUBLE_EQ(iterator->ToDouble(0), 0.01);
  // The mesher's value of 60 is not found by type, but the full key naming the mesher finds it.
  // The same key with the input program as creator finds nothing and gives 0.
  EXPECT_FALSE(reader->TryGetIterator(ppMaximumNumberOfIterations, iterator));
  EXPECT_EQ(TPhaseParameterReader::ReadUnsignedParameter({ppMaximumNumberOfIterations, crMesher, NoParentId}, *reader),
            60u);
  EXPECT_EQ(TPhaseParameterReader::ReadUnsignedParameter({ppMaximumNumberOfIterations, crInput, NoParentId}, *reader),
            0u);
}

TEST_F(PhaseParameterReaderTest, AChildValueNamesAParameterTypeUnderItsParent) {
  auto parameters =
      test::ParentWithTypeChild(ppDeformationCalculationData, ppDeformationCalculationType, ppPlasticCalculation);
  parameters.push_back({ppLoadingInputData, crInput, -1, diNone, {}});  // a parent without its child
  const auto reader = Read(parameters);
  EXPECT_EQ(reader->GetChildParameterType(ppDeformationCalculationData, ppDeformationCalculationType).GetValue(),
            ppPlasticCalculation);
  // A parent without its child gives the value ppNone, whereas a missing parent, as in the next
  // check, gives no value at all. Callers can tell the two apart.
  EXPECT_EQ(reader->GetChildParameterType(ppLoadingInputData, ppLoadingInputType).GetValue(), ppNone);
  EXPECT_FALSE(reader->GetChildParameterType(ppPorePressureCalculationData, ppPorePressureCalculationType).HasValue());
  // A child is found by its full key only, not by its type.
  const TBlobIterator* iterator = nullptr;
  EXPECT_FALSE(reader->TryGetIterator(ppDeformationCalculationType, iterator));
  // A type without parents gives a null pointer, not an empty list, so callers must test the
  // pointer before they ask for a size.
  EXPECT_EQ(reader->GetParentParameters(ppThermalCalculationData), nullptr);
  ASSERT_NE(reader->GetParentParameters(ppDeformationCalculationData), nullptr);
  EXPECT_EQ(reader->GetParentParameters(ppDeformationCalculationData)->size(), 1u);
}

TEST_F(PhaseParameterReaderTest, TwoParentsOfOneTypeMakeTheParentLookupRaise) {
  auto parameters = test::ParentWithTypeChild(ppLoadingInputData, ppLoadingInputType, ppStagedConstructionLoadingType);
  // The second parent is the kernel's. Two entries with the same full key would already raise
  // while the reader is built, before the parent lookup could be tested.
  const auto second =
      test::ParentWithTypeChild(ppLoadingInputData, ppLoadingInputType, ppTargetSumMSFLoadingType, 2, crKernel);
  parameters.insert(parameters.end(), second.begin(), second.end());
  const auto reader = Read(parameters);
  // The plural lookup returns both parents without complaint; only the singular one insists on a
  // single parent.
  EXPECT_EQ(reader->GetParentParameters(ppLoadingInputData)->size(), 2u);
  EXPECT_EQ(MessageOf([&] { reader->GetParentParameter(ppLoadingInputData); }),
            "Multiple parent parameters found for 170");
}

TEST_F(PhaseParameterReaderTest, TypedReadersGiveDefaultsForMissingValuesAndRaiseForOtherKinds) {
  // 0x100000000 is 2 to the power 32, one more than 32 bits can hold. It comes back whole as an
  // unsigned value but raises when read as an integer.
  const auto reader =
      Read({test::BooleanParameter(ppUseLineSearch, true), test::DoubleParameter(ppOverRelaxationFactor, 1.2),
            test::UnsignedParameter(ppMaximumNumberOfSteps, 0x100000000ull)});
  const auto key = [](TPhaseParameterType AType) { return TPhaseParameterKey{AType, crInput, NoParentId}; };
  EXPECT_TRUE(TPhaseParameterReader::ReadBooleanParameter(key(ppUseLineSearch), *reader));
  EXPECT_DOUBLE_EQ(TPhaseParameterReader::ReadDoubleParameter(key(ppOverRelaxationFactor), *reader), 1.2);
  EXPECT_EQ(TPhaseParameterReader::ReadUnsignedParameter(key(ppMaximumNumberOfSteps), *reader), 0x100000000ull);
  // Missing values.
  EXPECT_FALSE(TPhaseParameterReader::ReadBooleanParameter(key(ppIgnoreSuction), *reader));
  // For a key that is not there, the requested kind decides the default: false, 0.0 or 0.
  EXPECT_EQ(TPhaseParameterReader::ReadDoubleParameter(key(ppIgnoreSuction), *reader), 0.0);
  EXPECT_EQ(TPhaseParameterReader::ReadIntegerParameter(key(ppIgnoreSuction), *reader), 0);
  // Values of another kind, and an unsigned value beyond the integers.
  EXPECT_EQ(MessageOf([&] { TPhaseParameterReader::ReadBooleanParameter(key(ppOverRelaxationFactor), *reader); }),
            "Expected a boolean type but got type " + std::to_string(static_cast<int>(diDouble)));
  EXPECT_THROW(TPhaseParameterReader::ReadDoubleParameter(key(ppUseLineSearch), *reader), Exception);
  EXPECT_EQ(MessageOf([&] { TPhaseParameterReader::ReadIntegerParameter(key(ppMaximumNumberOfSteps), *reader); }),
            "Invalid class typecast");
}

TEST_F(PhaseParameterReaderTest, ADuplicateKeyRaisesTheDictionarysError) {
  // Both entries have the same type, creator and parent, and the differing values 4 and 8 do not
  // make them distinct. The error comes out of Read itself, so the whole call is wrapped.
  EXPECT_EQ(MessageOf([&] {
              Read({test::UnsignedParameter(ppMaximumCPUCount, 4), test::UnsignedParameter(ppMaximumCPUCount, 8)});
            }),
            "Duplicates not allowed");
}

TEST(PhaseParameterKeyTest, EqualKeysHashAlikeAndEveryFieldCounts) {
  const TPhaseParameterKey key{ppMaximumCPUCount, crKernel, 17};
  EXPECT_EQ(TPhaseParameterKeyComparer::GetHashCode(key),
            TPhaseParameterKeyComparer::GetHashCode(TPhaseParameterKey{ppMaximumCPUCount, crKernel, 17}));
  // Each of these keys differs from the first in exactly one field: type, creator or parent.
  for (const TPhaseParameterKey& other :
       {TPhaseParameterKey{ppMaximumNumberOfSteps, crKernel, 17}, TPhaseParameterKey{ppMaximumCPUCount, crInput, 17},
        TPhaseParameterKey{ppMaximumCPUCount, crKernel, 18}}) {
    EXPECT_FALSE(TPhaseParameterKeyComparer()(key, other));
    // A hash may in general be equal for unequal keys, so this holds for the chosen keys and is no
    // promise for others.
    EXPECT_NE(TPhaseParameterKeyComparer::GetHashCode(key), TPhaseParameterKeyComparer::GetHashCode(other));
  }
}

}  // namespace phase_parameter_reader_test
}  // namespace qvx
