#include "project/StructureCoordSystem.h"

#include <cmath>

#include "runtime/Format.h"

namespace qvx {

namespace structure_coord_system {

bool Within(const TQvxPointRec& A, const TQvxPointRec& B, double ATolerance) {
  return std::fabs(A.X - B.X) <= ATolerance && std::fabs(A.Y - B.Y) <= ATolerance && std::fabs(A.Z - B.Z) <= ATolerance;
}

bool IsUsableAxis(const TQvxPointRec& AAxis) {
  return std::isfinite(AAxis.X) && std::isfinite(AAxis.Y) && std::isfinite(AAxis.Z) &&
         std::fabs(AAxis.SqrLength()) > 1e-10;
}

std::string AxisLine(const char* AName, const TQvxPointRec& AAxis) {
  return std::string(AName) + FloatToStr(AAxis.X) + " " + FloatToStr(AAxis.Y) + " " + FloatToStr(AAxis.Z);
}

}  // namespace structure_coord_system

using namespace structure_coord_system;

void TStructureCoordSystem::Assign(const TStructureCoordSystem& ASource) {
  Location = ASource.Location;
  Axis1 = ASource.Axis1;
  Axis2 = ASource.Axis2;
  Axis3 = ASource.Axis3;
  IsCircle = ASource.IsCircle;
}

bool TStructureCoordSystem::IsEqual(const TStructureCoordSystem& AOther) const {
  if (IsCircle != AOther.IsCircle) return false;
  if (IsCircle) return Within(Location, AOther.Location, 0.001);
  return Within(Axis1, AOther.Axis1, 0.01) && Within(Axis2, AOther.Axis2, 0.01) && Within(Axis3, AOther.Axis3, 0.01);
}

void TStructureCoordSystem::Normalize() {
  Axis1.Normalize();
  Axis2.Normalize();
  Axis3.Normalize();
}

bool TStructureCoordSystem::TestValid() {
  if (IsUsableAxis(Axis1) && IsUsableAxis(Axis2) && IsUsableAxis(Axis3)) return true;
  Axis1 = TQvxPointRec::UnitX();
  Axis2 = TQvxPointRec::UnitY();
  Axis3 = TQvxPointRec::UnitZ();
  return false;
}

std::string TStructureCoordSystem::ToString() const {
  return AxisLine("Axis1: ", Axis1) + "\r\n" + AxisLine("Axis2: ", Axis2) + "\r\n" + AxisLine("Axis3: ", Axis3);
}

}  // namespace qvx
