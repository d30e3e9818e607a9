/*
 * Gathers facts about the machine, lays them out as a sectioned text report and wraps that in the
 * graphics card report. ReadSystemFacts fills the operating system, processor and memory part of
 * TSystemFacts; the screens and OpenGL facts must be set by the caller before SystemReportLines
 * turns the record into lines. Those lines reach BuildGraphicsCardReport through its input, where
 * FilterSystemReport drops the sections that are not wanted. ProductImageIndex stands apart from
 * this path.
 */
#include "ui/views/GraphicsCardReport.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"

#ifndef QVX_SUPPORT_ADDRESS
// Applies only when the build does not define the macro itself.
#define QVX_SUPPORT_ADDRESS "support@corvane.com"
#endif

namespace qvx {

namespace graphics_card_report {

// The line is tested untrimmed, so a trailing blank or carriage return makes it ordinary text;
// "[]" is too short to count.
bool IsSectionHeader(const std::string& ALine) {
  return ALine.size() > 2 && ALine.front() == '[' && ALine.back() == ']';
}

bool IsWantedSection(const std::string& AHeader) { return AHeader == "[System Summary]" || AHeader == "[Display]"; }

std::string Trim(const std::string& AText) {
  const auto first = AText.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = AText.find_last_not_of(" \t\r\n");
  return AText.substr(first, last - first + 1);
}

// The value after "AKey:" on a line of a /proc file; false when the line has another key.
bool ValueOf(const std::string& ALine, const std::string& AKey, std::string& AValue) {
  // Only the first colon splits the line, so the value may contain others. The key is trimmed
  // before the exact comparison because /proc/cpuinfo pads its names with tabs: "model name\t: X"
  // gives the key "model name" and the value "X".
  const auto colon = ALine.find(':');
  if (colon == std::string::npos || Trim(ALine.substr(0, colon)) != AKey) return false;
  AValue = Trim(ALine.substr(colon + 1));
  return true;
}

}  // namespace graphics_card_report

using namespace graphics_card_report;

std::int32_t ProductImageIndex(std::int32_t AProductType, std::int32_t AIndex) {
  static constexpr std::int32_t k2D[3] = {42, 63, 42};
  static constexpr std::int32_t k3D[3] = {87, 70, 87};
  const std::int32_t* images = nullptr;
  // The product type is checked before the index, so a call with both wrong reports the product
  // type.
  if (AProductType == 1 || AProductType == 4) images = k2D;
  else if (AProductType == 2 || AProductType == 5) images = k3D;
  else throw Exception(Format("Unexpected product ID: %d", {AProductType}));
  if (AIndex < 0 || AIndex > 2) throw EArgumentOutOfRangeException("Argument out of range");
  return images[AIndex];
}

std::vector<std::string> FilterSystemReport(const std::vector<std::string>& ALines) {
  // A first pass looks for a wanted section, because filtering a report without one would leave
  // only the lines before its first header.
  bool anyWanted = false;
  for (const std::string& line : ALines)
    if (IsSectionHeader(line) && IsWantedSection(line)) anyWanted = true;
  if (!anyWanted) return ALines;
  std::vector<std::string> kept;
  // Starting with true keeps whatever stands before the first header.
  bool keeping = true;
  for (const std::string& line : ALines) {
    if (IsSectionHeader(line)) keeping = IsWantedSection(line);
    if (keeping) kept.push_back(line);
  }
  return kept;
}

void ReadSystemFacts(TSystemFacts& AFacts, const std::string& ACpuInfoPath, const std::string& AMemInfoPath) {
  utsname names{};
  // When uname fails, these five fields keep what they held before.
  if (uname(&names) == 0) {
    AFacts.OSName = names.sysname;
    AFacts.OSRelease = names.release;
    AFacts.OSVersion = names.version;
    AFacts.Machine = names.machine;
    AFacts.HostName = names.nodename;
  }
  std::ifstream cpu(ACpuInfoPath);
  std::string line, value;
  while (std::getline(cpu, line)) {
    // /proc/cpuinfo repeats its block for each logical processor, so the first model name is kept
    // and later ones are ignored.
    if (ValueOf(line, "model name", value) && AFacts.Processor.empty()) AFacts.Processor = value;
    // Adds to the count already in AFacts, so the record should arrive fresh: filling the same one
    // twice would double the number.
    if (ValueOf(line, "processor", value)) ++AFacts.LogicalProcessors;
  }
  std::ifstream memory(AMemInfoPath);
  while (std::getline(memory, line)) {
    if (ValueOf(line, "MemTotal", value)) AFacts.TotalMemory = value;
    if (ValueOf(line, "MemAvailable", value)) AFacts.AvailableMemory = value;
  }
}

std::vector<std::string> SystemReportLines(const TSystemFacts& AFacts) {
  std::vector<std::string> lines;
  const auto item = [&lines](const std::string& AName, const std::string& AValue) {
    lines.push_back(AName + "\t" + AValue);
  };
  // The two headers must match the spelling in IsWantedSection exactly. If only one of them were
  // changed here, the filter would drop that section from the graphics card report.
  lines.push_back("[System Summary]");
  lines.emplace_back();
  item("Item", "Value");
  item("OS Name", AFacts.OSName);
  item("Version", AFacts.OSRelease + " " + AFacts.OSVersion);
  item("System Name", AFacts.HostName);
  item("System Type", AFacts.Machine);
  item("Processor", AFacts.Processor + " (" + std::to_string(AFacts.LogicalProcessors) + " logical processors)");
  item("Total Physical Memory", AFacts.TotalMemory);
  item("Available Physical Memory", AFacts.AvailableMemory);
  lines.emplace_back();
  lines.push_back("[Display]");
  lines.emplace_back();
  item("Item", "Value");
  // Each screen adds the same four rows, so a "Name" row marks where the next one begins; without
  // screens the OpenGL rows follow the heading directly.
  for (const TScreenFacts& screen : AFacts.Screens) {
    item("Name", screen.Name);
    item("Resolution", std::to_string(screen.Width) + " x " + std::to_string(screen.Height));
    item("Bits/Pixel", std::to_string(screen.Depth));
    // %g drops trailing zeros: 1.5 is shown as "1.5" and 2.0 as "2".
    item("Device Pixel Ratio", FormatInvariant("%g", {screen.DevicePixelRatio}));
  }
  if (AFacts.GL.ContextCreated) {
    item("OpenGL Vendor", AFacts.GL.Vendor);
    item("OpenGL Renderer", AFacts.GL.Renderer);
    item("OpenGL Version", AFacts.GL.VersionText);
    std::string extensions;
    // The extensions are joined with single spaces into one row, keeping the report at one line
    // per item.
    for (const std::string& extension : AFacts.GL.Extensions) extensions += (extensions.empty() ? "" : " ") + extension;
    item("OpenGL Extensions", extensions);
  } else {
    // Without a context the error text takes the place of the four driver rows, so the report
    // still says why they are absent.
    item("OpenGL", "no context: " + AFacts.GL.Error);
  }
  return lines;
}

std::string BuildGraphicsCardReport(const TGraphicsReportInput& AInput) {
  const std::string separator(65, '=');
  std::vector<std::string> lines{separator,
                                 "Used settings:",
                                 "AA mode = " + AInput.AAModeName,
                                 "Render mode = " + std::to_string(AInput.HardwareMode),
                                 separator,
                                 "Card support:",
                                 AInput.SupportList,
                                 separator,
                                 "System information:"};
  for (const std::string& line : FilterSystemReport(AInput.SystemReport)) lines.push_back(line);
  std::string text;
  // The break goes before each line except the first, so the text does not end with one.
  // SupportList is a single entry here, and any line breaks inside it pass through unchanged.
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

std::string SupportAddress() { return QVX_SUPPORT_ADDRESS; }

std::string GraphicsReportCopiedMessage() {
  return "Your graphics card information is now copied to the clipboard.\nPlease send this to " + SupportAddress();
}

}  // namespace qvx
