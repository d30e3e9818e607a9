/*
 * Writes numbers such as element or material on the faces of plot records, as text lying in the
 * plane of the face. For a label, the text is chosen from the record, a circle within the face
 * gives its centre and size, and the layout turns it into textured quads, one per character. These
 * quads are drawn directly, copied into vertex arrays, or merged into one quad per line of digits
 * whose fragment shader finds the glyphs. The paths share one traversal of the records and one
 * digit texture. That texture must exist before labels are laid out or the line program is built;
 * the drawing passes create it themselves if needed.
 */
#include "visualization/rendering/records/FaceLabels.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Math3D.h"
#include "model/datamodel/ElementSides.h"
#include "platform/gl/GLConstants.h"
#include "runtime/Exceptions.h"
#include "runtime/TryFinally.h"
#include "runtime/Utf.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"

namespace qvx {

namespace face_labels {

// File-local helpers, named apart so that unity builds see no clash.
namespace face_label_math {

// Below this an angle counts as none.
constexpr double kAngleTolerance = 1e-10;
// The render settings' defaults, for a renderer without settings.
constexpr double kDefaultFontSize = 3.0;
constexpr std::int32_t kDefaultFontResolution = 96;
// The structure sides that carry labels: plates, interfaces, geogrids and 3D discontinuities.
constexpr TModelComponentSet kStructureLabelSides{TModelComponentType::esPlate, TModelComponentType::esInterface,
                                                  TModelComponentType::esGeoGrid,
                                                  TModelComponentType::esDiscontinuity3D};

bool IsFinite(const TQvxPointRec& P) { return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z); }

// The angle between two vectors, 0 to π.
double VectorAngle(const TQvxPointRec& A, const TQvxPointRec& B) {
  // Neither vector may have length zero, as the quotient would be 0 / 0.
  return TMath3D::ArcCos(TQvxPointRec::Dot(A, B) / (A.Length() * B.Length()));
}

TQvxPointRec Scaled(const TQvxPointRec& P, double AFactor) { return TQvxPointRec::MultiplyBy(P, AFactor); }

TQvxPointRec Interpolate(const TQvxPointRec& A, const TQvxPointRec& B, double F) { return A + F * (B - A); }

// The line quads' fragments: the glyph under the texel position s of the
// line, its texel (s made relative to the glyph, moved to the glyph's place in
// the texture) with the level of detail of the unbroken line, as the glyph
// quads of the line would give it, times the colour (the texture's modulation).
constexpr const char* kLineFragment =
    "#version 130\n"
    "uniform sampler2D digits;\n"
    "uniform vec4 glyph;\n"     // glyph width, texture width and height (texels)
    "uniform vec4 lefts[3];\n"  // the left texel of each digit's glyph
    "void main() {\n"
    "  float x = gl_TexCoord[0].s;\n"
    "  vec4 code = gl_TexCoord[1];\n"
    "  float k = clamp(floor(x / glyph.x), 0.0, floor(code.w + 0.5) - 1.0);\n"
    "  float slot = floor(k / 3.0), place = k - 3.0 * slot;\n"
    "  float three = floor((slot < 0.5 ? code.x : slot < 1.5 ? code.y : code.z) + 0.5);\n"
    "  int digit = int(min(mod(floor(three / (place < 0.5 ? 1.0 : place < 1.5 ? 16.0 : 256.0)), 16.0), 9.0));\n"
    "  vec2 along = vec2(x / glyph.y, gl_TexCoord[0].t);\n"
    "  vec2 st = vec2((lefts[digit / 4][digit % 4] + x - k * glyph.x) / glyph.y, along.t);\n"
    "  gl_FragColor = gl_Color * textureGrad(digits, st, dFdx(along), dFdy(along));\n"
    "}\n";

// Disables the texture-coordinate array of unit 1 on every way out.
class TUnit1CoordsDisabler {
public:
  TUnit1CoordsDisabler() = default;
  // Leaves unit 0 as the active client unit, so that later texture-coordinate calls meet the unit
  // they expect.
  ~TUnit1CoordsDisabler() {
    glClientActiveTexture(GL_TEXTURE1);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
  }
  TUnit1CoordsDisabler(const TUnit1CoordsDisabler&) = delete;
  TUnit1CoordsDisabler& operator=(const TUnit1CoordsDisabler&) = delete;
};

}  // namespace face_label_math

using namespace face_label_math;

// An empty result means that the record gets no label: it has no element side, its side type
// carries none, or the chosen kind does not apply to that type. Clusters, for instance, belong to
// soil and chains to structures.
std::string GetLabelText(const TPlotRecTriangle& ARecord) {
  const T3DElemSide* side = ARecord.ElemSide();
  const TModelComponentType type = ARecord.GetSide();
  if (side == nullptr) return {};
  using enum TMaterialInfoText;
  const TMaterialInfoText kind = ARecord.MaterialInfoText();
  if (SoilModelComponents.Contains(type)) {
    switch (kind) {
      case mitElement: return std::to_string(side->ElemNo());
      case mitCluster: return std::to_string(side->ClusterID());
      // The one label with two lines: cluster 12 with number 3 gives 12, the line separator and 3.
      // The layout and the line quads both split the text at that separator.
      case mitClusterSubCluster:
        return std::to_string(side->ClusterID()) + TGLLuminanceFontTexture::kLineSeparator +
               std::to_string(side->ClusterNo());
      case mitMaterial: return std::to_string(side->MatNo());
      case mitSide: return std::to_string(Ord(side->Side()));
      default: return {};
    }
  }
  if (kStructureLabelSides.Contains(type)) {
    switch (kind) {
      case mitElement: return std::to_string(side->ElemNo());
      case mitMaterial: return std::to_string(side->MatNo());
      case mitChain: return std::to_string(side->ChainNo());
      case mitSide: return std::to_string(Ord(side->Side()));
      default: return {};
    }
  }
  return {};
}

// Compares the normal with both directions of an axis, yet returns the positive axis in either
// case. A normal of (0.6, 0, 0.8) is about 37 degrees from z and 53 from x, so z is returned.
TQvxPointRec FindNearestAxis(const TQvxPointRec& ANormal, double& AAngle) {
  AAngle = std::numbers::pi;
  TQvxPointRec axis = TQvxPointRec::Zero();
  for (const TQvxPointRec& candidate : {TQvxPointRec::UnitZ(), TQvxPointRec::UnitY(), TQvxPointRec::UnitX()}) {
    const double angle = std::min(std::fabs(TQvxPointRec::Angle(ANormal, candidate)),
                                  std::fabs(TQvxPointRec::Angle(ANormal, Scaled(candidate, -1))));
    // The strict comparison lets the earlier candidate win a tie, in the order z, y, x: a normal
    // halfway between x and y goes to y.
    if (angle < AAngle) {
      axis = candidate;
      AAngle = angle;
    }
  }
  return axis;
}

// Gives the direction in which the text stands upright, chosen so that neighbouring faces with
// slightly different normals read the same way. The flips below pick one of the two opposite
// directions that lie in the face.
TQvxPointRec UpVector(const TQvxPointRec& ANormal, TModelComponentType ASideType) {
  double angle = 0;
  const TQvxPointRec axis = FindNearestAxis(ANormal, angle);
  const TQvxPointRec y = TQvxPointRec::UnitY();
  // A face nearest to being perpendicular to the y axis reads along −x.
  TQvxPointRec up = axis.Y == 1 ? Scaled(TQvxPointRec::UnitX(), -1) : y;
  // The normal is exactly the axis: the up vector stays.
  if (std::fabs(VectorAngle(axis, ANormal)) <= kAngleTolerance) return up;
  if (ASideType != TModelComponentType::esSoil_Tr_Front && ASideType != TModelComponentType::esSoil_Tr_Rear) {
    const TQvxPointRec turnAxis = TQvxPointRec::Cross(y, ANormal);
    // Along −y the cross product has no direction: the up vector of the +y face stays.
    if (turnAxis.Length() == 0) return up;
    // The turn starts from y, whatever the nearest axis chose above. Turning y about y × normal by
    // the angle between the two brings it onto the normal, and the further quarter turn brings it
    // into the plane of the face.
    up = y;
    TMath3D::RotateAroundVector(turnAxis.Normalized(), VectorAngle(y, ANormal) + std::numbers::pi / 2, up);
    // Text on these faces points towards +y. For a normal along −z the angle is 90 degrees, y
    // turned by 180 is −y, and the flip gives y again.
    if (up.Y < 0) up = Scaled(up, -1);
  } else {
    // The normal's line in the xy plane gives the turn about z, so that y stays at right angles to
    // it. A normal (0.8, 0.6, 0) turns y by atan 0.75, about 37 degrees. An X near zero takes the
    // quarter turn directly, without the division.
    const double turn =
        std::fabs(ANormal.X) < kAngleTolerance ? std::numbers::pi / 2 : std::atan(ANormal.Y / ANormal.X);
    up = y;
    TMath3D::RotateAroundVector(TQvxPointRec::UnitZ(), turn, up);
    // Here the text points towards −x, in agreement with the faces along y.
    if (up.X > 0) up = Scaled(up, -1);
  }
  return up;
}

// Returns false for a triangle with a corner that is not finite or with no usable inner circle;
// APlace is then left unchanged.
bool TrianglePlace(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, TLabelPlace& APlace) {
  if (!IsFinite(P1) || !IsFinite(P2) || !IsFinite(P3)) return false;
  TQvxPointRec centre;
  // Starts below zero, so a radius that is not set fails the test below. That test is written as a
  // negation so that NaN fails it too.
  double radius = -1;
  TMath3D::InnerCircle(P1, P2, P3, centre, radius);
  if (!(radius > 0) || !std::isfinite(radius) || !IsFinite(centre)) return false;
  APlace.Centre = centre;
  APlace.Radius = radius;
  APlace.Normal = TQvxPointRec::TriNormal(P1, P2, P3);
  return true;
}

// Takes the corners in order round the face. Two equal corners are allowed for in finding the
// normal, and APlace is written on success alone.
bool QuadPlace(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& P4,
               TLabelPlace& APlace) {
  if (!IsFinite(P1) || !IsFinite(P2) || !IsFinite(P3) || !IsFinite(P4)) return false;
  TQvxPointRec d1, other;
  // The normal needs two different directions from P1. If P2 coincides with P1, the corners P3 and
  // P4 give them; if P3 does, P4 takes its place.
  if (P1 == P2) {
    d1 = P3 - P1;
    other = P4;
  } else {
    d1 = P2 - P1;
    other = P1 == P3 ? P4 : P3;
  }
  const TQvxPointRec normal = TQvxPointRec::Cross(d1, other - P1);
  // The length is zero if the three points used lie on one line; such a face has no normal to
  // write along.
  if (!(normal.Length() > 0)) return false;
  // The mean directions of the two pairs of opposite sides. The centre is where the line along the
  // first, through the middle of P2 and P3, meets the line along the second, through the middle of
  // P3 and P4.
  const TQvxPointRec along1 = 0.5 * ((P2 - P1).Normalized() + (P3 - P4).Normalized());
  const TQvxPointRec along2 = 0.5 * ((P3 - P2).Normalized() + (P4 - P1).Normalized());
  TQvxPointRec centre;
  if (!TMath3D::IntersectionOrClosestPoint(TQvxPointRec::Average(P2, P3), along1, TQvxPointRec::Average(P3, P4), along2,
                                           centre))
    return false;
  // The smaller distance from the centre to side P1 P2 and to the line through P1 parallel to P2
  // P3. A rectangle of 4 by 2 has distances of 1 and 2, so the radius is 1.
  const double radius =
      std::min(TMath3D::DistancePointLine(centre, P2, P2 - P1), TMath3D::DistancePointLine(centre, P1, P2 - P3));
  if (!(radius > 0) || !std::isfinite(radius) || !IsFinite(centre)) return false;
  APlace.Centre = centre;
  APlace.Radius = radius;
  APlace.Normal = normal.Normalized();
  return true;
}

// Appends one quad per character other than a line separator, even for a glyph of no width.
// BuildLineQuads counts characters by that rule to find their quads, so skipping a quad here would
// shift its indices. Nothing is appended for a text without width.
void LayOut(const TLabelPlace& APlace, std::string_view AText, const TGLLuminanceFontTexture& ATexture,
            TModelComponentType ASideType, double AFontSize, std::vector<TGlyphQuad>& AQuads) {
  const double width = ATexture.TextWidth(AText), height = ATexture.TextHeight(AText);
  if (!(width > 0) || !(APlace.Radius > 0)) return;
  const TQvxPointRec& n = APlace.Normal;
  TQvxPointRec up = UpVector(n, ASideType);
  // For a normal along z and an up vector along y this is +x, so the text reads from left to right
  // when seen from the side the normal points to.
  TQvxPointRec right = TQvxPointRec::Cross(up, n);
  // The text box's diagonal is the circle's diameter.
  const double q = std::sqrt(width * width + height * height) / APlace.Radius;
  up.SetLength(2 * height / q);
  right.SetLength(2 * width / q);
  // At most FontSize × CharHeight high.
  const double excess = up.Length() / AFontSize / ATexture.CharHeight();
  if (excess > 1) {
    up = Scaled(up, 1 / excess);
    right = Scaled(right, 1 / excess);
  }
  const TQvxPointRec base = APlace.Centre - Scaled(up, 0.5) - Scaled(right, 0.5);
  // Bottom left, top left, top right, bottom right; the box cut down to its top line band.
  const double lines = TGLLuminanceFontTexture::TextLines(AText);
  // A line's box is 2 / (lines + 1) of the height and moves down by 1 / (lines + 1) at a
  // separator. With lines = 2, the first box covers the upper two thirds and the second the lower
  // two thirds; with lines = 1 the box is the whole height.
  const TQvxPointRec band = Scaled(up, (lines - 1) / (lines + 1));
  std::array<TQvxPointRec, 4> box = {base + band, base + up, base + up + right, base + right + band};
  const TQvxPointRec lineStep = Scaled(up, -1 / (lines + 1));
  const double textureWidth = ATexture.Width(), textureHeight = ATexture.Height();
  double before = 0;  // the width of the glyphs before the character
  for (std::size_t pos = 0; pos < AText.size();) {
    // The decoding moves pos past the character; the loop has no other step.
    const char32_t c = DecodeUtf8At(AText, pos);
    if (c == static_cast<char32_t>(TGLLuminanceFontTexture::kLineSeparator)) {
      for (TQvxPointRec& corner : box) corner = corner + lineStep;
      continue;
    }
    const TCharRect rect = ATexture.CharRect(c);
    // The glyph's share of the text width: with three glyphs of width 10, the last one runs from
    // 20 / 30 to 1.
    const double f0 = before / width;
    before += rect.Right() - rect.Left();
    const double f1 = before / width;
    const double left = rect.Left() / textureWidth, right = rect.Right() / textureWidth;
    const double top = rect.Top() / textureHeight, bottom = rect.Bottom() / textureHeight;
    // Corners and texture coordinates both run top right, top left, bottom left, bottom right.
    // AddLine picks single entries by these positions, so the order must stay the same in both.
    AQuads.push_back({{Interpolate(box[1], box[2], f1), Interpolate(box[1], box[2], f0),
                       Interpolate(box[0], box[3], f0), Interpolate(box[0], box[3], f1)},
                      {right, top, left, top, left, bottom, right, bottom}});
  }
}

// A count of zero is also what makes BuildArrays fill the arrays again.
void TLabelArrays::Clear() {
  Count = 0;
  Vectors.clear();
  Normals.clear();
  Coords.clear();
}

// For an array whose buffer is 0 the data comes from the vectors in memory; otherwise the pointer
// is an offset of zero into the buffer.
void TLabelArrays::Draw(std::uint32_t AVertexBuffer, std::uint32_t ANormalBuffer, std::uint32_t ACoordBuffer) const {
  if (Count == 0) return;
  const record_gl::TClientArraysDisabler disabler;
  const record_gl::TArrayBufferUnbinder unbinder;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  VBOBindBuffer(gl_constants::kArrayBuffer, AVertexBuffer);
  // The pointer call records the buffer bound at that moment, so each bind must come directly
  // before its own pointer call.
  glVertexPointer(3, GL_FLOAT, 0, AVertexBuffer != 0 ? nullptr : Vectors.data());
  VBOBindBuffer(gl_constants::kArrayBuffer, ANormalBuffer);
  glNormalPointer(GL_FLOAT, 0, ANormalBuffer != 0 ? nullptr : Normals.data());
  VBOBindBuffer(gl_constants::kArrayBuffer, ACoordBuffer);
  glTexCoordPointer(2, GL_FLOAT, 0, ACoordBuffer != 0 ? nullptr : Coords.data());
  glDrawArrays(GL_QUADS, 0, 4 * Count);
}

// Merges the glyph quads from AFirst to ALast into one, with the left edge of the first and the
// right edge of the last. ADigits holds the visible digits between them, at most nine.
void TLineQuadArrays::AddLine(const std::vector<TGlyphQuad>& AQuads, std::size_t AFirst, std::size_t ALast,
                              std::string_view ADigits, double AGlyphWidth, const TQvxPointRec& ANormal) {
  const TGlyphQuad& first = AQuads[AFirst];
  const TGlyphQuad& last = AQuads[ALast];
  // Top right, top left, bottom left, bottom right, as the glyph quads.
  for (const TQvxPointRec& p : {last.Corners[0], first.Corners[1], first.Corners[2], last.Corners[3]}) {
    Vectors.insert(Vectors.end(), {static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z)});
    Normals.insert(Normals.end(),
                   {static_cast<float>(-ANormal.X), static_cast<float>(-ANormal.Y), static_cast<float>(-ANormal.Z)});
  }
  // The horizontal coordinate is in texels from the start of the line, not a share of the texture.
  // The shader divides it by the glyph width to get the digit's position: with a width of 10, a
  // value of 25 falls in the third digit.
  const auto end = static_cast<float>(AGlyphWidth * static_cast<double>(ADigits.size()));
  const auto top = static_cast<float>(first.Coords[1]), bottom = static_cast<float>(first.Coords[5]);
  Coords.insert(Coords.end(), {end, top, 0.0F, top, 0.0F, bottom, end, bottom});
  // Three digits go into a float, four bits apiece, and the last element holds the number of
  // digits. The digits 1234 give 1 + 2 × 16 + 3 × 256 = 801, then 4, then 0, and the count 4. The
  // largest group, 999, is 2457, which a float holds exactly. A tenth digit would spoil the count.
  std::array<float, 4> packed = {0, 0, 0, static_cast<float>(ADigits.size())};
  for (std::size_t k = 0; k < ADigits.size(); ++k) {
    static constexpr std::array<float, 3> kPlaces = {1, 16, 256};
    packed[k / 3] += kPlaces[k % 3] * static_cast<float>(ADigits[k] - '0');
  }
  // The four corners get the same values, so interpolation across the quad leaves them constant,
  // and the shader rounds away any small error.
  for (int corner = 0; corner < 4; ++corner) Digits.insert(Digits.end(), packed.begin(), packed.end());
  ++Count;
}

void TLineQuadBuffers::Delete() {
  Count = 0;
  record_gl::DeleteBuffer(Vertex);
  record_gl::DeleteBuffer(Normal);
  record_gl::DeleteBuffer(Coords);
  record_gl::DeleteBuffer(Digits);
}

// The arrays come entirely from the four buffers, so these must be filled whenever Count is not
// zero.
void TLineQuadBuffers::Draw() const {
  if (Count == 0) return;
  const record_gl::TClientArraysDisabler disabler;
  const record_gl::TArrayBufferUnbinder unbinder;
  // Declared last and so destroyed first: unit 0 is the active client unit again before the other
  // two guards run.
  const TUnit1CoordsDisabler unit1;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  VBOBindBuffer(gl_constants::kArrayBuffer, Vertex);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  VBOBindBuffer(gl_constants::kArrayBuffer, Normal);
  glNormalPointer(GL_FLOAT, 0, nullptr);
  // The packed digits travel as the texture coordinates of unit 1, which the fragment shader reads
  // as gl_TexCoord[1]. Unit 0 carries the position along the line.
  glClientActiveTexture(GL_TEXTURE1);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  VBOBindBuffer(gl_constants::kArrayBuffer, Digits);
  glTexCoordPointer(4, GL_FLOAT, 0, nullptr);
  glClientActiveTexture(GL_TEXTURE0);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  VBOBindBuffer(gl_constants::kArrayBuffer, Coords);
  glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
  glDrawArrays(GL_QUADS, 0, 4 * Count);
}

// The common width of the ten digit glyphs, or 0 if they differ in width or vertical place or one
// is not in the texture. The line shader steps by a single width and one vertical band, so a 0
// makes BuildLineQuads decline.
std::int32_t DigitGlyphWidth(const TGLLuminanceFontTexture& ATexture) {
  const TCharRect zero = ATexture.CharRect(U'0');
  const std::int32_t width = zero.Right() - zero.Left();
  if (width <= 0) return 0;
  for (const char* c = kDigits; *c != 0; ++c) {
    const TCharRect rect = ATexture.CharRect(static_cast<char32_t>(*c));
    if (rect.Char() != static_cast<char32_t>(*c) || rect.Right() - rect.Left() != width || rect.Top() != zero.Top() ||
        rect.Bottom() != zero.Bottom())
      return 0;
  }
  return width;
}

}  // namespace face_labels

using face_labels::TGlyphQuad;
using face_labels::TLabelArrays;
using face_labels::TLabelPlace;

TFaceLabelRenderer::~TFaceLabelRenderer() { record_gl::DeleteProgram(FLineProgram); }

// Null until EnsureDigitTexture has run. The label traversal, the line quads and the line program
// use the result without a test, so they must come after it.
TGLLuminanceFontTexture* TFaceLabelRenderer::DigitTexture() const {
  return FTextures && FTextures->Count() > 0 ? FTextures->Items(0) : nullptr;
}

// The type is checked before the static cast, and a record of another kind raises EInvalidCast.
const TPlotRecTriangle& TFaceLabelRenderer::Record(int AIndex) const {
  const TPlotRec* record = PlotRecList()[AIndex];
  if (!IsLabelRecord(record)) throw EInvalidCast("Invalid class typecast");
  return static_cast<const TPlotRecTriangle&>(*record);
}

void TFaceLabelRenderer::CheckRecords() const {
  for (int i = 0; i < PlotRecList().Count(); ++i) Record(i);
}

// Counts bytes, line separators included, for one side of the faces. It is thus an upper bound for
// the glyph quads of that side, as a character takes at least one byte.
std::int32_t TFaceLabelRenderer::CountLabelChars() const {
  std::int32_t count = 0;
  for (int i = 0; i < PlotRecList().Count(); ++i)
    count += static_cast<std::int32_t>(face_labels::GetLabelText(Record(i)).size());
  return count;
}

void TFaceLabelRenderer::EnsureDigitTexture() {
  if (FTextures) return;
  glClearColor(0, 0, 0, 0);
  // Rows of any byte length are then read without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  auto textures = std::make_unique<TGLLuminanceFontTextureList>();
  auto digits = std::make_unique<TGLLuminanceFontTexture>();
  const TOpenGLRenderSettings* settings = OpenGLRenderSettings();
  digits->InitializeWithText(face_labels::kDigits,
                             settings != nullptr ? settings->FontResolution() : face_labels::kDefaultFontResolution);
  // The cache hears of the blending the texture switches, so that it agrees with GL.
  digits->SetOpenGLRuntimeSettings(&OpenGLRuntimeSettings());
  textures->Add(std::move(digits));
  // Set last, so that an exception on the way leaves the texture unmade and the next call tries
  // again.
  FTextures = std::move(textures);
}

// Runs a drawing function with the digit texture enabled and disables it afterwards, even if the
// function throws. The three drawing paths go through here and so share the same GL state.
template <class Draw>
void TFaceLabelRenderer::WithDigitTexture(Draw&& ADraw) {
  EnsureDigitTexture();
  TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
  // Set before the texture is enabled, because the texture switches blending itself.
  state.SetBlend(false);
  // With culling on, a label shows from one side of its face, which is why a two-sided record gets
  // a second one for its back.
  state.SetCull(true);
  TGLLuminanceFontTexture& texture = *DigitTexture();
  texture.Enable();
  TryFinally(
      [&] {
        SetGLColor(0);
        ADraw();
      },
      [&] { texture.Disable(); });
}

// Lays out the labels one after another and hands them to AEmit. FQuads is reused for the next
// label, so AEmit must not keep a reference to the quads or to the text.
template <class Emit>
void TFaceLabelRenderer::ForEachLabel(Emit&& AEmit) {
  const TGLLuminanceFontTexture& texture = *DigitTexture();
  const TOpenGLRenderSettings* settings = OpenGLRenderSettings();
  const double fontSize = settings != nullptr ? settings->FontSize() : face_labels::kDefaultFontSize;
  for (int i = 0; i < PlotRecList().Count(); ++i) {
    const TPlotRecTriangle& record = Record(i);
    const std::string text = face_labels::GetLabelText(record);
    if (text.empty()) continue;
    for (const bool back : {false, true}) {
      // A one-sided record ends after its front label.
      if (back && !record.IsTwoSided()) break;
      TLabelPlace place;
      // A face too degenerate for a label is passed over on this side alone; the other side and
      // the other records go on.
      if (!LabelPlace(record, back, place)) continue;
      FQuads.clear();
      face_labels::LayOut(place, text, texture, record.GetSide(), fontSize, FQuads);
      if (!FQuads.empty()) AEmit(place.Normal, std::string_view(text), FQuads);
    }
  }
}

void TFaceLabelRenderer::DrawTexts() {
  // Checked in advance, so that a wrong record throws before GL state is changed.
  CheckRecords();
  WithDigitTexture([this] {
    ForEachLabel([](const TQvxPointRec& ANormal, std::string_view, const std::vector<TGlyphQuad>& AQuads) {
      glBegin(GL_QUADS);
      // The normal is sent negated here and stored negated in both kinds of arrays, so the paths
      // agree.
      glNormal3d(-ANormal.X, -ANormal.Y, -ANormal.Z);
      for (const TGlyphQuad& quad : AQuads)
        for (int corner = 0; corner < 4; ++corner) {
          glTexCoord2d(quad.Coords[2 * corner], quad.Coords[2 * corner + 1]);
          SendVertex(quad.Corners[corner]);
        }
      glEnd();
    });
  });
}

// Arrays that already hold quads are kept; call Clear first to build them anew. The digit texture
// must exist, since the layout reads its glyph sizes.
void TFaceLabelRenderer::BuildArrays(TLabelArrays& AArrays) {
  if (AArrays.Count != 0) return;
  std::size_t room = static_cast<std::size_t>(CountLabelChars());
  for (int i = 0; i < PlotRecList().Count(); ++i)
    if (PlotRecList()[i]->IsTwoSided()) {
      // One two-sided record doubles the room for all of them, which is simple and at worst too
      // much: labels of 2 and 3 characters need 5 quads, or at most 10.
      room *= 2;
      break;
    }
  AArrays.Vectors.assign(room * TLabelArrays::kFloatsPerQuad, 0.0F);
  AArrays.Normals.assign(room * TLabelArrays::kFloatsPerQuad, 0.0F);
  AArrays.Coords.assign(room * TLabelArrays::kCoordsPerQuad, 0.0F);
  std::size_t count = 0;
  ForEachLabel([&](const TQvxPointRec& ANormal, std::string_view, const std::vector<TGlyphQuad>& AQuads) {
    for (const TGlyphQuad& quad : AQuads) {
      // The room is every character of every label (twice over with two-sided records): never short.
      if (count >= room) return;
      float* vertex = AArrays.Vectors.data() + count * TLabelArrays::kFloatsPerQuad;
      float* normal = AArrays.Normals.data() + count * TLabelArrays::kFloatsPerQuad;
      float* coords = AArrays.Coords.data() + count * TLabelArrays::kCoordsPerQuad;
      for (int corner = 0; corner < 4; ++corner) {
        const TQvxPointRec& p = quad.Corners[corner];
        vertex[3 * corner] = static_cast<float>(p.X);
        vertex[3 * corner + 1] = static_cast<float>(p.Y);
        vertex[3 * corner + 2] = static_cast<float>(p.Z);
        normal[3 * corner] = static_cast<float>(-ANormal.X);
        normal[3 * corner + 1] = static_cast<float>(-ANormal.Y);
        normal[3 * corner + 2] = static_cast<float>(-ANormal.Z);
      }
      for (std::size_t k = 0; k < TLabelArrays::kCoordsPerQuad; ++k) coords[k] = static_cast<float>(quad.Coords[k]);
      ++count;
    }
  });
  // The vectors may be longer than what was filled, with zeros at the end; Count limits the
  // drawing to the quads in use.
  AArrays.Count = static_cast<std::int32_t>(count);
}

void TFaceLabelRenderer::DrawArrayPass(const TLabelArrays& AArrays, std::uint32_t AVertexBuffer,
                                       std::uint32_t ANormalBuffer, std::uint32_t ACoordBuffer) {
  WithDigitTexture([&] { AArrays.Draw(AVertexBuffer, ANormalBuffer, ACoordBuffer); });
}

// Returns false as soon as one label cannot be shown as lines of digits. AArrays may then hold the
// lines of earlier labels and must be discarded, as BuildLineBuffers does.
bool TFaceLabelRenderer::BuildLineQuads(face_labels::TLineQuadArrays& AArrays) {
  using face_labels::TLineQuadArrays;
  const TGLLuminanceFontTexture& texture = *DigitTexture();
  const double glyphWidth = face_labels::DigitGlyphWidth(texture);
  if (!(glyphWidth > 0)) return false;
  bool drawable = true;
  std::string digits;
  ForEachLabel([&](const TQvxPointRec& ANormal, std::string_view AText, const std::vector<TGlyphQuad>& AQuads) {
    // The traversal cannot be stopped from here, so the remaining labels are passed over at once.
    if (!drawable) return;
    // One glyph quad a character that is not a line separator, in order.
    std::size_t quad = 0, first = 0, last = 0;
    digits.clear();
    // Ends a line at a separator and at the end of the text. A line without digits adds nothing,
    // and one longer than kMaxGlyphs rules out the line quads altogether, since its digits would
    // not fit the packing.
    const auto endLine = [&] {
      if (digits.size() > TLineQuadArrays::kMaxGlyphs) drawable = false;
      else if (!digits.empty()) AArrays.AddLine(AQuads, first, last, digits, glyphWidth, ANormal);
      digits.clear();
    };
    for (std::size_t pos = 0; pos < AText.size() && drawable;) {
      const char32_t c = DecodeUtf8At(AText, pos);
      if (c == static_cast<char32_t>(TGLLuminanceFontTexture::kLineSeparator)) {
        endLine();
        continue;
      }
      // Counted before the tests below, because the layout made a quad for this character whether
      // or not it is visible. For 12, a separator and 7, the first line uses quads 0 to 1 and the
      // second quad 2.
      const std::size_t index = quad++;
      // A character without glyph takes no room on the line.
      const TCharRect rect = texture.CharRect(c);
      if (rect.Right() == rect.Left()) continue;
      if (c < U'0' || c > U'9' || index >= AQuads.size()) {
        drawable = false;
        break;
      }
      if (digits.empty()) first = index;
      last = index;
      digits += static_cast<char>(c);
    }
    // The last line has no separator after it and is ended here.
    if (drawable) endLine();
  });
  return drawable;
}

std::uint32_t TFaceLabelRenderer::LineProgram() {
  if (FLineProgramTried) return FLineProgram;
  // Set before the attempt, so that a failure is remembered and the program is not compiled again
  // at later calls.
  FLineProgramTried = true;
  const TGLEntryPoints& gl = GLEntryPoints();
  if (!gl.HasShaders() || !gl.GetUniformLocation || !gl.Uniform4f || !gl.Uniform4fv) return 0;
  try {
    FLineProgram = CreateShaderProgram({}, face_labels::kLineFragment);
  } catch (const Exception&) {
    // Without GLSL 1.30 the glyph arrays are drawn.
    return 0;
  }
  const TGLLuminanceFontTexture& texture = *DigitTexture();
  // The shader holds the ten left edges in three vectors of four, so the last two numbers stay
  // unused: digit 7 is found in vector 1 at place 3.
  std::array<GLfloat, 12> lefts{};
  for (std::size_t d = 0; d < 10; ++d)
    lefts[d] = static_cast<GLfloat>(texture.CharRect(static_cast<char32_t>(U'0' + d)).Left());
  // Uniforms can be set only while the program is in use, and they stay with it, so this is done
  // once and not at each drawing pass. The sampler is not set and keeps its initial value 0, which
  // is texture unit 0.
  gl.UseProgram(FLineProgram);
  gl.Uniform4f(gl.GetUniformLocation(FLineProgram, "glyph"),
               static_cast<GLfloat>(face_labels::DigitGlyphWidth(texture)), static_cast<GLfloat>(texture.Width()),
               static_cast<GLfloat>(texture.Height()), 0);
  gl.Uniform4fv(gl.GetUniformLocation(FLineProgram, "lefts"), 3, lefts.data());
  gl.UseProgram(0);
  return FLineProgram;
}

// The old buffers go first. If the labels do not suit line quads, there are none, or the shader is
// not available, Count stays 0 and drawing these buffers does nothing.
void TFaceLabelRenderer::BuildLineBuffers(face_labels::TLineQuadBuffers& ABuffers) {
  ABuffers.Delete();
  face_labels::TLineQuadArrays arrays;
  // The program comes last in the test, so it is not compiled unless there are lines to draw.
  if (!BuildLineQuads(arrays) || arrays.Count == 0 || LineProgram() == 0) return;
  const auto bytes = [](const std::vector<float>& AFloats) { return AFloats.size() * sizeof(float); };
  record_gl::FillBuffer(ABuffers.Vertex, arrays.Vectors.data(), bytes(arrays.Vectors));
  record_gl::FillBuffer(ABuffers.Normal, arrays.Normals.data(), bytes(arrays.Normals));
  record_gl::FillBuffer(ABuffers.Coords, arrays.Coords.data(), bytes(arrays.Coords));
  record_gl::FillBuffer(ABuffers.Digits, arrays.Digits.data(), bytes(arrays.Digits));
  // Set after the four buffers are filled, since a count other than zero makes Draw read from
  // them.
  ABuffers.Count = arrays.Count;
}

void TFaceLabelRenderer::DrawLinePass(const face_labels::TLineQuadBuffers& ABuffers) {
  WithDigitTexture([&] {
    // FLineProgram was built when the buffers were filled, which is why this pass does not build
    // it. The guard ends within the drawing function, so the program is released before the
    // texture is disabled.
    const record_gl::TProgramInUse program(FLineProgram);
    ABuffers.Draw();
  });
}

}  // namespace qvx
