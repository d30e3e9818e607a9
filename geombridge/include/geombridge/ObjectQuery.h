#pragma once

// Read-only questions about one geometry object: where a point lies against it, its description
// as text (brief or with the face, loop and edge tree), whether its faces share one plane normal,
// whether a surface folds over in plan view, its face count, BRep text and bounding box, whether it
// has seams running back and forth or features closer than a distance, whether it lies on a
// discrete surface, and a point inside or on it. The query keeps no state, so one instance may
// serve several threads while the objects stay unchanged.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

class WFace;
class WObject_Export;

// Outcome of the plan-view folding check.
namespace plan_view_folding {
inline constexpr int NoFold = 0;
inline constexpr int NotApplicable = 1;
inline constexpr int VerticalFacet = 2;
inline constexpr int Fold = 3;
}  // namespace plan_view_folding

// Text buffers: on entry the size is what the buffer takes besides its terminating zero; on return
// it is the length of the text. Too small a buffer (or none) gives false with the length in size,
// never a cut text.
class GEOMBRIDGE_API WObjectQuery_Export {
public:
  virtual ~WObjectQuery_Export();
  // 0 inside, 1 outside, 2 on the boundary, 3 undetermined (also for a null or empty object).
  virtual std::int32_t classifyPoint(WObject_Export* object, double x, double y, double z) = 0;
  // The brief description; a null object raises std::bad_typeid.
  virtual bool getDescription(WObject_Export* object, char* buffer, std::uint64_t& size) = 0;
  // The description with the face tree or the segments; a null object raises std::bad_typeid.
  virtual bool getDetailedDescription(WObject_Export* object, char* buffer, std::uint64_t& size) = 0;
  // For an open surface (or a face object) whose faces are all planar: the normal at each face's
  // first triangle; true when there is one and all agree within 1e-12 rad. The out-parameters hold
  // the last normal found.
  virtual bool getCommonFaceNormal(WObject_Export* object, double& x, double& y, double& z) = 0;
  // One of the plan_view_folding codes.
  virtual std::int32_t checkPlanViewFolding(WObject_Export* object) = 0;
  // The face count of a surface or solid; 0 for anything else.
  virtual std::uint64_t getFaceCount(WObject_Export* object) = 0;
  // The BRep text of the object's shape; a null object gives false and size 0.
  virtual bool getBRepText(WObject_Export* object, char* buffer, std::int32_t& size) = 0;
  // False when a face's first loop runs to and fro along one seam (two consecutive seam edges
  // that coincide); points, curves and chains are well formed, empty objects not.
  virtual bool isWellFormed(WObject_Export* object) = 0;
  // The smallest distance from a vertex of the object to another feature of it (other vertices,
  // then edges and faces not holding the vertex), starting from the largest double; true when the
  // distance given exceeds it. A null or empty object gives false and leaves smallest untouched.
  virtual bool hasFeatureCloserThan(WObject_Export* object, double distance, double& smallest) = 0;
  // The tight box of the shape's geometry (no triangulation, no tolerances); all zero for a null
  // or empty object.
  virtual void getBoundingBox(WObject_Export* object, double& xmin, double& ymin, double& zmin, double& xmax,
                              double& ymax, double& zmax) = 0;
  // A face, or a face of a shell or solid, lies on a discrete surface (Open CASCADE's "other"
  // surface type).
  virtual bool hasDiscreteSurface(WObject_Export* object) = 0;
  // A solid's point just inside its first face, or a surface's point on its first face; written
  // only on success.
  virtual bool getInnerPoint(WObject_Export* object, double& x, double& y, double& z) = 0;
};

class GEOMBRIDGE_API WObjectQuery : public WObjectQuery_Export {
public:
  ~WObjectQuery() override;
  std::int32_t classifyPoint(WObject_Export* object, double x, double y, double z) override;
  bool getDescription(WObject_Export* object, char* buffer, std::uint64_t& size) override;
  bool getDetailedDescription(WObject_Export* object, char* buffer, std::uint64_t& size) override;
  bool getCommonFaceNormal(WObject_Export* object, double& x, double& y, double& z) override;
  std::int32_t checkPlanViewFolding(WObject_Export* object) override;
  std::uint64_t getFaceCount(WObject_Export* object) override;
  bool getBRepText(WObject_Export* object, char* buffer, std::int32_t& size) override;
  bool isWellFormed(WObject_Export* object) override;
  bool hasFeatureCloserThan(WObject_Export* object, double distance, double& smallest) override;
  void getBoundingBox(WObject_Export* object, double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                      double& zmax) override;
  bool hasDiscreteSurface(WObject_Export* object) override;
  bool getInnerPoint(WObject_Export* object, double& x, double& y, double& z) override;
};

// Writes the description of one object: lines of "label value", indented by two blanks per
// level and ended by CR LF; reals fixed with 18 decimals, counters of faces, loops, edges and
// segments zero-padded to four digits.
class GEOMBRIDGE_API QvxStringWriter {
public:
  explicit QvxStringWriter(WObject_Export* object);
  virtual ~QvxStringWriter();
  // Appends the description to the writer's text and returns the whole text. A null object raises
  // std::bad_typeid.
  std::string write(bool detailed);

private:
  void line(const char* label, const std::string& value = {});
  void writeShapeBody(bool detailed);
  void writePolyCurveBody(bool detailed);
  void writeCurveBody();
  void writeEdgeLines(const TopoDS_Edge& edge, const char* typeLabel, bool withOrientation);

  WObject_Export* FObject = nullptr;
  std::string FText;
  std::int32_t FLevel = 0;
};

// The description text of the object; a null object raises std::bad_typeid.
GEOMBRIDGE_API std::string describeObject(WObject_Export* object, bool detailed);

// The plan-view folding code of the object; for a vertical facet or a fold the facet's centre on
// the surface goes to the problem point (when one is given).
GEOMBRIDGE_API int checkPlanViewFolding(WObject_Export* object, gp_Pnt* problemPoint);

// The face sub-objects of an object: a surface or solid object's faces, or a face object itself;
// none for anything else.
GEOMBRIDGE_API std::vector<WFace*> getFaceObjects(WObject_Export* object);

// The common plane normal of an open surface's faces (see WObjectQuery_Export).
GEOMBRIDGE_API bool getCommonFaceNormal(WObject_Export* object, double& x, double& y, double& z);

}  // namespace qvx

// A new object query, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::WObjectQuery_Export* CreateWObjectQuery();
