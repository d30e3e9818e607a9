// The DXF reader and writer: hand-written drawings read into shapes, the writer's bytes, and
// shapes written and read back.

#include "geombridge/DxfControl.h"
#include "geombridge/QvxGeometry.h"

#include "GeomBridgeTestSupport.h"
#include "geombridge/ObjectServices.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>

namespace qvx::test {
namespace {

// A drawing of the given group lines: an optional header section, optional blocks, the entities.
std::string drawing(std::string_view entities, std::string_view header = "", std::string_view blocks = "") {
  // The arguments must end with a newline, because the closing 0/ENDSEC pair is appended straight
  // after them. A header ending in "70\n4" without one would run into that 0 and read as 40, and
  // ENDSEC would then stand where a group code belongs.
  std::string text;
  if (!header.empty()) text += "0\nSECTION\n2\nHEADER\n" + std::string(header) + "0\nENDSEC\n";
  if (!blocks.empty()) text += "0\nSECTION\n2\nBLOCKS\n" + std::string(blocks) + "0\nENDSEC\n";
  text += "0\nSECTION\n2\nENTITIES\n" + std::string(entities) + "0\nENDSEC\n0\nEOF\n";
  return text;
}

// The explorer counts a subshape once per parent it is reached through, not once per distinct
// shape. A closed wire of two edges therefore has a vertex count of 4, though it has two vertices.
// Map the shapes, as PolylinesBecomeConnectedWires does, where distinct ones are wanted.
int countOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  int count = 0;
  for (TopExp_Explorer explorer(shape, type); explorer.More(); explorer.Next()) ++count;
  return count;
}

// Adds up the arc length of the edges the explorer visits. An edge shared by two faces is visited
// twice and counts twice, so the result is a true length for wires and loose edges but not for
// shells.
double lengthOf(const TopoDS_Shape& shape) {
  double length = 0.0;
  for (TopExp_Explorer edges(shape, TopAbs_EDGE); edges.More(); edges.Next())
    length += GCPnts_AbscissaPoint::Length(BRepAdaptor_Curve(TopoDS::Edge(edges.Current())));
  return length;
}

// The two false arguments keep the triangulation and the shape's tolerance out of the box. Its
// corners are then those of the geometry itself and can be compared with coordinates worked out by
// hand.
Bnd_Box boxOf(const TopoDS_Shape& shape) {
  Bnd_Box box;
  BRepBndLib::AddOptimal(shape, box, false, false);
  return box;
}

void expectBox(const TopoDS_Shape& shape, const gp_XYZ& low, const gp_XYZ& high, double tolerance = 1e-6) {
  const Bnd_Box box = boxOf(shape);
  // Bnd_Box::Get raises an exception on a void box, so a shape without geometry has to stop here.
  // The assertion leaves only this helper; the calling test goes on with its next statement.
  ASSERT_FALSE(box.IsVoid());
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  EXPECT_NEAR(x0, low.X(), tolerance);
  EXPECT_NEAR(y0, low.Y(), tolerance);
  EXPECT_NEAR(z0, low.Z(), tolerance);
  EXPECT_NEAR(x1, high.X(), tolerance);
  EXPECT_NEAR(y1, high.Y(), tolerance);
  EXPECT_NEAR(z1, high.Z(), tolerance);
}

// Reads the text and builds its shapes; fails the test when reading is refused.
TopoDS_Shape readDrawing(DxfControl_Reader& reader, const std::string& text) {
  // An ASSERT macro cannot be used in a function that returns a value, so after a refused read the
  // two calls below still run and the caller gets whatever shape comes out.
  EXPECT_EQ(reader.ReadText(text), IFSelect_RetDone);
  reader.TransferRoots();
  return reader.OneShape();
}

// For tests that do not look at the messages or units: the reader is gone when this returns. The
// shape stays valid, since a TopoDS_Shape holds its geometry by handle.
TopoDS_Shape readDrawing(const std::string& text) {
  DxfControl_Reader reader;
  return readDrawing(reader, text);
}

// Looks for a part of a message, with regard to case, so that a test can pin the words that matter
// to it and leave the rest of the message free.
bool anyMessageHas(const DxfControl_Reader& reader, std::string_view part) {
  for (const std::string& message : reader.Messages())
    if (message.find(part) != std::string::npos) return true;
  return false;
}

// One drawing and what it must become. The entities are bare group lines that still need drawing()
// around them, the length is the sum over the edges, and low and high are opposite corners of the
// box in world coordinates, after any object system or elevation has been applied.
struct CurveCase {
  const char* name;
  const char* entities;
  int edges;
  double length;
  gp_XYZ low, high;
};

// Curves of every kind the reader takes, with their lengths and boxes.
const CurveCase CurveCases[] = {
    {"line", "0\nLINE\n8\n0\n10\n1\n20\n2\n30\n3\n11\n4\n21\n6\n31\n3\n", 1, 5.0, {1, 2, 3}, {4, 6, 3}},
    {"quarter arc", "0\nARC\n10\n0\n20\n0\n30\n0\n40\n2\n50\n0\n51\n90\n", 1, M_PI, {0, 0, 0}, {2, 2, 0}},
    {"arc across zero degrees",
     "0\nARC\n10\n0\n20\n0\n30\n0\n40\n2\n50\n270\n51\n90\n",
     1,
     2 * M_PI,
     {0, -2, 0},
     {2, 2, 0}},
    // Extrusion (0,0,-1): the object x axis is the world's -x, so the centre (3,0,1) lies at (-3,0,-1).
    {"circle in a mirrored object system",
     "0\nCIRCLE\n10\n3\n20\n0\n30\n1\n40\n1\n210\n0\n220\n0\n230\n-1\n",
     1,
     2 * M_PI,
     {-4, -1, -1},
     {-2, 1, -1}},
    // Two half circles of bulge 1 close into a circle of radius 1 around (1,0).
    {"closed polyline of bulges",
     "0\nLWPOLYLINE\n90\n2\n70\n1\n10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n42\n1\n",
     2,
     2 * M_PI,
     {0, -1, 0},
     {2, 1, 0}},
    // A negative bulge turns clockwise: the half circle from (0,0) to (2,0) runs over (1,1).
    {"clockwise bulge",
     "0\nLWPOLYLINE\n90\n2\n38\n5\n10\n0\n20\n0\n42\n-1\n10\n2\n20\n0\n",
     1,
     M_PI,
     {0, 0, 5},
     {2, 1, 5}},
    {"open polyline with a repeated vertex",
     "0\nLWPOLYLINE\n90\n4\n10\n0\n20\n0\n10\n3\n20\n0\n10\n3\n20\n0\n10\n3\n20\n4\n",
     2,
     7.0,
     {0, 0, 0},
     {3, 4, 0}},
    {"3D polyline",
     "0\nPOLYLINE\n66\n1\n70\n8\n0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n32\n0\nVERTEX\n10\n0\n20\n0\n30\n2\n70\n32\n"
     "0\nVERTEX\n10\n0\n20\n3\n30\n2\n70\n32\n0\nSEQEND\n",
     2,
     5.0,
     {0, 0, 0},
     {0, 3, 2}},
    // A 2D polyline sits at the elevation of its own point (group 30), whatever its vertices say.
    {"2D polyline at an elevation",
     "0\nPOLYLINE\n66\n1\n10\n0\n20\n0\n30\n7\n70\n0\n0\nVERTEX\n10\n0\n20\n0\n30\n99\n"
     "0\nVERTEX\n10\n4\n20\n0\n0\nSEQEND\n",
     1,
     4.0,
     {0, 0, 7},
     {4, 0, 7}},
};

// Length and box are both needed. The arc from 270 to 90 degrees with radius 2 measures 2π
// whichever half is drawn, but the half through (2,0) has x from 0 to 2. Likewise a bulge of -1
// and one of 1 both give a length of π, and the y range of 0 to 1 tells the side.
TEST(DxfReader, ReadsEachKindOfCurve) {
  for (const CurveCase& c : CurveCases) {
    SCOPED_TRACE(c.name);
    DxfControl_Reader reader;
    const TopoDS_Shape shape = readDrawing(reader, drawing(c.entities));
    ASSERT_FALSE(shape.IsNull());
    // The streamed front() is evaluated only when the expectation fails, which means that there is
    // a message, so it is not called on an empty list.
    EXPECT_TRUE(reader.Messages().empty()) << reader.Messages().front();
    // The count catches segments that should not exist. The polyline with a repeated vertex has
    // four vertices, but the step from (3,0) to (3,0) has no length and gives no edge: two edges
    // remain, 3 + 4 = 7 long.
    EXPECT_EQ(countOf(shape, TopAbs_EDGE), c.edges);
    EXPECT_NEAR(lengthOf(shape), c.length, 1e-9);
    expectBox(shape, c.low, c.high);
  }
}

TEST(DxfReader, PolylinesBecomeConnectedWires) {
  // Index 4 is the closed polyline of bulges. Inserting or moving a case before it in the table
  // changes what this test reads.
  const TopoDS_Shape wire = readDrawing(drawing(CurveCases[4].entities));
  ASSERT_EQ(wire.ShapeType(), TopAbs_WIRE);
  EXPECT_TRUE(wire.Closed());
  // Neighbouring segments share their vertices: the closed wire has two.
  EXPECT_EQ(countOf(wire, TopAbs_VERTEX), 4);
  // The map compares shapes without their orientation, so a vertex that ends one edge and begins
  // the next is entered once. Four visits by the explorer shrink to two entries; edges that merely
  // met at equal coordinates would leave four.
  TopTools_IndexedMapOfShape vertices;
  TopExp::MapShapes(wire, TopAbs_VERTEX, vertices);
  EXPECT_EQ(vertices.Extent(), 2);
}

TEST(DxfReader, PointsAndFaces) {
  // Covers a fraction, a negative number and an exponent: 1e3 has to arrive as 1000. The
  // comparison below has a tolerance of zero, so the parsed values must be exact.
  const TopoDS_Shape point = readDrawing(drawing("0\nPOINT\n10\n1.5\n20\n-2\n30\n1e3\n"));
  ASSERT_EQ(point.ShapeType(), TopAbs_VERTEX);
  EXPECT_TRUE(BRep_Tool::Pnt(TopoDS::Vertex(point)).IsEqual(gp_Pnt(1.5, -2, 1000), 0.0));

  // A face of three corners may leave out the fourth.
  const TopoDS_Shape triangle =
      readDrawing(drawing("0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n12\n0\n22\n3\n32\n0\n"));
  ASSERT_EQ(triangle.ShapeType(), TopAbs_FACE);
  // A right triangle with legs of 2 and 3 along the axes has an area of 3. A fourth corner wrongly
  // taken as another point would change it.
  EXPECT_NEAR(areaOf(triangle), 3.0, 1e-9);

  // Four corners off one plane give two triangles, sewn along their diagonal.
  const TopoDS_Shape folded = readDrawing(
      drawing("0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n1\n13\n0\n23\n1\n33\n0\n"));
  // Three of the corners lie at z = 0 and the third one at z = 1, so no plane holds all four. The
  // single shell checked below shows that the two triangles share their diagonal instead of lying
  // loose side by side.
  EXPECT_EQ(countOf(folded, TopAbs_FACE), 2);
  EXPECT_EQ(countOf(folded, TopAbs_SHELL), 1);
}

// The first four VERTEX records carry the positions, the next four name three of those positions
// each, counted from 1. One face names its first corner as -2; the shell can only close if that is
// taken as vertex 2, so the sign must not affect which position is meant.
TEST(DxfReader, FacesSharingEdgesAreSewnIntoOneShell) {
  // A tetrahedron as a polyface mesh: four positions, four triangles.
  const std::string mesh =
      "0\nPOLYLINE\n66\n1\n70\n64\n71\n4\n72\n4\n"
      "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n192\n0\nVERTEX\n10\n1\n20\n0\n30\n0\n70\n192\n"
      "0\nVERTEX\n10\n0\n20\n1\n30\n0\n70\n192\n0\nVERTEX\n10\n0\n20\n0\n30\n1\n70\n192\n"
      "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n3\n73\n2\n"
      "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n4\n"
      "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n128\n71\n-2\n72\n3\n73\n4\n"
      "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n4\n73\n3\n0\nSEQEND\n";
  const TopoDS_Shape shape = readDrawing(drawing(mesh));
  ASSERT_EQ(shape.ShapeType(), TopAbs_SHELL);
  EXPECT_EQ(countOf(shape, TopAbs_FACE), 4);
  EXPECT_TRUE(BRep_Tool::IsClosed(shape));
  // Three faces are right triangles with legs of 1, together 3 × 0.5 = 1.5. The slanted one is
  // equilateral with sides of √2 and has an area of √3/4 × 2 = √3/2.
  EXPECT_NEAR(areaOf(shape), 1.5 + std::sqrt(3.0) / 2.0, 1e-9);

  // A face naming a vertex the mesh does not have is left out with a message.
  DxfControl_Reader reader;
  std::string broken = mesh;
  // The text searched for is nine characters long and first occurs in the first face, since the
  // polyline's own counts read 71, 4, 72, 4. That face now names position 9 of a mesh with four,
  // while the other three faces stay as they were.
  broken.replace(broken.find("71\n1\n72\n3"), 9, "71\n9\n72\n3");
  const TopoDS_Shape rest = readDrawing(reader, drawing(broken));
  EXPECT_EQ(countOf(rest, TopAbs_FACE), 3);
  EXPECT_TRUE(anyMessageHas(reader, "names vertex 9 of 4"));
}

// The base point (1,0,0) is deliberately not the origin. A reader that did not subtract it would
// put the "moved" case at x = 11 to 12 instead of 10 to 11, and each other case would be shifted
// as well.
const char* const UnitBlock =
    "0\nBLOCK\n2\nunit\n70\n0\n10\n1\n20\n0\n30\n0\n"
    "0\nLINE\n10\n1\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n0\nENDBLK\n";

// The inserts spell the name UNIT, Unit and unit, so blocks must be found without regard to case.
// In the rotated case the line of length 1 is scaled by 2 and turned by 90 degrees about the
// insertion point, from (10,0) to (10,2). The array has three columns 5 apart and two rows 10
// apart: the last column starts at x = 10 and ends at 11, and the rows lie at y = 0 and 10.
TEST(DxfReader, InsertsPlaceBlocks) {
  struct InsertCase {
    const char* name;
    const char* insert;
    int edges;
    gp_XYZ low, high;
  };
  // The block's line runs from its base point (1,0,0) one unit along x.
  const InsertCase cases[] = {
      {"moved", "0\nINSERT\n2\nUNIT\n10\n10\n20\n0\n30\n0\n", 1, {10, 0, 0}, {11, 0, 0}},
      {"rotated and scaled",
       "0\nINSERT\n2\nUnit\n10\n10\n20\n0\n30\n0\n41\n2\n42\n2\n43\n2\n50\n90\n",
       1,
       {10, 0, 0},
       {10, 2, 0}},
      {"mirrored", "0\nINSERT\n2\nunit\n10\n0\n20\n0\n30\n0\n41\n-1\n", 1, {-1, 0, 0}, {0, 0, 0}},
      {"stretched", "0\nINSERT\n2\nunit\n10\n0\n20\n0\n30\n0\n41\n3\n42\n1\n43\n1\n", 1, {0, 0, 0}, {3, 0, 0}},
      {"array of 2 by 3",
       "0\nINSERT\n2\nunit\n10\n0\n20\n0\n30\n0\n70\n3\n71\n2\n44\n5\n45\n10\n",
       6,
       {0, 0, 0},
       {11, 10, 0}},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    DxfControl_Reader reader;
    const TopoDS_Shape shape = readDrawing(reader, drawing(c.insert, "", UnitBlock));
    ASSERT_FALSE(shape.IsNull());
    // Any message would mean that something was skipped, so even a case with the right edge count
    // and box fails if the reader complained.
    EXPECT_TRUE(reader.Messages().empty());
    EXPECT_EQ(countOf(shape, TopAbs_EDGE), c.edges);
    expectBox(shape, c.low, c.high);
  }
}

TEST(DxfReader, BlocksThatCannotBeExpandedAreSkipped) {
  // A block that inserts itself, one that does not exist and an array too large to expand.
  const std::string blocks =
      std::string(UnitBlock) +
      "0\nBLOCK\n2\nloop\n0\nINSERT\n2\nloop\n0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n";
  DxfControl_Reader reader;
  // The inserts fail in different ways. 30000 by 30000 is 9e8 copies, far over the limit of
  // 1000000. The fourth insert starts at 9e11 and is stretched by 5e11, so its line ends at
  // 1.4e12. The fifth has columns at 0, 1e12 and 2e12. The last one is good and must still be
  // placed after all the failures before it.
  const TopoDS_Shape shape = readDrawing(
      reader, drawing("0\nINSERT\n2\nloop\n0\nINSERT\n2\nmissing\n0\nINSERT\n2\nunit\n70\n30000\n71\n30000\n"
                      "0\nINSERT\n2\nunit\n10\n9e11\n41\n5e11\n0\nINSERT\n2\nunit\n70\n3\n44\n1e12\n"
                      "0\nINSERT\n2\nunit\n",
                      "", blocks));
  EXPECT_TRUE(anyMessageHas(reader, "inserts itself"));
  // The drawing says "missing", the message "MISSING": block names are reported in upper case.
  EXPECT_TRUE(anyMessageHas(reader, "\"MISSING\" is not defined"));
  EXPECT_TRUE(anyMessageHas(reader, "more than 1000000 entities"));
  // A copy scaled or arrayed beyond the coordinates' range.
  EXPECT_EQ(std::count_if(reader.Messages().begin(), reader.Messages().end(),
                          [](const std::string& m) { return m.find("a coordinate is out of range") != m.npos; }),
            2);
  // What could be placed is kept: the loop block's own line and the last insert.
  EXPECT_EQ(countOf(shape, TopAbs_EDGE), 2);
}

TEST(DxfReader, DeclaredUnitsGiveMillimetres) {
  // The line in the drawing is 2 units long, so the length expected is twice the millimetres in a
  // unit: 2 × 25.4 = 50.8 for inches and 2 × 1000 for metres. The value for inches is padded with
  // blanks, which the reader has to accept.
  struct UnitCase {
    const char* header;
    int insUnits;
    double length;
  };
  const UnitCase cases[] = {
      {"", -1, 2.0},                                                    // no header: drawing units
      {"9\n$INSUNITS\n70\n4\n", 4, 2.0},                                // millimetres
      {"9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n     1\n", 1, 50.8},  // inches
      {"9\n$INSUNITS\n70\n6\n", 6, 2000.0},                             // metres
      {"9\n$INSUNITS\n70\n0\n", 0, 2.0},                                // unitless: drawing units
      {"9\n$INSUNITS\n70\n25\n", 25, 2.0},                              // out of the table: drawing units
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.header);
    DxfControl_Reader reader;
    const TopoDS_Shape shape =
        readDrawing(reader, drawing("0\nLINE\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n", c.header));
    // The declared number comes back as it stands in the file, even 25, which scales nothing, and
    // -1 stands for a drawing that declares none. A caller can thus tell "unitless" from "not
    // stated".
    EXPECT_EQ(reader.InsUnits(), c.insUnits);
    EXPECT_NEAR(lengthOf(shape), c.length, 1e-6);
  }
}

TEST(DxfReader, SkippedEntitiesAreReported) {
  DxfControl_Reader reader;
  // One LINE in this drawing is good. The others fail on a value, a range, a zero length or paper
  // space, so one edge remains. The two TEXT entities are far apart but share a single message
  // with their count.
  const TopoDS_Shape shape = readDrawing(
      reader, drawing("0\nTEXT\n1\nhello\n0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nTEXT\n1\nagain\n"
                      "0\nLINE\n10\nnan\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                      "0\nLINE\n10\n1e200\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                      // Beyond 10^12 the kernel's algorithms no longer advance by its tolerance.
                      "0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n3e14\n32\n0\n"
                      "0\nLINE\n10\n1\n20\n1\n30\n1\n11\n1\n21\n1\n31\n1\n"
                      "0\nCIRCLE\n10\n0\n20\n0\n30\n0\n40\n-1\n"
                      "0\nLINE\n67\n1\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"));
  EXPECT_EQ(countOf(shape, TopAbs_EDGE), 1);
  EXPECT_TRUE(anyMessageHas(reader, "Skipped 2 TEXT entities (not supported)"));
  EXPECT_TRUE(anyMessageHas(reader, "Skipped 1 paper-space entity"));
  EXPECT_TRUE(anyMessageHas(reader, "LINE at line 27 skipped: the value \"nan\" of group 10 is not a usable number"));
  EXPECT_TRUE(anyMessageHas(reader, "\"1e200\""));
  EXPECT_TRUE(anyMessageHas(reader, "3DFACE at line 55 skipped: a coordinate is out of range"));
  EXPECT_TRUE(anyMessageHas(reader, "its length is zero"));
  EXPECT_TRUE(anyMessageHas(reader, "its radius is not positive"));
}

TEST(DxfReader, RefusesWhatIsNoAsciiDrawing) {
  struct BadCase {
    const char* name;
    // A std::string, not a C string, because two of the cases contain a zero byte. They are built
    // with an explicit length (22 and 12) that counts this byte; without it the text would end
    // there.
    std::string text;
    IFSelect_ReturnStatus status;
    const char* message;
  };
  const BadCase cases[] = {
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "garbage", IFSelect_RetError, "Binary DXF"},
      {"group code that is no number", "0\nSECTION\n2\nENTITIES\nLINE\n10\n", IFSelect_RetFail,
       "Line 5: a group code was expected, found \"LINE\""},
      {"truncated inside a group", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10", IFSelect_RetFail,
       "Line 7: the file ends before the value of group 10"},
      {"binary bytes", std::string("0\nSECTION\n\0\n", 12), IFSelect_RetFail, "binary data"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    DxfControl_Reader reader;
    EXPECT_EQ(reader.ReadText(c.text), c.status);
    // Unlike in the curve test, this expectation can fail with no message at all, hence the check
    // before front().
    EXPECT_TRUE(anyMessageHas(reader, c.message)) << (reader.Messages().empty() ? "" : reader.Messages().front());
    // A refused drawing must leave nothing behind: a caller that ignores the status gets no roots
    // and a null shape, not the part read before the error.
    EXPECT_EQ(reader.TransferRoots(), 0);
    EXPECT_TRUE(reader.OneShape().IsNull());
  }

  // Empty text and a file that does not exist.
  DxfControl_Reader reader;
  // Empty text is not an error to the reader. It is accepted and simply yields no roots, whereas a
  // file that cannot be opened gives RetError.
  EXPECT_EQ(reader.ReadText(""), IFSelect_RetDone);
  EXPECT_EQ(reader.TransferRoots(), 0);
  EXPECT_TRUE(reader.OneShape().IsNull());
  EXPECT_EQ(reader.ReadFile("/nonexistent/drawing.dxf"), IFSelect_RetError);
}

TEST(DxfReader, ToleratesWindowsLineEndsAndAMissingEnd) {
  // Besides the line ends, this covers group codes padded with blanks and a number with a plus
  // sign and a two-digit exponent. The text stops after the last coordinate, without ENDSEC or
  // EOF, and the LINE being read at that point must still be kept.
  const std::string text =
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
      " 11\r\n+1.5E+00\r\n 21\r\n0.0\r\n 31\r\n0.0\r\n";
  const TopoDS_Shape shape = readDrawing(text);
  EXPECT_NEAR(lengthOf(shape), 1.5, 1e-12);
}

TEST(DxfWriter, WritesLinesWithAHeader) {
  DxfControl_Writer writer;
  EXPECT_EQ(writer.TransferShape(BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(1, 2.5, -3)).Edge()),
            IFSelect_RetDone);
  EXPECT_EQ(writer.TransferShape(BRepBuilderAPI_MakeVertex(gp_Pnt(0.1, 0, 1e-20)).Vertex()), IFSelect_RetDone);
  // The whole text is compared, so a change to the padding of group codes, the order of entities
  // or the number format shows here. Numbers are written briefly but without loss: 2.5 and 0.1
  // have no trailing digits, and 1e-20 is not rounded to 0.
  EXPECT_EQ(writer.Text(),
            "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
            "  0\nSECTION\n  2\nENTITIES\n"
            "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n2.5\n 31\n-3\n"
            "  0\nPOINT\n  8\n0\n 10\n0.1\n 20\n0\n 30\n1e-20\n"
            "  0\nENDSEC\n  0\nEOF\n");
  // Both calls come after the text was compared and check the status alone. A null shape is
  // reported as RetVoid, and a second argument of 1 as RetFail, though a vertex passed without
  // that argument is accepted above.
  EXPECT_EQ(writer.TransferShape(TopoDS_Shape()), IFSelect_RetVoid);
  EXPECT_EQ(writer.TransferShape(BRepBuilderAPI_MakeVertex(gp_Pnt()).Vertex(), 1), IFSelect_RetFail);
}

TEST(DxfWriter, WritesArcsInTheirObjectSystem) {
  // A quarter circle of radius 2 about (0,0,1) facing down: extrusion (0,0,-1), where the object x
  // axis is the world's -x.
  Handle(Geom_Circle) circle = new Geom_Circle(gp_Ax2(gp_Pnt(0, 0, 1), gp_Dir(0, 0, -1), gp_Dir(1, 0, 0)), 2.0);
  DxfControl_Writer writer;
  // The arc starts at (2,0,1) and, turning about the downward axis, ends at (0,-2,1). With x
  // negated, these are (-2,0) and (0,-2) in the object system, which lie at 180 and 270 degrees.
  // The centre's height of 1 becomes -1, as the object z axis points down.
  writer.TransferShape(BRepBuilderAPI_MakeEdge(circle, 0.0, M_PI / 2).Edge());
  const std::string text = writer.Text();
  EXPECT_NE(text.find("  0\nARC\n  8\n0\n 10\n0\n 20\n0\n 30\n-1\n 40\n2\n 50\n180\n 51\n270\n"
                      "210\n0\n220\n0\n230\n-1\n"),
            std::string::npos)
      << text;
}

TEST(DxfWriter, WritesPolyLinesThroughTheirOwnPoints) {
  NCollection_Array1<gp_Pnt> points(1, 3);
  points(1) = gp_Pnt(0, 0, 0), points(2) = gp_Pnt(1, 0, 0), points(3) = gp_Pnt(1, 1, 0.5);
  DxfControl_Writer writer;
  writer.TransferShape(BRepBuilderAPI_MakeEdge(Handle(Geom_Curve)(new Geom_QVX_PolyLine(points))).Edge());
  const std::string text = writer.Text();
  EXPECT_NE(text.find("  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n 30\n0\n 70\n8\n"
                      "  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 70\n32\n"
                      "  0\nVERTEX\n  8\n0\n 10\n1\n 20\n0\n 30\n0\n 70\n32\n"
                      "  0\nVERTEX\n  8\n0\n 10\n1\n 20\n1\n 30\n0.5\n 70\n32\n  0\nSEQEND\n  8\n0\n"),
            std::string::npos)
      << text;
  // The segments measure 1 and √(1² + 0.5²) = √1.25. A tolerance of 1e-12 leaves no room for an
  // approximated curve, so the three points themselves must have been written.
  EXPECT_NEAR(lengthOf(readDrawing(text)), 1.0 + std::sqrt(1.25), 1e-12);
}

TEST(DxfRoundTrip, CurvesComeBackAsTheyWere) {
  Handle(Geom_Circle) tilted = new Geom_Circle(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(1, 1, 1), gp_Dir(1, -1, 0)), 1.5);
  // Despite the name, these are points that the spline is fitted to, not its control poles.
  TColgp_Array1OfPnt poles(1, 4);
  poles(1) = gp_Pnt(0, 0, 0);
  poles(2) = gp_Pnt(1, 2, 0);
  poles(3) = gp_Pnt(3, 2, 1);
  poles(4) = gp_Pnt(4, 0, 0);
  Handle(Geom_BSplineCurve) spline = GeomAPI_PointsToBSpline(poles).Curve();
  struct EdgeCase {
    const char* name;
    TopoDS_Edge edge;
    // Relative to the edge's length when lengths are compared; ten times the same number serves as
    // an absolute distance further down. The spline is allowed 1e-2, far more than the rest, so
    // its round trip is held to an approximation only.
    double lengthTolerance;
  };
  const EdgeCase cases[] = {
      {"line", BRepBuilderAPI_MakeEdge(gp_Pnt(-1, 0.1, 7), gp_Pnt(3, 1e-3, 2)).Edge(), 1e-12},
      {"tilted arc", BRepBuilderAPI_MakeEdge(tilted, 0.5, 4.0).Edge(), 1e-9},
      {"tilted circle", BRepBuilderAPI_MakeEdge(tilted).Edge(), 1e-9},
      {"spline", BRepBuilderAPI_MakeEdge(spline).Edge(), 1e-2},
  };
  ScopedTempFolder folder;
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    DxfControl_Writer writer;
    ASSERT_EQ(writer.TransferShape(c.edge), IFSelect_RetDone);
    const std::string path = folder.Path(std::string(c.name) + ".dxf");
    ASSERT_EQ(writer.WriteFile(path.c_str()), IFSelect_RetDone);
    DxfControl_Reader reader;
    ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
    ASSERT_EQ(reader.TransferRoots(), 1);
    const TopoDS_Shape back = reader.OneShape();
    EXPECT_NEAR(lengthOf(back), lengthOf(c.edge), c.lengthTolerance * lengthOf(c.edge));
    // Both ends and the middle of the curve are on the curve read back.
    BRepAdaptor_Curve curve(c.edge);
    for (double t : {0.0, 0.5, 1.0}) {
      // The points are taken by parameter from the original edge. For the full circle the first
      // and the last one coincide, so the middle point is what shows that the far side came back
      // too.
      const gp_Pnt p = curve.Value(curve.FirstParameter() + t * (curve.LastParameter() - curve.FirstParameter()));
      EXPECT_LT(distanceToShapeFromPoint(back, p), c.lengthTolerance * 10) << t;
    }
  }
}

TEST(DxfRoundTrip, SolidsComeBackAsClosedShells) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 1.0, 2.0, 3.0).Shape();
  // The cylinder spans x from 9 to 11 and the box from 1 to 2. The gap keeps sewing from joining
  // them, so two shells can be expected.
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 0, 0), gp_Dir(0, 0, 1)), 1.0, 2.0).Shape();
  DxfControl_Writer writer;
  writer.TransferShape(box);
  writer.TransferShape(cylinder);
  DxfControl_Reader reader;
  ASSERT_EQ(reader.ReadText(writer.Text()), IFSelect_RetDone);
  // Both solids were written into one drawing as loose faces, and they come back as a single root
  // that holds both shells.
  ASSERT_EQ(reader.TransferRoots(), 1);
  const TopoDS_Shape back = reader.OneShape();
  // Two closed shells: a box of twelve triangles and a cylinder as fine as its mesh.
  ASSERT_EQ(countOf(back, TopAbs_SHELL), 2);
  int closed = 0;
  for (TopExp_Explorer shells(back, TopAbs_SHELL); shells.More(); shells.Next())
    closed += BRep_Tool::IsClosed(shells.Current());
  EXPECT_EQ(closed, 2);
  TopoDS_Shape boxBack, cylinderBack;
  // The shell with twelve faces is taken for the box, two triangles for each of six sides;
  // anything else goes to the cylinder. The assertion below guards against no shell having twelve.
  for (TopExp_Explorer shells(back, TopAbs_SHELL); shells.More(); shells.Next())
    (countOf(shells.Current(), TopAbs_FACE) == 12 ? boxBack : cylinderBack) = shells.Current();
  ASSERT_FALSE(boxBack.IsNull());
  // A box of 1 × 2 × 3 has an area of 2 × (2 + 3 + 6) = 22 and a volume of 6. The volume's sign
  // depends on which way the sewn shell faces, hence the absolute value.
  EXPECT_NEAR(areaOf(boxBack), 22.0, 1e-9);
  EXPECT_NEAR(std::fabs(volumeOf(boxBack)), 6.0, 1e-9);
  expectBox(boxBack, {1, 2, 3}, {2, 4, 6});
  // Flat triangles only approximate the round side, so the volume of 2π may be off by five
  // percent, about 0.31.
  EXPECT_NEAR(std::fabs(volumeOf(cylinderBack)), M_PI * 2.0, 0.05 * M_PI * 2.0);
}

}  // namespace
}  // namespace qvx::test
