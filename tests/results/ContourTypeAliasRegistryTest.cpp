/*
 * Checks the alias lookup of contour types in both directions: from a master and a call type to an
 * alias, and from an alias back to its master. The registry is static and takes the ENABLE_NDM
 * toggle over in Initialize, so both tests hold a ScopedAliases, which sets the toggle before it
 * initializes.
 */
#include "results/ContourTypeAliasRegistry.h"

#include <gtest/gtest.h>

#include "core/HiddenSettings.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace contour_type_alias_registry_test {

TContourType Ct(std::uint16_t AValue) { return static_cast<TContourType>(AValue); }

// The registry as started with ENABLE_NDM in the given state; as before afterwards.
struct ScopedAliases {
  explicit ScopedAliases(bool ANDMEnabled) {
    SetHiddenSetting("ENABLE_NDM", ANDMEnabled);
    TContourTypeAliasRegistry::Initialize();
  }
  ~ScopedAliases() {
    ResetHiddenSetting("ENABLE_NDM");
    TContourTypeAliasRegistry::Initialize();
  }
  // As a member it is constructed before the constructor body sets the toggle and destroyed after
  // the destructor body has initialized the registry again.
  test::ScopedToggles toggles;
};

TEST(ContourTypeAliases, InputPreviewsTakeThePrescribedAliasOtherViewsTheApplied) {
  ScopedAliases aliases(true);
  const struct {
    std::uint16_t Master, Prescribed, Applied;
  } rows[] = {{268, 664, 672}, {342, 684, 692}, {275, 699, 707}, {456, 715, 719}, {561, 731, 735}};
  // Master 268 answers 664 for the three preview calls and 672 for the other three; both aliases
  // lead back to 268.
  for (const auto& row : rows) {
    for (const TCallType call : {TCallType::cltGeneratedMesh, TCallType::cltWaterPreview, TCallType::cltPreview})
      EXPECT_EQ(TContourTypeAliasRegistry::GetAliasFor(Ct(row.Master), call), Ct(row.Prescribed)) << row.Master;
    for (const TCallType call :
         {TCallType::cltCalculationResults, TCallType::cltMeshPointSelection, TCallType::cltUndefined})
      EXPECT_EQ(TContourTypeAliasRegistry::GetAliasFor(Ct(row.Master), call), Ct(row.Applied)) << row.Master;
    EXPECT_EQ(TContourTypeAliasRegistry::GetMasterOfAliasFor(Ct(row.Prescribed)), Ct(row.Master));
    EXPECT_EQ(TContourTypeAliasRegistry::GetMasterOfAliasFor(Ct(row.Applied)), Ct(row.Master));
  }
  // Every alias of the 36 masters leads back to its master.
  int aliased = 0;
  // The comparison adds 1 for a value that has another contour type as its master. The range 664
  // to 735 holds 72 values, two aliases for each of 36 masters.
  for (std::uint16_t value = 664; value <= 735; ++value)
    aliased += TContourTypeAliasRegistry::GetMasterOfAliasFor(Ct(value)) != Ct(value);
  EXPECT_EQ(aliased, 72);
  // Contour types in no row stay as they are; a master is its own master.
  EXPECT_EQ(TContourTypeAliasRegistry::GetAliasFor(TContourType::ctUx, TCallType::cltPreview), TContourType::ctUx);
  EXPECT_EQ(TContourTypeAliasRegistry::GetMasterOfAliasFor(TContourType::ctUx), TContourType::ctUx);
  EXPECT_EQ(TContourTypeAliasRegistry::GetMasterOfAliasFor(Ct(268)), Ct(268));
}

TEST(ContourTypeAliases, WithoutDatabaseResultsAtStartNothingIsAliased) {
  ScopedAliases aliases(false);
  for (const TCallType call : {TCallType::cltWaterPreview, TCallType::cltCalculationResults})
    EXPECT_EQ(TContourTypeAliasRegistry::GetAliasFor(Ct(268), call), Ct(268));
  // The toggle is read once, at start.
  SetHiddenSetting("ENABLE_NDM", true);
  EXPECT_EQ(TContourTypeAliasRegistry::GetAliasFor(Ct(268), TCallType::cltCalculationResults), Ct(268));
  // The way back does not depend on the toggle: 672 still finds 268 although 268 is given no
  // alias.
  EXPECT_EQ(TContourTypeAliasRegistry::GetMasterOfAliasFor(Ct(672)), Ct(268));
  EXPECT_EQ(test::MessageOf([] { TContourTypeAliasRegistry::RegisterAlias(Ct(1), Ct(2), 2); }),
            "Unexpected aliasing mode: 2");
}

}  // namespace contour_type_alias_registry_test
}  // namespace qvx
