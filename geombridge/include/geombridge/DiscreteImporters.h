#pragma once

// The importers of triangulated surfaces: STL and OBJ files, whose triangles become faces on
// discrete surfaces through the conversion of triangles into faces, and the suite's own
// parameterised triangle surface files, whose nodes already carry their (u, v).
//
// Error codes beside those of the framework (Importer.h):
//   2 the OBJ loader failed, or the file holds an index outside its vertex list or a coordinate
//     that is not finite
//   4 (OBJ) a surface or volume failed without a code of its own
//   10 (OBJ) a polygon is not a triangle and triangulation is off
// Warning codes: 3 the model lies far from the origin (digits are lost); 0 (OBJ) some surfaces or
// volumes failed while others were imported.

#include "geombridge/ConversionLog.h"
#include "geombridge/DebugToggles.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/DiscreteSurfaceMesh.h"
#include "geombridge/GeomBridgeExport.h"
#include "geombridge/Importer.h"
#include "geombridge/InternalShapesFactory.h"
#include "geombridge/TriangleMeshParameterization.h"
#include "geombridge/TrimLoops.h"

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvx {

// What the parameterisation of one connected region gives: the (u, v) of every point (absent when
// no parameterisation was found) and the hole loops it filled (absent unless hole detection is on).
struct GEOMBRIDGE_API RegionParameterization {
  std::optional<std::vector<gp_Pnt2d>> uvPoints;
  std::optional<HoleLoops> holeLoops;
};

// The steps of turning triangles into faces on discrete surfaces that the readers call. The
// library's own conversion serves the importers made by the factories; tests hand in their own.
class GEOMBRIDGE_API DiscreteSurfaceSteps {
public:
  virtual ~DiscreteSurfaceSteps();

  // The advanced import settings, read anew at every call (by default from the debug toggles).
  virtual DiscreteImportSettings readSettings() const;

  // One face for all the triangles (one connected region); absent when no parameterisation was found.
  virtual std::optional<TopoDS_Shape> convertTrianglesToFace(std::vector<gp_Pnt> points, MeshTriangles triangles,
                                                             ConversionLog& log) const = 0;
  // In place: equal points merged, unused points dropped, triangles renumbered, degenerate ones dropped.
  virtual void cleanPointsAndFaces(std::vector<gp_Pnt>& points, MeshTriangles& triangles, ConversionLog& log) const = 0;
  // The edge-connected regions in order of their lowest triangle.
  virtual std::vector<MeshTriangles> splitIntoConnectedRegions(const MeshTriangles& triangles) const = 0;
  // Parameterises one region; points and triangles may change on the way.
  virtual RegionParameterization parameterize(std::vector<gp_Pnt>& points, MeshTriangles& triangles,
                                              ConversionLog& log) const = 0;
  // The face of a parameterised region, its boundary made by the factory (a single-surface one when
  // none is given) with the corner decisions shared through the map (its own when none is given).
  virtual TopoDS_Shape makeFace(const std::vector<gp_Pnt>& points, const std::vector<gp_Pnt2d>& uvPoints,
                                const MeshTriangles& triangles, const std::optional<HoleLoops>& holeLoops,
                                InternalShapesFactory* factory, CornerStatusMap* corners) const = 0;
};

// The library's conversion (the conversion driver and the discrete-surface face builder), which the
// factories' importers use.
GEOMBRIDGE_API const DiscreteSurfaceSteps* libraryDiscreteSurfaceSteps();

// Writes the precision warning and appends warning 3 when the points lie at least ten bounding
// box diagonals from the origin.
GEOMBRIDGE_API void checkDistanceFromOrigin(const std::vector<gp_Pnt>& points, ConversionLog& log,
                                            std::vector<int>& warnings);

// The readers of triangle files whose triangles still need a parameterisation. Their shapes skip
// the removal of internal entities.
class GEOMBRIDGE_API WImporterDiscreteSurface : public WImporter {
public:
  explicit WImporterDiscreteSurface(const DiscreteSurfaceSteps* steps);
  ~WImporterDiscreteSurface() override;
  bool repairsShapes() const override;

protected:
  // The conversion; raises std::logic_error when this build has none.
  const DiscreteSurfaceSteps& steps() const;
  // The advanced import settings: the conversion's, or the debug toggles' when there is none.
  DiscreteImportSettings readSettings() const;
  // Writes the settings line when the advanced import settings give anything.
  void logImportSettings();
  // checkDistanceFromOrigin with this importer's log and warnings.
  void checkDistance(const std::vector<gp_Pnt>& points);

private:
  const DiscreteSurfaceSteps* conversion = nullptr;
};

// Reads the triangles of an STL file, ASCII or binary, into distinct points (equal coordinates
// share one point, numbered in order of first use) and triangles. False when the content cannot be
// parsed; an empty file or a short non-ASCII one gives true with no points. A coordinate that is
// not finite counts as unparsable.
GEOMBRIDGE_API bool readStlTriangles(std::istream& input, std::vector<gp_Pnt>& points, MeshTriangles& triangles);

// STL files: all triangles of the file become one face.
class GEOMBRIDGE_API WImporterSTL : public WImporterDiscreteSurface {
public:
  explicit WImporterSTL(const DiscreteSurfaceSteps* steps = libraryDiscreteSurfaceSteps());
  ~WImporterSTL() override;
  bool readFile(std::vector<TopoDS_Shape>& shapes) override;
};

// OBJ files: one face per connected region of each object group; groups tagged with a volume
// name also form one volume per name.
class GEOMBRIDGE_API WImporterOBJ : public WImporterDiscreteSurface {
public:
  explicit WImporterOBJ(const DiscreteSurfaceSteps* steps = libraryDiscreteSurfaceSteps());
  ~WImporterOBJ() override;
  bool readFile(std::vector<TopoDS_Shape>& shapes) override;

  // Records a failed surface or volume (code 4 when none is given) and logs the heading and the
  // indented detail.
  void reportSurfaceFailure(const std::string& heading, const std::string& detail, std::optional<int> code = {});
  const std::vector<int>& getSurfaceFailures() const { return surfaceFailures; }

private:
  void buildRecords(const std::vector<gp_Pnt>& points, const std::vector<std::string>& groupNames,
                    const std::vector<MeshTriangles>& groupTriangles);
  void buildSurfaces(std::vector<TopoDS_Shape>& result);
  void buildVolumes(std::vector<TopoDS_Shape>& result);
  // Runs the step, turning what it throws into a surface failure.
  template <class Step>
  void guarded(Step&& step);

  std::vector<int> surfaceFailures;
  std::vector<SurfaceRecord> records;
};

// The suite's parameterised triangle surface files: "OFF", the node and triangle counts, a line
// "u v x y z" per node and a line "3 i j k" per triangle (0-based node indices).
class GEOMBRIDGE_API WImporterQvxSTL : public WImporter {
public:
  explicit WImporterQvxSTL(const DiscreteSurfaceSteps* steps = libraryDiscreteSurfaceSteps());
  ~WImporterQvxSTL() override;
  bool readFile(std::vector<TopoDS_Shape>& shapes) override;

private:
  const DiscreteSurfaceSteps* conversion = nullptr;
};

// The content of a parameterised triangle surface file after the "OFF" line. Raises
// ImporterException 2 for a missing node line, a face that is not a triangle, a node index outside
// the node list or a coordinate that is not finite, and std::out_of_range for a line with too few
// numbers.
struct GEOMBRIDGE_API ParameterisedSurfaceText {
  std::vector<gp_Pnt2d> uvPoints;
  std::vector<gp_Pnt> points;
  MeshTriangles triangles;
};
GEOMBRIDGE_API ParameterisedSurfaceText parseParameterisedSurface(std::istream& input);

}  // namespace qvx

// New importers owned by the caller (freed through the virtual destructor).
GEOMBRIDGE_C qvx::WImporter_Export* CreateWImporterSTL();
GEOMBRIDGE_C qvx::WImporter_Export* CreateWImporterOBJ();
GEOMBRIDGE_C qvx::WImporter_Export* CreateWImporterQvxSTL();
