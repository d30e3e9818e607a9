// The graphics card report's parts: the product images, the section filter
// of the system report, the facts read from the system's files and the
// report's layout.
#include "ui/views/GraphicsCardReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace graphics_card_report_test {

using TLines = std::vector<std::string>;

// Products 1 and 4 share one set of images and 2 and 5 the other. The image index runs from 0 to
// 2, and in both sets the first and last entries are equal, so only index 1 stands out.
TEST(ProductImageIndexTest, TwoAndThreeDimensionalProductsHaveTheirImagesAndOthersRaise) {
  struct Case {
    std::int32_t Product;
    std::int32_t Images[3];
  };
  for (const Case& c : {Case{1, {42, 63, 42}}, Case{4, {42, 63, 42}}, Case{2, {87, 70, 87}}, Case{5, {87, 70, 87}}})
    for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(ProductImageIndex(c.Product, i), c.Images[i]) << c.Product;
  // The rejected IDs lie below, between and above the accepted ones. The exception is caught by
  // hand because its text, including the ID, is part of what is checked; ADD_FAILURE reports the
  // case where nothing is raised and lets the loop go on.
  for (const std::int32_t product : {0, 3, 6, -1}) {
    try {
      ProductImageIndex(product, 1);
      ADD_FAILURE() << product << " raised nothing";
    } catch (const Exception& AError) {
      EXPECT_EQ(std::string(AError.what()), "Unexpected product ID: " + std::to_string(product));
    }
  }
  // The product is valid here, so it is the image index, one past the last, that raises, and with
  // a different exception type.
  EXPECT_THROW(ProductImageIndex(2, 3), EArgumentOutOfRangeException);
}

// Lines before the first header are kept, then each header switches copying on or off for the
// lines below it. "[]" disappears here because it stands inside the dropped hardware section.
TEST(SystemReportFilterTest, OnlyTheWantedSectionsStayUnlessTheReportHasNone) {
  const TLines report{"System Information report",
                      "[System Summary]",
                      "OS Name\tLinux",
                      "[Hardware Resources]",
                      "IRQ\t5",
                      "[]",
                      "[Display]",
                      "Name\tllvmpipe",
                      "[Software]",
                      "Driver\tx"};
  // "[]" is too short to be a header: it follows the section it is in.
  EXPECT_EQ(FilterSystemReport(report),
            (TLines{"System Information report", "[System Summary]", "OS Name\tLinux", "[Display]", "Name\tllvmpipe"}));
  // No wanted section occurs, so the filter falls back to the whole input, including sections it
  // would otherwise drop. An empty report stays empty.
  const TLines other{"intro", "[Hardware Resources]", "IRQ\t5", "[Software]", "x"};
  EXPECT_EQ(FilterSystemReport(other), other) << "copied whole";
  EXPECT_TRUE(FilterSystemReport({}).empty());
}

TEST(SystemFactsTest, ProcessorAndMemoryComeFromTheSystemFiles) {
  test::ScopedTempFolder folder;
  // Two processor entries give a count of 2, while the model name, repeated in both, is reported
  // once and without the blanks after the colon.
  const std::string cpu = folder.WriteFile("cpuinfo",
                                           "processor\t: 0\nmodel name\t: Test CPU @ 3.00GHz\nflags\t: fpu\n\n"
                                           "processor\t: 1\nmodel name\t: Test CPU @ 3.00GHz\n");
  const std::string memory = folder.WriteFile("meminfo",
                                              "MemTotal:       16318504 kB\nMemFree: 1 kB\n"
                                              "MemAvailable:    8000000 kB\n");
  TSystemFacts facts;
  ReadSystemFacts(facts, cpu, memory);
  EXPECT_EQ(facts.Processor, "Test CPU @ 3.00GHz");
  EXPECT_EQ(facts.LogicalProcessors, 2);
  // Memory sizes stay text with their unit; they are not converted to numbers.
  EXPECT_EQ(facts.TotalMemory, "16318504 kB");
  EXPECT_EQ(facts.AvailableMemory, "8000000 kB");
  EXPECT_EQ(facts.OSName, "Linux");
  EXPECT_FALSE(facts.HostName.empty());

  // Unreadable files must not raise: the processor name stays empty and the count stays 0.
  TSystemFacts missing;
  ReadSystemFacts(missing, folder.Folder() + "/none", folder.Folder() + "/none");
  EXPECT_TRUE(missing.Processor.empty());
  EXPECT_EQ(missing.LogicalProcessors, 0);
}

TEST(GraphicsCardReportTest, TheReportListsSettingsSupportAndBothSectionsInOrder) {
  TSystemFacts facts;
  facts.OSName = "Linux";
  facts.Screens.push_back({"Screen 1", 1920, 1080, 24, 1});
  facts.GL.ContextCreated = true;
  facts.GL.Vendor = "Mesa";
  facts.GL.Renderer = "llvmpipe";
  facts.GL.VersionText = "4.5 (Compatibility Profile) Mesa 22.3.6";
  // Given in reverse alphabetical order on purpose: the report is expected to list them sorted,
  // joined by single blanks.
  facts.GL.Extensions = {"GL_ARB_vertex_buffer_object", "GL_ARB_multisample"};
  const TLines system = SystemReportLines(facts);
  ASSERT_EQ(system.front(), "[System Summary]");
  const std::string text = BuildGraphicsCardReport({"4x", 5, "Support VBO  True", system});
  const std::string separator(65, '=');
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // that the text begins with this block. Line ends are CR LF, and the separator is exactly 65
  // characters long.
  EXPECT_EQ(text.rfind(separator + "\r\nUsed settings:\r\nAA mode = 4x\r\nRender mode = 5\r\n" + separator +
                           "\r\nCard support:\r\nSupport VBO  True\r\n" + separator + "\r\nSystem information:\r\n",
                       0),
            0u)
      << text;
  const auto summary = text.find("[System Summary]");
  const auto display = text.find("[Display]");
  ASSERT_NE(summary, std::string::npos);
  ASSERT_NE(display, std::string::npos);
  EXPECT_LT(summary, display);
  EXPECT_NE(text.find("Resolution\t1920 x 1080"), std::string::npos);
  EXPECT_NE(text.find("OpenGL Renderer\tllvmpipe"), std::string::npos);
  EXPECT_NE(text.find("GL_ARB_multisample GL_ARB_vertex_buffer_object"), std::string::npos);

  // Resetting the GL facts also clears ContextCreated, so the report ends with the error text in
  // place of the renderer rows.
  facts.GL = {};
  facts.GL.Error = "no EGL display";
  const TLines without = SystemReportLines(facts);
  EXPECT_EQ(without.back(), "OpenGL\tno context: no EGL display");
  EXPECT_NE(GraphicsReportCopiedMessage().find("Please send this to " + SupportAddress()), std::string::npos);
  EXPECT_NE(SupportAddress().find('@'), std::string::npos);
}

}  // namespace graphics_card_report_test
}  // namespace qvx
