// The renderers of point-sprite node collections
// (TPlotRecNodeCollectionPointSprite), the flat node collections of 2D views:
// every node a square of side the symbol draw factor in the plane z = 0,
// textured with a white disc (radius 128 of 256 texels) on transparent black,
// so that it shows as a filled circle in the node's colour. Picking draws the
// same disc: a click on a square's transparent corner finds nothing.
//
// Class n serves hardware mode n: 1 immediate-mode quads; 2 the mode-1 passes
// in display lists; 3 the record's quads as client arrays in one draw; 4 the
// mode-3 passes in display lists; 5 the quads in buffer objects; 6 draws as 5
// (the discs at a constant screen size, built again after a zoom). Export
// passes draw the immediate-mode quads of mode 1. Labels, one renderer per
// record and the dependence on the zoom in 2D views are the node collections'.
// The disc textures are made before a display list is recorded, so that a
// replay only binds them.
#pragma once

#include <cstdint>
#include <string>

#include "visualization/rendering/records/PlotRecNodeCollectionRenderer.h"

namespace qvx {

class TPlotRecNodeCollectionPointSprite;

namespace plot_rec_node_collection_renderer_point_sprite {
constexpr std::int32_t kTextureSize = 256;
// The disc's texels as the textures hold them: RGBA rows from row 0, white inside, transparent black outside.
const std::uint8_t* DiscImage();
}  // namespace plot_rec_node_collection_renderer_point_sprite

class TPlotRecNodeCollectionRendererPointSprite1 : public TPlotRecNodeCollectionRenderer1 {
public:
  using TPlotRecNodeCollectionRenderer1::TPlotRecNodeCollectionRenderer1;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRendererPointSprite1"; }

  void RenderSelect(bool FirstTime) override;
  // Deletes the symbol texture.
  void Clear() override;
  // Deletes the pick texture.
  void ClearSelection() override;

  std::uint32_t SymbolTextureID() const { return FSymbolTextureID; }
  std::uint32_t SelectionMaskTextureID() const { return FSelectionMaskTextureID; }

protected:
  ~TPlotRecNodeCollectionRendererPointSprite1() override = default;
  // One node's textured square, between glBegin(GL_QUADS) and glEnd.
  void DrawNode(const TPlotRecSymbolNode& ANode) override;
  void DrawSymbols() override;
  void PickQuads(bool FirstTime);
  void CreateSymbolTexture();
  void CreateSelectionMaskTexture();
  TPlotRecNodeCollectionPointSprite* Sprites(int AIndex) const;

private:
  std::uint32_t FSymbolTextureID = 0;
  std::uint32_t FSelectionMaskTextureID = 0;
};

class TPlotRecNodeCollectionRendererPointSprite2 : public TPlotRecNodeCollectionRendererPointSprite1 {
public:
  using TPlotRecNodeCollectionRendererPointSprite1::TPlotRecNodeCollectionRendererPointSprite1;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRendererPointSprite2"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecNodeCollectionRendererPointSprite2() override = default;

private:
  record_gl::TCompiledList FCallListNodes;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecNodeCollectionRendererPointSprite3 : public TPlotRecNodeCollectionRendererPointSprite1 {
public:
  using TPlotRecNodeCollectionRendererPointSprite1::TPlotRecNodeCollectionRendererPointSprite1;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRendererPointSprite3"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  // Also unprepares the records.
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecNodeCollectionRendererPointSprite3() override = default;
  void DrawArrays();
  void PickArrays(bool FirstTime);
  bool FPickRegistered = false;
};

class TPlotRecNodeCollectionRendererPointSprite4 : public TPlotRecNodeCollectionRendererPointSprite3 {
public:
  using TPlotRecNodeCollectionRendererPointSprite3::TPlotRecNodeCollectionRendererPointSprite3;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRendererPointSprite4"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

protected:
  ~TPlotRecNodeCollectionRendererPointSprite4() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecNodeCollectionRendererPointSprite5 : public TPlotRecNodeCollectionRendererPointSprite3 {
public:
  using TPlotRecNodeCollectionRendererPointSprite3::TPlotRecNodeCollectionRendererPointSprite3;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRendererPointSprite5"; }

  void RenderNormal() override;
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t VBOVertex() const { return FVBOVertex; }
  std::uint32_t VBOSelectColors() const { return FVBOSelectColors; }

protected:
  ~TPlotRecNodeCollectionRendererPointSprite5() override = default;
  virtual void Setup();
  void SetupSelect();
  void DrawBuffers(std::uint32_t AVertex, std::uint32_t ATexCoord, std::uint32_t AColours);

private:
  std::uint32_t FVBOVertex = 0;
  std::uint32_t FVBOTexCoord = 0;
  std::uint32_t FVBOColors = 0;
  std::uint32_t FVBOSelectVertex = 0;
  std::uint32_t FVBOSelectTexCoord = 0;
  std::uint32_t FVBOSelectColors = 0;
};

// Draws as mode 5: the programs of the node collections would ignore the disc
// texture and light each square with one normal, so every mode shows the same discs.
class TPlotRecNodeCollectionRendererPointSprite6 : public TPlotRecNodeCollectionRendererPointSprite5 {
public:
  using TPlotRecNodeCollectionRendererPointSprite5::TPlotRecNodeCollectionRendererPointSprite5;
  std::string ClassName() const override { return "TPlotRecNodeCollectionRendererPointSprite6"; }

protected:
  ~TPlotRecNodeCollectionRendererPointSprite6() override = default;
};

}  // namespace qvx
