// The camera: the 3D camera's angles, eye and view-up vector, zooming and its
// history, re-centring on a new box, the 2D view rectangle, lights, the
// projection onto the drawing, the screen vectors (against GLU's unproject)
// and the view XML.
#include "visualization/core/PlotWorld.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PointExpectations.h"
#include "visualization/core/CameraInputHandler.h"

namespace qvx {
namespace plot_world_test {

constexpr double kPi = std::numbers::pi;

// A box about ACentre with half sides AHalf.
void SetBox(TBox& ABox, const TQvxPointRec& ACentre, const TQvxPointRec& AHalf) {
  ABox.Min().SetPoint(ACentre - AHalf);
  ABox.Max().SetPoint(ACentre + AHalf);
}

// A 3D world over a box about the origin with diagonal ADiagonal, reset.
void Frame(TPlotWorld& AWorld, double ADiagonal, const TQvxPointRec& ACentre = {0, 0, 0}) {
  const double half = ADiagonal / (2 * std::sqrt(3.0));
  TBox box;
  SetBox(box, ACentre, {half, half, half});
  AWorld.SetBoundingBox(box);
  AWorld.ResetZoom();
}

std::string XmlText(const pugi::xml_document& ADocument) {
  std::ostringstream out;
  ADocument.save(out, "", pugi::format_raw);
  return out.str();
}

TEST(PlotWorldTest, AResetZTopCameraLooksAtTheCentreFromFiveDiagonals) {
  TPlotWorldGimbleLockZTop world(nullptr);
  Frame(world, 10);
  test::ExpectNear(world.LookAtPoint(1), {0, 0, 0});
  EXPECT_NEAR(TQvxPointRec::Distance(world.CamPosition(), {0, 0, 0}), 50, 1e-9);
  EXPECT_NEAR(world.ZAngle() + kPi / 2, TPlotWorld::kDefaultViewAngle1 + kPi, 1e-15);
  EXPECT_NEAR(world.XAngle(), -TPlotWorld::kDefaultViewAngle2, 1e-15);
  EXPECT_EQ(world.ZoomInfo().Factor(), 1.0);
  // The Z-up eye: look-at + d·(sin Z·cos X, cos Z·cos X, sin X), above the model.
  const double Z = world.ZAngle() + kPi / 2, X = world.XAngle();
  test::ExpectNear(world.CamPosition(),
                   50 * TQvxPointRec{std::sin(Z) * std::cos(X), std::cos(Z) * std::cos(X), std::sin(X)}, 1e-9);
  EXPECT_GT(world.CamPosition().Z, 0);
  test::ExpectNear(world.VUV(), {-std::sin(Z) * std::sin(X), -std::cos(Z) * std::sin(X), std::cos(X)}, 1e-12);

  world.TopView();
  test::ExpectNear(world.CamPosition(), {0, 0, 50}, 1e-9);
  test::ExpectNear(world.VUV(), {0, 1, 0}, 1e-12);
}

TEST(PlotWorldTest, ElevationIsClampedBySetterButNotByViewPoint) {
  TPlotWorldGimbleLock world(nullptr);
  world.SetXAngle(2.0);
  EXPECT_EQ(world.XAngle(), kPi / 2);
  world.SetXAngle(-7);
  EXPECT_EQ(world.XAngle(), -kPi / 2);
  world.SetViewPoint(0, -2.0);
  EXPECT_EQ(world.XAngle(), 2.0);
  EXPECT_NEAR(world.ZAngle(), kPi / 2, 1e-15);

  // Rotating by a quarter drag turns the azimuth by π/4.
  world.SetChanged(false);
  const double before = world.ZAngle();
  world.Rotate(0.25, 0);
  EXPECT_NEAR(world.ZAngle(), before + kPi / 4, 1e-15);
  EXPECT_TRUE(world.Changed());
}

TEST(PlotWorldTest, ZoomStaysWithinItsBounds) {
  TPlotWorld2D world(nullptr);
  struct TCase {
    double Start, By, Expected;
    bool ZoomChanged;
  };
  for (const TCase& c :
       {TCase{1.5, 0.5, 1.5, false}, TCase{500, 100, 19000, true}, TCase{2, 0, 2, false}, TCase{1, 3, 3, true}}) {
    world.ZoomInfo().SetFactor(c.Start);
    world.SetZoomChanged(false);
    world.Zoom(c.By);
    EXPECT_EQ(world.ZoomInfo().Factor(), c.Expected) << c.Start << " × " << c.By;
    EXPECT_EQ(world.ZoomChanged(), c.ZoomChanged) << c.Start << " × " << c.By;
  }
  world.ZoomInfo().SetFactor(-4);
  EXPECT_EQ(world.ZoomInfo().Factor(), 4);
}

TEST(PlotWorldTest, AClickZoomsOneWheelStepAndARectangleFillsTheClient) {
  const TRect client{0, 0, 400, 200};
  struct TCase {
    TRect Zoom;
    double Expected;
  };
  const TCase cases[] = {
      {{10, 10, 17, 60}, 1.3},   // 7 × 50: one wheel step in (−360 at 3 lines)
      {{10, 10, 18, 18}, 25},    // 8 × 8: min(400 / 8, 200 / 8)
      {{100, 50, 200, 150}, 2},  // a quarter of the width, half the height: min(4, 2)
      {{0, 0, 0, 0}, 1.3},       // a click without extent
  };
  for (const TCase& c : cases) {
    TPlotWorld2D world(nullptr);
    world.ApplyZoom(c.Zoom, client);
    EXPECT_NEAR(world.ZoomInfo().Factor(), c.Expected, 1e-12) << c.Zoom.Right - c.Zoom.Left;
  }
  // Zooming to a rectangle of no extent, or in a client of none, changes nothing.
  TPlotWorld2D world(nullptr);
  world.ZoomToRect({5, 5, 5, 50}, client);
  world.ZoomToRect({5, 5, 50, 50}, {0, 0, 0, 0});
  EXPECT_EQ(world.ZoomInfo().Factor(), 1.0);
  test::ExpectNear(world.CenterView(), {0, 0, 0});
}

TEST(PlotWorldTest, ZoomHistoryStepsBackToASmallerFactor) {
  TPlotWorld2D world(nullptr);
  TBox box;
  SetBox(box, {3, 4, 0}, {1, 1, 0});
  world.SetBoundingBox(box);
  world.ZoomInfo().SetFactor(5);
  world.ZoomPrevious();  // empty history: reset
  EXPECT_EQ(world.ZoomInfo().Factor(), 1.0);
  test::ExpectNear(world.CenterView(), {3, 4, 0});
  EXPECT_TRUE(world.IsCompleteZoomOut());

  world.BackupZoom();  // factor 1 at (3, 4)
  world.Zoom(4);
  world.Pan(0.5, 0);
  world.BackupZoom();  // factor 4 at the panned centre
  const TQvxPointRec panned = world.CenterView();
  world.Zoom(2);
  EXPECT_TRUE(world.IsZoomOutAvailable());
  world.ZoomPrevious();
  EXPECT_EQ(world.ZoomInfo().Factor(), 4);
  test::ExpectNear(world.CenterView(), panned);
  EXPECT_EQ(world.ZoomInfoList().Count(), 1);
  EXPECT_TRUE(world.Changed());
  EXPECT_TRUE(world.ZoomChanged());
}

TEST(PlotWorldTest, ANewBoxRecentresOnlyWhenTheModelMoved) {
  struct TCase {
    double Share;  // of the summed extents the centre moves on x
    bool Recentres;
  };
  for (const TCase& c : {TCase{0.05, false}, TCase{0.15, true}}) {
    TPlotWorldGimbleLockZTop world(nullptr);
    TBox box;
    SetBox(box, {0, 0, 0}, {1, 1, 1});
    world.SetBoundingBox(box);  // from the empty box: centred
    test::ExpectNear(world.LookAt(), {0, 0, 0});
    const double shift = c.Share * (2 + 0.01 + 2);
    SetBox(box, {shift, 0, 0}, {1, 1, 1});
    world.SetChanged(false);
    world.SetBoundingBox(box);
    EXPECT_TRUE(world.Changed());
    test::ExpectNear(world.LookAt(), {c.Recentres ? shift : 0, 0, 0}, 1e-12);
    EXPECT_NEAR(TQvxPointRec::Distance(world.CamPosition(), world.LookAt()), 5 * box.Diagonal(), 1e-9);
  }
  // An unchanged box changes nothing; an empty one stands for ±100.
  TPlotWorld2D world(nullptr);
  TBox small, empty;
  SetBox(small, {0, 0, 0}, {1, 1, 1});
  world.SetBoundingBox(small);
  world.SetBoundingBox(empty);
  test::ExpectNear(world.BoundingBox().Min().AsQvxPointRec(), {-100, -100, -100});
  test::ExpectNear(world.BoundingBox().Max().AsQvxPointRec(), {100, 100, 100});
  TBox same;
  SetBox(same, {0, 0, 0}, {100, 100, 100});
  world.SetChanged(false);
  world.SetBoundingBox(same);
  EXPECT_FALSE(world.Changed());
}

TEST(PlotWorldTest, The2DViewRectangleFitsTheAspect) {
  TPlotWorld2D world(nullptr);
  TBox box;
  SetBox(box, {5, 1, 0}, {10, 5, 0});  // 20 × 10
  world.SetBoundingBox(box);
  const TRRect inner = world.GetNonInsetViewRect(1);
  EXPECT_DOUBLE_EQ(inner.Right - inner.Left, 20);
  EXPECT_DOUBLE_EQ(inner.Bottom - inner.Top, 20);
  EXPECT_DOUBLE_EQ(inner.Left, -5);
  EXPECT_DOUBLE_EQ(inner.Top, -9);
  const TRRect outer = world.GetViewRect(1);
  EXPECT_DOUBLE_EQ(outer.Right - outer.Left, 24);
  EXPECT_DOUBLE_EQ(outer.Bottom - outer.Top, 24);

  // Pixels from the top left: the window's lower-left world corner lands on the bottom row.
  world.SetDrawingWidth(200);
  world.SetDrawingHeight(100);
  const TRRect r = world.GetNonInsetViewRect(2);
  test::ExpectNear(world.ProjectOnClientRect({r.Left, r.Top, 0}), {0, 100, 0}, 1e-9);
  test::ExpectNear(world.ProjectOnClientRect({5, 1, 0}), {100, 50, 0}, 1e-9);

  // Panning by a whole drawing moves the centre by the window's width over the factor.
  world.ZoomInfo().SetFactor(2);
  world.Pan(1, 0.5);
  test::ExpectNear(world.CenterView(), {5 - world.DX() / 2, 1 + 0.5 * world.DY() / 2, 0}, 1e-12);
}

TEST(PlotWorldTest, AViewPortOfNoExtentIsIgnored) {
  TPlotWorld2D world(nullptr);
  TBox box;
  SetBox(box, {0, 0, 0}, {10, 5, 0});
  world.SetBoundingBox(box);
  world.SetViewPort2D({-5, 2, 0}, {5, -3, 0});
  test::ExpectNear(world.CenterView(), {0, -0.5, 0});
  EXPECT_EQ(world.ZoomInfo().Factor(), 2);  // max(20 / 10, 10 / 5)
  for (const auto& [TopLeft, BottomRight] :
       {std::pair<TQvxPointRec, TQvxPointRec>{{1, 1, 0}, {1, 1, 0}}, {{1, 1, 0}, {1, 9, 0}}, {{1, 1, 0}, {7, 1, 0}}}) {
    world.SetViewPort2D(TopLeft, BottomRight);
    EXPECT_EQ(world.ZoomInfo().Factor(), 2);
    test::ExpectNear(world.CenterView(), {0, -0.5, 0});
  }
}

TEST(PlotWorldTest, ThreeLightsTurnWithTheCameraAndAFourthRaises) {
  TPlotWorldGimbleLockZTop world(nullptr);
  Frame(world, 10, {10, 20, 30});
  float x0, y0, z0, x1, y1, z1, x2, y2, z2;
  world.GetLightPosition(0, x0, y0, z0);
  world.GetLightPosition(1, x1, y1, z1);
  world.GetLightPosition(2, x2, y2, z2);
  // The second light stands at the spot direction from the box centre, in the model's own axes.
  EXPECT_NEAR(x1 - x2, 10, 1e-4);
  EXPECT_NEAR(y1 - y2, 20, 1e-4);
  EXPECT_NEAR(z1 - z2, 30, 1e-4);
  EXPECT_NEAR(std::sqrt(x0 * x0 + y0 * y0 + z0 * z0), 10, 1e-4);
  EXPECT_EQ(test::MessageOf([&] { world.GetLightPosition(3, x0, y0, z0); }), "only 3 Lights");

  TPlotWorld2D flat(nullptr);
  EXPECT_EQ(test::MessageOf([&] { flat.GetLightPosition(-1, x0, y0, z0); }), "only 3 Lights");
}

TEST(PlotWorldTest, TheLookAtPointProjectsOntoTheMiddleOfTheDrawing) {
  TPlotWorldGimbleLockZTop world(nullptr);
  world.SetDrawingWidth(640);
  world.SetDrawingHeight(480);
  Frame(world, 10, {1, 2, 3});
  test::ExpectNear(world.ProjectOnClientRect(world.LookAt()), {320, 240, 0}, 1e-9);
  world.TopView();
  test::ExpectNear(world.ProjectOnClientRect(world.LookAt()), {320, 240, 0}, 1e-9);
}

// gluPerspective and gluLookAt as their manual pages define them (column-major).
std::array<double, 16> PerspectiveMatrix(double AFovYDegrees, double AAspect, double ANear, double AFar) {
  const double f = 1 / std::tan(AFovYDegrees * kPi / 360);
  return {f / AAspect,
          0,
          0,
          0,
          0,
          f,
          0,
          0,
          0,
          0,
          (AFar + ANear) / (ANear - AFar),
          -1,
          0,
          0,
          2 * AFar * ANear / (ANear - AFar),
          0};
}

std::array<double, 16> LookAtMatrix(const TQvxPointRec& AEye, const TQvxPointRec& ACenter, const TQvxPointRec& AUp) {
  const TQvxPointRec f = (ACenter - AEye).Normalized();
  const TQvxPointRec s = TQvxPointRec::Cross(f, AUp.Normalized()).Normalized();
  const TQvxPointRec u = TQvxPointRec::Cross(s, f);
  const auto dot = [&](const TQvxPointRec& a) { return a.X * AEye.X + a.Y * AEye.Y + a.Z * AEye.Z; };
  return {s.X, u.X, -f.X, 0, s.Y, u.Y, -f.Y, 0, s.Z, u.Z, -f.Z, 0, -dot(s), -dot(u), dot(f), 1};
}

TEST(PlotWorldTest, ScreenVectorsAgreeWithGLUsUnproject) {
  TPlotWorldGimbleLockZTop world(nullptr);
  world.SetDrawingWidth(640);
  world.SetDrawingHeight(480);
  Frame(world, 10, {1, 2, 3});
  world.Rotate(0.1, -0.05);
  world.ZoomInfo().SetFactor(1.7);
  world.UpdateScreenVectors();

  const double aspect = 640.0 / 480.0;
  double fovX = 0, fovY = 0, clipNear = 0, clipFar = 0;
  world.FOV(aspect, fovX, fovY);
  world.GetClipPlanes(clipNear, clipFar);
  const auto projection = PerspectiveMatrix(fovY / 1.7 * 180 / kPi, aspect, clipNear, clipFar);
  const auto modelView = LookAtMatrix(world.CamPosition(), world.LookAt(), world.VUV());
  const GLint viewport[4] = {0, 0, 640, 480};
  const auto unproject = [&](double AWinX, double AWinY) {
    TQvxPointRec p;
    EXPECT_EQ(gluUnProject(AWinX, AWinY, 0.5, modelView.data(), projection.data(), viewport, &p.X, &p.Y, &p.Z),
              GL_TRUE);
    return p;
  };
  const TQvxPointRec origin = unproject(0, 0);
  test::ExpectNear(world.ScreenOrigin(), origin, 1e-7);
  test::ExpectNear(world.ScreenXVector(), unproject(640, 0) - origin, 1e-7);
  test::ExpectNear(world.ScreenYVector(), unproject(0, 480) - origin, 1e-7);

  // Panning by half a drawing to the left moves eye and target by half the X vector.
  const TQvxPointRec look = world.LookAt(), xVector = world.ScreenXVector();
  world.Pan(0.5, 0);
  test::ExpectNear(world.LookAt(), look - 0.5 * xVector, 1e-9);
}

TEST(PlotWorldTest, LookDirectionAndCameraFromTheInputProgramSetTheAngles) {
  TPlotWorldGimbleLockZTop world(nullptr);
  Frame(world, 10);
  world.SetLookDirection({0, 0, -1});  // looking down
  EXPECT_NEAR(world.XAngle(), kPi / 2, 1e-15);

  world.Set3DCamera({0, -20, 0}, {0, 0, 0}, {0, 0, 1}, 1e-11);  // no field of view: ignored
  world.Set3DCamera({0, 0, 1e-6}, {0, 0, 0}, {0, 0, 1}, 0.5);   // eye on the target: ignored
  EXPECT_NEAR(world.XAngle(), kPi / 2, 1e-15);

  // From the front: eye at −y, a field of view wider than the box's gives a fixed field of view.
  world.Set3DCamera({0, -20, 0}, {0, 0, 0}, {0, 0, 1}, 1.5);
  EXPECT_NEAR(world.ZAngle() + kPi / 2, kPi, 1e-12);
  EXPECT_NEAR(world.XAngle(), 0, 1e-12);
  EXPECT_TRUE(world.GotCameraFromInput());
  EXPECT_EQ(world.FixedFoV(), 1.5);
  EXPECT_EQ(world.ZoomInfo().Factor(), 1);
  test::ExpectNear(world.CamPosition(), {0, -20, 0}, 1e-9);
  test::ExpectNear(world.VUV(), {0, 0, 1}, 1e-12);
}

TEST(PlotWorldTest, ACloneCopiesTheCameraButNotTheHistory) {
  TPlotWorldGimbleLockZTop world(nullptr);
  Frame(world, 10, {1, 1, 1});
  world.Rotate(0.2, 0.1);
  world.BackupZoom();
  world.SetIsBeingManipulated(true);
  const std::unique_ptr<TPlotWorld> clone = world.Clone(nullptr);
  ASSERT_EQ(clone->ClassName(), "TPlotWorldGimbleLockZTop");
  test::ExpectNear(clone->CamPosition(), world.CamPosition(), 1e-12);
  test::ExpectNear(clone->LookAtPoint(1), world.LookAt());
  EXPECT_EQ(clone->ZAngle(), world.ZAngle());
  EXPECT_EQ(clone->ZoomInfoList().Count(), 0);
  EXPECT_FALSE(clone->IsBeingManipulated());
  // A world of the other kind copies nothing.
  TPlotWorld2D flat(nullptr);
  flat.Assign(world);
  EXPECT_EQ(flat.ZAngle(), 0);
}

TEST(PlotWorldTest, ViewXmlRoundTripsAndBadValuesChangeNothing) {
  TPlotWorld2D flat(nullptr);
  TBox box;
  SetBox(box, {2, 3, 0}, {4, 1, 0});
  flat.SetBoundingBox(box);
  flat.GetNonInsetViewRect(1.5);
  flat.Pan(0.25, 0.1);
  flat.ZoomInfo().SetFactor(3.5);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("View");
  flat.SaveToXML(root);
  TPlotWorld2D loaded(nullptr);
  loaded.LoadFromXML(root);
  test::ExpectNear(loaded.CenterView(), flat.CenterView(), 0);
  EXPECT_EQ(loaded.DX(), flat.DX());
  EXPECT_EQ(loaded.DY(), flat.DY());
  EXPECT_EQ(loaded.ZoomInfo().Factor(), 3.5);

  TPlotWorldGimbleLockZTop world(nullptr);
  Frame(world, 10, {1, 2, 3});
  world.Rotate(0.3, 0.1);
  pugi::xml_document saved3D;
  pugi::xml_node root3D = saved3D.append_child("View");
  world.SaveToXML(root3D);
  EXPECT_EQ(std::string(root3D.first_child().first_child().name()), "Alpha1");
  TPlotWorldGimbleLockZTop reloaded(nullptr);
  Frame(reloaded, 10, {1, 2, 3});
  reloaded.LoadFromXML(root3D);
  EXPECT_EQ(reloaded.ZAngle(), world.ZAngle());
  test::ExpectNear(reloaded.CamPosition(), world.CamPosition(), 1e-9);

  // No "PlotWorld": nothing changes; a missing child keeps its value; a value
  // that is no finite number raises the conversion error naming it, and nothing changes.
  const auto unchanged = [&](const char* AXml, bool ARaises) {
    pugi::xml_document bad;
    ASSERT_TRUE(bad.load_string(AXml));
    pugi::xml_document before;
    pugi::xml_node beforeRoot = before.append_child("View");
    reloaded.SaveToXML(beforeRoot);
    if (ARaises) EXPECT_THROW(reloaded.LoadFromXML(bad.document_element()), EConvertError) << AXml;
    else reloaded.LoadFromXML(bad.document_element());
    pugi::xml_document after;
    pugi::xml_node afterRoot = after.append_child("View");
    reloaded.SaveToXML(afterRoot);
    EXPECT_EQ(XmlText(before), XmlText(after)) << AXml;
  };
  unchanged("<View><Other/></View>", false);
  unchanged("<View><PlotWorld><Alpha1>0.5</Alpha1><ZoomFactor>abc</ZoomFactor></PlotWorld></View>", true);
  unchanged("<View><PlotWorld><Alpha2>NAN</Alpha2></PlotWorld></View>", true);
  EXPECT_EQ(test::MessageOf([&] {
              pugi::xml_document bad;
              bad.load_string("<V><PlotWorld><ScaleX>1e999</ScaleX></PlotWorld></V>");
              flat.LoadFromXML(bad.document_element());
            }).find("ScaleX") != std::string::npos,
            true);
  pugi::xml_document partial;
  partial.load_string("<V><plotworld><ZoomFactor>-2</ZoomFactor></plotworld></V>");
  reloaded.LoadFromXML(partial.document_element());
  EXPECT_EQ(reloaded.ZoomInfo().Factor(), 2);
  EXPECT_EQ(reloaded.ZAngle(), world.ZAngle());
}

}  // namespace plot_world_test
}  // namespace qvx
