/*
 * Checks how a reader for one feature in one phase finds its parameters in a project database, and
 * which data it refuses. Open writes the two-phase plan, after an optional edit, and loads it back
 * read-only; Reader then builds the reader under test on that facade. Duplicate keys and value
 * counts that do not fit already fail while the reader is being built, so those tests need no read
 * call. For data that cannot be written the regular way, a test closes the facade, changes the row
 * by SQL and opens the file again. The last test uses no fixture and covers the readers for
 * project properties and materials.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "projectdb/FMOMaterial.h"
#include "projectdb/FMOMesh.h"
#include "projectdb/FMOStagedUserFeature.h"
#include "projectdb/FacadeManagedDataOwningStrategies.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/SQLiteApi.h"
#include "project/manager/NDMFeatureDataLoader.h"
#include "project/manager/SUFPhaseParameterReader.h"
#include "tests/support/FeatureDatabaseWriter.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseDatabaseWriter.h"
#include "tests/support/ProjectDatabaseWriter.h"
#include "tests/support/RawSqlite.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace suf_phase_parameter_reader_test {

using namespace TProjectDB;
using test::MessageOf;
using TPlanEdit = std::function<void(test::TFeatureDatabasePlan&)>;

// The two-phase feature plan of the plane strip, possibly changed, opened read-only.
class SUFPhaseParameterReaderTest : public ::testing::Test {
protected:
  void Open(const TPlanEdit& AEdit = {}) {
    test::TFeatureDatabasePlan plan = test::PhaseFeaturePlan(2);
    // Calling an empty std::function throws, so the default argument has to be skipped.
    if (AEdit) AEdit(plan);
    test::WriteFeatureDatabase(FFolder.Path("features.db"), plan);
    FFacade = test::OpenDatabaseReadOnly(FFolder.Path("features.db"));
    FFacade->GetProject();
  }
  // AFeature is the feature's index in the plan, whose GUID is built from 100 plus that index;
  // GUID 7, used in some tests, therefore belongs to no feature. The reader gets the facade as a
  // plain pointer and must not be used once FFacade is reset.
  std::unique_ptr<TSUFPhaseParameterReader> Reader(int AFeature, std::int32_t APhase) {
    return std::make_unique<TSUFPhaseParameterReader>(test::CanonicalGuid(100 + AFeature), FFacade.get(),
                                                      FFacade->GetPhase(APhase, phtMain));
  }
  // Adds a parameter to the first state of a feature.
  static TPlanEdit AddParameter(int AFeature, test::TFeatureParameterSpec AParameter) {
    // Captures by value, because the edit runs only later, inside Open.
    return [AFeature, AParameter](test::TFeatureDatabasePlan& APlan) {
      APlan.Features[static_cast<std::size_t>(AFeature)].PhaseStates[0].Parameters.push_back(AParameter);
    };
  }

  test::ScopedTempFolder FFolder;
  // Declared after FFolder and so destroyed before it, which lets go of the database before the
  // folder object ends.
  std::unique_ptr<TProjectDBFacade> FFacade;
};

TEST_F(SUFPhaseParameterReaderTest, AReaderIsValidOnlyForAFeatureWithAStateInThePhase) {
  // Only the second state is switched off; the reader for phase 0 must still report the drain as
  // enabled.
  Open([](test::TFeatureDatabasePlan& APlan) { APlan.Features[test::pfDrain].PhaseStates[1].Enabled = false; });
  // An unknown GUID does not raise. It gives a reader that is not valid, finds nothing and leaves
  // the iterator empty.
  const auto unknown =
      std::make_unique<TSUFPhaseParameterReader>(test::CanonicalGuid(7), FFacade.get(), FFacade->GetPhase(0, phtMain));
  EXPECT_FALSE(unknown->IsValid());
  EXPECT_FALSE(unknown->IsEnabled());
  TBlobIterator iterator = EmptyBlobIterator();
  EXPECT_FALSE(unknown->TryGetIterator(ptDischarge, dlMeshEntity, iterator));
  EXPECT_EQ(iterator.Count(), 0);

  // This feature exists but has no state in phase 1, which makes the reader just as invalid as an
  // unknown GUID does.
  const auto stateless = Reader(test::pfUnadjustedAnchor, 1);
  EXPECT_FALSE(stateless->IsValid());
  EXPECT_FALSE(stateless->HasParameter(ptPrestressForce, dlMeshEntity));

  // Switched off in the phase: valid, not enabled, still readable.
  const auto off = Reader(test::pfDrain, 1);
  EXPECT_TRUE(off->IsValid());
  EXPECT_FALSE(off->IsEnabled());
  EXPECT_EQ(off->ReadDouble(ptHead), 4.5);
  EXPECT_TRUE(Reader(test::pfDrain, 0)->IsEnabled());
}

TEST_F(SUFPhaseParameterReaderTest, TheKernelsCopyWinsOverTheInputsAndOtherCreatorsOrLayoutsAreNotFound) {
  // Differs by its creator, crMesher, which the reader does not look at: ptHead stays unfound
  // although the row is there.
  test::TFeatureParameterSpec meshers = test::DoubleFeatureParameter(ptHead, {5.0});
  meshers.Creator = crMesher;
  Open(AddParameter(test::pfWells, meshers));
  const auto reader = Reader(test::pfWells, 0);
  EXPECT_EQ(reader->ReadDouble(ptDischarge), 1.5e-8);
  EXPECT_EQ(reader->ReadDouble(ptMinimumHead), 2.0);
  EXPECT_FALSE(reader->HasParameter(ptHead, dlMeshEntity));
  // The second argument is returned when the parameter is not found. Had the mesher's value been
  // taken, this would read 5.0.
  EXPECT_EQ(reader->ReadDouble(ptHead, -1.0), -1.0);
  // The layout is part of the key, so a parameter held per mesh entity is not found as a nodal
  // one.
  EXPECT_FALSE(reader->HasParameter(ptDischarge, dlNodal));
  TBlobIterator iterator = EmptyBlobIterator();
  ASSERT_TRUE(reader->TryGetIterator(ptDischarge, dlMeshEntity, iterator));
  EXPECT_EQ(iterator.Count(), 1);
  // Reading as another kind raises the iterator's error.
  EXPECT_EQ(MessageOf([&] { reader->ReadBoolean(ptDischarge); }), "Expected a boolean type but got type 2");
}

// Type, layout and creator together form the key. The drain already has a ptHead, so the added one
// repeats it, and building the reader fails.
TEST_F(SUFPhaseParameterReaderTest, TwoParametersOfOneKeyFailNamingTheFeatureAndTheKey) {
  Open(AddParameter(test::pfDrain, test::DoubleFeatureParameter(ptHead, {9.0})));
  EXPECT_EQ(MessageOf([&] { Reader(test::pfDrain, 0); }),
            "Duplicates not allowed: staged user feature \"Drain\" holds parameter ptHead (layout dlMeshEntity, "
            "creator crInput) twice in phase 0");
  // Built a second time because MessageOf gives only the text; this checks the exception's type.
  EXPECT_THROW(Reader(test::pfDrain, 0), EListError);
  // The same type by another creator is no duplicate.
  EXPECT_NO_THROW(Reader(test::pfWells, 0));
}

// The library refuses such parameters when they are written, so a valid one is damaged afterwards.
TEST_F(SUFPhaseParameterReaderTest, ABlobThatDoesNotHoldItsValuesFailsNamingFeatureTypeAndPhase) {
  // Set is the SET clause of an UPDATE. A Message ending in ": " is only the beginning of the
  // expected text.
  struct TCase {
    const char* Name;
    std::string Set;
    std::string Message;
  };
  const std::string prefix = "Parameter ptPorePressure of staged user feature \"Drain\" in phase 0 holds ";
  const std::string element = std::to_string(ToDatabaseId(dlElement));
  // A double takes 8 bytes, so zeroblob(16) holds 2 values where 1 is asked for, and the 5 bytes
  // of "short" are no whole number of values. With component_size = 3 the layout asks for 3
  // values, and NULL data holds 0.
  const std::vector<TCase> cases = {
      // The library itself refuses a block of no whole number of values; the message still names the parameter.
      {"short", "data = X'0102030405'", "Parameter ptPorePressure of staged user feature \"Drain\" in phase 0: "},
      {"overlong", "data = zeroblob(16)", prefix + "2 values where its layout dlMeshEntity asks for 1."},
      {"empty", "data = NULL, component_size = 3", prefix + "0 values where its layout dlMeshEntity asks for 3."},
      {"element rows", "data = zeroblob(16), data_layout = " + element,
       prefix + "2 values where its layout dlElement asks for 1."},
  };
  for (const TCase& c : cases) {
    // Writes the database anew for each case, so the damage of one does not reach the next.
    Open(AddParameter(test::pfDrain, test::DoubleFeatureParameter(ptPorePressure, {1.0})));
    // Closed before the row is changed, so that the facade opened afterwards reads the damaged row
    // and not objects it had loaded earlier.
    FFacade.reset();
    test::ExecuteRawSql(FFolder.Path("features.db"),
                        "UPDATE suf_phase_parameter SET " + c.Set +
                            " WHERE parameter_type = " + std::to_string(ToDatabaseId(ptPorePressure)));
    FFacade = test::OpenDatabaseReadOnly(FFolder.Path("features.db"));
    FFacade->GetProject();
    const std::string message = MessageOf([&] { Reader(test::pfDrain, 0); });
    // In the "short" case the end of the message comes from the library, so only the start is
    // compared, and that some text follows it.
    if (c.Message.ends_with(": "))
      EXPECT_TRUE(message.starts_with(c.Message) && message.size() > c.Message.size()) << c.Name << ": " << message;
    else EXPECT_EQ(message, c.Message) << c.Name;
  }
}

// The blob keeps its bytes and only its interpretation is cleared. Unlike a wrong value count this
// is no error: the parameter is found, with zero values.
TEST_F(SUFPhaseParameterReaderTest, AParameterWithoutInterpretationHasNoValues) {
  Open(AddParameter(test::pfDrain, test::DoubleFeatureParameter(ptPorePressure, {1.0})));
  FFacade.reset();
  test::ExecuteRawSql(FFolder.Path("features.db"),
                      "UPDATE suf_phase_parameter SET data_interpretation = 0 WHERE parameter_type = " +
                          std::to_string(ToDatabaseId(ptPorePressure)));
  FFacade = test::OpenDatabaseReadOnly(FFolder.Path("features.db"));
  FFacade->GetProject();
  const auto reader = Reader(test::pfDrain, 0);
  TBlobIterator iterator = EmptyBlobIterator();
  ASSERT_TRUE(reader->TryGetIterator(ptPorePressure, dlMeshEntity, iterator));
  EXPECT_EQ(iterator.Count(), 0);
}

TEST_F(SUFPhaseParameterReaderTest, NodalOffsetsCountValuesPerNodeOverTheEntitysNodeList) {
  Open();
  auto reader = Reader(test::pfWells, 0);
  // The wells: three 3-node elements on the same line.
  const auto nodes = TNDMFeatureDataLoader::GetNodes(reader->StagedUserFeature(), *FFacade);
  // The list runs through the elements, 3 nodes each. All three lie on the same line, so the
  // middle node stands at places 1, 4 and 7.
  ASSERT_EQ(nodes->Count(), 9);
  const std::int32_t middle = (*nodes)[4];
  const std::int32_t elsewhere = 999;
  // Only the size matters: 8 bytes for each value, which the iterators below take as doubles. The
  // contents are not looked at.
  const auto values = [](std::int32_t ACount) {
    return std::make_unique<TDataOwningStrategy_OwnedUntyped>(static_cast<std::uint64_t>(ACount) * 8, false);
  };
  struct TCase {
    std::int32_t Values, Element, Node;
    std::uint64_t Expected;
  };
  // The offset is the node's place in the list times the values per node. 18 values over 9 nodes
  // are 2 each: in element 1 the middle node is at place 4, giving 8, and in element 2 at place 7,
  // giving 14. No values at all give offset 0. 10 values do not divide over 9 nodes, element 3 is
  // past the last one, and node 999 is not in the list.
  const std::vector<TCase> cases = {
      {9, 1, middle, 4},
      {18, 1, middle, 8},
      {18, 2, middle, 14},
      {0, 1, middle, 0},
      {10, 1, middle, NodalDataOffsetNotFound},
      {9, 3, middle, NodalDataOffsetNotFound},
      {9, 1, elsewhere, NodalDataOffsetNotFound},
  };
  for (const TCase& c : cases) {
    const auto data = values(c.Values);
    // The iterator reads through a plain pointer, so data must outlive it.
    const TBlobIterator iterator(data.get(), diDouble, dlNodal);
    EXPECT_EQ(reader->GetNodalDataOffset(iterator, c.Element, c.Node), c.Expected)
        << c.Values << " " << c.Element << " " << c.Node;
  }
  const auto data = values(9);
  const TBlobIterator iterator(data.get(), diDouble, dlNodal);
  // A negative element or node raises, whereas one that is merely too large or unknown is reported
  // as not found.
  EXPECT_THROW(reader->GetNodalDataOffset(iterator, -1, middle), ERangeError);
  EXPECT_THROW(reader->GetNodalDataOffset(iterator, 0, -1), ERangeError);
  // An entity without node data has no nodal offsets.
  EXPECT_EQ(FindNodalDataOffset(EmptyBlobIterator(dlNodal), 3, 3, iterator, 0, middle), NodalDataOffsetNotFound);
  // Counts too large to multiply find nothing rather than wrap around.
  const TBlobIterator nodeList = [&] {
    // Borrows the iterator of a stored parameter, so that the list is not empty and the huge
    // counts are what is tested.
    TBlobIterator list = EmptyBlobIterator();
    reader->TryGetIterator(ptDischarge, dlMeshEntity, list);
    return list;
  }();
  // The counts stand for elements and nodes per element. Their product does not fit 64 bits, and
  // neither does 5 times the second, while element 5 itself lies within the claimed count.
  EXPECT_EQ(FindNodalDataOffset(nodeList, ~std::uint64_t{0}, ~std::uint64_t{0} / 2, iterator, 5, middle),
            NodalDataOffsetNotFound);
  // A reader without feature has no node list.
  TSUFPhaseParameterReader invalid(test::CanonicalGuid(7), FFacade.get(), FFacade->GetPhase(0, phtMain));
  EXPECT_EQ(invalid.GetNodalDataOffset(iterator, 0, middle), NodalDataOffsetNotFound);
}

TEST(ParameterReaders, MaterialParametersAndProjectPropertiesAreFoundByTypeAndTheLaterOfTwoWins) {
  test::ScopedTempFolder folder;
  const std::string file = folder.Path("strip.db");
  const test::TWrittenProject written = test::WriteTriangleStripProject(file);
  {
    // The inner block ends the writing connection before the facade opens the same file.
    TSQLiteApi api;
    ASSERT_EQ(api.OpenDatabase(file, false), 0);
    const double gravity = 20.0;
    // The value is stored as the raw bytes of the double, with its kind beside it. Reading back
    // 20.0 below shows that this later entry is the one used.
    api.InsertProjectProperties(written.Project, ToDatabaseId(prGravity), ToDatabaseId(diDouble),
                                std::span(reinterpret_cast<const std::uint8_t*>(&gravity), sizeof(gravity)));
  }
  const auto facade = test::OpenDatabaseReadOnly(file);
  TFMOProject* project = facade->GetProject();

  TProjectPropertiesDataReader properties(facade.get(), project);
  TBlobIterator iterator = EmptyBlobIterator();
  ASSERT_TRUE(properties.TryGetIterator(prGravity, iterator));
  EXPECT_EQ(iterator.ToDouble(0), 20.0);
  ASSERT_TRUE(properties.TryGetIterator(prWaterWeight, iterator));
  EXPECT_EQ(iterator.ToDouble(0), 10.0);
  // The iterator still holds the water weight from the lookup before; a miss has to empty it, not
  // leave the old value behind.
  EXPECT_FALSE(properties.TryGetIterator(prModelVerticalAxis, iterator));
  EXPECT_EQ(iterator.Count(), 0);

  TFMOMaterial* sand = facade->GetMaterialByGUID(test::CanonicalGuid(21));
  // Stops the test before a reader is built on a null material.
  ASSERT_NE(sand, nullptr);
  TMaterialParameterReader material(facade.get(), sand);
  ASSERT_TRUE(material.TryGetIterator(mptLGC_MaterialIndex, iterator));
  EXPECT_EQ(iterator.ToUnsigned(0), 1u);
  EXPECT_FALSE(material.TryGetIterator(mptLGC_IsElastic, iterator));
}

}  // namespace suf_phase_parameter_reader_test
}  // namespace qvx
