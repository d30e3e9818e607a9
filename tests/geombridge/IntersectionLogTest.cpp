/*
 * Checks the intersection log from its small text helpers up to whole logging sessions. The dumper
 * writes a description of each shape and its subshapes to a stream and, under a toggle, BREP files
 * to a folder; the logger does the same for a session file below OCC_Logs. ToggleHost supplies the
 * toggles and the work folder, and the tests read the stream or the files back. Several tests also
 * prove that nothing is written when the toggle is missing.
 */
#include "GeomBridgeTestSupport.h"

#include "geombridge/IntersectionLog.h"
#include "geombridge/Intersector.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/SourcedObject.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace qvx::test {
namespace intersection_log_test {

namespace fs = std::filesystem;

// Returns an empty string when the call does not throw, so comparing with an expected text checks
// the throw and its wording at once. Exceptions outside std::logic_error pass through and fail the
// test.
std::string messageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::logic_error& error) {
    return error.what();
  }
  return {};
}

// The squares span x 0 to 1 and 2 to 3, so they share no edge and stay two separate children of
// the compound.
TopoDS_Compound twoFaces() {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, horizontalRectangle(0, 1, 0, 1, 0));
  builder.Add(compound, horizontalRectangle(2, 3, 0, 1, 0));
  return compound;
}

// The lines of the text that begin with the prefix (after the indentation is kept).
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // Accepts an indentation of zero, two or four spaces and drops deeper lines. The returned lines
  // keep their indentation, so expected values also state the nesting depth.
  for (std::string line; std::getline(stream, line);)
    if (line.rfind(prefix, 0) == 0 || line.find(std::string("  ") + prefix) == 0 ||
        line.find(std::string("    ") + prefix) == 0)
      lines.push_back(line);
  return lines;
}

TEST(IntersectionLog, NamesOfShapeAndSpaceTypes) {
  EXPECT_EQ(logging::shapeTypeToString(TopAbs_SHAPE), "Shape");
  EXPECT_EQ(logging::shapeTypeToString(TopAbs_COMPSOLID), "CompSolid");
  // The narrow and wide names differ in the capital C, and so do the wordings of their exceptions
  // below; each is pinned separately.
  EXPECT_EQ(logging::spaceTypeToString(WSpaceType::PolyCurve), "Polycurve");
  EXPECT_EQ(logging::spaceTypeToWString(WSpaceType::PolyCurve), L"PolyCurve");
  // TopAbs_SHAPE is 8, the last enumerator, so 9 is the first value outside the enumeration.
  EXPECT_EQ(messageOf([] { logging::shapeTypeToString(static_cast<TopAbs_ShapeEnum>(9)); }),
            "Shapetype is not implemented.");
  EXPECT_EQ(messageOf([] { logging::spaceTypeToString(static_cast<WSpaceType>(6)); }),
            "Space type is not implemented.");
  EXPECT_EQ(messageOf([] { logging::spaceTypeToWString(static_cast<WSpaceType>(-1)); }),
            "Spacetype is not implemented.");
  // The four characters need one, two, three and four UTF-8 bytes. Where wchar_t has 16 bits, the
  // last one also arrives as a surrogate pair.
  EXPECT_EQ(toUtf8(L"a\u00C4\u20AC\U0001F600"), "a\xC3\x84\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_TRUE(std::regex_match(logging::localTimeText(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
  // The folder form has no spaces or colons, as Windows does not allow a colon in a file name.
  EXPECT_TRUE(std::regex_match(logging::localTimeFolderName(), std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)")));
}

TEST(IntersectionLog, FoldersAreMadeOnce) {
  const ScopedTempFolder temp;
  const fs::path nested = fs::path(temp.Folder()) / "a" / "b";
  EXPECT_TRUE(logging::createDirectoriesWithRetries(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  // The result tells whether a folder was made, so false here does not mean that the path is
  // unusable.
  EXPECT_FALSE(logging::createDirectoriesWithRetries(nested)) << "an existing folder";
}

TEST(IntersectionLog, WithoutTheLogToggleNothingIsWritten) {
  const ToggleHost host({"DUMP_INTERSECTION_SHAPES"});
  logging::IntersectionLogger logger(host.work(), host.get());
  EXPECT_FALSE(logger.isEnabled());
  logger.log(L"nothing");
  logger.logInputShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), WSpaceType::Volume, L"box");
  logger.logOutputShapes({}, {});
  // Covers the constructor as well as the three calls: even the work folder must not come into
  // being.
  EXPECT_FALSE(fs::exists(host.work()));
}

TEST(IntersectionLog, SessionsWriteTimedLinesAndDescriptionsAndWipeTheirFolder) {
  const ToggleHost host({"LOG_INTERSECTION_DETAILS"});
  const fs::path logFile = host.work() / "OCC_Logs" / "OCC_intersection_log.txt";
  {
    // The scope destroys the logger before the file is read, so the checks do not depend on output
    // that is still buffered.
    logging::IntersectionLogger logger(host.work(), host.get());
    ASSERT_TRUE(logger.isEnabled());
    logger.log(L"first line");
    logger.logInputShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), WSpaceType::Volume, L"box");
  }
  const std::string first = host.read(logFile);
  EXPECT_EQ(first.rfind("Logging session started at ", 0), 0u);
  EXPECT_TRUE(std::regex_search(first, std::regex(R"(\n\(\d+\.\d{3}s\): first line\n)"))) << first;
  // The first number counts the shapes written so far and the number after sub is the nesting
  // depth. The box is 1, its shell 2 at depth 1, and the first face 3 at depth 2, hence
  // input_3_sub_2_Face.
  EXPECT_NE(first.find("Quelto name: box\nQuelto space type: Volume\nName: input_1_Solid\nType: Solid\n"),
            std::string::npos);
  EXPECT_NE(first.find("  Name: input_2_sub_1_Shell\n"), std::string::npos);
  EXPECT_NE(first.find("    Name: input_3_sub_2_Face\n    Type: Face\n    Face Type: Geom_Plane\n"), std::string::npos);
  EXPECT_NE(first.find("Bounding box Min: ("), std::string::npos);
  EXPECT_NE(first.find("Is valid: 1\n"), std::string::npos);
  EXPECT_NE(first.find("Subfaces are at least C1: 1\n"), std::string::npos);
  EXPECT_NE(first.find("Max tolerance: 1e-07\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(host.work() / "OCC_Logs" / "subshapes"));
  EXPECT_FALSE(fs::exists(host.work() / "OCC_Logs" / "input_1_Solid.brep")) << "no dumps without their toggle";

  // A second session with the same base folder starts the log anew.
  { logging::IntersectionLogger logger(host.work(), host.get()); }
  EXPECT_EQ(host.read(logFile).find("first line"), std::string::npos);
}

TEST(IntersectionLog, KeptSessionsGetAFolderPerStartTime) {
  const ToggleHost host({"LOG_INTERSECTION_DETAILS", "KEEP_ALL_FOLDERS_ON_LOGGING_INTERSECTION_DETAILS"});
  { logging::IntersectionLogger logger(host.work(), host.get()); }
  // Session folders are named to the second. A pause of more than one second makes the two names
  // differ; without it both sessions could share a folder and the count would be 1.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  { logging::IntersectionLogger logger(host.work(), host.get()); }
  std::size_t sessions = 0;
  for (const auto& entry : fs::directory_iterator(host.work() / "OCC_Logs")) {
    EXPECT_TRUE(fs::exists(entry.path() / "OCC_intersection_log.txt"));
    EXPECT_EQ(entry.path().filename().string().find(':'), std::string::npos);
    ++sessions;
  }
  EXPECT_EQ(sessions, 2u);
}

TEST(IntersectionLog, DumpsNameNumberAndPlaceEachShape) {
  const ToggleHost host({"DUMP_INTERSECTION_SHAPES"});
  std::ostringstream stream;
  logging::IntersectionShapeDumper dumper(stream, host.work(), host.get());
  // One dumper keeps counting across calls: the compound is 1 and its faces are 2 and 3. Both
  // faces read sub_1 because that number is their depth, not their position among siblings.
  dumper.dump(twoFaces(), L"x", 0);
  dumper.dump(TopoDS_Shape(), L"x", 0);
  EXPECT_EQ(dumper.getDumpCount(), 3u) << "a null shape is not counted";
  const std::string text = stream.str();
  EXPECT_EQ(linesStartingWith(text, "Name: "),
            (std::vector<std::string>{"Name: x1_Compound", "  Name: x2_sub_1_Face", "  Name: x3_sub_1_Face"}));
  EXPECT_NE(text.find("\nShape is null\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(host.work() / "x1_Compound.brep"));
  EXPECT_TRUE(fs::exists(host.work() / "subshapes" / "x2_sub_1_Face.brep"));
  EXPECT_TRUE(fs::exists(host.work() / "subshapes" / "x3_sub_1_Face.brep"));
  TopoDS_Shape read;
  // Reading the file back shows that it holds the compound with both faces, not merely that a file
  // exists.
  EXPECT_TRUE(readBRepText(host.read(host.work() / "x1_Compound.brep"), read));
  EXPECT_EQ(collectSubShapes(read, TopAbs_FACE).size(), 2u);
}

TEST(IntersectionLog, DescriptionsFitTheKindAndFiltersLeaveShapesOut) {
  const ToggleHost host({});
  const TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Shape();
  const TopoDS_Shape wire =
      BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge()).Shape();
  const TopoDS_Shape empty = [] {
    TopoDS_Compound compound;
    BRep_Builder().MakeCompound(compound);
    return compound;
  }();
  // None of these shapes has a face, so the continuity line must be missing. The empty compound
  // has nothing to measure, yet its tolerance line is still expected.
  for (const TopoDS_Shape& shape : {vertex, wire, empty}) {
    std::ostringstream stream;
    logging::IntersectionShapeDumper dumper(stream, host.work(), host.get());
    dumper.dump(shape, L"s", 0);
    EXPECT_EQ(stream.str().find("Subfaces are at least C1"), std::string::npos) << stream.str();
    EXPECT_NE(stream.str().find("Min tolerance: "), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(host.work())) << "no files without their toggle";

  std::ostringstream stream;
  // The predicate returns true for shapes to leave out. With faces filtered, the box is described
  // down to its shell.
  logging::FilteredIntersectionShapeDumper dumper(
      stream, host.work(), host.get(),
      [](const TopoDS_Shape& shape, const std::wstring&, std::uint64_t) { return shape.ShapeType() == TopAbs_FACE; });
  dumper.dump(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), L"f", 0);
  EXPECT_EQ(linesStartingWith(stream.str(), "Type: "), (std::vector<std::string>{"Type: Solid", "  Type: Shell"}));
}

TEST(IntersectionLog, FailingOutputsNameTheirSources) {
  const ToggleHost host({"LOG_INTERSECTION_DETAILS", "DUMP_INTERSECTION_SHAPES"});
  // A fused result of two boxes of which one piece counts as bad.
  const TopoDS_Shape a = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  const TopoDS_Shape b = BRepPrimAPI_MakeBox(gp_Pnt(2, 0, 0), 1, 1, 1).Shape();
  BRep_Builder builder;
  TopoDS_Compound fused;
  builder.MakeCompound(fused);
  builder.Add(fused, a);
  builder.Add(fused, b);
  TestShape objectA(a), objectB(b);
  ValidationRecordHolder holder;
  holder.context.inputs.add(&objectA);
  holder.context.inputs.add(&objectB);
  holder.context.inputNames = {{&objectA, L"A"}, {&objectB, L"B"}};
  // The map leads from an input's shape to the copy that was intersected. Binding each shape to
  // itself lets a piece of the result be traced straight back to its object.
  holder.context.inputCopies.Bind(a, a);
  holder.context.inputCopies.Bind(b, b);
  EXPECT_FALSE(logging::getFailingOutputs(holder).has_value()) << "no record, no report";

  // The predicate returns false for a bad piece, so b alone fails and a must not show up in the
  // report.
  holder.record = ValidationRecord{fused, 6, [&](const TopoDS_Shape& piece) { return !piece.IsSame(b); }, {}};
  const std::optional<logging::FailingOutputsReport> report = logging::getFailingOutputs(holder);
  ASSERT_TRUE(report.has_value());
  ASSERT_EQ(report->items.size(), 1u);
  EXPECT_TRUE(report->items[0].shape.IsSame(b));
  // Each parent name is followed by a space, which is why the text ends in one; the name set holds
  // the bare name.
  EXPECT_EQ(report->items[0].parentNames, L"B ");
  EXPECT_EQ(report->names, SourceNameSet{L"B"});
  EXPECT_EQ(report->code, 6);

  logging::IntersectionLogger logger(host.work(), host.get());
  logger.logFailingOutputs(holder);
  const std::string log = host.intersectionLog();
  EXPECT_NE(log.find("): Intersection failed with this error: InvalidIntersectionResults\n"
                     "The following objects are producing non valid shapes: B \n\nQuelto parents names: B \n"),
            std::string::npos)
      << log;
  EXPECT_TRUE(fs::exists(host.work() / "OCC_Logs" / "failing_output_1_Solid.brep"));

  // Without the log toggle nothing is written, not even the dumps the shape toggle asks for: the
  // logger has no folder of its own to put them in, so they would land in the current folder.
  const ToggleHost dumpsOnly({"DUMP_INTERSECTION_SHAPES"});
  // The folder must exist before it can become the current one, and fs::is_empty would throw on a
  // missing path.
  fs::create_directories(dumpsOnly.work());
  const fs::path before = fs::current_path();
  fs::current_path(dumpsOnly.work());
  logging::IntersectionLogger disabled(dumpsOnly.work(), dumpsOnly.get());
  disabled.logFailingOutputs(holder);
  // Restored before the check so that later tests do not run inside a temporary folder.
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(dumpsOnly.work()));

  // A piece that no input reaches.
  holder.context.inputCopies.UnBind(b);
  // The new box has the same geometry as a but is a separate shape. IsSame compares the underlying
  // shape and its location, not coordinates, so the piece b finds no parent.
  holder.context.inputCopies.Bind(b, BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  EXPECT_EQ(logging::getFailingOutputs(holder)->items[0].parentNames, L"(Error) Parents are not found");
}

}  // namespace intersection_log_test
}  // namespace qvx::test
