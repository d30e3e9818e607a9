/*
 * Runs WImporter::import on shapes handed over by a lambda instead of parsed from a file, and
 * checks what a host can see afterwards: error and warning codes, the log text and the objects
 * made. ScriptedImporter replaces the reading step, so the file check, the catching of failures,
 * the scaling and the conversion are the base class's own work. The ImporterRun tests look at a
 * run as a whole, while those on Conversion send shapes through importShapes and look at what each
 * kind turns into. The ImportedShapes tests call free functions on shapes without any importer.
 */
#include "geombridge/Importer.h"

#include "geombridge/ImporterException.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/Polygons.h"
#include "geombridge/WBaseShape.h"
#include "geombridge/WObject.h"

#include "tests/geombridge/ImporterTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Standard_ConstructionError.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvx::test {
namespace importer_test {

using Reader = std::function<bool(std::vector<TopoDS_Shape>&)>;

// An importer whose reader is given by the test; the file it "reads" must exist all the same.
class ScriptedImporter : public WImporter {
public:
  explicit ScriptedImporter(Reader reader) : reader(std::move(reader)) {}
  // Whatever the reader throws leaves here unchanged, so turning it into a code and a log line is
  // left to import.
  bool readFile(std::vector<TopoDS_Shape>& shapes) override { return reader(shapes); }
  using WImporter::addError;

private:
  // Calling an empty function would throw std::bad_function_call, so a test that has no reader in
  // its table must put one in before the run.
  Reader reader;
};

// Takes two opposite corners and gives a solid, so box(2, 2, 2, 8, 8, 8) has sides of 6 and a
// volume of 216.
TopoDS_Shape box(double x0, double y0, double z0, double x1, double y1, double z1) {
  return BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), gp_Pnt(x1, y1, z1)).Shape();
}

// Measures along x alone, which is enough for the cube it is used on. A null object or one that is
// no WBaseShape gives 0.0, so a wrong type shows up as a failed size comparison instead of a
// crash.
double boxSize(const WObject_Export* object) {
  const auto* shape = dynamic_cast<const WBaseShape*>(object);
  if (shape == nullptr) return 0.0;
  double xmin, ymin, zmin, xmax, ymax, zmax;
  shape->getBoundingBox(xmin, ymin, zmin, xmax, ymax, zmax);
  return xmax - xmin;
}

// The members are initialised in the order of their declaration: folder must stay first, because
// the two paths below are built from it. The text in model.dat is never looked at by the scripted
// readers; the file is there so that import gets past its check for a missing file.
class ImporterRun : public ::testing::Test {
protected:
  ScopedTempFolder folder;
  const std::string file = folder.WriteFile("model.dat", "anything");
  const std::string logFile = folder.Path("import.log");
  std::string logText() const { return ScopedTempFolder::ReadPath(logFile); }
};

TEST_F(ImporterRun, MissingFileIsErrorOneAndReadsNothing) {
  bool read = false;
  // The assignment records the call and also returns true, so a reader reached by mistake shows up
  // in the flag.
  ScriptedImporter importer([&](std::vector<TopoDS_Shape>&) { return read = true; });
  importer.setLogFile(logFile.c_str());
  EXPECT_FALSE(importer.import(folder.Path("absent.dat").c_str(), 1.0));
  EXPECT_FALSE(read);
  // The whole list is compared, so a second code for the failed reading on top of FileMissing
  // would fail too.
  EXPECT_EQ(errorsOf(importer), std::vector<int>{importer_error::FileMissing});
  EXPECT_EQ(importer.getObjectCount(), 0u);
  const std::string log = logText();
  EXPECT_NE(log.find("File name: " + folder.Path("absent.dat")), std::string::npos);
  EXPECT_NE(log.find("File does not exist: " + folder.Path("absent.dat")), std::string::npos);
}

// Each way a reader can fail must leave exactly one code. An ImporterException keeps the code it
// carries, here 9; the other exceptions, and a plain false, end as 2. The log line tells them
// apart where the code does not.
TEST_F(ImporterRun, ReaderFailuresGiveOneCode) {
  struct Case {
    const char* name;
    Reader reader;
    std::vector<int> errors;
    const char* logLine;
  };
  // The nullptr in the second row stands for a reader that needs the importer itself, which does
  // not exist yet; the loop supplies it.
  const Case cases[] = {
      {"false without code", [](std::vector<TopoDS_Shape>&) { return false; }, {2}, "ERROR: shapes are not loaded."},
      {"false with its own code", nullptr, {2}, "ERROR: shapes are not loaded."},
      {"importer exception",
       [](std::vector<TopoDS_Shape>&) -> bool { throw ImporterException(9, "closed surface"); },
       {9},
       "ERROR during import: \n    closed surface"},
      {"standard exception",
       [](std::vector<TopoDS_Shape>&) -> bool { throw std::runtime_error("broken"); },
       {2},
       "ERROR during import: broken"},
      {"kernel failure",
       [](std::vector<TopoDS_Shape>&) -> bool { throw Standard_ConstructionError("no plane"); },
       {2},
       "OCC ERROR during import: no plane"},
      {"anything else",
       [](std::vector<TopoDS_Shape>&) -> bool { throw 42; },
       {2},
       "Unknown ERROR during import, no details available."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda is built before the importer it reports to. It holds the pointer by reference, so
    // it sees the address assigned after construction, as long as that happens before import runs.
    ScriptedImporter* self = nullptr;
    ScriptedImporter importer(c.reader ? c.reader : [&self](std::vector<TopoDS_Shape>&) {
      // The reader records a code and then returns false. The expected list still has one entry,
      // so import must not add its own code to one that is already there.
      self->addError(importer_error::ReadFailed);
      return false;
    });
    self = &importer;
    importer.setLogFile(logFile.c_str());
    EXPECT_FALSE(importer.import(file.c_str(), 1.0));
    EXPECT_EQ(errorsOf(importer), c.errors);
    // The log is closed before it is read and removed, since some platforms refuse to remove a
    // file that is still open.
    importer.closeLog();
    const std::string log = logText();
    EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
    // A run that ends in an error writes no summary.
    EXPECT_EQ(log.find("SUMMARY"), std::string::npos);
    // All cases share one log path. Without the removal, text left by an earlier case could
    // satisfy the search of a later one or break the check for SUMMARY.
    std::filesystem::remove(logFile);
  }
}

TEST_F(ImporterRun, ShapesOfNoKindAreLeftOutAndTheRunMakesNothing) {
  // An empty compound and a null shape each cost one warning with code 0. The reader itself
  // succeeded, so the failure of the run comes from having made no object at all.
  ScriptedImporter importer([](std::vector<TopoDS_Shape>& shapes) {
    TopoDS_Compound empty;
    BRep_Builder().MakeCompound(empty);
    shapes.push_back(empty);
    shapes.push_back(TopoDS_Shape());
    return true;
  });
  EXPECT_FALSE(importer.import(file.c_str(), 1.0));
  EXPECT_EQ(warningsOf(importer), (std::vector<int>{0, 0}));
  EXPECT_EQ(errorsOf(importer), std::vector<int>{importer_error::NothingMade});
}

TEST_F(ImporterRun, CodesPastTheEndRaiseAndObjectsPastTheEndAreNull) {
  ScriptedImporter importer([](std::vector<TopoDS_Shape>&) { return false; });
  importer.import(file.c_str(), 1.0);
  // With a single error recorded, index 1 is the first one past the end.
  ASSERT_EQ(importer.getErrorCount(), 1u);
  try {
    importer.getError(1);
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "invalid vector subscript");
  }
  EXPECT_THROW(importer.getWarning(0), std::out_of_range);
  EXPECT_EQ(importer.getObject(0), nullptr);
  // The largest index catches a bounds check that adds one to it: index + 1 would wrap to 0 and
  // pass as within an empty list.
  EXPECT_EQ(importer.getObject(static_cast<std::size_t>(-1)), nullptr);
}

TEST_F(ImporterRun, UnitAndScaleMultiplyAndTheLogNamesTheCallersScale) {
  ScriptedImporter importer([](std::vector<TopoDS_Shape>& shapes) {
    shapes.push_back(box(0, 0, 0, 1000, 1000, 1000));
    return true;
  });
  importer.setLogFile(logFile.c_str());
  // The call returns the factor 1000, by which the lengths are divided. A side of 1000 becomes
  // 1000 / 1000 * 2 = 2; without the unit it would be 2000, and without the scale 1.
  EXPECT_DOUBLE_EQ(importer.setUnit(4), 1000.0);
  ASSERT_TRUE(importer.import(file.c_str(), 2.0));
  const auto objects = takeObjects(importer);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_NEAR(boxSize(objects[0].get()), 2.0, 1e-6);
  const std::string log = logText();
  // The log shows the 2 given to import, not the combined factor 0.002.
  EXPECT_NE(log.find("scaling them with factor 2:"), std::string::npos);
  EXPECT_NE(log.find("Shape_1 successfully converted into Parametric_object_1 (Volume)."), std::string::npos);
  EXPECT_NE(log.find("Number of shapes loaded from the file: 1"), std::string::npos);
  EXPECT_NE(log.find("    1 volume(s)"), std::string::npos);
}

// The counter makes the two runs differ: the first gives one point, the second two, at (2, 0, 0)
// and (2, 1, 0). Objects kept from the first run would raise the second count to three.
TEST_F(ImporterRun, ASecondRunListsOnlyItsOwnObjects) {
  int run = 0;
  ScriptedImporter importer([&run](std::vector<TopoDS_Shape>& shapes) {
    ++run;
    for (int i = 0; i < run; ++i) shapes.push_back(BRepBuilderAPI_MakeVertex(gp_Pnt(run, i, 0)).Shape());
    return true;
  });
  ASSERT_TRUE(importer.import(file.c_str(), 1.0));
  const auto first = takeObjects(importer);
  ASSERT_TRUE(importer.import(file.c_str(), 1.0));
  const auto second = takeObjects(importer);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 2u);
  double x, y, z;
  // The cast to a reference throws std::bad_cast on an object of another type, so a wrong
  // conversion fails the test here.
  dynamic_cast<const WAPoint&>(*second[1]).getCoordinates(x, y, z);
  EXPECT_DOUBLE_EQ(x, 2.0);
  EXPECT_DOUBLE_EQ(y, 1.0);
}

// ---- what each kind of shape becomes ----

class Conversion : public ImporterRun {
protected:
  // Imports the shapes (scaled by the factor) and takes the objects made.
  std::vector<std::unique_ptr<WObject_Export>> importShapes(std::vector<TopoDS_Shape> given, double scale = 1.0) {
    // Each call makes a new importer, so codes from an earlier call cannot mix with the present
    // ones. The shapes are captured by copy, and the result of import is not checked here: callers
    // judge the run by the objects and codes.
    importer = std::make_unique<ScriptedImporter>([given](std::vector<TopoDS_Shape>& shapes) {
      shapes = given;
      return true;
    });
    importer->setLogFile(logFile.c_str());
    importer->import(file.c_str(), scale);
    importer->closeLog();
    return takeObjects(*importer);
  }
  // Kept as a member so that a test can still ask for warnings, or call removeInternalEntities,
  // after importShapes has returned.
  std::unique_ptr<ScriptedImporter> importer;
};

TEST_F(Conversion, ASolidWithACavityBecomesOneVolumePerShell) {
  // The inner box lies wholly inside the outer one, so the cut leaves one solid with two shells
  // and a volume of 1000 - 216 = 784.
  const TopoDS_Shape hollow = BRepAlgoAPI_Cut(box(0, 0, 0, 10, 10, 10), box(2, 2, 2, 8, 8, 8)).Shape();
  std::vector<TopoDS_Shape> solids;
  // The result of a boolean operation may be wrapped in a compound; the explorer takes out the
  // solid, so that the importer is given just that.
  for (TopExp_Explorer explorer(hollow, TopAbs_SOLID); explorer.More(); explorer.Next())
    solids.push_back(explorer.Current());
  ASSERT_EQ(solids.size(), 1u);

  const auto objects = importShapes(solids);
  EXPECT_EQ(warningsOf(*importer), std::vector<int>{importer_warning::SolidSplitAtCavities});
  ASSERT_EQ(objects.size(), 2u);
  std::vector<double> volumes;
  for (const auto& object : objects) {
    EXPECT_EQ(object->getObjectType(), object_type::GenericShape);
    EXPECT_EQ(object->getShapeKind(), shape_kind::ClosedSurfaceOrSolid);
    volumes.push_back(dynamic_cast<const WBaseShape&>(*object).getVolume());
  }
  // Each is a full solid bounded by one of the shells.
  EXPECT_NEAR(volumes[0] + volumes[1], 1000.0 + 216.0, 1e-6);
  // The sum 1216 and the difference 784 together allow only the volumes 1000 and 216, without
  // fixing which shell comes first.
  EXPECT_NEAR(std::abs(volumes[0] - volumes[1]), 1000.0 - 216.0, 1e-6);
  EXPECT_NE(logText().find("WARNING: solid contains holes. Creating separate volumes for the holes."),
            std::string::npos);
}

TEST_F(Conversion, PointsCurvesAndWiresByKind) {
  const TopoDS_Shape vertex = BRepBuilderAPI_MakeVertex(gp_Pnt(1, 2, 3)).Shape();
  const TopoDS_Shape edge = BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0)).Shape();
  BRepBuilderAPI_MakePolygon open(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0));
  // An infinite line without end vertices makes no object.
  const TopoDS_Shape endless = BRepBuilderAPI_MakeEdge(new Geom_Line(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1))).Shape();

  // The factor 10 reaches every kind: the point (1, 2, 3) moves to (10, 20, 30), the edge grows
  // from 4 to 40 and the two unit segments of the wire from 2 to 20. The endless edge comes last,
  // so leaving it out does not shift the numbers of the others.
  const auto objects = importShapes({vertex, edge, open.Wire(), endless}, 10.0);
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(warningsOf(*importer), std::vector<int>{importer_warning::ShapeLeftOut});

  double x, y, z;
  ASSERT_EQ(objects[0]->getObjectType(), object_type::APoint);
  dynamic_cast<const WAPoint&>(*objects[0]).getCoordinates(x, y, z);
  EXPECT_NEAR(x, 10.0, 1e-9);
  EXPECT_NEAR(z, 30.0, 1e-9);

  ASSERT_EQ(objects[1]->getObjectType(), object_type::PolyCurve);
  EXPECT_EQ(objects[1]->getShapeKind(), shape_kind::Wire);
  const auto& line = dynamic_cast<const WPolyCurve&>(*objects[1]);
  EXPECT_NEAR(line.getLength(), 40.0, 1e-6);

  ASSERT_EQ(objects[2]->getObjectType(), object_type::PolyCurve);
  EXPECT_NEAR(dynamic_cast<const WPolyCurve&>(*objects[2]).getLength(), 20.0, 1e-6);

  // Each object carries the number of the shape it came from; the endless edge is logged, not
  // converted.
  const std::string log = logText();
  EXPECT_NE(log.find("Shape_3 successfully converted into Parametric_object_3 (Polycurve)."), std::string::npos);
  EXPECT_NE(log.find("Shape_4 (Edge)"), std::string::npos);
  EXPECT_EQ(log.find("Shape_4 successfully"), std::string::npos);
}

TEST_F(Conversion, InternalEntitiesAreRemovedBeforeConversion) {
  TopoDS_Face face = BRepBuilderAPI_MakeFace(gp_Pln(), 0, 4, 0, 4).Face();
  TopoDS_Shape inner = BRepBuilderAPI_MakeVertex(gp_Pnt(2, 2, 0)).Shape();
  // The orientation marks the vertex as internal. It has to be set before Add, which stores its
  // own copy of the shape together with its orientation.
  inner.Orientation(TopAbs_INTERNAL);
  BRep_Builder().Add(face, inner);
  // Makes sure that the face really starts with an internal entity; otherwise the empty result
  // after the import would prove nothing.
  ASSERT_EQ(findInternalEntities(face).size(), 1u);

  const auto objects = importShapes({face});
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_TRUE(findInternalEntities(dynamic_cast<const WObject&>(*objects[0]).getShape()).empty());
  const std::string log = logText();
  EXPECT_NE(log.find("    Internal entities found. Trying to remove them."), std::string::npos);
  EXPECT_NE(log.find("    Internal entities: (Vertex : 1) "), std::string::npos);
  EXPECT_NE(log.find("    All internal entities are removed. \n"), std::string::npos);

  // A shape without internal entities passes unchanged and silently.
  const TopoDS_Shape plain = box(0, 0, 0, 1, 1, 1);
  // IsSame asks for the same underlying shape and location, so a rebuilt box of equal size would
  // not pass.
  EXPECT_TRUE(importer->removeInternalEntities(plain).IsSame(plain));
}

// The nested compound must be opened too, while the solids stay whole instead of falling apart
// into faces. The leaves come in the order of adding: the two boxes of the inner compound, then
// the edge.
TEST(ImportedShapes, CompoundsOpenIntoTheirLeaves) {
  BRep_Builder builder;
  TopoDS_Compound inner, outer;
  builder.MakeCompound(inner);
  builder.MakeCompound(outer);
  builder.Add(inner, box(0, 0, 0, 1, 1, 1));
  builder.Add(inner, box(2, 0, 0, 3, 1, 1));
  builder.Add(outer, inner);
  builder.Add(outer, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 5), gp_Pnt(1, 0, 5)).Shape());
  std::vector<TopoDS_Shape> leaves;
  collectLeafShapes(outer, leaves);
  ASSERT_EQ(leaves.size(), 3u);
  EXPECT_EQ(leaves[0].ShapeType(), TopAbs_SOLID);
  EXPECT_EQ(leaves[1].ShapeType(), TopAbs_SOLID);
  EXPECT_EQ(leaves[2].ShapeType(), TopAbs_EDGE);
}

// Neither a null pointer nor a shape object that was never given a shape counts as valid; both are
// answered with false, not with an exception.
TEST(ImportedShapes, ValidityByObjectType) {
  std::unique_ptr<WObject_Export> point(createWAPointFromXYZ(1, 2, 3).release());
  EXPECT_TRUE(isObjectValid(point.get()));
  EXPECT_FALSE(isObjectValid(nullptr));
  WGenericShape empty;
  EXPECT_FALSE(isObjectValid(&empty));
}

TEST_F(Conversion, AnInvalidShellIsHealedOnce) {
  // Two squares that share no edge do not make a connected shell.
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  builder.Add(shell, BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Face());
  builder.Add(shell, BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 5), gp_Dir(0, 0, 1)), 0, 1, 0, 1).Face());
  // Both unit squares must survive the healing, hence the area of 2. A successful healing is only
  // written to the log: despite the word WARNING in that line, the list of warning codes stays
  // empty.
  const auto objects = importShapes({shell});
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_NEAR(dynamic_cast<const WBaseShape&>(*objects[0]).getArea(), 2.0, 1e-9);
  EXPECT_TRUE(warningsOf(*importer).empty());
  EXPECT_NE(logText().find("    WARNING: shape was invalid, but has been successfully healed."), std::string::npos);
}

// The two strips lie on either side of the limit: 1e-4 x 1e-3 gives an area of 1e-7, which is
// tiny, and 1e-3 x 1e-2 gives 1e-5, which is not.
TEST(ImportedShapes, TinyFacesByArea) {
  EXPECT_TRUE(isTinyFace(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1e-4, 0, 1e-3).Face()));
  EXPECT_FALSE(isTinyFace(BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1e-3, 0, 1e-2).Face()));
  EXPECT_FALSE(hasTinyFaces(box(0, 0, 0, 1, 1, 1)));
}

}  // namespace importer_test
}  // namespace qvx::test
