/*
 * Checks the BRep, STEP and DXF importers from file to finished objects: sizes in metres, the unit
 * reported for the file, the error codes and the log. Files are written by the kernel or assembled
 * as text in a temporary folder, some are then damaged by text replacement, and an importer from
 * the format's factory function reads them back. The STEP tests depend on unit settings that are
 * global to the process, so they are written under a lock that the importer must leave free again.
 * The damaged files are also imported in a child process, where a memory fault would show in the
 * exit code.
 */
#include "geombridge/Importer.h"

#include "geombridge/LengthUnits.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/WBaseShape.h"
#include "geombridge/WObject.h"

#include "tests/geombridge/ImporterTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <TopoDS_Compound.hxx>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace qvx::test {
namespace exact_geometry_readers_test {

// The extent along x stands for the size, which is enough for cubes. The cast is to a reference,
// so an object of another type throws std::bad_cast and fails the test.
double sizeOf(const WObject_Export& object) {
  double xmin, ymin, zmin, xmax, ymax, zmax;
  dynamic_cast<const WBaseShape&>(object).getBoundingBox(xmin, ymin, zmin, xmax, ymax, zmax);
  return xmax - xmin;
}

TopoDS_Shape cube(double side) { return BRepPrimAPI_MakeBox(side, side, side).Shape(); }

// A STEP file of the shape (given in metres) written in the unit. The kernel's unit of the shapes is
// set once, after the first writer has made the translation parameters.
std::string writeStep(const ScopedTempFolder& folder, const char* name, const TopoDS_Shape& shape, const char* unit) {
  const std::string path = folder.Path(name);
  // The kernel keeps these units in process-wide statics, not in the writer. The lock is therefore
  // held until the file is written; otherwise another thread could change the unit between setting
  // it and using it. It also covers the first run of the static initialiser below.
  const std::lock_guard<std::mutex> lock(stepUnitSettingsLock());
  static const bool metres = [] {
    const STEPControl_Writer first;
    return Interface_Static::SetCVal("xstep.cascade.unit", "M");
  }();
  // Checked on each call although it is computed once: if the kernel refused the unit, sizes in
  // every file written later would be off by a factor.
  EXPECT_TRUE(metres);
  EXPECT_TRUE(Interface_Static::SetCVal("write.step.unit", unit));
  STEPControl_Writer writer;
  writer.Transfer(shape, STEPControl_AsIs);
  EXPECT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  return path;
}

// The text with every occurrence of one part replaced.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched part
  // is not replaced again. The searched part must not be empty, as an empty string is found at any
  // position and the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(BRepImport, CompoundOfTwoSolidsAndAnEdgeGivesThreeObjectsInTheImportersUnit) {
  ScopedTempFolder folder;
  BRep_Builder builder;
  TopoDS_Compound solids, all;
  builder.MakeCompound(solids);
  builder.MakeCompound(all);
  // The two cubes sit in a compound of their own inside the outer one. Three objects in the end
  // show that nested compounds are opened down to the solids and not delivered as one object.
  builder.Add(solids, cube(1000));
  builder.Add(solids, BRepPrimAPI_MakeBox(gp_Pnt(2000, 0, 0), 500, 500, 500).Shape());
  builder.Add(all, solids);
  builder.Add(all, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 3000), gp_Pnt(1000, 0, 3000)).Shape());
  const std::string path = folder.Path("model.brep");
  ASSERT_TRUE(BRepTools::Write(all, path.c_str()));

  std::unique_ptr<WImporter_Export> importer(CreateWImporterBRep());
  // A BRep file does not state a unit, so the importer's own one applies: a side of 1000 becomes
  // 1.0 m and one of 500 becomes 0.5 m. The file's unit is accordingly reported as unspecified.
  importer->setUnit(unit_code::Millimetres);
  importer->setLogFile(folder.Path("import.log").c_str());
  ASSERT_TRUE(importer->import(path.c_str(), 1.0)) << folder.ReadFile("import.log");
  const auto objects = takeObjects(*importer);
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_NEAR(sizeOf(*objects[0]), 1.0, 1e-6);
  EXPECT_NEAR(sizeOf(*objects[1]), 0.5, 1e-6);
  EXPECT_EQ(objects[2]->getShapeKind(), shape_kind::Wire);
  EXPECT_EQ(importer->getFileUnits(), unit_code::Unspecified);
}

TEST(StepImport, ModelsArriveInMetresAndTheFileTellsItsUnit) {
  ScopedTempFolder folder;
  struct Case {
    const char* unit;
    int code;
  };
  for (const Case& c :
       {Case{"INCH", unit_code::Inches}, Case{"MM", unit_code::Millimetres}, Case{"M", unit_code::Metres}}) {
    SCOPED_TRACE(c.unit);
    // The side of 0.0254 m is exactly one inch, so the file holds 1, 25.4 or 0.0254 depending on
    // the unit. The size read back must be the same in all three cases; applying the importer's
    // millimetres on top would make it a thousand times smaller.
    const std::string path = writeStep(folder, "cube.step", cube(0.0254), c.unit);
    std::unique_ptr<WImporter_Export> importer(CreateWImporterSTEP());
    // The importer's own unit does not apply: the reader delivers metres.
    importer->setUnit(unit_code::Millimetres);
    ASSERT_TRUE(importer->import(path.c_str(), 1.0));
    const auto objects = takeObjects(*importer);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_NEAR(sizeOf(*objects[0]), 0.0254, 1e-6);
    EXPECT_EQ(importer->getFileUnits(), c.code);
  }
}

TEST(StepImport, UnitNamesAreReadWithoutRegardToCase) {
  ScopedTempFolder folder;
  const std::string inches = folder.ReadPath(writeStep(folder, "cube.step", cube(0.0254), "INCH"));
  // Without this check a change in how the kernel writes the unit would leave the replacement
  // below without effect, and the cases would read an unchanged file.
  ASSERT_NE(inches.find("'INCH'"), std::string::npos);
  struct Case {
    const char* name;
    int code;
  };
  for (const Case& c : {Case{"'MILLIMETRE'", unit_code::Millimetres}, Case{"'Foot'", unit_code::Feet},
                        Case{"'CUBIT'", unit_code::Unspecified}}) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.WriteFile("renamed.step", replaced(inches, "'INCH'", c.name));
    std::unique_ptr<WImporter_Export> importer(CreateWImporterSTEP());
    // The result is ignored on purpose. The test asks only what unit is reported, and for the
    // unknown name 'CUBIT' that is the unspecified one.
    importer->import(path.c_str(), 1.0);
    takeObjects(*importer);
    EXPECT_EQ(importer->getFileUnits(), c.code);
  }
}

// The text with the first match of the pattern replaced by the format (std::regex_replace's $1 ...).
std::string replacedFirst(const std::string& text, const std::string& pattern, const std::string& format) {
  // A pattern that matches nothing returns the text unchanged. The check below turns that into a
  // failure, so that a test of a broken file cannot run on a sound one unnoticed.
  const std::string result =
      std::regex_replace(text, std::regex(pattern), format, std::regex_constants::format_first_only);
  EXPECT_NE(result, text) << pattern;
  return result;
}

// The first group of the pattern's first match.
std::string firstMatch(const std::string& text, const std::string& pattern) {
  std::smatch match;
  EXPECT_TRUE(std::regex_search(text, match, std::regex(pattern))) << pattern;
  // The match refers into the caller's text, so the group is copied out before returning. Without
  // a match the test has already been marked as failed and an empty string goes back.
  return match.size() > 1 ? match[1].str() : std::string();
}

// A cube written by the kernel, broken as corrupt files are: entities name references that the
// translation follows without a check, or that lead back to themselves.
struct BrokenStep {
  const char* name;
  std::string text;
  std::string logged;  // what the log says of it
};

// Returns one damaged text per kind of corruption, with the part of the log expected for it.
// Instance numbers are looked up in the text, since the kernel assigns them; a fixed number would
// tie the test to one way of numbering.
std::vector<BrokenStep> brokenCubes(const std::string& cube) {
  // The placement of the first face's plane: its axis becomes a direction the file does not hold.
  const std::string placement = firstMatch(cube, R"(= PLANE\('',#(\d+)\))");
  const std::string pointNumber = firstMatch(cube, R"(#(\d+) = CARTESIAN_POINT)");
  const std::string edgeNumber = firstMatch(cube, R"(#(\d+) = ORIENTED_EDGE)");
  const std::string curveNumber = firstMatch(cube, R"(#(\d+) = SURFACE_CURVE)");
  // Takes the line out of the same first SURFACE_CURVE that gave the number above. The pair is
  // needed for the loop of two steps further down, where the curve refers to the line and the line
  // is made to refer back to the curve.
  const std::string lineNumber = firstMatch(cube, R"(#\d+ = SURFACE_CURVE\('',#(\d+))");
  const std::string vertexNumber = firstMatch(cube, R"(#(\d+) = VERTEX_POINT)");
  const std::string vectorNumber = firstMatch(cube, R"(#(\d+) = VECTOR)");
  // The two prefixes separate the ways a file is turned down. This one goes with an entity whose
  // parameters do not fit its type; the next one goes with instances whose references are
  // undefined or lead in a circle.
  const std::string unreadable = "ERROR: the file holds an entity that cannot be read: #";
  const std::string refused = "ERROR: the file cannot be read: instance #";
  // #999999 has to lie above any number in the file, or the reference would not be missing. The
  // cases with two coordinates keep the name and the first two numbers of a point and drop the
  // third: ('',(0.,0.,0.)) becomes ('',(0.,0.)). Of the two circular cases, the edge names itself
  // directly and the curve comes back to itself through its line.
  return {
      {"a face whose placement names a missing direction",
       replacedFirst(cube, "(#" + placement + R"( = AXIS2_PLACEMENT_3D\('',#\d+,)#\d+)", "$1#999999"),
       refused + placement + " refers to #999999, which the file does not define"},
      {"an instance named twice",
       replacedFirst(cube, R"(#(\d+) = CARTESIAN_POINT)", "#" + placement + " = CARTESIAN_POINT"),
       "instance #" + placement + " is defined twice"},
      {"a vertex without its point", replacedFirst(cube, R"(VERTEX_POINT\('',#\d+\))", "VERTEX_POINT('',$)"),
       unreadable + vertexNumber + " StepShape_VertexPoint: Parameter n0.2 (vertex_geometry) not an Entity"},
      {"a vertex whose point has two coordinates",
       replacedFirst(
           cube,
           "(#" + firstMatch(cube, R"(VERTEX_POINT\('',#(\d+)\))") + R"( = CARTESIAN_POINT\('',\([^,]*,[^,]*),[^)]*\))",
           "$1)"),
       unreadable + vertexNumber + " StepShape_VertexPoint"},
      {"a placement whose location has two coordinates",
       replacedFirst(cube,
                     "(#" + firstMatch(cube, "#" + placement + R"( = AXIS2_PLACEMENT_3D\('',#(\d+))") +
                         R"( = CARTESIAN_POINT\('',\([^,]*,[^,]*),[^)]*\))",
                     "$1)"),
       unreadable + placement + " StepGeom_Axis2Placement3d"},
      {"a vector whose direction names a point", replacedFirst(cube, R"(VECTOR\('',#\d+)", "VECTOR('',#" + pointNumber),
       unreadable + vectorNumber + " StepGeom_Vector: Parameter n0.2 (orientation) : Entity has illegal type"},
      {"an edge of a loop that is itself",
       replacedFirst(cube, "(#" + edgeNumber + R"( = ORIENTED_EDGE\('',\*,\*,)#\d+)", "$1#" + edgeNumber),
       refused + edgeNumber + " refers to itself, directly or through others"},
      {"a curve whose line is the curve",
       replacedFirst(cube, "(#" + lineNumber + R"( = LINE\('',)#\d+)", "$1#" + curveNumber),
       refused + curveNumber + " refers to itself, directly or through others"},
      {"two parameters without a comma between them",
       replacedFirst(cube, R"(VERTEX_POINT\('',(#\d+)\))", "VERTEX_POINT('',$1$1)"),
       "a parameter follows another without a comma"},
      {"a header entity whose list does not close",
       replacedFirst(cube, R"(FILE_DESCRIPTION\(\(('[^']*')\))", "FILE_DESCRIPTION(($1"),
       "a parameter list does not close"},
      {"a header that refers to an instance",
       replacedFirst(cube, R"(FILE_DESCRIPTION\(\('[^']*'\))", "FILE_DESCRIPTION((#12)"),
       "the header refers to instance #12"},
  };
}

TEST(StepImport, EntityThatTheTranslationFollowsAndThatFailedToReadEndsTheImportWithItsCode) {
  ScopedTempFolder folder;
  const std::string good = folder.ReadPath(writeStep(folder, "good.step", cube(1), "M"));
  for (const BrokenStep& broken : brokenCubes(good)) {
    SCOPED_TRACE(broken.name);
    const std::string path = folder.WriteFile("broken.step", broken.text);
    std::unique_ptr<WImporter_Export> importer(CreateWImporterSTEP());
    const std::string logPath = folder.Path("import.log");
    importer->setLogFile(logPath.c_str());
    EXPECT_FALSE(importer->import(path.c_str(), 1.0));
    // The log is closed before it is read, so that what the importer wrote is in the file.
    importer->closeLog();
    EXPECT_EQ(errorsOf(*importer), std::vector<int>{importer_error::ReadFailed});
    EXPECT_EQ(importer->getObjectCount(), 0u);
    const std::string log = folder.ReadFile("import.log");
    EXPECT_NE(log.find(broken.logged), std::string::npos) << log;
    // The unit settings are free again.
    ASSERT_TRUE(stepUnitSettingsLock().try_lock());
    stepUnitSettingsLock().unlock();
  }
  // An entity that the shape translation does not read may fail, and strings and comments may
  // name instances: the cube still arrives.
  const std::pair<const char*, std::string> sound[] = {
      {"a protocol that names a point for its context",
       replacedFirst(good, R"((APPLICATION_PROTOCOL_DEFINITION\([^;]*,)#\d+\))",
                     "$1#" + firstMatch(good, R"(#(\d+) = CARTESIAN_POINT)") + ")")},
      {"instances named in strings and comments",
       replacedFirst(
           replacedFirst(good, R"(FILE_DESCRIPTION\(\('[^']*'\))", "FILE_DESCRIPTION(('#1 = A(#1); it''s #2')"),
           R"(DATA;)", "DATA;\n/* #1 = B(#1); */")},
  };
  for (const auto& [name, text] : sound) {
    SCOPED_TRACE(name);
    const std::string path = folder.WriteFile("sound.step", text);
    std::unique_ptr<WImporter_Export> importer(CreateWImporterSTEP());
    EXPECT_TRUE(importer->import(path.c_str(), 1.0));
    EXPECT_EQ(takeObjects(*importer).size(), 1u);
  }
}

TEST(StepImport, BrokenFileNeverReachesTheHostsFaultHandler) {
  // A host that reports crashes has a handler of its own for faults; a fault in the translation
  // would end there.
  ScopedTempFolder folder;
  const std::string good = folder.ReadPath(writeStep(folder, "good.step", cube(1), "M"));
  const std::vector<BrokenStep> broken = brokenCubes(good);
  // In this style the child process starts the test program anew and runs this test from its
  // beginning, so it does not inherit the state of threads from the parent. The setup above is
  // therefore executed in the child as well.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells the outcomes apart: 0 when each file was refused with the expected error,
  // 1 when one was imported or gave other errors, 2 when a memory fault reached the handler. The
  // handler leaves through _exit, which may be called from a signal handler and runs no
  // destructors.
  EXPECT_EXIT(
      {
        struct sigaction report {};
        report.sa_handler = [](int) { _exit(2); };
        sigaction(SIGSEGV, &report, nullptr);
        sigaction(SIGBUS, &report, nullptr);
        bool refused = true;
        for (const BrokenStep& file : broken) {
          const std::string path = folder.WriteFile("broken.step", file.text);
          std::unique_ptr<WImporter_Export> importer(CreateWImporterSTEP());
          const bool imported = importer->import(path.c_str(), 1.0);
          refused = refused && !imported && errorsOf(*importer) == std::vector<int>{importer_error::ReadFailed};
        }
        _exit(refused ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A drawing of one LINE 2 units long along x, with the header lines given.
std::string lineDrawing(const std::string& header) {
  // The header lines must end with a newline, as the section's end follows directly. The TEXT
  // after the LINE is there to be skipped, which gives the log something to report without adding
  // an object.
  std::string text;
  if (!header.empty()) text += "0\nSECTION\n2\nHEADER\n" + header + "0\nENDSEC\n";
  return text +
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n"
         "0\nTEXT\n1\nnote\n0\nENDSEC\n0\nEOF\n";
}

double lengthOf(const WObject_Export& object) { return dynamic_cast<const WPolyCurve&>(object).getLength(); }

TEST(DxfImport, DeclaredUnitsGiveMillimetresOtherwiseTheImportersUnitApplies) {
  ScopedTempFolder folder;
  struct Case {
    const char* name;
    std::string header;
    int fileUnits;
    double length;
  };
  // The importer's own unit is centimetres throughout; the caller's scale is 10.
  const Case cases[] = {
      {"millimetres", "9\n$INSUNITS\n70\n4\n", unit_code::Millimetres, 0.02},
      {"inches", "9\n$INSUNITS\n70\n     1\n", unit_code::Inches, 0.508},
      {"metres", "9\n$INSUNITS\n70\n6\n", unit_code::Metres, 20.0},
      {"outside the table", "9\n$INSUNITS\n70\n25\n", unit_code::Unspecified, 0.2},
      {"unitless", "9\n$INSUNITS\n70\n0\n", unit_code::Unspecified, 0.2},
      {"no header", "", unit_code::Unspecified, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.WriteFile("drawing.dxf", lineDrawing(c.header));
    std::unique_ptr<WImporter_Export> importer(CreateWImporterDXF());
    // Set for all cases, including those whose file declares a unit, to show that the file's unit
    // takes precedence over it.
    importer->setUnit(unit_code::Centimetres);
    importer->setLogFile(folder.Path("import.log").c_str());
    ASSERT_TRUE(importer->import(path.c_str(), 10.0));
    importer->closeLog();
    const auto objects = takeObjects(*importer);
    ASSERT_EQ(objects.size(), 1u);
    // The unit table holds factors to eight digits.
    EXPECT_NEAR(lengthOf(*objects[0]), c.length, c.length * 1e-7);
    EXPECT_EQ(importer->getFileUnits(), c.fileUnits);
  }
  // What the reader skipped is in the log.
  EXPECT_NE(folder.ReadFile("import.log").find("    Skipped 1 TEXT entity (not supported)"), std::string::npos);
}

TEST(ExactGeometryImport, BadFilesGiveTheReadersCodeNeverACrash) {
  ScopedTempFolder folder;
  const std::string brepPath = folder.Path("good.brep");
  ASSERT_TRUE(BRepTools::Write(cube(1), brepPath.c_str()));
  const std::string brep = folder.ReadPath(brepPath);
  const std::string step = folder.ReadPath(writeStep(folder, "good.step", cube(1), "M"));
  // The header is kept and the data section is left empty. Such a file can be read but has nothing
  // to translate, which is why its case expects NoRoots where the others expect ReadFailed.
  const std::string stepHeaderOnly = step.substr(0, step.find("DATA;")) + "DATA;\nENDSEC;\nEND-ISO-10303-21;\n";

  struct Case {
    const char* name;
    // A pointer to the factory function, so that one loop can run the cases of all three formats.
    WImporter_Export* (*create)();
    std::string bytes;
    int error;
  };
  // The truncated drawing ends after 40 characters, right behind the group code 20 and before its
  // value. The truncated BRep and STEP texts are cut in half. Three cases hand one format's valid
  // text to another format's importer, which must notice this from the content, since the file
  // name is the same for all.
  const Case cases[] = {
      {"empty BRep", CreateWImporterBRep, "", importer_error::ReadFailed},
      {"garbage BRep", CreateWImporterBRep, "\x01\x02 not a shape at all", importer_error::ReadFailed},
      {"truncated BRep", CreateWImporterBRep, brep.substr(0, brep.size() / 2), importer_error::ReadFailed},
      {"wrong header BRep", CreateWImporterBRep, replaced(brep, "CASCADE Topology V", "CASCADE Topology X"),
       importer_error::ReadFailed},
      {"STEP text as BRep", CreateWImporterBRep, step, importer_error::ReadFailed},
      {"empty STEP", CreateWImporterSTEP, "", importer_error::ReadFailed},
      {"garbage STEP", CreateWImporterSTEP, "\x01\x02 not a model at all", importer_error::ReadFailed},
      {"truncated STEP", CreateWImporterSTEP, step.substr(0, step.size() / 2), importer_error::ReadFailed},
      {"BRep text as STEP", CreateWImporterSTEP, brep, importer_error::ReadFailed},
      {"STEP without entities", CreateWImporterSTEP, stepHeaderOnly, importer_error::NoRoots},
      {"empty DXF", CreateWImporterDXF, "", importer_error::ReadFailed},
      {"garbage DXF", CreateWImporterDXF, "\x01\x02 not a drawing at all", importer_error::ReadFailed},
      {"truncated DXF", CreateWImporterDXF, lineDrawing("").substr(0, 40), importer_error::ReadFailed},
      {"binary DXF", CreateWImporterDXF, std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "junk",
       importer_error::ReadFailed},
      {"STEP text as DXF", CreateWImporterDXF, step, importer_error::ReadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.WriteFile("bad.file", c.bytes);
    std::unique_ptr<WImporter_Export> importer(c.create());
    EXPECT_FALSE(importer->import(path.c_str(), 1.0));
    // The list must hold exactly this one code, so a reader that reports a failure twice, or adds
    // a second error to it, fails here too.
    EXPECT_EQ(errorsOf(*importer), std::vector<int>{c.error});
    EXPECT_EQ(importer->getObjectCount(), 0u);
  }
}

}  // namespace exact_geometry_readers_test
}  // namespace qvx::test
