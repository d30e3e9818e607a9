// The plot annotations in the picture of the sample box with a pile: the
// project's labels and arrows of the phase shown (not those of another step)
// and a view's measurement line are drawn over the model, in the PNG where
// their anchors fall; the view's annotations come back with a stored view.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "apps/headless/HeadlessPicture.h"
#include "apps/headless/HeadlessProject.h"
#include "core/NumberFormat.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/VistarProjectManager.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotAnnotations.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ProjectPlotAnnotations.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {
namespace annotation_picture_test {

using namespace qvx::test;
using R = TQvxPointRec;

std::unique_ptr<TLabelAnnotation> Label(const std::string& ACaption, const R& AAt, TAnnotationScope AScope,
                                        std::int32_t AScopeID) {
  auto label = std::make_unique<TLabelAnnotation>();
  label->SetCaption(ACaption);
  label->SetPosition(std::make_unique<TStaticAnnotationPoint>(AAt));
  label->SetScopeAndID(AScope, AScopeID);
  return label;
}

template <class TLine>
std::unique_ptr<TLine> Line(const R& AFrom, const R& ATo) {
  auto line = std::make_unique<TLine>();
  line->SetStartPoint(std::make_unique<TStaticAnnotationPoint>(AFrom));
  line->SetEndPoint(std::make_unique<TStaticAnnotationPoint>(ATo));
  return line;
}

// The texts of the view's annotation layer.
std::vector<std::string> AnnotationTexts(TVisualizationData& AView) {
  std::vector<std::string> texts;
  for (TPlotRec* record : AView.PlotData()->GetPlotElementList(TPlotRecLayer::layerAboveStructures))
    if (auto* text = dynamic_cast<TPlotRecText*>(record)) texts.push_back(text->GetShortDescription(nullptr));
  return texts;
}

// Dark pixels (the annotations' black ink) in the square of AHalf pixels around the page point.
int InkAround(const QImage& AImage, double AX, double AY, int AHalf) {
  int ink = 0;
  for (int y = static_cast<int>(AY) - AHalf; y <= static_cast<int>(AY) + AHalf; ++y)
    for (int x = static_cast<int>(AX) - AHalf; x <= static_cast<int>(AX) + AHalf; ++x)
      if (AImage.rect().contains(x, y)) ink += qGray(AImage.pixel(x, y)) < 60;
  return ink;
}

TEST(AnnotationPicture, TheProjectsAndTheViewsAnnotationsAreDrawnWhereTheyStandAndKeptInStoredViews) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedRegistry registry;
  ScopedReportCatalogue catalogue;
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Box = {6, 6, 3};
  spec.Pile = {2, 2, 2};
  THeadlessOpenResult opened =
      OpenProjectHeadless(WriteSampleProject(folder.Folder(), "box", spec), TProjectRoute::prFiles);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  TVistarProjectManager& manager = *opened.Manager;
  const std::int32_t phase = manager.DataModel()->PhaseNr(), step = manager.DataModel()->StepNr();
  // The project's annotations, as its annotation file gives them: a label at the pile's head and an arrow
  // pointing at it in the phase shown, and a label of another step.
  TPlotAnnotationList& global = *ProjectPlotAnnotationsOf(manager.GlobalPlotAnnotations());
  const R pileHead{3, 3, 3}, arrowFrom{6, 0, 3}, foot{0, 0, 0};
  global.Add(Label("Pile head", pileHead, TAnnotationScope::asProject, 0));
  auto arrow = Line<TLineAnnotation>(arrowFrom, pileHead);
  arrow->SetEndCapStyle(TCapStyle::csArrow);
  arrow->SetScopeAndID(TAnnotationScope::asPhase, phase);
  global.Add(std::move(arrow));
  global.Add(Label("Another step", foot, TAnnotationScope::asStep, step + 1));

  THeadlessPicture picture(manager);
  // The view's own measurement along the box's front edge.
  picture.View().LocalPlotAnnotations().Add(Line<TMeasurementAnnotation>({0, 0, 0}, {6, 0, 0}));
  picture.View().Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
  const std::string file = folder.Path("annotated.png");
  picture.WriteToFile(file);
  if (const char* keep = std::getenv("QVX_PICTURE_DIR")) picture.WriteToFile(std::string(keep) + "/annotated-box.png");
  const std::vector<std::string> texts = AnnotationTexts(picture.View());
  const auto has = [&](const std::string& AText) {
    return std::find(texts.begin(), texts.end(), AText) != texts.end();
  };
  EXPECT_TRUE(has("Pile head"));
  EXPECT_TRUE(has(FloatToTextDigits(6, 4) + " m"));
  EXPECT_FALSE(has("Another step"));

  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(file), "PNG"));
  const TPlotPageLayout layout = picture.Layout();
  const TPlotWorld& world = *picture.View().PlotWorld();
  const auto page = [&](const R& APoint) {
    const R p = world.ProjectOnClientRect(APoint);
    return R{layout.Image.Left + p.X, layout.Image.Top + p.Y, 0};
  };
  // The label's text over the pile's head, the arrow half-way along its shaft, the measured length mid-edge.
  const R head = page(pileHead), shaft = page(0.5 * (arrowFrom + pileHead)), edge = page({3, 0, 0});
  EXPECT_GT(InkAround(image, head.X, head.Y, 12), 20);
  EXPECT_GT(InkAround(image, shaft.X, shaft.Y, 4), 3);
  EXPECT_GT(InkAround(image, edge.X, edge.Y - 10, 14), 20);

  // A stored view keeps the view's measurement; the project's annotations stay the project's.
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  picture.View().SaveToXML(root);
  auto restored = TVisualizationData::Create<TVisualizationDataModel>(picture.View().ProjectManager(), nullptr,
                                                                      &picture.View().DisplayManager()->DisplayType());
  restored->LoadFromXML(root);
  ASSERT_EQ(restored->LocalPlotAnnotations().Count(), 1);
  auto* measurement = dynamic_cast<TMeasurementAnnotation*>(restored->LocalPlotAnnotations().Items(0));
  ASSERT_NE(measurement, nullptr);
  auto* end = dynamic_cast<TStaticAnnotationPoint*>(measurement->EndPoint());
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->Coord(), (R{6, 0, 0}));
}

// The project's annotation file, as the project finds it on opening: its label and arrow in the picture.
TEST(AnnotationPicture, TheProjectsAnnotationFileIsDrawnInThePicture) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedRegistry registry;
  ScopedReportCatalogue catalogue;
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Box = {6, 6, 3};
  const std::string project = WriteSampleProject(folder.Folder(), "box", spec);
  // The arrow stops short of the label's text.
  const R labelAt{3, 3, 3.5}, arrowFrom{6, 0, 3.5}, arrowTo{3.6, 2.4, 3.5};
  {
    TProjectPlotAnnotations annotations;
    annotations.List().Add(Label("Load point", labelAt, TAnnotationScope::asProject, 0));
    auto arrow = Line<TLineAnnotation>(arrowFrom, arrowTo);
    arrow->SetEndCapStyle(TCapStyle::csArrow);
    annotations.List().Add(std::move(arrow));
    std::ofstream(folder.Path("box.q3dat/data.ant")) << annotations.SaveToXML();
  }
  THeadlessOpenResult opened = OpenProjectHeadless(project, TProjectRoute::prFiles);
  ASSERT_TRUE(opened.Loaded) << opened.Problems;
  ASSERT_EQ(ProjectPlotAnnotationsOf(opened.Manager->GlobalPlotAnnotations())->Count(), 2);
  THeadlessPicture picture(*opened.Manager);
  const std::string file = folder.Path("annotated.png");
  picture.WriteToFile(file);
  if (const char* keep = std::getenv("QVX_PICTURE_DIR"))
    picture.WriteToFile(std::string(keep) + "/annotation-file.png");
  const std::vector<std::string> texts = AnnotationTexts(picture.View());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Load point"), texts.end());
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(file), "PNG"));
  const TPlotPageLayout layout = picture.Layout();
  const TPlotWorld& world = *picture.View().PlotWorld();
  const auto page = [&](const R& APoint) {
    const R p = world.ProjectOnClientRect(APoint);
    return R{layout.Image.Left + p.X, layout.Image.Top + p.Y, 0};
  };
  const R label = page(labelAt), shaft = page(0.5 * (arrowFrom + arrowTo));
  EXPECT_GT(InkAround(image, label.X, label.Y, 12), 20);
  EXPECT_GT(InkAround(image, shaft.X, shaft.Y, 4), 3);
}

}  // namespace annotation_picture_test
}  // namespace qvx
