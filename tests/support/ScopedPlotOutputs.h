// Stand-ins of the user interface's output devices: guards that put a printer
// and the save dialog's answer (recording what it was asked) in place for their
// life, a printer printing on a recording canvas, and a plot frame that notes
// the page it is given.
//
//   ScopedPagePrinter printer(std::make_shared<TQtPagePrinter>(pdfFile));
//   ScopedSaveFileQuestion question("/tmp/out.PNG");
//   view->ExportImageToFile(record);     // question.Requests[0].Title == "Export image"
#pragma once

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/FileDialogs.h"
#include "project/manager/QvxPlotFrame.h"
#include "runtime/Exceptions.h"
#include "tests/support/RecordingCanvas.h"
#include "visualization/core/PlotOutputDevices.h"

namespace qvx::test {

class ScopedPagePrinter {
public:
  explicit ScopedPagePrinter(std::shared_ptr<TPagePrinter> APrinter) : FPrevious(SetPagePrinter(std::move(APrinter))) {}
  ~ScopedPagePrinter() { SetPagePrinter(std::move(FPrevious)); }
  ScopedPagePrinter(const ScopedPagePrinter&) = delete;
  ScopedPagePrinter& operator=(const ScopedPagePrinter&) = delete;

private:
  std::shared_ptr<TPagePrinter> FPrevious;
};

class ScopedSaveFileQuestion {
public:
  explicit ScopedSaveFileQuestion(std::string AAnswer) : Answer(std::move(AAnswer)) {
    FPrevious = SetSaveFileQuestion([this](const TSaveFileRequest& ARequest) {
      Requests.push_back(ARequest);
      return Answer;
    });
  }
  ~ScopedSaveFileQuestion() { SetSaveFileQuestion(std::move(FPrevious)); }
  ScopedSaveFileQuestion(const ScopedSaveFileQuestion&) = delete;
  ScopedSaveFileQuestion& operator=(const ScopedSaveFileQuestion&) = delete;

  // The name answered (empty: cancelled) and the requests asked so far.
  std::string Answer;
  std::vector<TSaveFileRequest> Requests;

private:
  TSaveFileQuestion FPrevious;
};

// A printer that prints on a recording canvas and logs what it is asked.
class TRecordingPrinter final : public TPagePrinter {
public:
  TPrinterOrientation Orientation() const override { return FOrientation; }
  void SetOrientation(TPrinterOrientation AValue) override {
    FOrientation = AValue;
    Log.push_back(std::string("Orientation ") +
                  (AValue == TPrinterOrientation::poLandscape ? "landscape" : "portrait"));
  }
  void SetTitle(const std::string& ATitle) override { Log.push_back("Title " + ATitle); }
  void BeginDoc() override {
    Log.push_back("BeginDoc");
    if (FailBegin) throw Exception("no paper");
    FPrinting = true;
  }
  void EndDoc() override {
    Log.push_back("EndDoc");
    FPrinting = false;
  }
  void NewPage() override { Log.push_back("NewPage"); }
  bool Printing() const override { return FPrinting; }
  TCanvas& Canvas() override {
    if (OutOfMemory) throw std::bad_alloc();
    return PageCanvas;
  }
  int PageWidth() const override { return 3300; }
  int PageHeight() const override { return 2300; }
  int PixelsPerInchX() const override { return 300; }

  std::vector<std::string> Log;
  TRecordingCanvas PageCanvas;
  bool FailBegin = false;
  bool OutOfMemory = false;

private:
  TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
  bool FPrinting = false;
};

// The project's frame: notes the page it is given and the kind it draws.
class TRecordingPlotFrame final : public TQvxPlotFrame {
public:
  TRecordingPlotFrame() : TQvxPlotFrame("Company", "dam.q3d", "/projects/", "", "", 1, 0, 0, 0, 3) {}
  TRect DrawFrame(TFrameType AFrameType) override {
    Kinds.push_back(AFrameType);
    return TQvxPlotFrame::DrawFrame(AFrameType);
  }
  std::vector<TFrameType> Kinds;
};

}  // namespace qvx::test
