// "Graphics card information" with capabilities made from a described driver:
// the report reaches the clipboard and the user is told where to send it.
#include "ui/views/qt/GraphicsCardReportQt.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "tests/support/ScopedRegistry.h"
#include "ui/views/GraphicsCardReport.h"
#include "visualization/core/OpenGLSupport.h"

namespace qvx {
namespace graphics_card_report_qt_test {

TEST(GraphicsCardReportQtTest, TheReportGoesToTheClipboardAndTheMessageNamesTheSupportAddress) {
  test::ScopedRegistry registry;
  TGLDriverFacts facts;
  facts.ContextCreated = true;
  facts.Vendor = "Test vendor";
  facts.Renderer = "Test renderer";
  facts.VersionText = "3.3 Test";
  facts.MajorVersion = 3;
  facts.MinorVersion = 3;
  facts.Extensions = {"GL_ARB_vertex_buffer_object"};
  facts.HasGenBuffers = true;
  auto previous = SetOpenGLSupport(std::make_unique<TOpenGLSupport>(facts));
  std::string shown;
  RunGraphicsCardInformation(nullptr, [&](const std::string& AText) { shown = AText; });
  const std::string clipboard = QGuiApplication::clipboard()->text().toStdString();
  // The memory figures change between two reports: the second is compared with what it put there.
  const std::string expected = CopyGraphicsCardReport();
  const std::string again = QGuiApplication::clipboard()->text().toStdString();
  const std::string support = GetOpenGLSupport().GetOpenGlSupportList();
  SetOpenGLSupport(std::move(previous));
  EXPECT_EQ(shown, GraphicsReportCopiedMessage());
  EXPECT_EQ(again, expected);
  for (const char* part : {"Used settings:", "AA mode = ", "Render mode = ", "Card support:", "[System Summary]",
                           "[Display]", "OpenGL Renderer\tTest renderer", "OS Name\tLinux"})
    EXPECT_NE(clipboard.find(part), std::string::npos) << part;
  EXPECT_NE(clipboard.find("Card support:\r\n" + support), std::string::npos);
}

}  // namespace graphics_card_report_qt_test
}  // namespace qvx
