/*
 * Pins the unit tables and the scaling that uses plain factors. Factors are units per metre, so
 * dividing one by a factor gives the length of the unit in metres. Codes and STEP names are
 * checked in both directions, and scaling is measured through bounding boxes.
 */
#include "geombridge/LengthUnits.h"

#include <BRepBndLib.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <Bnd_Box.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qvx::test {
namespace length_units_test {

struct UnitCase {
  int code;
  double perMetre;
  const char* stepName;
};

TEST(LengthUnits, FactorsAndStepNamesPerCode) {
  // Codes -1 and 21 lie outside the table and fall back to 1.0 and MM. Codes 10 and 20 have a
  // factor of their own but still report MM, so name and factor need not describe the same unit.
  const UnitCase cases[] = {
      {0, 1.0, "MM"},   {1, 39.370079, "INCH"},  {2, 3.28084, "FT"}, {3, 0.00062137119, "MI"}, {4, 1000.0, "MM"},
      {5, 100.0, "CM"}, {6, 1.0, "M"},           {7, 0.001, "KM"},   {9, 39370.1, "MIL"},      {10, 1.0936133, "MM"},
      {13, 1e6, "UM"},  {20, 3.24078e-17, "MM"}, {-1, 1.0, "MM"},    {21, 1.0, "MM"},
  };
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_DOUBLE_EQ(unitScaleFactor(c.code), c.perMetre);
    EXPECT_EQ(stepUnitName(c.code), c.stepName);
  }
}

TEST(LengthUnits, OneMileIsAboutSixteenHundredMetres) {
  // The factor is miles per metre: a mile is 1609.344 m.
  EXPECT_NEAR(1.0 / unitScaleFactor(unit_code::Miles), 1609.344, 1e-3);
  EXPECT_NEAR(1.0 / unitScaleFactor(unit_code::Inches), 0.0254, 1e-9);
}

TEST(LengthUnits, StepNamesIgnoreCase) {
  EXPECT_EQ(stepUnitCode("inch"), unit_code::Inches);
  EXPECT_EQ(stepUnitCode("MILLIMETRE"), unit_code::Millimetres);
  EXPECT_EQ(stepUnitCode("Metre"), unit_code::Metres);
  EXPECT_EQ(stepUnitCode("mil"), unit_code::Mils);
  // Only letter case is forgiven: this spelling differs from the accepted MILLIMETRE and gives
  // Unspecified.
  EXPECT_EQ(stepUnitCode("millimeter"), unit_code::Unspecified);
  EXPECT_EQ(stepUnitCode(""), unit_code::Unspecified);
}

Bnd_Box boxOf(const TopoDS_Shape& shape) {
  Bnd_Box box;
  // Both flags are off, so neither a mesh nor the shape tolerance widens the box. A tolerance of
  // 1e-7 would already break the 1e-9 comparisons below.
  BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
  return box;
}

TEST(LengthUnits, ScalingAboutTheOrigin) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), gp_Pnt(2, 4, 6)).Shape();

  TopoDS_Shape same = box;
  scaleShape(same, 1.0);
  EXPECT_TRUE(same.IsSame(box));

  // Copying a TopoDS_Shape shares its geometry, so scaling must build a new shape instead of
  // altering the shared one.
  TopoDS_Shape scaled = box;
  scaleShape(scaled, 0.001);
  double xmin, ymin, zmin, xmax, ymax, zmax;
  boxOf(scaled).Get(xmin, ymin, zmin, xmax, ymax, zmax);
  EXPECT_NEAR(xmin, 0.001, 1e-9);
  EXPECT_NEAR(zmin, 0.003, 1e-9);
  EXPECT_NEAR(ymax, 0.004, 1e-9);
  EXPECT_NEAR(zmax, 0.006, 1e-9);
  // The original stays as it was.
  boxOf(box).Get(xmin, ymin, zmin, xmax, ymax, zmax);
  EXPECT_NEAR(xmax, 2.0, 1e-9);
}

}  // namespace length_units_test
}  // namespace qvx::test
