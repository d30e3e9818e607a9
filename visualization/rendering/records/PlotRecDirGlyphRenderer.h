// The renderers of direction glyphs (TPlotRecDirectionGlyph): a box, an
// ellipsoid or a super-quadric at a point, spanned by the record's three axes
// (used as they are, not normalised) with a length and a colour for each. A
// glyph whose three colours are equal is single-coloured and drawn in the
// record's colour; otherwise each part takes the colour of its dominant axis.
// A box and a super-quadric span half their values along each axis, an
// ellipsoid its full values.
//
// Class 1 draws glyph after glyph in immediate mode, in the shape its type
// asks for; class 2 (modes 2 and 6) replays that pass from a display list.
// Classes 3 to 5 draw every glyph as a super-quadric from one ring mesh of
// all held glyphs: from client arrays (3), a display list of that draw (4) or
// buffer objects (5). There a single-coloured glyph keeps the fixed exponents
// and the size of its values, while a multi-coloured one takes its exponents
// from how far its values differ and its size from the symbol draw factor, the
// same for all. These classes draw opaque under whatever state they find.
// Direction glyphs are never picked and are left out of quick passes.
//
// A glyph whose position, axes or values are not numbers is left out (its
// slots in the arrays stay zero), as is a multi-coloured one whose three values
// are 0; a measure that would raise a negative number to a power is taken as 0.
#pragma once

#include <cstdint>
#include <string>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/GlyphMeshes.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecDirectionGlyph;

class TPlotRecDirectionGlyphRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecDirectionGlyphRenderer1"; }

  // A record of exactly the first held record's class.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderQuick() override {}
  void RenderSelect(bool) override {}
  bool IsZoomDepenant() const override { return false; }

  // The shapes of one record, each one GL_TRIANGLES primitive.
  void DrawBox(const TPlotRecDirectionGlyph& AGlyph);
  void DrawColoredBox(const TPlotRecDirectionGlyph& AGlyph);
  void DrawEllipsoid(const TPlotRecDirectionGlyph& AGlyph);
  void DrawColoredEllipsoid(const TPlotRecDirectionGlyph& AGlyph);
  void DrawSuperQuadric(const TPlotRecDirectionGlyph& AGlyph);
  void DrawColoredSuperQuadric(const TPlotRecDirectionGlyph& AGlyph);

protected:
  ~TPlotRecDirectionGlyphRenderer1() override = default;
  const TPlotRecDirectionGlyph* Glyph(int Index) const;
  void ImmediatePass();

private:
  void DrawEllipsoidShape(const TPlotRecDirectionGlyph& AGlyph, bool AColoured);
  void DrawSuperQuadricShape(const TPlotRecDirectionGlyph& AGlyph, bool AColoured);
};

class TPlotRecDirectionGlyphRenderer2 : public TPlotRecDirectionGlyphRenderer1 {
public:
  using TPlotRecDirectionGlyphRenderer1::TPlotRecDirectionGlyphRenderer1;
  std::string ClassName() const override { return "TPlotRecDirectionGlyphRenderer2"; }

  void RenderNormal() override;
  void Clear() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }

protected:
  ~TPlotRecDirectionGlyphRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
};

class TPlotRecDirectionGlyphRenderer3 : public TPlotRecDirectionGlyphRenderer1 {
public:
  using TPlotRecDirectionGlyphRenderer1::TPlotRecDirectionGlyphRenderer1;
  std::string ClassName() const override { return "TPlotRecDirectionGlyphRenderer3"; }

  void RenderNormal() override;
  void Clear() override;
  // The arrays of the held records, when no record is held nothing.
  virtual void BuildBuffers();

  // The ring mesh of one glyph at the renderer's quadric precision.
  std::int32_t VerticesPerGlyph() const;
  std::int32_t IndicesPerGlyph() const;
  const glyph_mesh::TGlyphArrays& Arrays() const { return FArrays; }

protected:
  ~TPlotRecDirectionGlyphRenderer3() override = default;
  // Every held glyph as a super-quadric into the arrays, once (EIntOverflow for counts beyond 32 bits).
  void BuildArrays();
  void FillSuperQuadric(std::int32_t AGlyph, const TPlotRecDirectionGlyph& ARecord);
  // A multi-coloured glyph, its exponents' tables built in APoints and ANormals (kept from glyph to glyph).
  void FillColoredSuperQuadric(std::int32_t AGlyph, const TPlotRecDirectionGlyph& ARecord,
                               glyph_mesh::TSuperQuadricGrid& APoints, glyph_mesh::TSuperQuadricGrid& ANormals);

  glyph_mesh::TGlyphArrays FArrays;

private:
  std::int32_t FRows = 0;
  std::int32_t FColumns = 0;
  // The unit points and normal directions of single-coloured glyphs, shared by all of them.
  glyph_mesh::TSuperQuadricGrid FUnitPoints;
  glyph_mesh::TSuperQuadricGrid FUnitNormals;
};

class TPlotRecDirectionGlyphRenderer4 : public TPlotRecDirectionGlyphRenderer3 {
public:
  using TPlotRecDirectionGlyphRenderer3::TPlotRecDirectionGlyphRenderer3;
  std::string ClassName() const override { return "TPlotRecDirectionGlyphRenderer4"; }

  void RenderNormal() override;
  void Clear() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }

protected:
  ~TPlotRecDirectionGlyphRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
};

class TPlotRecDirectionGlyphRenderer5 : public TPlotRecDirectionGlyphRenderer3 {
public:
  using TPlotRecDirectionGlyphRenderer3::TPlotRecDirectionGlyphRenderer3;
  std::string ClassName() const override { return "TPlotRecDirectionGlyphRenderer5"; }

  // Without buffer objects the arrays are drawn from client memory.
  void RenderNormal() override;
  void Clear() override;
  // The arrays, then the four buffers once.
  void BuildBuffers() override;
  const glyph_mesh::TGlyphBuffers& Buffers() const { return FBuffers; }

protected:
  ~TPlotRecDirectionGlyphRenderer5() override = default;

private:
  glyph_mesh::TGlyphBuffers FBuffers;
};

}  // namespace qvx
