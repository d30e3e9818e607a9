// What the symbol, node-collection and stress-point-collection renderers
// share: the octahedron of stress points and point supports (whole, or its
// four faces around the +z tip as 2D views show it) and the number labels of
// symbols, drawn in a hint box in the hint font with an optional black leader.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvxPoint.h"

namespace qvx {
class TPlotRecOpenGlRenderer;
class TPlotRecSymbol;
}  // namespace qvx

namespace qvx::symbol_shapes {

// The hint font labels are written in (bold).
inline constexpr const char* kHintFontName = "DejaVu Sans";
inline constexpr std::int32_t kHintFontSize = 9;

// Eight flat triangles with the corners P ± AHalf along each axis, each
// counter-clockwise seen from outside (its normal points outwards).
void DrawOctahedron(const TQvxPointRec& P, double AHalf);
// The four of them around the tip P + (0, 0, AHalf).
void DrawUpperOctahedron(const TQvxPointRec& P, double AHalf);

// The label of a symbol that shows ANumber: its script, else the number;
// false (no label) unless the symbol is labelled (Text) or has a script, and
// unless the number is above 0 or AUnnumberedShowsZero (a node symbol without
// node, which shows its script or "0").
bool LabelText(const TPlotRecSymbol& ASymbol, std::int32_t ANumber, bool AUnnumberedShowsZero, std::string& AText);

// A label at A: with ALeader a black line of width 1 from P to A first; then
// the text centred across A, standing on it (AVertAlign 1) or centred on it
// (2), in the bold hint font, in the colour manager's pen colour on an opaque
// box of its label-box colour.
void DrawLabel(TPlotRecOpenGlRenderer& ARenderer, const TQvxPointRec& P, const TQvxPointRec& A, bool ALeader,
               std::int32_t AVertAlign, const std::string& AText);

// How far a round outline drawn as a polygon may fall inside the circle, in pixels of the viewport.
inline constexpr double kOutlineTolerancePixels = 0.5;

// The most pixels of the current viewport that a world length of 1 can span
// anywhere within AReach of the box from ALow to AHigh, under the current
// modelview and projection matrices (an upper bound); 0 when some point of
// that reach may lie at or behind the eye, so that no bound exists.
double MaxPixelsPerUnit(const TQvxPointRec& ALow, const TQvxPointRec& AHigh, double AReach);

// The fewest segments around a circle of ARadiusPixels that keep its
// polygon within kOutlineTolerancePixels of the circle, even and at least 4,
// never more than AMaxSegments (which stands when the radius is not known,
// ARadiusPixels not above 0).
std::int32_t SegmentsForRadius(double ARadiusPixels, std::int32_t AMaxSegments);

// A latitude-longitude sphere's slices and stacks for a sphere of at most
// ARadiusPixels on screen: fewer than AMaxSlices and AMaxStacks (the
// tessellation the quadric precision asks for) where the outline still
// holds, in the same proportion; at least 4 slices and 2 stacks.
void SphereLevel(double ARadiusPixels, std::int32_t AMaxSlices, std::int32_t AMaxStacks, std::int32_t& ASlices,
                 std::int32_t& AStacks);

}  // namespace qvx::symbol_shapes
