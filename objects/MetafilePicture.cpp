#include "objects/MetafilePicture.h"

#include <algorithm>
#include <cmath>

namespace qvx {

namespace metafile_picture {

constexpr double kMargin = 4;
// A covered pixel costs an eighth of a point on a row.
constexpr double kAreaWeight = 0.125;

// The points of a line or polygon in image pixels: a point in the pixel of the point before is left out, and of a
// shape that still has more than kMaxPointsDrawn, points are taken at even steps (with its last).
std::vector<TPicturePoint> DrawnPoints(const std::vector<TMetafilePoint>& APoints, double AScale, double AX,
                                       double AY) {
  std::vector<TPicturePoint> points;
  points.reserve(std::min(APoints.size(), kMaxPointsDrawn * 2));
  double lastX = 0, lastY = 0;
  for (const TMetafilePoint& point : APoints) {
    const double x = point.X * AScale + AX, y = point.Y * AScale + AY;
    if (!points.empty() && std::floor(x) == lastX && std::floor(y) == lastY) continue;
    lastX = std::floor(x);
    lastY = std::floor(y);
    points.push_back({x, y});
  }
  if (points.size() <= kMaxPointsDrawn) return points;
  const std::size_t step = (points.size() + kMaxPointsDrawn - 2) / (kMaxPointsDrawn - 1);
  std::vector<TPicturePoint> fewer;
  fewer.reserve(kMaxPointsDrawn);
  for (std::size_t i = 0; i + 1 < points.size(); i += step) fewer.push_back(points[i]);
  fewer.push_back(points.back());
  return fewer;
}

}  // namespace metafile_picture

using namespace metafile_picture;

double MetafileShapeWork(const std::vector<TPicturePoint>& APoints, double APenWidth, bool AFilled, int AWidth,
                         int AHeight) {
  const double points = static_cast<double>(APoints.size());
  if (APoints.empty()) return 0;
  double left = APoints[0].X, right = left, top = APoints[0].Y, bottom = top;
  for (const TPicturePoint& point : APoints) {
    left = std::min(left, point.X);
    right = std::max(right, point.X);
    top = std::min(top, point.Y);
    bottom = std::max(bottom, point.Y);
  }
  // The pixels the shape and its pen may touch inside the image.
  const double half = APenWidth / 2;
  const double width = std::clamp(right + half, 0.0, double(AWidth)) - std::clamp(left - half, 0.0, double(AWidth));
  const double rows = std::clamp(bottom + half, 0.0, double(AHeight)) - std::clamp(top - half, 0.0, double(AHeight));
  if (width <= 0 || rows <= 0) return points;
  const double area = width * std::max(rows, 1.0);
  // A pen at most a pixel wide is drawn pixel by pixel along each segment. A wider one the painter strokes by filling
  // its outline: both sides of each segment and a join of the pen's width between segments, each edge crossing the
  // rows it spans (inside the image) and their crossings sorted row by row, as a filled polygon's are; the pixels the
  // outline covers are filled once, at most those of its bounds. (Counting a stroke as no more than the pixels of its
  // bounds let a self-crossing line of a wide pen, whose outline crosses every row many times over, cost seconds.)
  double stroke = 0;
  if (APenWidth > 0) {
    double along = 0, outline = 0, covered = 0;
    for (std::size_t i = 0; i + 1 < APoints.size(); ++i) {
      const TPicturePoint& a = APoints[i];
      const TPicturePoint& b = APoints[i + 1];
      const auto span = [](double AFrom, double ATo, double ALimit) {
        return std::clamp(std::max(AFrom, ATo), 0.0, ALimit) - std::clamp(std::min(AFrom, ATo), 0.0, ALimit);
      };
      const double dx = span(a.X, b.X, double(AWidth)), dy = span(a.Y, b.Y, double(AHeight));
      along += std::hypot(dx, dy) + 1;
      outline += 2 * (span(std::min(a.Y, b.Y) - half, std::max(a.Y, b.Y) + half, double(AHeight)) + 1) +
                 std::min(APenWidth, double(AHeight));
      covered += std::hypot(dx, dy) * APenWidth;
    }
    stroke = APenWidth <= 1 ? kAreaWeight * along
                            : outline * std::log2(2 + points) +
                                  kAreaWeight * std::min(area, std::max(covered, points * APenWidth));
  }
  double fill = 0;
  if (AFilled) {
    // The painter fills row by row: each edge crosses the rows it spans (inside the image), and the crossings of a
    // row are sorted among the edges it meets (at most the shape's points).
    double crossings = 0;
    for (std::size_t i = 0; i < APoints.size(); ++i) {
      const TPicturePoint& a = APoints[i];
      const TPicturePoint& b = APoints[(i + 1) % APoints.size()];
      const double from = std::clamp(std::min(a.Y, b.Y), 0.0, double(AHeight));
      const double to = std::clamp(std::max(a.Y, b.Y), 0.0, double(AHeight));
      crossings += to - from + 1;
    }
    fill = crossings * std::log2(2 + points) + kAreaWeight * area;
  }
  return points + fill + stroke;
}

TMetafilePicture PlanMetafilePicture(const TMetafileDrawing& ADrawing, int AWidth, int AHeight) {
  TMetafilePicture picture;
  double left = 0, top = 0, right = 0, bottom = 0;
  bool any = false;
  for (const TMetafileShape& shape : ADrawing.Shapes)
    for (const TMetafilePoint& point : shape.Points) {
      left = any ? std::min<double>(left, point.X) : point.X;
      right = any ? std::max<double>(right, point.X) : point.X;
      top = any ? std::min<double>(top, point.Y) : point.Y;
      bottom = any ? std::max<double>(bottom, point.Y) : point.Y;
      any = true;
    }
  // An image no larger than its margins shows nothing.
  if (!any || right <= left || bottom <= top || AWidth <= 2 * kMargin || AHeight <= 2 * kMargin) return picture;
  const double width = right - left, height = bottom - top;
  const double scale =
      std::min((AWidth - 2 * kMargin) / std::max(width, 1.0), (AHeight - 2 * kMargin) / std::max(height, 1.0));
  // Image pixel = metafile unit * scale + offset.
  const double x = kMargin + (AWidth - 2 * kMargin - width * scale) / 2 - left * scale;
  const double y = kMargin + (AHeight - 2 * kMargin - height * scale) / 2 - top * scale;
  picture.WorkGiven = kPictureWorkPerPixel * AWidth * AHeight;
  for (const TMetafileShape& shape : ADrawing.Shapes) {
    const bool corners =
        shape.Kind == TMetafileShape::TKind::mskRectangle || shape.Kind == TMetafileShape::TKind::mskEllipse;
    if (corners && shape.Points.size() != 2) continue;
    TPictureShape drawn;
    drawn.Shape = &shape;
    if (corners)
      for (const TMetafilePoint& point : shape.Points)
        drawn.Points.push_back({point.X * scale + x, point.Y * scale + y});
    else drawn.Points = DrawnPoints(shape.Points, scale, x, y);
    drawn.PenWidth = std::max(1.0, shape.PenWidth * scale);
    const bool filled = shape.BrushVisible && shape.Kind != TMetafileShape::TKind::mskPolyline;
    const double work =
        MetafileShapeWork(drawn.Points, shape.PenVisible ? drawn.PenWidth : 0.0, filled, AWidth, AHeight);
    // The rest of a picture whose work is spent is left out.
    if (picture.Work + work > picture.WorkGiven) break;
    picture.Work += work;
    picture.Shapes.push_back(std::move(drawn));
  }
  return picture;
}

}  // namespace qvx
