// Pictures of plot pages as files, on the clipboard and printed: what the user
// gets from exports, copies, printouts and reports.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/os/FileDialogs.h"
#include "runtime/Exceptions.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedPlotOutputs.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/ReportResultData.h"
#include "visualization/core/qt/QtPlotOutput.h"

namespace qvx {
namespace plot_pictures_test {

namespace fs = std::filesystem;

constexpr TColor kPlotColor = 0x00C08040;  // what the fake renderer paints (0x00BBGGRR)
// The same colour in Qt's byte order: 0x00C08040 holds blue C0, green 80 and red 40, and qRgb
// takes red first. It also sets the alpha byte to 255, so whole pixels can be compared.
constexpr QRgb kPlotRgb = qRgb(0x40, 0x80, 0xC0);

// A file that cannot be opened gives an empty string, so a missing picture fails the comparisons
// that follow instead of throwing here.
std::string ReadBytes(const std::string& AFileName) {
  std::ifstream in(AFileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a PNG file's header says, and the compression level class (FLEVEL) of its zlib stream.
struct TPngFacts {
  // The values before anything is found. A file that is no PNG keeps them, and -1 matches no real
  // depth, colour type or level class.
  std::uint32_t Width = 0, Height = 0;
  int BitDepth = -1, ColorType = -1, ZlibLevelClass = -1;
};

// The most significant byte comes first: 00 00 07 08 gives 0x708 = 1800. Reading past the end
// throws from at().
std::uint32_t BigEndian(const std::string& ABytes, std::size_t AOffset) {
  std::uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v = (v << 8) | static_cast<std::uint8_t>(ABytes.at(AOffset + k));
  return v;
}

// Walks the chunks up to the first IDAT, whose data begins with the zlib header. The shortest
// input accepted is 33 bytes: the signature of 8 and the IHDR chunk of 25.
TPngFacts ReadPngFacts(const std::string& ABytes) {
  TPngFacts facts;
  if (ABytes.size() < 33 || ABytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return facts;
  for (std::size_t at = 8; at + 8 <= ABytes.size();) {
    const std::uint32_t length = BigEndian(ABytes, at);
    const std::string type = ABytes.substr(at + 4, 4);
    if (type == "IHDR") {
      // A chunk's data starts 8 bytes in, after its length and type. In IHDR that is the width,
      // then the height, one byte of bit depth and one of colour type.
      facts.Width = BigEndian(ABytes, at + 8);
      facts.Height = BigEndian(ABytes, at + 12);
      facts.BitDepth = static_cast<std::uint8_t>(ABytes[at + 16]);
      facts.ColorType = static_cast<std::uint8_t>(ABytes[at + 17]);
    } else if (type == "IDAT") {
      // The second byte of the zlib stream holds the level class in its top two bits, so the shift
      // leaves a value from 0 to 3.
      facts.ZlibLevelClass = static_cast<std::uint8_t>(ABytes.at(at + 9)) >> 6;
      break;
    }
    // The length counts the data alone; length field, type and checksum add 12 bytes. From IHDR at
    // 8, with 13 bytes of data, the next chunk is at 33.
    at += 12 + length;
  }
  return facts;
}

class PlotPicturesTest : public ::testing::Test {
protected:
  // The '#' in the description is there for the file names: it is dropped from them, so the tests
  // expect "(phase 1) 2.PNG". The project description turns up again as the frame's text and the
  // print job's title.
  PlotPicturesTest() {
    FSetting.Renderers().Pictures().PaintColor = kPlotColor;
    FView = FSetting.MakeShadedView();
    FView->Description = "Total displacements (phase 1) #2";
    FSetting.Project().SetCurrentProjectDescription("Dam");
  }
  // The common starting point: title and legend, with rulers and frame left to the tests that want
  // them.
  static TPrintRecord ExportRecord() {
    TPrintRecord record;
    record.PrintTitle = true;
    record.PrintLegend = true;
    record.FontScaling = 150;
    return record;
  }
  // Rows of the image that hold a colour other than white.
  static int InkedRows(const QImage& AImage, int ALeft, int ATop, int ARight, int ABottom) {
    // Right and bottom are exclusive. The mask drops the alpha byte, and the break counts a row
    // once however many coloured pixels it has.
    int rows = 0;
    for (int y = ATop; y < ABottom; ++y)
      for (int x = ALeft; x < ARight; ++x)
        if ((AImage.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          ++rows;
          break;
        }
    return rows;
  }

  // Declared before the view that is made from it, so it is destroyed after that view.
  test::ViewSetting FSetting;
  std::unique_ptr<test::TTestVisualizationData> FView;
  test::ScopedTempFolder FFolder;
};

TEST_F(PlotPicturesTest, AReportPictureIs1800By1250WithTitleAndLegendAndNoFrameOrRulers) {
  test::TRecordingPlotFrame frame;
  FSetting.Project().SetPlotFrame(&frame);
  TReportResultData report;
  report.SetWorkingDirectory(FFolder.Folder());
  FView->AddImageToReport(report, "3.1", "Total displacements: phase 1");
  // The frame is a local of this test while the project belongs to the fixture and outlives it, so
  // the pointer is taken back before the frame goes.
  FSetting.Project().SetPlotFrame(nullptr);
  // The project's frame draws the plain margin, without logo or folder, at 150 pixels per inch.
  EXPECT_EQ(frame.Kinds, (std::vector<TFrameType>{TFrameType::ftDefaultPlotFrame}));
  EXPECT_FALSE(frame.DoDrawCompanyLogo());
  EXPECT_FALSE(frame.PlotProjectDirectory());
  EXPECT_EQ(frame.ProjectDescription(), "Dam");
  EXPECT_EQ(frame.PrinterResolution(), 150);
  EXPECT_EQ(frame.PrinterPageWidth(), 1800);
  EXPECT_EQ(frame.PrinterPageHeight(), 1250);

  // A colon of the description becomes an underscore of the file name.
  const std::string fileName = FFolder.Path("3.1 Total displacements_ phase 1.PNG");
  ASSERT_EQ(report.Chapters().size(), 1u);
  EXPECT_EQ(report.Chapters()[0]->ChapterNr(), "3.1");
  // The chapter keeps the colon in its description; the replacement is confined to the file name.
  EXPECT_EQ(report.Chapters()[0]->Description(), "3.1 Total displacements: phase 1");
  EXPECT_EQ(report.Chapters()[0]->Filename(), fileName);

  const std::string bytes = ReadBytes(fileName);
  const TPngFacts facts = ReadPngFacts(bytes);
  EXPECT_EQ(facts.Width, 1800u);
  EXPECT_EQ(facts.Height, 1250u);
  EXPECT_EQ(facts.BitDepth, 8);
  EXPECT_EQ(facts.ColorType, 2);       // RGB
  EXPECT_EQ(facts.ZlibLevelClass, 3);  // zlib levels 7 to 9

  QImage image;
  ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
  // 150 pixels per inch: margins of 41 pixels, the legend 176 pixels wide (1.5625 × 112).
  const int margin = 41, legendLeft = 1800 - margin - 175;
  // With these numbers legendLeft is 1584, so the plot image must be 1584 - 41 = 1543 pixels wide.
  // A single rendering means the plot was not drawn a second time to measure the page.
  ASSERT_EQ(FSetting.Renderers().Pictures().Renderings.size(), 1u);
  EXPECT_EQ(FSetting.Renderers().Pictures().Renderings[0].Width, legendLeft - margin);
  EXPECT_EQ(FSetting.Renderers().Pictures().Renderings[0].FontResolution, 150);
  // No frame in the margin, and no rulers: the plot begins at the margin.
  EXPECT_EQ(InkedRows(image, 0, 0, 1800, margin), 0);
  EXPECT_EQ(InkedRows(image, 0, 0, margin, 1250), 0);
  EXPECT_EQ(image.pixel(margin, margin), kPlotRgb);
  // The last plot column is 1583; two pixels further on, at 1585, the legend's area has begun.
  EXPECT_EQ(image.pixel(legendLeft - 1, 600), kPlotRgb);
  EXPECT_NE(image.pixel(legendLeft + 1, 600), kPlotRgb);
  // The legend at the right, the title below.
  EXPECT_GT(InkedRows(image, legendLeft, margin, 1800 - margin, 900), 300);
  // The band runs from row 1100 up to the bottom margin at 1209, below the plot, and more than 20
  // of its 109 rows must hold ink from the title.
  EXPECT_GT(InkedRows(image, margin, 1100, legendLeft, 1250 - margin), 20);
  // Setting the variable to a path keeps a copy of the picture to look at; Qt takes the format
  // from the path's extension.
  if (const char* keep = std::getenv("QVX_KEEP_PICTURE")) image.save(keep);

  // The chapter file names the picture without its folder, although the chapter itself holds the
  // full path.
  report.SaveChapterFile();
  EXPECT_NE(ReadBytes(FFolder.Path("Context.xml")).find("<File>3.1 Total displacements_ phase 1.PNG</File>"),
            std::string::npos);
}

TEST_F(PlotPicturesTest, APlotImageRenderedBeforeThePageGivesTheSamePictureAsThePageComposedFirst) {
  // Title, legend, rulers and the project's frame each take room from the plot image and read its camera.
  struct Case {
    bool Title, Legend, Rulers, Frame;
  };
  const Case cases[] = {{true, true, false, false},
                        {true, true, true, false},
                        {false, false, true, false},
                        {true, true, true, true},
                        {false, false, false, false}};
  test::TRecordingPlotFrame frame;
  FSetting.Project().SetPlotFrame(&frame);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Title << c.Legend << c.Rulers << c.Frame);
    TPrintRecord record = ExportRecord();
    record.PrintTitle = c.Title;
    record.PrintLegend = c.Legend;
    record.PrintRulers = c.Rulers;
    record.PrintFrame = c.Frame;
    // The renderer keeps adding to this list, so it is emptied for each case; the two entries
    // expected below are then one from each call.
    FSetting.Renderers().Pictures().Renderings.clear();
    const std::unique_ptr<TPlotPicture> composed = FView->PlotToGraphic(record, 1800, 1250);
    const std::unique_ptr<TPlotPicture> first = FView->PlotToGraphicImageFirst(record, 1800, 1250);
    // One rendering each, of one size and font: the measured page is the page drawn.
    const auto& renderings = FSetting.Renderers().Pictures().Renderings;
    ASSERT_EQ(renderings.size(), 2u);
    EXPECT_EQ(renderings[0].Width, renderings[1].Width);
    EXPECT_EQ(renderings[0].Height, renderings[1].Height);
    EXPECT_EQ(renderings[0].FontResolution, renderings[1].FontResolution);
    EXPECT_EQ(renderings[0].FontScale, renderings[1].FontScale);
    // The pictures are reached through their base class. A picture of another type would throw
    // here and fail the test. The references stay valid because both owners live to the end of the
    // loop body.
    const QImage& a = dynamic_cast<const TQtPlotPicture&>(*composed).Image();
    const QImage& b = dynamic_cast<const TQtPlotPicture&>(*first).Image();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    // Two blank images would also be equal, so one of them must be shown to hold a drawing. This
    // works for the last case too, where the plot image is all there is.
    EXPECT_GT(InkedRows(b, 0, 0, 1800, 1250), 300);
  }
  FSetting.Project().SetPlotFrame(nullptr);
}

TEST_F(PlotPicturesTest, ASkippedPictureKeepsTheOldFileAndIsStillAChapter) {
  const std::string fileName = FFolder.WriteFile("2 Total displacements (phase 1) 2.PNG", "old");
  TReportResultData report;
  report.SetWorkingDirectory(FFolder.Folder());
  report.SetOverwriteAction(TOverwriteAction::oaSkip);
  // With no description given, the view's own is used for the file name, which is how the file
  // written above comes to be in the way.
  FView->AddImageToReport(report, "2");
  EXPECT_EQ(ReadBytes(fileName), "old");
  ASSERT_EQ(report.Chapters().size(), 1u);
  EXPECT_EQ(report.Chapters()[0]->Filename(), fileName);
  // Overwritten once the run says so.
  report.SetOverwriteAction(TOverwriteAction::oaOverwrite);
  // The same number and description lead to the same file name, so a width of 1800 now proves that
  // the three bytes of "old" were replaced.
  FView->AddImageToReport(report, "2");
  EXPECT_EQ(ReadPngFacts(ReadBytes(fileName)).Width, 1800u);
}

TEST_F(PlotPicturesTest, ExportAsksForAFileAndWritesNothingWithoutOne) {
  test::ScopedPrompts prompts;
  {
    // Headless: no dialog, no name, nothing written, nothing told.
    FView->PrintDisplay(TCopyDestination::cdExport, ExportRecord());
    EXPECT_TRUE(fs::is_empty(FFolder.Folder()));
    EXPECT_TRUE(prompts.Service().Requests().empty());
  }
  {
    const std::string fileName = FFolder.Path("export.PNG");
    // While this object lives it answers the file question with the given name and records what
    // was asked. The block above has none, which stands for a user who picks no file.
    test::ScopedSaveFileQuestion question(fileName);
    FView->PrintDisplay(TCopyDestination::cdExport, ExportRecord());
    ASSERT_EQ(question.Requests.size(), 1u);
    // The proposed name comes from the view's description, without the '#' and with the default
    // extension added.
    EXPECT_EQ(question.Requests[0].FileName, "Total displacements (phase 1) 2.PNG");
    EXPECT_EQ(question.Requests[0].Title, "Export image");
    EXPECT_EQ(question.Requests[0].Filter,
              "Image files (*.PNG)|*.PNG|JPEG images (*.JPG)|*.JPG;*.JPEG|Bitmaps (*.BMP)|*.BMP|"
              "PDF documents (*.PDF)|*.PDF");
    EXPECT_EQ(question.Requests[0].DefaultExtension, "PNG");
    EXPECT_TRUE(question.Requests[0].FolderMustExist);
    const TPngFacts facts = ReadPngFacts(ReadBytes(fileName));
    EXPECT_EQ(facts.Width, 1800u);
    EXPECT_EQ(facts.Height, 1250u);
    EXPECT_EQ(facts.ZlibLevelClass, 3);
    EXPECT_TRUE(prompts.Service().Requests().empty());
  }
  {
    // A write that fails midway (as on a full disk): the error box, the earlier
    // export untouched, and no part of the new file anywhere.
    const std::string before = ReadBytes(FFolder.Path("export.PNG"));
    test::ScopedSaveFileQuestion question(FFolder.Path("second.PNG"));
    {
      // Lets a file grow to 1000 bytes, less than the picture needs, so the write fails after it
      // has begun. The inner block lifts the limit again before the checks.
      test::ScopedFileSizeLimit limit(1000);
      FView->ExportImageToFile(ExportRecord());
    }
    // The recorder is shared by all three blocks. The first two left it empty, so this one request
    // belongs to the failed export.
    ASSERT_EQ(prompts.Service().Requests().size(), 1u);
    // The message says why: the file's own error follows.
    const std::string said = prompts.Service().Requests()[0].Text;
    // A search from position 0 that must match at 0 tests the beginning of the text; what follows
    // is the system's reason and is left open.
    EXPECT_EQ(said.rfind("Problem exporting image.\nCannot create file \"" + FFolder.Path("second.PNG") + "\".", 0), 0u)
        << said;
    EXPECT_EQ(prompts.Service().Requests()[0].Caption, "Error");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FFolder.Folder())) names.push_back(entry.path().filename());
    // A partial or temporary file left behind would show up here as a second name.
    EXPECT_EQ(names, (std::vector<std::string>{"export.PNG"}));
    EXPECT_EQ(ReadBytes(FFolder.Path("export.PNG")), before);
  }
}

TEST_F(PlotPicturesTest, ExportWritesThePictureTypeTheNamesExtensionSays) {
  test::ScopedPrompts prompts;
  struct TCase {
    const char* Name;
    const char* Written;  // the file that must exist afterwards
    const char* Magic;    // its first bytes
  };
  // The mixed case of the names shows that the extension is matched without regard to case and
  // that the file keeps the spelling given. For "plot.v2" the extension is added to the whole name
  // and does not replace ".v2".
  for (const TCase& c : {TCase{"plot.png", "plot.png", "\x89PNG"}, TCase{"plot.JPG", "plot.JPG", "\xFF\xD8\xFF"},
                         TCase{"plot.jpeg", "plot.jpeg", "\xFF\xD8\xFF"}, TCase{"plot.Bmp", "plot.Bmp", "BM"},
                         TCase{"plot.PDF", "plot.PDF", "%PDF-"},
                         // No picture type: a PNG file, as the dialog proposes.
                         TCase{"plot.v2", "plot.v2.PNG", "\x89PNG"}}) {
    SCOPED_TRACE(c.Name);
    test::ScopedSaveFileQuestion question(FFolder.Path(c.Name));
    FView->PrintDisplay(TCopyDestination::cdExport, ExportRecord());
    const std::string bytes = ReadBytes(FFolder.Path(c.Written));
    // Also catches a file written under another name: the bytes are then empty and the search
    // finds nothing.
    ASSERT_EQ(bytes.rfind(c.Magic, 0), 0u);
    if (std::string(c.Magic) == "%PDF-") {
      // The last part keeps "/Type /Pages", the node that lists the pages, out of the count, so
      // one match means one page.
      const std::regex page("/Type\\s*/Page[^s]");
      EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()), 1);
      continue;
    }
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())));
    EXPECT_EQ(image.size(), QSize(1800, 1250));
    // Lossy JPEG keeps the colour near enough.
    const QRgb plot = image.pixel(100, 100);
    // Red is 0x40 and blue 0xC0, 128 apart, so swapped channels fail by far more than the
    // tolerance of 8.
    EXPECT_NEAR(qRed(plot), qRed(kPlotRgb), 8);
    EXPECT_NEAR(qBlue(plot), qBlue(kPlotRgb), 8);
  }
  EXPECT_TRUE(prompts.Service().Requests().empty());
  // A dot in a folder's name starts no extension, and a dot with nothing after it gives none
  // either.
  EXPECT_EQ(PictureFileTypeOf("a.b/plot"), TPictureFileType::pftNone);
  EXPECT_EQ(PictureFileTypeOf("plot."), TPictureFileType::pftNone);
}

TEST_F(PlotPicturesTest, TheClipboardGetsThePicture) {
  // Emptied first, so that a picture left by another test cannot pass for this one.
  QGuiApplication::clipboard()->clear();
  test::ScopedPrompts prompts;
  FView->PrintDisplay(TCopyDestination::cdClipBoard, ExportRecord());
  EXPECT_TRUE(prompts.Service().Requests().empty());
  const QImage image = QGuiApplication::clipboard()->image();
  ASSERT_EQ(image.width(), 1800);
  ASSERT_EQ(image.height(), 1250);
  // The point (100, 100) lies inside the plot image, past the margin of 41 pixels. Nothing lossy
  // is involved here, so the colour must match exactly.
  EXPECT_EQ(image.pixel(100, 100), kPlotRgb);
}

TEST_F(PlotPicturesTest, PrintingWithoutAPrinterWritesAOnePagePdf) {
  const std::string fileName = FFolder.Path("print.pdf");
  // Given a file name, this printer writes a PDF. The test shares ownership, so it can still ask
  // for the printer's state after the job.
  auto printer = std::make_shared<TQtPagePrinter>(fileName);
  test::ScopedPagePrinter scope(printer);
  TPrintRecord record = ExportRecord();
  record.PrintRulers = true;
  record.PrintFrame = true;
  FView->PrintDisplay(TCopyDestination::cdPrinter, record);

  const std::string pdf = ReadBytes(fileName);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  const std::regex page("/Type\\s*/Page[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
  EXPECT_EQ(printer->Title(), "Dam");
  // The page was printed in landscape, so portrait here means that the orientation was put back
  // after the job.
  EXPECT_EQ(printer->Orientation(), TPrinterOrientation::poPortrait);
  EXPECT_FALSE(printer->Printing());
  // The landscape page at 300 pixels per inch, the plot image at most 2000 pixels wide.
  ASSERT_EQ(FSetting.Renderers().Pictures().Renderings.size(), 1u);
  EXPECT_EQ(FSetting.Renderers().Pictures().Renderings[0].Width, 2000);

  // A file that cannot be made: the error passes on, the orientation is back.
  auto failing = std::make_shared<TQtPagePrinter>(FFolder.Path("missing/print.pdf"));
  test::ScopedPagePrinter failingScope(failing);
  EXPECT_THROW(FView->PrintToPrinter(record), Exception);
  EXPECT_EQ(failing->Orientation(), TPrinterOrientation::poPortrait);
  EXPECT_FALSE(failing->Printing());
}

TEST_F(PlotPicturesTest, PrintingAsABitmapStretchesA1800PixelPictureToThePageWidth) {
  auto printer = std::make_shared<test::TRecordingPrinter>();  // a page of 3300 × 2300
  test::ScopedPagePrinter scope(printer);
  // PrintAsBitmap draws onto a page that is already open, so the document is begun here.
  printer->BeginDoc();
  FView->PrintAsBitmap(ExportRecord());
  const auto stretches = printer->PageCanvas.OfKind(test::TCanvasOp::StretchDraw);
  // Cutting the height to 1254 before scaling has a visible effect: 1254 × 3300 / 1800 = 2299, one
  // short of the page's 2300.
  ASSERT_EQ(stretches.size(), 1u);
  // 1800 × trunc(1800 / (3300 / 2300)) = 1800 × 1254, times 3300 / 1800.
  EXPECT_EQ(stretches[0].Rect, (TRect{0, 0, 3300, 2299}));
}

TEST(QtPlotPictures, PngKeepsThePixelsAtEveryLevel) {
  QImage image(3, 2, QImage::Format_RGB32);
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0),     qRgb(0, 0, 255),
                          qRgb(1, 2, 3),   qRgb(255, 255, 255), qRgb(0, 0, 0)};
  // Fills row by row: k = 4 goes to column 1, row 1. Six different colours make a swapped channel
  // or a shifted row show up after the round trip.
  for (int k = 0; k < 6; ++k) image.setPixel(k % 3, k / 3, colours[k]);
  for (const int level : {0, 7, 9}) {
    SCOPED_TRACE(level);
    const std::vector<unsigned char> bytes = EncodePng(image, level);
    const TPngFacts facts = ReadPngFacts(std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(facts.ColorType, 2);
    // Level 0 stores without compressing and is marked as class 0; levels 7 and 9 share class 3.
    EXPECT_EQ(facts.ZlibLevelClass, level == 0 ? 0 : 3);
    QImage back;
    ASSERT_TRUE(back.loadFromData(bytes.data(), static_cast<int>(bytes.size())));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(back.pixel(k % 3, k / 3), colours[k]);
  }
  // An image without pixels is refused with an exception, so no empty result comes back.
  EXPECT_THROW(EncodePng(QImage(), 7), Exception);
}

}  // namespace plot_pictures_test
}  // namespace qvx
