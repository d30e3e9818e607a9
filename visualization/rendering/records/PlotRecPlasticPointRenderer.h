// The renderers of plastic-point symbols: markers at stress points in a
// plastic state, one shape per kind (plastic points: squares, cubes in 3D;
// hardening: triangles tip up, tetrahedra tip +z; cap: triangles tip down,
// tetrahedra tip −z, also for liquefaction; cap hardening: diamonds,
// octahedra). Many thousands of records are drawn by instancing: one small
// mesh of the shape, one translation per symbol and one draw per colour, by
// GLSL 3.30 programs with explicit attribute locations. A driver below
// OpenGL 3.3 gets nothing drawn.
//
// All symbols of a renderer take the size of its first record (relative size
// × the symbol draw factor). In 2D views a bright first colour (red, green
// and blue above 500 together) adds each symbol's outline in its colour; the
// renderers depend on the zoom there. Everything but the three programs is
// built for a pass and released at its end; the programs are deleted by
// Clear (and so when the renderer goes). Picking gives every symbol a colour
// of its own, except while the camera is being moved. The normal pass draws
// ten symbols an instance where a colour has that many (software renderers
// pay for every instance), the same sums in the same order, so the picture
// is the one of a symbol an instance.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/QvxPoint.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"

namespace qvx {

// A mesh vertex: position and normal (24 bytes).
struct TVertexData {
  float Position[3];
  float Normal[3];
  static TVertexData Create(const TQvxPointRec& AP, const TQvxPointRec& ANormal);
};

class TPlotRecPlasticPointRenderer : public TPlotRecOpenGlRenderer {
public:
  explicit TPlotRecPlasticPointRenderer(TRenderer& ARenderer) : TPlotRecOpenGlRenderer(ARenderer) {}
  std::string ClassName() const override { return "TPlotRecPlasticPointRenderer"; }

  // A record of exactly the first one's class.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;
  void RenderExport() override { RenderNormal(); }
  void RenderQuick() override {}
  // Nothing while the camera is being moved.
  void RenderSelect(bool FirstTime) override;
  // Deletes the programs.
  void Clear() override;
  bool IsZoomDepenant() const override { return !Is3D(); }

  // A colour whose red, green and blue add up to more than 500.
  static bool IsBrightColor(TColor AColor);
  // The mesh of the last pass (three vertices a triangle) and its 2D outline (two vertices a segment, 3 floats each).
  const std::vector<TVertexData>& VertexDataList() const { return FVertexDataList; }
  const std::vector<float>& ContourVertices() const { return FContourVertices; }
  // The colour groups of the last pass, in the order they were drawn.
  const std::vector<TColor>& ColorGroups() const { return FColorOrder; }
  std::uint32_t TriangleShaderHandle() const { return FTriangleShaderHandle; }
  std::uint32_t TriangleSelectionShaderHandle() const { return FTriangleSelectionShaderHandle; }
  std::uint32_t ContourShaderHandle() const { return FContourShaderHandle; }
  // The program of the normal pass's batches (0 until a colour had a batch's worth of symbols).
  std::uint32_t BatchShaderHandle() const { return FBatchShaderHandle; }
  // The last pass found OpenGL 3.3 (false before the first pass).
  bool IsOpenGLVersionOK() const { return FIsOpenGLVersionOK; }

  // The texts of the three programs.
  static const char* TriangleVertexText();
  static const char* TriangleFragmentText();
  static const char* PickVertexText();
  static const char* PickFragmentText();
  static const char* ContourVertexText();
  static const char* ContourFragmentText();

protected:
  ~TPlotRecPlasticPointRenderer() override;

  // The mesh of the symbol of size ASize around the origin, and in 2D its outline when asked.
  virtual void Build3DSymbol(double ASize);
  virtual void Build2DSymbol(double ASize, bool AWithOutline);
  void AddTriangle(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C);
  void AddQuad(const TQvxPointRec& P1, const TQvxPointRec& P2, const TQvxPointRec& P3, const TQvxPointRec& P4);
  // The segments around the corners, in their order and back to the first.
  void AddOutline(std::initializer_list<TQvxPointRec> ACorners);
  // Builds a program whose handle is 0 (a test may give other texts).
  virtual std::uint32_t BuildProgram(const char* AVertex, const char* AFragment);

private:
  struct TColorGroup {
    std::vector<float> Translations;
    std::vector<float> PickColors;
  };
  void DrawInstanced();
  bool CheckOpenGLVersion();
  void UploadSymbolBuffers();
  // Whether the driver has the attributes of batched draws (asked once).
  bool CanBatch();
  // The mesh of the batched draws, in the normal pass when a colour has a batch's worth of symbols.
  void UploadBatchBuffer();
  // Draws the first whole batches of the group's symbols and answers how many
  // symbols that drew (0 without the batch mesh), the symbol's mesh and the
  // translations of the rest then set up for the draw one an instance.
  std::int32_t DrawBatches(std::int32_t ASymbols, TColor AColor);
  void UploadInstanceBuffers(const TColorGroup& AGroup);
  void DrawTriangles(const TColorGroup& AGroup, TColor AColor);
  void DrawContours(const TColorGroup& AGroup, TColor AColor);
  void DeleteInstanceBuffers();
  void DeleteSymbolBuffers();
  void ApplyFirstRecordState();
  void SetMVP(std::uint32_t AProgram);
  void SetLightDir(std::uint32_t AProgram);
  void SetSymbolColor(std::uint32_t AProgram, TColor AColor);

  bool FDrawSelection = false;
  bool FIsFirstTimeSelected = false;
  std::vector<TVertexData> FVertexDataList;
  std::vector<float> FContourVertices;
  bool FIsFirstTime = true;
  bool FIsOpenGLVersionOK = false;
  // The positions (and pick colours) of the symbols of each colour, in the order the colours first came.
  std::unordered_map<TColor, std::size_t> FGroupIndex;
  std::vector<TColor> FColorOrder;
  std::vector<TColorGroup> FGroups;
  std::uint32_t FTriangleShaderHandle = 0;
  std::uint32_t FTriangleSelectionShaderHandle = 0;
  std::uint32_t FContourShaderHandle = 0;
  std::uint32_t FVertexBufferId = 0;
  std::uint32_t FTranslationBufferId = 0;
  std::uint32_t FContourBufferId = 0;
  std::uint32_t FPickColorBufferId = 0;
  std::uint32_t FBatchShaderHandle = 0;
  std::uint32_t FBatchBufferId = 0;
  std::int32_t FMaxAttributes = -1;
};

class TPlotRecHardeningRenderer : public TPlotRecPlasticPointRenderer {
public:
  using TPlotRecPlasticPointRenderer::TPlotRecPlasticPointRenderer;
  std::string ClassName() const override { return "TPlotRecHardeningRenderer"; }

protected:
  ~TPlotRecHardeningRenderer() override = default;
  void Build3DSymbol(double ASize) override;
  void Build2DSymbol(double ASize, bool AWithOutline) override;
};

class TPlotRecCapRenderer : public TPlotRecPlasticPointRenderer {
public:
  using TPlotRecPlasticPointRenderer::TPlotRecPlasticPointRenderer;
  std::string ClassName() const override { return "TPlotRecCapRenderer"; }

protected:
  ~TPlotRecCapRenderer() override = default;
  void Build3DSymbol(double ASize) override;
  void Build2DSymbol(double ASize, bool AWithOutline) override;
};

class TPlotRecCapHardeningRenderer : public TPlotRecPlasticPointRenderer {
public:
  using TPlotRecPlasticPointRenderer::TPlotRecPlasticPointRenderer;
  std::string ClassName() const override { return "TPlotRecCapHardeningRenderer"; }

protected:
  ~TPlotRecCapHardeningRenderer() override = default;
  void Build3DSymbol(double ASize) override;
  void Build2DSymbol(double ASize, bool AWithOutline) override;
};

}  // namespace qvx
