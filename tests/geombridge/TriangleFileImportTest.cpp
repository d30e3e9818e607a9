// The triangle file readers with the library's own conversion of triangles into faces on discrete
// surfaces, from files the tests write, and the imprint of hard edges on such faces.

#include "geombridge/DiscreteImporters.h"
#include "geombridge/DiscreteSurfaceConversion.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/Factories.h"
#include "geombridge/HardEdgeChains.h"
#include "geombridge/Imprinter.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/WBaseShape.h"
#include "geombridge/WObjectContainer.h"

#include "tests/geombridge/ImporterTestSupport.h"
#include "tests/geombridge/TriangleFiles.h"
#include "tests/geombridge/TriangleSoupFixtures.h"
#include "tests/support/ScopedTempFolder.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace qvx::test {
namespace triangle_file_import_test {

// Each triangle gets its own copies of its corners, because an STL file has no shared points: a
// point used by six triangles is written six times. The shift `dx` moves the facets along x only
// and is added in double precision before the narrowing to float.
std::vector<StlFacet> facetsOf(const TriangleSoup& soup, double dx = 0.0) {
  std::vector<StlFacet> facets;
  const auto corner = [&](std::size_t i) {
    const gp_Pnt& p = soup.points[i];
    return StlFacet::Corner{static_cast<float>(p.X() + dx), static_cast<float>(p.Y()), static_cast<float>(p.Z())};
  };
  for (const auto& t : soup.triangles) facets.emplace_back(corner(t[0]), corner(t[1]), corner(t[2]));
  return facets;
}

// What one import left behind, gathered so that a test can look at it after the importer and its
// folder are gone. The objects belong to this struct.
struct FileRun {
  bool imported = false;
  std::vector<int> errors;
  std::vector<std::unique_ptr<WObject_Export>> objects;
  std::string log;
};

// Runs one reader from a factory function on a file written for the occasion. The folder is
// declared first and so destroyed last, after the importer that works on files in it. The log path
// has to be set before the import, or the messages of the import would not reach the file read
// back below.
FileRun importFile(WImporter_Export* (*create)(), const std::string& name, const std::string& content) {
  ScopedTempFolder folder;
  folder.WriteFile(name, content);
  std::unique_ptr<WImporter_Export> importer(create());
  importer->setLogFile(folder.Path("import.log").c_str());
  FileRun run;
  run.imported = importer->import(folder.Path(name).c_str(), 1.0);
  run.errors = errorsOf(*importer);
  run.objects = takeObjects(*importer);
  // The log is closed before it is read, so that the text does not depend on what is still
  // buffered.
  importer->closeLog();
  run.log = folder.ReadFile("import.log");
  return run;
}

// The cast is to a reference, so an object of another type throws `std::bad_cast` and fails the
// test instead of giving a null pointer to follow.
double areaOf(const WObject_Export& object) { return dynamic_cast<const WBaseShape&>(object).getArea(); }

TEST(TriangleFileImport, StlSheetBecomesOneFaceOnADiscreteSurface) {
  // The height 0.1·x·y makes the sheet doubly curved, so no single plane could carry the face.
  const TriangleSoup sheet = makeGridSheet(4, 3, [](double x, double y) { return 0.1 * x * y; });
  const FileRun run = importFile(CreateWImporterSTL, "sheet.stl", binaryStl(facetsOf(sheet)));
  ASSERT_TRUE(run.imported) << run.log;
  ASSERT_EQ(run.objects.size(), 1u);
  EXPECT_EQ(run.objects[0]->getShapeKind(), shape_kind::OpenSurface);
  EXPECT_TRUE(isOnDiscreteSurface(collectSubShapes(heldShape(run.objects[0].get()), TopAbs_FACE).at(0)));
  // The tolerance is relative to the area because the file holds single precision: a height such
  // as 0.1 is already rounded in about the eighth digit.
  EXPECT_NEAR(areaOf(*run.objects[0]), soupArea(sheet), 1e-6 * soupArea(sheet));
}

TEST(TriangleFileImport, StlSurfacesTheConversionRefusesGiveItsCodes) {
  TriangleSoup twoPatches = makeGridSheet(2, 2);
  const TriangleSoup other = makeGridSheet(2, 2);
  // The triangles are appended before the points: the offset is the current number of points,
  // which must still be that of the first patch. With n points there, corner 0 of the second patch
  // becomes n; once points were added, the offset would grow and the indices would miss.
  for (const auto& t : other.triangles) {
    twoPatches.triangles.push_back(
        {t[0] + twoPatches.points.size(), t[1] + twoPatches.points.size(), t[2] + twoPatches.points.size()});
  }
  // The shift by 10 along x keeps the patches apart, so that they cannot be joined into one.
  for (const gp_Pnt& p : other.points) twoPatches.points.emplace_back(p.X() + 10, p.Y(), p.Z());
  const struct {
    const char* name;
    TriangleSoup soup;
    int code;
  } cases[] = {{"two patches", twoPatches, 8}, {"closed tetrahedron", makeTetrahedron(), 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileRun run = importFile(CreateWImporterSTL, "bad.stl", asciiStl(facetsOf(c.soup)));
    EXPECT_FALSE(run.imported);
    // Comparing whole vectors also demands that the code is the only error reported.
    EXPECT_EQ(run.errors, std::vector<int>{c.code});
  }
}

// The OBJ text of the soup's points and triangles (1-based), the triangles under the group lines
// given per triangle index.
std::string objText(const TriangleSoup& soup, const std::vector<std::pair<std::size_t, std::string>>& groups) {
  // The stream keeps its default of six significant digits, enough for the whole-number corners
  // used here but not for arbitrary coordinates.
  std::ostringstream text;
  for (const gp_Pnt& p : soup.points) text << "v " << p.X() << ' ' << p.Y() << ' ' << p.Z() << '\n';
  for (std::size_t i = 0; i < soup.triangles.size(); ++i) {
    // A group line holds for the faces after it until the next one, so only the first triangle of
    // each group needs an entry. With entries at 0 and 2, triangles 0 and 1 fall into the first
    // group.
    for (const auto& [first, name] : groups)
      if (first == i) text << "g " << name << '\n';
    const auto& t = soup.triangles[i];
    text << "f " << t[0] + 1 << ' ' << t[1] + 1 << ' ' << t[2] + 1 << '\n';
  }
  return text.str();
}

// The unit cube: corners 0..7, two triangles per side (bottom, top, front, right, back, left),
// outward.
const TriangleSoup UnitCube{{gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(0, 1, 0), gp_Pnt(0, 0, 1),
                             gp_Pnt(1, 0, 1), gp_Pnt(1, 1, 1), gp_Pnt(0, 1, 1)},
                            {{0, 2, 1},
                             {0, 3, 2},
                             {4, 5, 6},
                             {4, 6, 7},
                             {0, 1, 5},
                             {0, 5, 4},
                             {1, 2, 6},
                             {1, 6, 5},
                             {2, 3, 7},
                             {2, 7, 6},
                             {3, 0, 4},
                             {3, 4, 7}}};

TEST(TriangleFileImport, ObjRegionsBecomeFacesAndTaggedSidesOfACubeItsVolume) {
  const TriangleSoup& cube = UnitCube;
  std::vector<std::pair<std::size_t, std::string>> sides;
  const char* names[] = {"bottom", "top", "front", "right", "back", "left"};
  // Each side is two consecutive triangles, so side s starts at triangle 2·s: "right" is s = 3 and
  // starts at triangle 6, {1, 2, 6}, whose corners all have x = 1. The top alone gets the
  // `_vsurface:` tag, which is why it yields no object of its own.
  for (std::size_t s = 0; s < 6; ++s)
    sides.emplace_back(2 * s, std::string(s == 1 ? "_vsurface:" : "_surface:") + names[s] + " _volume:cube");
  const FileRun run = importFile(CreateWImporterOBJ, "cube.obj", objText(cube, sides));
  ASSERT_TRUE(run.imported) << run.log;
  // Five sides (the top only bounds the volume), then the cube.
  ASSERT_EQ(run.objects.size(), 6u) << run.log;
  // Volumes come after the surfaces, so the cube is the last object, at index 5. It still has six
  // faces, as the top takes part in it.
  EXPECT_EQ(run.objects[5]->getShapeKind(), shape_kind::ClosedSurfaceOrSolid);
  const WBaseShape& solid = dynamic_cast<const WBaseShape&>(*run.objects[5]);
  EXPECT_EQ(solid.getFaceCount(), 6);
  EXPECT_NEAR(solid.getArea(), 6.0, 1e-6);
  EXPECT_NEAR(solid.getVolume(), 1.0, 1e-6);
  double x = 0.0, y = 0.0, z = 0.0;
  // The centre comes back through the three arguments, and the result tells whether there is one;
  // the values are worth checking only after that.
  ASSERT_TRUE(solid.getCentreOfMass(x, y, z));
  EXPECT_NEAR(x, 0.5, 1e-9);
  EXPECT_NEAR(y, 0.5, 1e-9);
  EXPECT_NEAR(z, 0.5, 1e-9);
  EXPECT_NEAR(areaOf(*run.objects[0]), 1.0, 1e-6);
  EXPECT_NE(run.log.find("Import OK for volume #1"), std::string::npos);
}

TEST(TriangleFileImport, ObjVolumeThatDoesNotCloseIsReportedAndDeliveredAsItIs) {
  // The cube without its top: five sides tagged with the volume.
  TriangleSoup box = UnitCube;
  // The half-open range removes triangles 2 and 3, the top. The rest move up by two, so every
  // remaining side still starts at an even index: `side1` begins at triangle 2, formerly triangle
  // 4 of the front.
  box.triangles.erase(box.triangles.begin() + 2, box.triangles.begin() + 4);
  std::vector<std::pair<std::size_t, std::string>> sides;
  for (std::size_t s = 0; s < 5; ++s) sides.emplace_back(2 * s, "_surface:side" + std::to_string(s) + " _volume:box");
  const FileRun run = importFile(CreateWImporterOBJ, "box.obj", objText(box, sides));
  // A volume that does not close does not make the import fail; the caller learns of it from the
  // log and the kind of the last object.
  ASSERT_TRUE(run.imported) << run.log;
  // The five faces, then the open box: delivered, but as an open surface, not a volume.
  ASSERT_EQ(run.objects.size(), 6u) << run.log;
  for (const auto& object : run.objects) EXPECT_EQ(object->getShapeKind(), shape_kind::OpenSurface);
  EXPECT_EQ(collectSubShapes(heldShape(run.objects.back().get()), TopAbs_FACE).size(), 5u);
  EXPECT_NE(run.log.find("Building a volume from surfaces failed for volume #1"), std::string::npos) << run.log;
}

TEST(TriangleFileImport, ParameterisedSurfaceKeepsItsOwnParameters) {
  // The slope makes the sheet's area √(1 + 0.2²) ≈ 1.02 times that of its parameter rectangle, so
  // an area taken in the parameters instead of in space would miss the tolerance below.
  const TriangleSoup sheet = makeGridSheet(3, 2, [](double x, double) { return 0.2 * x; });
  std::ostringstream text;
  text << "OFF\n" << sheet.points.size() << ' ' << sheet.triangles.size() << '\n';
  // Each point line holds five numbers, the two surface parameters and then the three coordinates.
  // Here x and y serve as the parameters too.
  for (const gp_Pnt& p : sheet.points)
    text << p.X() << ' ' << p.Y() << ' ' << p.X() << ' ' << p.Y() << ' ' << p.Z() << '\n';
  // Corner indices count from 0 in this format, unlike in OBJ. They are separated by commas here
  // and by blanks in the far-flung cases below, and the reader has to take both.
  for (const auto& t : sheet.triangles) text << "3 " << t[0] << ',' << t[1] << ',' << t[2] << '\n';
  const FileRun run = importFile(CreateWImporterQvxSTL, "sheet.qstl", text.str());
  ASSERT_TRUE(run.imported) << run.log;
  ASSERT_EQ(run.objects.size(), 1u);
  EXPECT_NEAR(areaOf(*run.objects[0]), soupArea(sheet), 1e-6 * soupArea(sheet));
}

TEST(TriangleFileImport, FarFlungCoordinatesAreHealedWithoutCuttingTheFaceAtItsCrossings) {
  // Faces the first validity check refuses, so that the import heals them. The wire healing's search
  // for crossings of the poly-line parameter curves never ended on them.
  const struct {
    const char* name;
    WImporter_Export* (*create)();
    const char* file;
    std::string content;
  } cases[] = {
      {"parameters of the file far out", CreateWImporterQvxSTL, "far.qstl",
       "OFF\n4 2\n0 0 2 0 0\n1444444444 444444444444444444 44411 1 0\n1 1 1 4 2\n0 2 0 0 0\n3 0 1 3\n3 0 2 3\n"},
      {"a needle of a triangle out to 1e31", CreateWImporterSTL, "far.stl",
       binaryStl({StlFacet({-3.2644649e-41f, 8.828180e-44f, 0.0f}, {0.0f, 2.3694275e-38f, 1.0220744e+31f},
                           {0.18578431f, 0.18578431f, 47155.242f})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FileRun run = importFile(c.create, c.file, c.content);
    ASSERT_TRUE(run.imported) << run.log;
    // Without this warning the face would have passed the first check, and the case would no
    // longer exercise the healing.
    EXPECT_NE(run.log.find("WARNING: shape was invalid, but has been successfully healed."), std::string::npos);
    ASSERT_EQ(run.objects.size(), 1u);
    const ShapeArray faces = collectSubShapes(heldShape(run.objects[0].get()), TopAbs_FACE);
    // A face cut at the crossings of its border would come out as several; one face, still on its
    // discrete surface, shows that healing neither split nor replaced it.
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(isOnDiscreteSurface(faces[0]));
  }
  // The splitting of the triangles that bridge a concave stretch of the border between the surface
  // and its parameter rectangle remade one such triangle in every round on these parameters; the
  // rounds end, and the face, which no healing makes valid, is left out.
  const FileRun run = importFile(CreateWImporterQvxSTL, "far.qstl",
                                 "OFF\n4 2\n0 0 2 0 0\n1444444444 444444444444444444 4444 0 0\n"
                                 "4 444444444444444444 1 4 2\n0 2 0 0 0\n3 0 1 3\n3 0 2 3\n");
  EXPECT_FALSE(run.imported);
  EXPECT_EQ(run.errors, std::vector<int>{importer_error::NothingMade});
  EXPECT_NE(run.log.find("failed to heal the shape"), std::string::npos) << run.log;
}

// ---- hard edges ----

// A 4 x 3 sheet folded upwards by 45 degrees along x = 2.
std::unique_ptr<WGenericShape> foldedSheet() {
  // The height is 0 up to x = 2 and then grows by 1 per unit of x, reaching 2 at x = 4: a slope of
  // 45 degrees.
  TriangleSoup sheet = makeGridSheet(4, 3, [](double x, double) { return std::max(0.0, x - 2.0); });
  ConversionLog log;
  const std::optional<TopoDS_Shape> face = convertTrianglesToFace(sheet.points, sheet.triangles, log);
  // A refused conversion is passed on as null, which the calling test has to check before using
  // the sheet.
  if (!face) return nullptr;
  return std::unique_ptr<WGenericShape>(createWGenericShapeFromShape(*face));
}

TEST(HardEdgesImprinter, FoldOfADiscreteSurfaceIsOneHardEdge) {
  const auto sheet = foldedSheet();
  ASSERT_NE(sheet, nullptr);
  const std::unique_ptr<HardEdgesImprinter_Export> imprinter(CreateHardEdgesImprinter());
  // The bend of 45 degrees lies beyond the minimum of 30, and the maximum of 0 means no upper
  // limit.
  const std::unique_ptr<WObjectContainer> found(imprinter->extractHardEdges(sheet.get(), 30, 0, true, 0, 0, 0, 0));
  ASSERT_EQ(found->size(), 1u);
  std::unique_ptr<WObject_Export> fold(found->get(0));
  EXPECT_EQ(fold->getShapeKind(), shape_kind::Wire);
  Bnd_Box box;
  // The box is widened by the tolerance of the edges, so its bounds are not exactly 2 and 3; the
  // margin of 1e-6 below leaves room for that.
  BRepBndLib::Add(heldShape(fold.get()), box);
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  EXPECT_NEAR(x0, 2.0, 1e-6);
  EXPECT_NEAR(x1, 2.0, 1e-6);
  EXPECT_NEAR(y1 - y0, 3.0, 1e-6);

  // Bends above the maximum, or not beyond the minimum, are not hard.
  for (const auto& [minAngle, maxAngle] : {std::pair{30.0, 40.0}, std::pair{50.0, 0.0}}) {
    // The 45 degree fold fails each pair for another reason: in the first it exceeds the maximum
    // of 40, in the second it does not reach the minimum of 50.
    const std::unique_ptr<WObjectContainer> none(
        imprinter->extractHardEdges(sheet.get(), minAngle, maxAngle, true, 0, 0, 0, 0));
    EXPECT_EQ(none->size(), 0u) << minAngle;
  }
  // Without hard edges the imprint is the face itself.
  const std::unique_ptr<WGenericShape> unchanged(imprinter->imprintHardEdges(sheet.get(), 50, 0, true, 0, 0, 0, 0));
  ASSERT_NE(unchanged, nullptr);
  EXPECT_EQ(unchanged->getFaceCount(), 1);
  EXPECT_NEAR(unchanged->getArea(), sheet->getArea(), 1e-9);
}

TEST(HardEdgesImprinter, FaceOnAnOrdinarySurfaceHasNoHardEdges) {
  const auto plate = StructureFactory::createPolygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  const std::unique_ptr<HardEdgesImprinter_Export> imprinter(CreateHardEdgesImprinter());
  const std::unique_ptr<WObjectContainer> found(imprinter->extractHardEdges(plate.get(), 1, 0, true, 0, 0, 0, 0));
  EXPECT_EQ(found->size(), 0u);
  // No hard edges gives two different answers: null for a face on an ordinary surface, as here,
  // but the unchanged face for one on a discrete surface. Extraction returns an empty container in
  // both cases.
  EXPECT_EQ(imprinter->imprintHardEdges(plate.get(), 1, 0, true, 0, 0, 0, 0), nullptr);
}

TEST(HardEdgesImprinter, ArgumentsAtOrBelowZeroLeaveTheirOptionsUnset) {
  const HardEdgeParameters unset = makeHardEdgeParameters(10, 0, false, -1, 0, 0, -5);
  EXPECT_EQ(unset.minAngle, 10);
  // The chain is true as soon as one of the five options is set, so one check covers them all, for
  // zero as well as for negative arguments.
  EXPECT_FALSE(unset.maxAngle || unset.splitAngle || unset.minChainLength || unset.reservedValue ||
               unset.foldTolerance);
  // The flag has no value that means unset: false is kept as a choice of its own.
  EXPECT_EQ(unset.keepTriangleLoops, std::optional<bool>(false));
  const HardEdgeParameters set = makeHardEdgeParameters(10, 80, true, 30, 2, 7, 1e-3);
  EXPECT_EQ(set.maxAngle, 80);
  EXPECT_EQ(set.splitAngle, 30);
  EXPECT_EQ(set.minChainLength, 2);
  EXPECT_EQ(set.reservedValue, 7);
  EXPECT_EQ(set.foldTolerance, 1e-3);
}

}  // namespace triangle_file_import_test
}  // namespace qvx::test
