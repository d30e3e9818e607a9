// Input block files (.inp) written with our own block-file writer. Every block
// is optional, so that a test can leave one out or give it a wrong size; the
// defaults describe a plane-strain model of six-node triangles with two
// interface elements.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "loaders/BlockFile.h"

namespace qvx::sample {

struct TInputFileContents {
  using Ints = std::optional<std::vector<std::int32_t>>;
  using Floats = std::optional<std::vector<double>>;
  // Soil elements, nodes, interface elements, 2D node total, three unused.
  Ints Counter = std::vector<std::int32_t>{8, 25, 2, 25, 0, 0, 0};
  // Nodes per element, analysis type (3 plane strain, 4 axisymmetric), unused, stress points per element.
  Ints GeneralI = std::vector<std::int32_t>{6, 3, 0, 3};
  // Gravity angle, unit weight of water.
  Floats GeneralR = std::vector<double>{-90.0, 10.0};
  Floats Gravity = std::vector<double>{9.81};
  Floats Accel = std::vector<double>{0.25, -0.5};
  Floats GenValu;
  Floats Additio = std::vector<double>{30.0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The count of interface clusters, then the cluster of each interface element.
  Ints Interfa = std::vector<std::int32_t>{2, 1, 2};
  Floats Intface = std::vector<double>{0.1, 0.2};
  Floats FixedAn;
  bool SinglePrecision = false;
};

inline void WriteInputFile(const std::string& AFileName, const TInputFileContents& AContents,
                           bool ACompressed = false) {
  TBinaryFile file;
  const auto ints = [&](const char* AName, const TInputFileContents::Ints& AValues) {
    if (!AValues) return;
    auto* block = file.AddIntegerBlock(AName);
    for (auto v : *AValues) block->Add(v);
  };
  const auto floats = [&](const char* AName, const TInputFileContents::Floats& AValues) {
    if (!AValues) return;
    auto* block = file.AddFloatBlock(AName);
    for (auto v : *AValues) block->Add(v);
  };
  ints("COUNTER", AContents.Counter);
  ints("GENERAL", AContents.GeneralI);
  floats("GENERAL", AContents.GeneralR);
  floats("GRAVITY", AContents.Gravity);
  floats("ACCEL__", AContents.Accel);
  floats("GENVALU", AContents.GenValu);
  floats("ADDITIO", AContents.Additio);
  ints("INTERFA", AContents.Interfa);
  floats("INTFACE", AContents.Intface);
  floats("FIXEDAN", AContents.FixedAn);
  if (AContents.SinglePrecision) file.ConvertDoubleToSinglePrecision();
  file.SaveAsBinary(AFileName, ACompressed);
}

}  // namespace qvx::sample
