// A view's centre-line data takes its list from the factory the structural-forces
// side installs: none without one; the list's added event and XML through it.
#include "visualization/core/CenterLineVisualizationData.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "runtime/Exceptions.h"
#include "tests/support/FakeCenterLines.h"

namespace qvx {
namespace center_line_visualization_data_test {

TEST(CenterLineVisualizationDataTest, WithoutAnInstalledFactoryAViewHasNoCentreLines) {
  TCenterLineVisualizationData data;
  EXPECT_EQ(data.StructuralForcesCenterLines(), nullptr);
}

TEST(CenterLineVisualizationDataTest, TheInstalledListTellsOfAddedLinesAndRoundTripsThroughXml) {
  test::ScopedCenterLinesFactory factory;
  TCenterLineVisualizationData data;
  auto* list = dynamic_cast<test::FakeStructuralForcesCenterLinesList*>(data.StructuralForcesCenterLines());
  ASSERT_NE(list, nullptr);
  int added = 0;
  const auto handler = list->OnAdded().MakeAnonymousHandler([&](TStructuralForcesCenterLine* const&) { ++added; });
  list->OnAdded().AddHandler(handler);
  list->Add("Pile 1");
  list->Add("Wall");
  EXPECT_EQ(added, 2);

  pugi::xml_document document;
  pugi::xml_node root = document.append_child("CenterLines");
  list->SaveToXML(root);
  TCenterLineVisualizationData other;
  auto* read = dynamic_cast<test::FakeStructuralForcesCenterLinesList*>(other.StructuralForcesCenterLines());
  ASSERT_NE(read, nullptr);
  read->LoadFromXML(root, list, nullptr, true);
  EXPECT_EQ(read->Names(), list->Names());
  EXPECT_EQ(read->LoadedProjectCenterLines, list);
  EXPECT_TRUE(read->LoadedSmoothing);

  // Malformed content leaves the list as it was.
  root.append_child("CenterLine");
  EXPECT_THROW(read->LoadFromXML(root, nullptr, nullptr, false), EArgumentException);
  EXPECT_EQ(read->Names(), list->Names());
}

}  // namespace center_line_visualization_data_test
}  // namespace qvx
