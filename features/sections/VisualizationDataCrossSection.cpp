#include "features/sections/VisualizationDataCrossSection.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <utility>

#include "core/NumberFormat.h"
#include "core/Poly.h"
#include "core/Translate.h"
#include "features/sections/CrossSectionHelper.h"
#include "features/sections/CrossSectionLine.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/VisualizationCrossSection.h"
#include "features/sections/VisualizationCrossSection2D.h"
#include "features/sections/VisualizationCrossSection3DLine.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/StructureEntities.h"
#include "project/manager/ProjectManager.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/VisibilitySoilElemFilter.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace visualization_data_cross_section {

using R = TQvxPointRec;

constexpr const char* kCSPoints = "CSPoints";
constexpr const char* kCSType = "CSType";
constexpr const char* kPointNames[3] = {"Point1", "Point2", "Point3"};
constexpr const char* kIsInfinite = "IsInfinite";
// Cuts of soil polygons are built with this tolerance.
constexpr double kBuildTolerance = 1e-12;
// The search over every kind of point.
constexpr std::int32_t kAllPointKinds = 0;
// A direction shorter than this share of its points' distance has none.
constexpr double kAxisTolerance = 1e-9;
// A camera this close to the cut's normal sees the cut face-on (1 − cos of the angle).
constexpr double kFaceOnTolerance = 1e-6;

// The trace of a plane cut on the surface another view draws: where the plane crosses each triangle of that view's
// main layer (the soil faces and what else it shows of the model), one piece of line, clipped to the cut's extent
// along its line when the cut is limited to it. Drawn depth-tested in the cut's colour, so that the line shows on
// the faces the user sees, where the see-through plane inside the soil is hidden by them.
constexpr double kTraceLineWidth = 3.0;

struct TTracePlane {
  R Normal;
  double Gamma = 0;
  // Limited to the stretch between two points along Along (finite vertical cuts).
  bool Limited = false;
  R Along;
  double From = 0, To = 0;
};

void AddTraceOfTriangle(const TTracePlane& APlane, const R (&AV)[3], TColor AColour, TPlotRecLinePieces*& ATrace,
                        TPlotData& APlotData) {
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = R::Dot(APlane.Normal, AV[i]) - APlane.Gamma;
  // A corner in the plane counts as below it, so that a triangle gives no piece or exactly one.
  R ends[2];
  int found = 0;
  for (int i = 0; i < 3 && found < 2; ++i) {
    const int j = (i + 1) % 3;
    if ((d[i] > 0) == (d[j] > 0)) continue;
    const double t = d[i] / (d[i] - d[j]);
    ends[found++] = AV[i] + t * (AV[j] - AV[i]);
  }
  if (found < 2) return;
  if (APlane.Limited) {
    const double s0 = R::Dot(APlane.Along, ends[0]), s1 = R::Dot(APlane.Along, ends[1]);
    const double low = std::min(s0, s1), high = std::max(s0, s1);
    if (high < APlane.From || low > APlane.To) return;
    if (s0 != s1) {
      const R a = ends[0], b = ends[1];
      const auto at = [&](double AS) { return a + ((AS - s0) / (s1 - s0)) * (b - a); };
      if (s0 < APlane.From) ends[0] = at(APlane.From);
      if (s0 > APlane.To) ends[0] = at(APlane.To);
      if (s1 < APlane.From) ends[1] = at(APlane.From);
      if (s1 > APlane.To) ends[1] = at(APlane.To);
    }
  }
  if (!ATrace) {
    ATrace = APlotData.AddPlotRecLinePieces(TPlotRecLayer::layerCrossSection);
    ATrace->SetLineWidth(kTraceLineWidth);
  }
  ATrace->AddLine(ends[0], ends[1], AColour, nullptr);
}

void AddTrace(const TTracePlane& APlane, TColor AColour, TPlotData& APlotData) {
  TPlotRecLinePieces* trace = nullptr;
  const TPlotRecLayerList& records = APlotData.GetPlotElementList(TPlotRecLayer::layerMain);
  for (std::int32_t r = 0; r < records.Count(); ++r) {
    const auto* tris = dynamic_cast<const TPlotRecTris*>(records.Items(r));
    if (!tris || tris->Count() == 0) continue;
    const float* v = tris->GetVectorPointer();
    for (std::int32_t t = 0; t < tris->Count(); ++t, v += 9) {
      const R corners[3] = {R(v[0], v[1], v[2]), R(v[3], v[4], v[5]), R(v[6], v[7], v[8])};
      AddTraceOfTriangle(APlane, corners, AColour, trace, APlotData);
    }
  }
}

bool IsHydraulicGradient(TContourType AType) {
  using enum TContourType;
  return AType == ctHydraulicGradientTot || AType == ctHydraulicGradientx || AType == ctHydraulicGradienty ||
         AType == ctHydraulicGradientz;
}

TQuantityType_DataModel DischargeQuantity(TContourType AType) {
  using enum TContourType;
  switch (AType) {
    case ctQtx:
    case ctQty:
    case ctQtz:
    case ctQtTot: return TQuantityType_DataModel::qtdmTotalDischargeHeatFlux;
    case ctVapourFluxX:
    case ctVapourFluxY:
    case ctVapourFluxZ:
    case ctVapourFluxTot: return TQuantityType_DataModel::qtdmTotalDischargeVapourFlux;
    default: return TQuantityType_DataModel::qtdmTotalDischarge;
  }
}

void WritePoint(pugi::xml_node& AParent, const char* AName, const R& APoint) {
  pugi::xml_node node = AddXmlElement(AParent, AName);
  WriteXmlDouble(node, "X", APoint.X);
  WriteXmlDouble(node, "Y", APoint.Y);
  WriteXmlDouble(node, "Z", APoint.Z);
}

// A coordinate of the point element (0 when missing); EConvertError for a text
// that is no number or a number that is not finite.
double ReadCoordinate(const pugi::xml_node& APoint, const char* AName) {
  if (!APoint) return 0;
  const std::optional<double> value = ReadXmlChildDouble(APoint, AName);
  if (!value) return 0;
  if (!std::isfinite(*value))
    throw EConvertError(Format("'%s' is not a finite coordinate (element %s of %s)",
                               {DoubleToXmlText(*value), std::string(AName), std::string(APoint.name())}));
  return *value;
}

// The section the "CSPoints" element describes; EConvertError when it names no
// kind (a missing kind, cstNone or an ordinal outside the kinds) or holds a
// value that is no number of its kind.
TCrossSectionPoints ReadCSPoints(const pugi::xml_node& ACSPoints) {
  TCrossSectionPoints points;
  points.P1 = points.P2 = points.P3 = R{};
  points.IsInfinite = false;
  const std::optional<std::int32_t> kind = ReadXmlChildInteger(ACSPoints, kCSType);
  if (!kind || *kind <= static_cast<std::int32_t>(TCrossSectionType::cstNone) ||
      *kind >= static_cast<std::int32_t>(EnumCount<TCrossSectionType>()))
    throw EConvertError(Format("'%s' is not a kind of cross section (element %s of %s)",
                               {kind ? IntToStr(*kind) : std::string(), std::string(kCSType), std::string(kCSPoints)}));
  points.CSType = static_cast<TCrossSectionType>(*kind);
  R* targets[3] = {&points.P1, &points.P2, &points.P3};
  for (int i = 0; i < 3; ++i) {
    const pugi::xml_node point = FindXmlChild(ACSPoints, kPointNames[i]);
    *targets[i] = {ReadCoordinate(point, "X"), ReadCoordinate(point, "Y"), ReadCoordinate(point, "Z")};
  }
  points.IsInfinite = ReadXmlChildBoolean(ACSPoints, kIsInfinite).value_or(false);
  return points;
}

}  // namespace visualization_data_cross_section

namespace vdcs = visualization_data_cross_section;

void WriteCrossSectionPointsXml(pugi::xml_node& ARoot, const TCrossSectionPoints& APoints) {
  pugi::xml_node node = AddXmlElement(ARoot, vdcs::kCSPoints);
  WriteXmlInteger(node, vdcs::kCSType, static_cast<std::int64_t>(APoints.CSType));
  vdcs::WritePoint(node, vdcs::kPointNames[0], APoints.P1);
  vdcs::WritePoint(node, vdcs::kPointNames[1], APoints.P2);
  vdcs::WritePoint(node, vdcs::kPointNames[2], APoints.P3);
  WriteXmlBoolean(node, vdcs::kIsInfinite, APoints.IsInfinite);
}

std::optional<TCrossSectionPoints> ReadCrossSectionPointsXml(const pugi::xml_node& ARoot) {
  const pugi::xml_node node = FindXmlChild(ARoot, vdcs::kCSPoints);
  if (!node) return std::nullopt;
  return vdcs::ReadCSPoints(node);
}

TVisualizationDataCrossSection::TVisualizationDataCrossSection(TVisualizationProject_Abstract* AProjectManager)
    : TVisualizationData(AProjectManager) {}

TVisualizationDataCrossSection::~TVisualizationDataCrossSection() {
  // The scene builder refers to the section: it goes first.
  SetVisualization(nullptr);
  FCrossSectionData.reset();
}

std::unique_ptr<TVisualizationDataCrossSection> TVisualizationDataCrossSection::Create(
    TVisualizationProject_Abstract* AProjectManager, const TDisplayManager* ADisplayManager,
    std::uint8_t ACrossSectionNumber, const TCrossSectionPoints& APoints) {
  if (APoints.CSType == TCrossSectionType::cstNone)
    throw EArgumentException("A cross-section view needs a section of some kind");
  std::unique_ptr<TVisualizationDataCrossSection> view(new TVisualizationDataCrossSection(AProjectManager));
  view->ConstructSection(ADisplayManager, ACrossSectionNumber, APoints);
  return view;
}

void TVisualizationDataCrossSection::ConstructSection(const TDisplayManager* ADisplayManager,
                                                      std::uint8_t ACrossSectionNumber,
                                                      const TCrossSectionPoints& APoints) {
  TVisualizationProject_Abstract* project = ProjectManager();
  {
    // The section follows this view's visibility; it keeps a copy of the filter.
    const TSoilVisibilityFilter filter(this);
    FCrossSectionData = TBaseCrossSection::CreateFromCSPoints(
        project ? project->GetDataModel() : nullptr, ACrossSectionNumber, APoints, TCSDataMode::csdmSoil, &filter);
  }
  // The display manager and the scene builder read the section.
  Construct(ADisplayManager, nullptr);
  // Cross-section views hide loads and prescribed displacements.
  TVisibilityManager& states = VisibilityManager();
  if (!states.Model()) return;  // a project without entities has none to hide
  states.Visibilities().SetStateByClass<TStructureLoadEntityAdapter>(false);
  states.Visibilities().SetStateByClass<TStructurePrescribedDisplEntityAdapter>(false);
}

std::unique_ptr<TVisualizationDataCrossSection> TVisualizationDataCrossSection::CreateEmpty(
    TVisualizationProject_Abstract* AProjectManager) {
  TCrossSectionPoints points;
  points.Clear();
  return Create(AProjectManager, nullptr, 0, points);
}

TCrossSectionType TVisualizationDataCrossSection::CrossSectionType() const {
  return FCrossSectionData ? FCrossSectionData->CrossSectionType() : TCrossSectionType::cstNone;
}

// --- the kind's parts -------------------------------------------------------------------------------

void TVisualizationDataCrossSection::CreateVisualization() {
  TBaseCrossSection& section = *FCrossSectionData;
  switch (CrossSectionType()) {
    case TCrossSectionType::cst2D:
      SetVisualization(std::make_unique<TVisualizationCrossSection2D>(DisplayManager(), ProjectManager(),
                                                                      &VisibilityManager(), section));
      break;
    case TCrossSectionType::cst3DLine:
      SetVisualization(std::make_unique<TVisualizationCrossSection3DLine>(DisplayManager(), ProjectManager(),
                                                                          &VisibilityManager(), section));
      break;
    default:
      SetVisualization(std::make_unique<TVisualizationCrossSection>(DisplayManager(), ProjectManager(),
                                                                    &VisibilityManager(), section));
      break;
  }
}

std::unique_ptr<TDisplayManager> TVisualizationDataCrossSection::CreateDisplayManager(
    const TDisplayManager* ADisplayManager, const TReportInformation*) {
  const TDisplayManProjectData data = TDisplayManager::FillDisplayManProjectData(*ProjectManager(), CrossSectionType());
  const TReportInformation* displayType = nullptr;
  if (!ADisplayManager)
    if (const TReportInfoManager_Abstract* catalogue = GetReportInfoManager())
      displayType = catalogue->NamedItem(TNamedReportItem::nriTotalDisplacements);
  std::unique_ptr<TDisplayManager> display =
      TDisplayManager::Create<TDisplayManagerCrossSection>(displayType, ADisplayManager, data, {});
  if (TDataModel* model = ProjectManager()->GetDataModel()) {
    display->SetMeshDiagonal(model->MeshDiag(), model->GenInfo()->GetDistancePresentationCoefficient());
    display->SetStateParamInfoGetter(
        [model](std::int32_t AIndex, TStateParameterRec& ARecord, TQuantityType_DataModel& AQuantityType) {
          model->GetStateParameterData(AIndex, ARecord, AQuantityType);
        });
    display->SetCalcParamInfoGetter(
        [model](std::int32_t AIndex, std::string& AName, std::string& AQuantityText, TQuantityType_DataModel& AType) {
          model->GetCalcParameterData(AIndex, AName, AQuantityText, AType);
        });
    display->UpdateLoads(model->MagnitudeExtents());
  }
  return display;
}

std::unique_ptr<TVisualizationData> TVisualizationDataCrossSection::CreateEmptyClone() const {
  return Create(ProjectManager(), DisplayManager(), FCrossSectionData->CrossSectionNumber(),
                FCrossSectionData->GetCSPoints());
}

void TVisualizationDataCrossSection::DoInitialize() { SetHitPlane(); }

void TVisualizationDataCrossSection::SetHitPlane() {
  TPlotData* plot = PlotData();
  if (!plot || !FCrossSectionData) return;
  THitPlane& plane = plot->HitPlane();
  const TBaseCrossSection& s = *FCrossSectionData;
  switch (CrossSectionType()) {
    case TCrossSectionType::cstHorizontal: plane.SetZPlane(s.HeightValue()); break;
    case TCrossSectionType::cstVertical:
      plane.SetPoints(s.StartPoint(), s.EndPoint(), s.StartPoint() - vdcs::R{0, 0, 100});
      break;
    case TCrossSectionType::cstFree: plane.SetPoints(s.StartPoint(), s.EndPoint(), s.P3()); break;
    case TCrossSectionType::cst2D: plane.SetPoints({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); break;
    default: break;
  }
}

void TVisualizationDataCrossSection::UpdateDisplayManagerFromModel() {
  TDataModel* model = DataModel();
  if (!model) return;
  TDisplayManager& display = *DisplayManager();
  display.SetMeshDiagonal(model->MeshDiag(), model->GenInfo()->GetDistancePresentationCoefficient());
  display.SetStateParamInfoGetter(
      [model](std::int32_t AIndex, TStateParameterRec& ARecord, TQuantityType_DataModel& AQuantityType) {
        model->GetStateParameterData(AIndex, ARecord, AQuantityType);
      });
  display.SetCalcParamInfoGetter(
      [model](std::int32_t AIndex, std::string& AName, std::string& AQuantityText, TQuantityType_DataModel& AType) {
        model->GetCalcParameterData(AIndex, AName, AQuantityText, AType);
      });
  display.UpdateLoads(model->MagnitudeExtents());
}

void TVisualizationDataCrossSection::SwitchProjectManager(TVisualizationProject_Abstract* AProjectManager) {
  TVisualizationData::SwitchProjectManager(AProjectManager);
  FCrossSectionData->SwitchDataModel(DataModel());
  UpdateDisplayManagerFromModel();
  UpdateMeshDimensions();
}

// --- title and description ---------------------------------------------------------------------------

const TEquivalentForcesRec* TVisualizationDataCrossSection::EquivalentForces() const {
  TVisualizationBase* scene = Visualization();
  if (auto* line2D = dynamic_cast<TVisualizationCrossSection2D*>(scene)) return &line2D->EquivalentForces();
  if (auto* line3D = dynamic_cast<TVisualizationCrossSection3DLine*>(scene)) return &line3D->EquivalentForces();
  if (auto* plane = dynamic_cast<TVisualizationCrossSection*>(scene)) return &plane->EquivalentForces();
  return nullptr;
}

TTitleLines TVisualizationDataCrossSection::DetermineTitleText() const {
  TTitleLines lines = TVisualizationData::DetermineTitleText();
  const TEquivalentForcesRec* forces = EquivalentForces();
  const TDataModel* model = DataModel();
  if (!forces || !forces->Present || !model) return lines;
  const TContourType shown = DisplayManager()->DisplayType().GetLeadingContourType();
  if (vdcs::IsHydraulicGradient(shown)) return lines;
  const TGenInfo& info = *model->GenInfo();
  const std::string force = FloatToFormattedText(forces->Force, 4);
  if (IsFluxContourType(shown)) {
    lines[3] = Format(TranslateText("Total discharge is %s %s"),
                      {force, info.QuantityTypeToString(vdcs::DischargeQuantity(shown))});
    return lines;
  }
  const double k = info.GetDistancePresentationCoefficient();
  const vdcs::R arm = k * forces->ArmPos;
  const std::string position = Is3D() ? FormatInvariant("(%.3f, %.3f, %.3f)", {arm.X, arm.Y, arm.Z})
                                      : FormatInvariant("(%.3f, %.3f)", {arm.X, arm.Y});
  lines[3] = Format(TranslateText("Equivalent force is %s %s at position %s %s"),
                    {force, info.QuantityTypeToString(TQuantityType_DataModel::qtdmPointForce), position,
                     info.QuantityTypeToString(TQuantityType_DataModel::qtdmDistance)});
  return lines;
}

// --- the cut's own axes, the camera that looks at them, the rulers and the title --------------------

std::optional<TVisualizationDataCrossSection::TCutAxes> TVisualizationDataCrossSection::CutAxes() const {
  using vdcs::R;
  if (!Is3D() || !FCrossSectionData) return std::nullopt;
  const TBaseCrossSection& cut = *FCrossSectionData;
  const R p1 = cut.StartPoint(), p2 = cut.EndPoint();
  const R up{0, 0, 1};
  // The horizontal direction from the first point to the second (x when they lie on one vertical).
  const auto inPlan = [&]() {
    const R plan{p2.X - p1.X, p2.Y - p1.Y, 0};
    return plan.Length() > vdcs::kAxisTolerance * std::max(1.0, (p2 - p1).Length()) ? plan.Normalized() : R{1, 0, 0};
  };
  switch (cut.CrossSectionType()) {
    case TCrossSectionType::cstHorizontal: return TCutAxes{{0, 0, cut.HeightValue()}, {1, 0, 0}, {0, 1, 0}};
    case TCrossSectionType::cstVertical:
    case TCrossSectionType::cst3DLine: return TCutAxes{{p1.X, p1.Y, 0}, inPlan(), up};
    case TCrossSectionType::cstFree: {
      if (cut.Normal().Length() == 0 || (p2 - p1).Length() == 0) return std::nullopt;
      const R normal = cut.Normal().Normalized();
      // Up the plane's steepest way (as the camera keeps it), across it to the
      // side of the second point (or the third); a level plane from the first point to the second.
      const R steepest = up - R::Dot(up, normal) * normal;
      if (steepest.Length() < vdcs::kAxisTolerance) {
        const R right = (p2 - p1).Normalized();
        return TCutAxes{p1, right, R::Cross(normal, right).Normalized()};
      }
      const R upward = steepest.Normalized();
      R right = R::Cross(upward, normal).Normalized();
      double side = R::Dot(right, p2 - p1);
      if (std::fabs(side) < vdcs::kAxisTolerance * (p2 - p1).Length()) side = R::Dot(right, cut.P3() - p1);
      if (side < 0) right = -1.0 * right;
      return TCutAxes{p1, right, upward};
    }
    default: return std::nullopt;
  }
}

void TVisualizationDataCrossSection::LookAtCut() {
  const std::optional<TCutAxes> axes = CutAxes();
  auto* camera = dynamic_cast<TPlotWorldGimbleLock*>(PlotWorld());
  if (!axes || !camera) return;
  // The viewer stands on the side Right × Up points to, looking back at the cut.
  const vdcs::R towardViewer = vdcs::R::Cross(axes->Right, axes->Up).Normalized();
  if (std::fabs(towardViewer.Z) < 1 - vdcs::kFaceOnTolerance) {
    // Seen from the side the camera keeps z upwards: Up is z, or the plane's steepest direction.
    camera->SetLookDirection(-1.0 * towardViewer);
    return;
  }
  // From straight above (or below) the camera's azimuth turns Up to the top of the picture.
  const double above = towardViewer.Z > 0 ? 1 : -1;
  camera->SetZAngle(std::atan2(-above * axes->Up.X, -above * axes->Up.Y));
  camera->SetXAngle(above * std::acos(-1.0) / 2);
}

std::optional<TRulerRanges> TVisualizationDataCrossSection::RulerRanges(const TPlotWorld& AWorld,
                                                                        double AAspect) const {
  using vdcs::R;
  const std::optional<TCutAxes> axes = CutAxes();
  if (!axes) return TVisualizationData::RulerRanges(AWorld, AAspect);
  const R towardViewer = R::Cross(axes->Right, axes->Up).Normalized();
  const R sight = AWorld.LookAtPoint(AAspect) - AWorld.CamPosition();
  if (sight.Length() == 0 || R::Dot(sight.Normalized(), towardViewer) > -(1 - vdcs::kFaceOnTolerance))
    return std::nullopt;
  return PlaneRulerRanges(AWorld, axes->Origin, axes->Right, axes->Up);
}

std::optional<TRulerRanges> PlaneRulerRanges(const TPlotWorld& AWorld, const TQvxPointRec& AOrigin,
                                             const TQvxPointRec& ARight, const TQvxPointRec& AUp) {
  using vdcs::R;
  // The plane seen face-on maps to the picture by a similarity: its pixels per
  // metre along Right and Up give the lengths at the picture's edges.
  const R o = AWorld.ProjectOnClientRect(AOrigin);
  const R r = AWorld.ProjectOnClientRect(AOrigin + ARight) - o;
  const R u = AWorld.ProjectOnClientRect(AOrigin + AUp) - o;
  const double det = r.X * u.Y - u.X * r.Y;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
  // Metres along the plane per pixel to the right, and per pixel upwards (y grows downwards).
  const double perPixelX = std::hypot(u.Y, r.Y) / std::fabs(det);
  const double perPixelUp = std::hypot(u.X, r.X) / std::fabs(det);
  // The coordinates of the picture's centre in the plane, along the directions
  // that run to the right and upwards in the picture.
  const double cx = 0.5 * AWorld.DrawingWidth() - o.X, cy = 0.5 * AWorld.DrawingHeight() - o.Y;
  const double a = (u.Y * cx - u.X * cy) / det, b = (r.X * cy - r.Y * cx) / det;
  const R right = R{u.Y, -r.Y, 0}.Normalized(), upward = R{-u.X, r.X, 0}.Normalized();
  const double sign = det > 0 ? 1 : -1;
  const double centreX = sign * (a * right.X + b * right.Y), centreUp = -sign * (a * upward.X + b * upward.Y);
  const double halfWidth = 0.5 * AWorld.DrawingWidth() * perPixelX;
  const double halfHeight = 0.5 * AWorld.DrawingHeight() * perPixelUp;
  return TRulerRanges{centreX - halfWidth, centreX + halfWidth, centreUp - halfHeight, centreUp + halfHeight};
}

std::string TVisualizationDataCrossSection::DetermineTitleSuffix() const {
  std::string suffix = TVisualizationData::DetermineTitleSuffix();
  const TDataModel* model = DataModel();
  if (!FCrossSectionData || !model || !model->GenInfo()) return suffix;
  const TBaseCrossSection& cut = *FCrossSectionData;
  const TGenInfo& info = *model->GenInfo();
  const double k = info.GetDistancePresentationCoefficient();
  const std::string unit = info.QuantityTypeToString(TQuantityType_DataModel::qtdmDistance);
  const std::string id = Utf16ToUtf8(std::u16string(1, cut.ID()));
  const auto point = [&](const vdcs::R& APoint, bool AWithZ) {
    const vdcs::R p = k * APoint;
    return AWithZ ? FormatInvariant("(%.3f, %.3f, %.3f)", {p.X, p.Y, p.Z})
                  : FormatInvariant("(%.3f, %.3f)", {p.X, p.Y});
  };
  std::string cutText;
  switch (cut.CrossSectionType()) {
    case TCrossSectionType::cstHorizontal:
      cutText = Format(TranslateText("horizontal cross section %s-%s* at z = %s %s"),
                       {id, id, FormatInvariant("%.3f", {k * cut.HeightValue()}), unit});
      break;
    case TCrossSectionType::cstVertical:
      cutText = Format(TranslateText("vertical cross section %s-%s* from %s to %s %s"),
                       {id, id, point(cut.StartPoint(), false), point(cut.EndPoint(), false), unit});
      break;
    case TCrossSectionType::cstFree:
      cutText =
          Format(TranslateText("cross section %s-%s* through %s, %s and %s %s"),
                 {id, id, point(cut.StartPoint(), true), point(cut.EndPoint(), true), point(cut.P3(), true), unit});
      break;
    case TCrossSectionType::cst3DLine:
      cutText = Format(TranslateText("line cross section %s-%s* from %s to %s %s"),
                       {id, id, point(cut.StartPoint(), true), point(cut.EndPoint(), true), unit});
      break;
    case TCrossSectionType::cst2D:
      cutText = Format(TranslateText("cross section %s-%s* from %s to %s %s"),
                       {id, id, point(cut.StartPoint(), false), point(cut.EndPoint(), false), unit});
      break;
    default: return suffix;
  }
  // The base's suffix starts with a blank and may be nothing else.
  while (!suffix.empty() && suffix.back() == ' ') suffix.pop_back();
  return suffix + ", " + cutText;
}

std::string TVisualizationDataCrossSection::GetDescription() const {
  const TVisualizationProject_Abstract* project = ProjectManager();
  const std::string callType = project ? CallTypeNames()[project->GetCallType()] : std::string();
  // The phase's name and identification are plain text in a formatted caption ("Phase_1" is no subscript).
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  const std::string id = Utf16ToUtf8(std::u16string(1, FCrossSectionData->ID()));
  const std::string title = DisplayManager()->GetTitle();
  if (phaseStep.empty()) return Format(TranslateText("%s, cross section %s-%s*, %s"), {callType, id, id, title});
  return Format(TranslateText("%s, cross section %s-%s*, %s, %s"), {callType, id, id, phaseStep, title});
}

// --- XML ---------------------------------------------------------------------------------------------

void TVisualizationDataCrossSection::SaveToXML(pugi::xml_node& ARoot) const {
  TVisualizationData::SaveToXML(ARoot);
  WriteCrossSectionPointsXml(ARoot, FCrossSectionData->GetCSPoints());
}

void TVisualizationDataCrossSection::LoadFromXML(const pugi::xml_node& ARoot) {
  // The section is read first, so that a damaged one raises before the view has changed.
  const std::optional<TCrossSectionPoints> points = ReadCrossSectionPointsXml(ARoot);
  TVisualizationData::LoadFromXML(ARoot);
  if (!points) return;
  std::unique_ptr<TBaseCrossSection> section =
      TBaseCrossSection::CreateFromCSPoints(DataModel(), 0, *points, TCSDataMode::csdmSoil, nullptr);
  SetVisualization(nullptr);
  FCrossSectionData = std::move(section);
  CreateVisualization();
  CreatePlotComponents();
  // The new camera takes the stored one again.
  PlotWorld()->LoadFromXML(ARoot);
  UpdateMeshDimensions();
}

// --- what others ask of the view ---------------------------------------------------------------------

std::unique_ptr<TNodeStressPointList> TVisualizationDataCrossSection::GetClosestNodesAndStressPoints(
    const TQvxPointRec& APoint) {
  const std::shared_ptr<TNodeAndStressPointSearch_Abstract> search = GetNodeAndStressPointSearch();
  if (!search || !DataModel()) return nullptr;
  return search->FindNodesAndStressPoints(*DataModel(), TClosestPointSearchCriteria(APoint), vdcs::kAllPointKinds);
}

void TVisualizationDataCrossSection::CrossSectionToPlotData(TPlotData& APlotData) {
  if (!ProjectManager() || !FCrossSectionData) return;
  const TColor colour = ProjectManager()->GetColorManager().GetColor(clCrossSection);
  const std::int32_t number = FCrossSectionData->CrossSectionNumber();
  const TBaseCrossSection& s = *FCrossSectionData;
  switch (CrossSectionType()) {
    case TCrossSectionType::cstHorizontal:
    case TCrossSectionType::cstVertical:
    case TCrossSectionType::cstFree: {
      const std::unique_ptr<TPoly> plane = s.GetCrossSectionPlane();
      APlotData.AddCrossSectionPlane(*plane, number, colour, TPenStyle::psDot, TPlotRecLayer::layerCrossSection);
      vdcs::TTracePlane trace;
      trace.Normal = s.Normal();
      trace.Gamma = s.Gamma();
      if (CrossSectionType() == TCrossSectionType::cstVertical && !s.IsInfinite()) {
        vdcs::R along = s.EndPoint() - s.StartPoint();
        along.Z = 0;
        if (along.Length() > 0) {
          trace.Limited = true;
          trace.Along = along.Normalized();
          trace.From = std::min(vdcs::R::Dot(trace.Along, s.StartPoint()), vdcs::R::Dot(trace.Along, s.EndPoint()));
          trace.To = std::max(vdcs::R::Dot(trace.Along, s.StartPoint()), vdcs::R::Dot(trace.Along, s.EndPoint()));
        }
      }
      // A cut of no plane (points on one line) has no finite normal of length 1 and no trace.
      if (std::isfinite(trace.Gamma) && trace.Normal.Length() > 0.5) vdcs::AddTrace(trace, colour, APlotData);
      break;
    }
    case TCrossSectionType::cst2D: {
      const TQvxPoint a(s.StartPoint().X, s.StartPoint().Y, s.StartPoint().Z);
      const TQvxPoint b(s.EndPoint().X, s.EndPoint().Y, s.EndPoint().Z);
      APlotData.AddCrossSectionLine(a, b, number, colour, TPenStyle::psDot, TPlotRecLayer::layerCrossSection);
      break;
    }
    case TCrossSectionType::cst3DLine: {
      vdcs::R u = s.StartPoint() - s.EndPoint();
      u.Normalize();
      const double reach = kLineMarkerExtension * (DataModel() ? DataModel()->MeshDiag() : 0.0);
      const vdcs::R p1 = s.StartPoint() + reach * u, p2 = s.EndPoint() - reach * u;
      APlotData.AddCrossSectionLine(TQvxPoint(p1.X, p1.Y, p1.Z), TQvxPoint(p2.X, p2.Y, p2.Z), number, colour,
                                    TPenStyle::psDot, TPlotRecLayer::layerCrossSection);
      break;
    }
    default: break;
  }
}

TCrossSectionCurveDataFactory TVisualizationDataCrossSection::CreateCrossSectionCurveDataFactory() const {
  const TBaseCrossSection& s = *FCrossSectionData;
  const bool is3D = ProjectManager() && ProjectManager()->GetIs3D();
  // Along the cut's own line, which its picture marks A-A* (a horizontal cut's across its middle).
  const TCrossSectionPoints line = s.CurveLine();
  const TCrossSectionPoints points =
      is3D ? line : TCrossSectionPoints::Create2DCSPoints(line.P1, line.P2, line.IsInfinite);
  // The results taken across a plane cut (normal stress, shear along the plane) are the plane's along its line
  // too: the line's own evaluators know no plane, so a plane cut lends the line a copy of itself to make them.
  const bool plane = is3D && (s.CrossSectionType() == TCrossSectionType::cstVertical ||
                              s.CrossSectionType() == TCrossSectionType::cstFree ||
                              s.CrossSectionType() == TCrossSectionType::cstHorizontal);
  const std::shared_ptr<const TBaseCrossSection> across = plane ? std::shared_ptr(s.Clone()) : nullptr;
  return [points, across](TVisualizationProject_Abstract& AProject, TDisplayManager& ADisplayManager,
                          const std::vector<std::int32_t>& AStepNumbers, TContourType AContourType) {
    return CsCurveDataOverSteps(AProject, ADisplayManager, AStepNumbers, AContourType, [&](TDataModel& AModel) {
      std::vector<TCrossSectionCurveSegmentGroup> groups;
      const std::unique_ptr<TBaseCrossSection> section =
          TBaseCrossSection::CreateFromCSPoints(&AModel, 0, points, TCSDataMode::csdmSoil, nullptr);
      if (auto* line = dynamic_cast<TCrossSectionLine*>(section.get()); line && across)
        line->SetEvaluatorFactory([across](TDataModel*, const TResultFilter*, TSoilElem* AElement, bool AUseSmoothing) {
          return across->CreateCrossSectionEvaluator(AElement, AUseSmoothing);
        });
      section->BuildCrossSectionList(vdcs::kBuildTolerance);
      section->CalculateValuesForCrossSectionSoilElemList({AContourType}, ADisplayManager.UseSmoothing(),
                                                          ADisplayManager.StateParameterIndex());
      const double k = AModel.GenInfo()->GetDistancePresentationCoefficient();
      const TQvxPointRec a = section->StartPoint(), n = section->Normal();
      TVector4d plane{n.X, n.Y, n.Z, -TQvxPointRec::Dot(n, a)};
      TCrossSectionCurveSegmentGroup& group = groups.emplace_back(plane);
      for (const TCrossSectionSoilElem* polygon : section->CrossSectionSoilElemList()) {
        TCrossSectionCurveSegment& segment = group.FSegments.emplace_back();
        for (const TCrossSectionSoilElemPoint* point : polygon->Points()) {
          TCrossSectionCurvePoint& p = segment.emplace_back();
          p.FPosition = k * point->Coord();
          p.FValue = point->ValueCount() > 0 ? point->GetValue(0) : NAN;
        }
      }
      return groups;
    });
  };
}

}  // namespace qvx
