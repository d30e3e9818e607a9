#include "objects/MetafilePicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qvx {

namespace metafile_picture {

constexpr double kMargin = 4;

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

// The work of filling edges row by row. The painter keeps the cells of each row (the pixels its edges pass through)
// sorted as it makes them, each among those made before: a row costs its cells times as many, up to the pixels of the
// shape's width. (Counted as the rows each edge crosses alone, a polygon crossing itself at each of its 1,024 points
// took 9 s to fill in a chart's preview.)
struct TRowCrossings {
  int Height = 0;
  double Width = 1;

  // The edges between the points (the last to the first too when AClosed), or with AGrow the outline of the line
  // through them as wide as twice AGrow: both sides of each segment and a join at each point between.
  double Work(const std::vector<TPicturePoint>& APoints, bool AClosed, double AGrow) const {
    if (APoints.empty() || Height <= 0) return 0;
    double top = APoints[0].Y, bottom = top;
    for (const TPicturePoint& point : APoints) {
      top = std::min(top, point.Y);
      bottom = std::max(bottom, point.Y);
    }
    // The rows of the image the shape spans, and the cells of each: a count added where an edge starts and taken
    // where it ends.
    const auto rowOf = [&](double AY) { return std::clamp(std::floor(AY), 0.0, double(Height)); };
    const double first = rowOf(top - AGrow), last = rowOf(bottom + AGrow + 1);
    if (last <= first) return 0;
    std::vector<double> starts(static_cast<std::size_t>(last - first) + 1, 0.0);
    // An edge leaves a cell in each pixel it passes through (its longer extent inside the image, spread evenly over
    // the rows it spans).
    const auto add = [&](double AFrom, double ATo, double AColumns, double ACount) {
      const double from = rowOf(AFrom), to = rowOf(ATo + 1);
      if (to <= from) return;
      const double cells = ACount * std::max(1.0, std::min(AColumns, Width) / (to - from));
      starts[static_cast<std::size_t>(from - first)] += cells;
      starts[static_cast<std::size_t>(to - first)] -= cells;
    };
    const std::size_t segments = AClosed ? APoints.size() : APoints.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const TPicturePoint& a = APoints[i];
      const TPicturePoint& b = APoints[(i + 1) % APoints.size()];
      add(std::min(a.Y, b.Y) - AGrow, std::max(a.Y, b.Y) + AGrow, std::fabs(b.X - a.X) + 2 * AGrow, AGrow > 0 ? 2 : 1);
      if (AGrow > 0 && i > 0) add(a.Y - AGrow, a.Y + AGrow, 2 * AGrow, 1);
    }
    double work = 0, crossing = 0;
    for (std::size_t row = 0; row + 1 < starts.size(); ++row) {
      crossing += starts[row];
      if (crossing > 0) work += crossing * std::min(crossing, Width);
    }
    return work;
  }
};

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
  // The pixels the shape and its pen may touch inside the image: a wide pen's square cap reaches half its width
  // beyond the line's end and to either side, as far as its corner on a slanted line.
  const double half = APenWidth / 2;
  const double reach = APenWidth > 1 ? half * std::numbers::sqrt2 : half;
  const double width = std::clamp(right + reach, 0.0, double(AWidth)) - std::clamp(left - reach, 0.0, double(AWidth));
  const double rows = std::clamp(bottom + reach, 0.0, double(AHeight)) - std::clamp(top - reach, 0.0, double(AHeight));
  if (width <= 0 || rows <= 0) return points;
  const double area = width * std::max(rows, 1.0);
  const TRowCrossings crossings{AHeight, std::max(width, 1.0)};
  // A pen at most a pixel wide is drawn pixel by pixel along each segment. A wider one the painter strokes by filling
  // its outline row by row as it fills a polygon: both sides of each segment, a square cap at either end (half the
  // pen's width long, the pen's width across) and a bevel at each point between (at most an eighth of the pen's width
  // squared); the pixels they cover are filled once, at most those of its bounds. (Counting a stroke as no more than
  // the pixels of its bounds let a self-crossing line of a wide pen cost seconds; counting it without its caps let
  // 4,096 lines one unit long with a pen 1,000 wide, each a square of the pen's width, take 6 s.)
  double stroke = 0;
  if (APenWidth > 0) {
    double along = 0, covered = 0;
    for (std::size_t i = 0; i + 1 < APoints.size(); ++i) {
      const TPicturePoint& a = APoints[i];
      const TPicturePoint& b = APoints[i + 1];
      const auto span = [](double AFrom, double ATo, double ALimit) {
        return std::clamp(std::max(AFrom, ATo), 0.0, ALimit) - std::clamp(std::min(AFrom, ATo), 0.0, ALimit);
      };
      const double length = std::hypot(span(a.X, b.X, double(AWidth)), span(a.Y, b.Y, double(AHeight)));
      along += length + 1;
      covered += length * APenWidth;
    }
    const double square = APenWidth * APenWidth;
    covered += square + std::max(points - 2, 0.0) * square / 8;
    stroke = APenWidth <= 1 ? kCoveredPixelWork * along
                            : crossings.Work(APoints, false, reach) + kCoveredPixelWork * std::min(area, covered);
  }
  const double fill = AFilled ? crossings.Work(APoints, true, 0) + kCoveredPixelWork * area : 0.0;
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
  // Every point drawn lies in the image, so a pen whose half width is the image's width and height together covers
  // the whole image with its caps and the sides of its segments, as any wider pen does (only the bevel of a sharp
  // turn reaches less far): it is drawn that wide. The painter walks every row of an outline, those beyond the image
  // too (a short slanted line of a pen 31,000 pixels wide took 10 ms in a chart's preview, one of 4,000 pixels
  // 1.5 ms), and draws nothing of an outline some 30,000 pixels beyond the image (a pen 44,000 pixels wide left the
  // preview white).
  const double maxPen = 2.0 * (AWidth + AHeight);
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
    drawn.PenWidth = std::clamp(shape.PenWidth * scale, 1.0, maxPen);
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
