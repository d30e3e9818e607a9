// The renderers of single symbol records: nodes (spheres), pipe symbols
// (short closed cylinders), stress points (octahedra of a fixed size; their
// upper four faces in 2D views), point supports (octahedra), anchors (a T of
// cylinders whose crossbar lies parallel to the XY plane), fixities (cones
// whose apex touches the fixed point; in 2D views two lines for ftX and ftY,
// nothing for ftZ) and rotation fixities (a wire cube; a square in 2D views),
// with number labels in a hint box where the record asks for them; and the
// selected node, stress-point and anchor symbols as highlights pulled toward
// the viewer.
//
// One renderer takes the records of one class (exactly: a descendant gets a
// renderer of its own). Sizes are the record's relative size × the symbol
// draw factor (stress points: the factor alone), so in 2D views, where the
// factor follows the zoom, every renderer here depends on the zoom. The quick
// pass draws only anchors and point supports; picking leaves out labels,
// fixities, rotation fixities and node symbols without node.
//
// Class 1 draws in immediate mode; class 2 replays the shapes of the normal
// and the pick pass from display lists. Labels are drawn as one batch of
// texts after the shapes, never from a list: a batch places its texts in
// window pixels as the camera stands when it is drawn.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvxPoint.h"
#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecSymbol;
class TPlotRecSymbolNode;
class TPlotRecSymbolStressPoint;
class TPlotRecSymbolPointSupport;
class TPlotRecSymbolAnchor;
class TPlotRecSymbolFixation;

class TPlotRecSymbolRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecSymbolRenderer1"; }

  // A record of exactly the first one's class.
  bool AcceptPlotRec(const TPlotRec* PlotRec) const override;
  void RenderNormal() override;
  // Anchors and point supports only (with the point-support labels).
  void RenderQuick() override;
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool FirstTime) override { PickPass(FirstTime); }
  bool IsZoomDepenant() const override { return !Is3D(); }

  // The size of a symbol: its relative size × the symbol draw factor.
  double SymbolSize(const TPlotRecSymbol& ASymbol) const;

protected:
  ~TPlotRecSymbolRenderer1() override = default;

  // Each record under its own state and colour, drawn as its class asks; no labels.
  void ShapePass();
  // The labels of the held records, as one batch.
  void LabelPass(bool AQuick = false);
  // Each pickable record in its pick colour (keys count the pickable records).
  void PickPass(bool FirstTime);

  void DrawNode(const TPlotRecSymbolNode& ASymbol);
  void DrawPipeSymbol(const TPlotRecSymbolNode& ASymbol);
  void DrawStressPoint(const TPlotRecSymbolStressPoint& ASymbol);
  void DrawPointSupport(const TPlotRecSymbolPointSupport& ASymbol);
  void DrawAnchor(const TPlotRecSymbolAnchor& ASymbol);
  void DrawFixation(const TPlotRecSymbolFixation& ASymbol);
  void DrawFixityCone(const TPlotRecSymbol& ASymbol, const TQvxPointRec& ADirection);
  void DrawFixityLines(const TPlotRecSymbolFixation& ASymbol);
  void DrawRotationFixation(const TPlotRecSymbol& ASymbol);
  void DrawNodeLabel(const TPlotRecSymbolNode& ASymbol);
  void DrawPointSupportLabel(const TPlotRecSymbolPointSupport& ASymbol);
  void DrawStressPointLabel(const TPlotRecSymbolStressPoint& ASymbol);
};

class TPlotRecSymbolRenderer2 : public TPlotRecSymbolRenderer1 {
public:
  using TPlotRecSymbolRenderer1::TPlotRecSymbolRenderer1;
  std::string ClassName() const override { return "TPlotRecSymbolRenderer2"; }

  void RenderNormal() override;
  // A first pass records the list anew, so that it draws the colours registered now.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;

  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }
  std::uint32_t CallListSelect() const { return FCallListSelect.Name; }

protected:
  ~TPlotRecSymbolRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecSelectedSymbolRenderer1 : public TPlotRecSymbolRenderer1 {
public:
  using TPlotRecSymbolRenderer1::TPlotRecSymbolRenderer1;
  std::string ClassName() const override { return "TPlotRecSelectedSymbolRenderer1"; }

  // Selected stress points and nodes with their labels, selected anchors,
  // pulled toward the viewer by a polygon offset of -1 (off afterwards).
  void RenderNormal() override;
  void RenderQuick() override {}
  void RenderExport() override {}
  void RenderSelect(bool) override {}

protected:
  ~TPlotRecSelectedSymbolRenderer1() override = default;
};

}  // namespace qvx
