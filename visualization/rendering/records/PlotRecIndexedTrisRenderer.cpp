#include "visualization/rendering/records/PlotRecIndexedTrisRenderer.h"

#include <GL/gl.h>

#include "model/datamodel/ElementSides.h"
#include "visualization/core/PlotRecIndexedTris.h"
#include "visualization/rendering/GLEntryPoints.h"
#include "visualization/rendering/OpenGLRuntimeSettings.h"
#include "visualization/rendering/Renderer.h"
#include "visualization/rendering/records/PlotRecTrisRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

namespace plot_rec_indexed_tris_renderer {

using namespace record_gl;

constexpr const char* kCaller = "DrawTriArea";

bool IsPhreatic(const TPlotRecIndexedTris& ARecord) {
  if (ARecord.Count() == 0) return false;
  const T3DElemSide* side = ARecord.GetElementSide(0);
  return side != nullptr && side->Side() == T3DElemSide::PhreaticSide;
}

void SendNormal(const TPlotRecIndexedTris& ARecord) {
  const TQvxPointRec& n = ARecord.Normal();
  glNormal3f(static_cast<float>(n.X), static_cast<float>(n.Y), static_cast<float>(n.Z));
}

// Culling off and two-sided lighting on for a two-sided record, for a scope.
class TTwoSided {
public:
  TTwoSided(TOpenGLRuntimeSettings& ASettings, const TPlotRecIndexedTris& ARecord, bool ALighting)
      : FSettings(ASettings), FOn(ARecord.IsTwoSided()), FLighting(ALighting) {
    if (!FOn) return;
    FSettings.SetCull(false);
    if (FLighting) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  }
  ~TTwoSided() {
    if (!FOn) return;
    FSettings.SetCull(true);
    if (FLighting) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
  }
  TTwoSided(const TTwoSided&) = delete;
  TTwoSided& operator=(const TTwoSided&) = delete;

private:
  TOpenGLRuntimeSettings& FSettings;
  bool FOn;
  bool FLighting;
};

}  // namespace plot_rec_indexed_tris_renderer

namespace pitr = plot_rec_indexed_tris_renderer;
using namespace record_gl;

TPlotRecIndexedTris* TPlotRecIndexedTrisRenderer1::Tris() const {
  if (PlotRecList().Count() == 0) return nullptr;
  return dynamic_cast<TPlotRecIndexedTris*>(PlotRecList()[0]);
}

void TPlotRecIndexedTrisRenderer1::RenderQuick() {
  const TPlotRecIndexedTris* record = Tris();
  if (record != nullptr && record->Count() > 0 && !pitr::IsPhreatic(*record)) RenderNormal();
}

void TPlotRecIndexedTrisRenderer1::RenderNormal() {
  if (TPlotRecIndexedTris* record = Tris()) DrawTris(*record);
}

void TPlotRecIndexedTrisRenderer1::DrawTris(TPlotRecIndexedTris& ARecord) {
  if (ARecord.Count() == 0) return;
  {
    TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
    const pitr::TTwoSided twoSided(state, ARecord, true);
    ApplyPlotRecState(&ARecord);
    const bool phreatic = pitr::IsPhreatic(ARecord);
    glDepthFunc(phreatic ? GL_LEQUAL : GL_LESS);
    pitr::SendNormal(ARecord);
    if (FColours.empty())
      ARecord.FillVertexColours(FColours,
                                ARecord.GetIsTransparent() ? TPlotRecIndexedTris::kTransparentAlpha : kOpaqueAlpha);
    {
      const TClientArraysDisabler disabler;
      const TArrayBufferUnbinder unbinder;
      glEnableClientState(GL_VERTEX_ARRAY);
      glEnableClientState(GL_COLOR_ARRAY);
      glVertexPointer(3, GL_FLOAT, 0, ARecord.GetVertexPointer());
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, FColours.data());
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(ARecord.Count()) * kCornersPerTriangle, GL_UNSIGNED_INT,
                     ARecord.GetIndexPointer());
    }
    if (phreatic) glDepthFunc(GL_LESS);
  }
  CheckGLError(pitr::kCaller);
}

void TPlotRecIndexedTrisRenderer1::RenderSelect(bool FirstTime) {
  TPlotRecIndexedTris* record = Tris();
  // The phreatic surface cannot be picked.
  if (record == nullptr || record->Count() == 0 || pitr::IsPhreatic(*record)) return;
  {
    TOpenGLRuntimeSettings& state = OpenGLRuntimeSettings();
    const pitr::TTwoSided twoSided(state, *record, false);
    pitr::SendNormal(*record);
    SetPickColor(FirstTime, record, 0);
    const TColor base = ColorPlotRecRefList().CurrentColor();
    if (FPickCorners.empty()) record->FillCorners(FPickCorners);
    if (FPickColours.empty() || FPickBase != base) {
      FillPickColours(FPickColours, base, record->Count());
      // Triangles without side are drawn in no colour at all: left out.
      if (PicksSidedOnly())
        for (std::int32_t i = 0; i < record->Count(); ++i)
          if (!record->HasElementSide(i))
            for (std::size_t k = 0; k < kColourBytesPerTriangle; ++k)
              FPickColours[static_cast<std::size_t>(i) * kColourBytesPerTriangle + k] = 0;
      FPickBase = base;
    }
    const TClientArraysDisabler disabler;
    const TArrayBufferUnbinder unbinder;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, FPickCorners.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, FPickColours.data());
    if (!PicksSidedOnly()) {
      glDrawArrays(GL_TRIANGLES, 0, record->Count() * kCornersPerTriangle);
    } else {
      for (std::int32_t i = 0; i < record->Count(); ++i)
        if (record->HasElementSide(i)) glDrawArrays(GL_TRIANGLES, i * kCornersPerTriangle, kCornersPerTriangle);
    }
  }
  CheckGLError(pitr::kCaller);
}

void TPlotRecIndexedTrisRenderer1::Clear() {
  TPlotRecOpenGlRenderer::Clear();
  FColours.clear();
  FColours.shrink_to_fit();
}

void TPlotRecIndexedTrisRenderer1::ClearSelection() {
  TPlotRecOpenGlRenderer::ClearSelection();
  FPickCorners.clear();
  FPickCorners.shrink_to_fit();
  FPickColours.clear();
  FPickColours.shrink_to_fit();
}

// --- mode 6 ---------------------------------------------------------------------------------

void TPlotRecIndexedTrisRenderer6::RenderNormal() {
  TPlotRecIndexedTris* record = Tris();
  if (record == nullptr) return;
  const T3DElemSide* side = record->Count() > 0 ? record->GetElementSide(0) : nullptr;
  const TGLEntryPoints& gl = GLEntryPoints();
  if (side == nullptr || side->SoilElem() == nullptr || !gl.HasShaders() || !plot_rec_tris_renderer::HasUniforms(gl)) {
    DrawTris(*record);
    return;
  }
  // A program that fails to build leaves the handle 0: the next pass tries again.
  if (FShaderHandle == 0)
    FShaderHandle =
        CreateShaderProgram(plot_rec_tris_renderer::NoiseVertexShader(), plot_rec_tris_renderer::NoiseFragmentShader());
  const TProgramInUse program(FShaderHandle);
  plot_rec_tris_renderer::SetNoiseUniforms(gl, FShaderHandle, Renderer().PlotWorld());
  DrawTris(*record);
}

void TPlotRecIndexedTrisRenderer6::Clear() {
  TPlotRecIndexedTrisRenderer3::Clear();
  DeleteProgram(FShaderHandle);
}

}  // namespace qvx
