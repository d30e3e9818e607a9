// The graphics card report of the main window's help menu, for support
// requests: the render settings in use, the OpenGL capabilities the program
// found, and a system report of the machine ("[System Summary]": the
// operating system, processor and memory from uname, /proc/cpuinfo and
// /proc/meminfo; "[Display]": the screens and the OpenGL driver). The Qt side
// (ui/views/qt/GraphicsCardReportQt.h) gathers the screens and puts the text
// on the clipboard. Also the image of the main image list that stands for a
// product type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/GLDriverFacts.h"

namespace qvx {

// The image index of a product type (1 and 4: 2D program and viewer; 2 and 5:
// 3D program and viewer) for AIndex 0 to 2. Exception "Unexpected product ID:
// %d" for any other product type; EArgumentOutOfRangeException for an index
// outside 0 to 2.
std::int32_t ProductImageIndex(std::int32_t AProductType, std::int32_t AIndex);

// The lines of a system report kept for the graphics card report: a line of
// more than 2 characters between "[" and "]" is a section header; lines are
// kept from the start, and at each header the keeping switches on for
// "[System Summary]" and "[Display]" (the header itself included) and off for
// any other. A report with neither section is kept whole.
std::vector<std::string> FilterSystemReport(const std::vector<std::string>& ALines);

struct TScreenFacts {
  std::string Name;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t Depth = 0;
  double DevicePixelRatio = 1;
};

// What the system report says about the machine.
struct TSystemFacts {
  std::string OSName;     // "Linux"
  std::string OSRelease;  // the kernel release
  std::string OSVersion;
  std::string Machine;  // "x86_64"
  std::string HostName;
  std::string Processor;  // the first "model name" of /proc/cpuinfo
  std::int32_t LogicalProcessors = 0;
  std::string TotalMemory;      // "MemTotal" of /proc/meminfo as it stands ("16318504 kB")
  std::string AvailableMemory;  // "MemAvailable"
  std::vector<TScreenFacts> Screens;
  TGLDriverFacts GL;
};

// Fills the operating system, processor and memory facts from uname and the
// two files (paths for tests); a file that cannot be read leaves its facts empty.
void ReadSystemFacts(TSystemFacts& AFacts, const std::string& ACpuInfoPath = "/proc/cpuinfo",
                     const std::string& AMemInfoPath = "/proc/meminfo");

// The system report: "[System Summary]" and "[Display]" sections of
// "Item<TAB>Value" lines.
std::vector<std::string> SystemReportLines(const TSystemFacts& AFacts);

struct TGraphicsReportInput {
  std::string AAModeName;  // the anti-aliasing mode of the render settings ("4x")
  std::int32_t HardwareMode = 0;
  std::string SupportList;  // the capability report of the OpenGL support
  std::vector<std::string> SystemReport;
};

// The report's text: the used settings, the card support and the filtered
// system report, each after a separator line, joined with line breaks.
std::string BuildGraphicsCardReport(const TGraphicsReportInput& AInput);

// The message shown once the report is on the clipboard, naming the support address.
std::string GraphicsReportCopiedMessage();
// The support address of the build.
std::string SupportAddress();

}  // namespace qvx
