/*
 * Checks how enumeration properties are stored, as an index plus the declared string, and how the
 * two are weighed against each other on reading. The parameterized test sends a whole object
 * through the back ends and inspects the tree in between. The plain test builds small JSON nodes
 * by hand and feeds them straight to the property's persister, which allows combinations that a
 * normal save would not produce. It reuses one object throughout, so the order of its loads
 * matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Streams.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "storage/BaseObjectPersisters.h"
#include "storage/IntrinsicPropertyPersisters.h"
#include "tests/storage/ObjectRoundTripFixture.h"
#include "tests/storage/StorageTestSupport.h"

namespace qvx {
namespace enumeration_persisters_test {

using storage_test::RaisedMessage;

#define QVX_STORED_SHAPE(X) X(ssRound) X(ssSquare) X(ssHexagonal)
QVX_ENUM(TStoredShape, std::uint16_t, QVX_STORED_SHAPE)
#undef QVX_STORED_SHAPE

// Model: three soil models, "Old name" a legacy string of Mohr-Coulomb.
// Shape: typed over TStoredShape.
class TStoredChoices : public TQvxObservableObject {
  QVX_METACLASS(TStoredChoices, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    auto model = std::make_unique<TIPEnumerationDeclaration>(
        "Model", &TIPEnumeration::StaticClassType(), TQvxIntrinsicPropertyConfig{},
        std::vector<std::string>{"Linear elastic", "Mohr-Coulomb", "Hardening soil"}, "");
    // The mapping has to be added while model still owns the declaration; after the std::move into
    // the list the pointer is null.
    model->AddLegacyStringMapping("Old name", "Mohr-Coulomb");
    list->Add(std::move(model));
    // The strings stand in the same order as the enumerators of TStoredShape: the second of each
    // is "Square" and ssSquare.
    list->Add(std::make_unique<TIPEnumerationDeclaration>(
        "Shape", &TIPEnumerationTyped<TStoredShape>::StaticClassType(), TQvxIntrinsicPropertyConfig{},
        std::vector<std::string>{"Round", "Square", "Hexagonal"}, ""));
    return list;
  }

  TIPEnumeration* Model() { return Property<TIPEnumeration>("Model"); }
  TIPEnumerationTyped<TStoredShape>* Shape() { return Property<TIPEnumerationTyped<TStoredShape>>("Shape"); }
};

class EnumerationPersistersTest : public storage_test::ObjectRoundTripTest {};

TEST_P(EnumerationPersistersTest, EnumerationsRoundTripAsIndexAndDeclaredString) {
  auto choices = TStoredChoices::Create(&FManager);
  choices->Model()->SetIntValue(2);
  choices->Shape()->SetValue(TStoredShape::ssSquare);
  auto tree = RoundTrip(choices.get());
  THierarchicStorage* model = tree->GetChildByName("model");
  ASSERT_NE(model, nullptr);
  // Both the number of children and their order are fixed here: the index first, then the text.
  // Index 2 counts from zero, so it goes with the third string, "Hardening soil".
  ASSERT_EQ(model->GetChildCount(), 2);
  EXPECT_TRUE(SameTextAscii(model->GetChildByIndex(0)->GetName(), "IntegerValue"));
  EXPECT_TRUE(SameTextAscii(model->GetChildByIndex(1)->GetName(), "TextValue"));
  EXPECT_EQ(model->GetChildByName("IntegerValue")->GetValueAsInteger(-1), 2);
  EXPECT_EQ(model->GetChildByName("TextValue")->GetValueAsString(""), "Hardening soil");

  auto loaded = TStoredChoices::Create(&FManager);
  Load(loaded.get(), *tree);
  EXPECT_EQ(loaded->Model()->IntValue(), 2);
  EXPECT_EQ(loaded->Shape()->Value(), TStoredShape::ssSquare);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, EnumerationPersistersTest, testing::ValuesIn(storage_test::AllBackEnds()),
                         storage_test::BackEndName);

// The text wins over the number when the enumeration knows it; otherwise the number counts.
TEST(EnumerationPersistersTreeTest, TheStoredTextWinsOverAStaleIndexAndFallsBackToIt) {
  TUniqueIDRegister ids;
  // The manager keeps a pointer to ids, so ids is declared first and is destroyed last.
  TQvxObjectManager manager{&ids};
  manager.LockRevert();
  auto choices = TStoredChoices::Create(&manager);
  THPObject* persister = THierarchicPersisters::GetPersisterForObject(choices->Model());
  // Builds a node, loads it into the shared object and returns the resulting index. A number of -2
  // leaves out IntegerValue and a null text leaves out TextValue, so either child can be missing.
  auto load = [&](const char* AText, std::int32_t ANumber) {
    auto node = THSJSON::StaticClassType().Create("model");
    if (ANumber != -2) node->AddChild("IntegerValue")->SetValueAsInteger(ANumber);
    if (AText) node->AddChild("TextValue")->SetValueAsString(AText);
    persister->LoadObjectDirectlyFromStorage(choices->Model(), *node, nullptr);
    return choices->Model()->IntValue();
  };
  EXPECT_EQ(load("Hardening soil", 0), 2);  // stale index
  EXPECT_EQ(load("Old name", 0), 1);        // legacy string
  // The load before this one left the value at 1, so a result of 0 shows that the stored index was
  // really applied. In the same way, the 2 expected next differs from this 0.
  EXPECT_EQ(load("Removed model", 0), 0);   // unknown text: the index
  EXPECT_EQ(load(nullptr, 2), 2);
  // Neither child: the number -1, which the enumeration refuses.
  EXPECT_EQ(RaisedMessage([&] { load(nullptr, -2); }), "Invalid value -1 for Model, value from 0 to 2 expected");
  // Falling back to the index does not bypass the range check: 9 is refused, not clamped to 2.
  EXPECT_EQ(RaisedMessage([&] { load("Removed model", 9); }), "Invalid value 9 for Model, value from 0 to 2 expected");
  // Both refused loads left the value alone; this 2 is still the one set by load(nullptr, 2).
  EXPECT_EQ(choices->Model()->IntValue(), 2);

  // A value outside the choices still saves (without text).
  choices->Model()->SetIntValueUnchecked(7);
  // Three strings are declared, so 7 has none to go with it, yet the number itself is written
  // unchanged.
  auto node = THSJSON::StaticClassType().Create("model");
  persister->PersistObjectDirectlyInStorage(choices->Model(), *node);
  EXPECT_EQ(node->GetChildByName("IntegerValue")->GetValueAsInteger(0), 7);
  EXPECT_EQ(node->GetChildByName("TextValue")->GetValueAsString(""), "");
  manager.UnlockRevert();
}

}  // namespace enumeration_persisters_test
}  // namespace qvx
