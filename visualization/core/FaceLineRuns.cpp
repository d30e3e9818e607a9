#include "visualization/core/FaceLineRuns.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "visualization/core/PlotRecLines.h"

namespace qvx {

namespace face_line_runs {

namespace {

// Window coordinates of P through AView; false for a point on or behind the eye's plane.
bool Project(const TCameraView& AView, const TQvxPointRec& P, double& AX, double& AY) {
  const double* m = AView.ModelView;
  const std::array<double, 4> eye = {
      m[0] * P.X + m[4] * P.Y + m[8] * P.Z + m[12], m[1] * P.X + m[5] * P.Y + m[9] * P.Z + m[13],
      m[2] * P.X + m[6] * P.Y + m[10] * P.Z + m[14], m[3] * P.X + m[7] * P.Y + m[11] * P.Z + m[15]};
  const double* p = AView.Projection;
  std::array<double, 4> clip{};
  for (int row = 0; row < 4; ++row)
    clip[row] = p[row] * eye[0] + p[4 + row] * eye[1] + p[8 + row] * eye[2] + p[12 + row] * eye[3];
  if (!(clip[3] > 1e-12)) return false;
  AX = AView.Viewport[0] + (clip[0] / clip[3] + 1) * 0.5 * AView.Viewport[2];
  AY = AView.Viewport[1] + (clip[1] / clip[3] + 1) * 0.5 * AView.Viewport[3];
  return std::isfinite(AX) && std::isfinite(AY);
}

// Two unit vectors across the unit vector AN.
void Tangents(const TQvxPointRec& AN, TQvxPointRec& AU, TQvxPointRec& AW) {
  const double ax = std::fabs(AN.X), ay = std::fabs(AN.Y), az = std::fabs(AN.Z);
  const TQvxPointRec axis = ax <= ay && ax <= az ? TQvxPointRec::UnitX()
                            : ay <= az           ? TQvxPointRec::UnitY()
                                                 : TQvxPointRec::UnitZ();
  AU = TQvxPointRec::Cross(AN, axis).Normalized();
  AW = TQvxPointRec::Cross(AN, AU).Normalized();
}

}  // namespace

bool LinesCrowd(const TFaceLineRun& ARun, const TCameraView& AView) {
  const double normal = ARun.Normal.Length();
  if (!(normal > 1e-10) || !(ARun.Spacing > 0) || !std::isfinite(ARun.Spacing)) return false;
  TQvxPointRec u, w;
  Tangents((1 / normal) * ARun.Normal, u, w);
  u = ARun.Spacing * u;
  w = ARun.Spacing * w;
  for (int corner = 0; corner < 8; ++corner) {
    const TQvxPointRec p((corner & 1) ? ARun.High.X : ARun.Low.X, (corner & 2) ? ARun.High.Y : ARun.Low.Y,
                         (corner & 4) ? ARun.High.Z : ARun.Low.Z);
    double x = 0, y = 0, xu = 0, yu = 0, xw = 0, yw = 0;
    if (!Project(AView, p, x, y) || !Project(AView, p + u, xu, yu) || !Project(AView, p + w, xw, yw)) return false;
    // The square of lines one spacing apart becomes the parallelogram (a, b) on
    // screen; its singular values are the least and the most the lines are apart.
    const double ax = xu - x, ay = yu - y, bx = xw - x, by = yw - y;
    const double aa = ax * ax + ay * ay, bb = bx * bx + by * by, ab = ax * bx + ay * by;
    const double spread = std::sqrt((aa - bb) * (aa - bb) + 4 * ab * ab);
    const double most = std::sqrt(std::max(0.0, (aa + bb + spread) / 2));
    const double least = std::sqrt(std::max(0.0, (aa + bb - spread) / 2));
    if (!(least < kMinLineSpacingPixels && least < kMaxForeshortening * most)) return false;
  }
  return true;
}

}  // namespace face_line_runs

namespace {

// Directions are told apart on a cube about the origin, each of its faces cut
// into kCells x kCells squares: the normals of one square lie within a few
// degrees of each other. One key more for outlines without a direction.
constexpr std::int32_t kCells = 8;
constexpr std::int32_t kDirectionKeys = 6 * kCells * kCells;

std::int32_t Cell(double AValue) {
  return std::clamp(static_cast<std::int32_t>(std::floor((AValue + 1) * 0.5 * kCells)), 0, kCells - 1);
}

std::int32_t DirectionKey(const TQvxPointRec& AN) {
  const std::array<double, 3> n = {AN.X, AN.Y, AN.Z};
  int major = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(n[i]) > std::fabs(n[major])) major = i;
  const double length = std::fabs(n[major]);
  const int sign = n[major] < 0 ? 1 : 0;
  const std::int32_t u = Cell(n[(major + 1) % 3] / length), w = Cell(n[(major + 2) % 3] / length);
  return ((major * 2 + sign) * kCells + u) * kCells + w;
}

}  // namespace

struct TFaceLineGrouper::TGroup {
  TPlotRecLinePieces Lines;
  TQvxPointRec NormalSum;
  TQvxPointRec Low = TQvxPointRec::Inf();
  TQvxPointRec High = -1 * TQvxPointRec::Inf();
  std::vector<double> Spacings;
  bool Directed = false;
};

TFaceLineGrouper::TFaceLineGrouper(TPlotRecLinePieces& ATarget)
    : FTarget(&ATarget), FGroupOfKey(kDirectionKeys + 1, -1) {}

TFaceLineGrouper::~TFaceLineGrouper() = default;

TFaceLineGrouper::TGroup& TFaceLineGrouper::GroupOf(std::int32_t AKey) {
  std::int32_t& index = FGroupOfKey[static_cast<std::size_t>(AKey)];
  if (index < 0) {
    index = static_cast<std::int32_t>(FGroups.size());
    FGroups.push_back(std::make_unique<TGroup>());
    FGroups.back()->Directed = AKey < kDirectionKeys;
  }
  return *FGroups[static_cast<std::size_t>(index)];
}

TPlotRecLinePieces& TFaceLineGrouper::Side(const std::vector<TQvxPointRec>& APoints) {
  // Twice the area along the normal (Newell), and the widest span of the outline.
  TQvxPointRec twiceArea;
  double span = 0;
  const std::size_t n = APoints.size();
  for (std::size_t i = 0; i < n; ++i) {
    twiceArea = twiceArea + TQvxPointRec::Cross(APoints[i], APoints[(i + 1) % n]);
    for (std::size_t j = i + 1; j < n; ++j) span = std::max(span, TQvxPointRec::Distance(APoints[i], APoints[j]));
  }
  const double area2 = twiceArea.Length();
  if (!(span > 0) || !std::isfinite(area2) || !(area2 > 1e-9 * span * span)) return GroupOf(kDirectionKeys).Lines;
  TGroup& group = GroupOf(DirectionKey(twiceArea));
  group.NormalSum = group.NormalSum + twiceArea;
  for (const TQvxPointRec& p : APoints) {
    group.Low = {std::min(group.Low.X, p.X), std::min(group.Low.Y, p.Y), std::min(group.Low.Z, p.Z)};
    group.High = {std::max(group.High.X, p.X), std::max(group.High.Y, p.Y), std::max(group.High.Z, p.Z)};
  }
  // For a triangle its least height: the lines of its neighbours lie about that far apart.
  group.Spacings.push_back(area2 / span);
  return group.Lines;
}

void TFaceLineGrouper::Finish() {
  for (std::unique_ptr<TGroup>& group : FGroups) {
    if (group->Lines.Count() == 0) continue;
    TFaceLineRun run;
    run.First = FTarget->Count();
    run.Count = group->Lines.Count();
    if (group->Directed && !group->Spacings.empty()) {
      run.Normal = group->NormalSum.Normalized();
      run.Low = group->Low;
      run.High = group->High;
      auto middle = group->Spacings.begin() + static_cast<std::ptrdiff_t>(group->Spacings.size() / 2);
      std::nth_element(group->Spacings.begin(), middle, group->Spacings.end());
      run.Spacing = *middle;
    }
    FTarget->AppendLines(group->Lines);
    FTarget->AddFaceLineRun(run);
    group.reset();  // its copy is in the target now
  }
  FGroups.clear();
  std::fill(FGroupOfKey.begin(), FGroupOfKey.end(), -1);
}

}  // namespace qvx
