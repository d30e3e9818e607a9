#pragma once

// The core sweeper moves a profile (a point, a curve or chain of curves, or an open surface) along
// a path (a chain of curves) and returns the swept object. A straight path is handled as an
// extrusion from the path's start to its end; any other path, or a failed extrusion, as a pipe
// along the path. Profiles that would sweep into nothing (a planar profile whose plane holds the
// path, a straight profile along a straight path) are refused. The outcome is a status code read
// afterwards; kernel errors become codes too.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <cstdint>

namespace qvx {

class WObject_Export;

// Status codes of the core sweeper (getStatus).
namespace core_sweeper_status {
// A new sweeper, and the start of every sweep.
inline constexpr std::uint32_t Ready = 0;
inline constexpr std::uint32_t Swept = 1;
// The profile is closed (a closed face or shell, or a solid).
inline constexpr std::uint32_t ClosedProfile = 2;
// No profile, or one that holds nothing.
inline constexpr std::uint32_t NoProfile = 3;
// No path, an empty one, or one shorter than 1e-7.
inline constexpr std::uint32_t NoPath = 4;
inline constexpr std::uint32_t KernelError = 5;
inline constexpr std::uint32_t NullShape = 6;
// The swept shape stayed invalid after repair.
inline constexpr std::uint32_t InvalidResult = 7;
inline constexpr std::uint32_t SelfIntersecting = 8;
// A planar profile's plane holds a straight path, or is parallel to the plane of a curved one.
inline constexpr std::uint32_t PathInProfilePlane = 10;
// A straight profile lies along a straight path.
inline constexpr std::uint32_t ProfileAlongPath = 11;
}  // namespace core_sweeper_status

class GEOMBRIDGE_API CoreSweeper_Export {
public:
  virtual ~CoreSweeper_Export();
  // The profile swept along the path: a new object owned by the caller, or null with the reason
  // in the status. Both objects stay the caller's. A path that holds no wire raises
  // Standard_TypeMismatch "TopoDS::Wire".
  virtual WObject_Export* sweep(const WObject_Export* profile, const WObject_Export* path) = 0;
  virtual std::uint32_t getStatus() const = 0;
};

class GEOMBRIDGE_API CoreSweeper : public CoreSweeper_Export {
public:
  ~CoreSweeper() override;
  WObject_Export* sweep(const WObject_Export* profile, const WObject_Export* path) override;
  std::uint32_t getStatus() const override;

private:
  // Sets status 10 and gives true when the planar profile and the path are degenerate together.
  bool checkPlanarProfile(const TopoDS_Shape& pathShape);
  // Sets status 11 and gives true when a straight profile lies along a straight path.
  bool checkLinearProfile(const TopoDS_Shape& profileShape, const TopoDS_Shape& pathShape);
  // The extrusion along a straight path; null (status unchanged) for any other path.
  TopoDS_Shape sweepAsPrism(const TopoDS_Shape& profileShape, const TopoDS_Wire& pathWire);
  TopoDS_Shape sweepAsPipe(const TopoDS_Shape& profileShape, const TopoDS_Wire& pathWire);
  // The checks every swept shape passes; null with the status set when one fails.
  template <class Sweep>
  TopoDS_Shape checkedSweep(Sweep&& makeShape);

  // The objects of the last sweep (the caller's).
  const WObject_Export* profile = nullptr;
  const WObject_Export* path = nullptr;
  std::uint32_t status = core_sweeper_status::Ready;
};

}  // namespace qvx

// A new core sweeper with status 0, owned by the caller.
GEOMBRIDGE_C qvx::CoreSweeper_Export* CreateCoreSweeper();
