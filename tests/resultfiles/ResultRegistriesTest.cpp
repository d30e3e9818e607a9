// The tables that tie results asked for without contour type to the database:
// result variables to stored variables, structure-force result types to contour
// types, and the start check of the latter against the mapping table.
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/ConvenientEnum.h"
#include "loaders/resultfiles/MappedVariable.h"
#include "loaders/resultfiles/ResultVariableRegistry.h"
#include "loaders/resultfiles/StructureForcesContourTypeRegistry.h"
#include "tests/support/MessageOf.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace result_registries_test {

using enum TStructureType;
using enum TStructureForcesResultType;
using enum TStructureForcesResultTypeVector;
// The two operations an expected mapping can carry here: hand the stored components over as they
// are, or reduce them to one length.
constexpr auto copy = TMappedVariableOperation::mvoSimpleCopy;
constexpr auto length = TMappedVariableOperation::mvoComputeLength;

// Expected contour types are written as ordinals, so renumbering the enumeration fails these tests
// even where the names stay the same.
TContourType CT(int AOrdinal) { return static_cast<TContourType>(AOrdinal); }

// Each case asks for a variable on a structure type with a number of components and a model
// dimension, and compares the whole mapping that comes back. The pairs of near-equal cases mark
// the borders: the anchor force answers to 1 and 3 components in 3D, but not to 2, to -1 or in 2D.
TEST(ResultVariableRegistry, Lookups) {
  const struct {
    const char* Name;
    TResultVariable Variable;
    TStructureType StructureType;
    // Components asked for, which may differ from the components stored: an anchor force asked for
    // with 1 is expected to map to 3 stored ones and the length operation.
    std::int32_t Count;
    std::int32_t Dimension;
    // An empty value stands for "no mapping". The lookup reports an unknown variable, structure,
    // count or dimension this way and does not throw.
    TMappedVariable Expected;
  } cases[] = {
      {"anchor force length", rvAnchorForces, fsPointLoad, 1, 3, {rvAnchorForces, 3, 0, length}},
      {"anchor force vector", rvAnchorForces, fsPointLoad, 3, 3, {rvAnchorForces, 3, 0, copy}},
      {"fixed-end anchor force length", rvAnchorForces, fsPointSupport, 1, 3, {rvAnchorForces, 3, 0, length}},
      {"fixed-end anchor force vector", rvAnchorForces, fsPointSupport, 3, 3, {rvAnchorForces, 3, 0, copy}},
      {"anchor force of two", rvAnchorForces, fsPointLoad, 2, 3, {}},
      {"anchor force in 2D", rvAnchorForces, fsPointLoad, 1, 2, {}},
      {"anchor force negative count", rvAnchorForces, fsPointLoad, -1, 3, {}},
      {"deconfinement 2D", rvInitialDeconfinement, fsSoil, 1, 2, {rvInitialDeconfinement, 1, 0, copy}},
      {"deconfinement 3D", rvInitialDeconfinement, fsSoil, 1, 3, {}},
      {"foot force 3D of three", rvAxialFootForce, fsEmbeddedPile, 3, 3, {rvAxialFootForce, 3, 0, copy}},
      {"foot force 3D of two", rvAxialFootForce, fsEmbeddedPile, 2, 3, {}},
      {"foot force 3D of one", rvAxialFootForce, fsEmbeddedPile, 1, 3, {}},
      {"foot force 2D row", rvAxialFootForce, fsEmbeddedPileRow, 1, 2, {rvAxialFootForce, 1, 0, copy}},
      {"Darcy velocity of a 2D interface",
       rvSteadyStateDarcyVelocity,
       fsInterface,
       1,
       2,
       {rvSteadyStateDarcyVelocity, 1, 0, copy}},
      {"Darcy velocity of a 3D water load",
       rvSteadyStateDarcyVelocity,
       fsWDistLoad,
       1,
       3,
       {rvSteadyStateDarcyVelocity, 1, 0, copy}},
      {"Darcy velocity as vector", rvSteadyStateDarcyVelocity, fsInterface, 2, 2, {}},
      {"volume 3D", rvOriginalVolume, fsSoil, 1, 3, {rvOriginalVolume, 1, 0, copy}},
      {"volume change 2D", rvVolumeChange, fsSoil, 1, 2, {rvVolumeChange, 1, 0, copy}},
      {"phase volume change 3D", rvPhaseVolumeChange, fsSoil, 1, 3, {rvPhaseVolumeChange, 1, 0, copy}},
      {"unregistered variable", rvNone, fsSoil, 1, 3, {}},
      {"unregistered structure", rvOriginalVolume, fsPlate, 1, 3, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TResultVariableRegistry::GetMappedVariableFor(c.Variable, c.StructureType, c.Count, c.Dimension),
              c.Expected)
        << c.Name;
}

TEST(ResultVariableRegistry, EntriesOfAKeyKeepTheirOrder) {
  // The length comes first, so a request for one component of the anchor force never gets a copy.
  const auto& registrations = TResultVariableRegistry::Registrations();
  // Must stop the test, because front() on an empty list is undefined.
  ASSERT_FALSE(registrations.empty());
  EXPECT_EQ(registrations.front().Key, TResultVariableRegistry::TVariableKey::Create(rvAnchorForces, fsPointLoad, 3));
  // The size is asserted before the two entries are indexed. A third entry for this key would fail
  // here too.
  ASSERT_EQ(registrations.front().Entries.size(), 2u);
  EXPECT_EQ(registrations.front().Entries[0].Operation, length);
  EXPECT_EQ(registrations.front().Entries[1].Operation, copy);
}

// One result type leads to different contour types depending on the structure: rtN gives 132 on
// both anchors, 304 on beams and piles and 200 on plates. The structure type is therefore part of
// the key and cannot be dropped from a lookup.
TEST(StructureForcesContourTypeRegistry, ScalarLookups) {
  using R = TStructureForcesContourTypeRegistry;
  const struct {
    TStructureForcesResultType ResultType;
    TStructureType StructureType;
    int Expected;
  } cases[] = {
      {rtN, fsNodeToNodeAnchor, 132},
      {rtN, fsFixedAnchor, 132},
      {rtN, fsBeam, 304},
      {rtN, fsEmbeddedPile, 304},
      {rtN, fsPlate, 200},
      {rtMyy, fsBeam, 108},
      {rtMyy, fsPlate, 118},
      {rtMxx, fsPlate2D, 123},
      {rtMxx, fsEmbeddedPileRow, 746},
      {rtNxx, fsCable2D, 744},
      {rtTrsz, fsDiscontinuity2D, 200},
      {rtT1_EMin, fsBeam, 644},
      {rtPrevMoment, fsPlate, 200},
      {rtTunnelContraction, fsSoil, 200},
  };
  for (const auto& c : cases)
    EXPECT_EQ(R::GetContourType(c.ResultType, c.StructureType), CT(c.Expected))
        << EnumName(c.ResultType) << " " << EnumName(c.StructureType);
}

// The type of the first argument picks the vector lookup. It has three outcomes, all covered here:
// a contour type, ctNone, or an error for result types that have no mapping at all.
TEST(StructureForcesContourTypeRegistry, VectorLookups) {
  using R = TStructureForcesContourTypeRegistry;
  EXPECT_EQ(R::GetContourType(rtvLoad, fsLineLoad), CT(664));
  // Load and applied load on the same line load must stay apart, 664 against 672.
  EXPECT_EQ(R::GetContourType(rtvAppliedLoad, fsLineLoad), CT(672));
  EXPECT_EQ(R::GetContourType(rtvRot, fsBeam), CT(646));
  EXPECT_EQ(R::GetContourType(rtvDynamicLoad, fsPrediscDispl), CT(354));
  EXPECT_EQ(R::GetContourType(rtvMovedCoordinate, fsPointLoad), TContourType::ctXYZ);
  EXPECT_EQ(R::GetContourType(rtvLoad, fsBeam), TContourType::ctNone);
  // Walks the structure types by ordinal from 0 up to the count, so a structure type added later
  // is covered without a change here.
  for (std::size_t t = 0; t < EnumCount<TStructureType>(); ++t)
    EXPECT_EQ(R::GetContourType(rtvWaterFlow, static_cast<TStructureType>(t)), TContourType::ctNone) << t;
  // These five raise an error where rtvWaterFlow gives ctNone, so a caller has to be ready for
  // both answers.
  for (const auto type : {rtvMoment, rtvAppliedMoment, rtvPrevMoment, rtvDynamicMoment, rtvSumPhaseDisplacements})
    EXPECT_EQ(test::MessageOf([&] { R::GetContourType(type, fsPointLoad); }), "Could not find mapped contour type!")
        << EnumName(type);
}

// Installs a mapping query for the life of the guard.
class ScopedMappingQuery {
public:
  // The initializer runs before the body, so the old query is saved before the new one replaces
  // it.
  explicit ScopedMappingQuery(THasMappedVariableForQuery AQuery) : FPrevious(mapped_variable::InstalledQuery().load()) {
    SetHasMappedVariableForQuery(AQuery);
  }
  ~ScopedMappingQuery() { SetHasMappedVariableForQuery(FPrevious); }
  // A copy would put the previous query back a second time, possibly while another guard is
  // active.
  ScopedMappingQuery(const ScopedMappingQuery&) = delete;
  ScopedMappingQuery& operator=(const ScopedMappingQuery&) = delete;

private:
  THasMappedVariableForQuery FPrevious;
};

// Contour types print under the names the result subsystem declares at start;
// the check's messages are read with the three names they need.
class ScopedContourTypeNames {
public:
  ScopedContourTypeNames(std::initializer_list<std::pair<int, const char*>> ANames) {
    for (const auto& [value, name] : ANames) TConvenientEnum<TContourType>::DeclareStringValue(CT(value), name);
  }
  // The reset is not told which names were declared here, so two of these guards should not be
  // alive at the same time.
  ~ScopedContourTypeNames() { TConvenientEnum<TContourType>::ResetDeclarations(); }
  ScopedContourTypeNames(const ScopedContourTypeNames&) = delete;
  ScopedContourTypeNames& operator=(const ScopedContourTypeNames&) = delete;
};

// Each block installs its own query and drops it at the closing brace, before the next block
// starts. The check stops at the first pair the query refuses, so every message names exactly one
// pair.
TEST(StructureForcesContourTypeRegistry, StartCheckNamesTheFirstUnmappedPair) {
  // 104, 672 and 132 are the ordinals that the three expected messages below print.
  ScopedContourTypeNames names{{104, "ctLinearStructureN"}, {672, "ctLineLoadApplied"}, {132, "ct2DAnchorForce"}};
  {
    ScopedMappingQuery all([](TContourType, TStructureType) { return true; });
    EXPECT_NO_THROW(TStructureForcesContourTypeRegistry::CheckMappedContourTypes());
  }
  {
    // ctLinearStructureN on node-to-node anchors is covered by earlier entries of rtN, yet checked.
    ScopedMappingQuery gap([](TContourType AContourType, TStructureType AStructureType) {
      // Refuses a single pair, so the check has to pass everything before it and name just this
      // one.
      return !(AContourType == TContourType::ctLinearStructureN && AStructureType == fsNodeToNodeAnchor);
    });
    EXPECT_EQ(test::MessageOf([] { TStructureForcesContourTypeRegistry::CheckMappedContourTypes(); }),
              "Could not find the mapped result for contour type: ctLinearStructureN, structure type: "
              "fsNodeToNodeAnchor");
  }
  {
    // Vector entries are checked too; the applied line load prints under its own name, not the shared
    // identifier ctq.
    ScopedMappingQuery gap([](TContourType AContourType, TStructureType) { return AContourType != CT(672); });
    // The query refuses 672 for every structure type. The line load is named because
    // rtvAppliedLoad maps it to 672, as the vector lookups show.
    EXPECT_EQ(test::MessageOf([] { TStructureForcesContourTypeRegistry::CheckMappedContourTypes(); }),
              "Could not find the mapped result for contour type: ctLineLoadApplied, structure type: fsLineLoad");
  }
  {
    // With no query installed nothing counts as mapped, so the message shows the very first pair
    // the check visits.
    ScopedMappingQuery none(nullptr);
    EXPECT_EQ(test::MessageOf([] { TStructureForcesContourTypeRegistry::CheckMappedContourTypes(); }),
              "Could not find the mapped result for contour type: ct2DAnchorForce, structure type: fsFixedAnchor");
  }
}

}  // namespace result_registries_test
