// The mesher input file, byte for byte against files written by hand from its format, and the
// writer's link and failure cases.

#include "geombridge/MesherData.h"
#include "geombridge/MesherDataWriter.h"
#include "geombridge/SubObjects.h"
#include "geombridge/TextForm.h"

#include "GeomBridgeTestSupport.h"
#include "MesherFixtures.h"

#include <fstream>
#include <sstream>

namespace qvx {
namespace mesher_file_test {

std::string readGolden(const std::string& name) {
  return test::ScopedTempFolder::ReadPath(std::string(GEOMBRIDGE_TEST_DATA_DIR) + "/mesher/" + name);
}

// The golden text with each "@TOPOLOGY@" replaced by the kernel's text of the next curve.
std::string withTopologies(std::string golden, const MesherData& data) {
  // The k-th marker gets the k-th curve of the edge list, because each pass replaces the first
  // marker still left. A golden file must therefore place its markers in the order of that list.
  // Spare curves are ignored; a spare marker stays in the text and makes the comparison fail.
  for (const MesherEdgeRef& edge : data.edgeSet.list) {
    const std::size_t at = golden.find("@TOPOLOGY@");
    if (at == std::string::npos) break;
    // The 10 is the length of "@TOPOLOGY@" and has to change with the marker.
    golden.replace(at, 10, "0, " + writeBRepText(edge->source));
  }
  return golden;
}

std::string textOf(MesherData& data) {
  // Formats the model in memory, without a writer or a file, so a test can build records by hand
  // that no shape would give. The padding of the names comes from the vertex count alone.
  std::ostringstream out;
  writeMesherText(data, mesherNumberWidth(data.vertexSet.size()), out);
  return out.str();
}

MesherVertexRef vertexAt(MesherData& data, double x, double y, double z) {
  return data.findOrCreateVertex(x, y, z, 1.0);
}

// A curve record without source (no topology text) over the given vertices.
MesherEdgeRef bareCurve(MesherData& data, std::vector<MesherVertexRef> vertices) {
  auto edge = std::make_shared<MesherEdge>();
  edge->vertices = std::move(vertices);
  // Taken before the add, so the index equals the 0-based place the curve then gets in the list:
  // the first curve has index 0 and is written as C01.
  edge->index = data.edgeSet.size();
  data.edgeSet.add(edge, Bnd_Box());
  return edge;
}

// The lines of a text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A newline at the very end adds no empty last line. In a mesher text three lines come before
  // the first point, so lines[3] is its record.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(MesherFile, EmptyModelWritesItsSevenLines) {
  test::ScopedTempFolder folder;
  std::unique_ptr<MesherDataWriter_Export> writer(CreateMesherDataWriter());
  std::unique_ptr<InputMesherDataLink_Export> link(writer->write(folder.Path("empty.dat").c_str()));
  // A model without any object still counts as a successful write: the link exists and merely
  // reports zero counts. The caller owns it.
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(folder.ReadFile("empty.dat"), readGolden("empty_model.txt"));
  EXPECT_EQ(link->getPointCount(), 0u);
  EXPECT_EQ(link->getVolumeCount(), 0u);
}

TEST(MesherFile, TwoFacesSharingAnEdgeShareOneCurveUsedReversedByTheSecond) {
  test::ScopedTempFolder folder;
  MesherDataWriter writer;
  writer.setCoarseUnit(2.5);
  auto shell = fixtures::shapeObject(fixtures::twoSquaresSharingAnEdge());
  writer.addObject(shell.get(), 0.5);
  shell.reset();  // the model keeps what it needs of the object
  std::unique_ptr<InputMesherDataLink_Export> link(writer.write(folder.Path("faces.dat").c_str()));
  ASSERT_NE(link, nullptr);
  // The curves are read from the writer's model after the write, since the golden file leaves
  // their kernel text open.
  EXPECT_EQ(folder.ReadFile("faces.dat"), withTopologies(readGolden("two_faces.txt"), *writer.getData()));
  // The link groups surfaces by the object they came from: one shell was added, so there is one
  // group, and its two entries are the 0-based indices of the faces.
  ASSERT_EQ(link->getSurfaceObjectCount(), 1u);
  ASSERT_EQ(link->getSurfaceCount(0), 2u);
  EXPECT_EQ(link->getSurfaceIndex(0, 0), 0u);
  EXPECT_EQ(link->getSurfaceIndex(0, 1), 1u);
}

TEST(MesherFile, NumberWidthFollowsThePointCountOnly) {
  struct Case {
    std::uint64_t points;
    std::uint64_t width;
  };
  // The cases sit on both sides of each step. They agree with the number of digits of the point
  // count plus ten: 89 gives 99 and width 2, 90 gives 100 and width 3, 990 gives 1000 and width 4,
  // and no points still give width 2.
  for (const Case& c : {Case{0, 2}, Case{5, 2}, Case{89, 2}, Case{90, 3}, Case{989, 3}, Case{990, 4}})
    EXPECT_EQ(mesherNumberWidth(c.points), c.width) << c.points;

  MesherData data;
  for (int i = 0; i < 5; ++i) vertexAt(data, i, 0, 0);
  // The curves all run over the same two points yet stay 150 separate records, because bareCurve
  // adds without looking for an equal one. Five points keep the width at 2, which is only a
  // minimum: C99 is followed by C100, uncut.
  for (int i = 0; i < 150; ++i) bareCurve(data, {data.vertexSet.list[0], data.vertexSet.list[1]});
  const std::vector<std::string> lines = linesOf(textOf(data));
  EXPECT_EQ(lines[3].substr(0, 5), "  P01");
  const auto curveLine = [&](const std::string& prefix) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  EXPECT_NE(curveLine("  C99 = FrameCurve 2 ("), lines.end());
  EXPECT_NE(curveLine("  C100 = FrameCurve 2 ("), lines.end());
  EXPECT_NE(curveLine("  C150 = FrameCurve 2 ("), lines.end());
  // A width taken from the 150 curves would have padded this name to three digits.
  EXPECT_EQ(curveLine("  C099"), lines.end());

  MesherData wide;
  for (int i = 0; i < 90; ++i) vertexAt(wide, i, 0, 0);
  EXPECT_EQ(linesOf(textOf(wide))[3].substr(0, 6), "  P001");
}

TEST(MesherFile, ListsBreakAfterEveryTenthReference) {
  MesherData data;
  std::vector<MesherVertexRef> vertices;
  // Every point needs its own x, so that twelve calls give twelve vertices, two more than fit on
  // the first line of a list.
  for (int i = 0; i < 12; ++i) vertices.push_back(vertexAt(data, i, 0, 0));
  bareCurve(data, vertices);
  const std::string text = textOf(data);
  EXPECT_NE(text.find("  C01 = FrameCurve 2 ( P01, P02, P03, P04, P05, P06, P07, P08, P09, P10,\n"
                      "     P11, P12,\n"
                      "  1,\n"
                      "  definition \n"
                      "  'coarseness \n"
                      "  1.0000000000000000000000e+00\n"
                      "  topology \n"
                      "' )\n"),
            std::string::npos)
      << text;
}

TEST(MesherFile, SurfaceAndVolumeRecordsFollowTheirKinds) {
  MesherData data;
  std::vector<MesherVertexRef> corners;
  for (int i = 0; i < 11; ++i) corners.push_back(vertexAt(data, i, 0, 0));
  const MesherEdgeRef curve = bareCurve(data, {corners[0], corners[1]});

  auto frame = std::make_shared<MesherFace>();  // no surface: a frame surface without topology
  // The reversed twin has no record of its own: it is written as the curve's name with a minus
  // sign, here C01, -C01.
  frame->boundary = {curve, makeReversedTwin(curve)};
  frame->internalPoints = {corners[2]};
  frame->internalCurves = {curve};
  frame->coarseness = 0.25;
  data.faceSet.add(frame, Bnd_Box());
  auto planar = std::make_shared<MesherFace>();
  // This kind gives a Triangle record, which has neither connectivities nor a definition block, so
  // the corners set below must not show up in the text.
  planar->surfaceKind = 9;
  planar->index = 1;
  planar->boundary = {curve};
  planar->triangleCorners = {corners[0], corners[1], corners[2]};
  data.faceSet.add(planar, Bnd_Box());
  // A face with nothing set still gets the connectivities line and the definition block, while its
  // empty internal lists are left out entirely.
  auto empty = std::make_shared<MesherFace>();
  empty->index = 2;
  data.faceSet.add(empty, Bnd_Box());

  auto volume = std::make_shared<MesherVolume>();
  volume->faces = {frame, planar};
  data.volumes.push_back(volume);
  auto full = std::make_shared<MesherVolume>();
  full->index = 1;
  full->faces = {frame};
  full->internalSurfaces = {empty};
  full->internalCurves = {curve};
  // Eleven points force a break inside a keyword list, whose continuation line is indented deeper
  // than that of a main list.
  full->internalPoints = corners;
  data.volumes.push_back(full);

  const std::string text = textOf(data);
  const std::string expected =
      "SURFACES\n"
      "  S01 = FrameSurf 4 ( C01, -C01,\n"
      "    connectivities \n"
      "    internal_point  P03,\n"
      "    internal_curves  C01,\n"
      "  definition \n"
      "  'coarseness \n"
      "  2.5000000000000000000000e-01\n"
      "  topology \n"
      "' )\n"
      "  S02 = Triangle 4 ( C01,\n"
      " )\n"
      "  S03 = FrameSurf 4 (\n"
      "    connectivities \n"
      "  definition \n"
      "  'coarseness \n"
      "  1.0000000000000000000000e+00\n"
      "  topology \n"
      "' )\n"
      "VOLUMES\n"
      "  V01 = General 12 ( S01, S02,\n"
      " )\n"
      "  V02 = General 12 ( S01,\n"
      "    internal_surfaces  S03,\n"
      "    internal_curves  C01,\n"
      "    internal_points  P01, P02, P03, P04, P05, P06, P07, P08, P09, P10,\n"
      "        P11,\n"
      " )\n"
      "END\n";
  // Compares everything from the surfaces to END, so an extra line after the last volume fails
  // too. Points and curves come earlier and are not compared here.
  EXPECT_EQ(text.substr(text.find("SURFACES\n")), expected);
}

TEST(MesherFile, RealsUseTwentyTwoDigitsWithTwoDigitExponents) {
  MesherData data;
  data.unit = -12.5;
  // The values are sums of powers of two (0.0078125 is 1/128), so they are stored exactly and
  // their further digits are all zeros.
  const MesherVertexRef soft = data.findOrCreateSoftVertex(0.0078125, 0, 0, 0.125);
  const std::vector<std::string> lines = linesOf(textOf(data));
  EXPECT_EQ(lines[1], "  coarse ( unit = -1.2500000000000000000000e+01 )");
  EXPECT_EQ(lines[3],
            "  P01 = SoftPoint ( 7.8125000000000000000000e-03 , 0.0000000000000000000000e+00 , "
            "0.0000000000000000000000e+00 , 1.2500000000000000000000e-01 )");
}

TEST(MesherDataWriter, LinkTellsTheEntitiesOfEveryObject) {
  test::ScopedTempFolder folder;
  MesherDataWriter writer;
  // The lower point is added first on purpose: the link counts points in the order of adding,
  // while the model numbers them differently, so mixing up the two orders shows.
  const auto low = StructureFactory::createPoint(5, 5, -1);
  const auto high = StructureFactory::createPoint(5, 5, 9);
  const auto line = StructureFactory::createLine({5, 5, 9}, {6, 5, 9});
  const auto poly = StructureFactory::createPolygon({{20, 0, 0}, {21, 0, 0}, {21, 1, 0}});
  const auto shell = fixtures::shapeObject(fixtures::twoSquaresSharingAnEdge());
  const auto box = fixtures::boxObject(gp_Pnt(10, 0, 0), 1, 1, 1);
  for (WObject* object :
       std::initializer_list<WObject*>{low.get(), high.get(), line.get(), poly.get(), shell.get(), box.get()})
    writer.addObject(object, 1.0);
  std::unique_ptr<InputMesherDataLink_Export> link(writer.write(folder.Path("link.dat").c_str()));
  ASSERT_NE(link, nullptr);
  const MesherData& data = *writer.getData();

  ASSERT_EQ(link->getPointCount(), 2u);
  EXPECT_EQ(data.vertexSet.list[link->getPointIndex(1)]->z, 9.0);
  EXPECT_EQ(data.vertexSet.list[link->getPointIndex(0)]->z, -1.0);
  EXPECT_EQ(link->getPointIndex(0), data.vertexSet.size() - 1);  // the lowest point is numbered last
  ASSERT_EQ(link->getCurveObjectCount(), 1u);
  ASSERT_EQ(link->getCurveCount(0), 1u);
  // The line starts where the second point lies, and both must be the very same vertex object, not
  // just equal coordinates.
  EXPECT_EQ(data.edgeSet.list[link->getCurveIndex(0, 0)]->vertices.front(), data.explicitPoints[1]);
  // Objects are counted per kind: the polygon is surface object 0 and the shell 1, although they
  // were added fourth and fifth. The box counts as a volume, not as a surface object.
  ASSERT_EQ(link->getSurfaceObjectCount(), 2u);
  EXPECT_EQ(link->getSurfaceCount(0), 1u);  // the polygon's face
  EXPECT_EQ(link->getSurfaceCount(1), 2u);
  ASSERT_EQ(link->getVolumeCount(), 1u);
  ASSERT_EQ(link->getVolumeFaceCount(0), 6u);
  for (std::uint64_t j = 0; j < 6; ++j) {
    const std::uint64_t index = link->getVolumeFaceIndex(0, j);
    ASSERT_LT(index, data.faceSet.size());
    EXPECT_TRUE(data.faceSet.list[index]->boundsVolume);
  }
  // Positions past the end are answered, not failed on: an index query gives NoMesherIndex and a
  // count query gives 0.
  EXPECT_EQ(link->getPointIndex(2), NoMesherIndex);
  EXPECT_EQ(link->getCurveCount(7), 0u);
  EXPECT_EQ(link->getVolumeFaceIndex(0, 6), NoMesherIndex);
}

TEST(MesherDataWriter, BadInputAddsNothingAndFailuresGiveNoLink) {
  test::ScopedTempFolder folder;
  MesherDataWriter writer;
  std::unique_ptr<WAPoint_Export> emptyPoint(CreateWAPoint());
  std::unique_ptr<WLine_Export> emptyLine(CreateWLine());
  std::unique_ptr<WPolyCurve_Export> emptyPoly(CreateWPolyCurve());
  std::unique_ptr<WBox_Export> emptyBox(CreateWBox());
  // These objects come straight from their factories with no geometry set, so each has nothing to
  // hand to the model.
  for (WObject_Export* object :
       std::initializer_list<WObject_Export*>{emptyPoint.get(), emptyLine.get(), emptyPoly.get(), emptyBox.get()})
    writer.addObject(static_cast<WObject*>(object), 0.5);
  writer.addObject(nullptr, 0.5);
  writer.refineAtObject(nullptr, 0.5);
  EXPECT_EQ(writer.write(folder.Path("missing/folder/model.dat").c_str()), nullptr);
  EXPECT_EQ(writer.write(nullptr), nullptr);

  // A fresh writer is used because write has already been called on the first one, and a writer
  // gives a link only once.
  MesherDataWriter once;
  once.addObject(static_cast<WObject*>(emptyPoint.get()), 1.0);
  std::unique_ptr<InputMesherDataLink_Export> link(once.write(folder.Path("once.dat").c_str()));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(folder.ReadFile("once.dat"), readGolden("empty_model.txt"));
  const auto point = StructureFactory::createPoint(1, 2, 3);
  once.addObject(point.get(), 1.0);
  // After the write the model is closed: the valid point is ignored and a second write gives no
  // link, even for a good path. Objects therefore have to be added before the single write.
  EXPECT_EQ(once.getData()->vertexSet.size(), 0u);
  EXPECT_EQ(once.write(folder.Path("twice.dat").c_str()), nullptr);
}

}  // namespace mesher_file_test
}  // namespace qvx
