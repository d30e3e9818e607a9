/*
 * Exercises a classic material object from creation to copying: its properties, its parameters,
 * the units they are stored in, undo, validation and the update cycle. Most cases start from a
 * fresh test material owned by the fixture, change it through the public setters and read it back
 * in both presentation and standard units. The material's Triggers list is the main witness of
 * control flow: each entry is the kind that started an update cycle, so its length and last entry
 * show how many cycles ran and why. The closing cases need no fixture and cover the declaration
 * list, the class objects and the global configure hook.
 */
#include "materials/classic/QvxMaterials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsStructural.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace qvx_materials_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One call of the validation callback, kept so that a test can check it after Validate has
// returned. The callback's fifth argument, a string, is dropped.
struct Finding {
  TValidateEventType Type;
  std::string Text;
  TMatPropKind Kind;
  std::int32_t Indexer;
};

// Records findings and answers AContinue.
TValidateEventFunc Recorder(std::vector<Finding>& AFindings, bool AContinue) {
  // AFindings is captured by reference and AContinue by value, so the caller's vector has to
  // outlive the returned function. The answer is the same for every finding, whatever its type.
  return [&AFindings, AContinue](TValidateEventType AType, const std::string& AText, TMatPropKind AKind,
                                 std::int32_t AIndexer, const std::string&) {
    AFindings.push_back({AType, AText, AKind, AIndexer});
    return AContinue;
  };
}

// GoogleTest builds a new fixture object for each test, so no material or undo history carries
// over from one test to the next. The members' order matters: manager takes the address of ids,
// and material is made with manager. Destruction runs the other way round, so the material's
// pointer goes first and ids last.
class ClassicMaterialTest : public ::testing::Test {
protected:
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  QvxPtr<TTestClassicMaterial> material = MakeTestClassicMaterial(&manager);
};

TEST_F(ClassicMaterialTest, NewMaterialHasItsPropertiesAndRanOneInitialCycle) {
  EXPECT_EQ(material->GetIdentification(), "<NoName>");
  EXPECT_EQ(material->GetColor(), 0);  // a class outside the palettes: black
  ASSERT_NE(material->GetIntrinsicPropertyByName("MaterialNumber"), nullptr);
  EXPECT_TRUE(material->GetIntrinsicPropertyByName("MaterialNumber")->ReadOnly());
  TQvxIntrinsicProperty* comments = material->GetIntrinsicPropertyByName("Comments");
  ASSERT_NE(comments, nullptr);
  EXPECT_TRUE(comments->GetIsAdvanced());
  EXPECT_TRUE(comments->IsPublished());
  // Creation itself accounts for the single ppInitialize entry. Tests that count cycles therefore
  // either take the size of Triggers first and compare against it, or clear the list.
  EXPECT_EQ(material->Triggers, std::vector<TMatPropKind>{ppInitialize});
  EXPECT_FALSE(material->SuspendUpdatingParameters());
  EXPECT_TRUE(material->Validate(nullptr));
  EXPECT_EQ(material->GetCaption(), "<NoName>");
  EXPECT_EQ(material->GetObjectTypeName(TTestClassicMaterial::StaticClassType()), "TestMat");
}

TEST_F(ClassicMaterialTest, ParametersArePublishedByKindAndName) {
  TQvxIntrinsicProperty* property = material->GetIntrinsicPropertyByEnum(ppERef);
  // dynamic_cast gives null both for a missing property and for one of another class, so this one
  // assertion covers the two cases and makes the static_cast below valid.
  ASSERT_NE(dynamic_cast<TIPMatParameter*>(property), nullptr);
  EXPECT_EQ(property->GetName(), "Eref");
  EXPECT_EQ(static_cast<TIPMatParameter*>(property)->GetParameter(), material->GetParameter(ppERef));
  EXPECT_TRUE(property->GetIsAdvanced());
  // The second ppPhi is published under its indexed name.
  TMatParameter* phi2 = material->GetParameterWithID(ppPhi, 2);
  ASSERT_NE(phi2, nullptr);
  EXPECT_EQ(phi2->GetDescription(), "phi2");
  EXPECT_EQ(phi2->GetExtendedDescription(), "φ (phi) 2");
  EXPECT_EQ(static_cast<TIPMatParameter*>(material->GetIntrinsicPropertyByName("phi2"))->GetParameter(), phi2);
  // A parameter's name reads material name, full stop, description without indexer.
  EXPECT_EQ(phi2->GetName(), material->Name() + ".phi");
  // The property saves the presentation value.
  material->SetParameterValue(ppERef, 1234.5);
  // The value is saved through the property as a variant and not through the material, which shows
  // that the property reads the parameter's current value, 1234.5, and not one taken when the
  // property was made.
  TVarRec value;
  ASSERT_TRUE(property->SaveValue(value));
  EXPECT_DOUBLE_EQ(value.VExtended(), 1234.5);
  // Absent kinds.
  EXPECT_EQ(material->GetParameter(ppCc), nullptr);
  // An absent kind reads as 0.0 without an error, so the value alone can't tell a missing
  // parameter from one that is zero. Code that needs the difference has to test GetParameter for
  // null.
  EXPECT_EQ(material->GetParameterValue(ppCc), 0.0);
  EXPECT_EQ(material->GetIntrinsicPropertyByEnum(ppCc), nullptr);
  EXPECT_EQ(material->GetSoilModel(), 0);
}

// A parameter property accepts a parameter of a different material without throwing, but then
// reports none and counts as empty. Setting the material's own parameter again restores it, so the
// refusal leaves no lasting state behind.
TEST_F(ClassicMaterialTest, ParameterPropertyOfAnotherMaterialReadsAsNone) {
  QvxPtr<TTestClassicMaterial> other = MakeTestClassicMaterial(&manager);
  auto* property = dynamic_cast<TIPMatParameter*>(material->GetIntrinsicPropertyByEnum(ppERef));
  ASSERT_NE(property, nullptr);
  property->SetValue(other->GetParameter(ppERef));
  EXPECT_EQ(property->GetParameter(), nullptr);
  EXPECT_TRUE(property->IsEmpty());
  property->SetValue(material->GetParameter(ppERef));
  EXPECT_EQ(property->GetParameter(), material->GetParameter(ppERef));
}

// The second ppPhi is set before the first on purpose: if the call without an indexer wrote to
// both, the 40 would be overwritten by 20 and the second check would fail. An indexer that matches
// no parameter, here 3, reads as 0.0 like an absent kind.
TEST_F(ClassicMaterialTest, FirstParameterOfAKindAnswersUnlessTheIndexerIsGiven) {
  material->SetParameterWithIdValue(ppPhi, 2, 40.0);
  material->SetParameterValue(ppPhi, 20.0);
  EXPECT_NEAR(material->GetParameterValue(ppPhi), 20.0, 1e-9);
  EXPECT_NEAR(material->GetParameterWithIdValue(ppPhi, 2), 40.0, 1e-9);
  EXPECT_EQ(material->GetParameterWithIdValue(ppPhi, 3), 0.0);
}

TEST_F(ClassicMaterialTest, BlankIdentificationFailsValidation) {
  // Three spaces, not an empty text, so the check has to look past white space. The recorder
  // answers true, and Validate still returns false, because an error can't be waved through by the
  // callback.
  material->SetIdentification("   ");
  std::vector<Finding> findings;
  EXPECT_FALSE(material->Validate(Recorder(findings, true)));
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].Type, veError);
  EXPECT_EQ(findings[0].Text, "Please enter a model name.");
  EXPECT_EQ(findings[0].Kind, ppMaterialName);
  EXPECT_EQ(findings[0].Indexer, kNoIndexer);
  // Without a function every check runs and the result tells.
  EXPECT_FALSE(material->Validate(nullptr));
}

// The answer decides whether reporting goes on, and the type and the answer together decide the
// result. A warning answered with true leaves the result true. An error makes it false even when
// the answer is true, although later checks still run. An answer of false ends the reporting and
// makes the result false for both types.
TEST(ReportValidationIssue, ResultAndStopFollowTheTypeAndTheAnswer) {
  struct Case {
    TValidateEventType Type;
    bool Answer;
    bool ExpectedResult;
  };
  for (const Case& c : {Case{veWarning, true, true}, Case{veWarning, false, false}, Case{veError, true, false},
                        Case{veError, false, false}}) {
    std::vector<Finding> findings;
    // Both flags are passed through the successive calls and carry the state between them. With
    // the answer false, the first call clears goOn, so the second call must not reach the recorder
    // and findings stays at one entry. With true, both are recorded, and the later accepted
    // warning must not turn a false result back to true.
    bool goOn = true;
    bool result = true;
    ReportValidationIssue(true, c.Type, "first", Recorder(findings, c.Answer), ppNu, goOn, result);
    ReportValidationIssue(true, veWarning, "second", Recorder(findings, c.Answer), ppNu, goOn, result);
    EXPECT_EQ(findings.size(), c.Answer ? 2u : 1u) << "a stop ends the reporting";
    EXPECT_EQ(goOn, c.Answer);
    EXPECT_EQ(result, c.ExpectedResult);
  }
  // A condition that does not hold reports nothing.
  std::vector<Finding> findings;
  bool goOn = true;
  bool result = true;
  ReportValidationIssue(false, veError, "x", Recorder(findings, true), ppNu, goOn, result);
  EXPECT_TRUE(findings.empty());
  EXPECT_TRUE(result);
}

TEST_F(ClassicMaterialTest, SettingTheSameValueOpensNoUndoStepAndRunsNoCycle) {
  // This first call makes 100 the stored value, and the counts are taken only after it. The
  // repeated 100 must then leave both counts alone, while 200 adds exactly one undo step.
  material->SetParameterValue(ppERef, 100.0);
  const int undoCount = manager.UndoCount();
  const std::size_t cycles = material->Triggers.size();
  material->SetParameterValue(ppERef, 100.0);
  EXPECT_EQ(manager.UndoCount(), undoCount);
  EXPECT_EQ(material->Triggers.size(), cycles);

  material->SetParameterValue(ppERef, 200.0);
  EXPECT_EQ(manager.UndoCount(), undoCount + 1);
  // rfind with position 0 can match only at the start, so this is a prefix test and leaves
  // whatever follows the value open. The material name appears twice because the parameter's own
  // name already begins with it: for a material named M the text starts with Set M.M.Eref to
  // "200". Index 0 is the newest step, since the one before it set 100.
  EXPECT_EQ(manager.GetUndoName(0).rfind("Set " + material->Name() + "." + material->Name() + ".Eref to \"200\"", 0),
            0u)
      << manager.GetUndoName(0);
  EXPECT_EQ(material->Triggers.back(), ppERef);
}

// NaN compares unequal to itself, so a test for an unchanged value never finds it unchanged.
// Setting NaN over NaN therefore runs the update cycle again, unlike the repeated 100 in the test
// above.
TEST_F(ClassicMaterialTest, NaNAlwaysApplies) {
  material->SetParameterValue(ppERef, kNaN);
  const std::size_t cycles = material->Triggers.size();
  material->SetParameterValue(ppERef, kNaN);
  EXPECT_GT(material->Triggers.size(), cycles);
  EXPECT_TRUE(std::isnan(material->GetParameterValue(ppERef)));
}

// Values outside the range are moved to the nearest bound and not refused: with bounds 0.01 and
// 1.0, 0.0 is stored as 0.01 and 5.0 as 1.0. No exception is raised, so a caller who needs the
// stored value has to read it back.
TEST_F(ClassicMaterialTest, StoredValuesKeepToTheKindsRange) {
  material->SetParameterValue(ppRInter, 0.0);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppRInter), 0.01);
  material->SetParameterValue(ppRInter, 5.0);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppRInter), 1.0);
  // A row whose bounds are both 0 has no range.
  material->SetParameterValue(ppConsiderGapClosure, -12345.0);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppConsiderGapClosure), -12345.0);
  // The limit holders show the kind's bounds.
  EXPECT_DOUBLE_EQ(material->GetParameter(ppRInter)->MinValue()->GetPresentationValue(), 0.01);
  EXPECT_DOUBLE_EQ(material->GetParameter(ppRInter)->MaxValue()->GetPresentationValue(), 1.0);
  // Each parameter has holders of its own, made once.
  TMatValue* min = material->GetParameter(ppRInter)->MinValue();
  EXPECT_EQ(material->GetParameter(ppRInter)->MinValue(), min);
  EXPECT_NE(material->GetParameter(ppERef)->MinValue(), min);
  EXPECT_EQ(min->Parameter(), material->GetParameter(ppRInter));
}

TEST_F(ClassicMaterialTest, AnIndexInTheArrayBeyondTheStoredRangeIsRefused) {
  TMatParameter* parameter = material->GetParameter(ppRInter);
  const std::int32_t index = parameter->IndexInArray();
  // One step above the upper limit, a negative index and a far larger one. The second check in the
  // loop proves that the range is tested before anything is written, so a refused index leaves the
  // old one in place.
  for (std::int32_t bad : {kMaxParameterIndex + 1, -2, 70000}) {
    EXPECT_THROW(parameter->SetIndexInArray(bad), EArgumentOutOfRangeException) << bad;
    EXPECT_EQ(parameter->IndexInArray(), index) << bad;
  }
  // The limit itself is allowed. The original index is put back afterwards, because it is what
  // ties the parameter to its position when arrays are loaded and saved.
  parameter->SetIndexInArray(kMaxParameterIndex);
  EXPECT_EQ(parameter->IndexInArray(), kMaxParameterIndex);
  parameter->SetIndexInArray(index);
}

// 30 degrees is stored as sin 30 = 0.5, and reading takes the arcsine. The arcsine returns at most
// 90 degrees, so larger angles come back mirrored: 120 has the sine 0.866, which reads as 60.
// Setting and reading an angle is a true round trip only between -90 and 90.
TEST_F(ClassicMaterialTest, AnglesAreStoredAsTheirSine) {
  material->SetParameterValue(ppPhi, 30.0);
  EXPECT_NEAR(material->GetParameter(ppPhi)->Value()->GetValueInStandardUnits(), 0.5, 1e-15);
  EXPECT_NEAR(material->GetParameterValue(ppPhi), 30.0, 1e-12);
  material->SetParameterValue(ppPsi, 120.0);
  EXPECT_NEAR(material->GetParameterValue(ppPsi), 60.0, 1e-12);
}

TEST_F(ClassicMaterialTest, VoidRatioIsStoredAsPorosity) {
  material->SetParameterValue(ppEinit, 1.0);
  EXPECT_DOUBLE_EQ(material->GetParameter(ppEinit)->Value()->GetValueInStandardUnits(), 0.5);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppEinit), 1.0);
  material->GetParameter(ppEinit)->Value()->SetValueInStandardUnits(1.0);
  EXPECT_EQ(material->GetParameterValue(ppEinit), std::numeric_limits<double>::infinity());
  // A void ratio of -1 stores a finite porosity.
  material->SetParameterValue(ppEinit, -1.0);
  EXPECT_EQ(material->GetParameter(ppEinit)->Value()->GetValueInStandardUnits(), 0.0);
}

// Arrays are matched to parameters by their index in the array, and a parameter whose index lies
// beyond the end keeps its value. That is why ppEinit and the second ppPhi are given distinctive
// values first: 1.0 and 25 must survive an array of three entries.
TEST_F(ClassicMaterialTest, ArraysOfDoublesLeaveShortPositionsAloneAndEndWithOneCycle) {
  material->SetParameterValue(ppEinit, 1.0);
  material->SetParameterWithIdValue(ppPhi, 2, 25.0);
  const std::size_t cycles = material->Triggers.size();
  // Values equal to the stored ones: only the closing cycle runs.
  const std::vector<double> same{0.0, 0.01, 0.0};
  material->LoadFromArrayOfDoubles(same, nullptr);
  EXPECT_EQ(material->Triggers.size(), cycles + 1);
  EXPECT_EQ(material->Triggers.back(), ppInitialize);

  // The raw array carries standard values, so the third entry, 0.5, is a sine and becomes 30
  // degrees, while the first two read back as written.
  const std::vector<double> shortArray{5000.0, 0.5, 0.5};
  material->LoadFromArrayOfDoubles(shortArray, nullptr);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppERef), 5000.0);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppRInter), 0.5);
  EXPECT_NEAR(material->GetParameterValue(ppPhi), 30.0, 1e-12);  // the file holds the sine
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppEinit), 1.0);   // beyond the array: untouched
  EXPECT_NEAR(material->GetParameterWithIdValue(ppPhi, 2), 25.0, 1e-12);
  EXPECT_EQ(material->Triggers.back(), ppInitialize);

  // The array is two entries longer than needed and filled with -1, so a position that saving
  // skipped would still show -1. Saving overwrites the whole span and puts 0 where no parameter
  // belongs.
  std::vector<double> written(kTestArrayLength + 2, -1.0);
  material->SaveToArrayOfDoubles(written, nullptr);
  EXPECT_DOUBLE_EQ(written[kTestERefIndex], 5000.0);
  EXPECT_DOUBLE_EQ(written[kTestPhiIndex], 0.5);
  EXPECT_DOUBLE_EQ(written[kTestEinitIndex], 0.5);
  EXPECT_EQ(written[kTestArrayLength], 0.0);  // no parameter there
  EXPECT_EQ(written[kTestArrayLength + 1], 0.0);

  // The same parameters in presentation values: the angle is 30 where the array above held 0.5,
  // and the void ratio is 1.0 where it held the porosity 0.5. The two kinds of array can't be
  // exchanged.
  std::vector<double> presented(kTestArrayLength, -1.0);
  material->SaveToArrayOfPresentationValues(presented);
  EXPECT_NEAR(presented[kTestPhiIndex], 30.0, 1e-12);
  EXPECT_DOUBLE_EQ(presented[kTestEinitIndex], 1.0);
}

TEST_F(ClassicMaterialTest, ValuesConvertBetweenPresentationAndStandardUnits) {
  TSystemOfUnits units;
  units.Force->SetPresentationUnit("kN");
  material->SetPresentationSystemOfUnits(&units);
  TMatParameter* eRef = material->GetParameter(ppERef);
  eRef->Value()->SetValueInStandardUnits(2.0);
  const double presented = material->GetParameterValue(ppERef);
  // Guards the checks that follow. If the chosen unit happened to convert with a factor of 1,
  // presentation and standard values would be equal, and the conversions below would pass without
  // doing anything.
  EXPECT_NE(presented, 2.0);
  EXPECT_DOUBLE_EQ(eRef->ValueInSI(presented, &units), 2.0);
  EXPECT_DOUBLE_EQ(material->GetSaveValue(ppERef, &units), presented);
  EXPECT_DOUBLE_EQ(material->GetSaveValue(ppERef, nullptr), 2.0);
  EXPECT_EQ(material->GetSaveValue(ppCc, &units), 0.0);
  // Loading in a system of units stores standard values.
  const std::vector<double> values{presented * 3};
  material->LoadFromArrayOfDoubles(values, &units);
  EXPECT_DOUBLE_EQ(eRef->Value()->GetValueInStandardUnits(), 6.0);
  material->SetValueFromSaved(ppERef, &units, presented);
  EXPECT_DOUBLE_EQ(eRef->Value()->GetValueInStandardUnits(), 2.0);
  EXPECT_FALSE(eRef->GetPresentationUnitSymbol().empty());
  // Angles take no unit.
  material->SetParameterValue(ppPhi, 30.0);
  EXPECT_NEAR(material->GetParameterValue(ppPhi), 30.0, 1e-12);
}

// Read hands the material to a callback that fills it. The callback suspends updating around its
// own writes, and lifting the suspension adds no cycle of its own, so the whole read shows one
// ppInitialize entry. A second entry would mean that a half-filled material had been updated.
TEST_F(ClassicMaterialTest, ReadingFillsThenRunsOneCycle) {
  const std::size_t cycles = material->Triggers.size();
  material->Read([](TObject* AMaterial) {
    auto* target = static_cast<TTestClassicMaterial*>(AMaterial);
    target->SetSuspendUpdatingParameters(true);
    target->SetValueFromSaved(ppERef, nullptr, 250.0);
    target->SetSuspendUpdatingParameters(false);
  });
  EXPECT_EQ(material->Triggers.size(), cycles + 1);
  EXPECT_EQ(material->Triggers.back(), ppInitialize);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppERef), 250.0);
  // The text keeps a space after the number even though no unit symbol follows it here.
  EXPECT_EQ(material->GetParameter(ppERef)->Value()->GetPresentationAsText(), "250 ");
  EXPECT_EQ(material->IdentificationAndName(), "<NoName> [" + material->Name() + "]");
}

// The observer calls UpdateParameters while a cycle is starting. The nested call must return
// before it notifies anyone; otherwise the observer would call itself without end. The counts show
// this: one begin, one new trigger, and that trigger is the outer ppERef and not ppNu.
TEST_F(ClassicMaterialTest, NestedUpdateReturnsAtOnce) {
  int begins = 0;
  TObserver observer([&](TObject*) {
    ++begins;
    material->UpdateParameters(ppNu);
  });
  material->BeginUpdateObservable()->AttachObserver(&observer);
  const std::size_t cycles = material->Triggers.size();
  material->UpdateParameters(ppERef);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(material->Triggers.size(), cycles + 1);
  EXPECT_EQ(material->Triggers.back(), ppERef);
  // The observer is a local variable, while the material belongs to the fixture and outlives it.
  // It has to be detached here, or the material would keep a pointer to a destroyed object.
  material->BeginUpdateObservable()->DetachObserver(&observer);
}

TEST_F(ClassicMaterialTest, UserDefinedParametersTakeTheirUnitFromTheLibrarysText) {
  material->UserModel = MakeUserModel({{"Stiffness", "F/L^2"}, {"Mass", "kg"}});
  material->HasUserModel = true;
  TMatParameter* stiffness = material->GetParameterWithID(ppUser, 1);
  TMatParameter* mass = material->GetParameterWithID(ppUser, 2);
  EXPECT_EQ(stiffness->GetCaption(), "Stiffness");
  EXPECT_EQ(mass->GetCaption(), "Mass");
  // Without presentation system: no unit; the raw text serves as symbol.
  EXPECT_EQ(mass->GetPresentationUnitSymbol(), "kg");
  TSystemOfUnits units;
  material->SetPresentationSystemOfUnits(&units);
  EXPECT_EQ(stiffness->GetPresentationUnit(), units.GetUnit(qtPressure));
  EXPECT_EQ(stiffness->GetPresentationUnitSymbol(), units.GetUnit(qtPressure)->GetSymbolicPresentationUnit());
  EXPECT_EQ(mass->GetPresentationUnit(), units.GetUnit(qtDummy));
  EXPECT_EQ(mass->GetPresentationUnitSymbol(), units.GetUnit(qtDummy)->GetSymbolicPresentationUnit());
  EXPECT_TRUE(HasUserDefinedParameters(material.get()));

  struct Case {
    const char* Text;
    TQuantityType Type;
  };
  // The table fixes how a library's text is read: case doesn't matter, the caret may be left out
  // and spaces are ignored. Only dimension symbols count, so kN/m and kg fall back to qtDummy
  // although they are real units. The form of the text matters too: F L^2 / L is not shortened to
  // F L but recognised as a bending stiffness per length.
  for (const Case& c :
       {Case{"F/L^2", qtPressure}, Case{"f/l2", qtPressure}, Case{"kN/m", qtDummy}, Case{"1/temp", qtPerTemperature},
        Case{"F L^2 / L", qtBendingStiffnessPerLength}, Case{"kg", qtDummy}, Case{"", qtDummy}})
    EXPECT_EQ(UserParameterUnitQuantityType(c.Text), c.Type) << c.Text;
}

// Each copied item gets a value other than its default, so a field left out of Assign shows up.
// The editable and visible flags are set on two different parameters, because hiding a parameter
// also makes GetEditable false and would blur which flag was copied.
TEST_F(ClassicMaterialTest, AssignCopiesEverythingWhileTheCycleIsSuspended) {
  material->SetIdentification("Sand");
  material->SetColor(0x00123456);
  material->SetNumber(7);
  material->SetComments("loose");
  material->SetMatIndex(3);
  material->SetParameterValue(ppERef, 30000.0);
  material->SetParameterValue(ppPhi, 32.0);
  material->SetParameterWithIdValue(ppPhi, 2, 12.0);
  material->GetParameter(ppRInter)->SetEditable(false);
  material->GetParameter(ppEinit)->SetVisible(false);

  QvxPtr<TTestClassicMaterial> target = MakeTestClassicMaterial(&manager);
  // Removes the entry left by creation, so the single ppInitialize found after Assign can only
  // come from the assignment itself.
  target->Triggers.clear();
  target->Assign(material.get());
  EXPECT_EQ(target->GetIdentification(), "Sand");
  EXPECT_EQ(target->GetColor(), 0x00123456);
  EXPECT_EQ(target->GetNumber(), 7);
  EXPECT_EQ(target->GetComments(), "loose");
  EXPECT_EQ(target->MatIndex(), 3);
  EXPECT_DOUBLE_EQ(target->GetParameterValue(ppERef), 30000.0);
  EXPECT_NEAR(target->GetParameterValue(ppPhi), 32.0, 1e-12);
  EXPECT_NEAR(target->GetParameterWithIdValue(ppPhi, 2), 12.0, 1e-12);
  EXPECT_FALSE(target->GetParameter(ppRInter)->Editable_IgnoreVisibility());
  EXPECT_FALSE(target->GetParameter(ppEinit)->GetVisible());
  EXPECT_TRUE(target->GetParameter(ppERef)->GetEditable());
  // Only the cycle before the assignment ran; the copies landed while suspended.
  EXPECT_EQ(target->Triggers, std::vector<TMatPropKind>{ppInitialize});
  EXPECT_FALSE(target->SuspendUpdatingParameters());

  // The copy is requested through the base type but must have the class of the source, which the
  // comparison of class objects checks.
  QvxPtr<TQvxMaterial> copy = material->CreateCopy(&manager);
  EXPECT_EQ(&copy->ClassType(), &TTestClassicMaterial::StaticClassType());
  EXPECT_EQ(copy->GetIdentification(), "Sand");
  EXPECT_DOUBLE_EQ(copy->GetParameterValue(ppERef), 30000.0);
}

// Making everything writable again is not a plain reversal of read-only: MaterialNumber is
// read-only from the start and has to stay so after both calls.
TEST_F(ClassicMaterialTest, ReadOnlyAndWritableSwitchParametersAndProperties) {
  material->MakeAllPropertiesReadOnly();
  EXPECT_FALSE(material->GetParameter(ppERef)->GetEditable());
  EXPECT_TRUE(material->GetIntrinsicPropertyByName("MaterialName")->ReadOnly());
  EXPECT_TRUE(material->GetIntrinsicPropertyByEnum(ppPhi)->ReadOnly());
  material->MakeAllPropertiesWritable(true);
  EXPECT_TRUE(material->GetParameter(ppERef)->GetEditable());
  EXPECT_FALSE(material->GetIntrinsicPropertyByName("MaterialName")->ReadOnly());
  EXPECT_FALSE(material->GetIntrinsicPropertyByEnum(ppPhi)->ReadOnly());
  EXPECT_TRUE(material->GetIntrinsicPropertyByName("MaterialNumber")->ReadOnly());
}

TEST_F(ClassicMaterialTest, VisibilityFollowsTheParametersProperty) {
  TMatParameter* nu = material->GetParameter(ppNu);
  EXPECT_TRUE(nu->GetVisible());
  nu->SetVisible(false);
  // GetEditable depends on visibility as well as on the parameter's own flag. A hidden parameter
  // is thus never reported as editable, even though nothing switched the flag off.
  // Editable_IgnoreVisibility reads the flag alone, which is why it is used at the end of this
  // test.
  EXPECT_FALSE(nu->GetEditable());
  // The property made now starts hidden.
  TQvxIntrinsicProperty* property = material->GetIntrinsicPropertyByEnum(ppNu);
  EXPECT_FALSE(property->IsPublished());
  property->SetIsPublished(true);
  EXPECT_TRUE(nu->GetVisible());
  // ppCc is not a parameter of this material. It is in the list to show that kinds the material
  // lacks are passed over without failing.
  const std::vector<TMatPropKind> kinds{ppNu, ppCc};
  material->SetParametersVisibleAndEditable(kinds, false, false);
  EXPECT_FALSE(nu->GetVisible());
  EXPECT_FALSE(nu->Editable_IgnoreVisibility());
}

// This interface looks parameters up by the text of the kind and returns an optional. Here a kind
// the material lacks and a name that is no kind both give nullopt, whereas the lookup by enum
// value returns 0.0 for an absent kind.
TEST_F(ClassicMaterialTest, TheDataModelReadsParametersByKindName) {
  material->SetParameterValue(ppPhi, 30.0);
  const TQvxMaterial_Virtual* seen = material.get();
  EXPECT_NEAR(seen->GetParameterValue("ppPhi").value(), 30.0, 1e-12);
  EXPECT_EQ(seen->GetParameterValue("ppCc"), std::nullopt);
  EXPECT_EQ(seen->GetParameterValue("ppNoSuchKind"), std::nullopt);
  EXPECT_EQ(seen->MaterialClass().ClassName(), "TTestClassicMaterial");
  EXPECT_EQ(seen->GetMaterialTypeName(), "Test material");
  EXPECT_EQ(seen->Name(), material->Name());
}

TEST_F(ClassicMaterialTest, PropertiesFoundByKindAreTheOnesFoundByName) {
  // Parameters, ordinary properties, the indexed ppPhi's first and a kind the
  // class does not declare.
  for (TMatPropKind kind : {ppERef, ppPhi, ppNu, ppColor, ppMaterialName, ppN1Eps1Table, ppCc}) {
    // The lookup by name serves as the reference for the lookup by kind, so the two must agree for
    // every kind in the list. The second check keeps the comparison from passing on two nulls:
    // only ppCc may be missing.
    TQvxIntrinsicProperty* byKind = material->GetIntrinsicPropertyOfKind(kind);
    EXPECT_EQ(byKind, material->GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(kind))) << EnumName(kind);
    EXPECT_EQ(byKind == nullptr, kind == ppCc) << EnumName(kind);
  }
  // A geogrid publishes its first direction's EA and Np also under the names
  // other kinds carry.
  QvxPtr<TMatGeoGrid> grid = TMatGeoGrid::Create(nullptr);
  for (TMatPropKind kind : {ppEAy, ppEA, ppNp, ppEA1})
    EXPECT_EQ(grid->GetIntrinsicPropertyOfKind(kind),
              grid->GetIntrinsicPropertyByName(TQvxMaterial::PropertyName(kind)))
        << EnumName(kind);
  EXPECT_EQ(grid->GetIntrinsicPropertyOfKind(ppEAy), grid->GetIntrinsicPropertyOfKind(ppEA1));
}

// The position of ppCc moves through the test: -1 before it is declared, 1 after Comments, 2 once
// ppCs is inserted in front, and -1 after removal. An answer remembered from an earlier call,
// including a negative one, would be wrong at each of these steps.
TEST(DeclarationIndexOfKind, FollowsTheListThroughItsChanges) {
  std::unique_ptr<TQvxIntrinsicPropertyDeclarationList> list(TQvxIntrinsicPropertyDeclarationList::Create(nullptr));
  list->Add("Comments", &TIPText::StaticClassType(), {}, "Comments");
  EXPECT_EQ(DeclarationIndexOfKind(*list, ppCc), -1);
  // A kind declared after it was asked for is found, also at a later position
  // after an insertion before it; a removed one is gone.
  list->Add(TQvxMaterial::PropertyName(ppCc), &TIPDouble::StaticClassType(), {}, "Cc");
  EXPECT_EQ(DeclarationIndexOfKind(*list, ppCc), 1);
  list->Insert(
      0, std::make_unique<TQvxIntrinsicPropertyDeclaration>(
             TQvxMaterial::PropertyName(ppCs), &TIPDouble::StaticClassType(), TQvxIntrinsicPropertyConfig{}, "Cs"));
  EXPECT_EQ(DeclarationIndexOfKind(*list, ppCc), 2);
  EXPECT_EQ(DeclarationIndexOfKind(*list, ppCs), 0);
  list->Remove(TQvxMaterial::PropertyName(ppCc));
  EXPECT_EQ(DeclarationIndexOfKind(*list, ppCc), -1);
}

// Creating through the class object passes no material and no kind. The parameter must still own a
// value holder reading 0, and its caption must cope with having no parent material.
TEST(MatParameter, AParameterMadeByItsClassAloneHasAValue) {
  QvxPtr<TMatParameter> parameter = MetaClassAccess::Downcast<TMatParameter>(
      static_cast<const TQvxObjectClass&>(TMatParameterAngle::StaticClassType()).Create(nullptr));
  ASSERT_NE(parameter->Value(), nullptr);
  EXPECT_EQ(parameter->Value()->GetPresentationValue(), 0.0);
  EXPECT_EQ(parameter->ParentMaterial(), nullptr);
  EXPECT_EQ(parameter->GetCaption(), "");
}

TEST(ClassicMaterialClass, TheBaseClassNamesNoTypeOrGroup) {
  try {
    // The call has to throw. If it returns, FAIL records a fatal failure and leaves the test. A
    // try block is used and not EXPECT_THROW because the exact message, with the class name in it,
    // is part of what is checked.
    TQvxMaterial::StaticClassType().GetMaterialTypeName();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Implement GetMaterialTypeName for TQvxMaterial");
  }
  try {
    TQvxMaterial::StaticClassType().GetMaterialGroupName();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Implement GetMaterialGroupName for TQvxMaterial");
  }
  try {
    CheckParameterDescription(ppTableTemperatureDepWater);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Property ppTableTemperatureDepWater has no description in ParameterInfoArray (MaterialsTypes)");
  }
}

TEST(ClassicMaterialConfiguration, EveryNewMaterialPassesTheConfigureHook) {
  std::vector<TQvxMaterial*> seen;
  // The hook is global, so the earlier one is kept and put back. That happens before ASSERT_EQ,
  // which may leave the test early: the lambda refers to the local vector seen and must not stay
  // installed once that is gone.
  const TConfigureMaterialEvent saved = OnConfigureMaterial();
  SetOnConfigureMaterial([&](TQvxMaterial* AMaterial, bool AAllowChange, bool&) {
    EXPECT_FALSE(AAllowChange);
    seen.push_back(AMaterial);
  });
  QvxPtr<TTestClassicMaterial> material = MakeTestClassicMaterial();
  SetOnConfigureMaterial(saved);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], material.get());
}

}  // namespace qvx_materials_test
