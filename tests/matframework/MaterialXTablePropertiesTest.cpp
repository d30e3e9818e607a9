/*
 * Checks what the material table classes declare about their columns: name, caption, quantity
 * type, limits and configuration, plus the moment column whose quantity depends on the client's
 * dimension and on the class of the owner. The tests make a table through TableOf, ask it for its
 * column declarations and compare them with literal values. A ScopedMaterialXClient is set up
 * before a table is asked, because the expected quantity types hold for that client alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "materials/framework/core/MaterialXTableProperties.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "tests/support/MaterialXFixtures.h"

namespace qvx {
namespace {

using namespace test;

// Serves as an open end in the expected limits: a range from 0 to kMax bars negative values, one
// from -kMax to kMax bars nothing finite.
constexpr double kMax = std::numeric_limits<double>::max();

// A table of the class owned by AOwner (may be null), made from a declaration of its own.
struct TableOf {
  // Members are destroyed in reverse order, so the property goes first and the list with the
  // declaration it was made from goes after it. Keep this order.
  TQvxIntrinsicPropertyDeclarationList Declarations;
  QvxPtr<TQvxIntrinsicProperty> Property;
  TableOf(const TQvxIntrinsicPropertyClass* AClass, TQvxObservableObject* AOwner = nullptr) {
    Declarations.Add("Table", AClass, TQvxIntrinsicPropertyConfig{}, "Table");
    Property = Declarations[0]->CreateInstanceOfProperty(AOwner);
  }
  // Gives null for a property that is no table of doubles, so TableOf fits only classes derived
  // from TIPAdvancedTableDoubles.
  TIPAdvancedTableDoubles* operator->() const { return dynamic_cast<TIPAdvancedTableDoubles*>(Property.get()); }
};

// One expected column. Its place in the vector is the column index, so the order of the entries is
// tested too.
struct TColumn {
  const char* Name;
  const char* Caption;
  TQuantityType Type;
  double Min;
  double Max;
};

TEST(MaterialXTableProperties, EveryTableDeclaresItsAdvancedColumns) {
  ScopedMaterialXClient client(mxcgt3D);
  const std::pair<const TQvxIntrinsicPropertyClass*, std::vector<TColumn>> tables[] = {
      {&TIPMultiLinearAxialResistanceTable::StaticClassType(),
       {{"Distance", "Distance", qtLength, 0, kMax},
        {"AxialSkinResistance", "Axial skin resistance", qtLinload, 0, kMax}}},
      {&TIPMultiLinearLateralResistanceTable::StaticClassType(),
       {{"Distance", "Distance", qtLength, 0, kMax}, {"LateralResistance", "Lateral resistance", qtLinload, 0, kMax}}},
      {&TIPMultiLinearShearStrengthTable::StaticClassType(),
       {{"Length", "Length", qtLength, 0, kMax},
        {"CohesiveStrengthBond", "Coh. strength", qtLinload, 0, kMax},
        {"PhiBond", "\u03c6_bond#", qtAngle, 0, 90.0}}},
      {&TIPUnfrozenWaterContentTable::StaticClassType(),
       {{"Temperature", "T", qtTemperature, -kMax, kMax}, {"UnfrozenWaterContent", "Wu/W0", qtDummy, -kMax, kMax}}},
      {&TIPMKDiagramTable::StaticClassType(),
       {{"kappa", "\u03ba", qtPerLength, 0, kMax}, {"M", "M", qtBendingMomentPerLength, 0, kMax}}},
      {&TIPNEpsDiagramTable::StaticClassType(), {{"eps", "\u03f5", qtDummy, 0, kMax}, {"N", "N", qtLinload, 0, kMax}}}};
  for (const auto& [tableClass, columns] : tables) {
    SCOPED_TRACE(tableClass->ClassName());
    TableOf table(tableClass);
    // An ASSERT and not an EXPECT, because the loop below indexes the expected columns by the
    // table's own count and would read past the vector if the table had more.
    ASSERT_EQ(table->ColCount(), static_cast<std::int32_t>(columns.size()));
    for (std::int32_t c = 0; c < table->ColCount(); ++c) {
      const TColumn& expected = columns[static_cast<std::size_t>(c)];
      auto* declaration = dynamic_cast<TIPDoubleWithUnitDeclaration*>(table->GetColumnDeclaration(c));
      ASSERT_NE(declaration, nullptr);
      EXPECT_EQ(declaration->OriginalName(), expected.Name);
      EXPECT_EQ(declaration->Caption(), expected.Caption);
      EXPECT_EQ(declaration->QuantityType(), expected.Type) << expected.Name;
      EXPECT_EQ(declaration->Configuration(), TQvxIntrinsicPropertyConfig{ipkAdvanced}) << expected.Name;
      EXPECT_EQ(declaration->Min(), expected.Min) << expected.Name;
      EXPECT_EQ(declaration->Max(), expected.Max) << expected.Name;
    }
    // A column outside the table leaves the reset declaration as it was.
    TDoubleColumnDeclaration outside;
    outside.Reset("", "", {}, qtDummy, 0.0, 0.0);
    // The two nearest indices outside the table: for a table of two columns these are 2 and -1.
    table->GetDoubleColumnDeclaration(table->ColCount(), outside);
    table->GetDoubleColumnDeclaration(-1, outside);
    EXPECT_EQ(outside.Name, "");
    EXPECT_EQ(outside.QuantityType, qtDummy);
    EXPECT_EQ(outside.MaxValue, 0.0);
  }
}

// Four combinations of owner and client are asked; only the embedded beam in 2D gives a moment,
// the other three give a moment per length.
TEST(MaterialXTableProperties, AnEmbeddedBeamsMomentsAreMomentsIn2DOnly) {
  QvxPtr<TQvxObject> embedded = TQvxEmbeddedBeamMaterialX::StaticClassType().Create(nullptr);
  QvxPtr<TQvxObject> plate = TQvxPlateMaterialX::StaticClassType().Create(nullptr);
  auto momentType = [](TQvxObject* AOwner) {
    // The downcast is unchecked and holds because both owners passed in are observable objects. A
    // new table is made for each question, so no quantity type is carried over from the previous
    // client.
    TableOf table(&TIPMKDiagramTable::StaticClassType(), static_cast<TQvxObservableObject*>(AOwner));
    return dynamic_cast<TIPDoubleWithUnitDeclaration*>(table->GetColumnDeclaration(1))->QuantityType();
  };
  {
    // The inner block ends the 2D client before the 3D one is set up.
    ScopedMaterialXClient client(mxcgt2D);
    EXPECT_EQ(momentType(embedded.get()), qtBendingMoment);
    EXPECT_EQ(momentType(plate.get()), qtBendingMomentPerLength);
  }
  ScopedMaterialXClient client(mxcgt3D);
  EXPECT_EQ(momentType(embedded.get()), qtBendingMomentPerLength);
  EXPECT_EQ(momentType(plate.get()), qtBendingMomentPerLength);
}

}  // namespace
}  // namespace qvx
