/*
 * Tests the conversion between enum values and texts, including renamed and alternative texts,
 * lists and lookups from several threads. The texts are kept per enum type for the whole process,
 * so a declaration made in one test would be seen by the next; the fixture therefore resets them.
 * An enum made with QVX_ENUM starts with its identifiers as texts, while a plain enum has none
 * until they are declared.
 */
#include "core/ConvenientEnum.h"
#include "tests/support/TestChecks.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace convenient_enum_test {

#define QVX_TEST_STRUCTURE_KIND(X) X(skPlate) X(skBeam) X(skAnchor)
// The macro supplies the identifiers and the full list of values that the plain enum below lacks.
QVX_ENUM(TTestStructureKind, std::uint8_t, QVX_TEST_STRUCTURE_KIND)
#undef QVX_TEST_STRUCTURE_KIND

// Without type information: texts are declared one by one.
enum class TTestContourKind { ckShaded = 0, ckLines = 5, ckBands = 2 };

// Each test gets fresh declarations of its own types.
#define QVX_TEST_FRESH_KIND(X) X(fkOne) X(fkTwo)
// A type of its own, so that the test without the fixture finds declarations no other test has
// touched.
QVX_ENUM(TTestFreshKind, std::uint8_t, QVX_TEST_FRESH_KIND)
#undef QVX_TEST_FRESH_KIND

}  // namespace convenient_enum_test

using namespace qvx;
using namespace convenient_enum_test;
using Kinds = TConvenientEnum<TTestStructureKind>;
using Contours = TConvenientEnum<TTestContourKind>;

namespace convenient_enum_test {
class ConvenientEnum : public ::testing::Test {
protected:
  void SetUp() override {
    Kinds::ResetDeclarations();
    Contours::ResetDeclarations();
  }
  // Resets afterwards as well, because tests outside the fixture use the same type and expect its
  // identifiers.
  void TearDown() override { SetUp(); }
};
}  // namespace convenient_enum_test

TEST_F(ConvenientEnum, IdentifiersAreTheInitialTexts) {
  EXPECT_TRUE(Kinds::HasTypeInfo());
  EXPECT_EQ(Kinds::EnumToString(TTestStructureKind::skBeam), "skBeam");
  EXPECT_EQ(Kinds::StringToEnum("SKANCHOR"), TTestStructureKind::skAnchor);
  EXPECT_EQ(Kinds::EnumsToString({TTestStructureKind::skAnchor, TTestStructureKind::skPlate}), "skAnchor,skPlate");
  EXPECT_EQ(test::MessageRaisedBy<EArgumentException>([] { Kinds::StringToEnum("wall"); }), "Unknown identifier: wall");
  // The second argument adds the accepted texts to the message, in the order of the values.
  EXPECT_EQ(test::MessageRaisedBy<EArgumentException>([] { Kinds::StringToEnum("wall", true); }),
            "Unknown identifier: wall. Possible values are: skPlate, skBeam, skAnchor.");
  // The value 9 has no text, and for a type with type information that raises instead of giving a
  // placeholder.
  EXPECT_EQ(test::MessageRaisedBy<EListError>([] { Kinds::EnumToString(static_cast<TTestStructureKind>(9)); }),
            "Item not found");
}

TEST_F(ConvenientEnum, RenamingAValue) {
  Kinds::DeclareStringValue(TTestStructureKind::skPlate, "Plate");
  EXPECT_EQ(Kinds::EnumToString(TTestStructureKind::skPlate), "Plate");
  EXPECT_EQ(Kinds::StringToEnum("pLATE"), TTestStructureKind::skPlate);
  // Renaming replaces the old text, which is then no longer recognised.
  EXPECT_THROW(Kinds::StringToEnum("skPlate"), EArgumentException);
  // Re-declaring a text in another case is fine; taking another value's text is not.
  Kinds::DeclareStringValue(TTestStructureKind::skPlate, "plate");
  EXPECT_EQ(Kinds::EnumToString(TTestStructureKind::skPlate), "plate");
  EXPECT_EQ(test::MessageRaisedBy<EListError>([] { Kinds::DeclareStringValue(TTestStructureKind::skBeam, "plate"); }),
            "Duplicates not allowed");
  // Nothing changed by the refused declaration.
  EXPECT_EQ(Kinds::EnumToString(TTestStructureKind::skBeam), "skBeam");
  EXPECT_EQ(Kinds::StringToEnum("skbeam"), TTestStructureKind::skBeam);
}

TEST_F(ConvenientEnum, AlternativeTexts) {
  Kinds::DeclareAdditionalStringValue(TTestStructureKind::skBeam, "Girder");
  EXPECT_EQ(Kinds::StringToEnum("GIRDER"), TTestStructureKind::skBeam);
  // An alternative text is only read; writing the value still gives its main text.
  EXPECT_EQ(Kinds::EnumToString(TTestStructureKind::skBeam), "skBeam");
  // Texts must be unique across values regardless of case, so another value cannot take "girder".
  EXPECT_THROW(Kinds::DeclareAdditionalStringValue(TTestStructureKind::skPlate, "girder"), EListError);

  Kinds::ResetDeclarations();
  EXPECT_EQ(test::MessageRaisedBy<EArgumentException>([] {
              // Two texts for three values: they are handed out in order, and the error comes once
              // they run out.
              Kinds::DeclareAdditionalStringValues({"p", "b"});
            }),
            "Invalid number of additional string values (2) supplied");
  // The values before the missing text got theirs.
  EXPECT_EQ(Kinds::StringToEnum("b"), TTestStructureKind::skBeam);
}

TEST_F(ConvenientEnum, ReplacingAllTexts) {
  // A fourth text for three values is not an error; it is dropped and stays unknown.
  Kinds::DeclareStringValues({"Plate", "Beam", "Anchor", "surplus"});
  EXPECT_EQ(Kinds::EnumToString(TTestStructureKind::skAnchor), "Anchor");
  EXPECT_EQ(Kinds::StringToEnum("anchor"), TTestStructureKind::skAnchor);
  EXPECT_THROW(Kinds::StringToEnum("skAnchor"), EArgumentException);
  EXPECT_THROW(Kinds::StringToEnum("surplus"), EArgumentException);
  // Unlike the additional texts, a list that is too short is refused as a whole.
  EXPECT_EQ(test::MessageRaisedBy<EArgumentException>([] {
              Kinds::DeclareStringValues({"P", "B"});
            }),
            "Invalid number of string values (2) supplied");
  EXPECT_EQ(Kinds::EnumToString(TTestStructureKind::skAnchor), "Anchor");  // unchanged
}

TEST_F(ConvenientEnum, ListsOfValues) {
  using K = TTestStructureKind;
  // The separators ; / and , may be mixed by default, and blanks around a name are dropped. Order
  // and repeats are kept.
  EXPECT_EQ(Kinds::StringToEnums(" skBeam ;skPlate/ skBeam,skAnchor "),
            (std::vector<K>{K::skBeam, K::skPlate, K::skBeam, K::skAnchor}));
  EXPECT_EQ(Kinds::StringToEnums("skBeam|skPlate", "|"), (std::vector<K>{K::skBeam, K::skPlate}));
  EXPECT_EQ(Kinds::StringToEnums(""), std::vector<K>{});
  // Without the second argument | does not separate, so the whole text is looked up as one name.
  EXPECT_THROW(Kinds::StringToEnums("skBeam|skPlate"), EArgumentException);
  // Order does not matter but the number of repeats does.
  EXPECT_TRUE(Kinds::AreEqual({K::skPlate, K::skBeam, K::skBeam}, {K::skBeam, K::skPlate, K::skBeam}));
  EXPECT_FALSE(Kinds::AreEqual({K::skPlate, K::skBeam}, {K::skPlate, K::skBeam, K::skBeam}));
  // The lengths match and each left value occurs on the right, so only counting shows the
  // difference.
  EXPECT_FALSE(Kinds::AreEqual({K::skPlate, K::skPlate}, {K::skPlate, K::skBeam}));
  EXPECT_EQ(Kinds::IndexOf({K::skAnchor, K::skBeam, K::skBeam}, K::skBeam), 1);
  EXPECT_EQ(Kinds::IndexOf(K::skAnchor, K::skBeam), -1);
  EXPECT_TRUE(Kinds::Contains({K::skAnchor, K::skBeam}, K::skAnchor));
  EXPECT_EQ(Kinds::EnumsToStrings({K::skAnchor}), std::vector<std::string>{"skAnchor"});

  std::vector<K> all;
  for (const K k : Kinds::Enumerate()) all.push_back(k);
  EXPECT_EQ(all, Kinds::CreateArrayOfAllEnumValues());
  EXPECT_EQ(all, (std::vector<K>{K::skPlate, K::skBeam, K::skAnchor}));
  // Walks the given list in its own order. Current is valid only after a MoveNext that returned
  // true, and MoveNext stays false at the end.
  auto e = Kinds::Enumerate({K::skBeam, K::skPlate});
  std::vector<K> walked;
  while (e.MoveNext()) walked.push_back(e.Current());
  EXPECT_EQ(walked, (std::vector<K>{K::skBeam, K::skPlate}));
  EXPECT_FALSE(e.MoveNext());
}

TEST_F(ConvenientEnum, TypesWithoutTypeInformation) {
  using C = TTestContourKind;
  EXPECT_FALSE(Contours::HasTypeInfo());
  // Without type information a missing text gives a placeholder instead of an error.
  EXPECT_EQ(Contours::EnumToString(C::ckLines), "(unknown)");
  EXPECT_EQ(Contours::CreateArrayOfAllEnumValues(), std::vector<C>{});
  // Declared out of order on purpose: the values are 5, 0 and 2, and the listings below follow the
  // values.
  Contours::DeclareStringValue(C::ckLines, "Lines");
  Contours::DeclareStringValue(C::ckShaded, "Shaded");
  Contours::DeclareStringValue(C::ckBands, "Bands");
  EXPECT_EQ(Contours::StringToEnum("lines"), C::ckLines);
  // Sorted by value.
  EXPECT_EQ(Contours::CreateArrayOfAllEnumValues(), (std::vector<C>{C::ckShaded, C::ckBands, C::ckLines}));
  EXPECT_EQ(test::MessageRaisedBy<EArgumentException>([] { Contours::StringToEnum("x", true); }),
            "Unknown identifier: x. Possible values are: Shaded, Bands, Lines.");
  // Texts are matched to values by position, which needs the type's full list of values. Three
  // declared texts do not replace it.
  EXPECT_EQ(test::MessageRaisedBy<EArgumentException>([] {
              Contours::DeclareStringValues({"a", "b", "c"});
            }),
            "Cannot enumerate an enumeration without type info.");
}

TEST(ConvenientEnumInstances, EachTypeKeepsItsOwnTexts) {
  using F = TConvenientEnum<TTestFreshKind>;
  EXPECT_EQ(F::EnumToString(TTestFreshKind::fkTwo), "fkTwo");
  F::DeclareStringValues({"one", "two"});
  EXPECT_EQ(F::StringToEnum("TWO"), TTestFreshKind::fkTwo);
  EXPECT_EQ(TConvenientEnum<TTestStructureKind>::EnumToString(TTestStructureKind::skPlate), "skPlate");
  // Puts the identifiers back, so that the first check also holds when the tests are repeated in
  // one process.
  F::ResetDeclarations();
}

TEST(ConvenientEnumConcurrency, LookupsWhileTextsAreDeclared) {
  using K = TTestStructureKind;
  Kinds::ResetDeclarations();
  std::atomic<bool> stop{false};
  // The readers only count mismatches; the main thread checks the total after joining them.
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t)
    readers.emplace_back([&] {
      while (!stop.load()) {
        if (Kinds::StringToEnum("skbeam") != K::skBeam) ++wrong;
        if (Kinds::EnumToString(K::skAnchor) != "skAnchor") ++wrong;
        // The result is ignored; the call is there to read while texts are being added. An
        // exception here would leave the thread and end the program.
        Kinds::StringToEnums("skPlate;skAnchor");
      }
    });
  // Every alias goes to skPlate, so the answers the readers expect for the other two values never
  // change.
  for (int i = 0; i < 300; ++i) Kinds::DeclareAdditionalStringValue(K::skPlate, "alias" + std::to_string(i));
  stop = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(wrong.load(), 0);
  // The last alias was kept, and it too is found regardless of case.
  EXPECT_EQ(Kinds::StringToEnum("ALIAS299"), K::skPlate);
  Kinds::ResetDeclarations();
}
