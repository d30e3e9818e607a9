#pragma once

// Length units of the geometry files, numbered as the DXF header variable $INSUNITS numbers them
// (0 unspecified, 1 inches, ... 20 parsecs). The importers turn a file's lengths into metres with
// them and the writers turn metres into the file's unit; STEP files name their unit in words.

#include "geombridge/GeomBridgeExport.h"

#include <TopoDS_Shape.hxx>

#include <mutex>
#include <string>
#include <string_view>

namespace qvx {

namespace unit_code {
inline constexpr int Unspecified = 0;
inline constexpr int Inches = 1;
inline constexpr int Feet = 2;
inline constexpr int Miles = 3;
inline constexpr int Millimetres = 4;
inline constexpr int Centimetres = 5;
inline constexpr int Metres = 6;
inline constexpr int Kilometres = 7;
inline constexpr int Microinches = 8;
inline constexpr int Mils = 9;
inline constexpr int Yards = 10;
inline constexpr int Angstroms = 11;
inline constexpr int Nanometres = 12;
inline constexpr int Micrometres = 13;
inline constexpr int Decimetres = 14;
inline constexpr int Decametres = 15;
inline constexpr int Hectometres = 16;
inline constexpr int Gigametres = 17;
inline constexpr int AstronomicalUnits = 18;
inline constexpr int LightYears = 19;
inline constexpr int Parsecs = 20;
// The largest code a file may declare.
inline constexpr int Last = Parsecs;
}  // namespace unit_code

// The number of units in one metre (1000 for millimetres); 1 for 0, metres and any code outside
// 1..20.
GEOMBRIDGE_API double unitScaleFactor(int code);

// The name under which a STEP file is written in the unit: "INCH", "FT", "MI", "MM", "CM", "M",
// "KM", "MIL", "UM"; "MM" for units STEP has no name for (and for 0 and codes outside 1..20).
GEOMBRIDGE_API std::string stepUnitName(int code);

// The unit code of a length unit name a STEP file declares ("inch", "foot", "mile",
// "millimetre", "centimetre", "metre", "kilometre", "microinch", "mil", in any letter case); 0
// for any other name.
GEOMBRIDGE_API int stepUnitCode(std::string_view name);

// Replaces the shape by its image under a scaling about the origin by the factor, sharing the
// geometry; nothing happens when the factor is exactly 1 (a NaN factor is not 1).
GEOMBRIDGE_API void scaleShape(TopoDS_Shape& shape, double factor);

// The kernel keeps the unit settings of STEP reading and writing process-wide: every STEP read and
// write of this library holds this lock while it sets and uses them.
GEOMBRIDGE_API std::mutex& stepUnitSettingsLock();

}  // namespace qvx
