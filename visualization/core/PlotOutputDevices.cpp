/*
 * Keeps two program-wide slots, a function that makes pictures and a shared printer, under one
 * mutex, and maps file extensions to picture types. Installing swaps a slot and hands back its old
 * content, so a caller can put it back later. With empty slots, making a picture throws while
 * asking for the printer gives null.
 */
#include "visualization/core/PlotOutputDevices.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/Canvas.h"

namespace qvx {

namespace plot_output_devices {

std::mutex Mutex;

// Built on first call, so it is ready even during another source file's static initialisation.
// Hold Mutex while using the reference.
TPlotPictureMaker& PictureMaker() {
  static TPlotPictureMaker maker;
  return maker;
}

std::shared_ptr<TPagePrinter>& Printer() {
  static std::shared_ptr<TPagePrinter> printer;
  return printer;
}

}  // namespace plot_output_devices

using namespace plot_output_devices;

int TPlotPicture::Width() const { return Canvas().Width(); }
int TPlotPicture::Height() const { return Canvas().Height(); }

TPictureFileType PictureFileTypeOf(const std::string& AFileName) {
  // Stopping at a slash too keeps folder dots out: "run.png/page" gives pftNone, "a.b.png" gives
  // pftPng.
  const std::size_t point = AFileName.find_last_of("./");
  if (point == std::string::npos || AFileName[point] != '.') return TPictureFileType::pftNone;
  std::string extension = AFileName.substr(point + 1);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (extension == "PNG") return TPictureFileType::pftPng;
  if (extension == "JPG" || extension == "JPEG") return TPictureFileType::pftJpeg;
  if (extension == "BMP") return TPictureFileType::pftBmp;
  if (extension == "PDF") return TPictureFileType::pftPdf;
  return TPictureFileType::pftNone;
}

void TPlotPicture::SaveToImageFile(const std::string& AFileName) const {
  if (PictureFileTypeOf(AFileName) != TPictureFileType::pftPng)
    throw Exception(Format("Pictures cannot be saved as \"%s\": choose a PNG file.", {AFileName}));
  SaveToPngFile(AFileName);
}

void TPlotPicture::SetCompressionLevel(int AValue) { FCompressionLevel = std::clamp(AValue, 0, 9); }

TPlotPictureMaker SetPlotPictureMaker(TPlotPictureMaker AMaker) {
  std::lock_guard lock(Mutex);
  return std::exchange(PictureMaker(), std::move(AMaker));
}

std::unique_ptr<TPlotPicture> CreatePlotPicture(int AWidth, int AHeight) {
  // Copied under the lock but called after its release, since a maker that installs another would
  // otherwise deadlock on Mutex.
  TPlotPictureMaker maker;
  {
    std::lock_guard lock(Mutex);
    maker = PictureMaker();
  }
  if (!maker) throw Exception("No pictures can be made without the drawing side of the user interface");
  return maker(std::max(0, AWidth), std::max(0, AHeight));
}

std::shared_ptr<TPagePrinter> SetPagePrinter(std::shared_ptr<TPagePrinter> APrinter) {
  std::lock_guard lock(Mutex);
  return std::exchange(Printer(), std::move(APrinter));
}

std::shared_ptr<TPagePrinter> GetPagePrinter() {
  std::lock_guard lock(Mutex);
  // The returned copy shares ownership, so a printer replaced meanwhile stays alive for its user.
  return Printer();
}

}  // namespace qvx
