// The renderers of triangle texts (TPlotRecTriText): the element, cluster,
// material, chain or side number of a face written flat onto the triangle,
// inside its inscribed circle (FaceLabels.h tells the layout). A triangle
// without inscribed circle gets no label. Class 1 serves hardware mode 1
// (immediate mode), 2 mode 2 (its pass in a display list), 3 mode 3 (client
// arrays, one draw), 4 mode 4 (the mode-3 pass in a display list), 5 modes 5
// and 6 (the arrays in buffer objects). One renderer takes every triangle
// text of a run; it is not zoom dependent.
#pragma once

#include <string>

#include "visualization/rendering/records/FaceLabels.h"

namespace qvx {

class TPlotRecTriTextRenderer1 : public TFaceLabelRenderer {
public:
  using TFaceLabelRenderer::TFaceLabelRenderer;
  std::string ClassName() const override { return "TPlotRecTriTextRenderer1"; }

protected:
  ~TPlotRecTriTextRenderer1() override = default;
  bool IsLabelRecord(const TPlotRec* ARecord) const override;
  // P1, P2, P3; the back P3, P2, P1.
  bool LabelPlace(const TPlotRecTriangle& ARecord, bool ABack, face_labels::TLabelPlace& APlace) const override;
};

class TPlotRecTriTextRenderer2 : public face_labels::TListPass<TPlotRecTriTextRenderer1> {
public:
  using TListPass::TListPass;
  std::string ClassName() const override { return "TPlotRecTriTextRenderer2"; }

protected:
  ~TPlotRecTriTextRenderer2() override = default;
};

class TPlotRecTriTextRenderer3 : public face_labels::TArrayPass<TPlotRecTriTextRenderer1> {
public:
  using TArrayPass::TArrayPass;
  std::string ClassName() const override { return "TPlotRecTriTextRenderer3"; }

protected:
  ~TPlotRecTriTextRenderer3() override = default;
};

class TPlotRecTriTextRenderer4 : public face_labels::TListPass<TPlotRecTriTextRenderer3> {
public:
  using TListPass::TListPass;
  std::string ClassName() const override { return "TPlotRecTriTextRenderer4"; }

protected:
  ~TPlotRecTriTextRenderer4() override = default;
};

class TPlotRecTriTextRenderer5 : public face_labels::TBufferPass<TPlotRecTriTextRenderer3> {
public:
  using TBufferPass::TBufferPass;
  std::string ClassName() const override { return "TPlotRecTriTextRenderer5"; }

protected:
  ~TPlotRecTriTextRenderer5() override = default;
};

}  // namespace qvx
