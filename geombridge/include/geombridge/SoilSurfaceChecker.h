#pragma once

// Checks a candidate soil surface against a reference face (the plan area): a surface that bounds
// soil layers must be a height field over the area, so that every plan position has exactly one
// height on it. The check returns the first problem found, with a location for those that have
// one.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Face.hxx>

#include <cstdint>

namespace qvx {

class WObject;
class WObject_Export;

// Outcome of the check.
namespace soil_surface_status {
inline constexpr std::int32_t Valid = 0;
// No surface, no shape, no open surface or no reference face.
inline constexpr std::int32_t NotUsable = 1;
// A facet stands vertical (plan area below 1e-7); the problem point is its centre.
inline constexpr std::int32_t VerticalFacet = 2;
// The surface folds back over itself in plan; the problem point is the first facet turning back.
inline constexpr std::int32_t Folded = 3;
// The surface has a closed hole; the problem point is the hole's first vertex.
inline constexpr std::int32_t HasHole = 4;
// The surface does not cover the reference face in plan.
inline constexpr std::int32_t NotCovering = 5;
// The surface does not divide the column over the reference face into exactly two volumes.
inline constexpr std::int32_t NotDividing = 6;
}  // namespace soil_surface_status

class GEOMBRIDGE_API SoilSurfaceChecker_Export {
public:
  virtual ~SoilSurfaceChecker_Export();
  // Takes the object's face as the reference; a shape that is no face raises Standard_TypeMismatch
  // "TopoDS::Face". A null or empty object changes nothing.
  virtual void setReferenceFace(WObject_Export* object) = 0;
  // Keeps the object (borrowed until check has run); a null or empty object changes nothing.
  virtual void setSurface(WObject_Export* object) = 0;
  // One of the soil_surface_status codes; it may be repeated.
  virtual std::int32_t check() = 0;
  // The location of the last problem that has one (zero at first).
  virtual void getProblemPoint(double& x, double& y, double& z) = 0;
};

class GEOMBRIDGE_API SoilSurfaceChecker : public SoilSurfaceChecker_Export {
public:
  ~SoilSurfaceChecker() override;
  void setReferenceFace(WObject_Export* object) override;
  void setSurface(WObject_Export* object) override;
  std::int32_t check() override;
  void getProblemPoint(double& x, double& y, double& z) override;

  // The surface's plan box reaches at least as far as the reference face's on all four sides
  // (each side within 1e-5).
  bool coversReferenceFace() const;
  // Splits a column over the reference face, from 1 below to 1 above the surface, with the surface:
  // Valid for exactly two volumes, else NotDividing (NotUsable without inputs).
  std::int32_t dividesReferenceColumn() const;

private:
  TopoDS_Face referenceFace;
  WObject_Export* surface = nullptr;
  double problemPoint[3] = {0.0, 0.0, 0.0};
};

}  // namespace qvx

// A new checker without inputs, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::SoilSurfaceChecker_Export* CreateSoilSurfaceChecker();
