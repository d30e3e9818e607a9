// The lookups of curve and chart XML: elements found in one walk are those the
// depth-first search finds, below the node asked and nowhere else.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "features/curves/CurveXml.h"
#include "runtime/Exceptions.h"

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
// name is looked up among those met so far by its text, not by comparing it with each of them. What that costs as
// the names grow is measured by BM_CurveXmlManyDistinctNames (bench_analysis), not timed here: the lookup does no
// work a test could count apart from the time.
TEST(CurveXml, ManyDistinctNamesBelowACurveAreEachFound) {
  const std::size_t names = 65536;
  std::string text = "<C>";
  for (std::size_t i = 0; i < names; ++i) text += "<N" + std::to_string(i) + "/>";
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string((text + "<Last>7</Last><N5><Inner/></N5></C>").c_str()));
  const TFirstElements below(document.child("C"));
  EXPECT_EQ(ReadInteger(below, "Last"), 7);
  for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, names - 1}) {
    const std::string name = "N" + std::to_string(i);
    EXPECT_EQ(below.Find(name), FindNode(document.child("C"), name)) << name;
  }
  EXPECT_EQ(below.Find("N5"), document.child("C").child("N5"));  // the first of a name, not the later one
  EXPECT_EQ(below.Find("Inner"), FindNode(document.child("C"), "Inner"));
  EXPECT_FALSE(below.Find("N" + std::to_string(names)));
}

}  // namespace curve_xml_test
}  // namespace qvx
