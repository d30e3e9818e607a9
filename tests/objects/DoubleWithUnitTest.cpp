/*
 * Exercises numbers that carry a quantity type: the value stays in storage units, and a system of
 * units given by the caller converts it for presentation. TUnitsOwner publishes stored and
 * closure-backed variants, and its fixture watches writes through the manager's undo count and a
 * notification counter. Separate tests compare and duplicate the declarations without an object
 * manager. The last part covers the global registry of query functions, which are asked in
 * priority order until one finds a system of units; its state outlives a test, so it is rebuilt
 * around each one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "objects/ObjectAccessorSystemOfUnitsHelper.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace double_with_unit_test {

using observable_test::NotificationCounter;

// Stress: a pressure limited to 0..1e9 in storage units; Plain: a plain double
// declaration made with the double-with-unit class; Computed: a derived length
// kept in the owner's FComputed; Fixed: derived without setter; Units: the
// owner's system of units through a getter; Stored: a stored system-of-units reference.
class TUnitsOwner : public TQvxObservableObject {
  QVX_METACLASS(TUnitsOwner, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Stress", TQvxIntrinsicPropertyConfig{}, 0.0, 1e9,
                                                             qtPressure, "Stress", 6));
    // The property class can carry a unit but this declaration has no quantity to give it, so the
    // property falls back to qtDummy. Limits of 0.0 and 0.0 mean no limits: 2500 is stored
    // unchanged below.
    list->Add(std::make_unique<TIPDoubleDeclaration>("Plain", &TIPDoubleWithUnit::StaticClassType(),
                                                     TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, "", -1));
    // The closures cast the owner without a check, so this declaration works only for properties
    // owned by a TUnitsOwner.
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "Computed", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength,
        [](TIPDouble* p) { return static_cast<TUnitsOwner*>(p->Owner())->FComputed; },
        [](TIPDouble* p, double v) { static_cast<TUnitsOwner*>(p->Owner())->FComputed = v; }, "Computed", -1));
    // The short constructor leaves out limits and quantity, giving 0.0, 0.0 and qtDummy.
    list->Add(std::make_unique<TIPDoubleWithUnit_DerivedExternalDeclaration>(
        "Fixed", TQvxIntrinsicPropertyConfig{}, [](TIPDouble*) { return 7.0; }, nullptr, "Fixed"));
    list->Add(std::make_unique<TIPSystemOfUnits_DerivedExternalDeclaration>(
        "Units", TQvxIntrinsicPropertyConfig{},
        [](TIPSystemOfUnits* p) { return static_cast<TUnitsOwner*>(p->Owner())->FUnits; }, "Units"));
    list->Add("Stored", &TIPSystemOfUnits::StaticClassType(), {}, "");
    return list;
  }

  TIPDoubleWithUnit* Stress() { return Property<TIPDoubleWithUnit>("Stress"); }
  TIPDoubleWithUnit* Computed() { return Property<TIPDoubleWithUnit>("Computed"); }

  double FComputed = 0.0;
  // Borrowed, not owned. While it is null, the Units property answers null as well.
  TSystemOfUnits* FUnits = nullptr;
};

struct DoubleWithUnitTest : ::testing::Test {
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  NotificationCounter counter;
  QvxPtr<TUnitsOwner> o;

  void SetUp() override {
    o = test::CreateOutsideUndo<TUnitsOwner>(manager, "Soil");
    // Attached after creation, so the counter does not see what happens while the object is being
    // made.
    o->AttachObserver(&counter.Observer);
  }
  void TearDown() override {
    // Detaching needs a living object, so it comes before the pointer is released.
    o->DetachObserver(&counter.Observer);
    o.reset();
  }
};

TEST_F(DoubleWithUnitTest, ValuesStayInStorageUnitsAndConvertForPresentation) {
  TSystemOfUnits units;
  // A pressure is a force per area, so it follows the units of force and length: 1000 in storage
  // units is shown as 1 with kN and the length unit unchanged.
  units.Force->SetPresentationUnit("kN");
  TIPDoubleWithUnit* stress = o->Stress();
  stress->SetValue(1000.0);
  EXPECT_EQ(stress->QuantityType(), qtPressure);
  EXPECT_EQ(stress->GetPresentationValue(&units), 1.0);
  // Without a system of units the storage value is returned as it is.
  EXPECT_EQ(stress->GetPresentationValue(nullptr), 1000.0);
  // Changing the units never changes the stored value.
  units.Length->SetPresentationUnit("mm");
  EXPECT_EQ(stress->Value(), 1000.0);
  // With kN and mm the value 1 is divided by the 1e6 square millimetres in a square metre, giving
  // 1e-6. The tolerance absorbs floating-point rounding in the conversion.
  EXPECT_NEAR(stress->GetPresentationValue(&units), 1e-6, 1e-18);
  // Limits are in storage units and clamp silently; a write is an undo step.
  stress->SetValue(2e9);
  EXPECT_EQ(stress->Value(), 1e9);
  // Index 0 is the latest step. Its name shows the clamped 1e9 and not the 2e9 that was passed in.
  EXPECT_EQ(manager.GetUndoName(0), "Set Soil.Stress to \"1000000000\"");
  EXPECT_EQ(stress->ClassType().GetObjectTypeName(), "NumberWithUnit");
  EXPECT_EQ(stress->NrAccurateDigits(), 6);
}

TEST_F(DoubleWithUnitTest, APlainDoubleDeclarationGivesNoQuantity) {
  auto* plain = o->Property<TIPDoubleWithUnit>("Plain");
  ASSERT_NE(plain, nullptr);
  plain->SetValue(2500.0);
  EXPECT_EQ(plain->QuantityType(), qtDummy);
  TSystemOfUnits units;
  units.Force->SetPresentationUnit("kN");
  // The force unit would scale a pressure by 1000, but qtDummy takes no part in conversion, so the
  // value comes back unchanged.
  EXPECT_EQ(plain->GetPresentationValue(&units), 2500.0);
}

TEST_F(DoubleWithUnitTest, DerivedWritesAlwaysRecordAnUndoStepAndNotify) {
  TIPDoubleWithUnit* computed = o->Computed();
  EXPECT_TRUE(computed->IsDerived());
  EXPECT_EQ(computed->QuantityType(), qtLength);
  computed->SetValue(4.0);
  EXPECT_EQ(o->FComputed, 4.0);
  EXPECT_EQ(computed->Value(), 4.0);
  // Both baselines are taken after the first write, so the next one repeats a value that is
  // already in place.
  const int steps = manager.UndoCount();
  const int notes = counter.Count();
  computed->SetValue(4.0);  // the same value
  // Equal values are not filtered out for derived properties: writing 4 over 4 still costs one
  // undo step and one notification.
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  EXPECT_EQ(manager.GetUndoName(0), "Set Soil.Computed to \"4\"");
  EXPECT_EQ(counter.Count(), notes + 1);

  auto* fixed = o->Property<TIPDoubleWithUnit>("Fixed");
  fixed->SetValue(3.0);  // no setter: recorded and notified, the getter's answer stays
  EXPECT_EQ(manager.UndoCount(), steps + 2);
  EXPECT_EQ(counter.Count(), notes + 2);
  EXPECT_EQ(fixed->Value(), 7.0);
  EXPECT_EQ(fixed->QuantityType(), qtDummy);

  TVarRec saved;
  ASSERT_TRUE(fixed->SaveValue(saved));
  // Saving asks the getter, so the result is 7 and the refused 3 leaves no trace in the stored
  // form.
  EXPECT_EQ(saved.VExtended(), 7.0);
}

TEST_F(DoubleWithUnitTest, ASetterErrorStillEndsTheOwnersSnapshot) {
  TIPDoubleWithUnit_DerivedExternalDeclaration failing(
      "Failing", {}, [](TIPDouble*) { return 0.0; }, [](TIPDouble*, double) { throw Exception("refused"); }, "");
  // Made directly with o as its owner, without being in the owner's list. The declaration is
  // declared first because the property refers to it for its whole life.
  auto property = TIPDoubleWithUnit_DerivedExternal::Create(o.get(), &failing);
  EXPECT_THROW(property->SetValue(1.0), Exception);
  // A later snapshot is a step of its own, so the failed one was closed.
  const int steps = manager.UndoCount();
  // Had the exception left the earlier snapshot open, this write would become part of it and the
  // count would not rise.
  o->Stress()->SetValue(5.0);
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  // Without an owner the write is refused plainly.
  auto orphan = TIPDoubleWithUnit_DerivedExternal::Create(nullptr, &failing);
  EXPECT_THROW(orphan->SetValue(1.0), Exception);
}

TEST_F(DoubleWithUnitTest, SystemOfUnitsProperties) {
  TSystemOfUnits units;
  o->FUnits = &units;
  auto* derived = o->Property<TIPSystemOfUnits>("Units");
  auto* stored = o->Property<TIPSystemOfUnits>("Stored");
  ASSERT_NE(derived, nullptr);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(derived->Value(), &units);
  EXPECT_EQ(stored->Value(), nullptr);
  const int notes = counter.Count();
  stored->SetValue(&units);  // stores the reference only
  // Unlike the doubles above, storing a system-of-units reference sends no notification.
  EXPECT_EQ(counter.Count(), notes);
  // Compares what the two properties answer, here the same pointer, although one stores it and the
  // other gets it from the owner.
  EXPECT_TRUE(stored->HasSameValueAs(derived));
  derived->SetValue(nullptr);  // the derived form never reads what it stores
  // The getter still reads FUnits, so the null written above has no visible effect.
  EXPECT_EQ(derived->Value(), &units);
  EXPECT_TRUE(derived->IsDerived());
  EXPECT_FALSE(stored->IsDerived());
  EXPECT_EQ(stored->ClassType().GetObjectTypeName(), "Property");
}

TEST(DoubleWithUnitDeclarationTest, DeclarationsCompareAndDuplicate) {
  TIPDoubleWithUnitDeclaration pressure("P", {}, 0.0, 10.0, qtPressure, "c", 5);
  TIPDoubleWithUnitDeclaration length("P", {}, 0.0, 10.0, qtLength, "c", 5);
  TIPDoubleWithUnitDeclaration pressure2("Q", {}, 0.0, 10.0, qtPressure, "c", 5);
  // The two differ in quantity alone, which is enough to make them different.
  EXPECT_FALSE(pressure.IsIdentical(&length));
  // The names "P" and "Q" differ but the declarations are still identical: the name is no part of
  // the comparison.
  EXPECT_TRUE(pressure.IsIdentical(&pressure2));
  auto copy = length.CreateDuplicate();
  EXPECT_EQ(copy->ClassName(), "TIPDoubleWithUnitDeclaration");
  // Duplicating through the base interface must keep the exact class, or the quantity would be
  // lost.
  EXPECT_EQ(static_cast<TIPDoubleWithUnitDeclaration*>(copy.get())->QuantityType(), qtLength);
  EXPECT_EQ(pressure.PropClass(), &TIPDoubleWithUnit::StaticClassType());
  EXPECT_EQ(TIPDoubleWithUnitDeclaration::StaticClassType().GetObjectTypeName(), "DeclarationDoubleWithUnit");
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("NumberWithUnit"), &TIPDoubleWithUnit::StaticClassType());
  EXPECT_EQ(TQvxIntrinsicPropertyDeclarationClassRegistry::GetClassByTypeName("DeclarationDoubleWithUnit"),
            &TIPDoubleWithUnitDeclaration::StaticClassType());
  // The derived class leads back to its stored kind, while a stored kind, as in the last check, is
  // its own equivalent.
  EXPECT_EQ(TIPDoubleWithUnit_DerivedExternal::StaticClassType().GetStaticEquivalent(),
            &TIPDoubleWithUnit::StaticClassType());
  EXPECT_EQ(TIPSystemOfUnits_DerivedExternal::StaticClassType().GetStaticEquivalent(),
            &TIPSystemOfUnits::StaticClassType());
  EXPECT_EQ(TIPDoubleWithUnit::StaticClassType().GetStaticEquivalent(), &TIPDoubleWithUnit::StaticClassType());
}

TEST(DoubleWithUnitDeclarationTest, DerivedDeclarationsShareClosuresAndMultiSelectDeclaration) {
  // Kept in a variable so that several declarations can hold closures from one lambda expression;
  // identity depends on that.
  const TGetIPDoubleValue getter = [](TIPDouble*) { return 1.0; };
  TIPDoubleWithUnit_DerivedExternalDeclaration a("A", {}, 1.0, 2.0, qtForce, getter, nullptr, "caption", -1);
  EXPECT_EQ(a.PropClass(), &TIPDoubleWithUnit_DerivedExternal::StaticClassType());
  EXPECT_FALSE(a.HasSetter());
  EXPECT_EQ(a.GetValue(nullptr), 1.0);
  const auto* multi = dynamic_cast<const TIPDoubleWithUnitDeclaration*>(a.GetDeclarationForMultiSelect());
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(a.GetDeclarationForMultiSelect(), multi);  // made once
  EXPECT_EQ(multi->ClassName(), "TIPDoubleWithUnitDeclaration");
  EXPECT_EQ(multi->PropClass(), &TIPDoubleWithUnit::StaticClassType());
  // The digits were passed as -1, which means not specified, and come out as 4.
  EXPECT_EQ(multi->NrAccurateDigits(), 4);
  EXPECT_EQ(multi->QuantityType(), qtForce);
  EXPECT_EQ(multi->Max(), 2.0);
  EXPECT_EQ(multi->Caption(), "caption");

  auto copy = a.CreateDuplicate();
  auto* b = static_cast<TIPDoubleWithUnit_DerivedExternalDeclaration*>(copy.get());
  EXPECT_EQ(b->GetValue(nullptr), 1.0);
  // The source had already made its multi-select declaration, so the copy received a duplicate.
  // These two pointers are part of the comparison, which is why the declarations are no longer
  // identical.
  EXPECT_NE(b->GetDeclarationForMultiSelect(), multi);  // a duplicate of its own
  EXPECT_FALSE(a.IsIdentical(b));                       // other multi-select declaration object
  TIPDoubleWithUnit_DerivedExternalDeclaration c("C", {}, 1.0, 2.0, qtForce, getter, nullptr, "caption", -1);
  TIPDoubleWithUnit_DerivedExternalDeclaration d("D", {}, 1.0, 2.0, qtForce, getter, nullptr, "caption", -1);
  // Neither c nor d has made a multi-select declaration yet, so only their other settings count.
  // This check has to come before the request on c further down.
  EXPECT_TRUE(c.IsIdentical(&d));
  TIPDoubleWithUnit_DerivedExternalDeclaration e(
      "E", {}, 1.0, 2.0, qtForce, [](TIPDouble*) { return 2.0; }, nullptr, "caption", -1);
  // The lambda in e has the same signature but is a different expression, hence another closure
  // type.
  EXPECT_FALSE(c.IsIdentical(&e));
  TIPDoubleWithUnit_DerivedExternalDeclaration shortForm("S", {}, getter, nullptr, "");
  EXPECT_EQ(shortForm.QuantityType(), qtDummy);
  EXPECT_EQ(shortForm.Min(), 0.0);
  EXPECT_EQ(shortForm.Max(), 0.0);

  // Assigning from a source that has made no multi-select declaration keeps
  // this one's; from one that has, takes a duplicate of it.
  const TQvxIntrinsicPropertyDeclaration* own = c.GetDeclarationForMultiSelect();
  // The source d has none, so the one made by c survives. The next assignment, from a, replaces it
  // with a copy of the one a has made.
  c.Assign(&d);
  EXPECT_EQ(c.GetDeclarationForMultiSelect(), own);
  c.Assign(&a);
  EXPECT_NE(c.GetDeclarationForMultiSelect(), own);
  EXPECT_TRUE(c.GetDeclarationForMultiSelect()->IsIdentical(multi));
}

class TComputedArea : public TIPDoubleWithUnitDerived {
  QVX_METACLASS(TComputedArea, TIPDoubleWithUnitDerived)

public:
  // The value is computed from the side on each read: side 2 gives 4, and writing 9 stores the
  // root 3.
  double GetDerivedValue() const override { return FSide * FSide; }
  void SetDerivedValue(double AValue) override { FSide = std::sqrt(AValue); }
  double FSide = 2.0;
};

TEST_F(DoubleWithUnitTest, DerivedBaseComputesAndIgnoresAssignment) {
  TIPDoubleWithUnitDeclaration declaration("Area", {}, 0.0, 0.0, qtArea, "", -1);
  auto area = TComputedArea::Create(o.get(), &declaration);
  EXPECT_EQ(area->Value(), 4.0);
  area->SetValue(9.0);
  EXPECT_EQ(area->FSide, 3.0);
  EXPECT_EQ(TComputedArea::StaticClassType().GetStaticEquivalent(), &TIPDoubleWithUnit::StaticClassType());
  auto source = TIPDoubleWithUnit::Create(o.get(), &declaration);
  source->SetValue(100.0);
  // If the 100 were carried over, the side would become 10; it stays 3.
  area->Assign(source.get());  // a derived value is not assigned
  EXPECT_EQ(area->FSide, 3.0);
  TIPDoubleWithUnitDeclaration other("Bare", {}, 0.0, 0.0, qtArea, "", -1);
  // The base class can be created without overrides. The missing computation shows only when the
  // value is read.
  auto bare = TIPDoubleWithUnitDerived::Create(o.get(), &other);
  EXPECT_THROW(bare->Value(), EAbstractError);
}

// ---------------------------------------------------------------------------
// Query functions

struct QueryFunctionsTest : ::testing::Test {
  // The registry is shared by the whole process, so entries left by other code would shift the
  // identifiers and answers expected here. Finalizing and initializing again gives an empty one.
  void SetUp() override {
    FinalizeSystemOfUnitsQueryFunctionsRegistry();
    InitializeSystemOfUnitsQueryFunctionsRegistry();
  }
  void TearDown() override {
    // The registered closures capture the fixture and return the addresses of its members, so they
    // have to be dropped before the fixture is destroyed.
    FinalizeSystemOfUnitsQueryFunctionsRegistry();
    InitializeSystemOfUnitsQueryFunctionsRegistry();
  }
  // Two distinct objects whose addresses tell which query function answered.
  TSystemOfUnits A;
  TSystemOfUnits C;
};

TEST_F(QueryFunctionsTest, PriorityIdentifiersAndLookup) {
  using R = TSystemOfUnitsQueryFunctionsRegistry;
  EXPECT_EQ(R::GetUnsafeSystemOfUnits(nullptr), nullptr);
  // The message is checked inside and the exception thrown on, so that the outer macro can confirm
  // its type and fail if nothing was thrown.
  EXPECT_THROW(
      {
        try {
          R::GetSystemOfUnits(nullptr);
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(), "No system of units was found.");
          throw;
        }
      },
      Exception);
  TObject context;
  // Lowest priority goes to the end and takes the last identifier plus one, highest goes to the
  // front and takes the first minus one. After three calls the order is -1, 0, 1.
  const int a = R::AddQueryFunctionWithLowestPriority([this](TObject*) { return &A; });
  // B has nothing for `context` and C's system for any other.
  const int b = R::AddQueryFunctionWithHighestPriority(
      [this, &context](TObject* AContext) { return AContext == &context ? nullptr : &C; });
  const int c = R::AddQueryFunctionWithLowestPriority([this](TObject*) { return &C; });
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, 1);
  // A null answer means "ask the next one", not "there is none": the first function declines this
  // context and the second supplies A.
  EXPECT_EQ(R::GetSystemOfUnits(&context), &A);  // B has none, A is next
  EXPECT_EQ(R::GetSystemOfUnits(nullptr), &C);   // B answers first
  R::RemoveQueryFunction(a);
  // With the middle entry gone, the search passes from the declining first function straight to
  // the last.
  EXPECT_EQ(R::GetSystemOfUnits(&context), &C);
  R::RemoveQueryFunction(42);  // unknown: nothing
  EXPECT_EQ(R::Count(), 2);
  // The default system is found through the same registry, so it follows the function with the
  // highest priority.
  EXPECT_EQ(TObjectAccessorSystemOfUnitsHelper::GetDefaultOASystemOfUnits(), &C);
  // The identifier of a removed last entry is handed out again.
  R::RemoveQueryFunction(c);
  // Only the entry with identifier -1 is left, so the last identifier plus one is 0. A caller must
  // not use an identifier again after removing its entry.
  EXPECT_EQ(R::AddQueryFunctionWithLowestPriority([this](TObject*) { return &A; }), 0);
}

TEST_F(QueryFunctionsTest, RegistrationsRemoveTheirOwnEntry) {
  using R = TSystemOfUnitsQueryFunctionsRegistry;
  {
    TSystemOfUnitsQueryFunctionRegistration low([this](TObject*) { return &A; },
                                                TSystemOfUnitsQueryFunctionRegistration::TPriority::Lowest);
    TSystemOfUnitsQueryFunctionRegistration high([this](TObject*) { return &C; },
                                                 TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest);
    EXPECT_EQ(R::GetSystemOfUnits(nullptr), &C);
    // Moving transfers the responsibility for the entry without registering again: the count stays
    // 2 and the source no longer removes anything when it is destroyed.
    TSystemOfUnitsQueryFunctionRegistration moved = std::move(high);
    EXPECT_FALSE(high.Registered());
    EXPECT_EQ(R::Count(), 2);
    // An early removal brings the lower-priority entry back into use, and the destructor then has
    // nothing left to remove for this object.
    moved.Remove();
    EXPECT_EQ(R::GetSystemOfUnits(nullptr), &A);
  }
  // Both entries are gone once the block ends, one through Remove and one through the destructor.
  EXPECT_EQ(R::Count(), 0);
  // An exception of a query function passes through the lookup.
  TSystemOfUnitsQueryFunctionRegistration failing([](TObject*) -> TSystemOfUnits* { throw Exception("no project"); },
                                                  TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest);
  // Even the variant that returns null when nothing is found lets this exception out, so its
  // callers cannot assume that it does not throw.
  EXPECT_THROW(R::GetUnsafeSystemOfUnits(nullptr), Exception);
}

}  // namespace double_with_unit_test
}  // namespace qvx
