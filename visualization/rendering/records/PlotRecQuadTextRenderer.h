// The renderers of quadrilateral texts (TPlotRecQuadText), the twins of the
// triangle-text renderers: the label sits at the crossing of the face's
// bimedians and is sized by the smaller of two distances from it, so that it
// stays inside the narrow side of a long face (FaceLabels.h tells the
// layout). A face whose bimedians do not cross gets no label. Classes 1 to 5
// serve the hardware modes as the triangle family's do.
#pragma once

#include <string>

#include "visualization/rendering/records/FaceLabels.h"

namespace qvx {

class TPlotRecQuadTextRenderer1 : public TFaceLabelRenderer {
public:
  using TFaceLabelRenderer::TFaceLabelRenderer;
  std::string ClassName() const override { return "TPlotRecQuadTextRenderer1"; }

protected:
  ~TPlotRecQuadTextRenderer1() override = default;
  bool IsLabelRecord(const TPlotRec* ARecord) const override;
  // P1, P2, P3, P4; the back P4, P3, P2, P1.
  bool LabelPlace(const TPlotRecTriangle& ARecord, bool ABack, face_labels::TLabelPlace& APlace) const override;
};

class TPlotRecQuadTextRenderer2 : public face_labels::TListPass<TPlotRecQuadTextRenderer1> {
public:
  using TListPass::TListPass;
  std::string ClassName() const override { return "TPlotRecQuadTextRenderer2"; }

protected:
  ~TPlotRecQuadTextRenderer2() override = default;
};

class TPlotRecQuadTextRenderer3 : public face_labels::TArrayPass<TPlotRecQuadTextRenderer1> {
public:
  using TArrayPass::TArrayPass;
  std::string ClassName() const override { return "TPlotRecQuadTextRenderer3"; }

protected:
  ~TPlotRecQuadTextRenderer3() override = default;
};

class TPlotRecQuadTextRenderer4 : public face_labels::TListPass<TPlotRecQuadTextRenderer3> {
public:
  using TListPass::TListPass;
  std::string ClassName() const override { return "TPlotRecQuadTextRenderer4"; }

protected:
  ~TPlotRecQuadTextRenderer4() override = default;
};

class TPlotRecQuadTextRenderer5 : public face_labels::TBufferPass<TPlotRecQuadTextRenderer3> {
public:
  using TBufferPass::TBufferPass;
  std::string ClassName() const override { return "TPlotRecQuadTextRenderer5"; }

protected:
  ~TPlotRecQuadTextRenderer5() override = default;
};

}  // namespace qvx
