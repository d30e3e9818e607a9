// The renderers of stress-point collections (TPlotRecStressPointCollection):
// all stress-point symbols of a view as small solid octahedra of half
// diagonal half the symbol draw factor, each in its own colour and picked by a
// colour of its own, optionally labelled with its number. One renderer per
// collection.
//
// Class n serves hardware mode n: 1 immediate mode (in 2D views only the four
// faces around the +z tip, which seen from above show the same diamond); 2
// the mode-1 passes in display lists; 3 the record's prepared arrays as client
// arrays, one draw per octant face; 4 the mode-3 passes in display lists; 5
// the vertices and colours in buffer objects (indices stay in client memory);
// 6 mode 5 through GLSL programs, whose 2D vertex program follows the zoom.
// Export passes of modes 3 to 6 draw from the client arrays. In 2D views
// modes 1 to 5 depend on the zoom and are built again after it. A GL error
// after the array and buffer passes raises with the caller
// "DrawStressPointCollection". Labels are drawn as one batch of texts after
// the symbols, never from a display list.
#pragma once

#include <cstdint>
#include <string>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecStressPointCollection;
class TPlotRecSymbolStressPoint;

class TPlotRecStressPointCollectionRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecStressPointCollectionRenderer1"; }

  // Never: every collection gets a renderer of its own.
  bool AcceptPlotRec(const TPlotRec*) const override { return false; }
  void RenderNormal() override;
  void RenderQuick() override {}
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool FirstTime) override;
  bool IsZoomDepenant() const override { return !Is3D(); }

protected:
  ~TPlotRecStressPointCollectionRenderer1() override = default;
  TPlotRecStressPointCollection* Collection(int AIndex) const;
  // The symbol pass.
  virtual void DrawSymbols();
  // The labels of every stress point, as one batch.
  void DrawLabels();
  virtual double LabelFactor() { return SymbolDrawFactor(); }
  void DrawStressPoint(const TPlotRecSymbolStressPoint& APoint);
  void DrawStressPointLabel(const TPlotRecSymbolStressPoint& APoint, double AFactor);
  void PickPoints(bool FirstTime);
};

class TPlotRecStressPointCollectionRenderer2 : public TPlotRecStressPointCollectionRenderer1 {
public:
  using TPlotRecStressPointCollectionRenderer1::TPlotRecStressPointCollectionRenderer1;
  std::string ClassName() const override { return "TPlotRecStressPointCollectionRenderer2"; }

  void RenderNormal() override;
  // A first pass records the list anew (the pick colours registered now).
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t CallListNodes() const { return FCallListNodes.Name; }
  std::uint32_t CallListSelect() const { return FCallListSelect.Name; }

protected:
  ~TPlotRecStressPointCollectionRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNodes;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecStressPointCollectionRenderer3 : public TPlotRecStressPointCollectionRenderer1 {
public:
  using TPlotRecStressPointCollectionRenderer1::TPlotRecStressPointCollectionRenderer1;
  std::string ClassName() const override { return "TPlotRecStressPointCollectionRenderer3"; }

  void RenderSelect(bool FirstTime) override;
  void RenderExport() override;
  // Marks the records' arrays stale: the next pass prepares them at the current size.
  void Clear() override;
  void ClearSelection() override;

  bool ListPrepared() const { return FListPrepared; }

protected:
  ~TPlotRecStressPointCollectionRenderer3() override = default;
  void DrawSymbols() override;
  void PickArrays(bool FirstTime);
  void PrepareIfNeeded(TPlotRecStressPointCollection& ACollection);
  // The eight face draws of a record, from the pointers set.
  static void DrawFaces(const TPlotRecStressPointCollection& ACollection);

  bool FListPrepared = false;
  bool FPickRegistered = false;
};

class TPlotRecStressPointCollectionRenderer4 : public TPlotRecStressPointCollectionRenderer3 {
public:
  using TPlotRecStressPointCollectionRenderer3::TPlotRecStressPointCollectionRenderer3;
  std::string ClassName() const override { return "TPlotRecStressPointCollectionRenderer4"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecStressPointCollectionRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecStressPointCollectionRenderer5 : public TPlotRecStressPointCollectionRenderer3 {
public:
  using TPlotRecStressPointCollectionRenderer3::TPlotRecStressPointCollectionRenderer3;
  std::string ClassName() const override { return "TPlotRecStressPointCollectionRenderer5"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t VBOVertex() const { return FVBOVertex; }
  std::uint32_t VBOSelectColors() const { return FVBOSelectColors; }
  std::uint32_t VBOTextures() const { return FVBOTextures; }

protected:
  ~TPlotRecStressPointCollectionRenderer5() override = default;
  virtual void Setup();
  virtual void SetupSelect();
  void DrawBuffers(std::uint32_t AVertex, std::uint32_t AColours, std::uint32_t ATextures);
  void RenderBuffers();
  void RenderSelectBuffers(bool FirstTime);

  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBOColors = 0;
  // The unit offsets of the corners, made only by mode 6.
  std::uint32_t FVBOTextures = 0;
  std::uint32_t FVBOSelectVertex = 0;
  std::uint32_t FVBOSelectColors = 0;
  std::uint32_t FVBOSelectTextures = 0;
};

class TPlotRecStressPointCollectionRenderer6 : public TPlotRecStressPointCollectionRenderer5 {
public:
  using TPlotRecStressPointCollectionRenderer5::TPlotRecStressPointCollectionRenderer5;
  std::string ClassName() const override { return "TPlotRecStressPointCollectionRenderer6"; }

  // A program that fails to build raises its log and is tried again on the next pass.
  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;
  // The vertex program follows the zoom.
  bool IsZoomDepenant() const override { return false; }

  std::uint32_t NormalShaderHandle() const { return FNormalShaderHandle; }
  std::uint32_t SelectShaderHandle() const { return FSelectShaderHandle; }

protected:
  ~TPlotRecStressPointCollectionRenderer6() override = default;
  void Setup() override;
  void SetupSelect() override;
  virtual const char* VertexText() const;
  virtual const char* FragmentText(bool APicking) const;
  double LabelFactor() override;

private:
  std::uint32_t FNormalShaderHandle = 0;
  std::uint32_t FSelectShaderHandle = 0;
};

}  // namespace qvx
