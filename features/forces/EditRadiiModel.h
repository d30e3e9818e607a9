// What the "Edit radii" dialog shows and does: a segment's start and end radii
// in presentation length, written back in storage length on OK. A radius below
// 0 is taken as 0 (a negative radius leaves every secondary cut empty).
#pragma once

#include <string>

namespace qvx {

class TGenInfo;
class TStructuralForcesSegment;

class TEditRadiiModel {
public:
  // Neither is owned; without general information lengths are not converted.
  TEditRadiiModel(TStructuralForcesSegment& ASegment, TGenInfo* AGenInfo);

  double StartRadius() const { return FStartRadius; }
  double EndRadius() const { return FEndRadius; }
  const std::string& Unit() const { return FUnit; }
  // Sets the start, then the end radius of the segment (each invalidates it).
  void Accept(double AStartRadius, double AEndRadius);

private:
  TStructuralForcesSegment& FSegment;
  TGenInfo* FGenInfo = nullptr;
  double FStartRadius = 0;
  double FEndRadius = 0;
  std::string FUnit = "^[Unit]";
};

}  // namespace qvx
