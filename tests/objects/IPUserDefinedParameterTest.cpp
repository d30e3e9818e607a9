/*
 * Checks user-defined parameters in two forms: one that stores its number, and one whose
 * declaration supplies getter and setter closures. TParameterOwner declares both, and the closures
 * of Cohesion read and write the separate property Store on the same owner. The property tests
 * follow a write through limits or closures to its undo step and notification. The declaration
 * tests cover the multi-select declaration, which comes into being on request and takes part in
 * identity and assignment.
 */
#include "objects/IPUserDefinedParameter.h"

#include <gtest/gtest.h>

#include "runtime/Format.h"
#include "objects/QvxObjectManager.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx {
namespace ip_user_defined_parameter_test {

using observable_test::NotificationCounter;

// Declarations made by one expression each share their closure types.
std::unique_ptr<TIPUserDefinedParameter_DerivedExternalDeclaration> CohesionDeclaration(const std::string& AName) {
  // The closures capture nothing and find Store through the owner of the property they are given,
  // so one declaration can serve any owner that has a Store property.
  return std::make_unique<TIPUserDefinedParameter_DerivedExternalDeclaration>(
      AName, TQvxIntrinsicPropertyConfig{}, 0.0, 1e6, qtPressure,
      [](TIPDouble* p) { return p->Owner()->Property<TIPDouble>("Store")->GetValue(); },
      [](TIPDouble* p, double v) {
        // The setter has to refuse negative numbers itself: despite the declared minimum of 0, a
        // written -1.0 does arrive here. It throws before Store is touched, so a refused write
        // changes nothing.
        if (v < 0) throw EArgumentException("negative cohesion");
        p->Owner()->Property<TIPDouble>("Store")->SetValue(v);
      },
      "Cohesion", 6);
}

std::unique_ptr<TIPUserDefinedParameter_DerivedExternalDeclaration> OtherGetterDeclaration() {
  // Everything except the two closures equals CohesionDeclaration("Cohesion"), so a difference
  // found by IsIdentical can only come from them.
  return std::make_unique<TIPUserDefinedParameter_DerivedExternalDeclaration>(
      "Cohesion", TQvxIntrinsicPropertyConfig{}, 0.0, 1e6, qtPressure, [](TIPDouble*) { return 1.0; },
      [](TIPDouble*, double) {}, "Cohesion", 6);
}

// Gamma: a stored parameter; Cohesion: derived, kept in Store; Blind: derived
// without getter or setter.
class TParameterOwner : public TQvxObservableObject {
  QVX_METACLASS(TParameterOwner, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    // The inherited declarations are already in the list, so these follow them. The list takes
    // over ownership of each declaration passed as a unique pointer.
    list->Add(std::make_unique<TIPUserDefinedParameterDeclaration>("Gamma", TQvxIntrinsicPropertyConfig{}, 0.0, 100.0,
                                                                   qtPressure, "Unit weight", -1));
    // Store is what the closures of Cohesion look up by name and cast to TIPDouble. Changing its
    // name or class here breaks them at run time, not at compile time.
    list->Add("Store", &TIPDouble::StaticClassType(), {ipkNotPublished}, "");
    list->Add(CohesionDeclaration("Cohesion"));
    list->Add(std::make_unique<TIPUserDefinedParameter_DerivedExternalDeclaration>(
        "Blind", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength, nullptr, nullptr, "", -1));
    return list;
  }
  TIPUserDefinedParameter* Gamma() { return Property<TIPUserDefinedParameter>("Gamma"); }
  TIPUserDefinedParameter* Cohesion() { return Property<TIPUserDefinedParameter>("Cohesion"); }
  TIPUserDefinedParameter* Blind() { return Property<TIPUserDefinedParameter>("Blind"); }
};

struct IPUserDefinedParameterTest : ::testing::Test {
  TUniqueIDRegister ids;
  // The manager holds the address of ids, so ids is declared first and, as members go in reverse
  // order, destroyed last.
  TQvxObjectManager manager{&ids};
  NotificationCounter counter;
  QvxPtr<TParameterOwner> o;

  void SetUp() override {
    o = test::CreateOutsideUndo<TParameterOwner>(manager, "Clay");
    o->AttachObserver(&counter.Observer);
  }
  void TearDown() override {
    // The observer is a member of the fixture. It is detached while o still exists, because the
    // reset gives up the fixture's reference.
    o->DetachObserver(&counter.Observer);
    o.reset();
  }
};

TEST_F(IPUserDefinedParameterTest, AStoredParameterIsADoubleWithUnitOfItsOwnClass) {
  TIPUserDefinedParameter* gamma = o->Gamma();
  ASSERT_NE(gamma, nullptr);
  EXPECT_EQ(&gamma->ClassType(), &TIPUserDefinedParameter::StaticClassType());
  EXPECT_FALSE(gamma->IsDerived());
  EXPECT_EQ(gamma->QuantityType(), qtPressure);
  gamma->SetValue(250.0);  // clamped to the declared limits
  EXPECT_EQ(gamma->Value(), 100.0);
  // The step is named after the clamped number: 250 was written, 100 is the declared maximum, so
  // the name says 100.
  EXPECT_EQ(manager.GetUndoName(0), "Set Clay.Gamma to \"100\"");
  manager.Undo();
  EXPECT_EQ(gamma->Value(), 0.0);
}

TEST_F(IPUserDefinedParameterTest, ADerivedParameterReadsAndWritesThroughItsDeclarationAsOneUndoStep) {
  TIPUserDefinedParameter* cohesion = o->Cohesion();
  ASSERT_NE(cohesion, nullptr);
  EXPECT_TRUE(cohesion->IsDerived());
  // The derived form is a class of its own, but its static equivalent is the plain parameter
  // class.
  EXPECT_EQ(&cohesion->ClassType(), &TIPUserDefinedParameter_DerivedExternal::StaticClassType());
  EXPECT_EQ(TIPUserDefinedParameter_DerivedExternal::StaticClassType().GetStaticEquivalent(),
            &TIPUserDefinedParameter::StaticClassType());

  const int steps = manager.UndoCount();
  counter.Senders.clear();
  cohesion->SetValue(12.5);
  EXPECT_EQ(cohesion->Value(), 12.5);
  // The setter writes Store, itself a property with undo, yet the whole write must count as a
  // single step.
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  // The value in the program's number format (the user's decimal separator).
  EXPECT_EQ(manager.GetUndoName(0), "Set Clay.Cohesion to \"" + FloatToStr(12.5) + "\"");
  // At least one and not exactly one, since a write to Cohesion also changes Store on the same
  // observed owner.
  EXPECT_GE(counter.Count(), 1);
  manager.Undo();
  // The parameter keeps no number itself. It reads 0 again because the undo has put Store back.
  EXPECT_EQ(cohesion->Value(), 0.0);
}

TEST_F(IPUserDefinedParameterTest, WithoutGetterOrSetterReadsGiveZeroAndWritesStillRecordAndNotify) {
  TIPUserDefinedParameter* blind = o->Blind();
  EXPECT_EQ(blind->Value(), 0.0);
  const int steps = manager.UndoCount();
  counter.Senders.clear();
  blind->SetValue(3.0);
  // With no getter there is nothing to read back, so the value stays 0. The step is still recorded
  // and is named after the written number, 3.
  EXPECT_EQ(blind->Value(), 0.0);
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  EXPECT_EQ(manager.GetUndoName(0), "Set Clay.Blind to \"3\"");
  EXPECT_GE(counter.Count(), 1);
}

TEST_F(IPUserDefinedParameterTest, ASetterErrorReachesTheCallerWithTheSnapshotClosed) {
  EXPECT_THROW(o->Cohesion()->SetValue(-1.0), EArgumentException);
  // The next change is a step of its own: no snapshot was left open.
  const int steps = manager.UndoCount();
  // This write goes to another property on purpose: it shows that the failed one has left nothing
  // behind that would absorb later changes of the owner.
  o->Gamma()->SetValue(5.0);
  EXPECT_EQ(manager.UndoCount(), steps + 1);
  EXPECT_EQ(manager.GetUndoName(0), "Set Clay.Gamma to \"5\"");
}

TEST_F(IPUserDefinedParameterTest, APermanentlyReadOnlyOwnerRefusesDerivedWrites) {
  o->SetIsPermanentlyReadOnly(true);
  EXPECT_THROW(o->Cohesion()->SetValue(1.0), Exception);
  EXPECT_EQ(o->Cohesion()->Value(), 0.0);
}

TEST_F(IPUserDefinedParameterTest, TheMultiSelectDeclarationIsMadeOnceAndMakesPlainParametersCompatible) {
  // The cast relies on Cohesion being declared by CohesionDeclaration, which makes exactly this
  // declaration class.
  auto* declaration = static_cast<TIPUserDefinedParameter_DerivedExternalDeclaration*>(o->Cohesion()->Declaration());
  const TQvxIntrinsicPropertyDeclaration* multi = declaration->GetDeclarationForMultiSelect();
  // The second request must give the same pointer: the declaration is kept after the first
  // request.
  EXPECT_EQ(declaration->GetDeclarationForMultiSelect(), multi);
  EXPECT_EQ(&multi->ClassType(), &TIPUserDefinedParameterDeclaration::StaticClassType());
  EXPECT_EQ(multi->PropClass(), &TIPUserDefinedParameter::StaticClassType());
  const auto* plainDeclaration = static_cast<const TIPUserDefinedParameterDeclaration*>(multi);
  // Name, caption, quantity, maximum and digits are those of the derived declaration. Only the
  // closures have no counterpart in the plain class.
  EXPECT_EQ(plainDeclaration->OriginalName(), "Cohesion");
  EXPECT_EQ(plainDeclaration->Caption(), "Cohesion");
  EXPECT_EQ(plainDeclaration->QuantityType(), qtPressure);
  EXPECT_EQ(plainDeclaration->Max(), 1e6);
  EXPECT_EQ(plainDeclaration->NrAccurateDigits(), 6);

  // A plain parameter of the multi-select declaration stands for the derived one.
  manager.LockRevert();
  QvxPtr<TQvxIntrinsicProperty> plain =
      const_cast<TQvxIntrinsicPropertyDeclaration*>(multi)->CreateInstanceOfProperty(o.get());
  manager.UnlockRevert();
  EXPECT_TRUE(plain->IsOfCompatibleType(o->Cohesion()));
}

TEST_F(IPUserDefinedParameterTest, DeclarationsAreIdenticalWithTheSameClosuresAndMultiSelectDeclaration) {
  auto first = CohesionDeclaration("Cohesion");
  auto second = CohesionDeclaration("Cohesion");
  EXPECT_TRUE(first->IsIdentical(second.get()));
  // The temporary declaration lives until the end of the full expression, so its raw pointer is
  // valid during the call.
  EXPECT_FALSE(first->IsIdentical(OtherGetterDeclaration().get()));
  (void)first->GetDeclarationForMultiSelect();
  EXPECT_FALSE(first->IsIdentical(second.get()));  // one has a multi-select declaration, the other none

  // Assigning takes a copy of the source's multi-select declaration, or none.
  second->Assign(first.get());
  const TQvxIntrinsicPropertyDeclaration* copied = second->GetDeclarationForMultiSelect();
  // A different pointer with equal content shows a copy, so neither declaration depends on the
  // lifetime of the other.
  EXPECT_NE(copied, first->GetDeclarationForMultiSelect());
  EXPECT_TRUE(copied->IsIdentical(first->GetDeclarationForMultiSelect()));
  auto fresh = CohesionDeclaration("Cohesion");
  second->Assign(fresh.get());
  // fresh was never asked for its multi-select declaration and has none. Being identical to it
  // therefore proves that the assignment removed the copy second had before. Asking second for it
  // here would create a new one.
  EXPECT_TRUE(second->IsIdentical(fresh.get()));
  EXPECT_EQ(second->HasSetter(), true);

  // Another declaration class is refused.
  TIPUserDefinedParameterDeclaration plain("Cohesion", {}, 0.0, 0.0, qtPressure, "", -1);
  try {
    second->Assign(&plain);
    // FAIL records the failure and returns, it does not throw by default, so the catch block sees
    // the error of Assign.
    FAIL() << "a plain declaration cannot be assigned to a derived one";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot assign from a TIPUserDefinedParameterDeclaration to a "
                 "TIPUserDefinedParameter_DerivedExternalDeclaration");
  }
}

}  // namespace ip_user_defined_parameter_test
}  // namespace qvx
