// The chart model: new curves, axis texts and units, the clipboard curve, the
// chart's XML with its older forms, and the charts file with its previews.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "features/curves/Graph.h"
#include "features/curves/ProjectDataForCurves.h"
#include "features/curves/paths/CsCurvesGraphState.h"
#include "model/GenInfo.h"
#include "model/datamodel/DataModelInit.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/Clipboard.h"
#include "project/GlobalDataModelCurveGroups.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/ChartFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TwoTetrahedraCurvesTest.h"

namespace qvx {
namespace graph_test {

using test::MessageOf;

class ChartModel : public test::TwoTetrahedraCurvesTest {
protected:
  // Charts get the fixture's model as a plain pointer, so a chart made here must not outlive the
  // test that holds it.
  std::unique_ptr<TGraph> NewGraph() {
    return std::make_unique<TGraph>(FModel.get(), TProjectType::ptQuelto3DComplete);
  }
};

// The text of a chart written alone (no Version: that one differs between builds).
std::string ChartText(TGraph& AGraph) {
  // SaveToXML appends the chart's element below the node it is given, so a root is made first and
  // the chart is its first child. Raw format adds no indentation or line ends, which lets two
  // charts be compared as plain strings.
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("GraphList");
  AGraph.SaveToXML(root);
  root.first_child().remove_child("Version");
  std::ostringstream text;
  document.save(text, "", pugi::format_raw);
  return text.str();
}

// Reads a single chart, either a bare Graph element or one inside a GraphList as ChartText writes
// it. The nodes belong to the local document and are gone on return, so the chart must have taken
// over whatever it needs by then.
std::unique_ptr<TGraph> ReadChart(TDataModel* AModel, const std::string& AXml) {
  pugi::xml_document document;
  // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros return without a value and do
  // not compile in a function that returns one. After a failed parse the reading goes on with what
  // the document holds.
  EXPECT_TRUE(document.load_string(AXml.c_str()));
  auto graph = std::make_unique<TGraph>(AModel, TProjectType::ptQuelto3DComplete);
  pugi::xml_node node = document.document_element();
  if (std::string_view(node.name()) == "GraphList") node = node.first_child();
  graph->LoadFromXML(node);
  return graph;
}

TEST_F(ChartModel, NewCurvesTakeFreeColoursMarkersAndNumbers) {
  std::unique_ptr<TGraph> graph = NewGraph();
  // Set to see when they are dropped: the first curve leaves the labels alone, and once further
  // curves have joined both are empty.
  graph->SettingsStrings.XLabel = "x";
  graph->SettingsStrings.YLabel = "y";
  const struct {
    TColor Colour;
    TPointShape Marker;
  } expected[] = {{0xFF0000, TPointShape::psCircle},
                  {0x0000FF, TPointShape::psDiamond},
                  {0xFF00FF, TPointShape::psCross},
                  {0xFFFF00, TPointShape::psSquare}};
  for (int i = 0; i < 4; ++i) {
    TCurve& curve = graph->AddCurve();
    EXPECT_EQ(curve.DisplayOptions().LineColor, expected[i].Colour) << i;
    EXPECT_EQ(curve.DisplayOptions().MarkerColor, expected[i].Colour) << i;
    EXPECT_EQ(curve.DisplayOptions().MarkerStyle, expected[i].Marker) << i;
    EXPECT_EQ(curve.CurveNo(), i + 1);
    EXPECT_EQ(curve.CurveTitle(), "Curve " + std::to_string(i + 1));
    EXPECT_EQ(graph->SettingsFlags.ActiveCurve, i + 1);
    if (i == 0) {
      EXPECT_EQ(graph->SettingsStrings.XLabel, "x");
    }
  }
  EXPECT_EQ(graph->SettingsStrings.XLabel, "");
  EXPECT_EQ(graph->SettingsStrings.YLabel, "");

  // A colour given back by a deleted curve is handed out again; the rest renumber.
  graph->DeleteCurve(1);
  // DeleteCurve takes an index from 0, while CurveNo counts from 1. Index 1 is the second curve,
  // with colour 0x0000FF; the former curves 3 and 4 become 2 and 3, and the next AddCurve gets
  // exactly that freed colour.
  EXPECT_EQ(graph->SettingsFlags.NumCurves, 3);
  EXPECT_EQ(graph->Curves[1]->CurveNo(), 2);
  EXPECT_EQ(graph->Curves[2]->CurveNo(), 3);
  EXPECT_EQ(graph->AddCurve().DisplayOptions().LineColor, 0x0000FF);

  // With all fifteen taken the colour follows the curve's index.
  while (graph->NrCurves() < 16) graph->AddCurve();
  // The sixteenth curve has index 15, and with fifteen colours the index wraps round to entry 0.
  EXPECT_EQ(graph->Curves[15]->DisplayOptions().LineColor, CurvePalette[0]);
}

TEST_F(ChartModel, AHundredCurvesAreTheLimit) {
  test::ScopedPrompts prompts;
  std::unique_ptr<TGraph> graph = NewGraph();
  while (graph->NrCurves() < 99) graph->AddCurve();
  // The limit is told by OkToAddCurve and not by AddCurve: the hundredth curve goes in without a
  // message, and only the question asked after it answers false and shows the text. Callers
  // therefore have to ask before each new curve.
  EXPECT_TRUE(graph->OkToAddCurve());
  graph->AddCurve();
  EXPECT_TRUE(prompts.Service().Requests().empty());
  EXPECT_FALSE(graph->OkToAddCurve());
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Text, "Maximum number of curves per chart reached.");
}

TEST_F(ChartModel, CommentsAndTitles) {
  std::unique_ptr<TGraph> graph = NewGraph();
  TGeneralStrings& s = graph->SettingsStrings.GeneralInfoStrings;
  // Only a text of more than 40 characters is shortened, and then to 39: 41 characters give 39,
  // while 40 stay whole. A title, once set, is returned in place of the comments.
  s.Comments = std::string(41, 'c');
  EXPECT_EQ(graph->GetComments(), std::string(39, 'c'));
  s.Comments = std::string(40, 'c');
  EXPECT_EQ(graph->GetComments(), std::string(40, 'c'));
  s.Title = "Title";
  EXPECT_EQ(graph->GetComments(), "Title");
  EXPECT_TRUE(graph->Is3D());
  EXPECT_FALSE(TGraph(FModel.get(), TProjectType::ptQuelto2DX).Is3D());

  // The lowest free number is taken, not the count plus one: with charts 1 and 3 the next is 2. A
  // title of another form, such as "Other", uses up no number.
  const struct {
    std::vector<std::string> Titles;
    std::string Next;
  } cases[] = {{{}, "Chart 1"},
               {{"Chart 1", "Chart 3"}, "Chart 2"},
               {{"Chart 1", "Chart 2"}, "Chart 3"},
               {{"Chart 2", "Other"}, "Chart 1"}};
  for (const auto& c : cases) {
    TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
    for (const std::string& title : c.Titles) list.AddNewGraph().SettingsStrings.ChartTitle = title;
    EXPECT_EQ(list.NewChartTitle(), c.Next);
  }
}

TEST_F(ChartModel, CurveDataGroups) {
  // The second value counts where the type is ctNone: there 1 is a step, 2 and 3 are times, 4 and
  // 9 multipliers and 6 a force. The rows with a contour type pass 0 and are grouped by that type;
  // ctX has a type and still belongs to no group.
  const struct {
    TContourType Type;
    std::uint8_t ProjectData;
    TCurveDataGroup Group;
  } cases[] = {
      {TContourType::ctNone, 0, TCurveDataGroup::cdgNone},
      {TContourType::ctNone, 1, TCurveDataGroup::cdgStep},
      {TContourType::ctNone, 2, TCurveDataGroup::cdgTime},
      {TContourType::ctNone, 3, TCurveDataGroup::cdgTime},
      {TContourType::ctNone, 4, TCurveDataGroup::cdgMultiplier},
      {TContourType::ctNone, 6, TCurveDataGroup::cdgForce},
      {TContourType::ctNone, 9, TCurveDataGroup::cdgMultiplier},
      {TContourType::ctUtot, 0, TCurveDataGroup::cdgDisplacement},
      {TContourType::ctPhi1, 0, TCurveDataGroup::cdgDisplacement},
      {TContourType::ctVx, 0, TCurveDataGroup::cdgVelocity},
      {TContourType::ctAgtot, 0, TCurveDataGroup::cdgAcceleration},
      {TContourType::ctEpsxx, 0, TCurveDataGroup::cdgStrain},
      {TContourType::ctSigxxE, 0, TCurveDataGroup::cdgStress},
      {TContourType::ctIsotropicOCR, 0, TCurveDataGroup::cdgStateParameters},
      {TContourType::ctStateParameter, 0, TCurveDataGroup::cdgUserDefinedStateParameters},
      {TContourType::ctCalcParameter, 0, TCurveDataGroup::cdgCalculatedResults},
      {TContourType::ctPExcess, 0, TCurveDataGroup::cdgPorePressure},
      {TContourType::ctQz, 0, TCurveDataGroup::cdgFlow},
      {TContourType::ct3DAnchorForce, 0, TCurveDataGroup::cdgStructureForce},
      {TContourType::ctEmbeddedStructureT1, 0, TCurveDataGroup::cdgStructureForce},
      {TContourType::ctU1, 0, TCurveDataGroup::cdgInterfaceStress},
      {TContourType::ctX, 0, TCurveDataGroup::cdgNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TGraph::GetCurveDataGroup(c.Type, c.ProjectData), c.Group)
        << static_cast<int>(c.Type) << "/" << int(c.ProjectData);
  EXPECT_TRUE(InVelocityOrAccelerationGroup(TContourType::ctAx));
  EXPECT_FALSE(InVelocityOrAccelerationGroup(TContourType::ctUx));
}

TEST_F(ChartModel, AxisTextsAndUnitsByGraphType) {
  std::unique_ptr<TGraph> graph = NewGraph();
  EXPECT_EQ(graph->GetAxesDescription(TAxes::XAxis), "");
  // On a chart without curves the two questions differ: the description is an empty text, but the
  // unit is read from the first curve and raises the list's index error. Code that shows units
  // needs at least one curve.
  EXPECT_EQ(MessageOf([&] { graph->GetUnit(TAxes::XAxis); }), "List index out of bounds (0)");

  test::AddSampleCurves(*graph, *FModel);
  const TGenInfo& info = *FModel->GenInfo();
  // The same result on every curve: the first curve's texts.
  EXPECT_EQ(graph->GetAxesDescription(TAxes::YAxis), graph->Curves[0]->GetAxesDescription(TAxes::YAxis));
  EXPECT_EQ(graph->GetUnit(TAxes::YAxis), info.QuantityTypeToString(graph->Curves[0]->GetQuantityType(TAxes::YAxis)));
  // Different results: the group names.
  graph->Curves[1]->PointY().SetContourType(TContourType::ctSigxxE);
  // The group named is the first curve's: the second now shows a stress, yet the title stays
  // "Displacement". The X axis below does the same and stays "Step" beside a curve of times.
  EXPECT_EQ(graph->GetAxesDescription(TAxes::YAxis), "Displacement");
  graph->Curves[1]->PointX().SetProjectDataType(2);
  EXPECT_EQ(graph->GetAxesDescription(TAxes::XAxis), "Step");
  EXPECT_EQ(graph->GetAxesDescription(TAxes::ZAxis), "");
  EXPECT_EQ(graph->GetAxesDescriptionWithUnits(TAxes::YAxis), "Displacement [" + graph->GetUnit(TAxes::YAxis) + "]");

  // The curves keep the mixed results set above while the graph type changes, so the Fourier rows
  // show the group name "Displacement" in their brackets. An empty unit in a row means the value
  // has none.
  const struct {
    TGraphType Type;
    std::string X, Y, XUnit, YUnit;
  } cases[] = {
      {TGraphType::gtPSA, "Period", "PSA ('g')", "s", ""},
      {TGraphType::gtDRF, "Period", "Relative displacement", "s",
       info.QuantityTypeToString(TQuantityType_DataModel::qtdmDistance)},
      {TGraphType::gtArias, "Dynamic time", "Arias intensity",
       info.QuantityTypeToString(TQuantityType_DataModel::qtdmDynamicTime),
       info.QuantityTypeToString(TQuantityType_DataModel::qtdmVelocity)},
      {TGraphType::gtAmplification, "Frequency", "Amplification", "Hz", ""},
      {TGraphType::gtFourierPower, "Frequency", "Power (Displacement)", "Hz", ""},
      {TGraphType::gtFourierAmplitude, "Frequency", "Amplitude (Displacement)", "Hz", ""},
      {TGraphType::gtCrossSectionCurves, "Length", "", info.QuantityTypeToString(TQuantityType_DataModel::qtdmDistance),
       ""},
  };
  for (const auto& c : cases) {
    graph->SetGraphType(c.Type);
    EXPECT_EQ(graph->GetAxesDescription(TAxes::XAxis), c.X) << EnumName(c.Type);
    EXPECT_EQ(graph->GetAxesDescription(TAxes::YAxis), c.Y) << EnumName(c.Type);
    EXPECT_EQ(graph->GetUnit(TAxes::XAxis), c.XUnit) << EnumName(c.Type);
    EXPECT_EQ(graph->GetUnit(TAxes::YAxis), c.YUnit) << EnumName(c.Type);
    // Outside a normal chart every axis but the time axis is the value axis.
    EXPECT_EQ(graph->GetAxesDescription(TAxes::ZAxis), c.Y) << EnumName(c.Type);
  }
  graph->SetGraphType(TGraphType::gtArias);
  // The flag changes the unit alone: the same Arias chart goes from the velocity unit of the table
  // above to the percentage unit.
  graph->SettingsFlags.IsAriasCurveInPercentage = true;
  EXPECT_EQ(graph->GetUnit(TAxes::YAxis), info.QuantityTypeToString(TQuantityType_DataModel::qtdmPercentage));
  graph->SetGraphType(TGraphType::gtFourierPower);
  // The spectrum type picks the X text and unit of a Fourier chart. The table above ran with the
  // initial type, which gave "Frequency" in Hz.
  graph->SettingsFlags.SpecType = TSpecType::stAngFreq;
  EXPECT_EQ(graph->GetAxesDescription(TAxes::XAxis), "Angular frequency");
  EXPECT_EQ(graph->GetUnit(TAxes::XAxis), "rad/s");
  graph->SettingsFlags.SpecType = TSpecType::stPeriod;
  EXPECT_EQ(graph->GetAxesDescription(TAxes::XAxis), "Wave period");
  // Values outside the enumerations, made by a cast, must raise an error that names the number and
  // not fall back to some text. The blank at the end of the first message is part of it.
  graph->SettingsFlags.SpecType = static_cast<TSpecType>(5);
  EXPECT_EQ(MessageOf([&] { graph->GetAxesDescription(TAxes::XAxis); }), "Fatal error: unexpected spectrum type 5 ");
  graph->SetGraphType(static_cast<TGraphType>(9));
  EXPECT_EQ(MessageOf([&] { graph->GetAxesDescription(TAxes::XAxis); }), "Fatal error: unexpected graph type: 9");
}

// An axis of step numbers has no unit: its title is "Step" (not "Step []"),
// and it counts whole steps; a result's axis keeps its unit in brackets.
TEST_F(ChartModel, TheStepAxisIsTitledStepAndCountsWholeSteps) {
  std::unique_ptr<TGraph> graph = NewGraph();
  test::AddSampleCurves(*graph, *FModel);
  // Both settings are needed: the project data type decides what an axis shows only when the
  // contour type is ctNone. Every curve is changed, because the axis counts steps only if all
  // curves do.
  for (const auto& curve : graph->Curves) {
    curve->PointX().SetContourType(TContourType::ctNone);
    curve->PointX().SetProjectDataType(ProjectDataStep);
  }
  EXPECT_EQ(graph->GetUnit(TAxes::XAxis), "");
  EXPECT_EQ(graph->GetAxesDescriptionWithUnits(TAxes::XAxis), "Step");
  EXPECT_TRUE(graph->AxisShowsSteps(TAxes::XAxis));
  EXPECT_FALSE(graph->AxisShowsSteps(TAxes::YAxis));
  ASSERT_NE(graph->GetUnit(TAxes::YAxis), "");
  EXPECT_EQ(graph->GetAxesDescriptionWithUnits(TAxes::YAxis),
            graph->GetAxesDescription(TAxes::YAxis) + " [" + graph->GetUnit(TAxes::YAxis) + "]");
  // One curve of another quantity along X: the axis no longer counts steps.
  graph->Curves[1]->PointX().SetProjectDataType(2);
  EXPECT_FALSE(graph->AxisShowsSteps(TAxes::XAxis));
  // The second curve is put back to steps first, so that the false answer below can come from the
  // graph type alone.
  graph->Curves[1]->PointX().SetProjectDataType(ProjectDataStep);
  graph->SetGraphType(TGraphType::gtPSA);
  EXPECT_FALSE(graph->AxisShowsSteps(TAxes::XAxis)) << "a spectrum's axes are no steps";
}

TEST_F(ChartModel, ExchangingTheAxes) {
  std::unique_ptr<TGraph> graph = NewGraph();
  test::AddSampleCurves(*graph, *FModel);
  test::SetSampleSettings(*graph, 1);
  // Taken before the exchange, since the points of the curves are swapped along with the settings
  // of the axes.
  const double y0 = graph->Curves[0]->Points[2].Y();
  // The flag stands for an exchange still to be done. ExchangeAxes clears it, and must: a chart
  // read with the flag set is exchanged on reading, so a flag left behind would turn the axes back
  // after the next save.
  graph->SettingsFlags.Exchange = true;
  graph->ExchangeAxes();
  const TGraphSettingsFlags& f = graph->SettingsFlags;
  // Each pair of settings changes places, so what is checked under X was the sample's Y value and
  // the other way round: the maximum of 12.25 moves from XMax to YMax, and the Y label with the
  // "ü" becomes the X label.
  EXPECT_TRUE(f.XLin);
  EXPECT_FALSE(f.YLin);
  EXPECT_EQ(f.XMin, 0.001);
  EXPECT_EQ(f.YMax, 12.25);
  EXPECT_FALSE(f.HorGrid);
  EXPECT_TRUE(f.XFlip);
  EXPECT_EQ(f.XAxis, 2);
  EXPECT_EQ(graph->SettingsStrings.XLabel, "u_x# ü");
  EXPECT_EQ(graph->SettingsStrings.YUnit, "-");
  EXPECT_EQ(graph->Curves[0]->Points[2].X(), y0);
  EXPECT_FALSE(f.Exchange);
}

TEST_F(ChartModel, CurveFromClipboardText) {
  std::unique_ptr<TGraph> graph = NewGraph();
  test::AddSampleCurves(*graph, *FModel);
  // An ordinary AddCurve empties the axis labels when a curve joins others. A pasted curve has to
  // leave them as they were, which these two texts show at the end.
  graph->SettingsStrings.XLabel = "kept x";
  graph->SettingsStrings.YLabel = "kept y";
  graph->SetChanged(false);
  TFormatSettings comma = InvariantFormatSettings();
  comma.DecimalSeparator = ",";
  comma.ThousandSeparator = ".";
  // Line by line: the heading has two words that are no numbers and gives (0, 0); "1,5 2,25" uses
  // the decimal comma; "7" lacks a second value and is dropped; "a 3.5 -4.75" gives its last two
  // entries, the point being accepted although the separator is a comma; in the fifth line the
  // quotes come off "0,5" and the point is (100, 0.5); "x y z" gives (0, 0) again. Six lines make
  // five points.
  graph->AddCurveFromText("Time\tValue\n1,5\t2,25\r\n7\n  a 3.5  -4.75\n\"row 4\" 1e2 \"0,5\"\nx y z\n", comma);
  const TCurve& curve = *graph->Curves.back();
  ASSERT_EQ(curve.NumSteps(), 5);
  EXPECT_EQ(curve.NumActiveSteps(), 5);
  ASSERT_EQ(curve.Points.size(), 5u);
  const double expected[][2] = {{0, 0}, {1.5, 2.25}, {3.5, -4.75}, {100, 0.5}, {0, 0}};
  for (std::int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(curve.Points[i].X(), expected[i][0]) << i;
    EXPECT_EQ(curve.Points[i].Y(), expected[i][1]) << i;
    // Steps are numbered by the points kept, so the dropped line leaves no gap. Each point refers
    // to the one before it, and the first has -1 for none.
    EXPECT_EQ(curve.Points[i].FStepNr, i);
    EXPECT_EQ(curve.Points[i].FPrevPoint, i - 1);
    EXPECT_EQ(curve.Points[i].FPhaseNr, 0);
  }
  // Pasted text knows no phases, so all points belong to a single enabled phase 0 without parent.
  // Its time step is NaN, meaning unknown, which has to be tested with isnan because NaN equals
  // nothing, itself included.
  ASSERT_EQ(curve.Phases().size(), 1u);
  EXPECT_EQ(curve.Phases()[0]->ParentPhaseNr, -1);
  EXPECT_TRUE(curve.Phases()[0]->Enabled);
  EXPECT_TRUE(std::isnan(curve.Phases()[0]->PhaseTimeStepInSeconds));
  EXPECT_EQ(curve.DataOrigin(), TCurveDataOrigin::cdoClipboard);
  // The new curve takes over what the first curve shows along Y, and has a stress point only if
  // that one has. This keeps the results of all curves alike, on which the texts of the axis
  // depend.
  EXPECT_EQ(curve.PointY().ContourType(), graph->Curves[0]->PointY().ContourType());
  EXPECT_EQ(curve.PointY().NSP() != nullptr, graph->Curves[0]->PointY().NSP() != nullptr);
  EXPECT_EQ(graph->SettingsStrings.XLabel, "kept x");
  EXPECT_EQ(graph->SettingsStrings.YLabel, "kept y");
  EXPECT_TRUE(graph->Changed());

  // One line with two entries is enough, even after a line with one. In the second text each line
  // has at most one entry, and neither the empty line nor the blanks around the 2 add any.
  EXPECT_TRUE(TGraph::TextHoldsCurveData("1\n2 3\n"));
  EXPECT_FALSE(TGraph::TextHoldsCurveData("1\n\n 2 \n"));
  EXPECT_FALSE(TGraph::TextHoldsCurveData(""));
}

TEST_F(ChartModel, CurveFromTheInstalledClipboard) {
  class TTextClipboard : public IClipboard {
  public:
    bool IsAvailable() const override { return true; }
    std::string GetText() override { return "0 1\n1 4\n"; }
    void SetText(const std::string&) override {}
    void AssignGraphic(const TObject&) override {}
  };
  // The service is shared by the whole program and the call returns the one it replaces. It is put
  // back before the first ASSERT, since a failing ASSERT leaves the test at once and later tests
  // would go on reading this text.
  const auto previous = SetClipboardService(std::make_shared<TTextClipboard>());
  std::unique_ptr<TGraph> graph = NewGraph();
  graph->AddCurveFromClipboard();
  SetClipboardService(previous);
  ASSERT_EQ(graph->NrCurves(), 1);
  ASSERT_EQ(graph->Curves[0]->NumSteps(), 2);
  EXPECT_EQ(graph->Curves[0]->Points[1].Y(), 4.0);
}

TEST_F(ChartModel, ChangesQueryAndSave) {
  test::ScopedPrompts prompts;
  std::unique_ptr<TGraph> graph = NewGraph();
  int notified = 0;
  graph->OnChanged = [&](TGraph&) { ++notified; };
  // The preview is asked for through this callback when the chart is saved; the same bytes are
  // expected in the chart after the saving answer below.
  graph->OnCreatePreview = [] { return test::SamplePreview(7); };
  graph->SaveChangesQuery();
  EXPECT_TRUE(prompts.Service().Requests().empty());

  graph->SetChanged(true);
  EXPECT_EQ(notified, 1);
  // The answer has to be queued before the query, which shows its question and uses the answer
  // within the call. "No" gives up the mark of change without saving: the chart is unchanged
  // afterwards and still not on disk.
  prompts.Service().QueueAnswer(IDNO);
  graph->SaveChangesQuery();
  EXPECT_EQ(prompts.Service().Requests().at(0).Text, "Chart has changed. Do you want to save it?");
  EXPECT_FALSE(graph->Changed());
  EXPECT_FALSE(graph->OnDisk());

  graph->SetChanged(true);
  prompts.Service().QueueAnswer(IDYES);
  graph->SaveChangesQuery();
  EXPECT_TRUE(graph->OnDisk());
  EXPECT_FALSE(graph->Changed());
  EXPECT_EQ(graph->Preview(), test::SamplePreview(7));

  // A chart on disk is saved without asking.
  graph->SetChanged(true);
  graph->SaveChangesQuery();
  // Still the two questions asked before: once a chart is on disk, the query saves it silently.
  EXPECT_EQ(prompts.Service().Requests().size(), 2u);
  EXPECT_FALSE(graph->Changed());
}

TEST_F(ChartModel, EverySettingRoundTrips) {
  TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
  test::FillSampleChartList(list, *FModel);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    TGraph& graph = list.Graph(i);
    // Set to show that this flag is not carried over: it comes back false for every graph type,
    // the type itself being read from its own element.
    graph.SettingsFlags.IsSpectrum = true;
    // The blanks tell the two units apart: reading trims the temperature unit to "K" but leaves "
    // m " as it is. For that reason the source's unit is set to "K" before the two texts are
    // compared, as they would otherwise differ by those blanks.
    graph.SettingsStrings.GeneralInfoStrings.UnitTemp = " K ";
    graph.SettingsStrings.GeneralInfoStrings.UnitL = " m ";
    const std::string text = ChartText(graph);
    std::unique_ptr<TGraph> read = ReadChart(FModel.get(), text);
    SCOPED_TRACE(EnumName(graph.GraphType()));
    EXPECT_EQ(read->GraphType(), graph.GraphType());
    EXPECT_FALSE(read->SettingsFlags.IsSpectrum);
    EXPECT_EQ(read->SettingsStrings.GeneralInfoStrings.UnitTemp, "K");
    EXPECT_EQ(read->SettingsStrings.GeneralInfoStrings.UnitL, " m ");
    EXPECT_EQ(read->SettingsFlags.XMax, 12.25);
    EXPECT_EQ(read->SettingsFlags.YMax, 1.5e7);
    EXPECT_EQ(read->SettingsFlags.GeneralInfoFlags.YAccel, -9.81);
    EXPECT_EQ(read->SettingsFlags.SpecType, TSpecType::stPeriod);
    EXPECT_EQ(read->SettingsStrings.YLabel, "u_x# ü");
    EXPECT_FALSE(read->ShowLegend);
    EXPECT_EQ(read->PSAEndTime, 4.5);
    EXPECT_EQ(read->NrCurves(), 2);
    EXPECT_TRUE(read->OnDisk());
    // Everything else the text holds: written again, the same text.
    graph.SettingsStrings.GeneralInfoStrings.UnitTemp = "K";
    EXPECT_EQ(ChartText(*read), ChartText(graph));
  }
  // The cast is unchecked, so the chart asked must be one that hands out a cross-section state for
  // this type. The step name contains an "ü" to take a character outside ASCII through the XML.
  std::unique_ptr<TGraph> csChart = ReadChart(FModel.get(), ChartText(list.Graph(7)));
  auto* state = static_cast<TCsCurveGraphState*>(csChart->SpecificGraphTypeState(TGraphType::gtCrossSectionCurves));
  EXPECT_EQ(state->LineVariableMode(), TLineVariableMode::lvmAngle);
  EXPECT_EQ(state->CrossSectionCurvesData().StepNames, std::vector<std::string>{"Phase 1 step 3 ü"});
  EXPECT_EQ(state->CrossSectionCurvesData().CrossSectionGeometries.at(0).size(), 3u);
}

TEST_F(ChartModel, OlderAndDamagedChartElements) {
  // The graph type from the older flags: the last one read and true wins.
  const struct {
    // "Last read" means the reader's own order, not the order in the text: IsSpectrum stands
    // before PSACurve in the fourth row and still wins. A flag that is false changes nothing. A
    // GraphType element outranks the flags (6 beside PSACurve gives gtArias), and a number outside
    // the types, such as 40, gives gtNormal.
    const char* Flags;
    TGraphType Type;
  } cases[] = {
      {"", TGraphType::gtNormal},
      {"<PSACurve>true</PSACurve>", TGraphType::gtPSA},
      {"<PSACurve>true</PSACurve><DRFCurve>true</DRFCurve>", TGraphType::gtDRF},
      {"<IsSpectrum>true</IsSpectrum><PSACurve>true</PSACurve>", TGraphType::gtFourierPower},
      {"<AmplificationCurve>true</AmplificationCurve><IsSpectrum>false</IsSpectrum>", TGraphType::gtAmplification},
      {"<GraphType>6</GraphType><PSACurve>true</PSACurve>", TGraphType::gtArias},
      {"<GraphType>40</GraphType>", TGraphType::gtNormal},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadChart(FModel.get(), std::string("<Graph><Settings>") + c.Flags + "</Settings></Graph>")->GraphType(),
              c.Type)
        << c.Flags;

  std::unique_ptr<TGraph> defaults =
      ReadChart(FModel.get(), "<Graph><Version>not a version</Version><Settings><XMin>2</XMin></Settings></Graph>");
  // An element that is missing leaves the chart's initial value, here 50 for XMax beside the 2
  // read for XMin. A version that cannot be parsed does not stop the reading.
  EXPECT_TRUE(defaults->ShowLegend);
  EXPECT_EQ(defaults->PSAEndTime, 10.0);
  EXPECT_EQ(defaults->SettingsFlags.XMax, 50.0);
  EXPECT_EQ(defaults->SettingsFlags.XMin, 2.0);

  // Exchange is applied on reading; names are found in any letter case.
  std::unique_ptr<TGraph> exchanged = ReadChart(
      FModel.get(), "<Graph><Settings><XMIN>3</XMIN><xlabel>a</xlabel><Exchange>true</Exchange></Settings></Graph>");
  // The 3 was read into XMin and the "a" into XLabel, then both moved to Y by the exchange. The
  // flag is false afterwards, so writing and reading the chart again does not swap a second time.
  EXPECT_EQ(exchanged->SettingsFlags.YMin, 3.0);
  EXPECT_EQ(exchanged->SettingsStrings.YLabel, "a");
  EXPECT_FALSE(exchanged->SettingsFlags.Exchange);

  // The count of curves is the count read, at most a hundred.
  std::string many = "<Graph><Settings><NumCurves>150</NumCurves><ActiveCurve>150</ActiveCurve></Settings><Curves>";
  // The text claims 150 curves and holds 120. The reader stops at 100, and brings both the count
  // and the active curve down with it, so that the active curve never points past the last one.
  for (int i = 0; i < 120; ++i) many += "<Curve/>";
  many += "</Curves></Graph>";
  std::unique_ptr<TGraph> crowded = ReadChart(FModel.get(), many);
  EXPECT_EQ(crowded->NrCurves(), 100);
  EXPECT_EQ(crowded->SettingsFlags.NumCurves, 100);
  EXPECT_EQ(crowded->SettingsFlags.ActiveCurve, 100);
  std::unique_ptr<TGraph> few =
      ReadChart(FModel.get(), "<Graph><Settings><NumCurves>7</NumCurves></Settings><Curves><Curve/></Curves></Graph>");
  // The other direction: 7 claimed and one present gives 1, the number of Curve elements found and
  // not the number written.
  EXPECT_EQ(few->SettingsFlags.NumCurves, 1);

  // Unlike a missing value, a Boolean that cannot be read is an error. It leaves LoadFromXML as an
  // exception; reading a whole list turns it into a message.
  EXPECT_THROW(ReadChart(FModel.get(), "<Graph><Settings><XLin>maybe</XLin></Settings></Graph>"), EConvertError);
}

TEST_F(ChartModel, CopyingAChart) {
  TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
  test::FillSampleChartList(list, *FModel);
  TGraph& source = list.Graph(1);
  source.SetChanged(true);
  // The copy is inserted right behind its source and not at the end, while its ChartNo is the new
  // count, 9. The reference to the source is used again below, so the charts have to stay at their
  // addresses when the list grows.
  TGraph& copy = list.CopyGraph(1);
  EXPECT_EQ(&list.Graph(2), &copy);
  EXPECT_EQ(list.Count(), 9);
  EXPECT_EQ(copy.GetChartTitle(), "Chart 2 (Copy)");
  EXPECT_EQ(copy.SettingsFlags.ChartNo, 9);
  EXPECT_EQ(copy.GraphType(), source.GraphType());
  EXPECT_EQ(copy.NrCurves(), 2);
  EXPECT_TRUE(copy.OnDisk());
  EXPECT_FALSE(copy.Changed());
  // The sample previews are numbered from 1, so the chart at index 1 has preview 2. The copy is on
  // disk and unchanged although its source has unsaved changes.
  EXPECT_EQ(copy.Preview(), test::SamplePreview(2));
  EXPECT_TRUE(source.Changed());
  list.DeleteGraph(2);
  // Deleting the copy closes the gap, and the chart that was third before the copying is at index
  // 2 again.
  EXPECT_EQ(list.Graph(2).GetChartTitle(), "Chart 3");
}

TEST_F(ChartModel, PhaseRecordsFollowTheProject) {
  std::unique_ptr<TCurve> curve = test::MakeSampleCurve(*FModel);
  // The callback answers for each phase whether the project knows it. False for phase 0 leaves
  // that record without the values filled in below: its parent is still -1. For a known phase the
  // parent is taken over, and the record is enabled only with calculation info, so phase 2 ends up
  // disabled with parent 0. The dynamic phase 1 takes its time from DynTime (0.5) and not from
  // Time (5.0).
  UpdateCurvePhaseRecs(*curve, [](std::int32_t APhaseNr, TProjectPhaseInfo& AInfo) {
    if (APhaseNr == 0) return false;
    AInfo.ParentPhaseNr = 0;
    AInfo.IsDyn = APhaseNr == 1;
    AInfo.HasCalculationInfo = APhaseNr == 1;
    AInfo.Time = 5.0;
    AInfo.DynTime = 0.5;
    return true;
  });
  const auto& phases = curve->Phases();
  EXPECT_TRUE(phases[0]->Enabled);
  EXPECT_EQ(phases[0]->ParentPhaseNr, -1);
  EXPECT_TRUE(phases[1]->IsDyn);
  EXPECT_EQ(phases[1]->PhaseTimeStepInSeconds, 0.5);
  EXPECT_FALSE(phases[2]->IsDyn);
  EXPECT_FALSE(phases[2]->Enabled);
  EXPECT_EQ(phases[2]->ParentPhaseNr, 0);
}

// ---- the files ------------------------------------------------------------------------------------------------------

class ChartsFile : public ChartModel {
protected:
  // Both files share a folder and a base name; Save and Load take the charts first and the
  // previews second.
  std::string Charts() const { return FDir.Path("project.gxl"); }
  std::string Previews() const { return FDir.Path("project.gpv"); }
  test::ScopedTempFolder FDir;
};

std::string FileText(const std::string& AFileName) {
  // Binary, so that the comparison sees the bytes as they were written. A file that cannot be
  // opened gives an empty text.
  std::ifstream in(AFileName, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ChartsFile, WrittenAndReadBackWithPreviews) {
  test::ScopedPrompts prompts;
  TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
  test::FillSampleChartList(list, *FModel);
  list.AddNewGraph();  // not on disk: neither written nor given a preview
  ASSERT_TRUE(list.Save(Charts(), Previews()));
  // The charts are written to this name first and then take the place of the real file, so nothing
  // must be left of it after a successful save.
  EXPECT_FALSE(std::filesystem::exists(Charts() + ".tmp"));
  const std::string text = FileText(Charts());
  // Searching backwards from position 0 can match at the start alone, which makes this a test of
  // how the text begins.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(text.find("\n  <Graph>"), std::string::npos);

  TGraphList read(FModel.get(), TProjectType::ptQuelto3DComplete);
  EXPECT_TRUE(read.Load(Charts(), Previews()));
  EXPECT_TRUE(read.LoadedFromDisk());
  // Eight and not nine: the chart added last was never saved. The previews below are matched to
  // the charts by position, so a chart skipped in one file has to be skipped in the other as well.
  ASSERT_EQ(read.Count(), 8);
  for (std::int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(read.Graph(i).Preview(), test::SamplePreview(i + 1)) << i;
    EXPECT_EQ(read.Graph(i).GraphType(), static_cast<TGraphType>(i));
  }
  EXPECT_EQ(read.ChartsText(), list.ChartsText());
  EXPECT_TRUE(prompts.Service().Requests().empty());
  // A second Load reads nothing more.
  EXPECT_TRUE(read.Load(Charts(), Previews()));
  EXPECT_EQ(read.Count(), 8);
}

// The XML reader's heap while it runs: its blocks in use now and at most.
namespace xml_heap {
// The allocation hooks of pugixml are plain functions without a context argument, so the counts
// have to be globals. They are not synchronised and suit a reader that runs on one thread.
std::size_t gInUse = 0, gPeak = 0;
void* Allocate(std::size_t ASize) {
  void* block = std::malloc(ASize);
  // The count grows inside the call, so the peak is compared with the total that already includes
  // this block. The usable size is taken and not the size asked for, because the release function
  // is told no size and must subtract exactly what was added.
  if (block) gPeak = std::max(gPeak, gInUse += malloc_usable_size(block));
  return block;
}
void Deallocate(void* ABlock) {
  if (ABlock) gInUse -= malloc_usable_size(ABlock);
  std::free(ABlock);
}
}  // namespace xml_heap

// Many charts (empty ones, all their values written) read back within twice
// the size of their text: the values stay in their elements and the text is
// parsed where it lies (a node per value and a copy of the text took four times).
TEST_F(ChartsFile, ManyChartsAreReadInLittleMoreThanTheirText) {
  // The empty charts are read and written once, so that the text measured afterwards holds every
  // setting of each chart with its initial value.
  std::string empty = "<GraphList>";
  for (int i = 0; i < 2048; ++i) empty += "<Graph/>";
  empty += "</GraphList>";
  TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
  ASSERT_TRUE(list.ReadCharts(empty));
  const std::string text = list.ChartsText();
  ASSERT_EQ(list.Count(), 2048);
  // The hooks apply to the whole process, so the former pair is kept and put back directly after
  // the reading, before any ASSERT can leave the test. No document may live across a switch: its
  // blocks would be released through a function that never counted them.
  const pugi::allocation_function allocate = pugi::get_memory_allocation_function();
  const pugi::deallocation_function deallocate = pugi::get_memory_deallocation_function();
  xml_heap::gInUse = xml_heap::gPeak = 0;
  pugi::set_memory_management_functions(xml_heap::Allocate, xml_heap::Deallocate);
  TGraphList read(FModel.get(), TProjectType::ptQuelto3DComplete);
  const bool ok = read.ReadCharts(text);
  pugi::set_memory_management_functions(allocate, deallocate);
  ASSERT_TRUE(ok);
  EXPECT_EQ(read.Count(), 2048);
  EXPECT_EQ(read.ChartsText(), text);
  // The limit is relative to the text and covers pugixml's blocks alone; the memory of the charts
  // themselves is not in this count.
  EXPECT_LT(xml_heap::gPeak, 2 * text.size());
}

// A chart keeps what its type needs: a file of many empty charts is held in little more than the charts
// themselves (each chart kept a cross-section chart's state as well, a fifth more).
TEST_F(ChartsFile, EmptyChartsAreKeptInLittleMoreThanTheChartsThemselves) {
  constexpr std::int64_t kCharts = 4096;
  std::string text = "<GraphList>";
  // One setting in each chart makes the reader go through the settings and not just through empty
  // elements.
  for (std::int64_t i = 0; i < kCharts; ++i) text += "<Graph><Settings><XLin>true</XLin></Settings></Graph>";
  text += "</GraphList>";
  const auto inUse = [] { return static_cast<std::int64_t>(mallinfo2().uordblks); };
  TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
  // Measured after the text and the list have been built, so that the difference is what
  // ReadCharts leaves behind. Memory it uses and releases while reading does not show here.
  const std::int64_t before = inUse();
  ASSERT_TRUE(list.ReadCharts(text));
  const std::int64_t kept = inUse() - before;
  ASSERT_EQ(list.Count(), kCharts);
  // (A heap that mallinfo2 does not see, the sanitizers', shows nothing.)
  EXPECT_LE(kept, kCharts * static_cast<std::int64_t>(sizeof(TGraph) + 64));
  // A cross-section curves chart still has its state when asked for it.
  list.Graph(0).SetGraphType(TGraphType::gtCrossSectionCurves);
  // The state is made when it is first needed, so leaving it out of an empty chart loses nothing.
  // A normal chart has no state of its own and answers with a null pointer, which callers have to
  // expect.
  EXPECT_NE(dynamic_cast<TCsCurveGraphState*>(list.Graph(0).SpecificGraphTypeState(TGraphType::gtCrossSectionCurves)),
            nullptr);
  EXPECT_EQ(list.Graph(1).SpecificGraphTypeState(TGraphType::gtNormal), nullptr);
}

// Whatever lies around and inside the charts, a text reads as the whole of it
// parsed at once would: the same charts, or none with the error box when it is
// no XML.
TEST_F(ChartsFile, TextsReadAsTheWholeParsedAtOnceWouldRead) {
  // The second argument goes in behind the settings, still inside the chart, where markup can be
  // placed that looks like the end of a chart and is not.
  const auto chart = [](const std::string& ATitle, const std::string& AInside = "") {
    return "<Graph><Settings><ChartTitle>" + ATitle + "</ChartTitle></Settings>" + AInside + "</Graph>";
  };
  // The texts are aimed at a reader that finds the charts by their tags: a ">" or "<" inside an
  // attribute value, a Graph tag in a comment, in a processing instruction or in CDATA, a second
  // root element, and breaks that come only after a good chart.
  const std::string texts[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GraphList>\n  " + chart("A") + "\n  " + chart("B") +
          "\n</GraphList>\n",
      "<GraphList a=\"x>y\" b='<'>" + chart("A") + "<!-- <Graph> --><?pi <Graph>?>text" + chart("B") + "</GraphList>",
      "<GraphList>" + chart("A", "<Curves/><Note><![CDATA[</Graph><Graph>]]></Note>") + "<Graph/>" + chart("C") +
          "</GraphList>",
      "<GraphList><Other>" + chart("inside") + "</Other>" + chart("B") + "</GraphList><!-- end -->",
      "<!DOCTYPE GraphList>\n<GraphList>" + chart("A") + "</GraphList>",
      "<GraphList>" + chart("A") + "</GraphList><GraphList>" + chart("B") + "</GraphList>",
      "<GraphList>" + chart("A") + chart("B"),                    // unfinished
      "<GraphList>" + chart("A") + "<Graph></Grph></GraphList>",  // a chart that is no XML
      "<GraphList>" + chart("A") + "</GraphLst>",
      "<GraphList>" + chart("A") + "<Graph a=\"1></Graph></GraphList>",
      "<GraphList>" + chart("A") + " a < b </GraphList>",
      "<GraphList><Graph><Settings><XLin>perhaps</XLin></Settings></Graph>" + chart("A") + "<Graph></Grph></GraphList>",
      "<GraphList/>",
      "",
  };
  for (const std::string& text : texts) {
    // What the whole text parsed at once holds.
    pugi::xml_document document;
    std::vector<std::string> titles;
    // pugixml's answer for the whole text is the measure, so no expected result is written by
    // hand. Of two root elements document_element gives the first, which means that chart B of the
    // second GraphList must not be read. The empty text has no root and counts as no XML.
    const bool xml =
        static_cast<bool>(document.load_string(text.c_str(), pugi::parse_default | pugi::parse_embed_pcdata));
    if (xml)
      for (pugi::xml_node node : document.document_element().children())
        if (node.type() == pugi::node_element)
          titles.push_back(node.child("Settings").child("ChartTitle").text().get());
    // Both are made anew for each text, so one recorded request is this text's error box and the
    // list holds this text's charts only.
    test::ScopedPrompts prompts;
    TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
    const bool ok = list.ReadCharts(text);
    std::vector<std::string> read;
    for (std::int32_t i = 0; i < list.Count(); ++i) read.push_back(list.Graph(i).GetChartTitle());
    if (text.find("perhaps") != std::string::npos) {
      // A chart that cannot be read ends the reading where the text is XML throughout, else nothing is read.
      EXPECT_TRUE(read.empty()) << text;
      EXPECT_FALSE(ok);
      continue;
    }
    if (!xml) {
      EXPECT_FALSE(ok) << text;
      // Chart A is well formed in these texts and must still not be kept: damage to the XML
      // anywhere discards the whole text, even if it comes after charts that were already
      // complete.
      EXPECT_TRUE(read.empty()) << text;
      EXPECT_EQ(prompts.Service().Requests().size(), 1u) << text;
      continue;
    }
    EXPECT_TRUE(ok) << text;
    // A chart without a title is given none when read.
    EXPECT_EQ(read.size(), titles.size()) << text;
    // Every element below the root counts as a chart, whatever its name. The Other element has no
    // Settings of its own, so its expected title is empty; it is included in the number of charts,
    // but its title is not compared.
    for (std::size_t i = 0; i < std::min(read.size(), titles.size()); ++i) {
      if (titles[i].empty()) continue;
      EXPECT_EQ(read[i], titles[i]) << text;
    }
    EXPECT_TRUE(prompts.Service().Requests().empty()) << text;
  }
}

TEST_F(ChartsFile, AListNeverLoadedWritesNothing) {
  TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
  list.AddNewGraph().Save();
  // The answer is true although no file is made. A list that was not loaded may know nothing of
  // charts already on disk, and writing it would replace them.
  EXPECT_TRUE(list.Save(Charts(), Previews()));
  EXPECT_FALSE(std::filesystem::exists(Charts()));
  EXPECT_FALSE(std::filesystem::exists(Previews()));
  // Missing files are no error, and give an empty loaded list.
  EXPECT_TRUE(list.Load(Charts(), Previews()));
  EXPECT_TRUE(list.LoadedFromDisk());
}

TEST_F(ChartsFile, AFailedSaveKeepsThePreviousFiles) {
  test::ScopedPrompts prompts;
  TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
  test::FillSampleChartList(list, *FModel);
  ASSERT_TRUE(list.Save(Charts(), Previews()));
  const std::string before = FileText(Charts());
  // With a chart fewer the text to be written differs from the file; without this change an
  // overwritten file would look the same as one that was kept.
  list.DeleteGraph(0);
  // The temporary file cannot be made: a folder stands in its place.
  std::filesystem::create_directory(Charts() + ".tmp");
  // The entry inside keeps the folder from being removed the way an empty one could be, so the
  // name stays blocked for the temporary file.
  std::filesystem::create_directory(Charts() + ".tmp/x");
  EXPECT_FALSE(list.Save(Charts(), Previews()));
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Text, "Unable to save the charts.");
  EXPECT_EQ(FileText(Charts()), before);
}

TEST_F(ChartsFile, DamagedFilesKeepWhatWasRead) {
  test::ScopedPrompts prompts;
  // The second chart holds a Boolean that is none: the first stays.
  FDir.WriteFile("project.gxl",
                 "<GraphList><Graph><Settings><ChartTitle>A</ChartTitle></Settings></Graph>"
                 "<Graph><Settings><XLin>perhaps</XLin></Settings></Graph><Graph/></GraphList>");
  TGraphList list(FModel.get(), TProjectType::ptQuelto3DComplete);
  // The answer is true because the text is XML throughout; the bad value ends the reading and is
  // reported by a message. The third chart, though good, comes after it and is not read.
  EXPECT_TRUE(list.Load(Charts(), Previews()));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Graph(0).GetChartTitle(), "A");
  ASSERT_EQ(prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(prompts.Service().Requests()[0].Text, "Unable to load the charts");
  EXPECT_EQ(prompts.Service().Requests()[0].Caption, "charts");

  // Not XML at all: no chart, and Load answers false.
  FDir.WriteFile("project.gxl", "\x01\x02 not a chart");
  TGraphList none(FModel.get(), TProjectType::ptQuelto3DComplete);
  EXPECT_FALSE(none.Load(Charts(), Previews()));
  EXPECT_EQ(prompts.Service().Requests().size(), 2u);

  // Previews: a size beyond the bytes left reads nothing more and allocates nothing.
  const struct {
    // Each preview is a size of four bytes, lowest byte first, followed by that many bytes, one
    // after the other for the three charts. The first row is 2, "ab" and two sizes of 0. In the
    // second row the next size exceeds the bytes left, so the reading fails but the first chart
    // keeps its two bytes. The fourth row ends within a size, and the last has none at all.
    std::vector<std::uint8_t> Bytes;
    bool Ok;
    std::size_t FirstPreview;
  } cases[] = {
      {{2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 0}, true, 2},
      {{2, 0, 0, 0, 'a', 'b', 0xFF, 0xFF, 0xFF, 0xFF}, false, 2},
      {{0xFF, 0xFF, 0xFF, 0x7F}, false, 0},
      {{1, 0}, false, 0},
      {{}, false, 0},
  };
  for (const auto& c : cases) {
    TGraphList three(FModel.get(), TProjectType::ptQuelto3DComplete);
    // Previews belong to charts that are on disk, so each one is saved before the bytes are handed
    // out.
    for (int i = 0; i < 3; ++i) three.AddNewGraph().Save();
    // The recorder is shared by all the rows and still holds the two messages from above, which
    // would spoil the counts.
    prompts.Service().ClearRequests();
    EXPECT_EQ(three.ReadPreviews(c.Bytes), c.Ok);
    EXPECT_EQ(prompts.Service().Requests().size(), c.Ok ? 0u : 1u);
    EXPECT_EQ(three.Graph(0).Preview().size(), c.FirstPreview);
    if (!c.Ok) {
      EXPECT_EQ(prompts.Service().Requests()[0].Text, "Unable to load the curves.");
    }
  }
}

}  // namespace graph_test
}  // namespace qvx
