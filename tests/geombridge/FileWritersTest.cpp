// The geometry file writers: what they take, the units they write in, and their files read back.

#include "geombridge/FileWriters.h"

#include "geombridge/DxfControl.h"
#include "geombridge/LengthUnits.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/QvxGeometry.h"

#include "GeomBridgeTestSupport.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

namespace qvx::test {
namespace {

// A face on a discrete surface of one triangle.
TopoDS_Face discreteFace() {
  // The arrays count from 1 and the triangle names its corners by those indices, so uv(i) and
  // nodes(i) must describe the same corner.
  NCollection_Array1<gp_Pnt2d> uv(1, 3);
  NCollection_Array1<gp_Pnt> nodes(1, 3);
  uv(1) = gp_Pnt2d(0, 0), uv(2) = gp_Pnt2d(1, 0), uv(3) = gp_Pnt2d(0, 1);
  nodes(1) = gp_Pnt(0, 0, 0), nodes(2) = gp_Pnt(1, 0, 0), nodes(3) = gp_Pnt(0, 1, 0);
  NCollection_Array1<Poly_Triangle> triangles(1, 1);
  triangles(1) = Poly_Triangle(1, 2, 3);
  Handle(Geom_QVX_DiscreteSurface) surface = new Geom_QVX_DiscreteSurface(triangles, uv, nodes, 1);
  return BRepBuilderAPI_MakeFace(surface, 1e-7).Face();
}

TopoDS_Edge polyLineEdge() {
  NCollection_Array1<gp_Pnt> points(1, 3);
  points(1) = gp_Pnt(0, 0, 0), points(2) = gp_Pnt(1, 0, 0), points(3) = gp_Pnt(1, 1, 0);
  return BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_QVX_PolyLine(points))).Edge();
}

// Adds up edges as the explorer meets them. An edge shared by two faces is met once for each face,
// so the sum is the plain length for loose edges like those measured here, but not for a solid.
double edgeLength(const TopoDS_Shape& shape) {
  double length = 0.0;
  for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next())
    length += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(TopoDS::Edge(edges.Current())));
  return length;
}

// The extent along x, which is enough for a cube. The two false arguments leave out triangulation
// and shape tolerance; a box widened by the tolerance would miss the 1e-9 that the STEP test
// allows.
double boxSize(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape, box, false, false);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return x1 - x0;
}

// One row per writer, so that a test can run the same checks on each. The caller owns what
// create() returns, hence the unique_ptr around it. takesDiscrete says whether discrete surfaces
// and poly-lines are accepted.
struct WriterFactory {
  const char* name;
  FileWriter_Export* (*create)();
  bool takesDiscrete;
};

const WriterFactory Writers[] = {
    {"BRep", CreateBRepWriter, false},
    {"QvxBRep", CreateQvxBRepWriter, true},
    {"STEP", CreateStepWriter, false},
    {"DXF", CreateDxfWriter, false},
};

// One writer takes the whole series of calls, so refusals are also tried after an object was
// accepted. Null and empty objects count as Nothing, which is kept apart from Refused, the answer
// for a shape that the format cannot hold.
TEST(FileWriters, TakeObjectsTheirFormatCanHold) {
  HeldShape box(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  HeldShape discrete(discreteFace());
  HeldShape polyLine(polyLineEdge());
  // The braces matter: with parentheses this line would declare a function.
  HeldShape empty{TopoDS_Shape()};
  for (const WriterFactory& factory : Writers) {
    SCOPED_TRACE(factory.name);
    std::unique_ptr<FileWriter_Export> writer(factory.create());
    EXPECT_EQ(writer->addObject(nullptr, 1.0), file_writer_added::Nothing);
    EXPECT_EQ(writer->addObject(&empty, 1.0), file_writer_added::Nothing);
    EXPECT_EQ(writer->addObject(&box, 1.0), file_writer_added::Added);
    const int expected = factory.takesDiscrete ? file_writer_added::Added : file_writer_added::Refused;
    EXPECT_EQ(writer->addObject(&discrete, 1.0), expected);
    EXPECT_EQ(writer->addObject(&polyLine, 1.0), expected);
  }
}

TEST(FileWriters, BRepFilesHoldScaledCopies) {
  ScopedTempFolder folder;
  HeldShape line(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
  BRepWriter writer;
  writer.setUnit(4);
  EXPECT_EQ(writer.addObject(&line, 1.0), file_writer_added::Added);
  EXPECT_EQ(writer.addObject(&line, 0.5), file_writer_added::Added);
  const std::string path = folder.Path("lines.brep");
  ASSERT_TRUE(writer.write(path.c_str()));
  TopoDS_Shape back;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(back, path.c_str(), builder));
  // Objects are in metres and unit 4 is millimetres: 1 x 1000 x 1.0 plus 1 x 1000 x 0.5 gives
  // 1500. Adding the same object twice stores two copies, each with its own scale.
  EXPECT_NEAR(edgeLength(back), 1500.0, 1e-9);
  // The object itself is untouched.
  EXPECT_NEAR(edgeLength(heldShape(&line)), 1.0, 1e-12);

  // With nothing added, write() returns false and does not even leave an empty file.
  BRepWriter none;
  EXPECT_FALSE(none.write(folder.Path("none.brep").c_str()));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("none.brep")));
}

TEST(FileWriters, QvxBRepFilesKeepDiscreteSurfaces) {
  ScopedTempFolder folder;
  HeldShape discrete(discreteFace());
  std::unique_ptr<FileWriter_Export> writer(CreateQvxBRepWriter());
  ASSERT_EQ(writer->addObject(&discrete, 1.0), file_writer_added::Added);
  const std::string path = folder.Path("discrete.brep");
  ASSERT_TRUE(writer->write(path.c_str()));
  TopoDS_Shape back;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(back, path.c_str(), builder));
  TopExp_Explorer faces(back, TopAbs_FACE);
  ASSERT_TRUE(faces.More());
  // The downcast yields a null handle for any other surface type, so this shows that the surface
  // came back as itself and not as an approximation.
  EXPECT_FALSE(Handle(Geom_QVX_DiscreteSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(faces.Current()))).IsNull());
}

// The STEP file's text and the shapes Open CASCADE reads from it, in metres.
struct StepFile {
  std::string text;
  TopoDS_Shape shape;
};

// If setUnit is false, the unit argument is ignored and the writer keeps its default. The checks
// are EXPECTs because googletest's fatal ASSERTs cannot be used in a function that returns a
// value.
StepFile writeAndReadStep(int unit, bool setUnit, double size) {
  ScopedTempFolder folder;
  HeldShape cube(BRepPrimAPI_MakeBox(size, size, size).Shape());
  StepWriter writer;
  if (setUnit) writer.setUnit(unit);
  EXPECT_EQ(writer.addObject(&cube, 1.0), file_writer_added::Added);
  const std::string path = folder.Path("cube.step");
  EXPECT_TRUE(writer.write(path.c_str()));
  StepFile file{ScopedTempFolder::ReadPath(path), {}};
  // Open CASCADE keeps STEP settings in process-wide state, so reading runs under the shared
  // mutex. A std::mutex must not be locked twice by one thread, so nothing that takes this lock
  // may be called from here to the return.
  const std::lock_guard<std::mutex> lock(stepUnitSettingsLock());
  STEPControl_Reader reader;
  EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  // The unit is given in millimetres, so 1000 makes the shapes come out in metres. It is set on
  // the loaded model, hence after ReadFile, and TransferRoots applies it, hence before that.
  reader.SetSystemLengthUnit(1000.0);
  reader.TransferRoots();
  file.shape = reader.OneShape();
  return file;
}

TEST(FileWriters, StepFilesAreWrittenInTheChosenUnit) {
  struct StepCase {
    const char* name;
    int unit;
    bool set;
    const char* unitText;
  };
  // The first two rows share unit 0 and differ in whether setUnit is called: a writer left alone
  // uses metres, one given 0 uses millimetres.
  const StepCase cases[] = {
      {"never set: metres", 0, false, "SI_UNIT($,.METRE.)"},
      {"unspecified: millimetres", 0, true, "SI_UNIT(.MILLI.,.METRE.)"},
      {"millimetres", 4, true, "SI_UNIT(.MILLI.,.METRE.)"},
      {"yards have no STEP name: millimetres", 10, true, "SI_UNIT(.MILLI.,.METRE.)"},
      {"inches", 1, true, "'INCH'"},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A cube of one inch: the file holds it in its unit, and it reads back in metres.
    const StepFile file = writeAndReadStep(c.unit, c.set, 0.0254);
    EXPECT_NE(file.text.find(c.unitText), std::string::npos);
    ASSERT_FALSE(file.shape.IsNull());
    // The size must come back the same whichever unit was chosen, as 0.0254 m, 25.4 mm or 1 inch.
    // Coordinates that do not match the declared unit would show up here.
    EXPECT_NEAR(boxSize(file.shape), 0.0254, 1e-9);
  }
  // The inch file says one.
  EXPECT_NE(writeAndReadStep(1, true, 0.0254).text.find("CARTESIAN_POINT('',(1.,0.,0.))"), std::string::npos);
}

TEST(FileWriters, DxfFilesDeclareTheirUnit) {
  ScopedTempFolder folder;
  HeldShape line(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0)).Edge());
  struct DxfCase {
    int unit;
    int declared;
    double written;
    double millimetres;  // as the reader gives it back
  };
  // The one-metre line comes back as 1000 mm from millimetres, inches and metres alike. Code 25 is
  // declared as 0, which is unitless in DXF, and the reader then leaves the length at 1.
  const DxfCase cases[] = {{4, 4, 1000.0, 1000.0}, {1, 1, 39.370079, 1000.0}, {6, 6, 1.0, 1000.0}, {25, 0, 1.0, 1.0}};
  for (const DxfCase& c : cases) {
    SCOPED_TRACE(c.unit);
    DxfWriter writer;
    writer.setUnit(c.unit);
    EXPECT_EQ(writer.getDxfUnit(), c.declared);
    writer.addObject(&line, 1.0);
    const std::string path = folder.Path("line" + std::to_string(c.unit) + ".dxf");
    ASSERT_TRUE(writer.write(path.c_str()));
    const std::string text = ScopedTempFolder::ReadPath(path);
    // The text is compared to the character: the units variable must come first in the header,
    // ahead of $ACADVER, with its value right-aligned in six columns.
    EXPECT_TRUE(text.starts_with("  0\nSECTION\n  2\nHEADER\n  9\n$INSUNITS\n  70\n     " + std::to_string(c.declared) +
                                 "\n  9\n$ACADVER\n"))
        << text.substr(0, 80);
    // The header is added through a temporary file beside the target, which must be gone after a
    // successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    DxfControl_Reader reader;
    ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    reader.TransferRoots();
    EXPECT_EQ(reader.InsUnits(), c.declared);
    EXPECT_NEAR(edgeLength(reader.OneShape()), c.millimetres, 1e-6);
  }
}

TEST(FileWriters, UnitsHeaderGoesAfterTheFirstHeaderLine) {
  ScopedTempFolder folder;
  DxfWriter writer;
  writer.setUnit(4);
  // A header named in lower case, and a file without one: copied unchanged.
  folder.WriteFile("lower.dxf", "0\nSECTION\n2\nheader\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nEOF\n");
  folder.WriteFile("plain.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF");
  ASSERT_TRUE(writer.insertUnitsHeader(folder.Path("lower.dxf")));
  EXPECT_EQ(folder.ReadFile("lower.dxf"),
            "0\nSECTION\n2\nheader\n  9\n$INSUNITS\n  70\n     4\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nEOF\n");
  // A file without a header section is still a success, though no units are inserted. The input
  // had no line break after EOF and the result has one.
  ASSERT_TRUE(writer.insertUnitsHeader(folder.Path("plain.dxf")));
  EXPECT_EQ(folder.ReadFile("plain.dxf"), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("plain.dxf.tmp")));
  // No file to copy: false, and nothing is left behind.
  EXPECT_FALSE(writer.insertUnitsHeader(folder.Path("missing.dxf")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("missing.dxf.tmp")));
}

TEST(FileWriters, WritesThatCannotBeDoneFail) {
  HeldShape box(BRepPrimAPI_MakeBox(1, 1, 1).Shape());
  for (const WriterFactory& factory : Writers) {
    SCOPED_TRACE(factory.name);
    std::unique_ptr<FileWriter_Export> writer(factory.create());
    // The box makes sure that there is something to write, so the false below comes from the
    // missing folder and not from an empty writer.
    writer->addObject(&box, 1.0);
    EXPECT_FALSE(writer->write("/nonexistent-folder/out.file"));
  }
}

}  // namespace
}  // namespace qvx::test
