// The self-test suites of the viewer's geometry: the plane cuts of one
// ten-node tetrahedron (horizontal, vertical both ways, free; through faces,
// along an edge, touching a corner, ending inside, missing), the quantities of
// a distance measurement before and after deformation, the local axes of a
// stretch of centre line, and the cylinder fit of a centre line's points (its
// bounding box, projected ends, best axis and the normalised least-squares
// line). Each test builds its input from fixed values and compares the results
// with fixed expected values.
//
// initializeSelfTests() registers the centre-line and cylinder-fit suites at
// the registry's root; RegisterSelfTests() adds the tetrahedron and the
// measurement suites under "Test".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "features/tables/DistanceMeasurementsInfoBuilder.h"
#include "selftest/SelfTestFramework.h"

namespace qvx {

class TDataModel;

// Three checks, X, Y and Z, each within ADelta.
void CheckPoint(TSelfTestCase& ACase, const TQvxPointRec& AExpected, const TQvxPointRec& AActual, double ADelta,
                const std::string& AMessage = "");

class TTestTetraCS : public TSelfTestCase {
public:
  TTestTetraCS();
  ~TTestTetraCS() override;
  // A fresh model of one tetrahedron: corners (1, -1, 1), (2, -6, 1), (5, -3, -1), (3, -4, 5), then the
  // mid-points of its six edges.
  void SetUp() override;
  void TearDown() override;

  void TestCSNormal3Sides();
  void TestCSNormal4Sides();
  void TestCSHorizontal();
  void TestCSPoint();
  void TestCSLine();
  void TestCSPartial();
  void TestCSMiss();
  void TestCSSoilElem();

protected:
  TDataModel* DataModel() const { return FDataModel.get(); }

private:
  std::unique_ptr<TDataModel> FDataModel;
};

class TestTMeasurementInfo : public TSelfTestCase {
public:
  // One measured line before and after deformation, and what its measurement must give.
  struct TTestConfig {
    std::string Description;
    TQvxPointRec OriginalP0, OriginalP1;
    TQvxPointRec DeformedP0, DeformedP1;
    TMeasurementInfoOptions Options;
    TQvxPointRec Deformation;
    double DeformationPerp = 0;
    TQvxPointRec OriginalNormal;
    double DeformedOrientationRad = 0;
    double RotationRad = 0;
    double Tilt = 0;
    double Elongation = 0;
    double ElongationUpdatedMesh = 0;
  };
  // The configurations 0 to 9.
  static const std::vector<TTestConfig>& Configurations();
  // Every value within 1e-12 (DeformationPerp exactly), then the elongation of an updated mesh.
  void CheckConfiguration(const TTestConfig& AConfig);

  void XOrientedLine();
  void HorizontalLines();
  void Convenience();
  void VerticalLines();
  void TestIsVertical();
  void OrientationDeg();
};

class TTestCenterLineHelpers : public TSelfTestCase {
public:
  void TestEstimateLocalAxes();
};

class TTestCylinderFit : public TSelfTestCase {
public:
  void TestCalculateProjectedStartAndEndPoint();
  void TestBoundingBox();
  void TestDetermineBestCylinderFit();
  void TestOrthogonalLeastSquaresFitStable();
};

// The suites' registrations, one each, at the path the program gives them.
void RegisterCenterLineHelpersSuite();
void RegisterCylinderFitSuite();
void RegisterTetraCSSuite();
void RegisterMeasurementInfoSuite();

}  // namespace qvx
