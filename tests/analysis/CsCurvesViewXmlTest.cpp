// The stored form of cross-section curves views: the steps of every "Steps"
// element in order (a word reads 0), the display manager around them, a copy,
// and the stored view of kind 40 read without the curves window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "features/curves/paths/CsCurvesViewXml.h"
#include "tests/support/ContourFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/StoredView.h"

namespace qvx {
namespace cs_curves_view_xml_test {

TEST(CsCurvesViewXml, StepsAndTheDisplayManagerGoAndComeBackAndACopyKeepsThem) {
  test::ContourSetting setting;
  pugi::xml_document document;
  ASSERT_TRUE(
      document.load_string("<V><Steps><Step>3</Step><Step>x</Step></Steps><Other/><Steps><Step>-4</Step>"
                           "</Steps></V>"));
  TCsCurvesStoredViewData view(&setting.Project());
  ASSERT_NE(view.DisplayManager(), nullptr);
  view.LoadFromXML(document.document_element());
  EXPECT_EQ(view.StepList(), (std::vector<std::int32_t>{3, 0, -4}));
  view.DisplayManager()->SetColorScheme(5);

  pugi::xml_document saved;
  pugi::xml_node root = saved.append_child("V");
  view.SaveToXML(root);
  EXPECT_TRUE(root.child("DisplayManager"));
  TCsCurvesStoredViewData again(&setting.Project());
  again.LoadFromXML(root);
  EXPECT_EQ(again.StepList(), view.StepList());
  EXPECT_EQ(again.DisplayManager()->ColorScheme(), 5);
  const std::unique_ptr<TVisualizationDataBase> copy = view.Clone();
  const auto* copied = dynamic_cast<const TCsCurvesStoredViewData*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->StepList(), view.StepList());
  EXPECT_EQ(copied->DisplayManager()->ColorScheme(), 5);

  // Without a project: no display manager, the steps all the same.
  TCsCurvesStoredViewData bare(nullptr);
  bare.LoadFromXML(document.document_element());
  EXPECT_EQ(bare.DisplayManager(), nullptr);
  EXPECT_EQ(bare.StepList().size(), 3u);
}

TEST(CsCurvesViewXml, AStoredViewOfKind40ReadsWithTheRegisteredReader) {
  test::ContourSetting setting;
  RegisterCsCurvesStoredViewData();
  pugi::xml_document document;
  ASSERT_TRUE(
      document.load_string("<StoredView Step=\"7\" Phase=\"2\"><VisualizationData ID=\"40\"><Steps><Step>3"
                           "</Step><Step>11</Step></Steps></VisualizationData></StoredView>"));
  TStoredView view;
  view.LoadFromXML(document.document_element(), &setting.Project());
  UnregisterCsCurvesStoredViewData();
  const auto* curves = dynamic_cast<const TCsCurvesStoredViewData*>(view.VisualizationDataBase());
  ASSERT_NE(curves, nullptr);
  EXPECT_EQ(curves->StepList(), (std::vector<std::int32_t>{3, 11}));
}

}  // namespace cs_curves_view_xml_test
}  // namespace qvx
