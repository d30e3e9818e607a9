/*
 * Turns the plot records into the text of a POV-Ray scene and writes it to a file. Draw picks the
 * shape for a record by its class, makes the record's texture current and calls the Write methods,
 * which append object text to that texture instead of to the scene. Only at the end does SceneText
 * join the parts: the header, then the texture definitions, then one union of objects per texture.
 * The scene is therefore grouped by texture, not in drawing order. A texture must be current
 * before anything is added.
 */
#include "features/export/PovRenderer.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>

#include "core/Box.h"
#include "core/Math3D.h"
#include "core/Poly.h"
#include "core/SystemColors.h"
#include "model/datamodel/DataPoint.h"
#include "model/datamodel/ElementSides.h"
#include "runtime/CodePage.h"
#include "runtime/Exceptions.h"
#include "visualization/core/ColorManager.h"
#include "visualization/core/OpenGLRenderSettings.h"
#include "visualization/core/PlotData.h"
#include "visualization/core/PlotRecCollections.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecRenderer.h"
#include "visualization/core/PlotRecScanline.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"
#include "visualization/core/PlotWorld.h"

namespace qvx {

namespace pov_renderer {

// The filter part of a transparent record's rgbf colour: most of the light passes, tinted by the
// pigment.
constexpr double kFilter = 0.85;

std::string Fixed(double AValue, int ADecimals) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, AValue, std::chars_format::fixed, ADecimals);
  return std::string(text, result.ptr);
}

// "%g" as the scene means it: the shortest general form of up to 15 significant digits.
std::string General(double AValue) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, AValue, std::chars_format::general, 15);
  return std::string(text, result.ptr);
}

// With three decimals, details below half a thousandth of a model unit vanish; callers with small
// components, such as the direction glyphs, ask for more.
std::string Vector3(const TQvxPointRec& P, int ADecimals = 3) {
  return "<" + Fixed(P.X, ADecimals) + "," + Fixed(P.Y, ADecimals) + "," + Fixed(P.Z, ADecimals) + ">";
}

TQvxPointRec Scaled(const TQvxPointRec& P, double AFactor) { return TQvxPointRec::MultiplyBy(P, AFactor); }

void RGB(TColor AColor, double& R, double& G, double& B) {
  // Red is in the lowest byte: 0x0080FF gives R = 1, G = 0.502 and B = 0.
  const auto color = static_cast<std::uint32_t>(ColorToRGB(AColor));
  constexpr double kByte = 0.00392156862745098;
  R = (color & 0xFF) * kByte;
  G = ((color >> 8) & 0xFF) * kByte;
  B = ((color >> 16) & 0xFF) * kByte;
}

}  // namespace pov_renderer

namespace pr = pov_renderer;

// --- textures --------------------------------------------------------------------------------------------

TPovTexture::TPovTexture(const TPlotRec* ARecord, TColor AColor) : FColor(AColor) {
  // Without a record the texture keeps no class and no text: IsSame never matches it and no
  // definition is written for it.
  if (!ARecord) return;
  // The concrete class is part of a texture's identity, because the finish below depends on it: a
  // line piece and a triangle of one colour get separate textures.
  FClass = &typeid(*ARecord);
  double r = 0, g = 0, b = 0;
  pr::RGB(AColor, r, g, b);
  const bool pieces = dynamic_cast<const TPlotRecLinePieces*>(ARecord) != nullptr;
  // The two closing braces end the finish and the texture that are opened below. Line pieces
  // reflect no light, so they show their ambient colour evenly from every side.
  const std::string finish = pieces ? "diffuse 0 specular 0}}" : "diffuse 0.5 specular 0.5}}";
  const std::string rgb = pr::General(r) + "," + pr::General(g) + "," + pr::General(b);
  if (ARecord->GetIsTransparent()) {
    const std::string rgbf = "<" + rgb + "," + pr::General(pr::kFilter) + ">";
    FTextureText = "texture{pigment{rgbf " + rgbf + "} finish {ambient rgbf " + rgbf + " " + finish;
  } else {
    FTextureText = "texture{pigment{rgb <" + rgb + ">} finish {ambient rgb <" + rgb + "> " + finish;
  }
}

bool TPovTexture::IsSame(const TPlotRec* ARecord, TColor AColor) const {
  return ARecord && FClass && *FClass == typeid(*ARecord) && FColor == AColor;
}

std::string TPovTexture::ToDefinitionString() const {
  return FTextureText.empty() ? "" : "#declare T_" + std::to_string(FID) + " = " + FTextureText;
}

// The texture is given once for the whole union, and applies to the objects in it that name none
// themselves. A texture that got no objects writes no union.
std::string TPovTexture::ToString() const {
  return FObjectText.empty() ? "" : "union{ \r\n" + FObjectText + " texture {T_" + std::to_string(FID) + "}}";
}

// --- the renderer ----------------------------------------------------------------------------------------

TPovRenderer::TPovRenderer(TObject* AOwner, TColorManager* AColorManager, TVisualizationItems* AVisualizationItems)
    : TRenderer(AOwner, nullptr, AColorManager, AVisualizationItems), FFilename("test.pov") {}

TPovRenderer::~TPovRenderer() = default;

std::string TPovRenderer::Escaped(const std::string& AText) {
  std::string out;
  for (const char c : AText) {
    // Quotes and backslashes would end or alter the quoted scene string, so a"b is written as
    // a\"b.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

double TPovRenderer::GetSymbolDrawFactor() {
  const double size = RenderSettings() ? RenderSettings()->SymbolSize() : 0.0;
  return size * (PlotWorld() ? PlotWorld()->MeshDiag() : 0.0);
}

TPovTexture& TPovRenderer::TextureFor(const TPlotRec* ARecord, TColor AColor) {
  for (const auto& texture : FTextureList)
    if (texture->IsSame(ARecord, AColor)) return *texture;
  // The list holds pointers, so FCurrentTexture and returned references stay valid while it grows.
  FTextureList.push_back(std::make_unique<TPovTexture>(ARecord, AColor));
  // The number is the position counted from 1, taken after the push. SceneText's starting texture
  // is 1, so the first record's texture is T_2.
  FTextureList.back()->SetID(static_cast<std::int32_t>(FTextureList.size()));
  return *FTextureList.back();
}

void TPovRenderer::Select(const TPlotRec& ARecord) { FCurrentTexture = &TextureFor(&ARecord, ARecord.Color()); }

// Needs a current texture; SceneText sets one before the first record is drawn.
void TPovRenderer::Add(const std::string& AText) { FCurrentTexture->AddObject(AText); }

void TPovRenderer::WriteCylinder(const TQvxPointRec& A, const TQvxPointRec& B, double ARadius) {
  if (TQvxPointRec::Equal(A, B, 1e-10)) return;
  Add("cylinder{" + pr::Vector3(A) + "," + pr::Vector3(B) + "," + pr::Fixed(ARadius, 4) + " " + FTexture + "}");
}

void TPovRenderer::WriteLine(const TQvxPointRec& A, const TQvxPointRec& B) {
  // Coordinates are printed with three decimals, so the ends of a shorter line could come out as
  // the same point, a cylinder without an axis.
  if (TQvxPointRec::Distance(A, B) < 0.001) return;
  // SLW is the radius that Header declares, which is why the header has to stand before the
  // objects.
  Add("cylinder{" + pr::Vector3(A) + "," + pr::Vector3(B) + ",SLW " + FTexture + "}");
}

void TPovRenderer::WriteCone(const TQvxPointRec& A, double ARadius1, const TQvxPointRec& B, double ARadius2) {
  // Only the first radius is tested: the second may be 0, which makes a pointed tip.
  if (ARadius1 < 1e-4) return;
  Add("cone{" + pr::Vector3(A) + "," + pr::Fixed(ARadius1, 4) + "," + pr::Vector3(B) + "," + pr::Fixed(ARadius2, 4) +
      " " + FTexture + "}");
}

void TPovRenderer::WriteSphere(const TQvxPointRec& ACenter, double ARadius) {
  Add("sphere{" + pr::Vector3(ACenter) + "," + pr::General(ARadius) + " " + FTexture + "}");
}

void TPovRenderer::WritePolygon(const std::vector<TQvxPointRec>& APoints) {
  // Two points span no area, so they become a line, written once in each direction.
  if (APoints.size() == 2) {
    WriteLine(APoints[0], APoints[1]);
    WriteLine(APoints[1], APoints[0]);
    return;
  }
  if (APoints.empty()) return;
  // The outline is closed by repeating its first point, and the count includes it: four corners
  // are announced as 5 points.
  std::string text = "polygon { " + std::to_string(APoints.size() + 1);
  for (const TQvxPointRec& point : APoints) text += "," + pr::Vector3(point);
  text += "," + pr::Vector3(APoints.front()) + " " + FTexture + "}";
  Add(text);
}

void TPovRenderer::WriteTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
  Add("triangle{" + pr::Vector3(A) + "," + pr::Vector3(B) + "," + pr::Vector3(C) + FTexture + "}");
}

// The text names no texture and takes that of the union it lands in.
void TPovRenderer::WriteLabel(const TQvxPointRec& APosition, const std::string& AText) {
  Add("text{ ttf \"Arial\",\"" + Escaped(AText) + "\",1,0 " + "  translate " + pr::Vector3(APosition) + "}");
}

void TPovRenderer::DrawSymbol(TPlotRec& ARecord) {
  Select(ARecord);
  // The cast is unchecked: callers pass symbols only, as Draw does after its class test and the
  // collections do with their items.
  auto& symbol = static_cast<TPlotRecSymbol&>(ARecord);
  const double s = GetSymbolDrawFactor(), k = s / 2;
  const TQvxPointRec P = symbol.Position().AsQvxPointRec();
  // Coordinates are in half symbol sizes around the position: at(1, 1, 1) is a corner of the cube
  // with side s.
  const auto at = [&](double x, double y, double z) { return P + TQvxPointRec{x * k, y * k, z * k}; };
  if (dynamic_cast<TPlotRecSymbolPlasticPointRect*>(&ARecord)) {
    WritePolygon({at(-1, -1, -1), at(1, -1, -1), at(1, 1, -1), at(-1, 1, -1)});
    WritePolygon({at(1, -1, -1), at(1, -1, 1), at(1, 1, 1), at(1, 1, -1)});
    WritePolygon({at(-1, 1, -1), at(1, 1, -1), at(1, 1, 1), at(-1, 1, 1)});
    WritePolygon({at(-1, -1, -1), at(-1, -1, 1), at(1, -1, 1), at(1, -1, -1)});
    WritePolygon({at(-1, -1, 1), at(-1, 1, 1), at(1, 1, 1), at(1, -1, 1)});
    WritePolygon({at(-1, -1, -1), at(-1, 1, -1), at(-1, 1, 1), at(-1, -1, 1)});
  } else if (dynamic_cast<TPlotRecSymbolHardening*>(&ARecord) || dynamic_cast<TPlotRecSymbolCapHardening*>(&ARecord) ||
             dynamic_cast<TPlotRecSymbolCap*>(&ARecord)) {
    // The cap symbol is the same pyramid upside down, with its apex below the point and its base
    // above.
    const double up = dynamic_cast<TPlotRecSymbolCap*>(&ARecord) ? -1 : 1;
    const TQvxPointRec apex = at(0, up, 0);
    const TQvxPointRec base[4] = {at(-1, -up, -1), at(1, -up, -1), at(1, -up, 1), at(-1, -up, 1)};
    // The remainder closes the ring: side 3 joins base[3] to base[0].
    for (int i = 0; i < 4; ++i) WritePolygon({base[i], base[(i + 1) % 4], apex});
    WritePolygon({base[0], base[1], base[2], base[3]});
  } else if (dynamic_cast<TPlotRecSymbolStressPoint*>(&ARecord) ||
             dynamic_cast<TPlotRecSymbolPointSupport*>(&ARecord)) {
    // A point support is the stress point's octahedron, half as large again.
    const double a = dynamic_cast<TPlotRecSymbolPointSupport*>(&ARecord) ? 1.5 : 1.0;
    // Each combination of signs is one octant and gives one face, eight in all.
    for (const double x : {-a, a})
      for (const double y : {-a, a})
        for (const double z : {-a, a}) WritePolygon({at(x, 0, 0), at(0, y, 0), at(0, 0, z)});
  } else if (dynamic_cast<TPlotRecSymbolNode*>(&ARecord)) {
    const double size = RenderSettings() ? RenderSettings()->SymbolSize() : 0.0;
    WriteSphere(P, size * (PlotWorld() ? PlotWorld()->MeshDiag() : 0.0) / 2);
  } else if (auto* fixation = dynamic_cast<TPlotRecSymbolFixation*>(&ARecord)) {
    TQvxPointRec axis;
    switch (fixation->FixityType()) {
      case TFixityType::ftX: axis = {1, 0, 0}; break;
      case TFixityType::ftY: axis = {0, 1, 0}; break;
      case TFixityType::ftZ: axis = {0, 0, 1}; break;
      // Other fixities draw nothing.
      default: return;
    }
    // Two cones face each other across the point, tips inwards: with s = 1 and ftX the bases lie
    // at x = -1 and 1, with radius 0.3, and the tips at -0.2 and 0.2.
    for (const double side : {-1.0, 1.0})
      WriteCone(P + pr::Scaled(axis, side * s), 0.3 * s, P + pr::Scaled(axis, side * 0.2 * s), 0);
  } else if (symbol.Text() || !symbol.Script().empty()) {
    const TPlotOutputSettings* output = PlotOutputSettings();
    const double zoom = PlotWorld() ? PlotWorld()->ZoomInfo().Factor() : 1.0;
    // Labels appear only when the smallest element is large enough at this zoom: a product of 20.4
    // rounds to 20 and gives none, 20.5 rounds to 21 and gives one.
    if (!output || std::round(output->SmallestElement() * zoom) <= 20) return;
    const TQvxPointRec top = P + TQvxPointRec{0, k, 0};
    // Written before the label, because Draw makes the label's texture current and the line should
    // keep the symbol's.
    WriteLine(P, top);
    TPlotRecText label;
    label.Position().SetPoint(top.X, top.Y, top.Z);
    label.SetText(symbol.Script().empty() ? "0" : symbol.Script());
    label.SetFontName("Arial");
    label.SetColor(ColorManager() ? ColorManager()->GetColor(3) : 0);
    Draw(label);
  }
}

// A scan line of fewer than three points (the first header and both extremes) writes nothing.
void TPovRenderer::DrawScanLine(TPlotRec& ARecord) {
  const TDataPointList& points = static_cast<TPlotRecScanline&>(ARecord).ScanList();
  if (points.Count() < 3) return;
  const double s = GetSymbolDrawFactor();
  // Item 0 is the header, 1 the minimum, 2 the maximum; the marked points start at 3.
  const auto point = [&](int AIndex) { return points[AIndex]->Position(); };
  WriteLine(point(1), point(2));
  WriteSphere(point(1), s);
  // Lifted by the sphere's radius, so that the text starts at the top of the sphere and not inside
  // it.
  WriteLabel(point(1) + TQvxPointRec{0, s, 0}, "Min");
  WriteSphere(point(2), s);
  WriteLabel(point(2) + TQvxPointRec{0, s, 0}, "Max");
  for (int i = 3; i < points.Count(); ++i) {
    WriteSphere(point(i), 0.7 * s);
    // The ID counts letters from A: 0 gives "A", 2 gives "C".
    WriteLabel(point(i) + TQvxPointRec{0, 0.7 * s, 0}, std::string(1, static_cast<char>(65 + points[i]->ID())));
  }
}

std::string TPovRenderer::FaceLabel(const TPlotRecTriangle& ARecord) {
  const T3DElemSide* side = ARecord.ElemSide();
  // A record without a side gets code 0, which is in neither group below, so side is not null
  // wherever it is used. An information kind that a group doesn't list gives an empty label, and
  // DrawFaceText then writes nothing.
  const int code = side ? static_cast<int>(side->Side()) : 0;
  const TMaterialInfoText info = ARecord.MaterialInfoText();
  if (code >= 3 && code <= 12) {
    switch (info) {
      case TMaterialInfoText::mitElement: return std::to_string(side->ElemNo());
      case TMaterialInfoText::mitCluster: return std::to_string(side->ClusterID());
      case TMaterialInfoText::mitClusterSubCluster:
        // Cluster 12 with number 3 reads "12#3".
        return std::to_string(side->ClusterID()) + "#" + std::to_string(side->ClusterNo());
      case TMaterialInfoText::mitMaterial: return std::to_string(side->MatNo());
      case TMaterialInfoText::mitSide: return std::to_string(code);
      default: return "";
    }
  }
  if (code == 19 || code == 21 || code == 22 || code == 42) {
    switch (info) {
      case TMaterialInfoText::mitElement: return std::to_string(side->ElemNo());
      case TMaterialInfoText::mitMaterial: return std::to_string(side->MatNo());
      case TMaterialInfoText::mitChain: return std::to_string(side->ChainNo());
      case TMaterialInfoText::mitSide: return std::to_string(code);
      default: return "";
    }
  }
  return "";
}

// The label lies in the face, centred where its bisectors meet, scaled to the room there, upright as the
// face's closest axis allows.
void TPovRenderer::DrawFaceText(const TPlotRecTriangle& ARecord) {
  const std::string label = FaceLabel(ARecord);
  if (label.empty()) return;
  const auto unit = [](const TQvxPointRec& V) { return V.Normalized(); };
  const auto mid = [](const TQvxPointRec& A, const TQvxPointRec& B) { return TQvxPointRec::Average(A, B); };
  TQvxPointRec N, C, T;
  double scale = 0;
  if (const auto* quad = dynamic_cast<const TPlotRecQuadText*>(&ARecord)) {
    const TQvxPointRec &P1 = quad->P1(), &P2 = quad->P2(), &P3 = quad->P3(), &P4 = quad->P4();
    // The normal needs two edges that aren't zero. A quad with two corners in one place is really
    // a triangle, so the edge that collapsed is replaced by one to another corner.
    TQvxPointRec g = P4 - P1, h = P3;
    if (TQvxPointRec::Equal(P1, P4, 1e-10)) {
      g = P3 - P1;
      h = P2;
    } else if (TQvxPointRec::Equal(P1, P3, 1e-10)) {
      h = P2;
    }
    // The sign makes a face whose corners run counterclockwise point at the viewer: (0,0,0),
    // (1,0,0), (1,1,0), (0,1,0) gives g = (0,1,0), h = (1,1,0), a cross product along -Z and so a
    // normal along +Z.
    N = pr::Scaled(unit(TQvxPointRec::Cross(g, h - P1)), -1);
    // C is where the two middle lines of the quad meet, (0.5, 0.5, 0) for that unit square. It
    // only measures the room; the text itself is placed at T, the mean of the corners. Where no
    // such point is found, the face gets no label.
    if (!TMath3D::IntersectionOrClosestPoint(mid(P4, P3), unit(unit(P4 - P1) + unit(P3 - P2)), mid(P3, P2),
                                             unit(unit(P3 - P4) + unit(P2 - P1)), C))
      return;
    scale = std::min(TMath3D::DistancePointLine(C, P4, P4 - P1), TMath3D::DistancePointLine(C, P1, P4 - P3));
    T = pr::Scaled(P1 + P2 + P3 + P4, 0.25);
  } else {
    // The local names count from 0, so P0 here is the record's P1.
    const TQvxPointRec &P0 = ARecord.P1(), &P1 = ARecord.P2(), &P2 = ARecord.P3();
    N = TQvxPointRec::TriNormal(P0, P1, P2);
    // The sum of two unit vectors halves the angle between them, hence the normalising. The
    // bisectors of two corners meet in the centre of the inscribed circle.
    if (!TMath3D::IntersectionOrClosestPoint(P0, pr::Scaled(unit(P1 - P0) + unit(P2 - P0), 0.5), P1,
                                             pr::Scaled(unit(P0 - P1) + unit(P2 - P1), 0.5), C))
      return;
    // Half the inscribed circle's radius: a right triangle with sides 3, 4 and 5 has radius 1 and
    // gets a scale of 0.5.
    scale = 0.5 * TMath3D::DistancePointLine(C, P0, P1 - P0);
    T = pr::Scaled(P0 + P1 + P2, 1.0 / 3);
  }
  const TQvxPointRec X = TQvxPointRec::UnitX(), Y = TQvxPointRec::UnitY(), Z = TQvxPointRec::UnitZ();
  TQvxPointRec axis = Y;
  // Y is the starting choice and only a smaller angle replaces it, so Y wins ties, and X wins them
  // against Z.
  double best = std::fabs(TQvxPointRec::Angle(Y, N));
  for (const TQvxPointRec& candidate : {X, Z})
    if (const double angle = std::fabs(TQvxPointRec::Angle(candidate, N)); angle < best) {
      best = angle;
      axis = candidate;
    }
  // U is the text's upward direction. On a face whose normal is the Y axis, Y can't be up, so -X
  // is; on the faces of the other two axes it is Y.
  TQvxPointRec U = axis.Y == 1 ? TQvxPointRec{-1, 0, 0} : TQvxPointRec{0, 1, 0};
  const int code = ARecord.ElemSide() ? static_cast<int>(ARecord.ElemSide()->Side()) : 0;
  if (best >= 1e-10) {
    U = Y;
    if (code != 4 && code != 5) {
      // Turning Y by its angle to N and a quarter turn more, in the plane of both, leaves it at
      // right angles to the normal and thus in the face. The flip after it keeps the text from
      // standing on its head.
      TMath3D::RotateAroundVector(unit(TQvxPointRec::Cross(Y, N)), TQvxPointRec::Angle(Y, N) + std::numbers::pi / 2, U);
      if (U.Y < 0) U = pr::Scaled(U, -1);
    } else {
      // A normal without an X part would divide by zero, so its quarter turn is given directly.
      // The flip below prefers -X, as for a face whose normal is the Y axis.
      TMath3D::RotateAroundVector(Z, std::fabs(N.X) < 1e-10 ? std::numbers::pi / 2 : std::atan(N.Y / N.X), U);
      if (U.X > 0) U = pr::Scaled(U, -1);
    }
  }
  // With N along Z and U along Y this is -X, so the negated W passed below is the reading
  // direction, +X.
  const TQvxPointRec W = unit(TQvxPointRec::Cross(N, U));
  const auto g3 = [](double AValue) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, AValue, std::chars_format::general, 3);
    return std::string(text, result.ptr);
  };
  // The transformations apply in the order written: the text is first centred on the origin,
  // taking 0.7 units as a character's width (two characters move by -0.70000), then scaled, turned
  // into the face and moved to T. Moving it first would scale and turn its position too.
  Add("text{ ttf \"Tahoma\",\"" + Escaped(label) + "\",0.02,0 \r    translate <" +
      pr::Fixed(-0.35 * static_cast<double>(label.size()), 5) + ",-0.35,0>\r    scale <" + pr::Fixed(scale, 5) + "," +
      pr::Fixed(scale, 5) + "," + pr::Fixed(scale, 5) + ">\r    Shear_Trans(" + pr::Vector3(pr::Scaled(W, -1)) + " " +
      pr::Vector3(U) + " " + pr::Vector3(N) + ")\r    translate <" + g3(T.X) + ", " + g3(T.Y) + ", " + g3(T.Z) + ">}");
}

// The class tests run from top to bottom and the first match wins, so a derived class has to stand
// before its base. A record of a class not listed writes nothing.
void TPovRenderer::Draw(TPlotRec& ARecord) {
  const double s = GetSymbolDrawFactor();
  if (auto* line = dynamic_cast<TPlotRecLine*>(&ARecord)) {
    Select(ARecord);
    // Width 0 means the scene's common line radius. Other widths scale with the symbols: width 2
    // with s = 0.5 gives a radius of 0.25.
    if (line->LineWidth() != 0) WriteCylinder(line->StartPoint(), line->EndPoint(), line->LineWidth() * 0.25 * s);
    else WriteLine(line->StartPoint(), line->EndPoint());
  } else if (auto* pipe = dynamic_cast<TPlotRecPipe*>(&ARecord)) {
    Select(ARecord);
    WriteCylinder(pipe->StartPoint(), pipe->EndPoint(), pipe->LineWidth() * 0.25 * s);
  } else if (auto* arrow = dynamic_cast<TPlotRecArrow*>(&ARecord)) {
    Select(ARecord);
    const TQvxPointRec v = arrow->EndPoint() - arrow->StartPoint();
    const double length = v.Length();
    if (length < 0.01) return;
    // The arrow's proportions follow its length: at length 10 the shaft has radius 0.175 and ends
    // at 8, and the head starts at 7.5 with radius 0.7. The overlap leaves no gap between them.
    const double r = length * 0.035 / 2;
    WriteCylinder(arrow->StartPoint(), arrow->StartPoint() + pr::Scaled(v, 0.8), r);
    WriteCone(arrow->StartPoint() + pr::Scaled(v, 0.75), 4 * r, arrow->EndPoint(), 0);
  } else if (dynamic_cast<TPlotRecRotationArrow*>(&ARecord)) {
    return;
  } else if (dynamic_cast<TPlotRecSymbol*>(&ARecord)) {
    DrawSymbol(ARecord);
  } else if (auto* text = dynamic_cast<TPlotRecText*>(&ARecord)) {
    Select(ARecord);
    Add("text{ ttf \"" + Escaped(text->FontName()) + "\",\"" + Escaped(text->Text()) + "\",0.1,0 " + "  translate " +
        pr::Vector3(text->Position().AsQvxPointRec()) + "}");
  } else if (auto* disk = dynamic_cast<TPlotRecDisk*>(&ARecord)) {
    Select(ARecord);
    WriteCylinder(disk->StartPoint().AsQvxPointRec(), disk->EndPoint().AsQvxPointRec(), disk->Radius() * 0.5 * s);
  } else if (dynamic_cast<TPlotRecTriText*>(&ARecord) || dynamic_cast<TPlotRecQuadText*>(&ARecord)) {
    // These classes derive from the triangle, so they are tested before it; otherwise their faces
    // would be drawn filled. The label goes into the texture selected last.
    DrawFaceText(static_cast<TPlotRecTriangle&>(ARecord));
  } else if (auto* triangle = dynamic_cast<TPlotRecTriangle*>(&ARecord)) {
    Select(ARecord);
    WriteTriangle(triangle->P1(), triangle->P2(), triangle->P3());
  } else if (auto* cut = dynamic_cast<TPlotRecCrossSec*>(&ARecord)) {
    // Shown cross sections with a plane, as the polygon twice, in the current texture.
    if (!PlotOutputSettings() || !PlotOutputSettings()->IsCrossSecDisplayed() || !cut->Poly().Normal()) return;
    std::vector<TQvxPointRec> points;
    for (int i = 0; i < cut->Poly().Count(); ++i) points.push_back(cut->Poly().Items(i)->AsQvxPointRec());
    WritePolygon(points);
    WritePolygon(points);
  } else if (dynamic_cast<TPlotRecScanline*>(&ARecord)) {
    DrawScanLine(ARecord);
  } else if (dynamic_cast<TPlotRecContourTris*>(&ARecord)) {
    return;
  } else if (auto* tris = dynamic_cast<TPlotRecTris*>(&ARecord)) {
    for (std::int32_t t = 0; t < tris->Count(); ++t) {
      // Each triangle has its own colour, so the texture may change within one record.
      FCurrentTexture = &TextureFor(&ARecord, tris->GetColorAt(t));
      TQvxPointRec v[3];
      // Nine values per triangle, three per corner: corner 2 of triangle 1 starts at value 15.
      for (int c = 0; c < 3; ++c)
        v[c] = {tris->GetVectorValueAt(9 * t + 3 * c), tris->GetVectorValueAt(9 * t + 3 * c + 1),
                tris->GetVectorValueAt(9 * t + 3 * c + 2)};
      // Slivers are left out, as rounding could put their corners in one line.
      if (TQvxPointRec::TriArea(v[0], v[1], v[2]) >= 1e-5) WriteTriangle(v[0], v[1], v[2]);
    }
  } else if (auto* pieces = dynamic_cast<TPlotRecLinePieces*>(&ARecord)) {
    for (std::int32_t i = 0; i < pieces->Count(); ++i) {
      FCurrentTexture = &TextureFor(&ARecord, pieces->GetColorAt(i));
      // Six values per piece, the start at offset 0 and the end at 3: piece 2 takes values 12 to
      // 17.
      const auto at = [&](int AOffset) {
        return TQvxPointRec{pieces->GetVectorValueAt(6 * i + AOffset), pieces->GetVectorValueAt(6 * i + AOffset + 1),
                            pieces->GetVectorValueAt(6 * i + AOffset + 2)};
      };
      WriteLine(at(0), at(3));
    }
  } else if (auto* nodes = dynamic_cast<TPlotRecNodeCollection*>(&ARecord)) {
    // DrawSymbol selects a texture for each item, so the items keep their own colours.
    for (std::int32_t i = 0; i < nodes->Count(); ++i) DrawSymbol(*nodes->GetSymbolNode(i));
  } else if (auto* points = dynamic_cast<TPlotRecStressPointCollection*>(&ARecord)) {
    for (std::int32_t i = 0; i < points->Count(); ++i) DrawSymbol(*points->GetStressPoint(i));
  } else if (auto* position = dynamic_cast<TPlotRecPositionGlyph*>(&ARecord)) {
    Select(ARecord);
    const double h = position->Size() * 0.5;
    const TQvxPointRec P = position->Position().AsQvxPointRec();
    switch (static_cast<int>(position->GlyphType())) {
      case 0:
        Add("box{" + pr::Vector3(P - TQvxPointRec{h, h, h}) + "," + pr::Vector3(P + TQvxPointRec{h, h, h}) + FTexture +
            "}");
        break;
      case 1: Add("sphere{" + pr::Vector3(P) + pr::Fixed(h, 3) + " " + FTexture + "}"); break;
      case 2:
        // A smaller half size could print as 0.000 and scale the shape to nothing.
        if (h > 0.001)
          Add("superellipsoid {<0.500,0.500> scale " + pr::Fixed(h, 3) + " translate " + pr::Vector3(P) + " " +
              FTexture + "}");
        break;
      default: break;
    }
  } else if (auto* direction = dynamic_cast<TPlotRecDirectionGlyph*>(&ARecord)) {
    Select(ARecord);
    // The shapes below span -1 to 1, and this maps their axes onto the glyph's three directions,
    // each stretched by its value. The text ends with the brace that closes the shape opened in
    // the switch.
    const std::string shear = "Shear_Trans(" + pr::Vector3(pr::Scaled(direction->Axis1(), direction->Value1()), 5) +
                              " " + pr::Vector3(pr::Scaled(direction->Axis2(), direction->Value2()), 5) + " " +
                              pr::Vector3(pr::Scaled(direction->Axis3(), direction->Value3()), 5) + ") translate " +
                              pr::Vector3(direction->Position().AsQvxPointRec()) + " " + FTexture + "}";
    switch (static_cast<int>(direction->GlyphType())) {
      case 0: Add("box{<-1,-1,-1>,<1,1,1> " + shear); break;
      case 1: Add("sphere{<0,0,0>,1 " + shear); break;
      case 2: Add("superellipsoid {<0.500,0.500> " + shear); break;
      default: break;
    }
  }
}

std::string TPovRenderer::Header() {
  std::string text;
  const auto line = [&](const std::string& ALine) { text += ALine + "\r\n"; };
  // The transforms include provides Shear_Trans, which the face labels and direction glyphs use.
  for (const char* include :
       {"colors", "textures", "shapes", "metals", "glass", "woods", "stones", "skies", "transforms"})
    line(std::string("#include \"") + include + ".inc\"");
  TPlotWorld* world = PlotWorld();
  TQvxPointRec camera, lookAt, up{0, 1, 0};
  double angle = 0, diagonal = 0;
  if (world) {
    const double aspect =
        world->DrawingHeight() > 0 ? static_cast<double>(world->DrawingWidth()) / world->DrawingHeight() : 1.0;
    camera = world->CamPosition();
    lookAt = world->LookAtPoint(aspect);
    up = world->VUV();
    double fovX = 0, fovY = 0;
    world->FOV(aspect, fovX, fovY);
    const double zoom = world->ZoomInfo().Factor();
    // The angle is written in degrees and narrows with the zoom: a fovY of 0.5 at zoom 2 gives
    // about 28.6. A zoom of 0 gives 0 rather than a division by zero.
    angle = zoom != 0 ? fovY / zoom * 114.59155902616465 : 0;
    diagonal = world->BoundingBox().IsEmpty() ? 0 : world->BoundingBox().Diagonal();
  }
  line("camera {");
  line("  location " + pr::Vector3(camera));
  line("  look_at " + pr::Vector3(lookAt));
  line("  sky " + pr::Vector3(up));
  line("  angle " + pr::General(angle));
  line("  right -0.75");
  line("}");
  line("");
  const auto light = [&](const TQvxPointRec& P) {
    line("light_source { <" + pr::General(P.X) + ", " + pr::General(P.Y) + ", " + pr::General(P.Z) +
         "> color rgb<1,1,1> shadowless}");
  };
  // One light hangs two model diagonals above the point looked at, the other shines from the
  // camera, so the faces turned to the viewer are lit.
  light(lookAt + TQvxPointRec{0, 2 * diagonal, 0});
  light(camera);
  line("");
  double r = 0, g = 0, b = 0;
  if (ColorManager() && PlotOutputSettings())
    pr::RGB(ColorManager()->GetColor(PlotOutputSettings()->BackgroundColorIndex()), r, g, b);
  line("sky_sphere { pigment {rgb <" + pr::General(r) + ", " + pr::General(g) + ", " + pr::General(b) + "> }}");
  line("");
  // A tenth of the size GetSymbolDrawFactor gives, so plain lines stay thin beside the symbols.
  const double slw = (RenderSettings() ? RenderSettings()->SymbolSize() : 0.0) * 0.1 * (world ? world->MeshDiag() : 0);
  line("#declare SLW = " + pr::Fixed(slw, 5) + "; //Single Line Width");
  line("");
  return text;
}

std::string TPovRenderer::SceneText() {
  FTextureList.clear();
  // A texture without a record comes first, so that Add has a target even before a record selects
  // one. Clearing the list has left the old pointer dangling, so this must follow at once.
  FCurrentTexture = &TextureFor(nullptr, 0);
  std::string text = Header();
  if (PlotData()) {
    const std::unique_ptr<TFlattener> records = CreatePlotRecsEnumerable();
    for (TPlotRec* record : *records) Draw(*record);
  }
  // All definitions come before the first union, because a scene can use a name only after its
  // declaration.
  for (const auto& texture : FTextureList) text += texture->ToDefinitionString() + "\r\n";
  for (const auto& texture : FTextureList) text += texture->ToString() + "\r\n";
  return text;
}

void TPovRenderer::Render() {
  // The whole text is made before the file is opened: an exception while drawing leaves an
  // existing file as it was.
  const std::string text = Utf8ToAnsi(SceneText());
  // Binary mode keeps the "\r\n" line ends as they are; text mode on Windows would add a second
  // "\r".
  std::ofstream out(FFilename, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + FFilename + "\"");
  out << text;
  if (!out) throw EInOutError("Cannot write file \"" + FFilename + "\"");
}

}  // namespace qvx
