/*
 * Checks how annotations on a plot find their captions and values, copy themselves and pass
 * through XML and back. The fixture holds a project's model and a display manager for total
 * displacements, which the label tests hand to each caption or value query after planting the
 * scalar to be returned. Annotations own their points, so copies are judged by new addresses with
 * equal contents. The storage tests first save and reload a list, then load hand-written XML:
 * references a changed project can no longer resolve are dropped, while malformed values raise and
 * leave the list empty.
 */
#include "visualization/core/PlotAnnotations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <sstream>

#include "core/NumberFormat.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotAnnotationPersistence.h"

namespace qvx {
namespace plot_annotations_test {

// The label takes over the point. Everything except the caption type and the position keeps its
// default until the test sets it.
std::unique_ptr<TLabelAnnotation> Label(TCaptionType AType, std::unique_ptr<TAnnotationPoint> APosition) {
  auto label = std::make_unique<TLabelAnnotation>();
  label->SetCaptionType(AType);
  label->SetPosition(std::move(APosition));
  return label;
}

// The number counts from 1 and matches the node's ID only while the nodes lie in their original
// order.
std::unique_ptr<TAnnotationPoint> NodePoint(TDataModel& AModel, std::int32_t ANumber) {
  return std::make_unique<TNodeAnnotationPoint>(AModel.Nodes().Get(ANumber));
}

std::unique_ptr<TAnnotationPoint> StaticPoint(double X, double Y, double Z) {
  return std::make_unique<TStaticAnnotationPoint>(TQvxPointRec{X, Y, Z});
}

class PlotAnnotationsTest : public ::testing::Test {
protected:
  // The display manager below is built from this member and may refer to its data, so this one
  // must be declared first: it is then made earlier and destroyed later.
  test::ViewSetting FSetting;
  std::unique_ptr<TDisplayManager> FDisplay = TDisplayManager::Create<TDisplayManagerModel>(
      &FSetting.Catalogue()->TotalDisplacements(), nullptr,
      TDisplayManager::FillDisplayManProjectData(FSetting.Project(), TCrossSectionType::cstNone));
  TDataModel& Model() { return FSetting.Model(); }
};

TEST_F(PlotAnnotationsTest, CaptionsByTypeAndAnchor) {
  auto user = Label(TCaptionType::ctUserDefined, StaticPoint(0, 0, 0));
  user->SetCaption("Toe of the slope");
  EXPECT_EQ(user->GetDisplayedCaption(&Model(), FDisplay.get()), "Toe of the slope");
  // An ID exists only for a node. A static point yields a text saying so instead of an error, and
  // the same goes for its result value.
  EXPECT_EQ(Label(TCaptionType::ctID, StaticPoint(1, 2, 3))->GetDisplayedCaption(&Model(), FDisplay.get()), "ID N/A");
  EXPECT_EQ(Label(TCaptionType::ctID, NodePoint(Model(), 3))->GetDisplayedCaption(&Model(), FDisplay.get()), "Node 3");
  EXPECT_EQ(Label(TCaptionType::ctResultValue, StaticPoint(1, 2, 3))->GetDisplayedCaption(&Model(), FDisplay.get()),
            "Result N/A");
  // This overload takes the caption type and the context as arguments, so a value outside the
  // enumeration can be tried without storing it in the label.
  EXPECT_THROW(
      user->GetDisplayedCaption(static_cast<TCaptionType>(7), TContextType::ctSoilElement, 1, &Model(), FDisplay.get()),
      Exception);
}

TEST_F(PlotAnnotationsTest, ResultValuesAtTheLabelsNode) {
  FSetting.Results().Scalar = 0.0123456;
  auto label = Label(TCaptionType::ctResultValue, NodePoint(Model(), 2));
  label->SetContextID(1);
  EXPECT_DOUBLE_EQ(label->GetResultValue(&Model(), FDisplay.get()), 0.0123456);
  // Four digits in the user's number format.
  EXPECT_EQ(label->GetDisplayedCaption(&Model(), FDisplay.get()),
            FloatToTextDigits(0.0123456, 4) + " " + Model().GetUnit(TContourType::ctUtot));
  // A failure reported by the data model, or NaN, is no value, whatever came with it.
  FSetting.Results().Hidden = true;
  // The planted scalar is still 0.0123456 here, so NaN shows that the reported failure wins over
  // the number delivered with it.
  EXPECT_TRUE(std::isnan(label->GetResultValue(&Model(), FDisplay.get())));
  EXPECT_EQ(label->GetDisplayedCaption(&Model(), FDisplay.get()), "Result N/A");
  // Hidden is switched off again so that the next "Result N/A" can come from the NaN alone.
  FSetting.Results().Hidden = false;
  FSetting.Results().Scalar = std::nan("");
  EXPECT_EQ(label->GetDisplayedCaption(&Model(), FDisplay.get()), "Result N/A");
  // Structures by their index in the structure list.
  label->SetContextType(TContextType::ctStructuralElement);
  // Structure indices start at 0, so this is the first structure in the list.
  label->SetContextID(0);
  FSetting.Results().Scalar = 4.5;
  EXPECT_DOUBLE_EQ(label->GetResultValue(&Model(), FDisplay.get()), 4.5);
  // Count is the first index past the end. A bad index raises, unlike a missing result, which
  // gives NaN.
  label->SetContextID(Model().StructureList().Count());
  EXPECT_THROW(label->GetResultValue(&Model(), FDisplay.get()), EArgumentOutOfRangeException);
  EXPECT_THROW(label->GetResultValue(static_cast<TContextType>(5), 0, &Model(), FDisplay.get()), Exception);
}

TEST_F(PlotAnnotationsTest, ClonesKeepTheirFieldsAndGetTheirOwnSide) {
  // Every field set here is compared on the clone below; a field added to the label needs a line
  // in both halves, or a Clone that forgets it goes unnoticed.
  auto label = Label(TCaptionType::ctID, NodePoint(Model(), 4));
  label->SetContextType(TContextType::ctStructuralElement);
  label->SetContextID(2);
  label->SetStaticOffset({1, 2, 3});
  label->SetHorizontalAlignment(TAlignment::taLeftJustify);
  label->SetSmartPositioning(false);
  label->SetScopeAndID(TAnnotationScope::asStep, 7);
  label->SetViewSpecific(true);
  const std::unique_ptr<TPlotAnnotation> copy = label->Clone();
  // Clone returns the base type, so the cast also proves that the copy is still a label.
  const auto* cloned = dynamic_cast<const TLabelAnnotation*>(copy.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->CaptionType(), TCaptionType::ctID);
  EXPECT_EQ(cloned->ContextType(), TContextType::ctStructuralElement);
  EXPECT_EQ(cloned->ContextID(), 2);
  EXPECT_EQ(cloned->StaticOffset(), (TQvxPointRec{1, 2, 3}));
  EXPECT_EQ(cloned->HorizontalAlignment(), TAlignment::taLeftJustify);
  EXPECT_FALSE(cloned->SmartPositioning());
  EXPECT_EQ(cloned->Scope(), TAnnotationScope::asStep);
  EXPECT_EQ(cloned->ScopeID(), 7);
  EXPECT_TRUE(cloned->ViewSpecific());
  // The clone has its own point object, yet its caption below still reads "Node 4": the point is
  // copied, the node it refers to stays the same.
  EXPECT_NE(cloned->Position(), label->Position());
  EXPECT_EQ(cloned->GetDisplayedCaption(&Model(), FDisplay.get()), "Node 4");
  // Each annotation's side leads back to it.
  ASSERT_NE(cloned->ElemSide(), label->ElemSide());
  // If the side were copied like the other fields, it would still name the original label here.
  EXPECT_EQ(cloned->ElemSide()->LinkedItem(), cloned);
  EXPECT_EQ(cloned->ElemSide()->Side(), T3DElemSide::GenericLinkSide);
}

TEST_F(PlotAnnotationsTest, ALineWithBothEndsAtOnePointIsFreedOnceAndClonesIntoTwoPoints) {
  auto line = std::make_unique<TLineAnnotation>();
  EXPECT_EQ(line->Thickness(), TLineAnnotation::kDefaultThickness);
  line->SetStartPoint(StaticPoint(1, 1, 1));
  // The address is kept to build further unique pointers to a point the line still owns. The
  // setters must recognise this, or two owners would each delete the same object.
  TAnnotationPoint* start = line->StartPoint();
  // The start's own point handed to the end: the end gets a copy; handed to the start again, it stays.
  line->SetEndPoint(std::unique_ptr<TAnnotationPoint>(start));
  // Simply moving this pointer into the start would delete the old point, which is the same
  // object, and leave the start dangling.
  line->SetStartPoint(std::unique_ptr<TAnnotationPoint>(start));
  EXPECT_EQ(line->StartPoint(), start);
  ASSERT_NE(line->EndPoint(), nullptr);
  EXPECT_NE(line->EndPoint(), start);
  EXPECT_EQ(dynamic_cast<const TStaticAnnotationPoint&>(*line->EndPoint()).Coord(), (TQvxPointRec{1, 1, 1}));
  line->SetStartCapStyle(TCapStyle::csArrow);
  const std::unique_ptr<TPlotAnnotation> copy = line->Clone();
  const auto* cloned = dynamic_cast<const TLineAnnotation*>(copy.get());
  ASSERT_NE(cloned, nullptr);
  // The clone must not share a point between its ends or with the original, otherwise destroying
  // either line would free it twice.
  EXPECT_NE(cloned->StartPoint(), cloned->EndPoint());
  EXPECT_NE(cloned->StartPoint(), start);
  EXPECT_EQ(cloned->StartCapStyle(), TCapStyle::csArrow);
  line.reset();  // each point freed once (the sanitizers watch)
  // A line without points clones into one without points.
  const std::unique_ptr<TPlotAnnotation> empty = TLineAnnotation().Clone();
  // A cast to a reference throws on the wrong kind, where a cast to a pointer gives null; this
  // check therefore covers the clone's type too.
  EXPECT_EQ(dynamic_cast<const TLineAnnotation&>(*empty).StartPoint(), nullptr);
}

TEST_F(PlotAnnotationsTest, AssignCopiesEveryKindInOrder) {
  TPlotAnnotationList source;
  auto measurement = std::make_unique<TMeasurementAnnotation>();
  measurement->SetStartPoint(NodePoint(Model(), 1));
  measurement->SetEndPoint(StaticPoint(5, 0, 0));
  measurement->SetThickness(1.5);
  measurement->SetLineStyle(TLineStyle::lsDashed);
  measurement->SetEndCapStyle(TCapStyle::csT);
  source.Add(std::move(measurement));
  source.Add(Label(TCaptionType::ctUserDefined, StaticPoint(0, 0, 0)));
  TPlotAnnotationList target;
  // The target starts with an annotation of its own, so a count of 2 after Assign shows that the
  // old content is replaced and not added to.
  target.Add(std::make_unique<TLineAnnotation>());
  target.Assign(source);
  ASSERT_EQ(target.Count(), 2);
  // A measurement is also a line, as the loading test below relies on, so copying it as a plain
  // line would lose its kind; this cast would then give null.
  const auto* copy = dynamic_cast<const TMeasurementAnnotation*>(target[0]);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Thickness(), 1.5);
  EXPECT_EQ(copy->LineStyle(), TLineStyle::lsDashed);
  EXPECT_EQ(copy->EndCapStyle(), TCapStyle::csT);
  EXPECT_EQ(dynamic_cast<const TNodeAnnotationPoint&>(*copy->StartPoint()).Node().ID(), 1);
  EXPECT_NE(dynamic_cast<const TLabelAnnotation*>(target[1]), nullptr);
}

// --- storage -------------------------------------------------------------------------------------

std::string Saved(const TPlotAnnotationList& AList) {
  // Raw format writes no indentation or line breaks, which lets two saved lists be compared as
  // plain strings.
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  TPlotAnnotationListPersister::SaveToXML(AList, root, "PlotAnnotations");
  std::ostringstream out;
  document.save(out, "", pugi::format_raw);
  return out.str();
}

// ASSERT_TRUE needs a function returning void. If it fails, it leaves only this function, and the
// calling test goes on with the list as it was.
void Load(TPlotAnnotationList& AList, const std::string& AText, TDataModel* AModel) {
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(AText.c_str()));
  // The search starts at the document, so the element is found both beneath a View element and as
  // the root itself.
  TPlotAnnotationListPersister::LoadFromXML(AList, document, AModel, "PlotAnnotations");
}

TEST_F(PlotAnnotationsTest, SavedAnnotationsLoadAsTheSameKinds) {
  TPlotAnnotationList list;
  auto label = Label(TCaptionType::ctResultValue, NodePoint(Model(), 5));
  // The caption holds characters that XML must escape, so it comes back intact only if writing and
  // reading agree on the escaping.
  label->SetCaption("a < b & \"c\"");
  label->SetStaticOffset({0.5, -1, 2});
  label->SetContextID(2);
  label->SetScopeAndID(TAnnotationScope::asPhase, 3);
  list.Add(std::move(label));
  auto measurement = std::make_unique<TMeasurementAnnotation>();
  measurement->SetStartPoint(StaticPoint(0.1, 0.2, 0.3));
  measurement->SetEndPoint(NodePoint(Model(), 2));
  measurement->SetThickness(0.1);
  list.Add(std::move(measurement));
  // A line without points has to survive as well; unlike a label, it is not dropped for lacking
  // one.
  list.Add(std::make_unique<TLineAnnotation>());

  const std::string text = Saved(list);
  TPlotAnnotationList loaded;
  Load(loaded, text, &Model());
  ASSERT_EQ(loaded.Count(), 3);
  const auto& reloadedLabel = dynamic_cast<const TLabelAnnotation&>(*loaded[0]);
  EXPECT_EQ(reloadedLabel.Caption(), "a < b & \"c\"");
  EXPECT_EQ(reloadedLabel.StaticOffset(), (TQvxPointRec{0.5, -1, 2}));
  EXPECT_EQ(reloadedLabel.Scope(), TAnnotationScope::asPhase);
  EXPECT_EQ(reloadedLabel.ScopeID(), 3);
  EXPECT_EQ(dynamic_cast<const TNodeAnnotationPoint&>(*reloadedLabel.Position()).Node().ID(), 5);
  ASSERT_NE(dynamic_cast<const TMeasurementAnnotation*>(loaded[1]), nullptr);
  EXPECT_EQ(dynamic_cast<const TLineAnnotation&>(*loaded[1]).Thickness(), 0.1);
  const TPlotAnnotation* plainLine = loaded[2];
  // The class name is compared because a cast to a line would also succeed for a measurement.
  EXPECT_EQ(plainLine->ClassName(), "TLineAnnotation");
  // Saving again must give the same text, which covers every stored value that is not compared one
  // by one above.
  EXPECT_EQ(Saved(loaded), text);
}

TEST_F(PlotAnnotationsTest, LoadingForgivesWhatAChangedProjectLeavesBehind) {
  // Nodes are numbered from 1 to Count, so Count + 1 names a node the model does not have.
  const std::int32_t beyond = Model().Nodes().Count() + 1;
  const std::string text =
      "<View><PlotAnnotations>"
      "<Annotation type=\"arrow\"><Scope>0</Scope></Annotation>"
      "<Annotation type=\"label\"><Position type=\"node\"><nodeid>" +
      std::to_string(beyond) +
      "</nodeid></Position></Annotation>"
      "<Annotation type=\"label\"><Position type=\"moon\"/></Annotation>"
      "<Annotation type=\"line\"><StartPoint type=\"node\"><nodeid>" +
      std::to_string(beyond) +
      "</nodeid></StartPoint><EndPoint type=\"static\"><Point><X>1</X></Point></EndPoint></Annotation>"
      "<Annotation type=\"label\"><Position type=\"static\"/></Annotation>"
      "</PlotAnnotations></View>";
  TPlotAnnotationList list;
  // This line must be gone after loading, since loading replaces what the list held.
  list.Add(std::make_unique<TLineAnnotation>());
  Load(list, text, &Model());
  // Of the five annotations two remain. The unknown kind "arrow", the label at the missing node
  // and the label at a "moon" point are dropped; the line and the label with an empty static
  // position stay.
  ASSERT_EQ(list.Count(), 2);
  const auto& line = dynamic_cast<const TLineAnnotation&>(*list[0]);
  // A line whose node is missing is kept with an empty end, so code that uses a loaded line must
  // expect null points.
  EXPECT_EQ(line.StartPoint(), nullptr);
  // Only X was given; the missing Y and Z count as 0.
  EXPECT_EQ(dynamic_cast<const TStaticAnnotationPoint&>(*line.EndPoint()).Coord(), (TQvxPointRec{1, 0, 0}));
  EXPECT_NE(dynamic_cast<const TLabelAnnotation*>(list[1]), nullptr);
  // Without the element the list is empty.
  Load(list, "<View/>", &Model());
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(PlotAnnotationsTest, AnAnnotationsValuesAreItsOwnChildrenNotThoseOfAnnotationsNestedInIt) {
  // Every annotation is loaded, nested or not; each reads only its own values.
  TPlotAnnotationList list;
  Load(list,
       "<PlotAnnotations><Annotation type=\"line\"><Scope>1</Scope>"
       "<Annotation type=\"line\"><Thickness>2</Thickness><ScopeId>7</ScopeId>"
       "<StartPoint type=\"static\"><Point><X>1</X></Point></StartPoint>"
       "<Annotation type=\"label\"><Position type=\"static\"><Other><Point><X>5</X></Point></Other></Position>"
       "<Caption>inner</Caption></Annotation>"
       "</Annotation></Annotation></PlotAnnotations>",
       &Model());
  // The annotations are nested three deep and arrive in document order: the outer line, the middle
  // line, then the label.
  ASSERT_EQ(list.Count(), 3);
  // A new line supplies the expected values wherever the XML gives none, so the test need not
  // repeat the defaults as numbers.
  const TLineAnnotation defaults;
  const auto& outer = dynamic_cast<const TLineAnnotation&>(*list[0]);
  EXPECT_EQ(outer.Scope(), TAnnotationScope::asPhase);
  EXPECT_EQ(outer.ScopeID(), defaults.ScopeID());
  // The outer line has no Thickness of its own. A search through all descendants would find the
  // middle line's 2 and its start point as well.
  EXPECT_EQ(outer.Thickness(), defaults.Thickness());
  EXPECT_EQ(outer.StartPoint(), nullptr);
  const auto& middle = dynamic_cast<const TLineAnnotation&>(*list[1]);
  EXPECT_EQ(middle.Scope(), defaults.Scope());
  EXPECT_EQ(middle.ScopeID(), 7);
  EXPECT_EQ(middle.Thickness(), 2);
  EXPECT_EQ(dynamic_cast<const TStaticAnnotationPoint&>(*middle.StartPoint()).Coord(), (TQvxPointRec{1, 0, 0}));
  // A point's coordinates are the children of its "Point": one nested deeper is no coordinate.
  const auto& label = dynamic_cast<const TLabelAnnotation&>(*list[2]);
  EXPECT_EQ(label.Caption(), "inner");
  EXPECT_EQ(dynamic_cast<const TStaticAnnotationPoint&>(*label.Position()).Coord(), (TQvxPointRec{0, 0, 0}));
}

TEST_F(PlotAnnotationsTest, ANodeNoLongerAtItsPositionIsFoundByItsNumber) {
  TNodeList& nodes = Model().Nodes();
  // The coordinates are copied before the move, because afterwards Get(1) no longer leads to this
  // node.
  const TQvxPointRec where = nodes.Get(1).Coord();
  // Positions count from 0 here, so node 1 goes from the front to the very end. Taking the stored
  // number as a position would now give a different node.
  nodes.Move(0, nodes.Count() - 1);
  TPlotAnnotationList list;
  Load(list,
       "<PlotAnnotations><Annotation type=\"label\"><Position type=\"node\"><nodeid>1</nodeid>"
       "</Position></Annotation></PlotAnnotations>",
       &Model());
  ASSERT_EQ(list.Count(), 1);
  const TNode& node =
      dynamic_cast<const TNodeAnnotationPoint&>(*dynamic_cast<TLabelAnnotation&>(*list[0]).Position()).Node();
  EXPECT_EQ(node.ID(), 1);
  EXPECT_EQ(node.Coord(), where);
}

TEST_F(PlotAnnotationsTest, MalformedValuesRaiseNamingTheElementAndLeaveTheListEmpty) {
  struct TCase {
    const char* Text;
    const char* Element;
  };
  // The cases cover text where a number is expected and numbers outside an enumeration on either
  // side. A nodeid of "x" raises, whereas a well-formed number without a node is forgiven.
  for (const TCase& c :
       {TCase{"<Annotation type=\"line\"><Thickness>thick</Thickness></Annotation>", "Thickness"},
        TCase{"<Annotation type=\"line\"><LineStyle>9</LineStyle></Annotation>", "LineStyle"},
        TCase{"<Annotation type=\"label\"><CaptionType>-1</CaptionType><Position type=\"static\"/></Annotation>",
              "CaptionType"},
        TCase{"<Annotation type=\"label\"><Position type=\"node\"><nodeid>x</nodeid></Position></Annotation>",
              "nodeid"}}) {
    SCOPED_TRACE(c.Text);
    TPlotAnnotationList list;
    pugi::xml_document document;
    // A valid line comes before the malformed annotation, so there is already something loaded
    // that must be discarded when the error is raised.
    const std::string text =
        std::string("<PlotAnnotations><Annotation type=\"line\"/>") + c.Text + "</PlotAnnotations>";
    ASSERT_TRUE(document.load_string(text.c_str()));
    try {
      TPlotAnnotationListPersister::LoadFromXML(list, document, &Model(), "PlotAnnotations");
      // Reached only if loading did not raise; the failure is recorded and the loop goes on to the
      // next case. An exception of another type is not caught here and fails the test.
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
      EXPECT_NE(error.Message().find(c.Element), std::string::npos) << error.Message();
    }
    // No half-loaded list may remain: the valid line before the error is gone too.
    EXPECT_EQ(list.Count(), 0);
  }
}

TEST_F(PlotAnnotationsTest, SavingAPointOfAnotherKindRaises) {
  // A complete point class of a kind the persister does not know, so that the list itself is valid
  // and only the saving can fail.
  class TOtherPoint final : public TAnnotationPoint {
  public:
    std::string ClassName() const override { return "TOtherPoint"; }
    std::unique_ptr<TAnnotationPoint> Clone() const override { return std::make_unique<TOtherPoint>(); }
  };
  TPlotAnnotationList list;
  list.Add(Label(TCaptionType::ctUserDefined, std::make_unique<TOtherPoint>()));
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  // Saving is stricter than loading here: a label with an unknown kind of point is dropped quietly
  // when read but raises when written, so the loss cannot go unnoticed.
  EXPECT_THROW(TPlotAnnotationListPersister::SaveToXML(list, root, "PlotAnnotations"), EInvalidPlotAnnotationType);
}

}  // namespace plot_annotations_test
}  // namespace qvx
