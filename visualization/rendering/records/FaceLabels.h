// What the renderers of area texts (triangle texts, quadrilateral texts)
// share: the label of a face (its element, cluster, material, chain or side
// number, by the record's kind of number and side), the one texture of the
// ten digits the labels are composed from, and the layout of a label as a
// row of textured quads, one per digit, flat on the face, inside its
// inscribed circle (a triangle) or around the crossing of its bimedians (a
// quadrilateral), turned to read upright, at most FontSize × CharHeight high.
//
// A label is read from the side its face's normal points to (a triangle's
// TriNormal, a quadrilateral's (P2 − P1) × (P3 − P1)); a two-sided record is
// labelled a second time with its corners reversed, to be read from the other side. The classes of the hardware
// modes are stacked from the mode-1 class with the passes below, so that each
// family keeps its own classes:
//
//   class TPlotRecTriTextRenderer2 : public face_labels::TListPass<TPlotRecTriTextRenderer1> {...};
//
// Labels are drawn in the normal and the export pass only (the export pass
// always in immediate mode), black, with the digit texture's blending, never
// picked. A record of another class in the list makes a pass raise
// EInvalidCast before it draws anything.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "visualization/rendering/OpenGLTextures.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecTriangle;

namespace face_labels {

// The text of the digit texture.
inline constexpr const char* kDigits = "0123456789";

// The label of an area-text record, "" for none: on soil sides (side types 3
// to 12) the element number, cluster ID, "cluster ID#cluster number" (two
// lines), material or side type; on plate, interface, geogrid and 3D
// discontinuity sides the element number, material, chain or side type.
std::string GetLabelText(const TPlotRecTriangle& ARecord);

// The positive axis (z, y, x: the first wins a tie) nearest to the normal or
// its opposite, and that angle.
TQvxPointRec FindNearestAxis(const TQvxPointRec& ANormal, double& AAngle);
// The unit up vector of a label on a face of the unit normal: +y, or −x on
// faces nearest to the y axis, turned into the face unless the normal is
// exactly that axis — the world's y axis projected into the face (side types
// 4 and 5: the horizontal perpendicular to the face's xy direction).
TQvxPointRec UpVector(const TQvxPointRec& ANormal, TModelComponentType ASideType);

// Where a label goes on one side of a face.
struct TLabelPlace {
  TQvxPointRec Centre;
  // The text box's half diagonal at most.
  double Radius = 0;
  // The unit normal of the corners: the label is read from the side it points to.
  TQvxPointRec Normal;
};

// The inscribed circle and normal of the triangle; false for a triangle without one.
bool TrianglePlace(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, TLabelPlace& APlace);
// The crossing of the bimedians, the smaller distance from it to the lines
// through P2 along P2 − P1 and through P1 along P2 − P3, and the normal (from
// P3 − P1 and P4 − P1 when P1 and P2 coincide); false when the bimedians do not cross.
bool QuadPlace(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& P4,
               TLabelPlace& APlace);

// One glyph: four corners in drawing order (top right, top left, bottom left,
// bottom right) and their texture coordinates (s, t).
struct TGlyphQuad {
  std::array<TQvxPointRec, 4> Corners;
  std::array<double, 8> Coords;
};

// Appends the glyphs of AText laid out at the place: a "#" steps one line
// down; a character without glyph gets an empty quad. Nothing for a text
// without width.
void LayOut(const TLabelPlace& APlace, std::string_view AText, const TGLLuminanceFontTexture& ATexture,
            TModelComponentType ASideType, double AFontSize, std::vector<TGlyphQuad>& AQuads);

// Glyph quads as arrays: 12 floats of corners, 12 of normals and 8 of texture coordinates a quad.
struct TLabelArrays {
  static constexpr std::size_t kFloatsPerQuad = 12;
  static constexpr std::size_t kCoordsPerQuad = 8;

  // Quads written; 0 while the arrays are not built.
  std::int32_t Count = 0;
  std::vector<float> Vectors;
  std::vector<float> Normals;
  std::vector<float> Coords;

  void Clear();
  // Draws the quads; a buffer name of 0 reads client memory.
  void Draw(std::uint32_t AVertexBuffer, std::uint32_t ANormalBuffer, std::uint32_t ACoordBuffer) const;
};

// The glyph quads of each line of a label merged into one quad, drawn by a
// fragment program that takes every texel from the digit under it: a fifth of
// the primitives of the glyph arrays, the same corners, texture coordinates
// and level of detail. Texture unit 0 carries (s, t) with s in texels from the
// line's start; unit 1 the line's digits, three to a coordinate (base 16),
// and in the fourth coordinate their number.
struct TLineQuadArrays {
  static constexpr std::size_t kMaxGlyphs = 9;
  static constexpr std::size_t kFloatsPerQuad = 12;
  static constexpr std::size_t kCoordsPerQuad = 8;
  static constexpr std::size_t kDigitsPerQuad = 16;

  std::int32_t Count = 0;
  std::vector<float> Vectors;
  std::vector<float> Normals;
  std::vector<float> Coords;
  std::vector<float> Digits;

  // Appends the line of AQuads[AFirst .. ALast] showing ADigits (kMaxGlyphs at most), ANormal on every corner.
  void AddLine(const std::vector<TGlyphQuad>& AQuads, std::size_t AFirst, std::size_t ALast, std::string_view ADigits,
               double AGlyphWidth, const TQvxPointRec& ANormal);
};

// The line quads in buffer objects.
struct TLineQuadBuffers {
  // Quads held; 0 when the glyph arrays are drawn instead.
  std::int32_t Count = 0;
  std::uint32_t Vertex = 0;
  std::uint32_t Normal = 0;
  std::uint32_t Coords = 0;
  std::uint32_t Digits = 0;

  void Delete();
  void Draw() const;
};

// The width shared by the glyphs of the ten digits, which also share their
// top and bottom; 0 when they do not or a digit has no glyph.
std::int32_t DigitGlyphWidth(const TGLLuminanceFontTexture& ATexture);

}  // namespace face_labels

// The mode-1 drawing of area texts, for the families to derive from.
class TFaceLabelRenderer : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;

  void RenderQuick() override {}
  void RenderNormal() override { DrawTexts(); }
  void RenderExport() override { DrawTexts(); }
  void RenderSelect(bool) override {}
  // Every record of the family, whether or not the renderer holds one.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override { return IsLabelRecord(PlotRec); }

  // The texture of the ten digits, made on the first pass; null before.
  TGLLuminanceFontTexture* DigitTexture() const;
  // The summed lengths of the held records' labels.
  std::int32_t CountLabelChars() const;

protected:
  // Deletes the program of the line quads.
  ~TFaceLabelRenderer() override;

  virtual bool IsLabelRecord(const TPlotRec* ARecord) const = 0;
  // The place of the record's label on its front, or (ABack) with the corners reversed.
  virtual bool LabelPlace(const TPlotRecTriangle& ARecord, bool ABack, face_labels::TLabelPlace& APlace) const = 0;

  // Raises EInvalidCast for a held record the family does not draw.
  void CheckRecords() const;
  void EnsureDigitTexture();
  // The immediate-mode pass.
  void DrawTexts();
  // The glyph quads of every label into the arrays, once (while their count is 0).
  void BuildArrays(face_labels::TLabelArrays& AArrays);
  // The arrays drawn between the texture's set-up and its release.
  void DrawArrayPass(const face_labels::TLabelArrays& AArrays, std::uint32_t AVertexBuffer = 0,
                     std::uint32_t ANormalBuffer = 0, std::uint32_t ACoordBuffer = 0);
  // The labels as line quads into buffers, with the program made the first
  // time; the buffers stay empty (Count 0) where the driver has no program
  // for them, the digits' glyphs differ in width or a line has a glyph other
  // than a digit or more than kMaxGlyphs of them.
  void BuildLineBuffers(face_labels::TLineQuadBuffers& ABuffers);
  // The line quads drawn between the texture's set-up and its release, by their program.
  void DrawLinePass(const face_labels::TLineQuadBuffers& ABuffers);

private:
  const TPlotRecTriangle& Record(int AIndex) const;
  // The texture up, black, blending off and culling on in the state cache around ADraw.
  template <class Draw>
  void WithDigitTexture(Draw&& ADraw);
  // AEmit(normal, text, quads) for every label side that has glyphs.
  template <class Emit>
  void ForEachLabel(Emit&& AEmit);
  // The line quads of every label; false where one cannot be drawn so.
  bool BuildLineQuads(face_labels::TLineQuadArrays& AArrays);
  // The program of the line quads, made once; 0 where it cannot be.
  std::uint32_t LineProgram();

  std::unique_ptr<TGLLuminanceFontTextureList> FTextures;
  std::vector<face_labels::TGlyphQuad> FQuads;
  std::uint32_t FLineProgram = 0;
  bool FLineProgramTried = false;
};

namespace face_labels {

// Modes 2 and 4: the pass of TBase compiled into a display list once and called.
template <class TBase>
class TListPass : public TBase {
public:
  using TBase::TBase;
  void RenderNormal() override {
    record_gl::CallCompiledList(FCallListNormal, this->OpenGLRuntimeSettings(), [this] { TBase::RenderNormal(); });
  }
  void Clear() override {
    TBase::Clear();
    record_gl::DeleteList(FCallListNormal);
  }
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }

protected:
  ~TListPass() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
};

// Mode 3: every glyph quad in client arrays, one draw.
template <class TBase>
class TArrayPass : public TBase {
public:
  using TBase::TBase;
  void RenderNormal() override {
    this->CheckRecords();
    this->EnsureDigitTexture();
    this->BuildArrays(FArrays);
    this->DrawArrayPass(FArrays);
  }
  void Clear() override {
    TBase::Clear();
    FArrays.Clear();
  }
  const TLabelArrays& Arrays() const { return FArrays; }

protected:
  ~TArrayPass() override = default;
  TLabelArrays FArrays;
};

// Modes 5 and 6: the arrays held in buffer objects, filled once (client arrays without buffer objects).
template <class TBase>
class TBufferPass : public TBase {
public:
  using TBase::TBase;
  void RenderNormal() override {
    if (!record_gl::HasBufferObjects()) {
      TBase::RenderNormal();
      return;
    }
    this->CheckRecords();
    this->EnsureDigitTexture();
    BuildBuffers();
    if (FLines.Count > 0) this->DrawLinePass(FLines);
    else this->DrawArrayPass(this->FArrays, FVBOVertex, FVBONormal, FVBOCoords);
  }
  void Clear() override {
    TBase::Clear();
    record_gl::DeleteBuffer(FVBOVertex);
    record_gl::DeleteBuffer(FVBONormal);
    record_gl::DeleteBuffer(FVBOCoords);
    FLines.Delete();
  }
  std::uint32_t VBOVertex() const { return FVBOVertex; }
  // The line quads drawn in place of the glyph arrays (Count 0 when they are not).
  const TLineQuadBuffers& LineBuffers() const { return FLines; }

protected:
  ~TBufferPass() override = default;
  // The arrays, then once the line quads' buffers and the three glyph buffers
  // (left without storage when there is no glyph, or when the line quads are drawn).
  void BuildBuffers() {
    this->BuildArrays(this->FArrays);
    if (FVBOVertex != 0) return;
    this->BuildLineBuffers(FLines);
    const TLabelArrays& arrays = this->FArrays;
    const auto count = FLines.Count > 0 ? std::size_t{0} : static_cast<std::size_t>(arrays.Count);
    record_gl::FillBuffer(FVBOVertex, count > 0 ? arrays.Vectors.data() : nullptr,
                          count * TLabelArrays::kFloatsPerQuad * sizeof(float));
    record_gl::FillBuffer(FVBONormal, count > 0 ? arrays.Normals.data() : nullptr,
                          count * TLabelArrays::kFloatsPerQuad * sizeof(float));
    record_gl::FillBuffer(FVBOCoords, count > 0 ? arrays.Coords.data() : nullptr,
                          count * TLabelArrays::kCoordsPerQuad * sizeof(float));
  }

private:
  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBONormal = 0;
  std::uint32_t FVBOCoords = 0;
  TLineQuadBuffers FLines;
};

}  // namespace face_labels

}  // namespace qvx
