#pragma once

// The lofter builds a skin through a series of section wires. Sections come from wire objects
// added one by one and, when surface objects are added, from the two boundary loops of those
// surfaces that face each other, so that the loft bridges the gap between them. The sections are
// put in order along the shortest route through their centres; when the loft fails it is tried
// once more in the reversed order.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qvx {

class WGenericShape;
class WObject_Export;
class WPolyCurve;

// Status codes of the lofter (perform, getStatus).
namespace lofter_status {
inline constexpr std::uint32_t Nothing = 0;
// An added surface was missing, empty or not an open surface.
inline constexpr std::uint32_t BadSurface = 1;
inline constexpr std::uint32_t TooFewSections = 3;
// An added section was missing, empty or not a wire.
inline constexpr std::uint32_t BadSection = 4;
// The loft failed in both orders of the sections.
inline constexpr std::uint32_t LoftFailed = 5;
inline constexpr std::uint32_t Lofted = 6;
}  // namespace lofter_status

class GEOMBRIDGE_API Lofter_Export {
public:
  virtual ~Lofter_Export();
  // Takes the shape of an open surface (face or open shell); anything else sets status 1, which
  // every later perform returns.
  virtual void addSurface(const WObject_Export* surface) = 0;
  // Takes the wire of a chain of curves; anything else sets status 4, which every later perform
  // returns.
  virtual void addSection(const WObject_Export* section) = 0;
  // The loft options; an option never set leaves the kernel's own default.
  virtual void setSmoothing(bool smoothing) = 0;
  // An Approx_ParametrizationType value.
  virtual void setParametrizationType(std::int32_t type) = 0;
  // A GeomAbs_Shape value.
  virtual void setContinuity(std::int32_t continuity) = 0;
  virtual void setCriteriumWeights(double w1, double w2, double w3) = 0;
  virtual void setMaxDegree(std::int32_t degree) = 0;
  // The sections of the last perform in loft order (before one: the added wires).
  virtual std::uint64_t getSectionCount() = 0;
  // A new closed-loop poly-curve of a section, owned by the caller; an index not below the count
  // raises std::out_of_range.
  virtual WPolyCurve* getSection(std::uint64_t index) = 0;
  // Lofts the added wires and the sections taken from the added surfaces; returns the status.
  virtual std::uint32_t perform() = 0;
  // The skin of the last successful perform; the first call hands it to the caller, later calls
  // return the same pointer. Null before a successful perform.
  virtual WGenericShape* getResult() = 0;
};

class GEOMBRIDGE_API Lofter : public Lofter_Export {
public:
  Lofter();
  ~Lofter() override;
  void addSurface(const WObject_Export* surface) override;
  void addSection(const WObject_Export* section) override;
  void setSmoothing(bool smoothing) override;
  void setParametrizationType(std::int32_t type) override;
  void setContinuity(std::int32_t continuity) override;
  void setCriteriumWeights(double w1, double w2, double w3) override;
  void setMaxDegree(std::int32_t degree) override;
  std::uint64_t getSectionCount() override;
  WPolyCurve* getSection(std::uint64_t index) override;
  std::uint32_t perform() override;
  WGenericShape* getResult() override;

  std::uint32_t getStatus() const { return status; }

private:
  // Puts the sections in order along the shortest route through their centres of mass, when the
  // route takes in every section.
  void orderSections();
  // One loft attempt over the sections in their present order; true when an object was made.
  bool buildLoft();

  std::uint32_t status = lofter_status::Nothing;
  std::vector<TopoDS_Shape> surfaces;
  // The wires the caller added, and the sections of the last perform (added and derived, in loft
  // order).
  std::vector<TopoDS_Wire> addedSections;
  std::vector<TopoDS_Wire> sections;
  // The result not yet handed over belongs to the lofter; once handed over, only its address is
  // kept for later calls of getResult.
  std::unique_ptr<WGenericShape> ownedResult;
  WGenericShape* result = nullptr;
  std::optional<bool> smoothing;
  std::optional<std::int32_t> parametrizationType;
  std::optional<std::int32_t> continuity;
  std::optional<std::array<double, 3>> criteriumWeights;
  std::optional<std::int32_t> maxDegree;
};

}  // namespace qvx

// A new lofter without inputs, status 0 and every option unset, owned by the caller.
GEOMBRIDGE_C qvx::Lofter_Export* CreateLofter();
