/*
 * Turns the triangles of STL and OBJ files into OCCT faces, and for OBJ also into volumes. Both
 * readers parse and check their input first, log the active settings, warn about models far from
 * the origin, and then reach the geometry code through a DiscreteSurfaceSteps object. STL yields
 * one face for the whole file. OBJ works in stages that share the member list of records:
 * buildRecords fills it with one parameterized region per entry, after which buildSurfaces and
 * buildVolumes read it. Failures caught in those two stages are collected, and readFile decides at
 * the end whether they count as errors or as a warning.
 */
#include "geombridge/DiscreteImporters.h"

#include "geombridge/DebugToggles.h"
#include "geombridge/DiscreteSurfaceConversion.h"
#include "geombridge/ImporterException.h"
#include "geombridge/InternalShapesFactory.h"

#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <TopAbs_ShapeEnum.hxx>

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <stdexcept>

namespace qvx {

namespace discrete_importers {

// A real in the default stream format, independent of the process's locale.
std::string formatReal(double value) {
  std::ostringstream text;
  // The classic locale keeps the decimal point and leaves out digit grouping, so 2500.5 is written
  // as "2500.5" even where the user's locale would print a comma.
  text.imbue(std::locale::classic());
  text << value;
  return text.str();
}

constexpr const char* SettingsLine = "Importing using settings from toggle DISCRETE_IMPORT_ADVANCED_SETTINGS:";
constexpr const char* UnnamedSurface = "__unnamed_surface__";
constexpr const char* NotTriangles =
    "Input polygons contain something other than triangles. Triangulate the polygons before importing.";
// Recorded for a failed shape when the caught exception carries no code of its own.
constexpr int SurfaceFailed = 4;
constexpr int NotTrianglesCode = 10;

}  // namespace discrete_importers

DiscreteSurfaceSteps::~DiscreteSurfaceSteps() = default;

DiscreteImportSettings DiscreteSurfaceSteps::readSettings() const {
  return DebugToggles::instance().readDiscreteImportSettings();
}

namespace discrete_importers {

// Stateless adapter from the step interface to the free functions of the library. The qvx:: prefix
// is needed where a member has the same name as the function it forwards to, since an unqualified
// call would find the member first.
class LibrarySteps final : public DiscreteSurfaceSteps {
public:
  std::optional<TopoDS_Shape> convertTrianglesToFace(std::vector<gp_Pnt> points, MeshTriangles triangles,
                                                     ConversionLog& log) const override {
    return qvx::convertTrianglesToFace(std::move(points), std::move(triangles), log);
  }
  void cleanPointsAndFaces(std::vector<gp_Pnt>& points, MeshTriangles& triangles, ConversionLog& log) const override {
    qvx::cleanPointsAndFaces(points, triangles, log);
  }
  std::vector<MeshTriangles> splitIntoConnectedRegions(const MeshTriangles& triangles) const override {
    return qvx::splitIntoConnectedRegions(triangles);
  }
  // Points and triangles can be changed in place, so the returned uvPoints match the vectors as
  // they are after the call. An empty uvPoints means that no parameterization was found.
  RegionParameterization parameterize(std::vector<gp_Pnt>& points, MeshTriangles& triangles,
                                      ConversionLog& log) const override {
    ParameterizationResult result = parameterizeDiscreteSurface(points, triangles, log);
    return {std::move(result.uvPoints), std::move(result.holeLoops)};
  }
  // The factory and corner map may be null, as they are for a standalone face; buildVolumes passes
  // both.
  TopoDS_Shape makeFace(const std::vector<gp_Pnt>& points, const std::vector<gp_Pnt2d>& uvPoints,
                        const MeshTriangles& triangles, const std::optional<HoleLoops>& holeLoops,
                        InternalShapesFactory* factory, CornerStatusMap* corners) const override {
    return makeDiscreteSurfaceFace(makeSurfacePoints(points, uvPoints), facesToTriangles(triangles), holeLoops, factory,
                                   corners);
  }
};

}  // namespace discrete_importers

// The single instance is created on first use and lives until the process ends, so callers must
// not delete the pointer.
const DiscreteSurfaceSteps* libraryDiscreteSurfaceSteps() {
  static const discrete_importers::LibrarySteps steps;
  return &steps;
}

// Compares the gap between the origin and the bounding box with the diagonal of the box.
// Coordinates far larger than the model spend their leading digits on the offset, which leaves
// fewer for the shape itself. An empty point list gives a void box and no warning.
void checkDistanceFromOrigin(const std::vector<gp_Pnt>& points, ConversionLog& log, std::vector<int>& warnings) {
  Bnd_Box box;
  for (const gp_Pnt& point : points) box.Add(point);
  if (box.IsVoid()) return;
  Bnd_Box origin;
  origin.Add(gp_Pnt(0.0, 0.0, 0.0));
  const double distance = box.Distance(origin);
  const double diagonal = std::sqrt(box.SquareExtent());
  // Written as a negation so that NaN is turned away along with zero; a single point or fully
  // coincident points have no diagonal to divide by.
  if (!(diagonal > 0.0)) return;
  const double ratio = distance / diagonal;
  // A ratio of 2500 has a logarithm of about 3.4 and so reports 3 lost digits. The lower bound of
  // 1 keeps the logarithm from going negative when the box is near or around the origin, and
  // ratios below 10 give 0 and no warning.
  const double digits = std::floor(std::log10(std::max(ratio, 1.0)));
  if (digits < 1.0) return;
  using discrete_importers::formatReal;
  log.writeWarning(
      "all the points lie at a significant distance from the origin. Ratio between closest distance to "
      "origin and bounding box diagonal: " +
      formatReal(ratio) + ". Number of significant digits that are lost is at least " + formatReal(digits) +
      ". Consider moving the model to the origin BEFORE EXPORTING it. Moving the model to the origin "
      "inside QUELTO will not resolve this!");
  warnings.push_back(importer_warning::FarFromOrigin);
}

// ---- the base of the STL and OBJ readers ----

WImporterDiscreteSurface::WImporterDiscreteSurface(const DiscreteSurfaceSteps* steps) : conversion(steps) {}

WImporterDiscreteSurface::~WImporterDiscreteSurface() = default;

bool WImporterDiscreteSurface::repairsShapes() const { return false; }

// Throws when the importer was built with a null conversion. readSettings accepts null, so a file
// can still be opened, parsed and have its settings logged before this call stops the import.
const DiscreteSurfaceSteps& WImporterDiscreteSurface::steps() const {
  if (conversion == nullptr)
    throw std::logic_error("The conversion of triangles into faces is not available in this build.");
  return *conversion;
}

DiscreteImportSettings WImporterDiscreteSurface::readSettings() const {
  return conversion != nullptr ? conversion->readSettings() : DebugToggles::instance().readDiscreteImportSettings();
}

void WImporterDiscreteSurface::logImportSettings() {
  const std::string settings = describeAdvancedSettings(readSettings());
  if (!settings.empty()) getLog().writeLine(discrete_importers::SettingsLine + settings);
}

void WImporterDiscreteSurface::checkDistance(const std::vector<gp_Pnt>& points) {
  std::vector<int> found;
  checkDistanceFromOrigin(points, getLog(), found);
  for (const int code : found) addWarning(code);
}

// ---- STL ----

WImporterSTL::WImporterSTL(const DiscreteSurfaceSteps* steps) : WImporterDiscreteSurface(steps) {}

WImporterSTL::~WImporterSTL() = default;

// Appends to shapes only on full success; every return of false leaves the list as it was.
// Exceptions from the conversion are not caught here, so a mesh of several unconnected regions
// leaves this method as an ImporterException when the library steps are used.
bool WImporterSTL::readFile(std::vector<TopoDS_Shape>& shapes) {
  getLog().writeLine("Importing as STL");
  // Binary mode keeps the platform from translating line endings, which would alter the bytes of a
  // binary STL.
  std::ifstream file(std::filesystem::path(getFileName()), std::ios::binary);
  if (!file) {
    getLog().writeLine("ERROR: cannot open " + getFileName());
    return false;
  }
  logImportSettings();
  std::vector<gp_Pnt> points;
  MeshTriangles triangles;
  if (!readStlTriangles(file, points, triangles) || points.empty()) {
    getLog().writeLine("ERROR: failure to parse contents of " + getFileName());
    return false;
  }
  file.close();
  // Has to come before the conversion, because the next statement moves the points away.
  checkDistance(points);
  const std::optional<TopoDS_Shape> face =
      steps().convertTrianglesToFace(std::move(points), std::move(triangles), getLog());
  if (!face || face->IsNull()) return false;
  shapes.push_back(*face);
  getLog().writeLine("Import OK for surface #1");
  return true;
}

// ---- OBJ ----

WImporterOBJ::WImporterOBJ(const DiscreteSurfaceSteps* steps) : WImporterDiscreteSurface(steps) {}

WImporterOBJ::~WImporterOBJ() = default;

// Only stores the code for now, since whether it ends up as an error depends on whether other
// shapes succeed.
void WImporterOBJ::reportSurfaceFailure(const std::string& heading, const std::string& detail,
                                        std::optional<int> code) {
  surfaceFailures.push_back(code.value_or(discrete_importers::SurfaceFailed));
  getLog().writeLine(heading);
  if (!detail.empty()) getLog().writeIndented(detail);
}

// Runs one build step and turns whatever it throws into a log entry and a stored code, so the loop
// around it goes on to the next shape. ImporterException is caught first because its own code is
// to be kept; the other handlers fall back to SurfaceFailed.
template <class Step>
void WImporterOBJ::guarded(Step&& step) {
  try {
    step();
  } catch (const ImporterException& e) {
    reportSurfaceFailure("ERROR during import: ", e.what(), e.getErrorCode());
  } catch (const std::exception& e) {
    reportSurfaceFailure("ERROR during import: ", e.what());
  } catch (const Standard_Failure& e) {
    reportSurfaceFailure("OCC ERROR during import: ", e.GetMessageString());
  } catch (...) {
    reportSurfaceFailure("Unknown ERROR during import, no details available.", "");
  }
}

bool WImporterOBJ::readFile(std::vector<TopoDS_Shape>& shapes) {
  // Results of an earlier call on the same importer would otherwise be built again and counted as
  // failures of this file.
  surfaceFailures.clear();
  records.clear();
  getLog().writeLine("Importing as OBJ");
  logImportSettings();
  const DiscreteImportSettings settings = readSettings();
  // Without this setting, polygons reach the check below unchanged, and the first face that is not
  // a triangle ends the import with an exception.
  const bool triangulate = settings.triangulate_polygons.value_or(false);
  // Material files are looked for beside the OBJ file.
  const std::string baseFolder = std::filesystem::path(getFileName()).parent_path().string();

  tinyobj::attrib_t attributes;
  std::vector<tinyobj::shape_t> groups;
  std::vector<tinyobj::material_t> materials;
  std::string warning, error;
  const bool loaded = tinyobj::LoadObj(&attributes, &groups, &materials, &warning, &error, getFileName().c_str(),
                                       baseFolder.c_str(), triangulate);
  if (!warning.empty()) getLog().writeLine(warning);
  // Error text from the loader fails the import even if it also returned true, while a warning is
  // only logged.
  if (!error.empty()) {
    getLog().writeLine(error);
    addError(importer_error::ReadFailed);
    return false;
  }
  if (!loaded) {
    addError(importer_error::ReadFailed);
    return false;
  }

  std::vector<gp_Pnt> points;
  points.reserve(attributes.vertices.size() / 3);
  // The loader delivers a flat list x, y, z, x, y, z and so on; the bound i + 2 keeps the loop
  // from reading past an incomplete last triple.
  for (std::size_t i = 0; i + 2 < attributes.vertices.size(); i += 3) {
    const double x = attributes.vertices[i], y = attributes.vertices[i + 1], z = attributes.vertices[i + 2];
    // One NaN or infinite coordinate would spread into the bounding box, the edge lengths and the
    // angles computed later.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
      getLog().writeLine("ERROR: a vertex of the file has a coordinate that is not a finite number");
      addError(importer_error::ReadFailed);
      return false;
    }
    points.emplace_back(x, y, z);
  }

  // The triangles of every group, checked before anything is built from them.
  std::vector<std::string> groupNames;
  std::vector<MeshTriangles> groupTriangles;
  for (const tinyobj::shape_t& group : groups) {
    MeshTriangles triangles;
    // Position in the flat index list of the group, advanced by three for each accepted triangle.
    std::size_t next = 0;
    for (const unsigned char count : group.mesh.num_face_vertices) {
      if (count != 3) throw ImporterException(discrete_importers::NotTrianglesCode, discrete_importers::NotTriangles);
      if (next + 3 > group.mesh.indices.size()) {
        getLog().writeLine("ERROR: the faces of object group '" + group.name + "' list fewer vertices than they count");
        addError(importer_error::ReadFailed);
        return false;
      }
      std::vector<std::size_t> triangle;
      for (std::size_t k = 0; k < 3; ++k) {
        const int index = group.mesh.indices[next + k].vertex_index;
        // The sign is tested before the cast, which would turn -1 into a huge unsigned value.
        // Indices are zero-based while OBJ files count from 1, so with 7 points an index of 7 is
        // reported as vertex 8; widening before the addition prevents overflow.
        if (index < 0 || static_cast<std::size_t>(index) >= points.size()) {
          getLog().writeLine("ERROR: a face of object group '" + group.name + "' refers to vertex " +
                             std::to_string(static_cast<long long>(index) + 1) + ", which the file does not hold");
          addError(importer_error::ReadFailed);
          return false;
        }
        triangle.push_back(static_cast<std::size_t>(index));
      }
      next += 3;
      triangles.push_back(std::move(triangle));
    }
    groupNames.push_back(group.name);
    groupTriangles.push_back(std::move(triangles));
  }

  // The records must be complete before the two build stages run. This call is not wrapped in
  // guarded, so an exception raised while a region is prepared ends the import of the whole file.
  buildRecords(points, groupNames, groupTriangles);
  std::vector<TopoDS_Shape> result;
  buildSurfaces(result);
  buildVolumes(result);
  // If two faces are built and a third throws, the caller gets two shapes, one ShapeLeftOut
  // warning and true. If nothing is built, each stored code is added as an error instead.
  if (result.empty()) {
    for (const int code : surfaceFailures) addError(code);
    return false;
  }
  shapes.insert(shapes.end(), result.begin(), result.end());
  if (!surfaceFailures.empty()) addWarning(importer_warning::ShapeLeftOut);
  return true;
}

// Turns each connected region of each group into one record. Surface numbers start at 1 and run on
// across groups, so they identify a surface within the file; a group without remaining triangles
// takes no number.
void WImporterOBJ::buildRecords(const std::vector<gp_Pnt>& points, const std::vector<std::string>& groupNames,
                                const std::vector<MeshTriangles>& groupTriangles) {
  ConversionLog& log = getLog();
  log.writeLine("Read " + std::to_string(points.size()) + " points, " + std::to_string(groupNames.size()) +
                " object groups");
  checkDistance(points);
  const DiscreteSurfaceSteps& conversion = steps();
  std::uint64_t surfaceNumber = 1;
  for (std::size_t g = 0; g < groupNames.size(); ++g) {
    // Each group works on its own copy, because cleaning shrinks the list and renumbers the
    // indices, while the other groups still refer to the original numbering.
    std::vector<gp_Pnt> groupPoints = points;
    MeshTriangles cleaned = groupTriangles[g];
    conversion.cleanPointsAndFaces(groupPoints, cleaned, log);
    const std::vector<MeshTriangles> regions = conversion.splitIntoConnectedRegions(cleaned);
    if (regions.size() >= 2)
      log.writeLine("Object group consists of " + std::to_string(regions.size()) +
                    " disconnected regions that will be represented by separate surfaces.");
    const std::string name = groupNames[g].empty() ? discrete_importers::UnnamedSurface : groupNames[g];
    for (std::size_t k = 0; k < regions.size(); ++k) {
      // The suffix is added only when a group splits: "wing" with three regions becomes wing1,
      // wing2 and wing3, and with one region stays "wing". Tags are parsed from this final name.
      const std::string regionName = regions.size() == 1 ? name : name + std::to_string(k + 1);
      log.writeLine("\nProcessing surface #" + std::to_string(surfaceNumber) + " '" + regionName +
                    "': " + std::to_string(regions[k].size()) + " polygons");
      PreparedSurface surface{groupPoints, std::nullopt, regions[k], std::nullopt};
      // The copied points still cover the whole group; this second pass reduces them to those the
      // region uses and renumbers its triangles to match.
      conversion.cleanPointsAndFaces(surface.points, surface.triangles, log);
      // The reference stays valid because the list does not grow again before the record is
      // filled.
      SurfaceRecord& record = records.emplace_back();
      record.info = parseSurfaceTags(surfaceNumber, regionName);
      RegionParameterization parameterization = conversion.parameterize(surface.points, surface.triangles, log);
      surface.uvPoints = std::move(parameterization.uvPoints);
      surface.holeLoops = std::move(parameterization.holeLoops);
      record.prepared = std::move(surface);
      ++surfaceNumber;
    }
  }
}

void WImporterOBJ::buildSurfaces(std::vector<TopoDS_Shape>& result) {
  ConversionLog& log = getLog();
  const std::size_t count = static_cast<std::size_t>(
      std::count_if(records.begin(), records.end(), [](const SurfaceRecord& r) { return r.info.kind == 0; }));
  log.writeLine("\nImporting " + std::to_string(count) + " shape(s):");
  for (const SurfaceRecord& record : records) {
    if (record.info.kind != 0) continue;
    const std::string number = std::to_string(record.info.surfaceNumber);
    // A region whose parameterization failed still has a record, and is reported here. The check
    // also allows the lambda below to dereference both optionals.
    if (!record.prepared || !record.prepared->uvPoints) {
      log.writeLine("Import FAILED for surface #" + number);
      continue;
    }
    guarded([&] {
      const PreparedSurface& surface = *record.prepared;
      const TopoDS_Shape face =
          steps().makeFace(surface.points, *surface.uvPoints, surface.triangles, surface.holeLoops, nullptr, nullptr);
      if (face.IsNull()) return;
      result.push_back(face);
      log.writeLine("Import OK for surface #" + number);
    });
  }
}

// Groups the records that carry a volume tag by volume name and builds one shape per name. Volume
// numbers in the log follow the sorted names, not the order in the file.
void WImporterOBJ::buildVolumes(std::vector<TopoDS_Shape>& result) {
  // Records by volume name, names in byte order, records in creation order.
  std::map<std::string, std::vector<const SurfaceRecord*>> volumes;
  // The map holds pointers into records, so that list must not change until the volumes are built.
  for (const SurfaceRecord& record : records)
    if (record.info.volume) volumes[record.info.volume->volumeName].push_back(&record);
  ConversionLog& log = getLog();
  // Unlike in buildSurfaces, the factory and corner map handed in by the volume builder are passed
  // on, so the faces of one volume work with the same two objects. The surface must have uvPoints,
  // which are dereferenced here.
  const VolumeFaceBuilder buildFace = [this](const PreparedSurface& surface, InternalShapesFactory& factory,
                                             CornerStatusMap& corners) {
    return steps().makeFace(surface.points, *surface.uvPoints, surface.triangles, surface.holeLoops, &factory,
                            &corners);
  };
  int volumeNumber = 1;
  for (const auto& volume : volumes) {
    const std::string number = std::to_string(volumeNumber);
    guarded([&] {
      const std::optional<TopoDS_Shape> shape = buildVolumeFromSurfaces(volume.second, buildFace);
      if (shape) result.push_back(*shape);
      // A shape that is not a solid is still kept in the result, although the log reports the
      // volume as failed.
      if (shape && shape->ShapeType() == TopAbs_SOLID) log.writeLine("Import OK for volume #" + number);
      else log.writeLine("Building a volume from surfaces failed for volume #" + number);
    });
    // Advanced outside the guarded step, so a volume that throws still uses up its number.
    ++volumeNumber;
  }
}

}  // namespace qvx

// The caller owns the returned importer; the same holds for the OBJ variant below.
qvx::WImporter_Export* CreateWImporterSTL() { return new qvx::WImporterSTL(); }

qvx::WImporter_Export* CreateWImporterOBJ() { return new qvx::WImporterOBJ(); }
