// Report items, categories, their lists and the manager that owns them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "features/reports/ReportCategory.h"
#include "features/reports/ReportInfoManager.h"
#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {
namespace report_items_test {

using enum TContourType;
using enum TReportOutputType;
using ::testing::ElementsAreArray;

// FHasVector is set directly because SetHasVector(true) would put three ctNone entries in front of
// the list. Item(otImage, {ctUx, ctUy, ctUz, ctUtot}, true) therefore has exactly four entries:
// the vector at 0-2 and one scalar at 3.
std::unique_ptr<TReportInformation> Item(TReportOutputType AKind, std::initializer_list<TContourType> ATypes = {},
                                         bool AVector = false) {
  auto item = std::make_unique<TReportInformation>();
  // The kind has to be set before the list, because changing the kind empties the contour list.
  item->SetOutputType(AKind);
  // With a vector, ATypes holds the vector's three components before the scalars.
  item->FHasVector = AVector;
  item->FContourTypes.assign(ATypes);
  return item;
}

// A new item is neither a table nor an image, so the accessors of both kinds raise.
// GetContourTypes and GetLeadingContourType have no such guard and work on an item of any kind.
TEST(ReportItemsTest, ANewItemIsOfNoKindAndAnswersOnlyItsLeadingContourType) {
  TReportInformation item;
  EXPECT_EQ(item.OutputType(), otNone);
  EXPECT_EQ(item.GetLeadingContourType(), ctNone);
  EXPECT_EQ(item.FDefaultNSPMPType, TNSPMPType::nspmpNode);
  EXPECT_TRUE(item.GetContourTypes().empty());
  EXPECT_EQ(test::MessageOf([&] { item.ContourCount(); }), "Information is only available for tables.");
  EXPECT_EQ(test::MessageOf([&] { item.HasVector(); }), "Information is only available for images.");
}

// Reads and writes differ in their wording, "only available for" against "only applicable to". The
// last two rows get past the check of the kind, since they act on an image, and fail on the
// missing vector instead.
TEST(ReportItemsTest, AccessorsOfOneKindRaiseOnTheOtherAndChangeNothing) {
  auto table = Item(otTable, {ctX, ctUx});
  auto image = Item(otImage, {ctUtot});
  const struct {
    const char* Name;
    std::function<void()> Action;
    const char* Message;
  } cases[] = {
      {"read ContourCount", [&] { image->ContourCount(); }, "Information is only available for tables."},
      {"read ContourType", [&] { image->GetContourType(0); }, "Information is only available for tables."},
      {"write ContourCount", [&] { image->SetContourCount(3); }, "Information is only applicable to tables."},
      {"write ContourType", [&] { image->SetContourType(0, ctX); }, "Information is only applicable to tables."},
      {"read HasVector", [&] { table->HasVector(); }, "Information is only available for images."},
      {"read ScalarCount", [&] { table->ScalarCount(); }, "Information is only available for images."},
      {"read HasScalar", [&] { table->HasScalar(); }, "Information is only available for images."},
      {"read ScalarContour", [&] { table->GetScalarContour(0); }, "Information is only available for images."},
      {"read VectorContour", [&] { table->VectorContour(); }, "Information is only available for images."},
      {"write HasVector", [&] { table->SetHasVector(true); }, "Information is only applicable to images."},
      {"write ScalarContour", [&] { table->SetScalarContour(0, ctX); }, "Information is only applicable to images."},
      {"write VectorContour",
       [&] {
         table->SetVectorContour({ctX, ctY, ctZ});
       },
       "Information is only applicable to images."},
      {"read vector of no vector", [&] { image->VectorContour(); }, "No vector data available for this image."},
      {"write vector of no vector",
       [&] {
         image->SetVectorContour({ctUx, ctUy, ctUz});
       },
       "Vector data cannot be applied to this image."},
  };
  for (const auto& c : cases) {
    // The action runs twice, here for the message and below for the exception type. That works
    // only because a refused call leaves the item as it was, so the second run meets the same
    // state.
    EXPECT_EQ(test::MessageOf(c.Action), c.Message) << c.Name;
    EXPECT_THROW(c.Action(), EReportException) << c.Name;
  }
  // These checks come after all the refused writes. SetContourCount(3), SetContourType and the two
  // vector writes must not have resized or overwritten either list, or set the vector flag.
  EXPECT_THAT(table->GetContourTypes(), ElementsAreArray({ctX, ctUx}));
  EXPECT_THAT(image->GetContourTypes(), ElementsAreArray({ctUtot}));
  EXPECT_FALSE(image->FHasVector);
}

TEST(ReportItemsTest, TableContourListGrowsOnWritesOnly) {
  auto table = Item(otTable, {ctX, ctY, ctZ});
  EXPECT_EQ(table->ContourCount(), 3);
  EXPECT_EQ(table->GetLeadingContourType(), ctX);
  // The leading type here is ctX, yet a table's description comes back without a symbol; only
  // images get one.
  EXPECT_EQ(table->DescriptionWithUnits(), table->FDescription);
  // Growing from 3 to 5 pads with ctNone at the end, and shrinking to 1 drops entries from the
  // end, so the first entry survives both.
  table->SetContourCount(5);
  EXPECT_THAT(table->GetContourTypes(), ElementsAreArray({ctX, ctY, ctZ, ctNone, ctNone}));
  table->SetContourCount(1);
  EXPECT_THAT(table->GetContourTypes(), ElementsAreArray({ctX}));
  // A read beyond the end answers ctNone and leaves a shared item as it is.
  EXPECT_EQ(table->GetContourType(4), ctNone);
  EXPECT_EQ(table->ContourCount(), 1);
  // The list has one entry, so writing index 3 extends it to four and fills the gap at 1 and 2
  // with ctNone.
  table->SetContourType(3, ctUx);
  EXPECT_THAT(table->GetContourTypes(), ElementsAreArray({ctX, ctNone, ctNone, ctUx}));
  // A negative index is an error for reads and writes alike, unlike an index past the end, which a
  // read answers with ctNone and a write takes as a request to grow.
  EXPECT_EQ(test::MessageOf([&] { table->GetContourType(-1); }), "List index out of bounds (-1)");
  EXPECT_THROW(table->SetContourType(-2, ctX), EListError);
}

TEST(ReportItemsTest, ImageVectorAndScalarContours) {
  auto image = Item(otImage);
  // Turning the vector on in an empty image reserves entries 0-2 as ctNone. Scalars are counted
  // after them, so 3 entries give 3 - 3 = 0 scalars.
  image->SetHasVector(true);
  EXPECT_THAT(image->GetContourTypes(), ElementsAreArray({ctNone, ctNone, ctNone}));
  EXPECT_EQ(image->ScalarCount(), 0);
  EXPECT_FALSE(image->HasScalar());
  EXPECT_EQ(image->GetLeadingContourType(), ctNone);
  image->SetVectorContour({ctUx, ctUy, ctUz});
  image->FDescription = "Deformed mesh";
  // Three vector entries alone: the x component leads, and there is no symbol to add.
  EXPECT_EQ(image->GetLeadingContourType(), ctUx);
  EXPECT_EQ(image->DescriptionWithUnits(), "Deformed mesh");
  // Scalar indices start behind the vector: scalar 0 is entry 3 here, so the write extends the
  // list to four. From then on the scalar leads instead of the x component, and its symbol joins
  // the description.
  image->SetScalarContour(0, ctUtot);
  EXPECT_THAT(image->GetContourTypes(), ElementsAreArray({ctUx, ctUy, ctUz, ctUtot}));
  EXPECT_EQ(image->ScalarCount(), 1);
  EXPECT_EQ(image->GetLeadingContourType(), ctUtot);
  EXPECT_EQ(image->GetScalarContour(0), ctUtot);
  EXPECT_EQ(image->DescriptionWithUnits(), "Deformed mesh |u|");

  // Switching the vector on moves the scalars up; switching it off drops entries 0-2, whatever they hold.
  auto scalars = Item(otImage, {ctSigxxE, ctSigyyE});
  scalars->SetHasVector(true);
  EXPECT_THAT(scalars->GetContourTypes(), ElementsAreArray({ctNone, ctNone, ctNone, ctSigxxE, ctSigyyE}));
  // Setting the flag to the value it already has must not insert a second set of placeholders, so
  // the size stays 5 and does not become 8.
  scalars->SetHasVector(true);
  EXPECT_EQ(scalars->GetContourTypes().size(), 5u);
  scalars->SetVectorContour({ctUx, ctUy, ctUz});
  scalars->SetHasVector(false);
  EXPECT_THAT(scalars->GetContourTypes(), ElementsAreArray({ctSigxxE, ctSigyyE}));
  // A vector of fewer than three entries has no leading contour type.
  auto shortVector = Item(otImage, {ctUx, ctUy});
  // Writing the field directly keeps the list at two entries, a state SetHasVector(true) would not
  // leave behind. The scalar count has to stop at 0 here and not become 2 - 3 = -1.
  shortVector->FHasVector = true;
  EXPECT_EQ(shortVector->GetLeadingContourType(), ctNone);
  EXPECT_EQ(shortVector->ScalarCount(), 0);
}

// Only a real change of kind clears the list. Setting otImage on an image keeps both entries,
// while going to otTable drops them, since the same positions mean different things in a table and
// in an image with a vector.
TEST(ReportItemsTest, ANewKindEmptiesTheContourList) {
  auto item = Item(otImage, {ctUtot, ctUx});
  item->SetOutputType(otImage);
  EXPECT_EQ(item->GetContourTypes().size(), 2u);
  item->SetOutputType(otTable);
  EXPECT_TRUE(item->GetContourTypes().empty());
}

TEST(ReportItemsTest, TextsWithTheSymbolOfTheLeadingContourType) {
  const struct {
    TReportOutputType Kind;
    // The arrays behind these lists live as long as cases, because each list is initialized in
    // place from braces. Filling the rows from lists made elsewhere could leave them dangling.
    std::initializer_list<TContourType> Types;
    const char* Text;
    const char* Expected;
  } cases[] = {
      {otImage, {ctUtot, ctUtotMin, ctUtotMax}, "Total displacements", "Total displacements |u|"},
      {otImage, {ctUx}, "Total displacements", "Total displacements u_x#"},
      {otImage, {ctUtot}, "", "|u|"},                                   // an empty text becomes the symbol
      {otImage, {ctUtot}, "|u|", "|u|"},                                // a text equal to the symbol stays
      {otImage, {ctPlasticPoint}, "Plastic points", "Plastic points"},  // no symbol for plastic points
      {otImage, {}, "Forces plot", "Forces plot"},
      {otTable, {ctX, ctUtot}, "Table of total displacements", "Table of total displacements"},
  };
  // Each row puts the same text into both fields, so the description and the menu text are held to
  // one rule for adding the symbol.
  for (const auto& c : cases) {
    auto item = Item(c.Kind, c.Types);
    item->FDescription = c.Text;
    item->FMenuText = c.Text;
    EXPECT_EQ(item->DescriptionWithUnits(), c.Expected) << c.Text;
    EXPECT_EQ(item->MenuTextWithUnits(), c.Expected) << c.Text;
  }
}

// The category and the alternative are copied as plain pointers, so the copy names the same
// objects as its source. The contour list is copied by value.
TEST(ReportItemsTest, CopiesAreEqualByIDWithContourListsOfTheirOwn) {
  TReportCategory category;
  auto alternative = Item(otTable);
  auto item = Item(otImage, {ctUx, ctUy, ctUz, ctUtot}, true);
  item->FID = 235;
  item->FReportCategory = &category;
  item->FAlternativeReportInformation = alternative.get();
  item->FMenuText = "menu";
  item->FShortcut = 16433;
  item->FSortOrder = 7;
  item->FEnabledGeometryFlags = {27};
  item->FReadOnlyViewFlags = {TViewFlag::vfAxes};
  item->FSoilModelSet = {TSoilModelType::smConcrete};
  TDisplayReportInformation copy;
  copy.Assign(*item);
  EXPECT_TRUE(copy.IsEqual(item.get()));
  EXPECT_EQ(copy.FReportCategory, &category);
  EXPECT_EQ(copy.FAlternativeReportInformation, alternative.get());
  EXPECT_EQ(copy.FMenuText, "menu");
  EXPECT_EQ(copy.FShortcut, 16433);
  EXPECT_EQ(copy.FSortOrder, 7);
  EXPECT_TRUE(copy.FEnabledGeometryFlags.Contains(27));
  EXPECT_TRUE(copy.FReadOnlyViewFlags.Contains(TViewFlag::vfAxes));
  EXPECT_EQ(copy.FSoilModelSet, item->FSoilModelSet);
  EXPECT_TRUE(copy.HasVector());
  // With the vector at 0-2, scalar 1 is entry 4, so this write extends the copy to five entries.
  // The source still has four, which shows that the two lists share no storage.
  copy.SetScalarContour(1, ctUxMin);
  EXPECT_EQ(item->GetContourTypes().size(), 4u);
  // Equality is the ID alone.
  auto other = Item(otTable);
  // This item is a table with an empty list and differs from the image in nearly everything but
  // its ID, and it still compares equal.
  other->FID = 235;
  EXPECT_TRUE(other->IsEqual(item.get()));
  other->FID = 236;
  EXPECT_FALSE(other->IsEqual(item.get()));
}

TEST(ReportItemsTest, PlasticPointsAreAnyOfTheSixteenPlasticPointFlags) {
  TReportInformation item;
  // Each assignment replaces the whole set, so every check sees a single flag: 85 and 93 count as
  // plastic points, 1 does not.
  item.FEnabledGeometryFlags = {85};
  EXPECT_TRUE(item.HasPlasticPoints());
  item.FEnabledGeometryFlags = {1};
  EXPECT_FALSE(item.HasPlasticPoints());
  item.FEnabledGeometryFlags = {93};
  EXPECT_TRUE(item.HasPlasticPoints());
}

// The comparers answer a sign and not a difference: 2 against 5 gives -1, not -3. Equal sort
// orders give 0 even for two distinct objects, and negative sort orders are valid, so 3 against -1
// gives 1.
TEST(ReportItemsTest, ComparersOrderBySortOrder) {
  TReportInformation a, b;
  a.FSortOrder = 2;
  b.FSortOrder = 5;
  EXPECT_EQ(TReportInformation::Comparer(&a, &b), -1);
  EXPECT_EQ(TReportInformation::Comparer(&b, &a), 1);
  EXPECT_EQ(TReportInformation::Comparer(&a, &a), 0);
  TReportCategory c, d;
  c.FSortOrder = 3;
  d.FSortOrder = 3;
  EXPECT_EQ(TReportCategory::Comparer(&c, &d), 0);
  d.FSortOrder = -1;
  EXPECT_EQ(TReportCategory::Comparer(&c, &d), 1);
  EXPECT_TRUE(TReportCategory().FIsChildMenuSpawner);
}

// The list accepts duplicate IDs. With 5, 9, 5 a search for 5 answers position 0 and never 2, and
// an ID that is absent gives -1.
TEST(ReportItemsTest, IndexOfIDFindsTheFirstItemOfAnID) {
  TReportInformationList list;
  for (const std::int32_t id : {5, 9, 5}) {
    auto item = std::make_unique<TReportInformation>();
    item->FID = id;
    // The address is taken before the move, which leaves item null. Add must hand back this same
    // object and not a copy.
    TReportInformation* raw = item.get();
    EXPECT_EQ(list.Add(std::move(item)), raw);
  }
  EXPECT_EQ(list.IndexOfID(5), 0);
  EXPECT_EQ(list.IndexOfID(9), 1);
  EXPECT_EQ(list.IndexOfID(7), -1);
}

// Counts the live objects of a kind, to see that each is freed once.
template <class Base>
class Counted : public Base {
public:
  // The counter is held by reference and so must outlive the object. The tests declare it outside
  // the block in which the owners live.
  explicit Counted(int& ALive) : FLive(ALive) { ++FLive; }
  // The override compiles only if Base has a virtual destructor, which is also what lets a list
  // that holds Base pointers reach this decrement.
  ~Counted() override { --FLive; }

private:
  int& FLive;
};

TEST(ReportItemsTest, CategoryListFreesWhatItRemovesWhileItOwns) {
  int live = 0;
  {
    // The list lives in a block of its own, so that the count after the block shows what its
    // destructor freed.
    TReportCategoryList list;
    EXPECT_TRUE(list.OwnsObjects());
    for (int i = 0; i < 3; ++i) list.Add(std::make_unique<Counted<TReportCategory>>(live));
    list.Delete(0);
    EXPECT_EQ(live, 2);
    // Replacing an entry frees the old object and takes over the raw pointer: one made and one
    // freed keeps the count at 2.
    list.SetItems(0, new Counted<TReportCategory>(live));
    EXPECT_EQ(live, 2);
    EXPECT_EQ(test::MessageOf([&] { list.Items(2); }), "List index out of bounds (2)");
  }
  EXPECT_EQ(live, 0);
  {
    // This object is on the stack, so a list that freed it would corrupt memory. Ownership is
    // therefore switched off before it is added, and Delete then only forgets the pointer.
    Counted<TReportCategory> kept(live);
    TReportCategoryList list;
    list.SetOwnsObjects(false);
    list.Add(&kept);
    list.Delete(0);
    EXPECT_EQ(live, 1);
  }
}

TEST(ReportItemsTest, ManagerFreesItemsThenCategoriesAndCanBeRefilled) {
  int items = 0, categories = 0;
  // Each item points at its category without owning it, so the category must not be used through
  // an item once the manager has freed it. Both counters together show that neither list leaks.
  const auto fill = [&](TReportInfoManager& AManager) {
    TReportCategory* category =
        AManager.ReportCategoryList().Add(std::make_unique<Counted<TReportCategory>>(categories));
    for (int i = 0; i < 3; ++i) {
      auto item = std::make_unique<Counted<TReportInformation>>(items);
      item->FReportCategory = category;
      AManager.ReportInformationList().Add(std::move(item));
    }
  };
  {
    TReportInfoManager manager;
    EXPECT_EQ(manager.ReportCategoryList().Count(), 0);
    EXPECT_EQ(manager.ReportInformationList().Count(), 0);
    // Clearing a manager that holds nothing has to be harmless.
    manager.Clear();
    fill(manager);
    EXPECT_EQ(manager.Count(), 3);
    EXPECT_EQ(manager.NamedItem(TNamedReportItem::nriDeformedMesh), nullptr);
    manager.Clear();
    EXPECT_EQ(items, 0);
    EXPECT_EQ(categories, 0);
    EXPECT_EQ(manager.ReportCategoryList().Count() + manager.ReportInformationList().Count(), 0);
    // The second filling is left in place, so the zero counts after the block come from the
    // manager's destructor and not from Clear.
    fill(manager);
    EXPECT_EQ(&manager.Items(2), manager.ReportInformationList().Items(2));
  }
  EXPECT_EQ(items, 0);
  EXPECT_EQ(categories, 0);
}

}  // namespace report_items_test
}  // namespace qvx
