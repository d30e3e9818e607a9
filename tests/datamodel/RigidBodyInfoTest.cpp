/*
 * Checks how flat lists of doubles become rigid-body configurations and results, how node numbers
 * decide what is rigid, and how a body structure answers vector queries. The helpers fill records
 * with values that tell their own place, so a wrong offset shows as a wrong number. A rebuild
 * replaces the earlier content and reads record by record; when a list ends inside a record it
 * throws and keeps the bodies completed before.
 */
#include "model/datamodel/RigidBodyInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/Exceptions.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"

namespace qvx {
namespace rigid_body_info_test {

using P = TQvxPointRec;
using test::ExpectNear;
using test::MessageOf;

// One configuration: reference (1, 2, 3); per axis condition, force,
// displacement, rotation condition, moment, rotation, with conditions ACX, ACY.
std::vector<double> Configuration(double ATranslation, double ARotation) {
  // Three reference values and three axes of six values make 21. The parameters set the conditions
  // of the X axis only; Y is fixed at 0 and 1, Z at 1 and 0. Forces 10, 20 and 30 tell the axes
  // apart.
  return {1,
          2,
          3,  //
          ATranslation,
          10,
          0.1,
          ARotation,
          40,
          0.4,  //
          0,
          20,
          0.2,
          1,
          50,
          0.5,  //
          1,
          30,
          0.3,
          0,
          60,
          0.6};
}

// Joins the parts without separators, so a short last part gives a list that ends inside a record.
std::vector<double> Concat(std::initializer_list<std::vector<double>> AParts) {
  std::vector<double> all;
  for (const auto& part : AParts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The results of one body: vector v (0 .. 15) is (v, v, v) + AOffset; the
// rotations (vectors 3, 5, 7, 15) hold pi.
std::vector<double> Result(double AOffset) {
  // Sixteen vectors of three make 48 values per body. Result(100) holds 108 in vector 8, but its
  // rotations are pi as in Result(0), since the offset is not added to them.
  std::vector<double> data;
  for (int v = 0; v < 16; ++v) {
    const bool rotation = v == 3 || v == 5 || v == 7 || v == 15;
    for (int k = 0; k < 3; ++k) data.push_back(rotation ? std::numbers::pi : v + AOffset);
  }
  return data;
}

TEST(RigidBodyInfo, ConfigurationsComeInRecordsOfTwentyOneValues) {
  TRigidBodyInfo info;
  info.RebuildRigidBodyConfigurations(Configuration(0.4, 0.6));
  ASSERT_EQ(info.Configurations().Count(), 1);
  const TRigidBodyConfiguration& c = *info.Configurations()[0];
  ExpectNear(c.ReferencePosition(), {1, 2, 3});
  // Conditions are the nearest integer: 0.4 gives force, 0.6 rotation.
  EXPECT_EQ(c.TranslationConditionX(), TTranslationCondition::tcForce);
  EXPECT_EQ(c.RotationConditionX(), TRotationCondition::rcRotation);
  EXPECT_EQ(c.RotationConditionY(), TRotationCondition::rcRotation);
  EXPECT_EQ(c.TranslationConditionZ(), TTranslationCondition::tcDisplacement);
  ExpectNear(c.Force(), {10, 20, 30});
  ExpectNear(c.Displacement(), {0.1, 0.2, 0.3});
  ExpectNear(c.Moment(), {40, 50, 60});
  ExpectNear(c.Rotation(), {0.4, 0.5, 0.6});  // configurations are not converted

  info.RebuildRigidBodyConfigurations(Concat({Configuration(0, 0), Configuration(1, 1)}));
  ASSERT_EQ(info.Configurations().Count(), 2);
  // The two records differ only in their X conditions, which is enough to make them unequal.
  EXPECT_FALSE(info.Configurations()[0]->IsEqual(*info.Configurations()[1]));
  std::int32_t offset = 0;
  // 0.2 and 0.3 both round to 0, so this equals the record built with 0 and 0: the rounded
  // conditions are compared, not the raw values.
  const std::vector<double> same = Configuration(0.2, 0.3);
  EXPECT_TRUE(info.Configurations()[0]->IsEqual(TRigidBodyConfiguration(same, offset)));
  // The constructor moves the offset past the record it read, ready for the next one.
  EXPECT_EQ(offset, 21);
  EXPECT_TRUE(TRigidBodyConfiguration().IsEqual(TRigidBodyConfiguration()));

  // A list that ends inside a record: the complete ones stay, the error names the list.
  std::vector<double> broken = Concat({Configuration(0, 0), Configuration(1, 1), {7}});
  // Two records take 42 values, so the 43rd is the first of record 3.
  EXPECT_EQ(MessageOf([&] { info.RebuildRigidBodyConfigurations(broken); }),
            "The rigid-body configuration list of 43 values ends inside record 3 (21 values each)");
  EXPECT_THROW(info.RebuildRigidBodyConfigurations(broken), EArgumentOutOfRangeException);
  // Still 2 after two failed calls, not 4: each rebuild drops the old entries before reading.
  EXPECT_EQ(info.Configurations().Count(), 2);
}

TEST(RigidBodyInfo, ResultsConvertRotationsAndReadTheOptionalLists) {
  TRigidBodyInfo info;
  const std::vector<double> results = Concat({Result(0), Result(100)});
  info.RebuildRigidBodyResults(results, std::nullopt, std::nullopt, 9.81);
  ASSERT_EQ(info.RigidBodyResults().Count(), 2);
  // Refers to an entry of the present list; after the next rebuild the entry is fetched anew as
  // body.
  const TRigidBodyResult& first = *info.RigidBodyResults()[0];
  // IDs count from 1 in list order, while the index starts at 0.
  EXPECT_EQ(first.ID(), 1);
  EXPECT_EQ(info.RigidBodyResults()[1]->ID(), 2);
  ExpectNear(first.Coordinate, {0, 0, 0});
  ExpectNear(first.UpdatedCoordinate, {1, 1, 1});
  // The lists hold radians and the results degrees: pi becomes 180.
  ExpectNear(first.TotalRotation, {180, 180, 180});
  ExpectNear(first.PrescribedRotation, {180, 180, 180});
  ExpectNear(first.IncrementalDisplacement, {4, 4, 4});
  ExpectNear(first.PrescribedDisplacement, {14, 14, 14});
  ExpectNear(info.RigidBodyResults()[1]->ReactionForce, {108, 108, 108});
  ExpectNear(first.PreviousForce, {0, 0, 0});  // no previous results

  // Dynamic results: 12 per body; previous results: 9 per body, the first three skipped.
  const std::vector<double> dynamics = {1,     2, 3, std::numbers::pi,
                                        0,     0, 0, 0,
                                        -9.81, 0, 0, 0,  //
                                        0,     0, 0, 0,
                                        0,     0, 0, 0,
                                        19.62, 0, 0, 0};
  // The 99s would show up in PreviousForce if the first three values were not skipped; force and
  // moment follow them.
  const std::vector<double> previous = {99, 99, 99, 1, 2, 3, 4,  5,  6,  //
                                        99, 99, 99, 7, 8, 9, 10, 11, 12};
  info.RebuildRigidBodyResults(results, previous, dynamics, 9.81);
  const TRigidBodyResult& body = *info.RigidBodyResults()[0];
  ExpectNear(body.VelocityDisplacement, {1, 2, 3});
  ExpectNear(body.VelocityRotation, {180, 0, 0});
  // Values 6 to 8 of the body's record are 0, 0 and -9.81; divided by the gravity of 9.81 they
  // give -1. The second body's 19.62 gives 2.
  ExpectNear(body.AccelerationInG, {0, 0, -1});
  ExpectNear(info.RigidBodyResults()[1]->AccelerationInG, {0, 0, 2});
  ExpectNear(body.PreviousForce, {1, 2, 3});
  ExpectNear(info.RigidBodyResults()[1]->PreviousMoment, {10, 11, 12});
  const auto clone = body.Clone();
  EXPECT_EQ(clone->ID(), 1);
  // Still 180, so cloning does not convert the rotation a second time.
  ExpectNear(clone->VelocityRotation, {180, 0, 0});
  // The clone does not take over the previous force, which is (1, 2, 3) in the original.
  ExpectNear(clone->PreviousForce, {0, 0, 0});

  info.RebuildRigidBodyResults(results, std::nullopt, dynamics, 0.0);
  // With zero gravity an acceleration in g has no meaning and becomes NaN; plainly dividing -9.81
  // by 0 would give minus infinity.
  EXPECT_TRUE(std::isnan(info.RigidBodyResults()[0]->AccelerationInG.Z));
}

TEST(RigidBodyInfo, ResultListsEndingInsideARecordKeepTheBodiesBefore) {
  TRigidBodyInfo info;
  const std::vector<double> results = Concat({Result(0), Result(100), {1, 2}});
  EXPECT_EQ(MessageOf([&] { info.RebuildRigidBodyResults(results, std::nullopt, std::nullopt, 9.81); }),
            "The rigid-body result list of 98 values ends inside record 3 (48 values each)");
  // The two complete bodies take 96 of the 98 values and stay.
  EXPECT_EQ(info.RigidBodyResults().Count(), 2);
  // A dynamic list for one body only: the second body fails.
  const std::vector<double> dynamics(12, 0.0);
  EXPECT_EQ(MessageOf([&] {
              info.RebuildRigidBodyResults(Concat({Result(0), Result(100)}), std::nullopt, dynamics, 9.81);
            }),
            "The rigid-body dynamic result list of 12 values ends inside record 2 (12 values each)");
  // The second body had all its 48 result values, but it is not kept because its dynamic values
  // are missing.
  EXPECT_EQ(info.RigidBodyResults().Count(), 1);
  // One value short of the nine a body needs, so even the first body fails and the list ends up
  // empty.
  const std::vector<double> previous(8, 0.0);
  EXPECT_THROW(info.RebuildRigidBodyResults(Result(0), previous, std::nullopt, 9.81), EArgumentOutOfRangeException);
  EXPECT_EQ(info.RigidBodyResults().Count(), 0);
}

TEST(RigidBodyInfo, RigidElementsAreThoseAllOfWhoseNodesAreRigid) {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  // A reference to the model's own object, so the rebuild at the end acts on the same data that
  // IsRigid reads.
  TRigidBodyInfo& info = model->RigidBodyInfo();
  TSoilElem* first = model->SoilElementList()[0];
  TSoilElem* second = model->SoilElementList()[1];
  // The fixture makes the second tetrahedron's nodes rigid; the first has nodes off the shared face.
  EXPECT_TRUE(info.IsRigid(second));
  EXPECT_FALSE(info.IsRigid(first));
  EXPECT_TRUE(info.IsRigid(second->Node(0)));
  // Structures on those nodes only: the interfaces and the discontinuity (their
  // other sides do not count), the point load at (1, 1, 1) and the body itself.
  using enum TStructureType;
  const TStructureTypeSet rigidTypes{fsInterface, fsDiscontinuity3D, fsPointLoad, fsRigidBody};
  // Comparing for equality checks both directions: structures of the listed types must be rigid
  // and those of other types must not.
  for (const TStructure* s : model->StructureList())
    EXPECT_EQ(info.IsRigid(s), rigidTypes.Contains(s->StructureType())) << s->ClassName();
  // Numbers without a node are passed over; an empty list makes nothing rigid.
  const std::int32_t numbers[] = {0, -3, model->Nodes().Count() + 1};
  info.Rebuild(numbers, model->Nodes(), model->SoilElementList(), model->StructureList());
  // This tetrahedron was rigid before, so the rebuild starts afresh instead of adding to the
  // earlier nodes.
  EXPECT_FALSE(info.IsRigid(second));
}

TEST(StructureRigidBody, VectorDataByContourTypeAndPosition) {
  TRigidBodyInfo info;
  info.RebuildRigidBodyConfigurations(Configuration(0, 0));
  std::vector<double> results = Result(0);
  info.RebuildRigidBodyResults(results, std::nullopt, std::nullopt, 9.81);
  TStructureRigidBody body(0, info.RigidBodyResults()[0], info.Configurations()[0]);
  EXPECT_EQ(body.StructureType(), TStructureType::fsRigidBody);
  // False gives the coordinate from vector 0, true the updated coordinate from vector 1.
  ExpectNear(body.GetPosition(false), {0, 0, 0});
  ExpectNear(body.GetPosition(true), {1, 1, 1});
  using enum TContourType;
  struct TCase {
    TContourType Type;
    P Expected;
  };
  // With offset 0 an expected value is the number of the vector read: ctRBF takes vector 12,
  // ctRBFreaction vector 8. Rotations give 180. ctRBFprev and ctRBAgtot are zero because no
  // previous or dynamic list was passed.
  const TCase cases[] = {
      {ctRBF, {12, 12, 12}},        {ctRBFreaction, {8, 8, 8}}, {ctRBMtarget, {11, 11, 11}},
      {ctRBUtot, {2, 2, 2}},        {ctRBPUtot, {6, 6, 6}},     {ctRBphiy, {180, 180, 180}},
      {ctRBdphiz, {180, 180, 180}}, {ctRBFprev, {0, 0, 0}},     {ctRBAgtot, {0, 0, 0}},
  };
  for (const TCase& c : cases) ExpectNear(body.GetVectorData(c.Type), c.Expected);
  // A single component such as ctRBFx is refused with an error that names the type, not answered
  // with a zero vector.
  EXPECT_EQ(MessageOf([&] { body.GetVectorData(ctRBFx); }), "No vector data for this rigid body contourtype: ctRBFx");
  EXPECT_THROW(body.GetVectorData(ctRBXRef), Exception);
  double xi, eta, zeta;
  // The answer is false even for the body's own position. The three factors are not read
  // afterwards, so they need no starting value.
  EXPECT_FALSE(body.GetPointFactors({0, 0, 0}, xi, eta, zeta));
}

}  // namespace rigid_body_info_test
}  // namespace qvx
