/*
 * Compares the straight line between two points before and after deformation and presents the
 * outcome as a tree of formatted texts. TMeasurementInfo keeps the elongation and the
 * perpendicular deformation from Update, which has to run again when the mesh option changes;
 * rotation and tilt are worked out on demand. Build makes one such object, converts its lengths to
 * presentation units and adds the rows. The 3D option decides both the formulas and whether z rows
 * appear.
 */
#include "features/tables/DistanceMeasurementsInfoBuilder.h"

#include <cmath>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "features/sections/UnitDirection.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace distance_measurements {

constexpr double kDegrees = 57.29577951308232;
// A component of a line below this part of its length counts as none.
constexpr double kTiny = 1e-12;
// The cosine of the 5 degrees of IsRoughlyVertical.
const double kCos5 = std::cos(5 / kDegrees);

}  // namespace distance_measurements

namespace dm = distance_measurements;

bool IsLineRoughlyVertical(const TQvxPointRec& ALine, double AToleranceDeg) {
  if (AToleranceDeg < 0 || AToleranceDeg >= 90) throw Exception(Format("Invalid tolerance angle: %g", {AToleranceDeg}));
  // The angle a to the z axis below the tolerance or above 180 less it, compared through its cosine.
  const double dot = std::clamp(TQvxPointRec::Dot(UnitDirection(ALine), TQvxPointRec::UnitZ()), -1.0, 1.0);
  // With 5 degrees the limit is about 0.9962: (0.05, 0, 1) has the cosine 0.9988 and passes, (0.1,
  // 0, 1) has 0.9950 and does not. A tolerance of 0 gives the limit 1, which the clamped cosine
  // cannot exceed, so it accepts no line.
  const double limit = AToleranceDeg == 5 ? dm::kCos5 : std::cos(AToleranceDeg / dm::kDegrees);
  return dot > limit || dot < -limit;
}

TQvxPointRec TMeasurementInfo::TMeasurement::Normal() const {
  // From the line's direction, not the line: a short line's cross products
  // (of its length squared) would fall below what normalisation takes.
  const TQvxPointRec line = UnitDirection(Line());
  if (!FIs3D) return line.Perp2D();
  // Near the z axis z × line shrinks towards nothing and no longer fixes a direction, so y takes
  // its place: (0, 0, 1) gives (1, 0, 0).
  if (IsRoughlyVertical()) return UnitDirection(TQvxPointRec::Cross(TQvxPointRec::UnitY(), line));
  // The double product is z less its part along the line, which keeps it upward: (0.6, 0, 0.8)
  // gives (-0.48, 0, 0.36), as a unit vector (-0.8, 0, 0.6).
  return UnitDirection(TQvxPointRec::Cross(line, TQvxPointRec::Cross(TQvxPointRec::UnitZ(), line)));
}

double TMeasurementInfo::TMeasurement::OrientationDeg() const {
  const TQvxPointRec line = Line();
  if (FIs3D) {
    const double h = std::hypot(line.X, line.Y);
    // A line without length also ends here, since 0 <= 0 holds, and reads 90.
    if (h <= dm::kTiny * line.Length()) return line.Z < 0 ? -90 : 90;
    return std::atan2(line.Z, h) * dm::kDegrees;
  }
  // The quotient drops the line's sense: (1, 1) and (-1, -1) both give 45, (-1, 1) gives -45. The
  // test keeps a vanishing x out of the division; a line of length 0 fails it too and gives 90.
  if (std::fabs(line.X) > dm::kTiny * line.Length()) return std::atan(line.Y / line.X) * dm::kDegrees;
  return 90;
}

TMeasurementInfo::TMeasurementInfo(const TQvxPointRec& AP0, const TQvxPointRec& AP1, const TQvxPointRec& AP0Deformed,
                                   const TQvxPointRec& AP1Deformed, TMeasurementInfoOptions AOptions)
    : FOriginal(AP0, AP1, AOptions.Contains(TMeasurementInfoOption::mioIs3D)),
      FDeformed(AP0Deformed, AP1Deformed, AOptions.Contains(TMeasurementInfoOption::mioIs3D)),
      FIs3D(AOptions.Contains(TMeasurementInfoOption::mioIs3D)),
      FIsUpdatedMesh(AOptions.Contains(TMeasurementInfoOption::mioIsUpdatedMesh)) {
  Update();
}

TQvxPointRec TMeasurementInfo::Deformation() const { return FDeformed.Line() - FOriginal.Line(); }

void TMeasurementInfo::Update() {
  const TQvxPointRec O = FOriginal.Line(), D = FDeformed.Line();
  // For O = (10, 0) and D = (10, 1) an updated mesh gives √101 - 10, about 0.05, while the
  // projection on the old direction gives 0: there, sideways movement does not count as
  // lengthening.
  FElongation = FIsUpdatedMesh ? D.Length() - O.Length() : TQvxPointRec::Dot(UnitDirection(O), D) - O.Length();
  if (FIs3D && FOriginal.IsRoughlyVertical()) {
    // Normal() is just one of many directions across such a line and would miss movement along y,
    // so Pythagoras takes the rest from the elongation set above. O = (0, 0, 10) and D = (0.3,
    // 0.4, 10.2) without an updated mesh give e = 0.2, d² = 0.29 and 0.5 across. Where round-off
    // brings |e| above d, the result is 0 instead of the root of a negative number.
    const double e = FElongation, d = Deformation().Length();
    FDeformationPerp = d >= std::fabs(e) ? std::sqrt(d * d - e * e) : 0.0;
  } else {
    FDeformationPerp = TQvxPointRec::Dot(Deformation(), FOriginal.Normal());
  }
}

double TMeasurementInfo::RotationDeg() const {
  // For a roughly vertical line in 3D the deformation across it is never negative, so the angle
  // then carries no sense of turning.
  const double angle = TQvxPointRec::Angle(FOriginal.Line(), FDeformed.Line()) * dm::kDegrees;
  return DeformationPerp() < 0 ? -angle : angle;
}

double TMeasurementInfo::Tilt() const {
  const double length = FOriginal.Line().Length();
  if (!(length > 0)) return 0;
  if (FIs3D) return DeformationPerp() / length;
  // The 2D tilt drops the sign that the 3D one keeps: -0.05 across a length of 10 gives 0.005 here
  // and -0.005 above.
  return std::fabs(TQvxPointRec::Dot(Deformation(), FOriginal.Normal())) / length;
}

// --- the tree --------------------------------------------------------------------------------------------

TRootTreeNodeInfoDistanceMeasurements::TRootTreeNodeInfoDistanceMeasurements(const std::string& ADescription,
                                                                             TVisualizationProject_Abstract* AProject)
    : TRootTreeNodeInfo(ADescription, AProject) {
  FColumns = {200, 200, 200};
}

void TRootTreeNodeInfoDistanceMeasurements::ResizeColums(TInfoTreeColumns& ATree) {
  while (ATree.ColumnCount() < 3) ATree.AddColumn();
  const int width = 200;  // at the design resolution of 96 dots per inch
  ATree.SetColumnWidth(0, width);
  ATree.SetColumnWidth(1, width);
  // A client width of 1000 leaves 600 for the last column; at 500 it stays 200 and the columns
  // together exceed the client area.
  ATree.SetColumnWidth(2, std::max(width, ATree.ClientWidth() - 2 * width));
}

std::string TDistanceMeasurementsInfoBuilder::FormatValue(double AValue) {
  return FloatToStrF(AValue, TFloatFormat::ffFixed, 8, 3);
}

std::string TDistanceMeasurementsInfoBuilder::TiltText(double ATilt) {
  std::string text = FormatValue(ATilt * 100) + " %";
  // kTiny is an absolute bound here and keeps the reciprocal finite. The sign shows in both parts:
  // -0.02 gives -2 % and a ratio of 1 to -50.
  if (std::fabs(ATilt) > dm::kTiny) text += " = 1 : " + FloatToTextDefault(1 / ATilt);
  return text;
}

namespace distance_measurements {

// A row of formatted texts: the caption and the value with its unit (and the deformed one).
TTreeNodeInfo* AddValueRow(TTreeNodeInfo& AParent, const std::string& ACaption, const std::string& AValue,
                           const std::string* ADeformed = nullptr) {
  std::vector<std::string> texts{ACaption, AValue};
  if (ADeformed) texts.push_back(*ADeformed);
  TTreeNodeInfo* row = AParent.AddChild(std::make_unique<TTreeNodeInfo>(std::move(texts)));
  for (int column = 0; column < 3; ++column) row->SetTextType(column, TTextType::ttQuelto);
  return row;
}

}  // namespace distance_measurements

std::unique_ptr<TRootTreeNodeInfo> TDistanceMeasurementsInfoBuilder::Build(TVisualizationProject_Abstract* AProject,
                                                                           const TDistPoint& ADistPoint1,
                                                                           const TDistPoint& ADistPoint2,
                                                                           TMeasurementInfoOptions AOptions,
                                                                           bool AShowResults) {
  // Without a project, model or GenInfo the tree is still built: lengths stay as stored, and their
  // text ends in the blank before the empty unit.
  TDataModel* model = AProject ? AProject->GetDataModel() : nullptr;
  const TGenInfo* info = model ? model->GenInfo() : nullptr;
  const std::string unit = info ? info->QuantityTypeToString(TQuantityType_DataModel::qtdmDistance) : "";
  const auto length = [&](double AValue) {
    const double value = info ? info->GetPresentationValueFor(AValue, info->PresentationSystemOfUnits(),
                                                              TQuantityType_DataModel::qtdmDistance)
                              : AValue;
    return FormatValue(value) + " " + unit;
  };
  const TMeasurementInfo measurement(ADistPoint1.Position, ADistPoint2.Position, ADistPoint1.PosDeformed,
                                     ADistPoint2.PosDeformed, AOptions);
  auto root = std::make_unique<TRootTreeNodeInfoDistanceMeasurements>(
      TranslateText("Distance measurements information"), AProject);
  std::vector<std::string> generalTexts{TranslateText("General"), TranslateText("Original")};
  if (AShowResults) generalTexts.push_back(TranslateText("Deformed"));
  TTreeNodeInfo* general = root->AddChild(std::make_unique<TTreeNodeInfo>(generalTexts));
  const auto row = [&](TTreeNodeInfo& AParent, const std::string& ACaption, double AOriginal, double ADeformed) {
    const std::string deformed = length(ADeformed);
    dm::AddValueRow(AParent, ACaption, length(AOriginal), AShowResults ? &deformed : nullptr);
  };
  for (const TDistPoint* point : {&ADistPoint1, &ADistPoint2}) {
    const std::string kind = point->PointType == TModelComponentType::esNode          ? TranslateText("Node")
                             : point->PointType == TModelComponentType::esStressPoint ? TranslateText("Stress point")
                                                                                      : "";
    TTreeNodeInfo* node = general->AddChild(
        std::make_unique<TTreeNodeInfo>(std::vector<std::string>{Format("%s %d", {kind, point->PointNr})}));
    row(*node, "X", point->Position.X, point->PosDeformed.X);
    row(*node, "Y", point->Position.Y, point->PosDeformed.Y);
    if (measurement.Is3D()) row(*node, "Z", point->Position.Z, point->PosDeformed.Z);
  }
  const TQvxPointRec O = measurement.OriginalMeasurement().Line(), D = measurement.DeformedMeasurement().Line();
  // A hex escape takes in every hex digit that follows it, which x, y, z and u are not; a caption
  // going on with a to f would need its literal split.
  row(*general, "\xCE\x94x", O.X, D.X);
  row(*general, "\xCE\x94y", O.Y, D.Y);
  if (measurement.Is3D()) row(*general, "\xCE\x94z", O.Z, D.Z);
  row(*general, TranslateText("Distance"), O.Length(), D.Length());
  const std::string deformedOrientation = FormatValue(measurement.DeformedMeasurement().OrientationDeg()) + " \xC2\xB0";
  dm::AddValueRow(*general, TranslateText("Orientation"),
                  FormatValue(measurement.OriginalMeasurement().OrientationDeg()) + " \xC2\xB0",
                  AShowResults ? &deformedOrientation : nullptr);
  if (AShowResults) {
    TTreeNodeInfo* results =
        root->AddChild(std::make_unique<TTreeNodeInfo>(std::vector<std::string>{TranslateText("Measurements")}));
    dm::AddValueRow(*results, TranslateText("Elongation"), length(measurement.Elongation()));
    dm::AddValueRow(*results, TranslateText("|\xCE\x94u|"), length(measurement.Deformation().Length()));
    dm::AddValueRow(*results, TranslateText("\xCE\x94u_perpendicular#"), length(measurement.DeformationPerp()));
    dm::AddValueRow(*results, TranslateText("Rotation"), FormatValue(measurement.RotationDeg()) + " \xC2\xB0");
    dm::AddValueRow(*results, TranslateText("Tilt"), TiltText(measurement.Tilt()));
  }
  return root;
}

}  // namespace qvx
