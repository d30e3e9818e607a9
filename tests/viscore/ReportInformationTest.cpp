/*
 * Checks how report items classify their contour types, how copies compare, and how the catalogue
 * looks items up. Items built by hand pin the rules for leading and scalar types, while the
 * catalogue tests work on ready-made entries. Bad requests differ in outcome: some raise, others
 * return ctNone or -1.
 */
#include "visualization/core/ReportInformation.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ReportCatalogue.h"

namespace qvx {
namespace report_information_test {

using enum TContourType;

TEST(ReportInformationTest, LeadingAndScalarContourTypes) {
  // In a vector item the components do not count as scalars: Ux, Uy, Uz give 0, and adding Utot
  // gives 1 and makes it the leading type. Two components alone have no leading type. Without the
  // vector flag each type counts, so a value with its two envelopes gives 3.
  const struct {
    std::initializer_list<TContourType> Types;
    bool Vector;
    TContourType Leading;
    int Scalars;
  } cases[] = {
      {{}, false, ctNone, 0},
      {{ctSigxxE}, false, ctSigxxE, 1},
      {{ctUx, ctUy}, true, ctNone, 0},
      {{ctUx, ctUy, ctUz}, true, ctUx, 0},
      {{ctUx, ctUy, ctUz, ctUtot}, true, ctUtot, 1},
      {{ctLinearStructureN, ctLinearStructureN_EnvelopeMin, ctLinearStructureN_EnvelopeMax},
       false,
       ctLinearStructureN,
       3},
  };
  for (const auto& c : cases) {
    auto item = test::MakeImageItem(1, "item", c.Types, c.Vector, TScaleGroup::sgUndefined);
    EXPECT_EQ(item->GetLeadingContourType(), c.Leading);
    EXPECT_EQ(item->ScalarCount(), c.Scalars);
  }
  // Skipping the three components leaves Utot at scalar index 0 and UxMin at 1, so index 2 is the
  // first beyond the end.
  auto envelope = test::MakeImageItem(1, "item", {ctUx, ctUy, ctUz, ctUtot, ctUxMin}, true, TScaleGroup::sgUndefined);
  EXPECT_EQ(envelope->GetScalarContour(1), ctUxMin);
  // Beyond the end reads ctNone and leaves the item as it is; a negative index is the list's index error.
  EXPECT_EQ(envelope->GetScalarContour(2), ctNone);
  // Counted again after the read beyond the end, which must not have added an entry.
  EXPECT_EQ(envelope->ScalarCount(), 2);
  EXPECT_THROW(envelope->GetScalarContour(-1), EListError);
}

TEST(ReportInformationTest, ClassificationOnlyForImages) {
  test::TTestReportCatalogue catalogue;
  const TReportInformation& table = catalogue.TableOfQuality();
  // The leading contour type answers for every kind; the image accessors raise.
  EXPECT_EQ(table.GetLeadingContourType(), ctQualityLength);
  EXPECT_EQ(test::MessageOf([&] { table.HasVector(); }), "Information is only available for images.");
  EXPECT_THROW(table.ScalarCount(), EReportException);
  EXPECT_FALSE(table.HasPlasticPoints());
  // A copy is the same item by ID.
  TDisplayReportInformation copy;
  // The copy is a separate object, so IsEqual cannot be comparing addresses here.
  copy.Assign(catalogue.Stress());
  EXPECT_TRUE(copy.IsEqual(&catalogue.Stress()));
  EXPECT_FALSE(copy.IsEqual(&catalogue.Temperature()));
  EXPECT_FALSE(copy.IsEqual(nullptr));
  // The description with the symbol of the leading contour type.
  EXPECT_EQ(copy.DescriptionWithUnits(), "Effective stress xx σ'_xx#");
}

TEST(ReportInformationTest, CatalogueFindsItemsByIDAndChecksIndices) {
  test::ScopedReportCatalogue catalogue;
  const TReportInfoManager_Abstract& manager = ReportInfoManager();
  const std::int32_t index = manager.IndexOfID(kDeformedMeshReportID);
  ASSERT_GE(index, 0);
  // Compares addresses: both lookups must return the same object, not an equal copy.
  EXPECT_EQ(&manager.Items(index), manager.NamedItem(TNamedReportItem::nriDeformedMesh));
  EXPECT_EQ(manager.IndexOfID(-5), -1);
  // Valid indices end at Count() - 1, so Count() itself is the smallest one too large.
  EXPECT_THROW(manager.Items(manager.Count()), EArgumentOutOfRangeException);
  EXPECT_EQ(manager.CalcParameterItem()->GetLeadingContourType(), ctCalcParameter);
  EXPECT_EQ(manager.StateParameterItem()->GetLeadingContourType(), ctStateParameter);
}

}  // namespace report_information_test
}  // namespace qvx
