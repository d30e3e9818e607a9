// What the views need of the curve points chosen for result curves: the point
// that belongs to a selected node or stress point, and its caption. The curve
// subsystem owns the points and implements this interface; the project
// interface hands it out.
#pragma once

#include <cstdint>
#include <string>

namespace qvx {

class TNodeStressPoint;

// Where a curve point was chosen: before or after the calculation.
enum class TCurvePointOrigin : std::uint8_t { cpcoPreCalc, cpcoPostCalc };

class TCurvePoint_Abstract {
public:
  virtual ~TCurvePoint_Abstract() = default;
  // The point's own identification ("A", "B", ... or a name the user gave).
  virtual std::string Identification() const = 0;
  // Chosen before the calculation.
  virtual bool IsPreCalc() const = 0;
};

class TCurvePoints_Abstract {
public:
  virtual ~TCurvePoints_Abstract() = default;
  // The curve point of the entry, null when the entry has none.
  virtual TCurvePoint_Abstract* GetPoint(const TNodeStressPoint& AEntry, TCurvePointOrigin AOrigin) const = 0;
};

// The identification, followed by " *" for a point chosen before the calculation.
inline std::string GetCurvePointFormattedCaption(const TCurvePoint_Abstract& APoint) {
  return APoint.IsPreCalc() ? APoint.Identification() + " *" : APoint.Identification();
}

}  // namespace qvx
