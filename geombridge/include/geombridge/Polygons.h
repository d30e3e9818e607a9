#pragma once

// Shapes of any form: WPolygon (a planar face bounded by one closed chain of curves),
// WPolyCurveSurface (a polygon with holes bounded by closed poly-curves) and WGenericShape (any
// face, shell or solid handed over as an Open CASCADE shape, with its axis definitions).

#include "geombridge/WBaseShape.h"

#include <TopoDS_Face.hxx>

#include <memory>
#include <string>
#include <vector>

namespace qvx {

// Status codes of the polygon and the poly-curve surface (getStatus): 1 means built and valid.
namespace polygon_status {
inline constexpr int New = 0;
inline constexpr int Valid = 1;
inline constexpr int NoCurves = 2;
inline constexpr int NotAPolyCurve = 3;
inline constexpr int NoPlanarFace = 4;
inline constexpr int MixedOrientations = 5;
inline constexpr int TextUnreadable = 8;
}  // namespace polygon_status

// Status codes of the generic shape (getStatus).
namespace generic_shape_status {
inline constexpr int New = 0;
inline constexpr int Valid = 1;
inline constexpr int TextUnreadable = 2;
inline constexpr int NotASurfaceOrSolid = 4;
}  // namespace generic_shape_status

class WBaseCurve;
class WObjectContainer;
class WPolyCurve;

class GEOMBRIDGE_API WPolygon_Export : public WBaseShape {
public:
  ~WPolygon_Export() override;
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) = 0;
  virtual int getStatus() const = 0;
  // The container's curves (read, not kept) as the outline.
  virtual void defineFromCurves(WObjectContainer* curves) = 0;
  virtual bool readFromString(const char* text) = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual bool isValid() const = 0;
};

// Status: 0 new or being defined, 1 built and valid, 2 no curves given, 3 the curves do not form a
// poly-curve (or a hole is unusable), 4 no planar face from the outline (or cutting a hole fails),
// 5 the outline's wires have mixed orientations, 8 text form unreadable.
class GEOMBRIDGE_API WPolygon : public WPolygon_Export {
public:
  WPolygon();
  ~WPolygon() override;
  int getObjectType() const override;
  // A new polygon on the same face with a copy of this one's axis definition. Raises
  // std::logic_error "Polygons can only have 1 local axes definition." unless this polygon has
  // exactly one (an empty polygon has none).
  WPolygon* clone() const override;
  // Tells the geometry listeners.
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
  int getStatus() const override;
  void defineFromCurves(WObjectContainer* curves) override;
  bool readFromString(const char* text) override;
  bool writeToString(char* buffer, int& size) const override;
  bool isValid() const override;

  // Binds the polygon to a planar face; false (status 0) for a null or non-planar face.
  bool initFromFace(const TopoDS_Face& face);
  // The planar face bounded by the poly-curve's wire.
  bool buildFromPolyCurve(WPolyCurve* polyCurve);
  // Reverses the face when all its wires are reversed; false when only some are.
  bool fixOrientation();

protected:
  // Reads the text of a polygon-like class (version 1 texts through the converter).
  bool readPolygonText(const char* text, std::string (*convertV1)(const std::string&));
  bool writePolygonText(char* buffer, int& size) const;
};

class GEOMBRIDGE_API WPolyCurveSurface_Export : public WPolygon {
public:
  using WPolygon::defineFromCurves;
  ~WPolyCurveSurface_Export() override;
  // The outline from a container of curves and the holes from a container of poly-curves (null
  // for none).
  virtual bool defineFromCurves(WObjectContainer* outline, WObjectContainer* holes) = 0;
  virtual bool defineFromPolyCurve(WPolyCurve* outline, WObjectContainer* holes) = 0;
};

class GEOMBRIDGE_API WPolyCurveSurface : public WPolyCurveSurface_Export {
public:
  using WPolyCurveSurface_Export::defineFromCurves;
  WPolyCurveSurface();
  ~WPolyCurveSurface() override;
  int getObjectType() const override;
  // A new surface on the same face with default axis definitions.
  WPolyCurveSurface* clone() const override;
  bool readFromString(const char* text) override;
  bool defineFromCurves(WObjectContainer* outline, WObjectContainer* holes) override;
  bool defineFromPolyCurve(WPolyCurve* outline, WObjectContainer* holes) override;

  // Cuts every hole of the container into the face and rebuilds; false for an empty container.
  bool addHoles(WObjectContainer* holes);
  bool addHole(WPolyCurve* hole);

private:
  bool addHolesAfterOutline(WObjectContainer* holes);
};

class GEOMBRIDGE_API WGenericShape_Export : public WBaseShape {
public:
  ~WGenericShape_Export() override;
  virtual int getStatus() const = 0;
  virtual bool readFromString(const char* text) = 0;
  virtual bool isValid() const = 0;
  virtual bool writeToString(char* buffer, int& size) const = 0;
  virtual void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                         double a31, double a32, double a33, double a34) = 0;
};

// Status: 0 new, 1 built and valid, 2 text form unreadable, 4 the shape is not a face, shell or
// solid.
class GEOMBRIDGE_API WGenericShape : public WGenericShape_Export {
public:
  WGenericShape();
  ~WGenericShape() override;
  int getObjectType() const override;
  // A new object sharing this one's topology, with copies of its axis definitions.
  WGenericShape* clone() const override;
  int getStatus() const override;
  bool readFromString(const char* text) override;
  bool isValid() const override;
  bool writeToString(char* buffer, int& size) const override;
  // Does not tell the geometry listeners.
  void transform(double a11, double a12, double a13, double a14, double a21, double a22, double a23, double a24,
                 double a31, double a32, double a33, double a34) override;
};

// A polygon on a planar face; null when the face is null or not planar.
GEOMBRIDGE_API WPolygon* createWPolygonFromFace(const TopoDS_Face& face);
// A poly-curve surface from its outline curves and hole poly-curves (null pointers and repeats
// dropped); null unless it is built with status 1.
GEOMBRIDGE_API WPolyCurveSurface* createWPolyCurveSurfaceFromContainers(const std::vector<WBaseCurve*>& outline,
                                                                        const std::vector<WPolyCurve*>& holes);
// A polygon of straight lines through the points (each exactly x, y, z) in order, closed back to
// the first. A point that coincides with the current start point (no line can be made) is
// skipped, so the chain stays connected. Empty with fewer than three lines.
GEOMBRIDGE_API std::unique_ptr<WPolygon> createWPolygonFromPoints(const std::vector<std::vector<double>>& points);
// The polygon bounded by the sides (lines, in order; read, not kept); null with two sides or fewer
// or when the sides bound no polygon.
GEOMBRIDGE_API std::unique_ptr<WPolygon> createWPolygonFromSides(WObjectContainer* sides);
// A generic shape holding the shape itself (the topology is shared, not copied); null for a null
// shape or one that is not a face, shell or solid.
GEOMBRIDGE_API WGenericShape* createWGenericShapeFromShape(const TopoDS_Shape& shape);

}  // namespace qvx
