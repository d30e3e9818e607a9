// What a picture of a metafile drawing draws into an image of a given size: the
// drawing's shapes fitted into the image (a margin of 4 pixels, the proportions
// kept), each line's and polygon's points as drawn (a point in the pixel of the
// one before left out, at most kMaxPointsDrawn of one shape), within the work one
// picture is given, whatever its shapes. The painter fills a polygon, and strokes a
// line with a pen wider than a pixel by filling its outline (with a square cap at
// each end and a bevel at each point between), row by row, keeping each row's cells
// (the pixels its edges pass through) sorted: a row costs its cells times as many, up
// to the shape's width, and the pixels covered are filled; a pen at most a pixel wide
// costs the pixels along the line. A picture draws its shapes in their order until
// its work is spent and leaves the rest out (256 self-crossing polygons of 1,024
// points took 9.8 s to draw, 65,536 lines with a pen 1,000 wide 3.1 s; one polygon
// crossing itself at each of its 1,024 points 9 s in a chart's preview, counted as
// its edges' rows alone, and one such line of a pen 10 pixels wide 17 s; 4,096 lines
// one unit long with a pen 1,000 wide, counted without their caps, 6 s).
#pragma once

#include <cstddef>
#include <vector>

#include "objects/EnhancedMetafile.h"

namespace qvx {

struct TPicturePoint {
  double X = 0;
  double Y = 0;
};

struct TPictureShape {
  const TMetafileShape* Shape = nullptr;
  // In image pixels; a rectangle's or ellipse's two corners.
  std::vector<TPicturePoint> Points;
  // In image pixels, at least 1 and at most twice the image's width and height together (a wider pen would cover
  // no more of the image).
  double PenWidth = 1;
};

struct TMetafilePicture {
  std::vector<TPictureShape> Shapes;
  // The work of the shapes drawn, and the work the picture was given (in the units of MetafileShapeWork).
  double Work = 0;
  double WorkGiven = 0;
};

// The most points of one line or polygon drawn: a preview a few hundred pixels wide shows no more detail.
inline constexpr std::size_t kMaxPointsDrawn = 1024;
// The work one picture is given, in its image's pixels.
inline constexpr double kPictureWorkPerPixel = 24;
// The work of each pixel a shape covers (a filled one, or a wide pen's outline): an eighth of a point on a row.
inline constexpr double kCoveredPixelWork = 0.125;

// Nothing for a drawing without extent or an empty image.
TMetafilePicture PlanMetafilePicture(const TMetafileDrawing& ADrawing, int AWidth, int AHeight);

// The work of drawing a shape of APoints points (image pixels) with a pen APenWidth pixels wide (0: none),
// filled or not, into an image of AWidth x AHeight pixels.
double MetafileShapeWork(const std::vector<TPicturePoint>& APoints, double APenWidth, bool AFilled, int AWidth,
                         int AHeight);

}  // namespace qvx
