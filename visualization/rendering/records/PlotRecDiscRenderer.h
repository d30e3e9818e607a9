// The renderers of disks (TPlotRecDisk), circles that stand for model objects
// and can be picked, and of selected disks (TPlotRecDiskSelected), drawn as a
// highlight. In 3D views a disk is a short closed cylinder between the
// record's start and end point, of radius radius × 0.5 × the symbol draw
// factor; class 1 draws it in immediate mode, class 2 (modes 2 to 6) replays
// the normal and the pick pass from display lists. In 2D views a disk is a
// circle of line segments around its centre in the plane of the centre: a
// symbol disk of radius × the draw factor in 20 segments, any other of its own
// radius in 20 (or, exporting, 50) segments times the whole number nearest to
// 1 / draw factor, so that the segments keep their length on screen when the
// user zooms (a factor of 2 or more draws nothing; a count beyond 32 bits
// raises ERangeError). Every disk gets a renderer of its own. Selected disks
// are drawn only in normal passes, pulled toward the viewer by a polygon
// offset of -1, and are never picked.
#pragma once

#include <cstdint>
#include <string>

#include "visualization/rendering/PlotRecOpenGlRenderer.h"
#include "visualization/rendering/records/RecordGL.h"

namespace qvx {

class TPlotRecDisk;

class TPlotRecDiskRenderer1 : public TPlotRecOpenGlRenderer {
public:
  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecDiskRenderer1"; }

  void RenderNormal() override { CylinderPass(); }
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { RenderNormal(); }
  void RenderSelect(bool FirstTime) override { CylinderPickPass(FirstTime); }
  bool IsZoomDepenant() const override { return !Is3D(); }

protected:
  ~TPlotRecDiskRenderer1() override = default;
  const TPlotRecDisk* Disk(int Index) const;
  void DrawDiskCylinder(const TPlotRecDisk& ADisk);
  void CylinderPass();
  void CylinderPickPass(bool FirstTime);
};

class TPlotRecDiskRenderer2 : public TPlotRecDiskRenderer1 {
public:
  using TPlotRecDiskRenderer1::TPlotRecDiskRenderer1;
  std::string ClassName() const override { return "TPlotRecDiskRenderer2"; }

  void RenderNormal() override;
  // A first pass records the list anew, so that it draws the colours registered now.
  void RenderSelect(bool FirstTime) override;
  void Clear() override;
  void ClearSelection() override;
  std::uint32_t CallListNormal() const { return FCallListNormal.Name; }
  std::uint32_t CallListSelect() const { return FCallListSelect.Name; }

protected:
  ~TPlotRecDiskRenderer2() override = default;

private:
  record_gl::TCompiledList FCallListNormal;
  record_gl::TCompiledList FCallListSelect;
};

class TPlotRecSelectedDiskRenderer1 : public TPlotRecDiskRenderer1 {
public:
  using TPlotRecDiskRenderer1::TPlotRecDiskRenderer1;
  std::string ClassName() const override { return "TPlotRecSelectedDiskRenderer1"; }

  // The cylinders with a polygon offset of -1; the offset is off afterwards.
  void RenderNormal() override;
  void RenderQuick() override {}
  void RenderExport() override {}
  void RenderSelect(bool) override {}

protected:
  ~TPlotRecSelectedDiskRenderer1() override = default;
};

class TPlotRecDiskRenderer12D : public TPlotRecOpenGlRenderer {
public:
  static constexpr std::int32_t kSegments = 20;
  static constexpr std::int32_t kExportSegments = 50;

  using TPlotRecOpenGlRenderer::TPlotRecOpenGlRenderer;
  std::string ClassName() const override { return "TPlotRecDiskRenderer12D"; }

  void RenderNormal() override { OutlinePass(kSegments); }
  void RenderQuick() override { RenderNormal(); }
  void RenderExport() override { OutlinePass(kExportSegments); }
  void RenderSelect(bool FirstTime) override;
  bool IsZoomDepenant() const override { return !Is3D(); }

  // The circle of one record from its top, clockwise, one segment after the other.
  void DrawDiskOutline(const TPlotRecDisk& ADisk, std::int32_t ASegments);
  // The segments the circle of a record gets for ASegments (ERangeError beyond 32 bits).
  std::int32_t OutlineSegments(const TPlotRecDisk& ADisk, std::int32_t ASegments) const;

protected:
  ~TPlotRecDiskRenderer12D() override = default;
  const TPlotRecDisk* Disk(int Index) const;
  void OutlinePass(std::int32_t ASegments);
};

class TPlotRecSelectedDiskRenderer12D : public TPlotRecDiskRenderer12D {
public:
  using TPlotRecDiskRenderer12D::TPlotRecDiskRenderer12D;
  std::string ClassName() const override { return "TPlotRecSelectedDiskRenderer12D"; }

  // The outlines with a polygon offset of -1 (where the view has one); the offset is off afterwards.
  void RenderNormal() override;
  void RenderQuick() override {}
  void RenderExport() override {}
  void RenderSelect(bool) override {}

protected:
  ~TPlotRecSelectedDiskRenderer12D() override = default;
};

}  // namespace qvx
