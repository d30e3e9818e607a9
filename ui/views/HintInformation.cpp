/*
 * Turns what lies under the pointer into a tree of named values and a Mohr chart, and drives both
 * from mouse moves. A move picks a plot record, fills the hit data from it and hands a newly
 * assembled THintSource to the box. Tree and chart read result values through that source's Values
 * function, where NaN stands for no value. The box factory and the material-point lookup are
 * shared by the whole program: a tool calls the factory once, in its constructor, but asks for the
 * lookup whenever it needs it.
 */
#include "ui/views/HintInformation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/NumberFormat.h"
#include "core/Translate.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/MaterialPoints.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/StressPoints.h"
#include "model/datamodel/Structure.h"
#include "ui/views/SelectionManipulators.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisualizationBase.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"

namespace qvx {

namespace hint_information {

// Marks a value that cannot be had. NaN compares unequal even to itself, so test for it with
// std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TContourType Contour(int ANumber) { return static_cast<TContourType>(ANumber); }

// Falls back to the identifier when a contour type has no caption, so a row is not left nameless.
// The result is untranslated; callers pass it through TranslateText.
std::string ContourName(TContourType AType) {
  std::string name = ContourTypeCaptions()[AType];
  if (name.empty()) name = std::string(ContourTypeIdentifiers()[AType]);
  return name;
}

// Gives an empty unit without a model or its general info, so rows can still be built then.
std::string QuantityName(const TDataModel* AModel, TQuantityType_DataModel AType) {
  return AModel && AModel->GenInfo() ? AModel->GenInfo()->QuantityTypeToString(AType) : std::string();
}

std::string Formatted(double AValue) { return FloatToFormattedText(AValue, 4); }

// The material has a Mohr-Coulomb envelope: not linear elastic, not Modified
// Cam-Clay, not Hoek-Brown and not Jointed Rock.
bool HasMohrCoulombEnvelope(const TMaterialProperties& AMaterial) {
  // MaterialX takes precedence over Material when it is set. The number serves the last test
  // alone; the other three models have flags of their own.
  const int model =
      AMaterial.MaterialX ? SoilModelOfMaterialX(AMaterial.MaterialX) : SoilModelOfMaterial(AMaterial.Material);
  return !AMaterial.IsMaterialElastic && !AMaterial.IsMaterialModiefiedCamClay && !AMaterial.IsMaterialHoekBrown &&
         model != 7;
}

// Builds one tree for one source. It keeps a reference to the source, which must therefore outlive
// the builder, and Build moves the tree out, so a builder is good for a single call.
class TTreeBuilder {
public:
  explicit TTreeBuilder(const THintSource& ASource) : FSource(ASource), FModel(ASource.DataModel) {}

  // The reference points into FTree.Groups and may dangle once another group is appended. Finish
  // the rows of one group before adding the next, as the callers here do.
  THintGroup& Group(const std::string& ATitle) {
    FTree.Groups.push_back({TranslateText(ATitle), {}});
    return FTree.Groups.back();
  }
  // The name is translated before it is stored, while value and unit go in as given.
  void Row(THintGroup& AGroup, const std::string& AName, const std::string& AValue, const std::string& AUnit = {}) {
    AGroup.Rows.push_back({TranslateText(AName), AValue, AUnit});
  }
  // The suffix is joined to the axis before translation, so the text looked up is the whole "X
  // (Original position)", not "X" alone.
  void Coordinates(THintGroup& AGroup, const TQvxPointRec& APoint, const std::string& ASuffix = {}) {
    const TGenInfo* info = FModel ? FModel->GenInfo() : nullptr;
    const auto present = [info](double AValue) { return info ? info->GetPresentationDistance(AValue) : AValue; };
    const std::string unit = QuantityName(FModel, static_cast<TQuantityType_DataModel>(5));
    Row(AGroup, "X" + ASuffix, Formatted(present(APoint.X)), unit);
    Row(AGroup, "Y" + ASuffix, Formatted(present(APoint.Y)), unit);
    if (FModel && FModel->Is3D()) Row(AGroup, "Z" + ASuffix, Formatted(present(APoint.Z)), unit);
  }
  // Adds no row when the value is NaN, so a quantity the results lack is left out instead of being
  // shown as a number.
  void ContourRow(THintGroup& AGroup, TContourType AType, std::int32_t AIndex, const std::string& AName = {}) {
    // Contour 213 is shown just for materials with a Mohr-Coulomb envelope; without a material it
    // is skipped too.
    if (AType == Contour(213)) {
      const TMaterialProperties* material = FSource.Material;
      if (!material || !HasMohrCoulombEnvelope(*material)) return;
    }
    // Calling an empty std::function throws, so a source without Values is treated as having no
    // value.
    const double value = FSource.Values ? FSource.Values(AType, AIndex) : kNaN;
    if (std::isnan(value)) return;
    const std::string name = AName.empty() ? ContourName(AType) : AName;
    AGroup.Rows.push_back(
        {TranslateText(name), Formatted(value), QuantityName(FModel, ContourTypeQuantityKinds()[AType])});
  }
  // For an undrained C material the rows of contours 212 and 213 get their own names. The empty
  // name of the other case makes ContourRow use the contour's caption.
  void StressRows(THintGroup& AGroup) {
    const TMaterialProperties* material = FSource.Material;
    const bool undrained = material && material->IsMaterialUnDrainedC;
    ContourRow(AGroup, Contour(212), FSource.StateParameterIndex, undrained ? "E_u#" : "");
    ContourRow(AGroup, Contour(213), FSource.StateParameterIndex, undrained ? "s_u#" : "");
    for (const int t : {205, 206, 207}) ContourRow(AGroup, Contour(t), FSource.StateParameterIndex);
  }
  void CurrentValues() {
    if (!FSource.DisplayType) return;
    // Filled locally and appended only when a row came out, so a plot without values at the hit
    // leaves no bare heading.
    THintGroup group{TranslateText("Current value"), {}};
    for (std::int32_t i = 0; i < FSource.DisplayType->ScalarCount(); ++i)
      ContourRow(group, FSource.DisplayType->GetScalarContour(i), FSource.StateParameterIndex);
    if (!group.Rows.empty()) FTree.Groups.push_back(std::move(group));
  }
  THintTree Build();
  void MaterialPointTree(const TMaterialPoint& APoint, bool AIs3D);

private:
  const THintSource& FSource;
  const TDataModel* FModel;
  THintTree FTree;
};

// Picks the branch by component type and also requires the matching object, so a type without its
// pointer falls through. If no branch fits, the returned tree has an empty Root, which is what
// Empty() tests.
THintTree TTreeBuilder::Build() {
  const THitData& hit = FSource.Hit;
  const std::int32_t component = hit.ComponentType;
  const bool is3D = FModel && FModel->Is3D();
  if (component == hit_component::kNode && hit.Node) {
    FTree.Root = TranslateText("Node data");
    THintGroup& first = Group("Node data");
    Row(first, "Node number", std::to_string(hit.Node.ID()));
    Coordinates(first, hit.Node.Coord());
    const TCalcInfo* calc = FModel ? FModel->CalcInfo() : nullptr;
    // Without calculation info the type counts as 0, which keeps the displacement group out.
    const int calcType = calc ? static_cast<int>(calc->CalculationType()) : 0;
    if (calcType > 2) {
      THintGroup displacements{TranslateText("Displacements"), {}};
      // Contour 6 is the Z component, as in MaterialPointTree, and is skipped in 2D.
      for (const int t : {4, 5, 6, 7})
        if (t != 6 || is3D) ContourRow(displacements, Contour(t), FSource.StateParameterIndex);
      FTree.Groups.push_back(std::move(displacements));
    }
  } else if (component == hit_component::kStressPoint && hit.StressPoint) {
    FTree.Root = TranslateText("Stress point data");
    THintGroup& first = Group("Stress point data");
    Row(first, "Stress point number", std::to_string(hit.StressPoint->ID()));
    if (hit.SoilElem) Row(first, "Soil element number", std::to_string(hit.SoilElem->GlobalID().AsOneBasedIndex()));
    Coordinates(first, hit.StressPoint->Coord());
    THintGroup values{TranslateText("Stress point values"), {}};
    StressRows(values);
    FTree.Groups.push_back(std::move(values));
  } else if (component >= hit_component::kFirstSoilSide && component <= hit_component::kLastSoilSide && hit.SoilElem) {
    FTree.Root = TranslateText("Soil data");
    THintGroup& first = Group("Soil data");
    Row(first, "Soil element number", std::to_string(hit.SoilElem->GlobalID().AsOneBasedIndex()));
    // A side has no single position of its own, so the location stored with the hit is shown.
    Coordinates(first, hit.Location);
  } else if (IsStructuralSideKind(static_cast<TModelComponentType>(component)) && hit.Structure) {
    FTree.Root = TranslateText("Structure data");
    THintGroup& first = Group("Structure data");
    Row(first, "Structure type", TranslateText(StructureTypeNames()[hit.Structure->StructureType()]));
    Row(first, "Structure number", std::to_string(hit.Structure->ID()));
    Coordinates(first, hit.Location);
  } else if (component == hit_component::kMaterialPoint && hit.MaterialPoint) {
    MaterialPointTree(*hit.MaterialPoint, is3D);
  } else {
    return {};
  }
  // Runs for each kind of hit that matched, after its own groups, so the plotted quantity comes
  // last.
  CurrentValues();
  // A member is not moved implicitly on return; without std::move the whole tree would be copied.
  return std::move(FTree);
}

// Shows the current position in any case; the original position and the displacement need a start
// position from the mesh. Without one those rows are left out, since start then holds nothing
// usable.
void TTreeBuilder::MaterialPointTree(const TMaterialPoint& APoint, bool AIs3D) {
  const THitData& hit = FSource.Hit;
  FTree.Root = TranslateText("MPM point data");
  THintGroup& first = Group("MPM point data");
  Row(first, "MPM point number", std::to_string(APoint.FID));
  TQvxPointRec start;
  const bool hasStart = FSource.MaterialPoints && FSource.MaterialPoints->StartingPosition(APoint, start);
  if (hasStart) Coordinates(first, start, " (Original position)");
  Coordinates(first, hit.Location, " (Current position)");
  if (hasStart) {
    // The displacement: current minus starting position per axis, and its length (of X and Y in 2D).
    THintGroup displacement{TranslateText("MPM point displacement"), {}};
    const double dx = hit.Location.X - start.X;
    const double dy = hit.Location.Y - start.Y;
    const double dz = AIs3D ? hit.Location.Z - start.Z : 0;
    const std::string unit = QuantityName(FModel, static_cast<TQuantityType_DataModel>(5));
    // Bypasses ContourRow because these values are computed here from two positions; only the
    // captions are borrowed from the contour types.
    const auto plain = [&](int AType, double AValue) {
      displacement.Rows.push_back({TranslateText(ContourName(Contour(AType))), Formatted(AValue), unit});
    };
    plain(4, dx);
    plain(5, dy);
    if (AIs3D) plain(6, dz);
    // With dx = 0.03 and dy = 0.04 in 2D, dz is 0 and the length is 0.05.
    plain(7, std::sqrt(dx * dx + dy * dy + dz * dz));
    FTree.Groups.push_back(std::move(displacement));
  }
  THintGroup values{TranslateText("MPM point values"), {}};
  StressRows(values);
  FTree.Groups.push_back(std::move(values));
}

}  // namespace hint_information

using namespace hint_information;

// Compares with the stored, already translated names, so AName must be in the current language.
// The first match in group order wins, and the pointer is valid only while the tree is unchanged.
const THintRow* THintTree::Find(const std::string& AName) const {
  for (const THintGroup& group : Groups)
    for (const THintRow& row : group.Rows)
      if (row.Name == AName) return &row;
  return nullptr;
}

// A soil element without a cluster does not end the search; the material point is tried next. The
// result points into the model or mesh and is not owned by the caller.
const TMaterialProperties* HintMaterial(const THitData& AHit, const THintMaterialPoints_Abstract* AMaterialPoints) {
  if (AHit.SoilElem && AHit.SoilElem->Cluster()) return &AHit.SoilElem->Cluster()->MaterialProperties();
  if (AHit.MaterialPoint && AMaterialPoints) return AMaterialPoints->Material(*AHit.MaterialPoint);
  return nullptr;
}

// Both assignments follow the throw, so on an error the hit still describes the plain node. The
// Node pointer stays set on success as well, and a second call returns at the first test because
// Structure is then filled.
void ResolveNodeStructure(THitData& AHit, const TDataModel& ADataModel) {
  if (AHit.ComponentType != hit_component::kNode || !AHit.Node || AHit.SoilElem || AHit.Structure) return;
  TStructure* structure = ADataModel.GetNodeStructure(AHit.Node);
  if (!structure) throw Exception(Format("Invalid node %d", {AHit.Node.ID()}));
  AHit.Structure = structure;
  AHit.ComponentType = static_cast<std::int32_t>(StructureTypeModelComponents()[structure->StructureType()]);
}

namespace hint_information {

// A static inside the function is created at first use, so the lookup can be set during start-up
// whatever the order of initialisation.
THintMaterialPointsLookup& MaterialPointsLookup() {
  static THintMaterialPointsLookup lookup;
  return lookup;
}

}  // namespace hint_information

// The swap leaves the former lookup in the parameter, which is returned so that a caller can put
// it back later.
THintMaterialPointsLookup SetHintMaterialPointsLookup(THintMaterialPointsLookup ALookup) {
  std::swap(MaterialPointsLookup(), ALookup);
  return ALookup;
}

THintTree BuildHintTree(const THintSource& ASource) { return TTreeBuilder(ASource).Build(); }

// After sorting, a <= b <= c and the line runs a, b, c and back to a. For -100, -50 and -20 the
// arcs have centres -75, -35 and -60 and radii 25, 15 and 40. Circles of zero size are skipped, so
// three equal stresses give the single point (a, 0).
std::vector<TChartPoint> MohrCirclePoints(double S1, double S2, double S3) {
  double v[3] = {S1, S2, S3};
  std::sort(v, v + 3);
  const double a = v[0], b = v[1], c = v[2];
  std::vector<TChartPoint> points{{a, 0}};
  const auto arc = [&points](double ALow, double AHigh, double AStart, double AEnd) {
    const double centre = (ALow + AHigh) / 2;
    const double r = (AHigh - ALow) / 2;
    // A half circle takes 600 steps of 0.3 degrees; the sign makes the angle run from AStart
    // towards AEnd.
    const double step = (AEnd > AStart ? 1 : -1) * std::numbers::pi / 600;
    double previous = AStart;
    // The test looks at the previous angle, so the step that reaches or passes AEnd is still
    // drawn. The clamp below holds it at AEnd, because summed steps seldom land there exactly.
    for (double angle = AStart + step; AEnd > AStart ? previous < AEnd : previous > AEnd; angle += step) {
      const double at = AEnd > AStart ? std::min(angle, AEnd) : std::max(angle, AEnd);
      points.emplace_back(centre + r * std::cos(at), r * std::sin(at));
      previous = angle;
    }
    // Ends on the exact end angle, where the next arc takes over.
    points.emplace_back(centre + r * std::cos(AEnd), r * std::sin(AEnd));
  };
  if (b > a) arc(a, b, std::numbers::pi, 0);
  if (c > b) arc(b, c, std::numbers::pi, 0);
  // The large circle runs from angle 0 to pi, the other way round, to lead the line from c back to
  // its start at a.
  if (c > a) arc(a, c, 0, std::numbers::pi);
  return points;
}

// Compression is negative, so subtracting the friction term raises the strength as m falls. With C
// = 10, SinPhi = 0.5, S1 = -100, S3 = -40 and SumMsf = 1, m is -100 and the line ends at 10 + 100
// * 0.577 = 67.7. SumMsf must not be zero; BuildHintChart checks that before calling.
std::vector<TChartPoint> MohrCoulombFailureLine(double C, double SinPhi, double S1, double S3, double SumMsf) {
  // Takes whichever of S1 and its mirror image about S3 lies farther from zero: S1 = -40 and S3 =
  // -100 give -160.
  const double m = std::abs(S1) < std::abs(2 * S3 - S1) ? 2 * S3 - S1 : S1;
  return {{0, C}, {0, C}, {m, C - m * std::tan(std::asin(SinPhi)) / SumMsf}};
}

// Traces the envelope point by point from its tip at zero shear towards compression. For GSI = 100
// and D = 0, s is 1, a is 0.5 and mb equals Mi; with SigCi = 100 and Mi = 10 the tip then lies at
// x = 10.
std::vector<TChartPoint> HoekBrownFailureLine(double SigCi, double Mi, double GSI, double D, double S1, double S3) {
  const double s = std::exp((GSI - 100) / (9 - 3 * D));
  const double a = 0.5 + (std::exp(-GSI / 15) - std::exp(-20.0 / 3)) / 6;
  const double mb = Mi * std::exp((GSI - 100) / (28 - 14 * D));
  // Here the bracket mb * (-x) / SigCi + s becomes zero, and with it the strength. A larger x
  // would make it negative, and a fractional power of that is NaN.
  double x = s * SigCi / mb;
  std::vector<TChartPoint> points{{x, 0}};
  // Steps are a hundredth of the distance from the tip to S1, so the resolution follows the stress
  // level.
  const double delta = std::abs(S1 - x) / 100;
  const double limit = std::abs(S1 - S3);
  // A bound on the steps keeps a degenerate material from looping.
  for (int step = 0; step < 100000; ++step) {
    x -= delta;
    const double base = mb * (-x) / SigCi + s;
    // The diameter of the failure circle whose least compressive stress is x; the circle reaches
    // from x - u to x.
    const double u = SigCi * std::pow(base, a);
    const double w = std::pow(base, a - 1);
    // The angle of the point where that circle touches the envelope, 90 degrees less the local
    // friction angle. If a * mb * w is 2, the friction angle is 30 degrees and alpha 60, which
    // puts the point at x - u / 4 with a shear of 0.433 * u.
    const double alpha = std::numbers::pi / 2 - std::asin(a * mb * w / (a * mb * w + 2));
    const double tau = u / 2 * std::sin(alpha);
    points.emplace_back(x - u / 2 * (1 - std::cos(alpha)), tau);
    // The negated comparison is also true for NaN. The test follows the append, so the curve
    // includes the first point that reaches the limit.
    if (!(tau < limit) || !std::isfinite(tau)) break;
  }
  return points;
}

// Fills the chart in stages and returns at the first missing input. Shown is set before the
// stresses are read, so a hit without usable stresses still gives a chart, only without lines; the
// circles likewise stay when no failure line can be drawn.
THintChart BuildHintChart(const THintSource& ASource) {
  THintChart chart;
  const TMaterialProperties* material = ASource.Material;
  const TDataModel* model = ASource.DataModel;
  if (!material || !model || !ASource.Values) return chart;
  const TCallType call = model->CallType();
  if (call != static_cast<TCallType>(5) && call != static_cast<TCallType>(10) && call != static_cast<TCallType>(11))
    return chart;
  chart.Shown = true;
  const std::int32_t index = ASource.StateParameterIndex;
  const double s1 = ASource.Values(Contour(205), index);
  const double s2 = ASource.Values(Contour(206), index);
  const double s3 = ASource.Values(Contour(207), index);
  if (std::isnan(s1) || std::isnan(s2) || std::isnan(s3)) return chart;
  chart.Circles = MohrCirclePoints(s1, s2, s3);
  const double c = ASource.Values(Contour(213), index);
  const TCalcInfo* calc = model->CalcInfo();
  // Without a reached step the factor is 1, which leaves the friction unreduced.
  const double sumMsf = calc && calc->Reached() ? calc->Reached()->SumMSf() : 1;
  // No failure line where the step holds no strength reduction (NaN) either.
  if (std::isnan(c) || !(std::abs(sumMsf) >= 1e-12)) return chart;
  // Materials that are neither Hoek-Brown nor Mohr-Coulomb in the sense of HasMohrCoulombEnvelope
  // keep an empty failure line.
  if (material->IsMaterialHoekBrown)
    chart.FailureLine = HoekBrownFailureLine(material->SoilPropSigCi, material->SoilPropMi, material->SoilPropGSI,
                                             material->SoilPropDisturbance, s1, s3);
  else if (HasMohrCoulombEnvelope(*material))
    chart.FailureLine = MohrCoulombFailureLine(c, material->SoilPropSinPhi, s1, s3, sumMsf);
  return chart;
}

// --- the tool ------------------------------------------------------------------------------------

namespace hint_information {

THintBoxFactory& BoxFactory() {
  static THintBoxFactory factory;
  return factory;
}

}  // namespace hint_information

// Affects tools constructed afterwards; existing ones keep the box they have. The former factory
// is returned so it can be restored.
THintBoxFactory SetHintBoxFactory(THintBoxFactory AFactory) {
  std::swap(BoxFactory(), AFactory);
  return AFactory;
}

// The factory may be unset or give no box, hence the null test wherever FHintBox is used. OnClose
// captures this, which holds because the tool owns the box.
TManipulatorHint::TManipulatorHint(TVisualizationData* AVisualizationData) : TManipulatorPanRotate(AVisualizationData) {
  if (BoxFactory()) FHintBox = BoxFactory()();
  if (FHintBox) FHintBox->OnClose = [this] { DoFinished(); };
}

// Defined here because deleting FMaterialPoint needs the full TMaterialPoint, which the header
// only declares.
TManipulatorHint::~TManipulatorHint() = default;

std::string TManipulatorHint::GetHintDescription() const {
  return TranslateText("Hint window") + "\r\n" + TranslateText("Move mouse over model") + "\r\n" +
         TranslateText("Double-click freezes the current value");
}

void TManipulatorHint::Activate() {
  TManipulatorPanRotate::Activate();
  if (FHintBox && !FHintBox->IsShowing()) FHintBox->ShowBox();
}

// Hides the box but leaves the hit and the frozen state alone, so a tool frozen before is still
// frozen when activated again.
void TManipulatorHint::DeActivate() {
  TManipulatorPanRotate::DeActivate();
  if (FHintBox) FHintBox->HideBox();
}

// Toggles the freeze; the hit is kept, and the next move after thawing replaces it.
void TManipulatorHint::MouseDoubleClick(TManMouseButton, TShiftState, std::int32_t, std::int32_t) {
  FStopUpdating = !FStopUpdating;
}

// Assembled anew at each call, in dependency order: the model finds the mesh, and the mesh may
// supply the material. Without a view just the hit, the mesh and the material can be set, and
// Values stays empty. The source holds plain pointers into the view, the model and this tool's
// material point, so use it before the next move.
THintSource TManipulatorHint::CurrentSource() const {
  THintSource source;
  TVisualizationData* view = VisualizationData();
  source.Hit = FHitData;
  if (view && view->ProjectManager()) source.DataModel = view->ProjectManager()->GetDataModel();
  if (MaterialPointsLookup()) source.MaterialPoints = MaterialPointsLookup()(source.DataModel);
  source.Material = HintMaterial(FHitData, source.MaterialPoints);
  if (!view) return source;
  if (const TDisplayManager* display = view->DisplayManager()) {
    source.DisplayType = &display->DisplayType();
    source.StateParameterIndex = display->StateParameterIndex();
  }
  // Works on its own copy of the hit, so later changes to FHitData do not reach it; mutable lets
  // the call receive that copy as a non-const object.
  source.Values = [view, hit = FHitData](TContourType AType, std::int32_t AIndex) mutable {
    if (!view->Visualization()) return kNaN;
    try {
      return view->Visualization()->GetHitDataContourTypeValues(AType, AIndex, hit);
    } catch (const std::exception&) {
      // A contour that cannot be computed costs its own row, not the whole tree.
      return kNaN;
    }
  };
  return source;
}

void TManipulatorHint::MouseMove(std::int32_t X, std::int32_t Y) {
  // Repeated events at one position are dropped before the pick. FMoved lets the first move
  // through even if it happens to equal the initial previous position.
  if (FMoved && FPreviousMousePos == TManPoint{X, Y}) return;
  FMoved = true;
  // Passed on before the freeze test, so the base tool still gets moves while the box is frozen.
  TManipulatorPanRotate::MouseMove(X, Y);
  if (FStopUpdating) return;
  // Start from an empty hit; otherwise pointers of the previous object would survive beside the
  // new one.
  FHitData = THitData{};
  TVisualizationData* view = VisualizationData();
  TPlotRec* record = PickModelRecord(view, X, Y);
  FHitData.PlotRec = record;
  const TModelComponentType kind = RecordSideKind(record);
  const T3DElemSide* side = record ? record->ElemSide() : nullptr;
  bool hit = true;
  // Symbols are tested before element sides and give their own exact coordinates instead of the
  // pointer's. A null record makes each cast null and ends in the last branch.
  if (const auto* node = dynamic_cast<const TPlotRecSymbolNode*>(record); node && node->Node()) {
    FHitData.ComponentType = hit_component::kNode;
    FHitData.Node = node->Node();
    FHitData.Location = node->Node().Coord();
  } else if (const auto* stress = dynamic_cast<const TPlotRecSymbolStressPoint*>(record);
             stress && stress->StressPoint()) {
    FHitData.ComponentType = hit_component::kStressPoint;
    FHitData.StressPoint = stress->StressPoint();
    FHitData.Location = stress->StressPoint()->Coord();
  } else if (const auto* point = dynamic_cast<const TPlotRecSymbol_MPMPoint*>(record);
             point && point->MaterialPointID() != 0) {
    // The hit holds a bare pointer, so the tool keeps the point alive in FMaterialPoint. Replacing
    // the old one is possible here because FHitData was cleared above.
    FMaterialPoint = std::make_unique<TMaterialPoint>();
    FMaterialPoint->Initialize(point->MaterialPointID());
    FHitData.ComponentType = hit_component::kMaterialPoint;
    FHitData.MaterialPoint = FMaterialPoint.get();
    const TDataModel* model = view && view->ProjectManager() ? view->ProjectManager()->GetDataModel() : nullptr;
    const THintMaterialPoints_Abstract* mesh = MaterialPointsLookup() ? MaterialPointsLookup()(model) : nullptr;
    // If the mesh is absent or does not know the point, the pointer's world position stands in.
    if (!mesh || !mesh->CurrentPosition(*FMaterialPoint, FHitData.Location))
      FHitData.Location = ViewClientToWorld(view, X, Y);
  } else if (side && IsSoilSideKind(kind) && side->SoilElem()) {
    FHitData.ComponentType = static_cast<std::int32_t>(kind);
    FHitData.SoilElem = side->SoilElem();
    FHitData.Location = ViewClientToWorld(view, X, Y);
  } else if (side && IsStructuralSideKind(kind) && side->Structure()) {
    FHitData.ComponentType = static_cast<std::int32_t>(kind);
    FHitData.Structure = side->Structure();
    FHitData.Location = ViewClientToWorld(view, X, Y);
  } else {
    hit = false;
  }
  // Comes before ResolveNodeStructure, which may change the component type, so the visualization
  // gets a node hit as a node.
  if (hit && view && view->Visualization()) view->Visualization()->ProcessHitData(FHitData);
  // Cleared at each update, so an error from an earlier node does not stick to the present hit.
  FLastError.clear();
  const TDataModel* model = view && view->ProjectManager() ? view->ProjectManager()->GetDataModel() : nullptr;
  if (hit && model) {
    // An error must not leave a mouse move: the box shows the node's own data and the error is kept.
    try {
      ResolveNodeStructure(FHitData, *model);
    } catch (const Exception& AError) {
      FLastError = AError.what();
    }
  }
  // Called without a hit too; the empty hit then replaces what the box was given before.
  if (FHintBox) FHintBox->ShowHitInformation(CurrentSource());
}

}  // namespace qvx
