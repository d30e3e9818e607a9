/*
 * Checks that doubles carrying a unit come back exactly after a store and reload, with the suite
 * run over the back ends from AllBackEnds(). A small test class declares one stored property and
 * one computed through callbacks. Each test fills an object, has the fixture's RoundTrip turn it
 * into a storage tree, and loads that tree into a second object. Comparisons use Value(), in
 * storage units; presentation units enter only at the end of the first test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "runtime/Streams.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxObjectManager.h"
#include "storage/BaseObjectPersisters.h"
#include "storage/IntrinsicPropertyPersisters.h"
#include "tests/storage/ObjectRoundTripFixture.h"
#include "tests/storage/StorageTestSupport.h"

namespace qvx {
namespace double_with_unit_persistence_test {

// Stress: a pressure in storage units; Computed: a derived length whose setter
// counts its calls.
class TLoadedSoil : public TQvxObservableObject {
  QVX_METACLASS(TLoadedSoil, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Stress", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0,
                                                             qtPressure, "", -1));
    // The getter yields 12.5 whatever the object holds, and the setter only counts, so a load that
    // touched this property would show up in FSetterCalls. The cast of Owner() relies on the
    // declaration being made in TLoadedSoil's own list.
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "Computed", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength, [](TIPDouble*) { return 12.5; },
        [](TIPDouble* p, double) { ++static_cast<TLoadedSoil*>(p->Owner())->FSetterCalls; }, "", -1));
    return list;
  }

  TIPDoubleWithUnit* Stress() { return Property<TIPDoubleWithUnit>("Stress"); }
  int FSetterCalls = 0;
};

class DoubleWithUnitPersistenceTest : public storage_test::ObjectRoundTripTest {};

TEST_P(DoubleWithUnitPersistenceTest, StorageValuesRoundTripExactlyAndDerivedOnesAreNotWritten) {
  auto soil = TLoadedSoil::Create(&FManager);
  soil->SetName("Clay");
  const double stress = 1.0e5 / 3.0;  // not a short decimal
  soil->Stress()->SetValue(stress);
  EXPECT_EQ(dynamic_cast<THPIPDouble*>(THierarchicPersisters::GetPersisterForObject(soil->Stress())) != nullptr, true);
  auto tree = RoundTrip(soil.get());
  ASSERT_NE(tree->GetChildByName("stress"), nullptr);
  // With no child for Computed in the tree, loading has nothing to hand to its setter, which the
  // zero count further down confirms.
  EXPECT_EQ(tree->GetChildByName("computed"), nullptr);
  soil.reset();

  auto loaded = TLoadedSoil::Create(&FManager);
  THierarchicPersisters::GetPersisterForObject(loaded.get())
      ->LoadObjectDirectlyFromStorage(loaded.get(), *tree, nullptr);
  EXPECT_EQ(loaded->Stress()->Value(), stress);
  EXPECT_EQ(loaded->FSetterCalls, 0);
  // Presentation is a matter of the units in force, not of what was stored.
  TSystemOfUnits units;
  // The pressure follows the force unit: with kN, the stored 33333.33... is presented as 33.33...
  units.Force->SetPresentationUnit("kN");
  EXPECT_DOUBLE_EQ(loaded->Stress()->GetPresentationValue(&units), stress / 1000.0);
}

TEST_P(DoubleWithUnitPersistenceTest, NaNAndInfinitiesReloadAsThemselves) {
  for (const double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()}) {
    auto soil = TLoadedSoil::Create(&FManager);
    soil->Stress()->SetValue(value);
    auto tree = RoundTrip(soil.get());
    soil.reset();
    auto loaded = TLoadedSoil::Create(&FManager);
    Load(loaded.get(), *tree);
    const double back = loaded->Stress()->Value();
    // NaN compares unequal even to itself, so it needs isnan; the infinities can use ==, which
    // also tells their signs apart.
    EXPECT_TRUE(std::isnan(value) ? std::isnan(back) : back == value) << value << " came back as " << back;
  }
}

INSTANTIATE_TEST_SUITE_P(BackEnds, DoubleWithUnitPersistenceTest, testing::ValuesIn(storage_test::AllBackEnds()),
                         storage_test::BackEndName);

}  // namespace double_with_unit_persistence_test
}  // namespace qvx
