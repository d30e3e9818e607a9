#pragma once

// Revolving a profile (a point, a curve or chain of curves, or a planar open surface) about an
// axis through an angle, and the preview of such a revolution: the arcs the profile's points run
// along and the profile turned into its end position. The revolver checks its input first and
// reports the outcome as a status code read afterwards; it turns kernel errors into codes too.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>

#include <cstdint>
#include <vector>

namespace qvx {

class WObjectContainer_Export;
class WObject_Export;

// Status codes of the revolver (getStatus).
namespace revolver_status {
// The input passed the check (also the status of a new revolver).
inline constexpr std::uint32_t Accepted = 0;
// The revolution was made (6 follows when no object could be made of it).
inline constexpr std::uint32_t Revolved = 1;
// The profile is closed (a closed face or shell, or a solid).
inline constexpr std::uint32_t ClosedProfile = 2;
// No profile, or one that holds nothing.
inline constexpr std::uint32_t NoProfile = 3;
// The axis has no direction (every component below 1e-7 in magnitude), or is not a finite line.
inline constexpr std::uint32_t ZeroAxis = 4;
// The kernel gave a null shape.
inline constexpr std::uint32_t NullShape = 5;
// The result stayed invalid after repair, or no object can be made of it.
inline constexpr std::uint32_t InvalidResult = 6;
// The angle is zero (below 1e-7 in magnitude) or not a finite number.
inline constexpr std::uint32_t ZeroAngle = 7;
// An open surface profile whose faces do not share one plane.
inline constexpr std::uint32_t NotPlanar = 9;
// The axis origin does not lie in the plane of an open surface profile.
inline constexpr std::uint32_t OriginOffPlane = 10;
// The kernel raised an error while revolving.
inline constexpr std::uint32_t KernelError = 11;
// The revolved shape intersects itself.
inline constexpr std::uint32_t SelfIntersecting = 12;
}  // namespace revolver_status

class GEOMBRIDGE_API Revolver_Export {
public:
  virtual ~Revolver_Export();
  // The profile turned about the axis through the origin along the direction (any length) by the
  // angle (radians, right-handed about the direction). A new point, poly-curve or generic shape,
  // owned by the caller; null with the reason in the status. The profile stays the caller's.
  virtual WObject_Export* revolve(const WObject_Export* profile, double originX, double originY, double originZ,
                                  double directionX, double directionY, double directionZ, double angle) = 0;
  // The status of the last check or revolution.
  virtual std::uint32_t getStatus() const = 0;
};

class GEOMBRIDGE_API Revolver : public Revolver_Export {
public:
  ~Revolver() override;
  WObject_Export* revolve(const WObject_Export* profile, double originX, double originY, double originZ,
                          double directionX, double directionY, double directionZ, double angle) override;
  std::uint32_t getStatus() const override;

  // The input check of revolve alone: the status becomes 0 or the code of the first failing test.
  void validate(const WObject_Export* profile, double originX, double originY, double originZ, double directionX,
                double directionY, double directionZ, double angle);

private:
  std::uint32_t status = revolver_status::Accepted;
};

class GEOMBRIDGE_API RevolverPreviewHelper_Export {
public:
  virtual ~RevolverPreviewHelper_Export();
  // The arcs that the profile's characteristic points run along (one poly-curve per point that
  // can be revolved, in point order), in a new container owned by the caller together with its
  // objects; empty for a volume; null when the revolver refuses the input.
  virtual WObjectContainer_Export* createPathPreview(const WObject_Export* profile, double originX, double originY,
                                                     double originZ, double directionX, double directionY,
                                                     double directionZ, double angle) = 0;
  // A copy of the profile turned into its end position, owned by the caller; null when the
  // revolver refuses the input or no object can be made.
  virtual WObject_Export* createRotatedCopy(const WObject_Export* profile, double originX, double originY,
                                            double originZ, double directionX, double directionY, double directionZ,
                                            double angle) = 0;
};

class GEOMBRIDGE_API RevolverPreviewHelper : public RevolverPreviewHelper_Export {
public:
  ~RevolverPreviewHelper() override;
  WObjectContainer_Export* createPathPreview(const WObject_Export* profile, double originX, double originY,
                                             double originZ, double directionX, double directionY, double directionZ,
                                             double angle) override;
  WObject_Export* createRotatedCopy(const WObject_Export* profile, double originX, double originY, double originZ,
                                    double directionX, double directionY, double directionZ, double angle) override;
};

// The characteristic points of an object as vertices: a point object's own vertex; the sampled
// points of a curve or poly-curve; those of each boundary curve of a surface (free outer edges,
// then the edges of holes); none for a volume or an empty object. A point object whose shape is
// no vertex raises Standard_TypeMismatch "TopoDS::Vertex".
GEOMBRIDGE_API std::vector<TopoDS_Vertex> collectRevolutionPoints(const WObject_Export* object);

}  // namespace qvx

// A new revolver with status 0, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::Revolver_Export* CreateRevolver();
// A new revolve preview helper (it holds nothing), owned by the caller.
GEOMBRIDGE_C qvx::RevolverPreviewHelper_Export* CreateRevolverPreviewHelper();
