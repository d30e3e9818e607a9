// The mesher input of a soil block split by a discrete terrain: the part of the terrain between
// the two layers reaches the file as one shared frame surface on its own triangles, with a closed
// boundary on the terrain, and points and surfaces near it land in the right volume.

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/MesherData.h"
#include "geombridge/MesherDataWriter.h"
#include "geombridge/ShapeSplitter.h"
#include "geombridge/SubObjects.h"

#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace qvx::test {
namespace mesher_discrete_face_test {

// The terrain: bumpy heights over [0, 8] x [0, 8]. The block's footprint cuts through its
// triangles, not along their sides.
constexpr std::size_t TerrainCells = 8;
constexpr double X0 = 1.5, X1 = 6.5, Y0 = 1.25, Y1 = 6.75;
constexpr double Bottom = -2.0, Top = 2.0;
constexpr double OnTerrain = 1e-7;

double terrainAt(double x, double y) { return gridTriangleHeight(x, y, bumpyHeight); }

bool onFootprintBorder(const gp_Pnt& p) {
  const auto near = [](double a, double b) { return std::abs(a - b) < OnTerrain; };
  return near(p.X(), X0) || near(p.X(), X1) || near(p.Y(), Y0) || near(p.Y(), Y1);
}

bool insideFootprint(const gp_Pnt& p) {
  return p.X() > X0 - OnTerrain && p.X() < X1 + OnTerrain && p.Y() > Y0 - OnTerrain && p.Y() < Y1 + OnTerrain;
}

// One record of the file: its kind and its reference lists ("" for the main list, then the
// keyword of each further list), references as written ("P03", "-C12").
struct Record {
  std::string kind;
  std::map<std::string, std::vector<std::string>> lists;
};

struct MesherFileContent {
  std::map<std::string, gp_Pnt> points;
  std::map<std::string, Record> records;  // curves, surfaces and volumes by name
  bool complete = false;                  // the last line is "END"
};

std::vector<std::string> referencesIn(const std::string& text) {
  static const std::regex reference("-?[PCS][0-9]+");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

MesherFileContent parseMesherFile(const std::string& text) {
  static const std::regex pointLine(R"(^  (P[0-9]+) = (Soft|Hard)Point \( (\S+) , (\S+) , (\S+) , \S+ \)$)");
  static const std::regex header(R"(^  ([CSV][0-9]+) = (\w+) [0-9]+ \((.*)$)");
  static const std::regex listLine(
      R"(^    (connectivities|internal_point|internal_curves|internal_surfaces|internal_points) (.*)$)");
  MesherFileContent content;
  std::istringstream in(text);
  Record* current = nullptr;
  std::string key;
  bool inTopology = false;
  std::string last;
  for (std::string line; std::getline(in, line); last = line) {
    std::smatch match;
    if (inTopology) {
      if (line.size() >= 3 && line.compare(line.size() - 3, 3, "' )") == 0) inTopology = false;
      continue;
    }
    if (line == "  topology ") {
      inTopology = true;
    } else if (std::regex_match(line, match, pointLine)) {
      content.points[match[1]] = gp_Pnt(std::stod(match[3]), std::stod(match[4]), std::stod(match[5]));
    } else if (std::regex_match(line, match, header)) {
      current = &content.records[match[1]];
      current->kind = match[2];
      key.clear();
      current->lists[key] = referencesIn(match[3]);
    } else if (current != nullptr && std::regex_match(line, match, listLine)) {
      key = match[1];
      current->lists[key] = referencesIn(match[2]);
    } else if (current != nullptr && line.rfind("    ", 0) == 0) {
      for (const std::string& reference : referencesIn(line)) current->lists[key].push_back(reference);
    }
  }
  content.complete = last == "END";
  return content;
}

// The points of a curve reference in the direction of travel.
std::vector<std::string> curvePoints(const MesherFileContent& file, const std::string& reference) {
  const bool reversed = reference[0] == '-';
  const auto found = file.records.find(reversed ? reference.substr(1) : reference);
  if (found == file.records.end()) return {};
  std::vector<std::string> points = found->second.lists.at("");
  if (reversed) std::reverse(points.begin(), points.end());
  return points;
}

// The box cut by the terrain, with the layer below and above it and the terrain's part inside
// the footprint, as objects.
class DiscreteTerrainMesherInput : public ::testing::Test {
protected:
  void SetUp() override {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(X0, Y0, Bottom), gp_Pnt(X1, Y1, Top)).Shape();
    const TopoDS_Face terrain = discreteHeightField(TerrainCells, bumpyHeight);
    ShapeSplitter splitter;
    splitter.addArgument(box);
    splitter.addArgument(terrain);
    ASSERT_TRUE(splitter.run());
    for (const TopoDS_Shape& cut : splitter.pieces) {
      Bnd_Box bounds;
      BRepBndLib::Add(cut, bounds);
      double xmin, ymin, zmin, xmax, ymax, zmax;
      bounds.Get(xmin, ymin, zmin, xmax, ymax, zmax);
      if (cut.ShapeType() == TopAbs_SOLID) (zmax < Top - 0.5 ? lower : upper) = shapeObject(cut);
      else if (xmin > X0 - 0.1 && xmax < X1 + 0.1) terrainPart = shapeObject(cut);
    }
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(terrainPart, nullptr);
    ASSERT_TRUE(isOnDiscreteSurface(terrainPart->getFace(0)->getFace()));
  }

  // Writes the objects (the layers first) and reads the file back.
  MesherFileContent write(const std::vector<WObject*>& more = {}) {
    MesherDataWriter writer;
    writer.addObject(upper.get(), 1.0);
    writer.addObject(lower.get(), 1.0);
    for (WObject* object : more) writer.addObject(object, 1.0);
    link.reset(writer.write(folder.Path("terrain.dat").c_str()));
    EXPECT_NE(link, nullptr);
    return parseMesherFile(folder.ReadFile("terrain.dat"));
  }

  // The name of the point, curve, surface or volume with the given 0-based index.
  static std::string entityName(const MesherFileContent& file, char letter, std::uint64_t index) {
    const auto matches = [&](const std::string& name) {
      return name[0] == letter && std::stoull(name.substr(1)) == index + 1;
    };
    for (const auto& entry : file.points)
      if (matches(entry.first)) return entry.first;
    for (const auto& entry : file.records)
      if (matches(entry.first)) return entry.first;
    return {};
  }

  ScopedTempFolder folder;
  std::unique_ptr<WGenericShape> lower, upper, terrainPart;
  std::unique_ptr<InputMesherDataLink_Export> link;
};

TEST_F(DiscreteTerrainMesherInput, TerrainIsOneSharedFrameSurfaceOnItsOwnTriangles) {
  const MesherFileContent file = write({terrainPart.get()});
  ASSERT_TRUE(file.complete);
  ASSERT_EQ(link->getVolumeCount(), 2u);
  ASSERT_EQ(link->getSurfaceObjectCount(), 1u);
  ASSERT_EQ(link->getSurfaceCount(0), 1u);
  // Both layers are bounded by the terrain's part: one surface, listed in both volumes.
  const std::uint64_t terrainIndex = link->getSurfaceIndex(0, 0);
  for (std::uint64_t v = 0; v < 2; ++v) {
    std::set<std::uint64_t> faces;
    for (std::uint64_t j = 0; j < link->getVolumeFaceCount(v); ++j) faces.insert(link->getVolumeFaceIndex(v, j));
    EXPECT_EQ(faces.size(), 6u) << "volume " << v;
    EXPECT_EQ(faces.count(terrainIndex), 1u) << "volume " << v;
  }
  const std::string terrainName = entityName(file, 'S', terrainIndex);
  ASSERT_FALSE(terrainName.empty());
  const Record& terrain = file.records.at(terrainName);
  EXPECT_EQ(terrain.kind, "FrameSurf");

  // The connectivities: the terrain's triangles over the footprint, all on the terrain, all turned
  // the same way, covering the footprint once.
  ASSERT_EQ(terrain.lists.count("connectivities"), 1u);
  const std::vector<std::string>& corners = terrain.lists.at("connectivities");
  ASSERT_FALSE(corners.empty());
  ASSERT_EQ(corners.size() % 3, 0u);
  double planArea = 0.0, upward = 0.0, downward = 0.0;
  std::set<std::string> cornersOnBorder;
  for (std::size_t t = 0; t < corners.size(); t += 3) {
    const gp_Pnt a = file.points.at(corners[t]), b = file.points.at(corners[t + 1]), c = file.points.at(corners[t + 2]);
    for (std::size_t k = 0; k < 3; ++k) {
      const gp_Pnt& p = file.points.at(corners[t + k]);
      EXPECT_NEAR(p.Z(), terrainAt(p.X(), p.Y()), OnTerrain) << corners[t + k];
      EXPECT_TRUE(insideFootprint(p)) << corners[t + k];
      if (onFootprintBorder(p)) cornersOnBorder.insert(corners[t + k]);
    }
    const double signedArea = 0.5 * ((b.X() - a.X()) * (c.Y() - a.Y()) - (c.X() - a.X()) * (b.Y() - a.Y()));
    EXPECT_GT(std::abs(signedArea), 1e-12) << "triangle " << t / 3;
    (signedArea > 0 ? upward : downward) += std::abs(signedArea);
    planArea += std::abs(signedArea);
  }
  EXPECT_TRUE(upward == 0.0 || downward == 0.0) << upward << " up, " << downward << " down";
  EXPECT_NEAR(planArea, (X1 - X0) * (Y1 - Y0), 1e-9);

  // The boundary: a closed chain of curves along the footprint's border on the terrain, through
  // exactly the triangle corners that lie on that border.
  const std::vector<std::string>& boundary = terrain.lists.at("");
  ASSERT_FALSE(boundary.empty());
  std::set<std::string> boundaryPoints;
  for (std::size_t i = 0; i < boundary.size(); ++i) {
    const std::vector<std::string> points = curvePoints(file, boundary[i]);
    ASSERT_GE(points.size(), 2u) << boundary[i];
    const std::vector<std::string> next = curvePoints(file, boundary[(i + 1) % boundary.size()]);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(points.back(), next.front()) << boundary[i] << " then " << boundary[(i + 1) % boundary.size()];
    for (const std::string& name : points) {
      const gp_Pnt& p = file.points.at(name);
      EXPECT_NEAR(p.Z(), terrainAt(p.X(), p.Y()), OnTerrain) << name << " of " << boundary[i];
      EXPECT_TRUE(onFootprintBorder(p)) << name << " of " << boundary[i];
      boundaryPoints.insert(name);
    }
  }
  EXPECT_EQ(boundaryPoints, cornersOnBorder);
}

// Points and a loose discrete surface near the terrain are found inside the layer that holds them.
TEST_F(DiscreteTerrainMesherInput, ThingsNearTheTerrainLandInTheirLayer) {
  // Plan points on a hill, in a hollow and on a slope; the points sit just above or below it.
  struct Probe {
    double x, y, dz;
    bool inUpper;
  };
  const Probe probes[] = {{1.75, 3.5, 0.05, true},  {1.75, 3.5, -0.05, false}, {5.2, 1.6, 0.05, true},
                          {5.2, 1.6, -0.05, false}, {3.4, 6.1, 0.02, true},    {3.4, 6.1, -0.02, false}};
  std::vector<std::unique_ptr<WAPoint>> points;
  std::vector<WObject*> objects;
  for (const Probe& probe : probes) {
    points.push_back(StructureFactory::createPoint(probe.x, probe.y, terrainAt(probe.x, probe.y) + probe.dz));
    objects.push_back(points.back().get());
  }
  // A sheet in the lower layer that follows a hollow of the terrain just below it: its centre of
  // mass lies above the terrain, so the sheet must be placed by a point on it.
  const TopoDS_Face sheet = makeDiscreteSheet(8, 8, [](double u, double v) {
    const double x = 1.75 + 0.25 * u, y = 2.5 + 0.5 * v;
    return gp_Pnt(x, y, terrainAt(x, y) - 0.05);
  });
  const gp_Pnt centreOfMass = shapeSurfaceProperties(sheet, 1e-9).CentreOfMass();
  ASSERT_GT(centreOfMass.Z(), terrainAt(centreOfMass.X(), centreOfMass.Y()));
  const auto sheetObject = shapeObject(sheet);
  objects.push_back(sheetObject.get());

  const MesherFileContent file = write(objects);
  ASSERT_TRUE(file.complete);
  ASSERT_EQ(link->getVolumeCount(), 2u);
  const Record& upperVolume = file.records.at(entityName(file, 'V', 0));
  const Record& lowerVolume = file.records.at(entityName(file, 'V', 1));
  const auto listed = [](const Record& volume, const std::string& list, const std::string& name) {
    const auto found = volume.lists.find(list);
    return found != volume.lists.end() &&
           std::find(found->second.begin(), found->second.end(), name) != found->second.end();
  };
  ASSERT_EQ(link->getPointCount(), std::size(probes));
  for (std::size_t i = 0; i < std::size(probes); ++i) {
    const std::string pointName = entityName(file, 'P', link->getPointIndex(i));
    ASSERT_FALSE(pointName.empty());
    EXPECT_EQ(listed(upperVolume, "internal_points", pointName), probes[i].inUpper) << "probe " << i;
    EXPECT_EQ(listed(lowerVolume, "internal_points", pointName), !probes[i].inUpper) << "probe " << i;
  }
  ASSERT_EQ(link->getSurfaceObjectCount(), 1u);
  const std::string sheetName = entityName(file, 'S', link->getSurfaceIndex(0, 0));
  EXPECT_TRUE(listed(lowerVolume, "internal_surfaces", sheetName));
  EXPECT_FALSE(listed(upperVolume, "internal_surfaces", sheetName));
}

// Curves on the terrain that leave a corner of its part in the block: the one running into the
// face becomes a slit of the boundary, the one running away stays an internal curve.
TEST_F(DiscreteTerrainMesherInput, CurveEnteringTheTerrainBecomesASlit) {
  MesherData data;
  const MesherFaceRef face = data.addFace(terrainPart->getFace(0), 1.0);
  ASSERT_EQ(face->boundary.size(), 4u);
  const gp_Pnt2d centre(0.5 * (X0 + X1), 0.5 * (Y0 + Y1));
  std::vector<std::unique_ptr<WEdge>> edges;
  // A line on the terrain from the point to the plan point at the given distance towards the
  // footprint's centre (away from it for a negative distance).
  const auto curveFrom = [&](const gp_Pnt& start, double distance) {
    const gp_Vec2d towards = gp_Vec2d(gp_Pnt2d(start.X(), start.Y()), centre).Normalized() * distance;
    const double x = start.X() + towards.X(), y = start.Y() + towards.Y();
    const auto line = StructureFactory::createLine({start.X(), start.Y(), start.Z()}, {x, y, terrainAt(x, y)});
    edges.emplace_back(line->createEdgeObject());
    return data.addEdge(edges.back().get(), 1.0);
  };
  for (std::size_t corner = 0; corner < 4; ++corner) {
    const gp_Pnt start = face->boundary[corner]->startVertex()->point();
    const MesherEdgeRef inward = curveFrom(start, 0.5), outward = curveFrom(start, -0.5);
    SCOPED_TRACE(corner);
    EXPECT_TRUE(isEnteringFace(*face, *inward, true, corner));
    EXPECT_FALSE(isEnteringFace(*face, *outward, true, corner));
  }
  const MesherVertexRef corner = face->boundary[2]->startVertex();
  const MesherEdgeRef inward = curveFrom(corner->point(), 0.5), outward = curveFrom(corner->point(), -0.5);
  face->internalCurves = {outward, inward};
  absorbInternalCurves(*face);
  ASSERT_EQ(face->internalCurves.size(), 1u);
  EXPECT_EQ(face->internalCurves[0], outward);
  ASSERT_EQ(face->boundary.size(), 6u);
  EXPECT_EQ(face->boundary[2], inward);
  EXPECT_EQ(face->boundary[3]->parent, inward);
  EXPECT_EQ(face->boundary[4]->startVertex(), corner);
}

// The signed volume the triangle corners of the faces that bound a volume enclose: positive when
// they turn outwards.
double cornerVolume(const MesherData& data) {
  double volume = 0.0;
  for (const MesherFaceRef& face : data.faceSet.list) {
    if (!face->boundsVolume) continue;
    const auto& corners = face->triangleCorners;
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3)
      volume += gp_Vec(corners[t]->point().XYZ())
                    .Dot(gp_Vec(corners[t + 1]->point().XYZ()).Crossed(gp_Vec(corners[t + 2]->point().XYZ()))) /
                6.0;
  }
  return volume;
}

// A closed volume of discrete faces: its faces keep their triangles, turned like those of a kernel
// box, and the point and the sheet inside it are found inside (the kernel's solid classifier says
// OUT for its centre).
TEST(DiscreteVolumeMesherInput, HoldsWhatLiesInsideItAndKeepsItsTriangles) {
  const TopoDS_Shape cube = makeDiscreteCube();
  ASSERT_FALSE(cube.IsNull());
  const auto cubeObject = shapeObject(cube);
  const auto centre = StructureFactory::createPoint(1, 1, 1);
  const auto outside = StructureFactory::createPoint(3, 1, 1);
  const auto sheet = shapeObject(makeDiscreteSheet(
      2, 2, [](double u, double v) { return gp_Pnt(0.5 + 0.5 * u, 0.5 + 0.5 * v, 1.0 + 0.1 * u * v); }));
  ScopedTempFolder folder;
  MesherDataWriter writer;
  for (WObject* object : std::initializer_list<WObject*>{cubeObject.get(), centre.get(), outside.get(), sheet.get()})
    writer.addObject(object, 1.0);
  const std::unique_ptr<InputMesherDataLink_Export> link(writer.write(folder.Path("cube.dat").c_str()));
  ASSERT_NE(link, nullptr);
  const MesherData& data = *writer.getData();
  ASSERT_EQ(data.volumes.size(), 1u);
  const MesherVolume& volume = *data.volumes[0];
  ASSERT_EQ(volume.faces.size(), 6u);
  for (const MesherFaceRef& face : volume.faces) {
    EXPECT_EQ(face->triangleCorners.size(), 3u * 8u);  // 2 x 2 cells of two triangles each
    for (const MesherVertexRef& corner : face->triangleCorners) {
      const gp_Pnt p = corner->point();
      const double fromSide = std::min({p.X(), p.Y(), p.Z(), 2 - p.X(), 2 - p.Y(), 2 - p.Z()});
      EXPECT_NEAR(fromSide, 0.0, 1e-12);
    }
  }
  MesherData box;
  const auto kernelBox = shapeObject(BRepPrimAPI_MakeBox(2, 2, 2).Shape());
  box.addShape(kernelBox.get(), 1.0);
  EXPECT_NEAR(cornerVolume(data), 8.0, 1e-9);
  EXPECT_NEAR(cornerVolume(box), 8.0, 1e-9);

  ASSERT_EQ(volume.internalPoints.size(), 1u);
  EXPECT_EQ(volume.internalPoints[0], data.explicitPoints[0]);
  ASSERT_EQ(volume.internalSurfaces.size(), 1u);
  EXPECT_EQ(volume.internalSurfaces[0], data.surfaceGroups.at(0).at(0));
}

}  // namespace mesher_discrete_face_test
}  // namespace qvx::test
