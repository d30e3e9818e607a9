/*
 * Converts between unit codes, factors per metre and STEP unit names, and scales shapes about the
 * origin. A unit code picks a row of one table for its factor and short name, while a STEP name is
 * looked up in a second, separate table to give a code. Codes outside the first table fall back to
 * factor 1 and "MM".
 */
#include "geombridge/LengthUnits.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <array>
#include <cctype>

namespace qvx {

namespace length_units_detail {

struct UnitEntry {
  // How many of the unit make one metre: a length of 2 m times 1000 gives 2000 mm.
  double perMetre;
  const char* stepName;
};

// Indexed by unit code.
constexpr std::array<UnitEntry, unit_code::Last + 1> Units{{
    {1.0, "MM"},            // unspecified
    {39.370079, "INCH"},    // inches
    {3.28084, "FT"},        // feet
    {0.00062137119, "MI"},  // miles
    {1000.0, "MM"},         // millimetres
    {100.0, "CM"},          // centimetres
    {1.0, "M"},             // metres
    {0.001, "KM"},          // kilometres
    {39370079.0, "MM"},     // microinches
    {39370.1, "MIL"},       // mils
    {1.0936133, "MM"},      // yards
    {1e10, "MM"},           // ångströms
    {1e9, "MM"},            // nanometres
    {1e6, "UM"},            // micrometres
    {10.0, "MM"},           // decimetres
    {0.1, "MM"},            // decametres
    {0.01, "MM"},           // hectometres
    {1e-9, "MM"},           // gigametres
    {6.68459e-12, "MM"},    // astronomical units
    {1.057e-16, "MM"},      // light years
    {3.24078e-17, "MM"},    // parsecs
}};

struct StepUnit {
  const char* name;
  int code;
};

// Names must be lower case here, because stepUnitCode lowers its input before comparing. These are
// full words, not the short names above: "Metre" finds Metres, "M" finds nothing.
constexpr std::array<StepUnit, 9> StepUnits{{
    {"inch", unit_code::Inches},
    {"foot", unit_code::Feet},
    {"mile", unit_code::Miles},
    {"millimetre", unit_code::Millimetres},
    {"centimetre", unit_code::Centimetres},
    {"metre", unit_code::Metres},
    {"kilometre", unit_code::Kilometres},
    {"microinch", unit_code::Microinches},
    {"mil", unit_code::Mils},
}};

// Guards the table index: zero, negative codes and codes past Last are refused.
bool listed(int code) { return code > unit_code::Unspecified && code <= unit_code::Last; }

}  // namespace length_units_detail

double unitScaleFactor(int code) {
  using namespace length_units_detail;
  return listed(code) ? Units[static_cast<std::size_t>(code)].perMetre : 1.0;
}

std::string stepUnitName(int code) {
  using namespace length_units_detail;
  return listed(code) ? Units[static_cast<std::size_t>(code)].stepName : "MM";
}

int stepUnitCode(std::string_view name) {
  std::string lowered(name);
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& unit : length_units_detail::StepUnits)
    if (lowered == unit.name) return unit.code;
  return unit_code::Unspecified;
}

void scaleShape(TopoDS_Shape& shape, double factor) {
  // A factor of exactly 1 leaves the shape object untouched.
  if (factor == 1.0 || shape.IsNull()) return;
  gp_Trsf scaling;
  scaling.SetScale(gp_Pnt(0.0, 0.0, 0.0), factor);
  shape = BRepBuilderAPI_Transform(shape, scaling, Standard_False).Shape();
}

// Each call returns the same mutex, built on first use; locking it is left to the caller.
std::mutex& stepUnitSettingsLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace qvx
