// The principal directions of the effective stresses in the model view of the
// box with a pile, as the user switches between the plot types that show them:
// the crosses at the element centres (from the element-averaged tensors) and at
// the stress points, coloured or not, the result grid's principal boxes (with
// the experimental plots on) and the grid's direction glyphs. Each picture holds
// its records and shows them over the see-through mesh.
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "runtime/Enum.h"
#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/FrmVisualizationModel.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {
namespace principal_directions_view_test {

// The line pieces and direction glyphs of the main layer.
struct TDrawn {
  int Lines = 0;
  int Glyphs = 0;
};
TDrawn DrawnOf(TFrmVisualizationModel& AView) {
  TDrawn drawn;
  for (TPlotRec* record : AView.GetVisualizationData()->PlotData()->GetPlotElementList(TPlotRecLayer::layerMain)) {
    if (auto* lines = dynamic_cast<TPlotRecLinePieces*>(record)) drawn.Lines += lines->Count();
    if (dynamic_cast<TPlotRecDirectionGlyph*>(record)) ++drawn.Glyphs;
  }
  return drawn;
}

// The pixels of the plot that are neither grey nor the soil's faint colour: red, blue, green of the legend.
int ColouredPixels(const QImage& AFrame) {
  int count = 0;
  for (int y = 0; y < AFrame.height(); ++y)
    for (int x = 0; x < AFrame.width(); ++x) {
      const QColor c = AFrame.pixelColor(x, y);
      count += c.hsvSaturation() > 150 && c.value() > 80;
    }
  return count;
}

TEST(PrincipalDirectionsViewTest, EachPlotTypeOfThePrincipalStressesDrawsItsCrossesBoxesOrGlyphs) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  // The result grid's principal boxes are among the experimental plots (the fixture's toggles go with it).
  SetHiddenSetting(std::string(kExperimentalPlotsToggle), true);
  TFrmVisualizationModel& view = f.View();
  ASSERT_EQ(view.HandleCommand("SWITCHRESULTTYPE ctPrincipalEffectiveStress"), "");
  f.RunEvents();
  struct TCase {
    TPlotType Plot;
    bool Offered;  // in the view's plot types (the grid's glyphs are not offered for stresses)
    bool Glyphs;
    bool Coloured;
  };
  for (const TCase& c : {TCase{TPlotType::ptCenterPrincipalDirections, true, false, true},
                         TCase{TPlotType::ptCenterPrincipalDirectionsNoColour, true, false, false},
                         TCase{TPlotType::ptPrincipalDirections, true, false, true},
                         TCase{TPlotType::ptPrincipalDirectionsNoColour, true, false, false},
                         TCase{TPlotType::ptGridPrincipalBoxes, true, false, true},
                         TCase{TPlotType::ptGridDirGlyphs, false, true, true}}) {
    const std::string name(EnumName(c.Plot));
    SCOPED_TRACE(name);
    EXPECT_EQ(view.DisplayManager()->PlotTypeSet().Contains(c.Plot), c.Offered);
    if (c.Offered) {
      ASSERT_EQ(view.HandleCommand("SWITCHPLOTTYPE " + name), "");
    } else {
      view.DisplayManager()->SetPlotType(c.Plot);
      view.GetVisualizationData()->Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
    }
    f.RunEvents();
    ASSERT_EQ(view.DisplayManager()->PlotType(), c.Plot);
    view.PlotPanel()->repaint();
    f.RunEvents();
    const QImage frame = view.PlotPanel()->grabFramebuffer();
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      f.Grab().save(QString::fromUtf8(dir) + "/principal-" + QString::fromStdString(name) + ".png");
    const TDrawn drawn = DrawnOf(view);
    if (c.Glyphs) {
      EXPECT_GT(drawn.Glyphs, 100);
    } else {
      // At least one line per element centre (the box has 6 · 6 · 3 · 6 tetrahedra) or grid point.
      EXPECT_GT(drawn.Lines, 300);
    }
    if (c.Coloured) {
      EXPECT_GT(ColouredPixels(frame), 500);
    }
  }
}

// The entry's action in the view's menus, null when the menus do not show it.
QAction* ShownEntry(test::MainWindowFixture& AWindow, const std::vector<std::string>& APath) {
  QAction* action = AWindow.FindAction(APath);
  return action && action->isVisible() ? action : nullptr;
}

// In a 3D project the menus of the principal stresses draw the principal directions as crosses: each submenu starts
// with the entry of the principal stresses, whose view shows the crosses at the element centres over the mesh, and
// offers no "Principal stress directions", the angle in a 2D model's plane, which a 3D model would show as a shading
// in degrees. A 2D project offers that angle. The box's step holds no active pore pressure: it offers no total
// principal stresses (they add it to the effective ones).
TEST(PrincipalDirectionsViewTest, InA3DProjectThePrincipalStressMenusDrawCrossesAndOfferNoAngleOfThePlane) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  test::MainWindowFixture f(test::TSampleKind::skBox, TCallType::cltProjectFile, true, {6, 6, 3}, -1, 3, {2, 2, 2});
  ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
  TFrmVisualizationModel& view = f.View();
  view.AdjustMenus();
  f.RunEvents();
  struct TCase {
    const char* Menu;
    const char* Entry;
    TContourType Shown;
    bool Offered;
  };
  for (const TCase& c :
       {TCase{"Principal effective stresses", "Effective principal stresses", TContourType::ctPrincipalEffectiveStress,
              true},
        TCase{"Principal total stresses", "Total principal stresses", TContourType::ctPrincipalTotalStress, false}}) {
    SCOPED_TRACE(c.Menu);
    EXPECT_EQ(ShownEntry(f, {"&Stresses", c.Menu, "Principal stress directions"}), nullptr);
    QAction* entry = ShownEntry(f, {"&Stresses", c.Menu, c.Entry});
    if (!c.Offered) {
      EXPECT_EQ(entry, nullptr);
      continue;
    }
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    f.RunEvents();
    EXPECT_EQ(view.DisplayManager()->DisplayType().GetLeadingContourType(), c.Shown);
    EXPECT_EQ(view.DisplayManager()->PlotType(), TPlotType::ptCenterPrincipalDirectionsNoColour);
    view.PlotPanel()->repaint();
    f.RunEvents();
    if (const QByteArray dir = qgetenv("QVX_PICTURE_DIR"); !dir.isEmpty())
      f.Grab().save(QString::fromUtf8(dir) + "/principal-menu-" + QString::fromUtf8(c.Entry) + ".png");
    // More lines than the box has element centres (6 · 6 · 3 · 6 tetrahedra), arms of crosses in the colours of
    // their stresses, a few thousand pixels where a shading over the box would colour a hundred thousand.
    EXPECT_GT(DrawnOf(view).Lines, 6 * 6 * 3 * 6);
    const int coloured = ColouredPixels(view.PlotPanel()->grabFramebuffer());
    EXPECT_GT(coloured, 500);
    EXPECT_LT(coloured, 20000);
  }

  test::MainWindowFixture plane(test::TSampleKind::skStrip);
  ASSERT_NE(plane.ViewOrNull(), nullptr) << plane.Said();
  plane.View().AdjustMenus();
  plane.RunEvents();
  EXPECT_NE(ShownEntry(plane, {"&Stresses", "Principal effective stresses", "Principal stress directions"}), nullptr);
}

// The shown report entries of a menu tree whose picture leads with the contour type.
int ShownEntriesOf(const TMenuEntry& AMenu, TContourType AType) {
  int shown = 0;
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    const auto& entry = static_cast<const TQtMenuEntry&>(AMenu.Items(i));
    if (!entry.Action() || !entry.Action()->isVisible()) continue;
    if (const TReportMenuData* data = entry.ReportData(); data && data->ReportInformation &&
                                                          data->ReportInformation->IsImage() &&
                                                          data->ReportInformation->GetLeadingContourType() == AType)
      ++shown;
    shown += ShownEntriesOf(entry, AType);
  }
  return shown;
}

// What holds for the principal stresses holds for the principal strains: the angle of the strains in the model's
// plane is offered in a 2D project and not in a 3D one, where it would shade an in-plane angle in degrees.
TEST(PrincipalDirectionsViewTest, TheAngleOfThePrincipalStrainsIsOfferedInA2DProjectAlone) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  for (const auto& [kind, offered] :
       {std::pair{test::TSampleKind::skBox, 0}, std::pair{test::TSampleKind::skStrip, 1}}) {
    test::MainWindowFixture f(kind);
    ASSERT_NE(f.ViewOrNull(), nullptr) << f.Said();
    f.View().AdjustMenus();
    f.RunEvents();
    EXPECT_EQ(ShownEntriesOf(f.View().MainMenuEntries(), TContourType::ctEpsAngle), offered)
        << (kind == test::TSampleKind::skBox ? "box" : "strip");
  }
}

}  // namespace principal_directions_view_test
}  // namespace qvx
