// The state of a cross-section curves chart: axis titles and units by line
// variable mode and contour type, the abscissa of a point, and the XML of the
// settings and of the arranged curves of every step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "features/curves/paths/CsCurvesConnection.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "model/GenInfo.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/CsCurveFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace cs_curves_graph_state_test {

using test::MessageOf;

// Writes the document out as text and parses that text into ATarget, so a test reads what a stored
// file would hold, with escaping and number formatting applied, and not the nodes still in memory.
// Parsing replaces whatever ATarget held. A parse failure is recorded by EXPECT_TRUE, but the
// caller still carries on.
std::string Reread(const pugi::xml_document& ADocument, pugi::xml_document& ATarget) {
  std::ostringstream text;
  ADocument.save(text);
  EXPECT_TRUE(ATarget.load_string(text.str().c_str()));
  return text.str();
}

TEST(CsCurvesGraphState, AxisTitlesAndUnits) {
  InitializeGlobalDataModelTexts();
  QvxPtr<TGenInfo> info = TGenInfo::CreateWithStorageUnits(nullptr, nullptr);
  // The state gets a bare pointer; info is declared first and so is destroyed after it.
  TCsCurveGraphState state(info.get());
  // No mode has been set yet, so this also pins the default of a new state: the abscissa is the
  // length.
  EXPECT_EQ(state.GetAxesDescription(TAxes::XAxis), "Length");
  EXPECT_EQ(state.GetUnit(TAxes::XAxis), info->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance));
  // Without this check the equality above would also hold for two empty strings.
  EXPECT_FALSE(state.GetUnit(TAxes::XAxis).empty());
  state.SetLineVariableMode(TLineVariableMode::lvmAngle);
  EXPECT_EQ(state.GetAxesDescription(TAxes::XAxis), "Angle");
  EXPECT_EQ(state.GetUnit(TAxes::XAxis), info->QuantityTypeToString(TQuantityType_DataModel::qtdmAngle));
  state.SetLineVariableMode(TLineVariableMode::lvmZ);
  EXPECT_EQ(state.GetAxesDescription(TAxes::XAxis), "Z coordinate");

  // Both values that stand for no contour give an empty title and an empty unit, not an error.
  for (TContourType none : {TContourType::ctUndefined, TContourType::ctNone}) {
    state.CrossSectionCurvesData().FContourType = none;
    EXPECT_EQ(state.GetAxesDescription(TAxes::YAxis), "");
    EXPECT_EQ(state.GetUnit(TAxes::YAxis), "");
  }
  state.CrossSectionCurvesData().FContourType = TContourType::ctUtot;
  EXPECT_EQ(state.GetAxesDescription(TAxes::YAxis), ContourTypeCaptions()[TContourType::ctUtot]);
  EXPECT_EQ(state.GetUnit(TAxes::YAxis), info->QuantityTypeToString(ContourTypeQuantityKinds()[TContourType::ctUtot]));

  // ZAxis is a proper enumerator, but the chart has only an abscissa and an ordinate; the message
  // ends with the enumerator's number, 2.
  EXPECT_EQ(MessageOf([&] { state.GetAxesDescription(TAxes::ZAxis); }), "Fatal error: unknown axis type: 2");
  EXPECT_EQ(MessageOf([&] { state.GetUnit(TAxes::ZAxis); }), "Fatal error: unknown axis type: 2");
  // The cast makes a mode that no enumerator has. It stays set in the state, so any later question
  // for the X axis title would throw as well; keep this step last.
  state.SetLineVariableMode(static_cast<TLineVariableMode>(7));
  EXPECT_EQ(MessageOf([&] { state.GetAxesDescription(TAxes::XAxis); }), "Fatal error: unknown line variable mode: 7");
}

TEST(CsCurvesGraphState, LineVariableValueOfAPoint) {
  // In order: position, angle, distance and value. All six numbers differ, so a mode that read the
  // wrong field would show; the 9 must not come back for any mode.
  const TCrossSectionCurvePoint point{{1, 2, 3}, 45, 7.5, 9};
  EXPECT_EQ(GetLineVariableValue(point, TLineVariableMode::lvmLength), 7.5);
  EXPECT_EQ(GetLineVariableValue(point, TLineVariableMode::lvmAngle), 45);
  EXPECT_EQ(GetLineVariableValue(point, TLineVariableMode::lvmX), 1);
  EXPECT_EQ(GetLineVariableValue(point, TLineVariableMode::lvmY), 2);
  EXPECT_EQ(GetLineVariableValue(point, TLineVariableMode::lvmZ), 3);
  // This message has no colon before the number, unlike the one from GetAxesDescription, so the
  // two texts are not interchangeable.
  EXPECT_EQ(MessageOf([&] { GetLineVariableValue(point, static_cast<TLineVariableMode>(5)); }),
            "Fatal error: unknown line variable mode 5");
}

TEST(CsCurvesGraphState, ThreeStepsRoundTripWithSettings) {
  // A null TGenInfo is enough here, as no title or unit is asked for.
  TCsCurveGraphState state(nullptr);
  state.SetLineVariableMode(TLineVariableMode::lvmY);
  TCrossSectionCurvesData& data = state.CrossSectionCurvesData();
  data.FContourType = TContourType::ctUx;
  // The names carry a letter outside ASCII as well as angle brackets, an ampersand and quotes,
  // which survive only if the text is encoded and escaped properly.
  data.StepNames = {"Phase 1 step 3", "Aushub Schritt 7 ü", "<Earthquake> & \"after\""};
  for (int step = 0; step < 3; ++step) {
    // Built anew in each pass, because its only used step is moved into the data below.
    TCrossSectionCurveData one = test::CsCurvesRingTJointReversedPair();
    ArrangeCrossSectionCurvePaths(one);
    data.CrossSectionGeometries.push_back(std::move(one[0]));
  }
  // The middle step now has one group fewer than its neighbours, so groups read into the wrong
  // step would fail the size comparison.
  data.CrossSectionGeometries[1].pop_back();

  pugi::xml_document document;
  pugi::xml_node graph = document.append_child("Graph");
  pugi::xml_node settings = graph.append_child("Settings");
  state.SaveSettingsToXML(settings);
  pugi::xml_node dataNode = graph.append_child("Data");
  state.SaveDataToXML(dataNode);
  pugi::xml_document reread;
  Reread(document, reread);

  // Starts with nothing set, so whatever matches below was read from the XML.
  TCsCurveGraphState back(nullptr);
  back.LoadSettingsFromXML(reread.child("Graph").child("Settings"));
  back.LoadDataFromXML(reread.child("Graph").child("Data"));
  EXPECT_EQ(back.LineVariableMode(), TLineVariableMode::lvmY);
  const TCrossSectionCurvesData& backData = back.CrossSectionCurvesData();
  EXPECT_EQ(backData.FContourType, TContourType::ctUx);
  EXPECT_EQ(backData.StepNames, data.StepNames);
  // ASSERT, not EXPECT, here and in the loop: the sizes must agree before the elements are
  // indexed.
  ASSERT_EQ(backData.CrossSectionGeometries.size(), 3u);
  for (std::size_t step = 0; step < 3; ++step) {
    ASSERT_EQ(backData.CrossSectionGeometries[step].size(), data.CrossSectionGeometries[step].size());
    for (std::size_t g = 0; g < data.CrossSectionGeometries[step].size(); ++g)
      test::ExpectSameGroup(backData.CrossSectionGeometries[step][g], data.CrossSectionGeometries[step][g], 1e-5);
  }
}

TEST(CsCurvesGraphState, MissingElementsEmptyTheListsAndKeepTheValues) {
  TCrossSectionCurvesData data;
  data.StepNames = {"old"};
  data.CrossSectionGeometries.resize(2);
  data.FContourType = TContourType::ctUy;
  pugi::xml_document document;
  // The element is there but has no children, which counts as empty lists; the contour type has no
  // such empty form and stays as it was.
  ASSERT_TRUE(document.load_string("<CrossSectionCurvesData/>"));
  data.LoadFromXML(document.child("CrossSectionCurvesData"));
  EXPECT_TRUE(data.StepNames.empty());
  EXPECT_TRUE(data.CrossSectionGeometries.empty());
  EXPECT_EQ(data.FContourType, TContourType::ctUy);

  // Settings without elements change nothing; data without its element neither.
  TCsCurveGraphState state(nullptr);
  // Differs from the default length mode, so a reset while loading would be noticed.
  state.SetLineVariableMode(TLineVariableMode::lvmX);
  state.CrossSectionCurvesData().StepNames = {"kept"};
  // The childless element from above serves as the settings node.
  state.LoadSettingsFromXML(document.child("CrossSectionCurvesData"));
  pugi::xml_document empty;
  ASSERT_TRUE(empty.load_string("<Data><Other/></Data>"));
  // Here the curves element itself is absent, so the step names stay, whereas the empty element
  // above cleared them.
  state.LoadDataFromXML(empty.child("Data"));
  EXPECT_EQ(state.LineVariableMode(), TLineVariableMode::lvmX);
  EXPECT_EQ(state.CrossSectionCurvesData().StepNames.size(), 1u);
}

}  // namespace cs_curves_graph_state_test
}  // namespace qvx
