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

}  // namespace qvx::symbol_shapes
