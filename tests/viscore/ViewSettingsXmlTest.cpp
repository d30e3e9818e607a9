/*
 * Checks how numbers and flags pass between C++ values and XML text, and how elements are looked
 * up by name. Doubles are written by DoubleToXmlText or WriteXmlDouble and read back with
 * XmlElementAsDouble. The ReadXml functions take a parent node and a name and tell an absent
 * element from one whose text cannot be converted, which raises EConvertError. Names are matched
 * without regard to case.
 */
#include "visualization/core/ViewSettingsXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <pugixml.hpp>
#include <string>

#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace view_settings_xml_test {

TEST(ViewSettingsXmlTest, DoublesAreWrittenShortAndReadBackExactly) {
  const std::pair<double, const char*> cases[] = {{0.1, "0.1"},
                                                  {-2.5, "-2.5"},
                                                  {1e100, "1E100"},
                                                  {1e-6, "1E-6"},
                                                  {123456789012, "123456789012"},
                                                  {std::numeric_limits<double>::quiet_NaN(), "NAN"},
                                                  {-std::numeric_limits<double>::infinity(), "-INF"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(DoubleToXmlText(value), text);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  // These values need up to 17 digits or lie near the limits of the type; 5e-324 is the smallest
  // denormal. Equality is exact, so one lost digit fails the test.
  for (double value : {1.0 / 3, 0.1 + 0.2, 5e-324, std::numeric_limits<double>::max(), -1e-300}) {
    WriteXmlDouble(root, "Value", value);
    EXPECT_EQ(XmlElementAsDouble(root.last_child()), value) << root.last_child().text().get();
  }
}

TEST(ViewSettingsXmlTest, ValuesOfEachKindAreReadOrRefusedNamingTheElement) {
  pugi::xml_document document;
  // Blanks around a value are ignored, $ introduces hexadecimal ($FF is 255), and any of these
  // numbers other than 0 reads as true, even -7.
  ASSERT_TRUE(
      document.load_string("<Root><B1> TRUE </B1><B2>0</B2><B3>-7</B3><B4>yes</B4><I1>$FF</I1><I2> 12 </I2><I3>1.5</I3>"
                           "<D1>2.5e3</D1><D2>2,5</D2><D3></D3></Root>"));
  const pugi::xml_node root = document.document_element();
  EXPECT_EQ(ReadXmlBoolean(root, "b1"), true);
  EXPECT_EQ(ReadXmlBoolean(root, "B2"), false);
  EXPECT_EQ(ReadXmlBoolean(root, "B3"), true);
  EXPECT_EQ(test::MessageOf([&] { ReadXmlBoolean(root, "B4"); }), "'yes' is not a valid boolean value (element B4)");
  EXPECT_EQ(ReadXmlInteger(root, "I1"), 255);
  EXPECT_EQ(ReadXmlInteger(root, "I2"), 12);
  EXPECT_THROW(ReadXmlInteger(root, "I3"), EConvertError);
  EXPECT_EQ(ReadXmlDouble(root, "D1"), 2500);
  EXPECT_EQ(test::MessageOf([&] { ReadXmlDouble(root, "D2"); }),
            "'2,5' is not a valid floating point value (element D2)");
  // An element that is present but empty raises, while the missing D4 gives nullopt, so callers
  // can keep a default only for what was not saved.
  EXPECT_THROW(ReadXmlDouble(root, "D3"), EConvertError);
  EXPECT_EQ(ReadXmlDouble(root, "D4"), std::nullopt);
}

TEST(ViewSettingsXmlTest, ElementsAreFoundAnywhereBelowInDocumentOrderButNeverTheNodeItself) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<Flags><A><flags>1</flags></A><FLAGS>2</FLAGS></Flags>"));
  const pugi::xml_node root = document.document_element();
  // The root is itself called Flags but is passed over. The nested flags holding 1 comes before
  // the sibling FLAGS holding 2, because a child's descendants are visited before the next child.
  EXPECT_STREQ(FindXmlElement(root, "Flags").text().get(), "1");
  EXPECT_FALSE(FindXmlElement(root.child("A").child("flags"), "Flags"));
  EXPECT_FALSE(FindXmlElement(root, "B"));
  EXPECT_FALSE(FindXmlElement(pugi::xml_node(), "Flags"));

  // A deep document is searched without recursion.
  std::string deep;
  // With 100000 nested elements, a search calling itself once per level could exhaust the stack.
  for (int k = 0; k < 100000; ++k) deep += "<a>";
  deep += "<Needle>x</Needle>";
  for (int k = 0; k < 100000; ++k) deep += "</a>";
  ASSERT_TRUE(document.load_string(deep.c_str()));
  EXPECT_STREQ(FindXmlElement(document, "needle").text().get(), "x");
}

}  // namespace view_settings_xml_test
}  // namespace qvx
