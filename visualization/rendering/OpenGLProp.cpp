/*
 * Turns the record of one frame into rows of text and keeps them in a single process-wide instance
 * that may own a GUI window. Updating and showing both go through Ensure, which makes the instance
 * on demand and takes its window from the installed factory. The factory therefore has to be set
 * before the first update or show, or that instance stays without a window. The rows are kept in
 * the instance as well as handed to the window.
 */
#include "visualization/rendering/OpenGLProp.h"

#include <utility>

#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

namespace qvx {

namespace opengl_prop {

constexpr std::int32_t kKilobytesPerMegabyte = 1024;
constexpr double kSecondsPerMillisecond = 0.001;

// The drawing passes' count, or with selection objects "<sum> <drawing>/<selection>".
std::string PassCounts(std::int32_t ADrawing, std::int32_t ASelection) {
  // Without selection objects the plain count is enough. PassCounts(12, 3) gives "15 12/3".
  if (ASelection == 0) return std::to_string(ADrawing);
  // The sum is taken in 64 bits, since two large 32-bit counts could overflow: 2000000000 twice
  // gives 4000000000.
  const std::int64_t sum = std::int64_t{ADrawing} + ASelection;
  return std::to_string(sum) + " " + std::to_string(ADrawing) + "/" + std::to_string(ASelection);
}

// The point (1, 2.5, -3) becomes "1.000 / 2.500 / -3.000" where the settings use a decimal point.
std::string PointText(const TQvxPointRec& P, const TFormatSettings& ASettings) {
  return Format("%.3f / %.3f / %.3f", {P.X, P.Y, P.Z}, ASettings);
}

struct TInstance {
  std::unique_ptr<TFormOpenGLProp> Form;
  TFormOpenGLProp::TWindowFactory Factory;
};

TInstance& Process() {
  static TInstance instance;
  return instance;
}

}  // namespace opengl_prop

std::vector<TOpenGLPropRow> DisplayInfoRows(const TOpenGLDisplayInfo& AInfo, const TFormatSettings& ASettings) {
  using namespace opengl_prop;
  std::vector<TOpenGLPropRow> rows;
  // 1234 milliseconds times 0.001 shows as "1.234 s".
  rows.push_back({"Elapsed", Format("%.3f s", {AInfo.Elapsed * kSecondsPerMillisecond}, ASettings)});
  // Integer division drops the rest: 2047 kilobytes show as 1 Mb. Whole numbers have no decimal
  // separator, so ASettings is not passed.
  if (AInfo.HasMemoryInfo)
    rows.push_back({"Memory", Format("%d of %d Mb", {AInfo.FreemMemory / kKilobytesPerMegabyte,
                                                     AInfo.TotalMemory / kKilobytesPerMegabyte})});
  rows.push_back({"Areas", std::to_string(AInfo.AreaCount)});
  rows.push_back({"Lines", std::to_string(AInfo.LineCount)});
  rows.push_back({"Symbols", std::to_string(AInfo.SymbolCount)});
  rows.push_back({"Arrows", std::to_string(AInfo.ArrowCount)});
  rows.push_back({"CallLists", PassCounts(AInfo.CallListsCount, AInfo.SelectCallListsCount)});
  rows.push_back({"VBOs", PassCounts(AInfo.VBOCount, AInfo.SelectVBOCount)});
  rows.push_back({"Camera", PointText(AInfo.CameraPos, ASettings)});
  rows.push_back({"Look At", PointText(AInfo.LookAtPos, ASettings)});
  rows.push_back({"VUV", PointText(AInfo.VUV, ASettings)});
  rows.push_back({"FOV", Format("%.3f", {AInfo.FOV}, ASettings)});
  rows.push_back({"Clip", Format("%.3f / %.3f", {AInfo.ClipNear, AInfo.ClipFar}, ASettings)});
  rows.push_back({"Screen size", Format("%d / %d", {AInfo.ScreenX, AInfo.ScreenY})});
  return rows;
}

std::vector<TOpenGLPropRow> DisplayInfoRows(const TOpenGLDisplayInfo& ADisplayInfo) {
  return DisplayInfoRows(ADisplayInfo, UserFormatSettings());
}

TFormOpenGLProp::TFormOpenGLProp() {
  const TWindowFactory& factory = opengl_prop::Process().Factory;
  if (factory) FWindow = factory();
  // The answer is not needed: without a stored placement the window centres itself.
  if (FWindow) FWindow->RestoreFormPlacement(kClassName, "");
}

TFormOpenGLProp::~TFormOpenGLProp() {
  if (!FWindow) return;
  // An exception must not leave a destructor, and FreeInstance, which ends up here, is noexcept.
  try {
    FWindow->SaveFormPlacement(kClassName, "");
  } catch (...) {
    // A placement that cannot be stored is not worth an error while the program ends.
  }
}

void TFormOpenGLProp::SetWindowFactory(TWindowFactory AFactory) {
  opengl_prop::Process().Factory = std::move(AFactory);
}

TFormOpenGLProp* TFormOpenGLProp::Instance() { return opengl_prop::Process().Form.get(); }

TFormOpenGLProp& TFormOpenGLProp::Ensure() {
  std::unique_ptr<TFormOpenGLProp>& form = opengl_prop::Process().Form;
  // The constructor is private, so std::make_unique cannot reach it and new is used inside the
  // class.
  if (!form) form.reset(new TFormOpenGLProp());
  return *form;
}

void TFormOpenGLProp::FreeInstance() noexcept { opengl_prop::Process().Form.reset(); }

void TFormOpenGLProp::UpdateDisplayInfo(const TOpenGLDisplayInfo& ADisplayInfo) {
  TFormOpenGLProp& form = Ensure();
  // The rows are stored first, so that Rows() answers with them even when there is no window.
  form.FRows = DisplayInfoRows(ADisplayInfo);
  if (form.FWindow) form.FWindow->SetRows(form.FRows);
}

void TFormOpenGLProp::ShowDisplayInfo() {
  TFormOpenGLProp& form = Ensure();
  if (form.FWindow) form.FWindow->ShowWithoutActivating();
  form.FVisible = true;
}

}  // namespace qvx
