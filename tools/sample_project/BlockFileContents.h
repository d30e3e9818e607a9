// Block files written from blocks kept by name, so that a writer can drop,
// change or give a wrong size to a block before writing: integer and float
// blocks in two maps (the two kinds may share a name), and text blocks beside
// them; and the headers of the 3D and 2D step files.
//
//   TBlockFileContents c;
//   c.Ints["LXXFILE"] = {0};
//   c.Floats["UTOT___"] = displacements;
//   WriteBlockFile(path, c);
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "loaders/BlockFile.h"

namespace qvx::sample {

struct TBlockFileContents {
  std::string Header = "Block file of the test fixtures";
  std::map<std::string, std::vector<std::int32_t>> Ints;
  std::map<std::string, std::vector<double>> Floats;
};

inline void WriteBlockFile(const std::string& AFileName, const TBlockFileContents& AContents,
                           bool ACompressed = false) {
  TBinaryFile file;
  file.SetHeader(AContents.Header);
  for (const auto& [name, values] : AContents.Ints) file.AddIntegerBlock(name)->Add(values);
  for (const auto& [name, values] : AContents.Floats) {
    auto* block = file.AddFloatBlock(name);
    if (!values.empty()) block->CopyValuesFromBuffer(values.data(), static_cast<std::int32_t>(values.size()), -1);
  }
  file.SaveAsBinary(AFileName, ACompressed);
}

// A block file's numeric blocks with its text blocks.
struct TBlockFile2DContents {
  TBlockFileContents Blocks;
  std::map<std::string, std::vector<std::string>> Texts;
};

inline void WriteBlockFile(const std::string& AFileName, const TBlockFile2DContents& AContents) {
  TBinaryFile file;
  file.SetHeader(AContents.Blocks.Header);
  for (const auto& [name, values] : AContents.Blocks.Ints) file.AddIntegerBlock(name)->Add(values);
  for (const auto& [name, values] : AContents.Blocks.Floats) {
    auto* block = file.AddFloatBlock(name);
    if (!values.empty()) block->CopyValuesFromBuffer(values.data(), static_cast<std::int32_t>(values.size()), -1);
  }
  for (const auto& [name, values] : AContents.Texts) {
    TTextBlock* block = file.AddTextBlock(name);
    for (const std::string& value : values) block->Add(value);
  }
  file.SaveAsBinary(AFileName, false);
}

// The 3D step file's header: AKeywords (calculation kinds), blanks up to column
// 22, then "KERNEL " and the version, a line break, the rest of the 80 bytes the filler.
inline std::string StepFileHeader(std::string_view AKeywords = "PLAS", std::string_view AKernelVersion = "24.1.0.512") {
  std::string line(AKeywords);
  if (line.size() < 22) line.resize(22, ' ');
  line += "KERNEL ";
  line += AKernelVersion;
  return line + "\r\n";
}

// The 2D step file's header: "VERSION", the version text, a blank and the
// calculation keywords, blanks up to column 38, "KERNEL " and the kernel
// version from column 39, a line break.
inline std::string StepFileHeader2D(std::string_view AKeywords = "PLAS", std::string_view AVersion = "9.10",
                                    std::string_view AKernelVersion = "24.1.0.512") {
  std::string line = "VERSION";
  line += AVersion;
  line += ' ';
  line += AKeywords;
  if (line.size() < 38) line.resize(38, ' ');
  line += "KERNEL ";
  line += AKernelVersion;
  return line + "\r\n";
}

}  // namespace qvx::sample
