// Puts stand-ins of the user interface's output devices in place for the life of
// the guard: the printer, and the save dialog's answer (recording what it was
// asked). Afterwards the previous ones are back.
//
//   ScopedPagePrinter printer(std::make_shared<TQtPagePrinter>(pdfFile));
//   ScopedSaveFileQuestion question("/tmp/out.PNG");
//   view->ExportImageToFile(record);     // question.Requests[0].Title == "Export image"
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/FileDialogs.h"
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
  explicit ScopedSaveFileQuestion(std::string AAnswer) {
    FPrevious = SetSaveFileQuestion([this, AAnswer](const TSaveFileRequest& ARequest) {
      Requests.push_back(ARequest);
      return AAnswer;
    });
  }
  ~ScopedSaveFileQuestion() { SetSaveFileQuestion(std::move(FPrevious)); }
  ScopedSaveFileQuestion(const ScopedSaveFileQuestion&) = delete;
  ScopedSaveFileQuestion& operator=(const ScopedSaveFileQuestion&) = delete;

  std::vector<TSaveFileRequest> Requests;

private:
  TSaveFileQuestion FPrevious;
};

}  // namespace qvx::test
