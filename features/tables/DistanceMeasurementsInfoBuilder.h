// What the distance-measurement tool shows about the straight line between two
// picked mesh points: the geometry of the line before and after deformation
// (TMeasurementInfo: components, length, normal, orientation, elongation, the
// relative displacement and its part across the line, rotation, tilt) and the
// information tree built from it ("General" with both points and the line,
// "Measurements" for calculation results).
//
//   TMeasurementInfo info(p0, p1, p0Deformed, p1Deformed, {TMeasurementInfoOption::mioIs3D});
//   double tilt = info.Tilt();
//   auto root = TDistanceMeasurementsInfoBuilder::Build(project, point1, point2, {mioIs3D}, true);
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/QvxPoint.h"
#include "features/tables/TreeNodeInfo.h"
#include "runtime/Enum.h"

namespace qvx {

class TDistPoint;
class TGenInfo;
class TVisualizationProject_Abstract;

#define QVX_MEASUREMENT_INFO_OPTION(X) X(mioIs3D) X(mioIsUpdatedMesh)
QVX_ENUM(TMeasurementInfoOption, std::uint8_t, QVX_MEASUREMENT_INFO_OPTION)
#undef QVX_MEASUREMENT_INFO_OPTION
using TMeasurementInfoOptions = EnumSet<TMeasurementInfoOption>;

// Within AToleranceDeg degrees of the z axis, either way; Exception "Invalid tolerance angle: %g" for a
// tolerance below 0 or of 90 and more.
bool IsLineRoughlyVertical(const TQvxPointRec& ALine, double AToleranceDeg);

class TMeasurementInfo {
public:
  // One straight line.
  class TMeasurement {
  public:
    TMeasurement(const TQvxPointRec& AP0, const TQvxPointRec& AP1, bool AIs3D) : FP0(AP0), FP1(AP1), FIs3D(AIs3D) {}
    const TQvxPointRec& P0() const { return FP0; }
    const TQvxPointRec& P1() const { return FP1; }
    void SetP0(const TQvxPointRec& AValue) { FP0 = AValue; }
    void SetP1(const TQvxPointRec& AValue) { FP1 = AValue; }
    // P1 - P0.
    TQvxPointRec Line() const { return FP1 - FP0; }
    // The unit normal: in 2D the line turned left in the XY plane; in 3D the upward normal in the vertical
    // plane through the line, or y × line for a roughly vertical line.
    TQvxPointRec Normal() const;
    // The angle above the horizontal in degrees (-90 to 90); in 2D arctan(y / x), 90 for a vertical line.
    double OrientationDeg() const;
    // Within 5 degrees of the z axis.
    bool IsRoughlyVertical() const { return IsLineRoughlyVertical(Line(), 5); }

  private:
    TQvxPointRec FP0;
    TQvxPointRec FP1;
    bool FIs3D = false;
  };

  TMeasurementInfo(const TQvxPointRec& AP0, const TQvxPointRec& AP1, const TQvxPointRec& AP0Deformed,
                   const TQvxPointRec& AP1Deformed, TMeasurementInfoOptions AOptions);

  const TMeasurement& OriginalMeasurement() const { return FOriginal; }
  const TMeasurement& DeformedMeasurement() const { return FDeformed; }
  bool Is3D() const { return FIs3D; }
  bool IsUpdatedMesh() const { return FIsUpdatedMesh; }
  void SetIsUpdatedMesh(bool AValue) {
    FIsUpdatedMesh = AValue;
    Update();
  }

  // The deformed line minus the undeformed one.
  TQvxPointRec Deformation() const;
  // The deformation across the undeformed line: signed along its normal, a magnitude for a roughly vertical
  // line in 3D.
  double DeformationPerp() const { return FDeformationPerp; }
  // With an updated mesh |D| - |O|, else the deformed line along the undeformed direction minus |O|.
  double Elongation() const { return FElongation; }
  // The angle between the lines in degrees, with the sign of DeformationPerp.
  double RotationDeg() const;
  // The deformation across the line per length; 0 for a line without length.
  double Tilt() const;

private:
  // The elongation and the deformation across the line, kept (the lines do not change).
  void Update();

  TMeasurement FOriginal;
  TMeasurement FDeformed;
  bool FIs3D = false;
  bool FIsUpdatedMesh = false;
  double FElongation = 0;
  double FDeformationPerp = 0;
};

// The tree's root: three columns of 200 pixels at 96 dots per inch.
class TRootTreeNodeInfoDistanceMeasurements : public TRootTreeNodeInfo {
public:
  TRootTreeNodeInfoDistanceMeasurements(const std::string& ADescription, TVisualizationProject_Abstract* AProject);
  std::string ClassName() const override { return "TRootTreeNodeInfoDistanceMeasurements"; }
  // Three columns: the first two of 200 pixels, the last the rest of the client width (at least 200).
  void ResizeColums(TInfoTreeColumns& ATree) override;
};

class TDistanceMeasurementsInfoBuilder {
public:
  // The tree of the measurement between the two points, owned by the caller. AShowResults: the deformed
  // values and the "Measurements" section (projects opened for calculation results).
  static std::unique_ptr<TRootTreeNodeInfo> Build(TVisualizationProject_Abstract* AProject,
                                                  const TDistPoint& ADistPoint1, const TDistPoint& ADistPoint2,
                                                  TMeasurementInfoOptions AOptions, bool AShowResults);
  // Three decimals in the user's format.
  static std::string FormatValue(double AValue);
  // "<t × 100> %" and, for a tilt not 0, " = 1 : <1 / t>".
  static std::string TiltText(double ATilt);
};

}  // namespace qvx
