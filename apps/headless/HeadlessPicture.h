// The first picture of an opened project, made without windows: the model view
// of the report item "Total displacements" (|u|) with the plot the project
// manager makes for it, set as a script would set it for a picture (plot type
// "Shadings", no page frame), exported as an 1800 × 1250 PNG (8-bit RGB): the
// plot rendered off screen at the better quality, with its title, legend and
// rulers in the page's margin.
//
// The view's camera gets the size of the page's plot image before it is
// zoomed to the model, as the view's plot control of that size would give it.
//
// Needs the started units, a report catalogue (Exception "No report catalogue
// is installed." without one), Qt's painter (THeadlessGui) and an OpenGL
// driver. The project manager must outlive the picture.
//
//   THeadlessGui gui;
//   THeadlessPicture picture(*opened.Manager);
//   picture.WriteToFile("box.png");         // EHeadlessPicture naming why it could not
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Exceptions.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/VisualizationData.h"

class QGuiApplication;

namespace qvx {

class TObservablePlot;
class TStream;
class TVistarProjectManager;
class TVistarVisualizationProject;
class TVisualizationDataModel;

// A picture that could not be made or written; the message says why.
QVX_DECLARE_EXCEPTION(EHeadlessPicture, Exception);

// Qt's painter without a display: a Qt application on Qt's offscreen platform
// (unless QT_QPA_PLATFORM names another), numbers in the C locale. One at a
// time; it must live while pictures are made.
class THeadlessGui {
public:
  THeadlessGui();
  ~THeadlessGui();
  THeadlessGui(const THeadlessGui&) = delete;
  THeadlessGui& operator=(const THeadlessGui&) = delete;

private:
  std::unique_ptr<QGuiApplication> FApplication;
};

// What the pictures of the views share: the view's project over the manager,
// the plot the manager makes for the view (no page frame), the page layout
// and the writers. The plot goes from the manager's list with the picture.
class THeadlessPlotPicture {
public:
  static constexpr std::int32_t kWidth = 1800;
  static constexpr std::int32_t kHeight = 1250;

  virtual ~THeadlessPlotPicture();
  THeadlessPlotPicture(const THeadlessPlotPicture&) = delete;
  THeadlessPlotPicture& operator=(const THeadlessPlotPicture&) = delete;

  TObservablePlot& Plot() const { return *FPlot; }
  // Where the picture's parts lie (its plot image is where the camera's client pixels go).
  const TPlotPageLayout& Layout() const { return FLayout; }

  // The picture into a file, written whole or not at all (a failure leaves no
  // file): PNG, or JPEG (quality 90) for a name ending in .jpg or .jpeg.
  // EHeadlessPicture for another extension (CheckPictureFileType), naming the
  // folder when it does not exist, naming the file when it cannot be written;
  // the drawing's own errors pass on.
  void WriteToFile(const std::string& AFileName);
  // The PNG into a stream.
  void WriteToStream(TStream& AStream);

protected:
  // Checks the driver and that the catalogue has "Total displacements", and
  // makes the views' project.
  THeadlessPlotPicture(TVistarProjectManager& AManager, std::int32_t AWidth, std::int32_t AHeight);

  TVistarVisualizationProject* Project() const { return FProject.get(); }
  TVisualizationData& ViewData() const { return *FView; }
  // Takes the view, whose plot types are set, and has the manager make its plot of APlotType.
  void AttachView(std::unique_ptr<TVisualizationData> AView, TPlotType APlotType);
  // After the view's Initialize: draws once, then gives the camera the plot
  // image's size before it is zoomed to the model, as the view's plot control
  // of that size would give it.
  void FitToPage();

private:
  TVistarProjectManager& FManager;
  std::unique_ptr<TVistarVisualizationProject> FProject;
  std::unique_ptr<TVisualizationData> FView;
  TObservablePlot* FPlot = nullptr;
  std::int32_t FWidth = kWidth;
  std::int32_t FHeight = kHeight;
  TPlotPageLayout FLayout;
};

class THeadlessPicture : public THeadlessPlotPicture {
public:
  // Makes the view and its plot for the step the project shows, for a picture
  // of that size (checking the driver first). Exception "No report catalogue
  // is installed." without one.
  explicit THeadlessPicture(TVistarProjectManager& AManager, std::int32_t AWidth = kWidth,
                            std::int32_t AHeight = kHeight);

  TVisualizationDataModel& View() const;
};

// A plot's picture into a file, as THeadlessPicture::WriteToFile writes it.
void WritePlotPicture(TObservablePlot& APlot, const std::string& AFileName, std::int32_t AWidth, std::int32_t AHeight);

// The file a picture of the project goes to when none is named: "<project
// name>.png" in the current folder.
std::string DefaultPictureFileName(const TVistarProjectManager& AManager);

// Whether a display is named (DISPLAY or WAYLAND_DISPLAY set and not empty).
bool HasDisplay();

// What a picture needs before a project is opened for it: EHeadlessPicture
// naming the folder of AFileName when it does not exist (an empty name counts
// as the current folder), or naming the OpenGL driver when it gives no context.
void CheckPictureFolder(const std::string& AFileName);
// EHeadlessPicture naming the file unless its name ends in .png, .jpg or .jpeg (any letter case).
void CheckPictureFileType(const std::string& AFileName);
void CheckPictureDriver();

}  // namespace qvx
