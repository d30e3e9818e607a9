/*
 * Checks the table-valued properties of a classic material: validation messages, stiffness read
 * from the first segment, column names, text form and the values of a new row. The fixture looks
 * up a material's tables by property kind. Tests fill a table from a flat list of cells, two to a
 * row, and compare the message it yields.
 */
#include "materials/classic/MaterialTableProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/MaterialClient.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace material_table_properties_test {

constexpr double kTolerance = 1e-10;

class MaterialTableTest : public ::testing::Test {
protected:
  template <class T>
  T* Table(TMatPropKind AKind) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    auto* table = dynamic_cast<T*>(material->GetIntrinsicPropertyByEnum(AKind));
    EXPECT_NE(table, nullptr) << EnumName(AKind);
    return table;
  }
  // The message of a failed check; empty when the table passes.
  static std::string Check(const TIPElastoplasticTable* ATable) {
    // Both outputs start out wrong, so ValidateValues must overwrite them: a passing table that
    // left "stale" behind would fail the comparison with an empty message.
    bool hasError = true;
    std::string message = "stale";
    ATable->ValidateValues(hasError, message, kTolerance);
    EXPECT_EQ(hasError, !message.empty());
    return message;
  }

  // The order matters: the manager takes the register's address and the material is made with the
  // manager, so reverse destruction releases the material reference first.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TTestClassicMaterial> material = MakeTestClassicMaterial(&manager);
};

TEST_F(MaterialTableTest, MomentCurvatureChecks) {
  auto* mk = Table<TIPElastoplasticMKTable>(ppElastoplasticMKTable);
  const std::string notAscending = "Enter K values such that Kn-1 <= Kn <= Kn+1";
  const std::string notDecreasing = "Enter positive and decreasing dM/dK values.";
  struct Case {
    std::vector<double> Rows;
    std::string Message;
  };
  // A single row is refused with the K message. Equal K values pass the K check but fail on slope.
  // Slopes of 50000 then 30000 pass, 50000 then 70000 fail as rising, and 50000 then -10000 fail
  // as negative.
  for (const Case& c :
       {Case{{0, 0}, notAscending}, Case{{0, 0, 0.001, 50, 0.002, 80}, ""},
        Case{{0, 0, 0.001, 50, 0.002, 120}, notDecreasing}, Case{{0, 0, 0.002, 50, 0.001, 80}, notAscending},
        Case{{0.001, 50, 0.001, 60}, notDecreasing}, Case{{0, 0, 0.001, 50, 0.002, 40}, notDecreasing}}) {
    mk->SetValues(c.Rows);
    EXPECT_EQ(Check(mk), c.Message) << mk->GetValue(0, 0);
  }
  EXPECT_EQ(mk->ColCount(), 2);
  EXPECT_EQ(mk->GetColumnName(0), "K");
  EXPECT_EQ(mk->GetColumnName(1), "M");
}

TEST_F(MaterialTableTest, StiffnessOfTheFirstSegment) {
  auto* mk = Table<TIPElastoplasticMKTable>(ppElastoplasticMKTable);
  mk->SetValues({0, 0, 0.001, 50});
  // EI is the slope of the first segment, 50 / 0.001 = 50000. E divides it by the given inertia,
  // 50000 / 2 = 25000, and zero inertia yields 0.
  EXPECT_DOUBLE_EQ(mk->CalculateEIValue(-1), 50000.0);
  EXPECT_DOUBLE_EQ(mk->CalculateEValue(2.0), 25000.0);
  EXPECT_EQ(mk->CalculateEValue(0.0), 0.0);
  EXPECT_DOUBLE_EQ(mk->GetK(1), 0.001);
  EXPECT_DOUBLE_EQ(mk->GetM(1), 50.0);
  mk->SetValues({0, 0});
  // One row, or two rows with the same K, give no slope: EI is then -1.
  EXPECT_EQ(mk->CalculateEIValue(-1), -1);
  EXPECT_EQ(mk->CalculateEValue(2.0), 0.0);
  mk->SetValues({0.001, 50, 0.001, 60});
  EXPECT_EQ(mk->CalculateEIValue(-1), -1);

  auto* nEps = Table<TIPNEpsilonTable>(ppN1Eps1Table);
  nEps->SetValues({0, 0, 0.01, 100});
  EXPECT_DOUBLE_EQ(nEps->CalculateEAValue(-1), 10000.0);
  EXPECT_EQ(Check(nEps), "");
  nEps->SetValues({0.01, 100, 0, 0});
  EXPECT_EQ(Check(nEps), "Enter decreasing epsilon values.");
  nEps->SetValues({0, 0, 0.01, 100, 0.02, 300});
  EXPECT_EQ(Check(nEps), "Enter positive and decreasing dN/dEps values.");
}

TEST_F(MaterialTableTest, ResistanceDistancesMustIncrease) {
  auto* skin = Table<TIPSkinResistanceTable>(ppSkinResistanceTable);
  const std::string message = "Distance values should increase in every data point.";
  struct Case {
    std::vector<double> Rows;
    std::string Message;
  };
  // Distances must rise strictly, so the repeated 5 fails. A single row passes here, unlike in the
  // moment-curvature table.
  for (const Case& c : {Case{{0, 1, 5, 2, 5, 3}, message}, Case{{0, 1, 5, 2, 10, 3}, ""}, Case{{0, 1}, ""}}) {
    skin->SetValues(c.Rows);
    EXPECT_EQ(Check(skin), c.Message);
  }
  EXPECT_EQ(skin->GetColumnName(1), "SkinResistance");
  skin->SetDepth(0, 2.5);
  EXPECT_DOUBLE_EQ(skin->GetDepth(0), 2.5);
  auto* lateral = Table<TIPLateralResistanceTable>(ppLateralResistanceTable);
  EXPECT_EQ(lateral->GetColumnName(1), "LateralResistance");
  lateral->SetValues({0, 1, 0, 2});
  EXPECT_EQ(Check(lateral), message);
}

TEST_F(MaterialTableTest, TextFormListsTheCellsRowByRow) {
  auto* mk = Table<TIPElastoplasticMKTable>(ppElastoplasticMKTable);
  mk->SetValues({0, 0, 0.001, 50});
  TVarRec value;
  ASSERT_TRUE(mk->SaveValue(value));
  EXPECT_EQ(value.VString(), "[0, 0, 0.001, 50]");
  mk->SetValues({});
  ASSERT_TRUE(mk->SaveValue(value));
  EXPECT_EQ(value.VString(), "[]");
}

TEST_F(MaterialTableTest, UnfrozenWaterRowsStartAtFreezing) {
  auto* unfrozen = Table<TIPTableUnfrozenWaterContent>(ppTableUnfrozenWaterContent);
  ASSERT_TRUE(unfrozen->AddRow().HasValue());
  EXPECT_DOUBLE_EQ(unfrozen->GetValue(0, 0), 273.15);
  EXPECT_EQ(unfrozen->GetValue(1, 0), 0.0);
  EXPECT_EQ(unfrozen->GetColumnName(0), "Temperature");
  TMaterialClient* client = MaterialClient();
  // The client's setting is saved and put back at the end. The checks between are EXPECTs, which
  // carry on after a failure, so the restore still runs.
  const bool was3D = client->Is3D();
  client->SetIs3D(true);
  EXPECT_TRUE(unfrozen->GetIsDerived());
  client->SetIs3D(false);
  EXPECT_FALSE(unfrozen->GetIsDerived());
  client->SetIs3D(was3D);
}

}  // namespace material_table_properties_test
