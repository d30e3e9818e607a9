// The centre-line definition importer: polylines and arcs (sampled towards
// increasing angles, the full ellipse for equal angles), nested arrays, a
// separator after every object, errors for what the format does not know and
// for objects it cannot read, which are skipped while the rest is read, and
// the file's encodings.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "features/forces/CenterlineImporter.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"
#include "tests/support/CenterLineDefinitionFiles.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace centerline_importer_test {

using namespace qvx::test;
namespace files = centerline_definitions;
using R = TQvxPointRec;

// The points as text: "x y" per point (rounded to 1e-9), "|" for a separator.
std::string Shape(const TCenterlineImporter& AImporter) {
  std::string text;
  for (const R& p : AImporter.Points()) {
    if (TCenterlineImporter::IsSeparator(p)) {
      text += "| ";
      continue;
    }
    EXPECT_EQ(p.Z, 0.0);
    const auto round = [](double v) { return std::round(v * 1e9) / 1e9 + 0.0; };
    // In the classic locale whatever the user's.
    std::ostringstream point;
    point.imbue(std::locale::classic());
    point << round(p.X) << ' ' << round(p.Y) << ' ';
    text += point.str();
  }
  return text;
}

TEST(CenterlineImporter, ObjectsBecomePointsFollowedByASeparator) {
  const struct {
    const char* Text;
    bool Result;
    const char* Points;
    const char* Errors;
  } cases[] = {
      {files::PolylineAndArc, true, "0 0 10 0.5 | 4 2 3.12132 3.41421 1 4 | ", ""},
      {files::FullEllipse, true, "4 2 1 3 -2 2 1 1 4 2 | ", ""},
      {files::Nested, true, "1 0 | 2 0 | ", ""},
      {"[]", true, "", ""},
      {R"({"type": "polyline", "points": [[5]]})", true, "5 0 | ", ""},
      {R"({"type": "arc", "origin": [0, 0], "radius0": 1, "radius1": 1, "segments": -1})", true, "| ", ""},
      {files::TwoValues, true, "1 1 | ", ""},
      {files::WithCircle, false, "1 2 3 4 | | ", "\r\nUnsupported object-type: circle. Skipping."},
      {"3", false, "", "\r\nUnsupported container-type: 4. Skipping."},
      {"[3.5, \"x\", null, true]", false, "",
       "\r\nUnsupported container-type: 2. Skipping.\r\nUnsupported container-type: 7. Skipping."
       "\r\nUnsupported container-type: 0. Skipping.\r\nUnsupported container-type: 1. Skipping."},
      {"{\"type\": 1,", false, "", "\r\nUnable to parse centerline-file."},
      {R"([{"type": 1}, {"type": [["arc"]]}, {"type": {"a": "polyline"}}])", false, "| | | ",
       "\r\nUnsupported object-type: 1. Skipping.\r\nObject 2 has a \"type\" that is no text. Skipping."
       "\r\nObject 3 has a \"type\" that is no text. Skipping."},
      {"", false, "", "\r\nUnable to parse centerline-file."},
      // What the format leaves open: such objects are named and skipped, their separator stays.
      {R"([{"type": "polyline"}, {"type": "polyline", "points": [[1, 1], 2]}, {"type": "polyline", "points": [[7, 7]]}])",
       false, "| | 7 7 | ",
       "\r\nObject 1 (polyline) has no \"points\" array. Skipping.\r\nObject 2 (polyline): point 2 is no array. "
       "Skipping."},
      {R"([{"type": "arc", "radius0": 1}, {"type": "arc", "origin": [0, 0], "segments": 0}])", false, "| | ",
       "\r\nObject 1 (arc) has no \"origin\" array. Skipping.\r\nObject 2 (arc) has no segments. Skipping."},
      {R"({"type": "arc", "origin": [0, 0], "segments": 2000000000})", false, "| ",
       "\r\nObject 1 (arc) has 2000000000 segments, more than 100000. Skipping."},
      {R"([{"type": "arc", "origin": [0, 0], "segments": 100000}, {"type": "polyline", "points": []}])", true, nullptr,
       ""},
  };
  for (const auto& c : cases) {
    TCenterlineImporter importer;
    EXPECT_EQ(importer.ImportBytes(c.Text), c.Result) << c.Text;
    if (c.Points) {
      EXPECT_EQ(Shape(importer), c.Points) << c.Text;
    } else {
      EXPECT_EQ(importer.Points().size(), 100001u + 2u) << c.Text;
    }
    EXPECT_EQ(importer.ErrorMessage(), c.Errors) << c.Text;
  }
}

TEST(CenterlineImporter, ArcsRunTowardsIncreasingAngles) {
  const auto span = [](double AStart, double AStop) {
    TCenterlineImporter importer;
    importer.ImportBytes(Format(R"({"type": "arc", "origin": [0, 0], "radius0": 1, "radius1": 1,
                                    "startangle": %g, "stopangle": %g, "segments": 2})",
                                {AStart, AStop}, InvariantFormatSettings()));
    const R middle = importer.Points()[1];
    return std::atan2(middle.Y, middle.X) * 180 / M_PI;
  };
  // 350 to 10 passes through 0; 10 to 350 through 180.
  EXPECT_NEAR(span(350, 10), 0.0, 1e-9);
  EXPECT_NEAR(std::abs(span(10, 350)), 180.0, 1e-9);
}

TEST(CenterlineImporter, FilesAreReadInTheirEncodingAndSecondImportsAppend) {
  ScopedTempFolder folder;
  const std::string polyline = R"({"type": "polyline", "points": [[1, 2]]})";
  std::string utf16 = "\xFF\xFE";  // the mark, then every character and a zero byte
  for (const char c : polyline) utf16 += std::string{c, '\0'};
  std::string bom = "\xEF\xBB\xBF" + polyline;
  TCenterlineImporter importer;
  for (const std::string* bytes : {&utf16, &bom}) {
    const std::string file = folder.Path("line.otnl");
    std::ofstream(file, std::ios::binary) << *bytes;
    EXPECT_TRUE(importer.Import(file));
  }
  EXPECT_EQ(Shape(importer), "1 2 | 1 2 | ");
  // A byte above 127 inside a name is one character, not broken UTF-8.
  EXPECT_TRUE(importer.ImportBytes("{\"type\": \"polyline\", \"points\": [[3, 4]], \"n\xE9\": 1}"));
  EXPECT_NE(MessageOf([&] { importer.Import(folder.Path("missing.tnl")); }).find("Cannot open file"),
            std::string::npos);
  EXPECT_EQ(MessageOf([&] { importer.ImportBytes(R"({"type": "arc", "origin": [0, 0], "segments": 3000000000})"); }),
            "Range check error");
}

// A "type" that is no text is never written out, and no file nests deeper than
// the importer's bound: 65,536 levels (131 KB) once overflowed the stack.
TEST(CenterlineImporter, DeepFilesAreRefusedAndDeepTypesNeverWrittenOut) {
  const auto nested = [](int ADepth, const std::string& AInner) {
    return std::string(static_cast<std::size_t>(ADepth), '[') + AInner +
           std::string(static_cast<std::size_t>(ADepth), ']');
  };
  {
    TCenterlineImporter importer;
    EXPECT_FALSE(importer.ImportBytes("{\"type\":" + nested(65536, "") + "}"));
    EXPECT_EQ(importer.ErrorMessage(), "\r\nUnable to parse centerline-file: its values nest deeper than 512 levels.");
    EXPECT_TRUE(importer.Points().empty());
  }
  {
    // At the bound a file still reads; one level more is refused.
    const int depth = TCenterlineImporter::MaxDepth - 1;
    TCenterlineImporter atBound;
    EXPECT_TRUE(atBound.ImportBytes(nested(depth - 2, R"({"type": "polyline", "points": [[1, 2]]})")));
    EXPECT_EQ(Shape(atBound), "1 2 | ");
    TCenterlineImporter deeper;
    EXPECT_FALSE(deeper.ImportBytes(nested(depth, R"({"type": "polyline", "points": [[1, 2]]})")));
    EXPECT_TRUE(deeper.Points().empty());
  }
  {
    TCenterlineImporter importer;
    EXPECT_FALSE(importer.ImportBytes("{\"type\":" + nested(400, "\"arc\"") + "}"));
    EXPECT_EQ(importer.ErrorMessage(), "\r\nObject 1 has a \"type\" that is no text. Skipping.");
  }
}

}  // namespace centerline_importer_test
}  // namespace qvx
