/*
 * Turns the active soil elements' outer sides and the enabled beams into triangles and writes them
 * twice, as binary STL and as ASCII STL. Export fixes the offset and scale first, because the soil
 * and beam passes put model points through Transform. Both passes hand their triangles to
 * WriteFacet, which appends each one to a byte buffer and a text buffer and counts it. The files
 * are written only after both passes, when the facet count can be put into the binary header.
 */
#include "features/export/STLExporter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "core/Box.h"
#include "model/ShapeData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/Structure.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace stl_export {

constexpr std::int32_t kBeamColor = 597;
// In output units, after scaling: the beams get the same thickness in the file whatever the size
// of the model.
constexpr double kBeamRadius = 0.03;

// Narrows to single precision and appends the four bytes lowest first by shifting, so the result
// doesn't depend on the host's byte order: 1.0 has the bits 0x3F800000 and gives 00 00 80 3F.
void PutFloat(std::vector<unsigned char>& AData, double AValue) {
  const float value = static_cast<float>(AValue);
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int b = 0; b < 4; ++b) AData.push_back(static_cast<unsigned char>(bits >> (8 * b)));
}

void PutPoint(std::vector<unsigned char>& AData, const TQvxPointRec& APoint) {
  PutFloat(AData, APoint.X);
  PutFloat(AData, APoint.Y);
  PutFloat(AData, APoint.Z);
}

// "%e" with 15 significant digits; the C locale's point whatever the user's locale.
std::string Scientific(double AValue) {
  // The longest finite result, such as -1.23456789012345e+308, takes 22 characters.
  char text[48];
  std::snprintf(text, sizeof text, "%.14e", AValue);
  for (char* c = text; *c; ++c)
    if (*c == ',') *c = '.';
  return text;
}

std::string Triple(const TQvxPointRec& APoint) {
  return Scientific(APoint.X) + ' ' + Scientific(APoint.Y) + ' ' + Scientific(APoint.Z);
}

void WriteWhole(const std::string& AFileName, const void* AData, std::size_t ASize) {
  // Binary mode keeps the facet bytes and the CR LF line ends as they are; an existing file is
  // replaced.
  std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + AFileName + "\"");
  out.write(static_cast<const char*>(AData), static_cast<std::streamsize>(ASize));
  if (!out) throw EInOutError("Cannot write file \"" + AFileName + "\"");
}

}  // namespace stl_export

namespace se = stl_export;

std::string TSTLExporter::AsciiFileName(const std::string& AFilename) {
  std::filesystem::path path(AFilename);
  path.replace_extension();
  return path.string() + "stla";
}

// Packs a colour with red in its lowest byte into 15 bits, five per channel with red lowest, and
// sets the top bit. The division by 8 drops each channel's low three bits: 0xFF8040 has red 64,
// green 128 and blue 255, which become 8, 16 and 31 and give 0xFE08.
std::uint16_t TSTLExporter::FacetColor(std::int32_t AColor) {
  const std::uint32_t color = static_cast<std::uint32_t>(AColor);
  const std::uint32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  return static_cast<std::uint16_t>(0x8000 + red / 8 + (green / 8) * 32 + (blue / 8) * 1024);
}

// Gives an axis that isn't parallel to the unit vector ADirection, so that their cross product
// doesn't vanish. Z serves unless the direction is itself within 1e-5 of plus or minus Z.
TQvxPointRec TSTLExporter::ReferenceAxis(const TQvxPointRec& ADirection) {
  const bool vertical =
      TQvxPointRec::Distance(ADirection, {0, 0, 1}) < 1e-5 || TQvxPointRec::Distance(ADirection, {0, 0, -1}) < 1e-5;
  return vertical ? TQvxPointRec{0, -1, 0} : TQvxPointRec{0, 0, 1};
}

// Moves the offset to the origin, scales, and turns Y up into Z up. The minus sign makes this a
// rotation, not a mirroring, so the vertices' order keeps its sense. With a scale of 0.2, a point
// (10, 5, 20) from the offset becomes (2, -4, 1).
TQvxPointRec TSTLExporter::Transform(const TQvxPointRec& APoint) const {
  return {FScale * (APoint.X - FOffset.X), -FScale * (APoint.Z - FOffset.Z), FScale * (APoint.Y - FOffset.Y)};
}

// Every facet carries the unit normal of the triangle as written (the vertices' order and the transform),
// in both files, so that readers orient it as its vertices do.
void TSTLExporter::WriteFacet(const TQvxPointRec& ANormal, const TQvxPointRec& A, const TQvxPointRec& B,
                              const TQvxPointRec& C, std::uint16_t AColor) {
  // A binary record has 50 bytes: twelve floats and the two colour bytes, low byte first.
  se::PutPoint(FBinData, ANormal);
  se::PutPoint(FBinData, A);
  se::PutPoint(FBinData, B);
  se::PutPoint(FBinData, C);
  FBinData.push_back(static_cast<unsigned char>(AColor & 0xFF));
  FBinData.push_back(static_cast<unsigned char>(AColor >> 8));
  ++FNrFacets;
  FAsciiData += "facet normal " + se::Triple(ANormal) + "\r\nouter loop\r\n";
  for (const TQvxPointRec* vertex : {&A, &B, &C}) FAsciiData += "vertex " + se::Triple(*vertex) + "\r\n";
  FAsciiData += "endloop\r\nendfacet\r\n";
}

void TSTLExporter::WriteSoil() {
  for (TSoilElem* element : FDataModel->SoilElementList()) {
    if (!element->IsActive()) continue;
    const std::uint16_t color = FacetColor(element->MatColor());
    for (int code = 4; code <= 12; ++code) {
      const auto side = static_cast<TModelComponentType>(code);
      if (!element->SupportsSideType(side)) continue;
      const TSoilElem* neighbour = element->GetAdjacentElement(side);
      // A side between two active elements lies inside the soil and is left out; one towards an
      // inactive element or none is part of the surface.
      if (neighbour && neighbour->IsActive()) continue;
      const TShapeData* shape = element->GetSideShapeData(side);
      if (!shape) continue;
      const auto at = [&](int AIndex) { return Transform(element->Node(shape->GetNodeIndices(AIndex)).Coord()); };
      const auto facet = [&](const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C) {
        WriteFacet(TQvxPointRec::Cross(B - A, C - A).Normalized(), A, B, C, color);
      };
      // Only the corners 0 to 3 are used. The triangles 0-2-1 and 3-2-0 run along their common
      // edge in opposite directions, so both halves of a four-cornered side face the same way; a
      // side with 6 nodes is a single triangle.
      facet(at(0), at(2), at(1));
      if (shape->GetNrNodeIndices() != 6) facet(at(3), at(2), at(0));
    }
  }
}

// Draws each stretch between successive nodes as a closed ten-sided prism of 40 facets; a beam
// with fewer than two nodes gives nothing.
void TSTLExporter::WriteBeams() {
  const std::uint16_t color = FacetColor(se::kBeamColor);
  TStructureList& beams = FDataModel->GetStructureTypeList(TStructureType::fsBeam);
  for (TStructure* beam : beams) {
    if (!beam->GetEnabled()) continue;
    const TStructureNodeList& nodes = beam->Nodes();
    for (int n = 0; n + 1 < nodes.Count(); ++n) {
      const TQvxPointRec P = Transform(nodes[n].Coord()), Q = Transform(nodes[n + 1].Coord());
      const TQvxPointRec d = (Q - P).Normalized();
      const TQvxPointRec axis = ReferenceAxis(d);
      // u and v are perpendicular to the beam and to each other, and span the plane of its
      // cross-section.
      const TQvxPointRec u = TQvxPointRec::Cross(d, axis).Normalized();
      const TQvxPointRec v = TQvxPointRec::Cross(d, u).Normalized();
      const auto r = [&](double t) {
        return TQvxPointRec::MultiplyBy(
            TQvxPointRec::MultiplyBy(u, std::sin(t)) + TQvxPointRec::MultiplyBy(v, std::cos(t)), se::kBeamRadius);
      };
      for (int i = 0; i < 10; ++i) {
        // The end angle is computed just as the next step's start angle, so neighbouring faces
        // share exactly the same vertices.
        const double a = i / 10.0 * 2 * std::numbers::pi, b = (i + 1) / 10.0 * 2 * std::numbers::pi;
        const TQvxPointRec A0 = P + r(a), A1 = P + r(b), B1 = Q + r(b), B0 = Q + r(a);
        const auto normal = [](const TQvxPointRec& X, const TQvxPointRec& Y, const TQvxPointRec& Z) {
          return TQvxPointRec::Cross(Y - X, Z - X).Normalized();
        };
        // Two triangles for the side face, then one for each end cap, fanned around P and Q. The
        // vertex orders make all four normals point out of the prism.
        WriteFacet(normal(A0, B1, A1), A0, B1, A1, color);
        WriteFacet(normal(B1, A0, B0), B1, A0, B0, color);
        WriteFacet(normal(A0, A1, P), A0, A1, P, color);
        WriteFacet(normal(B1, B0, Q), B1, B0, Q, color);
      }
    }
  }
}

void TSTLExporter::Export(TDataModel& ADataModel, const std::string& AFilename) {
  FDataModel = &ADataModel;
  FFilename = AFilename;
  const TBox& bounds = ADataModel.GeometryBounds();
  if (bounds.IsEmpty()) throw EArgumentException("The model has no extent to export");
  const TQvxPointRec low = bounds.Min().AsQvxPointRec(), high = bounds.Max().AsQvxPointRec();
  const double extent = std::max({high.X - low.X, high.Y - low.Y, high.Z - low.Z});
  // The negated comparison also rejects NaN. Both checks come before any file is opened, so a
  // model without extent leaves existing files untouched.
  if (!(extent > 0) || !std::isfinite(extent)) throw EArgumentException("The model has no extent to export");
  FOffset = low;
  // The longest side of the bounds becomes 10 units; the other two keep their proportion.
  FScale = 10.0 / extent;
  FNrFacets = 0;
  // An 80-byte header and the 4-byte facet count, which must be in place before the first facet is
  // appended. The assignment also drops whatever an earlier failed export left behind.
  FBinData.assign(84, 0);
  const unsigned char header[] = {0x0A, 0x43, 0x6F, 0x6C, 0x6F, 0x72, 0x3D, 0x00, 0x00, 0xFF, 0x7D};
  std::memcpy(FBinData.data(), header, sizeof header);
  FAsciiData = "solid soil\r\n";
  WriteSoil();
  WriteBeams();
  FAsciiData += "endsolid\r\n";
  // The count goes into bytes 80 to 83, lowest byte first, now that both passes have run.
  for (int b = 0; b < 4; ++b)
    FBinData[80 + b] = static_cast<unsigned char>(static_cast<std::uint32_t>(FNrFacets) >> (8 * b));
  se::WriteWhole(FFilename, FBinData.data(), FBinData.size());
  // Written second: if this fails, the binary file is already on disk.
  se::WriteWhole(AsciiFileName(FFilename), FAsciiData.data(), FAsciiData.size());
  FBinData.clear();
  FAsciiData.clear();
}

}  // namespace qvx
