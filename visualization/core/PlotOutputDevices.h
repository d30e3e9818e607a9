// Where a plot page goes besides the screen: pictures in memory (saved as PNG,
// put on the clipboard, handed to other parts of the program) and the printer.
// The user interface's drawing side installs both (visualization/core/qt);
// without it no picture can be made and there is no printer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TCanvas;
class TImageCanvas;
class TStream;

// A picture of a plot page in memory: 32-bit pixels, filled white when made;
// the page is composed on its canvas.
class TPlotPicture : public TObject {
public:
  // zlib's compression level of PNG files: 0 (none) to 9 (best).
  static constexpr int kDefaultCompressionLevel = 7;

  std::string ClassName() const override { return "TPlotPicture"; }
  virtual TImageCanvas& Canvas() = 0;
  virtual const TImageCanvas& Canvas() const = 0;
  int Width() const;
  int Height() const;

  int CompressionLevel() const { return FCompressionLevel; }
  // Held within 0 .. 9.
  void SetCompressionLevel(int AValue);
  // The picture as a PNG file: RGB with 8 bits per channel, at the compression
  // level. The file is written under a temporary name and renamed, so a failed
  // write leaves no part of it; EFCreateError when it cannot be written.
  virtual void SaveToPngFile(const std::string& AFileName) const = 0;
  // The same PNG bytes written at the stream's position.
  virtual void SaveToPngStream(TStream& AStream) const = 0;
  // The picture in the file type its extension names (any case): PNG, JPG or JPEG, BMP, or PDF (one page the
  // picture's size at kPdfPixelsPerInch). Written like the PNG file, so a failed write leaves no part of it.
  // EFCreateError when it cannot be written; Exception naming the extension when the type is none of these.
  // Here: PNG only; the drawing side of the user interface writes the others.
  virtual void SaveToImageFile(const std::string& AFileName) const;
  // The resolution a picture saved as PDF is laid out at.
  static constexpr int kPdfPixelsPerInch = 150;

private:
  int FCompressionLevel = kDefaultCompressionLevel;
};

#define QVX_PICTURE_FILE_TYPE(X) X(pftNone) X(pftPng) X(pftJpeg) X(pftBmp) X(pftPdf)
QVX_ENUM(TPictureFileType, std::uint8_t, QVX_PICTURE_FILE_TYPE)
#undef QVX_PICTURE_FILE_TYPE

// The type a file name's extension names (pftNone: none of the picture types).
TPictureFileType PictureFileTypeOf(const std::string& AFileName);

// Makes a white picture of the size (a negative size counts as 0).
using TPlotPictureMaker = std::function<std::unique_ptr<TPlotPicture>(int AWidth, int AHeight)>;
// Installs the maker (an empty one removes it); answers the one it replaces.
TPlotPictureMaker SetPlotPictureMaker(TPlotPictureMaker AMaker);
// A new picture; Exception "No pictures can be made without the drawing side of
// the user interface" when no maker is installed.
std::unique_ptr<TPlotPicture> CreatePlotPicture(int AWidth, int AHeight);

#define QVX_PRINTER_ORIENTATION(X) X(poPortrait) X(poLandscape)
QVX_ENUM(TPrinterOrientation, std::uint8_t, QVX_PRINTER_ORIENTATION)
#undef QVX_PRINTER_ORIENTATION

// The program's printer: one document at a time, its canvas valid between
// BeginDoc and EndDoc. Sizes are the printable page in the printer's pixels.
class TPagePrinter {
public:
  virtual ~TPagePrinter() = default;

  virtual TPrinterOrientation Orientation() const = 0;
  virtual void SetOrientation(TPrinterOrientation AValue) = 0;
  // The title of the print job.
  virtual void SetTitle(const std::string& ATitle) = 0;
  // Starts a document; raises when the printer cannot take one.
  virtual void BeginDoc() = 0;
  // Ends the document; nothing when none is open.
  virtual void EndDoc() = 0;
  // Starts the next page of the open document (the canvas stays valid).
  virtual void NewPage() {}
  virtual bool Printing() const = 0;
  virtual TCanvas& Canvas() = 0;
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  // Horizontal pixels per inch.
  virtual int PixelsPerInchX() const = 0;
  // Colours the device tells (-1: more than a palette holds).
  virtual int NumColors() const { return -1; }
};

// Installs the printer (null: none); answers the one it replaces.
std::shared_ptr<TPagePrinter> SetPagePrinter(std::shared_ptr<TPagePrinter> APrinter);
// The installed printer; null when there is none.
std::shared_ptr<TPagePrinter> GetPagePrinter();

}  // namespace qvx
