/*
 * Checks the names a type name registry gives to objects: property objects are named by their
 * kind, other objects by their class, and a getter registered for a class replaces that name. Each
 * test asks about objects from a freshly made fake set of adapters. The registry is reached
 * through static calls, so a registration outlives the test that made it, and a test that
 * registers a getter has to take it out again.
 */
#include "model/ServerTypeNameRegistry.h"

#include <gtest/gtest.h>

#include "tests/support/FakeQASAdapters.h"

namespace qvx::server_type_names_test {

using test::FakeQASAdapters;
using test::TQASFakePaint;

// Derives from the paint class and gives its own type name, so a getter that wrongly reached
// subclasses would show as "special.Tinted".
class TTintedPaint : public TQASFakePaint {
  QVX_METACLASS(TTintedPaint, TQASFakePaint)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "TintedPaint"; }
};

TEST(ServerTypeNamesTest, PropertyKindsHaveFixedNamesAndOtherObjectsTheirTypeName) {
  FakeQASAdapters fake;
  const struct {
    TQvxObject* Object;
    const char* Expected;
  } cases[] = {
      {fake.Paint->GetIntrinsicPropertyByName("Dry"), "Boolean"},
      {fake.Paint->GetIntrinsicPropertyByName("Colour"), "enum.Colour"},
      {fake.Paint->GetIntrinsicPropertyByName("Coats"), "Integer"},
      {fake.Paint->GetIntrinsicPropertyByName("Gloss"), "Number"},
      {fake.Paint->GetIntrinsicPropertyByName("Note"), "Text"},
      {fake.Paint->GetIntrinsicPropertyByName("Base"), "Object"},
      {fake.Stage->GetIntrinsicPropertyByName("Colour"), "staged.Colour"},
      {fake.Paint.get(), "Paint"},
      {fake.Items.get(), "QvxObjectList"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.Object, nullptr) << c.Expected;
    EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(c.Object), c.Expected);
  }
  // A null object gives an empty name rather than an exception.
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(nullptr), "");
}

TEST(ServerTypeNamesTest, AGetterServesItsExactClassOnly) {
  FakeQASAdapters fake;
  QvxPtr<TTintedPaint> tinted = test::CreateOutsideUndo<TTintedPaint>(fake.Manager, "Tinted");
  TServerTypeNameRegistry::RegisterBasicTypeNameGetter(
      &TQASFakePaint::StaticClassType(), [](TQvxObject* AObject) { return "special." + AObject->Name(); });
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(fake.Paint.get()), "special.Paint");
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(tinted.get()), "TintedPaint");
  // One class holds one getter: a second registration for it throws.
  EXPECT_THROW(TServerTypeNameRegistry::RegisterBasicTypeNameGetter(&TQASFakePaint::StaticClassType(),
                                                                    [](TQvxObject*) { return std::string(); }),
               EListError);
  // Without this the "special." names would leak into later tests; the name then falls back to
  // "Paint".
  TServerTypeNameRegistry::UnregisterBasicTypeNameGetter(&TQASFakePaint::StaticClassType());
  EXPECT_EQ(TServerTypeNameRegistry::GetServerTypeName(fake.Paint.get()), "Paint");
}

}  // namespace qvx::server_type_names_test
