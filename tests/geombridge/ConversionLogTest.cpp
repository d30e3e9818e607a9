/*
 * Exercises a log that writes a line for a loaded shape, a line for a created object and a closing
 * summary, checking both its counters and the text in its file. The tests that look at a file put
 * it into a temporary folder and read it back while the log object is still alive, so the text has
 * to reach the disk without waiting for the destructor. linesOf splits that text and keeps the
 * blank separator lines, so they take part in the comparison. KindObject supplies a space type
 * without running a conversion.
 */
#include "geombridge/ConversionLog.h"
#include "geombridge/WObject.h"

#include "tests/support/ScopedTempFolder.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pnt.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qvx::test {
namespace conversion_log_test {

namespace fs = std::filesystem;

// An object of a given space type, as the conversion hands them to the log.
class KindObject : public WObject_Export {
public:
  // The space type is kept as the int that getShapeKind returns. The object type is 0 for every
  // instance, so two of these objects differ by their kind alone.
  explicit KindObject(WSpaceType type) : kind(static_cast<int>(type)) {}
  bool isNull() const override { return false; }
  int getObjectType() const override { return 0; }
  int getShapeKind() const override { return kind; }

private:
  int kind;
};

// Splits at '\n' and keeps empty lines. A final newline adds no empty entry, and a rest without a
// newline still counts: "a\n\nb" gives {"a", "", "b"}, "a\n" gives {"a"} and "" gives {}.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST(ConversionLog, ShapeAndObjectLinesNumberOnAcrossRuns) {
  ScopedTempFolder folder;
  // Two folder levels are absent here, so the constructor has to create them and the file before
  // anything is logged.
  const fs::path file = fs::path(folder.Folder()) / "missing" / "deeper" / "import.log";
  ConversionLog log(file);
  ASSERT_TRUE(fs::exists(file));
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, -10), gp_Pnt(20, 5, 0)).Shape();
  const TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(1.5, -2, 1e9)).Shape();
  const KindObject volume(WSpaceType::Volume);
  const KindObject curve(WSpaceType::Curve);

  // First run: two shapes, the box yields two objects, the vertex none.
  log.logLoadedShape(box);
  log.logCreatedObject(volume);
  log.logCreatedObject(curve);
  log.logLoadedShape(vertex);
  // Second run into the same log goes on from the last number.
  log.logLoadedShape(box);
  log.logCreatedObject(volume);
  EXPECT_EQ(log.getShapeCount(), 3u);
  EXPECT_EQ(log.getObjectCount(), 3u);

  // Both objects of Shape_1 are written as Parametric_object_1 and the object of Shape_3 as
  // Parametric_object_3: the number follows the shape, where a running object count would give the
  // curve a 2. The vertex line also pins the short number format, 1e9 appearing as 1e+09.
  EXPECT_EQ(linesOf(ScopedTempFolder::ReadPath(file.string())),
            (std::vector<std::string>{"", "    Shape_1 (Solid): Bounding box: [ (0, 0, -10), (20, 5, 0) ]",
                                      "    Shape_1 successfully converted into Parametric_object_1 (Volume).",
                                      "    Shape_1 successfully converted into Parametric_object_1 (Curve).", "",
                                      "    Shape_2 (Vertex): Vertex coordinates: (1.5, -2, 1e+09)", "",
                                      "    Shape_3 (Solid): Bounding box: [ (0, 0, -10), (20, 5, 0) ]",
                                      "    Shape_3 successfully converted into Parametric_object_3 (Volume)."}));
}

TEST(ConversionLog, SummaryCountsObjectsPerSpaceType) {
  ScopedTempFolder folder;
  const fs::path file = fs::path(folder.Folder()) / "summary.log";
  // Written before the log opens the file, so finding this line first in the result shows that
  // opening appends.
  folder.WriteFile("summary.log", "earlier text\n");
  ConversionLog log(file);
  KindObject surface(WSpaceType::Surface);
  KindObject point(WSpaceType::Point);
  const std::vector<TopoDS_Shape> shapes(4);
  // The null entry counts as a created object but has no type: 4 objects in total, yet 1 point and
  // 2 surfaces. Points are listed first although a surface comes first in the input.
  log.writeSummary(shapes, {&surface, nullptr, &point, &surface});

  const std::vector<std::string> lines = linesOf(ScopedTempFolder::ReadPath(file.string()));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "earlier text");
  // The measured time differs between runs, so just the prefix and the closing 's' are compared.
  EXPECT_EQ(lines[1].rfind("Duration (wall clock time): ", 0), 0u);
  EXPECT_EQ(lines[1].back(), 's');
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{
                "", "SUMMARY: CONVERSION TO PARAMETRIC OBJECTS", "Number of shapes loaded from the file: 4",
                "Number of created parametric objects: 4", "    1 point(s)", "    2 surface(s)"}));
}

TEST(ConversionLog, NothingIsWrittenOrCountedWhileOff) {
  ScopedTempFolder folder;
  const fs::path file = fs::path(folder.Folder()) / "off.log";
  ConversionLog log(file);
  log.setLoggingOn(false);
  const KindObject volume(WSpaceType::Volume);
  log.logLoadedShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  log.logCreatedObject(volume);
  log.writeLine("plain");
  log.writeSummary({}, {});
  EXPECT_EQ(log.getShapeCount(), 0u);
  EXPECT_EQ(log.getObjectCount(), 0u);
  EXPECT_EQ(ScopedTempFolder::ReadPath(file.string()), "");

  ConversionLog fresh;  // never opened: no file, no counting, no crash
  fresh.logLoadedShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  fresh.writeSummary({}, {});
  EXPECT_EQ(fresh.getShapeCount(), 0u);
}

TEST(ConversionLog, MovingALogInClosesTheOldFileAndKeepsTheCounters) {
  ScopedTempFolder folder;
  const fs::path first = fs::path(folder.Folder()) / "first.log";
  const fs::path second = fs::path(folder.Folder()) / "second.log";
  ConversionLog log(first);
  log.logLoadedShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  ConversionLog replacement(second);
  replacement.writeLine("replacement");
  log = std::move(replacement);
  // The assignment brings the counters of the replacement with it: log had counted 1 shape and now
  // reports 0, because the replacement had logged a plain line and no shape.
  EXPECT_EQ(log.getShapeCount(), 0u);
  EXPECT_EQ(log.getFolder(), second.parent_path());
  log.writeLine("after");
  // Assigning a log that was never opened ends the writing to second.log, so "dropped" reaches
  // neither file. The first file still holds its two lines, the blank one and the shape line.
  log = ConversionLog();
  log.writeLine("dropped");
  EXPECT_FALSE(log.isLoggingOn());
  EXPECT_EQ(ScopedTempFolder::ReadPath(second.string()), "replacement\nafter\n");
  EXPECT_EQ(linesOf(ScopedTempFolder::ReadPath(first.string())).size(), 2u);
}

TEST(ConversionLog, InternalEntitiesAreCountedInTypeOrder) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  std::vector<TopoDS_Shape> shapes;
  // The explorer meets a box edge once for every face that shares it, so the loop has to stop by
  // itself at four.
  for (TopExp_Explorer edges(box, TopAbs_EDGE); edges.More() && shapes.size() < 4; edges.Next())
    shapes.push_back(edges.Current());
  shapes.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(0, 0, 0)).Shape());
  // Puts the face between the edges, giving edge, face, three edges and two vertices. The expected
  // text therefore shows grouping by type, not the order of input.
  shapes.insert(shapes.begin() + 1, TopExp_Explorer(box, TopAbs_FACE).Current());
  shapes.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(1, 0, 0)).Shape());

  EXPECT_EQ(ConversionLog::formatInternalEntities(shapes), "Internal entities: (Face : 1) (Edge : 4) (Vertex : 2) ");
  EXPECT_EQ(ConversionLog::formatInternalEntities({}), "");
}

TEST(ConversionLog, AnUnopenableFileCostsOnlyTheText) {
  ScopedTempFolder folder;
  folder.WriteFile("taken", "a file where the folder should be");
  // "taken" is a file, so no folder of that name can be created and the log cannot be opened.
  // Logging stays on and the shape is still counted.
  ConversionLog log(fs::path(folder.Folder()) / "taken" / "import.log");
  EXPECT_TRUE(log.isLoggingOn());
  log.logLoadedShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  log.writeSummary({}, {});
  EXPECT_EQ(log.getShapeCount(), 1u);
}

}  // namespace conversion_log_test
}  // namespace qvx::test
