// The renderers of node collections (TPlotRecNodeCollection): all node
// symbols of a view as small shaded spheres, each optionally labelled with its
// node number, each picked by a colour of its own. One renderer per
// collection.
//
// Class n serves hardware mode n: 1 a GLU sphere per node of radius half the
// symbol draw factor, all in the first node's colour; 2 the mode-1 passes in
// display lists; 3 the record's prepared sphere meshes (radius: relative size
// × half the draw factor, each node in its colour) as client arrays in one
// draw; 4 the mode-3 passes in display lists; 5 the meshes in buffer objects,
// the indices in an element buffer only where the driver reports more than
// 100000 indices per draw; where the driver has OpenGL 3.3, mode 5 instead
// keeps one sphere mesh of unit radius and draws it once per node by
// instancing (centre, radius and colour per node), so that the record holds
// no meshes and a node costs a few bytes on the card (a program that does not
// build leaves it on the meshes); that sphere has the quadric precision's
// slices and stacks, or fewer where no node spans enough pixels to show
// them (its outline stays within half a pixel); 6 mode 5 through GLSL programs, whose 2D
// vertex program follows the zoom, so that nothing is built again after one. Export
// passes of modes 2 to 5 draw the GLU spheres of mode 1. In 2D views modes 1
// to 5 depend on the zoom and are built again after it. Labels are drawn as
// one batch of texts after the spheres, never from a display list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecNodeCollection;
class TPlotRecSymbolNode;

namespace plot_rec_node_collection_renderer {
// Above this many indices per draw (as the driver reports) the indices go to an element buffer.
constexpr std::int32_t kMaxClientIndices = 100000;
}  // namespace plot_rec_node_collection_renderer

class TPlotRecNodeCollectionRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRenderer1"; }

  // Never: every collection gets a renderer of its own.
  bool AcceptPlotRec(const TPlotRec*) const override { return false; }
  void RenderNormal() override;
  void RenderQuick() override {}
  void RenderExport() override;
  void RenderSelect(bool FirstTime) override;
  bool IsZoomDepenant() const override { return !Is3D(); }

  // The prepared meshes' size (half the draw factor), slices and stacks (the quadric precision's).
  void MeshResolution(double& ASize, std::int32_t& ASlices, std::int32_t& AStacks) const;

protected:
  ~TPlotRecNodeCollectionRenderer1() override = default;

  // Held record AIndex; null for another kind of record.
  TPlotRecNodeCollection* Collection(int AIndex) const;
  // One node in immediate mode.
  virtual void DrawNode(const TPlotRecSymbolNode& ANode);
  // The symbol pass of mode 1.
  virtual void DrawSymbols();
  // The labels of every node, as one batch.
  void DrawLabels();
  void DrawNodeLabel(const TPlotRecSymbolNode& ANode, double AFactor);
  // The draw factor the labels are placed with.
  virtual double LabelFactor() { return SymbolDrawFactor(); }
  // The pick pass of mode 1.
  void PickNodes(bool FirstTime);
  // Prepares the record's meshes when it holds none.
  void PrepareIfNeeded(TPlotRecNodeCollection& ACollection) const;
};

class TPlotRecNodeCollectionRenderer2 : public TPlotRecNodeCollectionRenderer1 {
public:
  using TPlotRecNodeCollectionRenderer1::TPlotRecNodeCollectionRenderer1;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRenderer2"; }

  void RenderNormal() override;
  // A first pass records the list anew (the pick colours registered now).
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t CallListNodes() const { return FCallListNodes.Name; }
  std::uint32_t CallListSelect() const { return FCallListSelect.Name; }

protected:
  ~TPlotRecNodeCollectionRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNodes;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecNodeCollectionRenderer3 : public TPlotRecNodeCollectionRenderer1 {
public:
  using TPlotRecNodeCollectionRenderer1::TPlotRecNodeCollectionRenderer1;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRenderer3"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  // Also unprepares the records, so that their meshes are built again at the current size.
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecNodeCollectionRenderer3() override = default;
  // The prepared meshes from client arrays, one draw a record.
  void DrawArrays();
  // A record's meshes in the colours (client arrays), in one draw.
  static void DrawMeshes(const TPlotRecNodeCollection& ACollection, const std::uint8_t* AColours);
  // The pick pass from client arrays: a first pass (or one that finds the
  // record unregistered) hands the record the next colours of the list.
  void PickArrays(bool FirstTime);
  // The record's pick colours were registered since the last ClearSelection.
  bool FPickRegistered = false;
};

class TPlotRecNodeCollectionRenderer4 : public TPlotRecNodeCollectionRenderer3 {
public:
  using TPlotRecNodeCollectionRenderer3::TPlotRecNodeCollectionRenderer3;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRenderer4"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecNodeCollectionRenderer4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecNodeCollectionRenderer5 : public TPlotRecNodeCollectionRenderer3 {
public:
  using TPlotRecNodeCollectionRenderer3::TPlotRecNodeCollectionRenderer3;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRenderer5"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t VBOVertex() const { return FVBOVertex; }
  // Holds the indices only where the driver reports more than 100000 per draw.
  std::uint32_t VBOIndex() const { return FVBOIndex; }
  std::uint32_t VBOSelectColors() const { return FVBOSelectColors; }
  // The indices of the last draw came from the element buffer.
  bool IndicesInBuffer() const { return FIndicesInBuffer; }
  // The last pass drew the shared unit sphere once per node.
  bool DrawsInstanced() const { return FInstanced; }
  // The slices and stacks the shared sphere of the last instanced normal
  // pass had: those of the quadric precision, or fewer where no node can
  // span enough pixels to show them.
  std::int32_t InstancedSlices() const { return FMesh.Slices; }
  std::int32_t InstancedStacks() const { return FMesh.Stacks; }

protected:
  ~TPlotRecNodeCollectionRenderer5() override = default;
  // The normal-pass buffers, built once.
  virtual void Setup();
  // The pick-pass buffers, built once; their colours registered with them.
  void SetupSelect();
  // The record from the buffers of a pass.
  void DrawBuffers(std::uint32_t AVertex, std::uint32_t ANormal, std::uint32_t AColours, std::uint32_t AIndex);
  void RenderBuffers();
  void RenderSelectBuffers(bool FirstTime);
  // Whether the passes draw the shared sphere by instancing (OpenGL 3.3 and its entry points).
  virtual bool CanDrawInstanced() const;
  // The vertex text of the instancing program.
  virtual const char* SphereVertexText() const;

private:
  // The shared unit sphere of a pass: its triangles, and the slices and stacks it was built with (0: none yet).
  struct TUnitSphereMesh {
    std::vector<std::uint32_t> Indices;
    std::int32_t Slices = 0;
    std::int32_t Stacks = 0;
  };

  // Instancing can be drawn and its program is built; a program that does not
  // build leaves the renderer on the record's meshes from then on.
  bool InstancingReady();
  // The names of the shared sphere's positions and indices, and the per-node
  // centres and radii; colours from AColours (normal or pick), registered by the caller.
  void SetupInstanced(std::uint32_t& AMesh, std::uint32_t& AInstances, std::uint32_t& AIndex);
  void FillInstanceColours(std::uint32_t& AColours, bool APicking);
  // The shared sphere at the tessellation the nodes' size on screen needs,
  // built again (positions and, where the driver takes them, indices) when that changed.
  void FitUnitSphere(TUnitSphereMesh& AMesh, std::uint32_t AMeshBuffer, std::uint32_t AIndex) const;
  void DrawInstanced(TUnitSphereMesh& AMesh, std::uint32_t AMeshBuffer, std::uint32_t AInstances,
                     std::uint32_t AColours, std::uint32_t AIndex);

  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBONormal = 0;
  std::uint32_t FVBOColors = 0;
  std::uint32_t FVBOIndex = 0;
  std::uint32_t FVBOSelectVertex = 0;
  std::uint32_t FVBOSelectNormal = 0;
  std::uint32_t FVBOSelectIndex = 0;
  std::uint32_t FVBOSelectColors = 0;
  bool FIndicesInBuffer = false;
  bool FInstanced = false;
  bool FInstancingFailed = false;
  // The instancing program (deleted by Clear) and the shared spheres of the normal and pick passes.
  std::uint32_t FSphereProgram = 0;
  TUnitSphereMesh FMesh;
  TUnitSphereMesh FSelectMesh;
  // The box of the nodes' centres and the largest radius of a node.
  TQvxPointRec FCentreLow;
  TQvxPointRec FCentreHigh;
  double FMaxRadius = 0;
};

class TPlotRecNodeCollectionRenderer6 : public TPlotRecNodeCollectionRenderer5 {
public:
  using TPlotRecNodeCollectionRenderer5::TPlotRecNodeCollectionRenderer5;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRenderer6"; }

  // A program that fails to build raises its log and is tried again on the next pass.
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;
  // The vertex program follows the zoom.
  bool IsZoomDepenant() const override { return false; }

  std::uint32_t NormalShaderHandle() const { return FNormalShaderHandle; }
  std::uint32_t SelectShaderHandle() const { return FSelectShaderHandle; }

protected:
  ~TPlotRecNodeCollectionRenderer6() override = default;
  // The vertex text of the view (3D, or 2D with the zoom's scale) and the fragment texts.
  virtual const char* VertexText() const;
  virtual const char* FragmentText(bool APicking) const;
  // The labels stay at the nodes as the vertex program moves the spheres.
  double LabelFactor() override;
  // The programs of this mode draw the record's meshes.
  bool CanDrawInstanced() const override { return false; }

private:
  std::uint32_t FNormalShaderHandle = 0;
  std::uint32_t FSelectShaderHandle = 0;
};

}  // namespace qvx
