// A curve of a chart and its XML form: what is written and read back (and what
// older files hold), the conversions that reject malformed elements, the time
// step, inversion and exchange of axes, the descriptions of the axes, and the
// routing of data origins.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "features/curves/Curve.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/ProjectDataQuantityTypes.h"
#include "runtime/Exceptions.h"
#include "tests/support/CurveFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace curve_test {

// NaN is unequal to everything, itself included. The tests therefore check such coordinates with
// std::isnan or through the saved text, not with EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The curve as one string, which the tests use as a measure of equality: two curves are taken as
// equal when their texts are. The raw format adds no indentation or line breaks. A field that is
// not saved escapes such a comparison and needs a check of its own.
std::string XmlOf(const TCurve& ACurve) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Chart");
  ACurve.SaveToXML(root);
  std::ostringstream text;
  document.save(text, "", pugi::format_raw);
  return text.str();
}

// A curve read from the text of a "Curve" element (or of a chart holding one).
std::unique_ptr<TCurve> CurveFromXml(const std::string& AText, TDataModel* AModel = nullptr) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(AText.c_str()));
  pugi::xml_node node = document.child("Curve");
  // Text from XmlOf has the curve below a "Chart" root, the handwritten samples start at "Curve".
  // An absent child is an empty node in pugixml, so the second lookup is harmless when there is no
  // chart either.
  if (!node) node = document.child("Chart").child("Curve");
  auto curve = std::make_unique<TCurve>(nullptr, TAxes::XAxis);
  // The document ends with this function, so whatever the tests read afterwards must have been
  // copied into the curve. Exceptions of the loading pass through to the caller, which the tests
  // of malformed elements rely on.
  curve->LoadFromXML(node, AModel);
  return curve;
}

// The data axis follows from the time axis given to the constructor: Y when time is on X, and X
// when time is on Y or Z. The time step and the frequency step start at -1, the value that
// RecalcTimeStep also leaves when it finds no step.
TEST(CurveTest, ANewCurveHasTheDefaultsOfItsSpectrumAxis) {
  TCurve curve(nullptr, TAxes::XAxis);
  EXPECT_TRUE(curve.IsMinimaShown());
  EXPECT_TRUE(curve.IsMaximaShown());
  EXPECT_TRUE(curve.SettingsFlags.AutoSpectrum);
  EXPECT_TRUE(curve.SettingsFlags.UseFFT);
  EXPECT_EQ(curve.SettingsFlags.NumSeg, 1);
  EXPECT_EQ(curve.SettingsFlags.FreqStep, -1.0);
  EXPECT_EQ(curve.TimeStep, -1.0);
  EXPECT_EQ(curve.Zeta(), 0.05);
  EXPECT_EQ(curve.DisplayOptions().Interval(), 1);
  EXPECT_EQ(curve.SpectrumDataAxis(), TAxes::YAxis);
  EXPECT_EQ(TCurve(nullptr, TAxes::ZAxis).SpectrumDataAxis(), TAxes::XAxis);
  EXPECT_EQ(TCurve(nullptr, TAxes::YAxis).SpectrumDataAxis(), TAxes::XAxis);
}

// The equal texts cover the saved fields as a whole. The single checks after them catch what the
// comparison cannot see: a value lost on saving would be absent from both texts.
TEST(CurveTest, WhatIsSavedLoadsBackEqual) {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  std::unique_ptr<TCurve> curve = test::MakeSampleCurve(*model);
  const std::string saved = XmlOf(*curve);
  std::unique_ptr<TCurve> loaded = CurveFromXml(saved, model.get());
  EXPECT_EQ(XmlOf(*loaded), saved);
  ASSERT_EQ(loaded->Phases().size(), 3u);
  EXPECT_EQ(loaded->Phases()[1]->Name, "Excavation");
  EXPECT_TRUE(loaded->Phases()[2]->IsDyn);
  // The stress point is a pointer that may be null, so it is asserted before use. It is compared
  // by content, as the loaded curve holds its own object.
  ASSERT_NE(loaded->PointY().NSP(), nullptr);
  EXPECT_TRUE(loaded->PointY().NSP()->IsEqual(*curve->PointY().NSP()));
  EXPECT_EQ(loaded->PointY().ContourType(), TContourType::ctUx);
  EXPECT_EQ(loaded->PointX().ProjectDataType(), 1);
  EXPECT_EQ(loaded->DataOrigin(), TCurveDataOrigin::cdoVistar);
  EXPECT_EQ(loaded->CurveTitle(), "Crest ü");
  EXPECT_EQ(loaded->DisplayOptions().MarkerStyle, TPointShape::psDiamond);
}

TEST(CurveTest, NaNCoordinatesRoundTripAndAZeroZIsLeftOut) {
  TCurve curve(nullptr, TAxes::XAxis);
  // The three points put a NaN into Y, X and Z in turn. The last numbers of each point are the
  // previous point, the phase and the step.
  curve.Points = {TPointRec{{1.5, NaN, 0.0}, 0, 1, 2}, TPointRec{{NaN, 2.0, 3.0}, 0, 1, 3},
                  TPointRec{{0.0, 0.0, NaN}, 0, 1, 4}};
  curve.SetNumSteps(3);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Chart");
  curve.SaveToXML(root);
  const pugi::xml_node first = root.child("Curve").child("DataPoints").first_child();
  EXPECT_STREQ(first.attribute("X").value(), "1.5");
  EXPECT_STREQ(first.attribute("Y").value(), "NAN");
  // A missing attribute tests as false, which tells a Z that was left out from one written as "0".
  // The third point shows that a NaN in Z is written, since only a zero may be dropped without
  // loss.
  EXPECT_FALSE(first.attribute("Z"));
  EXPECT_STREQ(first.next_sibling().attribute("X").value(), "NAN");
  EXPECT_STREQ(first.next_sibling().attribute("Z").value(), "3");
  EXPECT_STREQ(first.next_sibling().next_sibling().attribute("Z").value(), "NAN");
  TCurve loaded(nullptr, TAxes::XAxis);
  loaded.LoadFromXML(root.child("Curve"), nullptr);
  ASSERT_EQ(loaded.Points.size(), 3u);
  EXPECT_EQ(loaded.Points[0].X(), 1.5);
  EXPECT_TRUE(std::isnan(loaded.Points[0].Y()));
  EXPECT_EQ(loaded.Points[0].Z(), 0.0);
  EXPECT_TRUE(std::isnan(loaded.Points[1].X()));
  EXPECT_EQ(loaded.Points[1].Z(), 3.0);
  EXPECT_EQ(loaded.Points[1].FStepNr, 3);
  EXPECT_TRUE(std::isnan(loaded.Points[2].Z()));
  // Saved again, the curve is the same text.
  EXPECT_EQ(XmlOf(loaded), XmlOf(curve));
  // Older files left a NaN out: a missing coordinate still reads as 0.
  std::unique_ptr<TCurve> old = CurveFromXml("<Curve><DataPoints><Point Step='1' X='2'/></DataPoints></Curve>");
  ASSERT_EQ(old->Points.size(), 1u);
  EXPECT_EQ(old->Points[0].X(), 2.0);
  EXPECT_EQ(old->Points[0].Y(), 0.0);
  EXPECT_EQ(old->Points[0].Z(), 0.0);
}

TEST(CurveTest, OlderFilesLoadPhaseNumbersPointsAndSettings) {
  // The text uses the element forms of older files: phases and points with child elements instead
  // of attributes, numbers with a decimal comma, and flags written as "N", "Yes" and "1". Two
  // "Fitting" values compete, 2 in the settings and 4 in the display options.
  std::unique_ptr<TCurve> curve = CurveFromXml(
      "<Curve><Settings><CurveNo>4</CurveNo><Fitting>2</Fitting><Interval>0</Interval><XType>3</XType>"
      "<YType>5</YType><XNode>7</XNode><YNode>9</YNode><UseFFT>N</UseFFT><Visible>Yes</Visible></Settings>"
      "<Phases><Phase><PhaseNo>2</PhaseNo><ParentPhaseNo>1</ParentPhaseNo><Enabled>1</Enabled></Phase></Phases>"
      "<Points><P><PrevPoint>-1</PrevPoint><PhaseNo>2</PhaseNo><StepNo>6</StepNo><X>0.5</X><Y>0,25</Y></P></Points>"
      "<DisplayOptions><Fitting>4</Fitting></DisplayOptions></Curve>");
  EXPECT_EQ(curve->CurveNo(), 4);
  EXPECT_EQ(curve->OldXType, 3);
  EXPECT_EQ(curve->OldYType, 5);
  EXPECT_EQ(curve->OldXNode, 7);
  EXPECT_EQ(curve->OldYNode, 9);
  EXPECT_FALSE(curve->SettingsFlags.UseFFT);
  EXPECT_TRUE(curve->Visible());
  // The later "DisplayOptions" wins over the settings of older files.
  EXPECT_EQ(curve->DisplayOptions().Fitting, TFittingType::ftCubic);
  // The file says 0, but the interval is kept at 1 or more, so the curve ends up with its default.
  EXPECT_EQ(curve->DisplayOptions().Interval(), 1);
  ASSERT_EQ(curve->Phases().size(), 1u);
  EXPECT_EQ(curve->Phases()[0]->PhaseNr, 2);
  EXPECT_EQ(curve->Phases()[0]->ParentPhaseNr, 1);
  EXPECT_TRUE(curve->IsPhaseEnabled(2));
  ASSERT_EQ(curve->Points.size(), 1u);
  EXPECT_EQ(curve->Points[0].FPrevPoint, -1);
  EXPECT_EQ(curve->Points[0].FPhaseNr, 2);
  EXPECT_EQ(curve->Points[0].FStepNr, 6);
  EXPECT_EQ(curve->Points[0].X(), 0.5);
  // "0,25" is read as 0.25, while X of the same point uses a decimal point: both separators are
  // accepted.
  EXPECT_EQ(curve->Points[0].Y(), 0.25);
  EXPECT_TRUE(curve->OldFormat());
}

// The data axis is set again when the time axis is loaded. For Z the result differs from the
// constructor: a curve loaded with time axis 2 takes its data from Y, one constructed with the Z
// axis takes them from X.
TEST(CurveTest, TheSpectrumTimeAxisChoosesTheDataAxis) {
  for (const auto& [axis, data] :
       {std::pair{0, TAxes::YAxis}, std::pair{1, TAxes::XAxis}, std::pair{2, TAxes::YAxis}}) {
    std::unique_ptr<TCurve> curve = CurveFromXml("<Curve><Settings><SpectrumTimeAxis>" + std::to_string(axis) +
                                                 "</SpectrumTimeAxis></Settings></Curve>");
    EXPECT_EQ(static_cast<int>(curve->SpectrumTimeAxis()), axis);
    EXPECT_EQ(curve->SpectrumDataAxis(), data) << axis;
  }
}

// Elements are converted strictly and stop the loading with a message that names the problem. The
// attributes of a point are lenient: 'a', 'x' and '1e' each read as 0, and the rest of the point
// is kept.
TEST(CurveTest, MalformedElementsRaiseAndMalformedAttributesReadZero) {
  EXPECT_EQ(test::MessageOf([] { CurveFromXml("<Curve><Settings><Visible>maybe</Visible></Settings></Curve>"); }),
            "Cannot convert value to bool");
  EXPECT_EQ(test::MessageOf([] { CurveFromXml("<Curve><Settings><CurveNo>4x</CurveNo></Settings></Curve>"); }),
            "'4x' is not a valid integer value");
  // The number is checked against the known origins before it becomes an enum value.
  EXPECT_EQ(test::MessageOf([] { CurveFromXml("<Curve><DataOrigin>9</DataOrigin></Curve>"); }),
            "Unknown TCurveDataOrigin value: 9");
  std::unique_ptr<TCurve> curve =
      CurveFromXml("<Curve><DataPoints><Point Prev='a' Phase='2' Step='x' X='1e' Y='2,5'/></DataPoints></Curve>");
  ASSERT_EQ(curve->Points.size(), 1u);
  EXPECT_EQ(curve->Points[0].FPrevPoint, 0);
  EXPECT_EQ(curve->Points[0].FPhaseNr, 2);
  EXPECT_EQ(curve->Points[0].FStepNr, 0);
  EXPECT_EQ(curve->Points[0].X(), 0.0);
  EXPECT_EQ(curve->Points[0].Y(), 2.5);
}

// The step count comes from the file and may exceed the points present, here 50 against 1. Loops
// over the steps must stop at the end of Points as well, or they would read past it.
TEST(CurveTest, ACurveClaimingMoreStepsThanPointsSavesThePointsItHas) {
  std::unique_ptr<TCurve> curve = CurveFromXml(
      "<Curve><Settings><NumSteps>50</NumSteps></Settings><DataPoints><Point X='1' Y='2'/></DataPoints></Curve>");
  // Both calls run over the points in use, so they are exercised with the false count before the
  // saving is.
  curve->InvertValues(true, true);
  curve->RecalcTimeStep();
  const std::string saved = XmlOf(*curve);
  // The claimed count is written back as it was read, not corrected to 1. Only the points are
  // limited to those that exist.
  EXPECT_NE(saved.find("<NumSteps>50</NumSteps>"), std::string::npos);
  EXPECT_EQ(CurveFromXml(saved)->Points.size(), 1u);
}

// A clone is not an exact copy: 0.123456789 arrives as 0.123457 and 3.14159265 as 3.14159. The
// digits are significant ones, not decimals, so 2.0e-7 survives. Code that needs the full
// precision cannot take it from a clone.
TEST(CurveTest, AClonedCurveCarriesSixSignificantDigits) {
  TCurve curve(nullptr, TAxes::XAxis);
  curve.SetZeta(0.123456789);
  curve.TimeStep = 1.0 / 3.0;
  curve.Points = {TPointRec{{3.14159265, 2.0e-7, 0.0}, 0, 0, 0}};
  curve.SetNumSteps(1);
  curve.DynMax = 5.0;
  std::unique_ptr<TCurve> clone = curve.CreateClone(nullptr);
  EXPECT_EQ(clone->Zeta(), 0.123457);
  EXPECT_EQ(clone->TimeStep, 0.333333);
  EXPECT_EQ(clone->Points[0].X(), 3.14159);
  EXPECT_EQ(clone->Points[0].Y(), 2.0e-7);
  // DynMax is not carried over at all; the clone has 0 where the source has 5.
  EXPECT_EQ(clone->DynMax, 0.0);
}

TEST(CurveTest, TheTimeStepIsThatOfTheEnabledPoints) {
  // Builds a curve from X values and a parallel list of flags, where true puts the point into the
  // enabled phase 1 and false into the disabled phase 2. The flags are read through an iterator
  // that advances with each X, so there must be at least as many flags as values.
  const auto timeStepOf = [](std::initializer_list<double> AXs, std::initializer_list<bool> AEnabled) {
    TCurve curve(nullptr, TAxes::XAxis);
    for (int phase : {1, 2}) {
      auto entry = std::make_unique<TPhase>();
      entry->PhaseNr = phase;
      entry->Enabled = phase == 1;
      curve.Phases().push_back(std::move(entry));
    }
    auto enabled = AEnabled.begin();
    for (const double x : AXs) curve.Points.push_back(TPointRec{{x, 0.0, 0.0}, 0, *enabled++ ? 1 : 2, 0});
    curve.SetNumSteps(static_cast<std::int32_t>(curve.Points.size()));
    curve.RecalcTimeStep();
    return curve.TimeStep;
  };
  EXPECT_NEAR(timeStepOf({0, 0.1, 0.2, 0.3}, {true, true, true, true}), 0.1, 1e-15);
  // The steps are 0.1 and 0.15. An uneven record has no time step, and -1 says so.
  EXPECT_EQ(timeStepOf({0, 0.1, 0.25}, {true, true, true}), -1.0);
  // One enabled point is left, and a step needs two.
  EXPECT_EQ(timeStepOf({0, 0.1}, {true, false}), -1.0);
  // A disabled point between enabled ones is skipped, so the step doubles.
  EXPECT_NEAR(timeStepOf({0, 0.1, 0.2, 0.3, 0.4}, {true, false, true, false, true}), 0.2, 1e-15);
  EXPECT_EQ(timeStepOf({}, {}), -1.0);
}

// A number without a phase gives a null pointer from GetPhase and counts as disabled in
// IsPhaseEnabled, so callers of the latter need no check of their own, not even for -1.
TEST(CurveTest, PhasesAreFoundByNumber) {
  TCurve curve(nullptr, TAxes::XAxis);
  auto phase = std::make_unique<TPhase>();
  phase->PhaseNr = 3;
  phase->Enabled = true;
  curve.Phases().push_back(std::move(phase));
  EXPECT_EQ(curve.GetPhase(TPhaseNrRec::Create(3)), curve.Phases()[0].get());
  EXPECT_EQ(curve.GetPhase(TPhaseNrRec::Create(4)), nullptr);
  EXPECT_TRUE(curve.IsPhaseEnabled(3));
  EXPECT_FALSE(curve.IsPhaseEnabled(4));
  EXPECT_FALSE(curve.IsPhaseEnabled(-1));
}

TEST(CurveTest, ExchangingAxesTwiceRestoresTheCurve) {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  std::unique_ptr<TCurve> curve = test::MakeSampleCurve(*model);
  // These fields are set on one side only, so that an exchange is visible in each: 1 has to move
  // from the old X type to the old Y type, 4 from the old Y node to the old X node, and the
  // inversion from X to Y.
  curve->OldXType = 1;
  curve->OldYNode = 4;
  curve->InvX = true;
  curve->ComputedCurveData = {TPointRec{{1.0, 2.0, 0.0}, 0, 0, 0}};
  const std::string before = XmlOf(*curve);
  // With false the exchange concerns the points and the settings of the axes. The calls with true
  // further down are checked on the computed data and the spectrum axes.
  curve->ExchangeAxes(false);
  EXPECT_EQ(curve->Points[1].X(), test::SampleCurveY(1));
  EXPECT_EQ(curve->OldYType, 1);
  EXPECT_EQ(curve->OldXNode, 4);
  EXPECT_TRUE(curve->InvY);
  EXPECT_EQ(curve->PointX().ProjectDataType(), 1);  // the origins stay
  curve->ExchangeAxes(false);
  EXPECT_EQ(XmlOf(*curve), before);
  curve->ExchangeAxes(true);
  // The computed point (1, 2) becomes (2, 1), and the time and data axes of the spectrum change
  // places with it, so the data still match their axes.
  EXPECT_EQ(curve->ComputedCurveData[0].X(), 2.0);
  EXPECT_EQ(curve->SpectrumTimeAxis(), TAxes::YAxis);
  EXPECT_EQ(curve->SpectrumDataAxis(), TAxes::XAxis);
  curve->ExchangeAxes(true);
  EXPECT_EQ(curve->ComputedCurveData[0].X(), 1.0);
  EXPECT_EQ(curve->SpectrumTimeAxis(), TAxes::XAxis);
}

TEST(CurveTest, InvertingNegatesTheChosenCoordinatesOfThePointsInUse) {
  TCurve curve(nullptr, TAxes::XAxis);
  curve.Points = {TPointRec{{1.0, 2.0, 3.0}, 0, 0, 0}, TPointRec{{4.0, 5.0, 6.0}, 0, 0, 0}};
  // Only the first of the two points is in use. The second must keep its Y of 5, although it is
  // present in Points.
  curve.SetNumSteps(1);
  curve.InvertValues(false, true);
  EXPECT_EQ(curve.Points[0].X(), 1.0);
  EXPECT_EQ(curve.Points[0].Y(), -2.0);
  EXPECT_EQ(curve.Points[1].Y(), 5.0);
  // The inversion changes the stored coordinates themselves, so calls add up: X is negated now, on
  // top of the Y negated before.
  curve.InvertValues(true, false);
  EXPECT_EQ(curve.Points[0].X(), -1.0);
}

// The index of a state parameter counts from 0 and its default caption from 1, so index 2 reads
// "State parameter 3". Z is described like Y, and a value outside the axes gives an empty text.
TEST(CurveTest, AxesAreDescribedByTheirOrigin) {
  TCurve curve(nullptr, TAxes::XAxis);
  curve.PointX().SetContourType(TContourType::ctNone);
  curve.PointX().SetProjectDataType(2);
  curve.PointY().SetContourType(TContourType::ctStateParameter);
  curve.PointY().SetStateParam(2);
  EXPECT_EQ(curve.GetAxesDescription(TAxes::XAxis), ProjectDataTypeName(2));
  EXPECT_EQ(curve.GetAxesDescription(TAxes::YAxis), "State parameter 3");
  EXPECT_EQ(curve.GetAxesDescription(TAxes::ZAxis), "State parameter 3");
  EXPECT_EQ(curve.GetAxesDescription(static_cast<TAxes>(7)), "");
  EXPECT_EQ(curve.GetQuantityType(TAxes::XAxis), ProjectDataQuantityType(2));
  EXPECT_EQ(curve.GetQuantityType(TAxes::YAxis), TQuantityType_DataModel::qtdmUndefined);
  // With a getter set, name and quantity of a state parameter come from it. It receives the stored
  // index unchanged, hence "Void ratio 2" where the default caption had a 3.
  curve.SetStateParamInfoGetter([](std::int32_t AIndex, TStateParameterRec& ARec, TQuantityType_DataModel& AType) {
    ARec.Name = "Void ratio " + std::to_string(AIndex);
    AType = TQuantityType_DataModel::qtdmRatio;
  });
  EXPECT_EQ(curve.GetAxesDescription(TAxes::YAxis), "Void ratio 2");
  EXPECT_EQ(curve.GetQuantityType(TAxes::YAxis), TQuantityType_DataModel::qtdmRatio);
  // The getter is still set but is not used for the caption of a calculated result, which again
  // counts from 1. Ordinary contour types take caption and quantity from the shared tables.
  curve.PointY().SetContourType(TContourType::ctCalcParameter);
  EXPECT_EQ(curve.GetAxesDescription(TAxes::YAxis), "Calculated result 3");
  curve.PointY().SetContourType(TContourType::ctUx);
  EXPECT_EQ(curve.GetAxesDescription(TAxes::YAxis), ContourTypeCaptions()[TContourType::ctUx]);
  EXPECT_EQ(curve.GetQuantityType(TAxes::YAxis), ContourTypeQuantityKinds()[TContourType::ctUx]);
  EXPECT_FALSE(curve.OldFormat());
}

TEST(CurveTest, InitializeAndCopySettingsTouchOnlyTheirFields) {
  TCurve source(nullptr, TAxes::XAxis);
  source.Initialize();
  EXPECT_TRUE(source.Visible());
  EXPECT_TRUE(source.DisplayOptions().Markers);
  EXPECT_EQ(source.DisplayOptions().MarkerWidth, 5);
  EXPECT_EQ(source.DisplayOptions().LineWidth, 1);
  source.SetCurveTitle("A");
  source.SetZeta(0.2);
  source.TimeStep = 0.01;
  source.SetDataOrigin(TCurveDataOrigin::cdoClipboard);
  source.DisplayOptions().LineColor = 0xFF;
  // The target is built with another time axis, and the source has another zeta. Both must survive
  // the copy: CopySettings takes over the title, the time step, the data origin and the display
  // options, but leaves the damping value and the spectrum axes of the target.
  TCurve target(nullptr, TAxes::YAxis);
  target.CopySettings(source);
  EXPECT_EQ(target.CurveTitle(), "A");
  EXPECT_EQ(target.TimeStep, 0.01);
  EXPECT_EQ(target.DataOrigin(), TCurveDataOrigin::cdoClipboard);
  EXPECT_EQ(target.DisplayOptions().LineColor, 0xFF);
  EXPECT_EQ(target.Zeta(), 0.05);
  EXPECT_EQ(target.SpectrumTimeAxis(), TAxes::YAxis);
}

TEST(CurveTest, DataOriginsChooseTheCalculationOrigin) {
  using enum TCurveDataOrigin;
  for (const auto& [origin, calc] : {std::pair{cdoCXX, TCurvePointCalcOrigin::cpcoPreCalc},
                                     std::pair{cdoOtherCXX, TCurvePointCalcOrigin::cpcoPreCalc},
                                     std::pair{cdoVistar, TCurvePointCalcOrigin::cpcoPostCalc},
                                     std::pair{cdoOtherVistar, TCurvePointCalcOrigin::cpcoPostCalc},
                                     std::pair{cdoClipboard, TCurvePointCalcOrigin::cpcoPostCalc}})
    EXPECT_EQ(DataOriginToCalcOrigin(origin), calc);
  // An origin outside the known ones raises an error instead of falling back to one of the two
  // results. The cast produces such a value on purpose.
  EXPECT_EQ(test::MessageOf([] { DataOriginToCalcOrigin(static_cast<TCurveDataOrigin>(7)); }),
            "Unknown TCurveDataOrigin value: 7");
}

TEST(CurveTest, NodesAreFoundDepthFirstByTheFirstNameThatExists) {
  pugi::xml_document document;
  document.load_string("<A><B><C>1</C></B><C>2</C><D>3</D></A>");
  // Two nodes are called C. The one inside B comes first in a depth-first walk and wins, although
  // the other is a direct child of A.
  EXPECT_STREQ(FindFirstNodeByNames(document.child("A"), {"C"}).text().get(), "1");
  // The order of the names counts before the order in the document: X does not exist, so D is
  // taken, even though a C stands in front of it.
  EXPECT_STREQ(FindFirstNodeByNames(document.child("A"), {"X", "D", "C"}).text().get(), "3");
  // When no name matches, the result is an empty node, which tests as false.
  EXPECT_FALSE(FindFirstNodeByNames(document.child("A"), {"X"}));
}

}  // namespace curve_test
}  // namespace qvx
