// The chapters of a report run (user text: view descriptions and chapter
// numbers), one a line as "number<TAB>description": each description becomes a
// report file name, the chapters are sorted and the chapter index is written
// and read back. File names must stay inside the working folder, the order
// must be consistent, and what the index says must read back as it was given.
#include <cstdlib>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "visualization/core/ReportResultData.h"

namespace report_chapters_fuzz {

using namespace qvx;

void Require(bool ACondition) {
  if (!ACondition) std::abort();
}

int Sign(int AValue) { return (AValue > 0) - (AValue < 0); }

// Texts that XML keeps as they are: no control characters, not only blanks.
bool ReadsBackAsIs(std::string_view AText) {
  bool ink = false;
  for (const char c : AText) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c != ' ') ink = true;
  }
  return ink;
}

}  // namespace report_chapters_fuzz

QVX_FUZZ_TARGET(ReportChapters, AData, ASize) {
  using namespace qvx;
  using namespace report_chapters_fuzz;
  if (ASize > 4096) return 0;
  const std::string_view input(reinterpret_cast<const char*>(AData), ASize);
  TReportResultData report;
  report.SetWorkingDirectory("/report");
  report.AddGeneralInfoLine("Project", std::string(input.substr(0, 32)));
  std::vector<std::string> numbers;
  for (std::size_t start = 0; start <= input.size();) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    const std::size_t tab = line.find('\t');
    const std::string number(tab == std::string_view::npos ? std::string_view() : line.substr(0, tab));
    const std::string description(tab == std::string_view::npos ? line : line.substr(tab + 1));

    const std::string name = ToValidFileName(number + " " + description + ".PNG");
    Require(!name.empty() && name != "." && name != "..");
    for (const char c : name) Require(c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20);
    report.Add(number, description, report.WorkingDirectory() + name);
    numbers.push_back(number);
    start = end + 1;
  }

  const std::string index = report.ChapterFileText();
  const auto& chapters = report.Chapters();
  for (std::size_t k = 0; k + 1 < chapters.size(); ++k) {
    Require(CompareChapters(*chapters[k], *chapters[k + 1]) <= 0);
    Require(Sign(CompareChapters(*chapters[k], *chapters[k + 1])) ==
            -Sign(CompareChapters(*chapters[k + 1], *chapters[k])));
  }
  pugi::xml_document document;
  Require(static_cast<bool>(document.load_buffer(index.data(), index.size())));
  std::size_t k = 0;
  for (const pugi::xml_node chapter : document.child("Chapters").children("Chapter")) {
    Require(k < chapters.size());
    const std::string& number = chapters[k]->ChapterNr();
    if (ReadsBackAsIs(number)) Require(number == chapter.child_value("Number"));
    ++k;
  }
  Require(k == chapters.size() && k == numbers.size());
  return 0;
}
