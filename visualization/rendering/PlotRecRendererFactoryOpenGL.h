// Which record renderer draws a plot record in a 3D OpenGL view: the class
// follows from the record's class and the hardware mode of the render
// settings (1 immediate mode, 2 display lists of mode 1, 3 client arrays, 4
// display lists of mode 3, 5 buffer objects, 6 buffer objects with shader
// programs). The table of rows is tested in order, more specific record
// classes first; a family without a class of its own for a mode folds it onto
// another. A hardware mode outside 1 to 6 is taken as the nearest of them.
//
// The families register their classes by name (RegisterPlotRecRendererClass);
// a row whose class is not registered, and a record that matches no row, get
// a null renderer, which draws nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "visualization/core/PlotRecRenderer.h"

namespace qvx {

class TRenderer;

// Makes a record renderer for the driving renderer.
using TPlotRecRendererMaker = std::function<TPlotRecRendererPtr(TRenderer& ARenderer)>;

// Registers (or, with an empty maker, removes) the maker of a record-renderer class.
void RegisterPlotRecRendererClass(const std::string& AClassName, TPlotRecRendererMaker AMaker);
// The maker registered for the class; empty when none is.
TPlotRecRendererMaker RegisteredPlotRecRendererMaker(const std::string& AClassName);

class TPlotRecRendererFactoryOpenGL : public TPlotRecRendererFactoryAbs {
public:
  // Copies the renderer's hardware mode: a later change reaches new renderers only.
  explicit TPlotRecRendererFactoryOpenGL(TRenderer& ARenderer);
  std::string ClassName() const override { return "TPlotRecRendererFactoryOpenGL"; }

  // A new renderer of the class the table names, or a TNullPlotRecRenderer.
  TPlotRecRendererPtr GetRenderer(const TPlotRec* PlotRec) override;

  // The class the table names for the record in the mode ("TNullPlotRecRenderer" when no row matches).
  static std::string RendererClassName(const TPlotRec* PlotRec, std::int32_t HardwareMode);
  // The hardware mode the table is read with: 1 to 6, the nearest for any other value.
  static std::int32_t EffectiveHardwareMode(std::int32_t AHardwareMode);

  std::int32_t HardwareSupport() const { return FHardwareSupport; }

protected:
  // A new renderer of the registered class, or a TNullPlotRecRenderer.
  TPlotRecRendererPtr MakeRenderer(const std::string& AClassName) const;

private:
  TRenderer* FRenderer;  // not owned
  std::int32_t FHardwareSupport = 0;
};

}  // namespace qvx
