/*
 * Checks how a tagged argument record picks, stores and returns its kind, how the currency type
 * scales doubles, how class descriptors measure ancestry, and what text an object gives by
 * default. The record tests go from construction to reading: the C++ type of the argument fixes
 * the kind, and a reader for another kind throws instead of converting. The tests share no state;
 * each builds its own objects and descriptors, which outlive the pointers taken to them.
 */
#include "runtime/ClassInfo.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "runtime/VarRec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace qvx;

namespace var_rec_test {

// Overrides only the class name, so its text shows whether the inherited ToString goes through the
// virtual ClassName.
class TShape : public TObject {
public:
  std::string ClassName() const override { return "TShape"; }
};

// Its name and its text differ, so a check can tell which of the two was read.
class TCircle : public TShape {
public:
  std::string ClassName() const override { return "TCircle"; }
  std::string ToString() const override { return "circle"; }
};

TEST(VarRec, KindCodesKeepTheRunTimeNumbers) {
  // A kind added or removed stops the compile here; the ordinals below also catch a reordering
  // that keeps the count.
  static_assert(EnumCount<TVarRecKind>() == 18);
  EXPECT_EQ(Ord(TVarRecKind::vkInteger), 0);
  EXPECT_EQ(Ord(TVarRecKind::vkExtended), 3);
  EXPECT_EQ(Ord(TVarRecKind::vkObject), 7);
  EXPECT_EQ(Ord(TVarRecKind::vkCurrency), 12);
  EXPECT_EQ(Ord(TVarRecKind::vkInt64), 16);
  EXPECT_EQ(Ord(TVarRecKind::vkUnicodeString), 17);
}

TEST(VarRec, ConstructionPicksTheKindOfTheCppType) {
  TCircle circle;
  const ClassInfo shapeClass("TShape", nullptr);
  int local = 0;
  char text[] = "mutable";
  // Each pair converts its first value implicitly, so the constructors must stay non-explicit. The
  // type decides, not the value: size_t 5 is vkInt64 although it would fit an int. The text rows
  // matter because a char pointer would otherwise prefer the built-in conversion to bool.
  const std::pair<TVarRec, TVarRecKind> cases[] = {
      {TVarRec(), TVarRecKind::vkInteger},
      {42, TVarRecKind::vkInteger},
      {static_cast<short>(-3), TVarRecKind::vkInteger},
      {std::uint8_t{200}, TVarRecKind::vkInteger},
      {4000000000u, TVarRecKind::vkInt64},
      {std::int64_t{1} << 40, TVarRecKind::vkInt64},
      {std::size_t{5}, TVarRecKind::vkInt64},
      {true, TVarRecKind::vkBoolean},
      {'c', TVarRecKind::vkChar},
      {u'\u00E9', TVarRecKind::vkWideChar},
      {2.5, TVarRecKind::vkExtended},
      {1.5f, TVarRecKind::vkExtended},
      {"literal", TVarRecKind::vkUnicodeString},
      {text, TVarRecKind::vkUnicodeString},
      {std::string("s"), TVarRecKind::vkUnicodeString},
      {std::string_view("v"), TVarRecKind::vkUnicodeString},
      {Currency::FromScaled(10000), TVarRecKind::vkCurrency},
      {nullptr, TVarRecKind::vkPointer},
      {&local, TVarRecKind::vkPointer},
      {&circle, TVarRecKind::vkObject},
      {static_cast<const TObject*>(&circle), TVarRecKind::vkObject},
      {&shapeClass, TVarRecKind::vkClass},
      {TVarRec::FromInterface(&local), TVarRecKind::vkInterface},
      {TVarRec::FromText(TVarRecKind::vkShortString, "short"), TVarRecKind::vkShortString},
      {TVarRec::FromText(TVarRecKind::vkPChar, "p"), TVarRecKind::vkPChar},
  };
  int row = 0;
  for (const auto& [rec, kind] : cases) EXPECT_EQ(rec.VType(), kind) << "row " << row++;
}

TEST(VarRec, ValuesReadBackByKind) {
  TCircle circle;
  EXPECT_EQ(TVarRec(-7).VInteger(), -7);
  EXPECT_EQ(TVarRec(std::numeric_limits<std::uint64_t>::max()).VInt64(), -1);  // bit pattern kept
  EXPECT_EQ(TVarRec(4000000000u).VInt64(), 4000000000);
  EXPECT_TRUE(TVarRec(true).VBoolean());
  EXPECT_EQ(TVarRec('z').VChar(), 'z');
  EXPECT_EQ(TVarRec(u'\u263A').VWideChar(), u'\u263A');
  EXPECT_EQ(TVarRec(0.25).VExtended(), 0.25);
  EXPECT_EQ(TVarRec(Currency::FromScaled(12345)).VCurrency().FValue, 12345);
  EXPECT_EQ(TVarRec(&circle).VObject(), &circle);
  EXPECT_EQ(TVarRec(&circle).VObject()->ToString(), "circle");
  // A null character pointer reads back as empty text.
  EXPECT_EQ(TVarRec(static_cast<const char*>(nullptr)).VString(), "");
  EXPECT_EQ(TVarRec::FromText(TVarRecKind::vkWideString, "w\xC3\xA9").VString(), "w\xC3\xA9");
  const int local = 0;
  EXPECT_EQ(TVarRec::FromInterface(&local).VPointer(), &local);
  EXPECT_TRUE(TVarRec("x").IsStringKind());
  EXPECT_FALSE(TVarRec('x').IsStringKind());
}

TEST(VarRec, ReadingAnotherKindRaisesInvalidCast) {
  // Caught by hand because the message is checked too: it names the stored kind first, then the
  // requested one.
  try {
    (void)TVarRec("x").VInteger();
    FAIL();
  } catch (const EInvalidCast& e) {
    EXPECT_EQ(e.Message(), "TVarRec of kind vkUnicodeString read as vkInteger");
  }
  EXPECT_THROW((void)TVarRec(1).VString(), EInvalidCast);
  EXPECT_THROW((void)TVarRec(1).VPointer(), EInvalidCast);
  // Even a 64-bit 1, which would fit, is not narrowed.
  EXPECT_THROW((void)TVarRec(std::int64_t{1}).VInteger(), EInvalidCast);
  // FromText refuses a kind that holds no text.
  EXPECT_THROW(TVarRec::FromText(TVarRecKind::vkInteger, "1"), EInvalidCast);
}

TEST(Currency, FromDoubleRoundsToTenThousandthsAndChecksRange) {
  EXPECT_EQ(Currency::FromDouble(1.5).FValue, 15000);
  EXPECT_EQ(Currency::FromDouble(12.34567).FValue, 123457);
  EXPECT_EQ(Currency::FromDouble(0.00025).FValue, 2);  // 2.5 ten-thousandths: tie to even
  // -3.5 ten-thousandths lies between -4 and -3 and goes to the even -4.
  EXPECT_EQ(Currency::FromDouble(-0.00035).FValue, -4);
  EXPECT_EQ(Currency::FromScaled(-25000).ToDouble(), -2.5);
  // 1e15 scales to 1e19, above the signed 64-bit maximum of about 9.22e18.
  EXPECT_THROW(Currency::FromDouble(1e15), EOverflow);
  EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::infinity()), EOverflow);
  EXPECT_THROW(Currency::FromDouble(std::nan("")), EInvalidOp);
}

TEST(ClassInfo, InheritanceDistance) {
  const ClassInfo root("TObject", nullptr);
  const ClassInfo shape("TShape", &root);
  const ClassInfo circle("TCircle", &shape);
  const ClassInfo other("TOther", &root);
  EXPECT_EQ(circle.InheritanceDistance(circle), 0);
  EXPECT_EQ(circle.InheritanceDistance(shape), 1);
  EXPECT_EQ(circle.InheritanceDistance(root), 2);
  // The distance counts steps upwards only: a descendant gives -1, and so does a sibling branch
  // despite the common root.
  EXPECT_EQ(shape.InheritanceDistance(circle), -1);
  EXPECT_EQ(circle.InheritanceDistance(other), -1);
  EXPECT_TRUE(circle.InheritsFrom(root));
  EXPECT_TRUE(circle.InheritsFrom(circle));
  EXPECT_FALSE(root.InheritsFrom(shape));
  EXPECT_EQ(circle.ClassName(), "TCircle");
  EXPECT_EQ(circle.ClassParent(), &shape);
}

TEST(TObject, ClassNameIsTheDefaultText) {
  const TObject plain;
  const TShape shape;
  const TCircle circle;
  EXPECT_EQ(plain.ToString(), "TObject");
  EXPECT_EQ(shape.ToString(), "TShape");
  // Read through the base type, the overrides must still answer.
  const TObject& asObject = circle;
  EXPECT_EQ(asObject.ClassName(), "TCircle");
  EXPECT_EQ(asObject.ToString(), "circle");
}

}  // namespace var_rec_test
