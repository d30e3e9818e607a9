// The renderers of pipes (TPlotRecPipe): beams, anchors and other line-like
// structures drawn as tubes of radius 0.1 × line width × the symbol draw
// factor, with domed ends in 3D views and flat ones in 2D views; selected
// pipes (TPlotRecPipeSelected) as a highlight; and the borders of soft
// clusters (TPlotRecSoftClusterPipe), drawn only where one of the two faces
// that meet there turns toward the viewer and the other away.
//
// Classes 1 to 5 serve hardware modes 1 to 5 (mode 6 uses class 5): 1 a GLU
// cylinder with caps per pipe; 2 the mode-1 passes in display lists; 3 a
// tessellation of its own (12 N vertices a pipe for a precision of N: 6 N for
// the side, 3 N for each cap) drawn for a run of one colour in one call from
// client arrays; 4 the mode-3 passes in display lists; 5 the mode-3 arrays in
// buffer objects; export passes of modes 3 to 5 draw GLU cylinders. Since the
// radius follows the zoom in 2D views, every renderer here depends on the
// zoom there. In picking, modes 1 and 2 leave out pipes without element side;
// the arrays leave out the whole run when its first pipe has no side type,
// and otherwise give every pipe a pick colour. Selected pipes and soft-cluster
// borders are never picked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecPipe;

namespace plot_rec_pipe_renderer {
// Floats a pipe takes in the vertex (or normal) array per segment around it.
constexpr std::size_t kFloatsPerCircleSegment = 36;
// Cap kinds: flat disks, and domes (0.2 of the radius high).
constexpr std::uint8_t kFlatCaps = 1;
constexpr std::uint8_t kDomedCaps = 2;

// The tube from AP1 to AP2 with ASegments segments around it and its caps as
// triangles: 36 × ASegments floats of positions into AVectors and of normals
// into ANormals. Ends closer than 1e-5 (or not numbers) write nothing.
void TessellatePipe(float* AVectors, float* ANormals, std::int32_t ASegments, const TQvxPointRec& AP1,
                    const TQvxPointRec& AP2, double ARadius, std::uint8_t ACapKind);
}  // namespace plot_rec_pipe_renderer

class TPlotRecPipeRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecPipeRenderer1"; }

  // A pipe of the first one's side type.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override { CylinderPass(); }
  void RenderQuick() override { CylinderPass(); }
  void RenderExport() override { CylinderPass(); }
  void RenderSelect(bool FirstTime) override;
  // In 2D views, where the radius follows the zoom.
  bool IsZoomDepenant() const override { return !Is3D(); }

  // 0.1 × the record's line width × the symbol draw factor.
  double PipeRadius(const TPlotRec& APipe) const;
  // Domed ends in 3D views, flat ones in 2D views.
  std::uint8_t CapKind() const;

protected:
  ~TPlotRecPipeRenderer1() override = default;
  TPlotRecPipe* Pipe(int Index) const;
  // Every held pipe as a GLU cylinder in its colour, under its own state, with the view's caps or the given ones.
  void CylinderPass();
  void CylinderPass(std::uint8_t ACapKind);
  // One pipe as a cylinder; nothing for ends that are not numbers.
  void DrawPipe(const TPlotRecPipe& APipe, std::uint8_t ACapKind);
};

class TPlotRecPipeRenderer2 : public TPlotRecPipeRenderer1 {
public:
  using TPlotRecPipeRenderer1::TPlotRecPipeRenderer1;
  std::string ClassName() const override { return "TPlotRecPipeRenderer2"; }

  void RenderNormal() override;
  void RenderQuick() override;
  // A first pass records the list anew, so that it draws the colours registered now.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }
  std::uint32_t CallListQuick() const { return FCallListQuick.Name; }
  std::uint32_t CallListSelect() const { return FCallListSelect.Name; }

protected:
  ~TPlotRecPipeRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
  record_gl::TCompiledList FCallListQuick;
};

class TPlotRecPipeRenderer3 : public TPlotRecPipeRenderer1 {
public:
  using TPlotRecPipeRenderer1::TPlotRecPipeRenderer1;
  std::string ClassName() const override { return "TPlotRecPipeRenderer3"; }

  // A pipe of the first one's side type and colour.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { CylinderPass(); }
  // A first pass registers the pipes' colours anew.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  const std::vector<float>& Vectors() const { return FVectors; }
  const std::vector<float>& Normals() const { return FNormals; }
  const std::vector<std::uint8_t>& SelectColors() const { return FSelectColors; }
  // The segments around a pipe, as the arrays were built.
  std::int32_t CircleSize() const { return FCircleSize; }
  std::int32_t Count() const { return FCount; }
  // The vertices one draw sends: 12 × segments × pipes.
  std::int32_t VertexCount() const;

protected:
  ~TPlotRecPipeRenderer3() override = default;
  void BuildArrays();
  virtual void BuildSelectArrays();
  // The built run in one draw (its buffers when the names are not 0); the
  // first pipe's state applied when asked.
  void DrawRun(std::uint32_t AVertexBuffer, std::uint32_t ANormalBuffer);
  // The pick pass; the buffers (0: client memory) are read once BuildSelectArrays made them.
  void PickRun(bool FirstTime, bool AApplyState, const std::uint32_t& AVertexBuffer,
               const std::uint32_t& AColourBuffer);

  std::vector<float> FVectors;
  std::vector<float> FNormals;
  std::vector<std::uint8_t> FSelectColors;
  std::int32_t FCircleSize = 0;
  std::int32_t FCount = 0;
};

class TPlotRecPipeRenderer4 : public TPlotRecPipeRenderer3 {
public:
  using TPlotRecPipeRenderer3::TPlotRecPipeRenderer3;
  std::string ClassName() const override { return "TPlotRecPipeRenderer4"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecPipeRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecPipeRenderer5 : public TPlotRecPipeRenderer3 {
public:
  using TPlotRecPipeRenderer3::TPlotRecPipeRenderer3;
  std::string ClassName() const override { return "TPlotRecPipeRenderer5"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t VBOVertex() const { return FVBOVertex; }
  std::uint32_t VBOSelectColors() const { return FVBOSelectColors; }

protected:
  ~TPlotRecPipeRenderer5() override = default;
  void BuildBuffers();
  void BuildSelectArrays() override;

private:
  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBONormal = 0;
  std::uint32_t FVBOSelectVertex = 0;
  std::uint32_t FVBOSelectNormal = 0;
  std::uint32_t FVBOSelectColors = 0;
};

class TPlotRecSelectedPipeRenderer1 : public TPlotRecPipeRenderer1 {
public:
  using TPlotRecPipeRenderer1::TPlotRecPipeRenderer1;
  std::string ClassName() const override { return "TPlotRecSelectedPipeRenderer1"; }

  // Any selected pipe.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  // Domed cylinders pulled toward the viewer by a polygon offset of -1; the offset is off afterwards.
  void RenderNormal() override;
  void RenderQuick() override {}
  void RenderExport() override {}
  void RenderSelect(bool) override {}

protected:
  ~TPlotRecSelectedPipeRenderer1() override = default;
};

class TPlotRecSoftClusterPipeRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecSoftClusterPipeRenderer1"; }

  // A soft-cluster border of the first one's side type.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  // The borders on the silhouette, as the camera sees them now.
  void RenderNormal() override;
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { RenderNormal(); }
  bool IsZoomDepenant() const override { return !Is3D(); }

  // One face of the border turns toward AViewVector (from the model toward the eye), the other away.
  static bool OnSilhouette(const TQvxPointRec& AViewVector, const TQvxPointRec& ANormal1, const TQvxPointRec& ANormal2);

protected:
  ~TPlotRecSoftClusterPipeRenderer1() override = default;
};

}  // namespace qvx
