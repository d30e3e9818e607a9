/*
 * Takes a project's plot annotations through a full trip: objects in a list, XML text, objects in
 * a second list, and the same text again. Comparing the two texts catches details that the checks
 * on single fields miss. Broken XML and a null interface pointer are covered as well.
 */
#include "visualization/core/ProjectPlotAnnotations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/datamodel/MshGeometry.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace project_plot_annotations_test {

TEST(ProjectPlotAnnotationsTest, ProjectManagersKeepTheirAnnotationsInTheCoresListAsAnIndentedDocument) {
  // What the core's start installs for every project manager.
  std::unique_ptr<IVistarPlotAnnotations> made = CreateVistarPlotAnnotations();
  // What is added through this pointer turns up in the text made->SaveToXML() returns below.
  TPlotAnnotationList* list = ProjectPlotAnnotationsOf(made.get());
  ASSERT_NE(list, nullptr);
  auto model = test::CreateDataModel();
  test::BuildTriangleStripModel(*model);
  auto label = std::make_unique<TLabelAnnotation>();
  // The label is tied to a node, not to fixed coordinates, so reloading gets the model and must
  // find node 3 again.
  label->SetPosition(std::make_unique<TNodeAnnotationPoint>(model->Nodes().Get(3)));
  label->SetCaption("crest");
  list->Add(std::move(label));
  list->Add(std::make_unique<TLineAnnotation>());

  const std::string text = made->SaveToXML();
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("<PlotAnnotations>\n  <Annotation type=\"label\">"), std::string::npos) << text;
  TProjectPlotAnnotations loaded;
  loaded.List().Add(std::make_unique<TLineAnnotation>());  // replaced by what the file holds
  loaded.LoadFromXML(text, model.get());
  // Two, not three: the line added before loading is gone.
  ASSERT_EQ(loaded.List().Count(), 2);
  // A reference cast throws std::bad_cast on a wrong type, so a mixed-up order fails here.
  const auto& reloaded = dynamic_cast<const TLabelAnnotation&>(*loaded.List()[0]);
  EXPECT_EQ(reloaded.Caption(), "crest");
  EXPECT_EQ(dynamic_cast<const TNodeAnnotationPoint&>(*reloaded.Position()).Node().ID(), 3);
  EXPECT_EQ(loaded.SaveToXML(), text);
}

TEST(ProjectPlotAnnotationsTest, TextThatIsNoXMLRaisesWithItsPlace) {
  TProjectPlotAnnotations annotations;
  EXPECT_EQ(test::MessageOf([&] {
              annotations.LoadFromXML("<PlotAnnotations><Annotation type=", nullptr);
            }).rfind("XML parse error at offset", 0),
            0u);
  EXPECT_EQ(ProjectPlotAnnotationsOf(nullptr), nullptr);
}

}  // namespace project_plot_annotations_test
}  // namespace qvx
