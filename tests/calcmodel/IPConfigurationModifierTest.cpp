/*
 * Checks the helpers that change intrinsic property declarations by name inside a declaration
 * list. Disabling, hiding, unpublishing and publishing add or take away configuration kinds,
 * removal drops the declaration, and another helper swaps one quantity type for another. They work
 * on the list in place, and an unknown name or a null list leaves everything as it was.
 */
#include <gtest/gtest.h>

#include "model/IPConfigurationModifier.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIntrinsicPropertyDeclarations.h"

using namespace qvx;

namespace ip_configuration_modifier_test {

// "Depth" (advanced) and "Visible" (read-only), without an owner class.
struct Declarations {
  TQvxIntrinsicPropertyDeclarationList list;
  Declarations() {
    list.Add("Depth", &TIPDouble::StaticClassType(), {ipkAdvanced}, "");
    list.Add("Visible", &TIPBoolean::StaticClassType(), {ipkReadOnly}, "");
  }
  // The lookup result is used without a null check, so the name must be one that the list holds.
  TQvxIntrinsicPropertyConfig Config(const char* AName) { return list.GetDeclarationFor(AName)->Configuration(); }
};

}  // namespace ip_configuration_modifier_test

using ip_configuration_modifier_test::Declarations;

TEST(IPConfigurationModifier, EachOperationChangesOnlyItsKinds) {
  using Op = void (*)(const std::string&, TQvxIntrinsicPropertyDeclarationList*);
  struct Case {
    Op Operation;
    TQvxIntrinsicPropertyConfig DepthAfter, VisibleAfter;
  };
  // Kinds already present are kept: disabling adds read-only to Depth but changes nothing on
  // Visible, which has it already. Publishing changes neither, as both start out published.
  const Case cases[] = {
      {&TIPConfigurationModifier::DisableIPDeclaration, {ipkAdvanced, ipkReadOnly}, {ipkReadOnly}},
      {&TIPConfigurationModifier::HideIPDeclaration,
       {ipkAdvanced, ipkReadOnly, ipkNotPublished},
       {ipkReadOnly, ipkNotPublished}},
      {&TIPConfigurationModifier::UnpublishIPDeclaration,
       {ipkAdvanced, ipkNotPublished},
       {ipkReadOnly, ipkNotPublished}},
      {&TIPConfigurationModifier::PublishIPDeclaration, {ipkAdvanced}, {ipkReadOnly}},
  };
  for (const Case& c : cases) {
    // Operations change the list in place, so each case needs new declarations.
    Declarations d;
    c.Operation("DEPTH", &d.list);  // names match without regard to case
    c.Operation("Visible", &d.list);
    EXPECT_EQ(d.Config("Depth"), c.DepthAfter);
    EXPECT_EQ(d.Config("Visible"), c.VisibleAfter);
    // Unknown names and an absent list change nothing.
    c.Operation("Width", &d.list);
    c.Operation("Depth", nullptr);
    EXPECT_EQ(d.list.Count(), 2);
  }
}

TEST(IPConfigurationModifier, HideThenPublishLeavesTheDeclarationReadOnlyAndPublished) {
  Declarations d;
  TIPConfigurationModifier::HideIPDeclaration("Depth", &d.list);
  // Publishing does not undo hiding completely: hiding adds read-only and not-published, and
  // publishing takes away only the latter.
  TIPConfigurationModifier::PublishIPDeclaration("Depth", &d.list);
  const auto* declaration = d.list.GetDeclarationFor("Depth");
  EXPECT_TRUE(declaration->GetReadOnly());
  EXPECT_TRUE(declaration->GetIsPublished());
  EXPECT_TRUE(declaration->GetIsAdvanced());
}

TEST(IPConfigurationModifier, RemoveTakesTheDeclarationOut) {
  Declarations d;
  TIPConfigurationModifier::RemoveIPDeclaration("visible", &d.list);
  EXPECT_EQ(d.list.Count(), 1);
  EXPECT_FALSE(d.list.HasDeclarationFor("Visible"));
  EXPECT_TRUE(d.list.HasDeclarationFor("Depth"));
  // Removing a name that is already gone is harmless, so callers need not check for it first.
  TIPConfigurationModifier::RemoveIPDeclaration("Visible", &d.list);
  TIPConfigurationModifier::RemoveIPDeclaration("Depth", nullptr);
  EXPECT_EQ(d.list.Count(), 1);
}

TEST(IPConfigurationModifier, ReplaceQuantityTypesTouchesOnlyDoubleWithUnitDeclarationsOfTheOldType) {
  Declarations d;
  TIPConfigurationModifier::ReplaceQuantityTypes(&d.list, qtDummy, qtLength);  // no such declarations
  EXPECT_EQ(d.list.Count(), 2);

  // The list takes ownership of the declaration through the unique_ptr.
  d.list.Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Width", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength,
                                                            "", -1));
  d.list.Add(
      std::make_unique<TIPDoubleWithUnitDeclaration>("Load", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtForce, "", -1));
  d.list.Add(std::make_unique<TIPDoubleWithUnitDeclaration>("Height", TQvxIntrinsicPropertyConfig{}, 0.0, 0.0, qtLength,
                                                            "", -1));
  // Load stands between the two length declarations, so the walk must pass over a declaration that
  // does not match and go on after its first replacement.
  TIPConfigurationModifier::ReplaceQuantityTypes(&d.list, qtLength, qtLengthAlwaysMM);
  auto quantity = [&](const char* AName) {
    // The cast is unchecked and valid only for the three declarations added above; Depth and
    // Visible are of other classes.
    return static_cast<TIPDoubleWithUnitDeclaration*>(d.list.GetDeclarationFor(AName))->QuantityType();
  };
  EXPECT_EQ(quantity("Width"), qtLengthAlwaysMM);
  EXPECT_EQ(quantity("Height"), qtLengthAlwaysMM);
  EXPECT_EQ(quantity("Load"), qtForce);
  // The plain declarations keep their configuration, since they have no quantity type to replace.
  EXPECT_EQ(d.Config("Depth"), TQvxIntrinsicPropertyConfig{ipkAdvanced});
  TIPConfigurationModifier::ReplaceQuantityTypes(nullptr, qtForce, qtLength);
}
