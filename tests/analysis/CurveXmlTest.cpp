// The lookups of curve and chart XML: elements found in one walk are those the
// depth-first search finds, below the node asked and nowhere else.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "features/curves/CurveXml.h"
#include "runtime/Exceptions.h"
#include "tests/support/GrowthRatio.h"

namespace qvx {
namespace curve_xml_test {

using namespace curve_xml;

TEST(CurveXml, ElementsFoundInOneWalkAreThoseTheSearchFinds) {
  pugi::xml_document document;
  ASSERT_TRUE(
      document.load_string("<R><Before/><C><Settings><A>1</A><B>x</B></Settings><Points><P/><P/><P><A>2</A></P>"
                           "<P/></Points><B>y</B><A>3</A><P><Q>4.5</Q></P><Settings/></C><Q>after</Q></R>"));
  for (const pugi::xml_node node : {document.child("R").child("C"), document.child("R").child("C").child("Points"),
                                    document.child("R").child("Before")}) {
    const TFirstElements below(node);
    for (const char* name : {"Settings", "A", "B", "Points", "P", "Q", "C", "R", "Before", "Missing", ""})
      EXPECT_EQ(below.Find(name), FindNode(node, name)) << node.name() << " " << name;
    EXPECT_EQ(ReadFloat(below, "Q"), ReadFloat(node, "Q")) << node.name();
    EXPECT_EQ(ReadInteger(below, "A"), ReadInteger(node, "A")) << node.name();
  }
  const TFirstElements curve(document.child("R").child("C"));
  EXPECT_EQ(ReadInteger(curve, "A"), 1);  // in document order, depth first: the one in the settings
  EXPECT_EQ(ReadFloat(curve, "Q"), 4.5);
  EXPECT_FALSE(ReadBool(curve, "Missing"));
  EXPECT_THROW(ReadBool(curve, "B"), EConvertError);
}

// A curve of many distinct element names (crafted, or a file of another program's making) is walked once: each
// name is looked up among those met so far by its text, not by comparing it with each of them.
TEST(CurveXml, ManyDistinctNamesBelowACurveAreFoundInLinearTime) {
  const auto document = [](std::size_t ANames) {
    std::string text = "<C>";
    for (std::size_t i = 0; i < ANames; ++i) text += "<N" + std::to_string(i) + "/>";
    auto parsed = std::make_unique<pugi::xml_document>();
    if (!parsed->load_string((text + "<Last>7</Last></C>").c_str())) ADD_FAILURE();
    return parsed;
  };
  const auto small = document(3);
  EXPECT_EQ(ReadInteger(TFirstElements(small->child("C")), "Last"), 7);
  const double ratio = test::MeasuredGrowthRatio(16384, [&](std::size_t n) {
    const auto parsed = document(n);
    const auto start = std::chrono::steady_clock::now();
    const TFirstElements below(parsed->child("C"));
    if (ReadInteger(below, "Last") != 7 || !below.Find("N" + std::to_string(n - 1))) ADD_FAILURE();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  EXPECT_LT(ratio, test::kLinearGrowthBound);
}

}  // namespace curve_xml_test
}  // namespace qvx
