// The renderers of position glyphs (TPlotRecPositionGlyph): a solid box,
// sphere or super-quadric of one colour centred at a position, spanning half
// the record's size to every side.
//
// Class 1 draws each glyph in its own shape in immediate mode and class 2
// replays that pass from a display list. Classes 3 to 5 store all held
// glyphs in the shape of the first one (boxes of 24 vertices, spheres and
// super-quadrics as ring meshes) and draw them in one indexed call: from
// client arrays (3), a display list of that draw (4) or buffer objects (5, and
// mode 6); they draw opaque under whatever state they find. In 2D views the
// 2D classes draw as class 1 (2D1) or from its display list (2D2) with depth
// testing on for the pass, a box being only its square facing the viewer.
// Position glyphs are never picked and are left out of quick passes.
//
// A glyph whose position or size is not a number is left out (its slots in
// the arrays stay zero), as is a sphere or super-quadric of size 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/GlyphMeshes.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecPositionGlyph;

class TPlotRecPositionGlyphRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecPositionGlyphRenderer1"; }

  // A record of exactly the first held record's class.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override { GlyphPass(); }
  void RenderExport() override { RenderNormal(); }
  void RenderQuick() override {}
  void RenderSelect(bool) override {}
  bool IsZoomDepenant() const override { return false; }

  // The box of one record: twelve triangles, the face normals sent before each face.
  virtual void DrawBox(const TPlotRecPositionGlyph& AGlyph);
  void DrawSuperQuadric(const TPlotRecPositionGlyph& AGlyph);

protected:
  ~TPlotRecPositionGlyphRenderer1() override = default;
  const TPlotRecPositionGlyph* Glyph(int Index) const;
  // Each glyph under its own state and colour, in its own shape.
  void GlyphPass();
};

class TPlotRecPositionGlyphRenderer2 : public TPlotRecPositionGlyphRenderer1 {
public:
  using TPlotRecPositionGlyphRenderer1::TPlotRecPositionGlyphRenderer1;
  std::string ClassName() const override { return "TPlotRecPositionGlyphRenderer2"; }

  void RenderNormal() override;
  void Clear() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }

protected:
  ~TPlotRecPositionGlyphRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
};

class TPlotRecPositionGlyphRenderer3 : public TPlotRecPositionGlyphRenderer1 {
public:
  using TPlotRecPositionGlyphRenderer1::TPlotRecPositionGlyphRenderer1;
  std::string ClassName() const override { return "TPlotRecPositionGlyphRenderer3"; }

  void RenderNormal() override;
  void Clear() override;
  // The arrays of all held glyphs in the first one's shape (EIntOverflow for counts beyond 32 bits).
  virtual void BuildBuffers();

  const glyph_mesh::TGlyphArrays& Arrays() const { return FArrays; }

protected:
  ~TPlotRecPositionGlyphRenderer3() override = default;
  void BuildBoxArrays();
  void BuildSphereArrays();
  void BuildSuperQuadricArrays();
  // Every glyph as a ring mesh of the grid whose unit points and normals (rows 0 to R, C columns each) are given.
  void BuildRingArrays(std::int32_t ARows, std::int32_t AColumns, const std::vector<TQvxPointRec>& AUnitPoints,
                       const std::vector<TQvxPointRec>& AUnitNormals);

  glyph_mesh::TGlyphArrays FArrays;
};

class TPlotRecPositionGlyphRenderer4 : public TPlotRecPositionGlyphRenderer3 {
public:
  using TPlotRecPositionGlyphRenderer3::TPlotRecPositionGlyphRenderer3;
  std::string ClassName() const override { return "TPlotRecPositionGlyphRenderer4"; }

  void RenderNormal() override;
  void Clear() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }

protected:
  ~TPlotRecPositionGlyphRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
};

class TPlotRecPositionGlyphRenderer5 : public TPlotRecPositionGlyphRenderer3 {
public:
  using TPlotRecPositionGlyphRenderer3::TPlotRecPositionGlyphRenderer3;
  std::string ClassName() const override { return "TPlotRecPositionGlyphRenderer5"; }

  // Without buffer objects the arrays are drawn from client memory.
  void RenderNormal() override;
  void Clear() override;
  void BuildBuffers() override;
  const glyph_mesh::TGlyphBuffers& Buffers() const { return FBuffers; }

protected:
  ~TPlotRecPositionGlyphRenderer5() override = default;

private:
  glyph_mesh::TGlyphBuffers FBuffers;
};

class TPlotRecPositionGlyphRenderer2D1 : public TPlotRecPositionGlyphRenderer1 {
public:
  using TPlotRecPositionGlyphRenderer1::TPlotRecPositionGlyphRenderer1;
  std::string ClassName() const override { return "TPlotRecPositionGlyphRenderer2D1"; }

  // The glyph pass with depth test and depth writes on, both off afterwards.
  void RenderNormal() override { PlanePass(); }
  // The face toward the viewer only.
  void DrawBox(const TPlotRecPositionGlyph& AGlyph) override;

protected:
  ~TPlotRecPositionGlyphRenderer2D1() override = default;
  void PlanePass();
};

class TPlotRecPositionGlyphRenderer2D2 : public TPlotRecPositionGlyphRenderer2D1 {
public:
  using TPlotRecPositionGlyphRenderer2D1::TPlotRecPositionGlyphRenderer2D1;
  std::string ClassName() const override { return "TPlotRecPositionGlyphRenderer2D2"; }

  void RenderNormal() override;
  void Clear() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }

protected:
  ~TPlotRecPositionGlyphRenderer2D2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
};

}  // namespace qvx
