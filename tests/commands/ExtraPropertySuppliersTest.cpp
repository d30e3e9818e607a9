/*
 * Checks which supplier of extra properties is picked for a class, and what a monitor prints about
 * properties that changed while a command ran. The supplier test registers a supplier for the
 * fixture items beside the base one and takes it out again, because the registry is reached
 * through static calls and outlives the test. The monitor tests take a snapshot of an object
 * between Start and Stop, change its properties and compare the printed lines. Each thread has its
 * own monitor state, which the fixture resets when a test ends.
 */
#include "commands/QvxExtraPropertySuppliers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "objects/IPAliases.h"
#include "tests/support/CommandFixtures.h"

namespace qvx {
namespace extra_property_suppliers_test {

using namespace test;

// A supplier of the fixture items.
class TItemSupplier : public TBaseExtraPropertySupplier {
  QVX_ASSOCIATION_CLASS(TItemSupplier, TBaseExtraPropertySupplier)

public:
  const ClassInfo* GetSupportedClass() const override { return &TCommandFixtureItem::StaticClassType(); }
};

// Counts the ancestors above a class, so a root class gives 0 and its direct child 1. The base
// supplier's support level equals this distance, and the smaller level wins: for a plate the item
// supplier answers 1 and beats it.
int StepsToRoot(const ClassInfo& AClass) {
  int steps = 0;
  for (const ClassInfo* parent = AClass.ClassParent(); parent; parent = parent->ClassParent()) ++steps;
  return steps;
}

TEST(ExtraPropertySuppliersTest, TheBaseSupplierAnswersForEveryClassAndLosesToASpecificOne) {
  const auto& plate = TCommandFixturePlate::StaticClassType();
  TBaseExtraPropertySupplier* base = TExtraPropertySuppliers::GetSupplierFor(&plate);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(&base->ClassType(), &TBaseExtraPropertySupplier::StaticClassType());
  EXPECT_EQ(base->GetSupportLevel(&plate), StepsToRoot(plate));
  EXPECT_EQ(TExtraPropertySuppliers::GetSupplierFor(static_cast<const TObject*>(nullptr)), base);
  CommandFixture f;
  int reported = 0;
  base->EnumerateExtraProperties(
      f.Soil.get(), [&reported](TQvxIntrinsicProperty*) { return ++reported, false; }, nullptr);
  EXPECT_EQ(reported, 0);
  EXPECT_EQ(base->GetExtraProperty(f.Soil.get(), "Depth"), nullptr);
  EXPECT_THROW(TExtraPropertySuppliers::RegisterSupplier(std::make_unique<TBaseExtraPropertySupplier>()), Exception);

  TBaseExtraPropertySupplier* items = TExtraPropertySuppliers::RegisterSupplier(std::make_unique<TItemSupplier>());
  EXPECT_EQ(TExtraPropertySuppliers::GetSupplierFor(f.Plate(1)), items);
  EXPECT_EQ(items->GetSupportLevel(&plate), 1);
  EXPECT_EQ(TExtraPropertySuppliers::GetSupplierFor(&TQvxObservableObject::StaticClassType()), base);
  // Registration moved the supplier into the registry, so items must not be used after this call.
  TExtraPropertySuppliers::UnregisterSupplier(&TItemSupplier::StaticClassType());
  EXPECT_EQ(TExtraPropertySuppliers::GetSupplierFor(f.Plate(1)), base);
}

struct MonitorTest : ::testing::Test {
  CommandFixture F;
  using M = TOAObjectPropertiesMonitor;

  // Runs after a failed check too, so a Start left open, a disabled monitor or the alias can't
  // reach the next test on this thread.
  ~MonitorTest() override {
    while (M::NestingCount() > 0) M::Stop();
    M::Enable();
    TIPAliasRegistry::UnregisterAliases(&TCommandFixtureItem::StaticClassType());
  }
  static std::string Line(TQvxIntrinsicProperty* AProperty) {
    return TObjectAccessors::GetAccessorFor(AProperty)->ObjectToText(AProperty, odlFull, 0);
  }
  static std::string Printed() {
    TCommandOutput output;
    output.InitializeAsOK();
    M::PrintIfNotNested(output);
    return output.AdditionalInfo;
  }
};

TEST_F(MonitorTest, PrintsMainPropertiesThenChangedPublishedOnesOncePerMasterName) {
  TCommandFixtureItem* soil = F.Soil.get();
  TIPAliasRegistry::RegisterAlias(&TCommandFixtureItem::StaticClassType(), "Depth", "Count");
  soil->Flag()->SetIsPublished(false);
  M::Start();
  // Label does not change in this test and is still printed, because it was named as the main
  // property; the changed properties follow it.
  M::AddObjectWithMainProperty(soil, soil->Label());
  M::AddObject(F.Plate(1));
  soil->Flag()->SetValue(true);
  soil->Count()->SetValue(5);
  soil->Depth()->SetValue(2.5);
  F.Plate(1)->Depth()->SetValue(1e-12);  // within the tolerance
  F.Plate(1)->Ref()->SetValue(F.Plate(2));
  EXPECT_EQ(Printed(), Line(soil->Label()) + "\r\n" + Line(soil->Count()) + "\r\n" + Line(F.Plate(1)->Ref()))
      << "Count and Depth share one master name; Flag is not published";
  M::Stop();
  EXPECT_EQ(M::MonitoredObjectCount(), 0);
  EXPECT_EQ(Printed(), "");
}

TEST_F(MonitorTest, OnlyTheOutermostCommandPrintsAndTheLastStopDiscards) {
  TCommandFixturePlate* plate = F.Plate(1);
  M::Start();
  M::AddObject(plate);
  plate->Depth()->SetValue(3);
  // Had this call taken a new snapshot, Depth would equal it at 3 and nothing would be printed.
  M::AddObject(plate);  // keeps the first snapshot
  M::Start();
  M::AddObject(F.Plate(2));
  EXPECT_EQ(Printed(), "") << "nested";
  M::Stop();
  EXPECT_EQ(M::MonitoredObjectCount(), 2);
  EXPECT_EQ(Printed(), Line(plate->Depth()));
  M::Stop();
  EXPECT_EQ(M::NestingCount(), 0);
  EXPECT_EQ(M::MonitoredObjectCount(), 0);
}

TEST_F(MonitorTest, DisabledUntilScopeExitRecordsNothingButCounts) {
  {
    // The returned object must stay alive in a named variable, because the monitor is enabled
    // again when it is destroyed at the closing brace.
    const IScopeAction disabled = M::DisableUntilScopeExit();
    EXPECT_FALSE(M::Enabled());
    M::Start();
    M::AddObjectWithMainProperty(F.Soil.get(), F.Soil->Label());
    EXPECT_EQ(M::MonitoredObjectCount(), 0);
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(M::NestingCount(), 1);
    M::Stop();
  }
  EXPECT_TRUE(M::Enabled());
  M::Start();
  M::AddObject(F.Soil.get());
  EXPECT_EQ(M::MonitoredObjectCount(), 1);
}

TEST_F(MonitorTest, EachThreadHasItsOwnMonitor) {
  M::Start();
  M::Disable();
  M::AddObject(F.Soil.get());
  M::Enable();
  M::AddObject(F.Soil.get());
  int nesting = -1;
  int monitored = -1;
  bool enabled = false;
  std::thread worker([&] {
    nesting = M::NestingCount();
    monitored = M::MonitoredObjectCount();
    M::Disable();
    enabled = M::Enabled();
  });
  // The worker writes to local variables of this test, so they may be read only after the join.
  worker.join();
  EXPECT_EQ(nesting, 0);
  EXPECT_EQ(monitored, 0);
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(M::Enabled()) << "the worker's switch is its own";
  EXPECT_EQ(M::MonitoredObjectCount(), 1);
}

}  // namespace extra_property_suppliers_test
}  // namespace qvx
