/*
 * Checks properties that refer to another object, number tables, two-column lists of points, and a
 * static registry of property names by class. Writes to references and tables leave an undo step
 * only when the value changes, and references also compare the new target with their declared
 * class. The object tests share a fixture whose manager records the undo steps; the registry test
 * works on static state and empties it itself.
 */
#include "objects/QvxIPObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/VarRecUtils.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/UserFeatureTestClasses.h"
#include "tests/support/TestChecks.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace ip_objects_test {

using feature_test::TTestHost;
using feature_test::TTestHostSub;

struct IPObjectsTest : ::testing::Test {
  TUniqueIDRegister ids;
  // Keeps the address of ids, which therefore has to be declared before it and destroyed after it.
  TQvxObjectManager manager{&ids};

  template <class T = TTestHost>
  QvxPtr<T> host(const std::string& AName) {
    return test::CreateOutsideUndo<T>(manager, AName);
  }
};

TEST_F(IPObjectsTest, AReferenceSurvivesTheDeletionAndResurrectionOfItsTarget) {
  auto a = host("A");
  auto b = host("B");
  auto c = host("C");
  a->Ref()->SetValue(b.get());
  EXPECT_EQ(a->Ref()->Value(), b.get());
  EXPECT_EQ(manager.GetUndoName(0), "Set A.Ref to \"B\"");

  b->FreeWithUndo();
  EXPECT_EQ(a->Ref()->Value(), nullptr);
  // A null Value() does not mean an empty reference: it still remembers the deleted target, which
  // is how the undo below can bring back the same object. Only writing null empties it.
  EXPECT_FALSE(a->Ref()->IsEmpty());
  manager.Undo();
  EXPECT_EQ(a->Ref()->Value(), b.get());

  // Undoing a change of the reference restores the former target.
  a->Ref()->SetValue(c.get());
  manager.Undo();
  EXPECT_EQ(a->Ref()->Value(), b.get());
  a->Ref()->SetValue(nullptr);
  EXPECT_TRUE(a->Ref()->IsEmpty());
  EXPECT_EQ(manager.GetUndoName(0), "Set A.Ref to \"nil\"");
}

TEST_F(IPObjectsTest, WritesAreCheckedAgainstTheDeclaredClassOnlyWhenTheValueChanges) {
  auto a = host("A");
  auto b = host("B");
  auto sub = host<TTestHostSub>("Sub");
  // Ref accepts exactly its declared class, whereas AnyHost, with the same expected type, also
  // takes the subclass object below.
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { a->Ref()->SetValue(sub.get()); }),
            "Expected property of type TestHost, but got type TTestHostSub");
  EXPECT_EQ(a->Ref()->Value(), nullptr);
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { a->AnyHost()->SetValue(sub.get()); }),
            "(nothing raised)");
  EXPECT_EQ(a->AnyHost()->Value(), sub.get());
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { a->AnyHost()->SetValue(a->Label()); }),
            "Expected property of type TestHost, but got type TIPText");
  EXPECT_TRUE(a->Ref()->IsCompatibleValue(nullptr));
  EXPECT_FALSE(a->Ref()->IsCompatibleValue(sub.get()));

  // Loose is declared without a class, so there is nothing to check a target against and a write
  // of an actual object is refused.
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { a->Loose()->SetValue(b.get()); }),
            "TIPQvxObject requires an associated class in its declaration.");
  // Writing the current value (nil) records nothing and raises nothing.
  const int steps = manager.UndoCount();
  // The comparison with the current value comes before the class check; in the other order this
  // write would raise the error above.
  EXPECT_EQ(test::MessageRaisedBy<EIntrinsicPropertyAssignError>([&] { a->Loose()->SetValue(nullptr); }),
            "(nothing raised)");
  EXPECT_EQ(manager.UndoCount(), steps);
}

TEST_F(IPObjectsTest, TheValueTravelsAsAnObjectRecord) {
  auto a = host("A");
  auto b = host("B");
  ASSERT_TRUE(a->Ref()->LoadValue(TVarRec(static_cast<TObject*>(b.get()))));
  TVarRec saved;
  ASSERT_TRUE(a->Ref()->SaveValue(saved));
  EXPECT_EQ(saved.VType(), TVarRecKind::vkObject);
  EXPECT_EQ(saved.VObject(), b.get());
  EXPECT_EQ(a->Ref()->CompareValue(TVarRec(static_cast<TObject*>(b.get()))), 0);
  EXPECT_FALSE(a->Ref()->LoadValue(TVarRec(std::int32_t{3})));
  EXPECT_TRUE(a->Ref()->HasSameValueAs(b->Ref()) == false);
  // Both references now lead to b. Equality depends on the target, not on the object that owns the
  // property.
  b->Ref()->SetValue(b.get());
  EXPECT_TRUE(a->Ref()->HasSameValueAs(b->Ref()));
  // Derived references cannot be written.
  auto* features = a->Property<TIPQvxObject>("UserFeatures");
  EXPECT_TRUE(features->ReadOnly());
  EXPECT_TRUE(features->IsDerived());
  // A write to a derived reference is ignored without an exception, so callers have to look at
  // ReadOnly beforehand.
  features->SetValue(b.get());
  EXPECT_EQ(features->Value(), a->GetUserFeatureList());
}

TEST_F(IPObjectsTest, TablesFillRowMajorAndRecordOnlyRealChanges) {
  auto a = host("A");
  TIPTable* grid = a->Grid();
  EXPECT_EQ(grid->RowCount(), 0);
  grid->SetRowCount(3);
  EXPECT_EQ(grid->RowCount(), 0);  // no columns yet

  grid->SetColCount(2);
  // Three values in two columns round up to two rows, and the missing cell becomes 0: row 0 holds
  // 1, 2 and row 1 holds 3, 0.
  grid->SetValues({1, 2, 3});
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->GetValue(0, 1), 2.0);
  EXPECT_EQ(grid->GetValue(1, 0), 3.0);
  EXPECT_EQ(grid->GetValue(1, 1), 0.0);
  EXPECT_EQ(grid->ValuesText(), "[1, 2, 3, 0]");
  TVarRec saved;
  ASSERT_TRUE(grid->SaveValue(saved));
  EXPECT_EQ(saved.VString(), "[1, 2, 3, 0]");

  const int steps = manager.UndoCount();
  // Writes out the cell that was padded before. The resulting table is the same, so no undo step
  // is added.
  grid->SetValues({1, 2, 3, 0});
  EXPECT_EQ(manager.UndoCount(), steps);
  grid->SetValues({1.5, 2, 3, 0});
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  manager.Undo();
  EXPECT_EQ(grid->GetValue(0, 0), 1.0);

  // The same values in other columns are another table.
  auto b = host("B");
  // Four columns turn the same four numbers into a single row. The comparison includes the column
  // count, and Assign takes it over from the source.
  b->Grid()->SetColCount(4);
  b->Grid()->SetValues({1, 2, 3, 0});
  EXPECT_FALSE(grid->HasSameValueAs(b->Grid()));
  b->Grid()->Assign(grid);
  EXPECT_TRUE(grid->HasSameValueAs(b->Grid()));
  EXPECT_EQ(b->Grid()->ColCount(), 2);

  // NaN never equals anything.
  grid->SetValue(0, 0, std::numeric_limits<double>::quiet_NaN());
  // Even a table compared with itself counts as different, so the comparison must not take a
  // shortcut for identical objects.
  EXPECT_FALSE(grid->HasSameValueAs(grid));

  // Values for a table without columns are refused and the table stays.
  auto c = host("C");
  // An empty list fits a table without columns, but a single value has no column to go into and
  // raises an error.
  c->Grid()->SetValues({});
  EXPECT_THROW(c->Grid()->SetValues({7}), ERangeError);
  // The table has two rows and two columns; a bad row and a bad column raise different exception
  // types.
  EXPECT_THROW(grid->GetValue(5, 0), EListError);
  EXPECT_THROW(grid->GetValue(0, 2), ERangeError);
}

TEST_F(IPObjectsTest, AnXYListHasTwoColumnsAndChecksItsIndices) {
  auto a = host("A");
  TIPXYList* curve = a->Curve();
  EXPECT_EQ(curve->ColCount(), 2);
  try {
    curve->GetY(0);
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "GetY index out of range");
  }
  // The flat list alternates x and y, giving the points (0, 10) and (1, 20); index 2 is therefore
  // the first one out of range.
  curve->SetValues({0, 10, 1, 20});
  EXPECT_EQ(curve->GetX(1), 1.0);
  EXPECT_EQ(curve->GetY(1), 20.0);
  EXPECT_THROW(curve->GetX(2), Exception);
}

TEST(IPNonMultipliableRegistryTest, PropertyNamesIgnoreCaseClassNamesDoNot) {
  TIPNonMultipliableRegistry::AddOrSetValue("TPlate", {"Thickness", "EA"});
  EXPECT_TRUE(TIPNonMultipliableRegistry::Contains("TPlate", "thickness"));
  EXPECT_TRUE(TIPNonMultipliableRegistry::Contains("TPlate", "ea"));
  EXPECT_FALSE(TIPNonMultipliableRegistry::Contains("tplate", "Thickness"));
  EXPECT_FALSE(TIPNonMultipliableRegistry::Contains("TBeam", "Thickness"));
  // Removes the entry for the check below and also keeps it from other tests, as no fixture does
  // so here.
  TIPNonMultipliableRegistry::Clear();
  EXPECT_FALSE(TIPNonMultipliableRegistry::Contains("TPlate", "Thickness"));
}

}  // namespace ip_objects_test
}  // namespace qvx
