// What the fuzz targets of a calculated project's files share: a set of files
// of which each input replaces one (its first byte chooses which, the rest are
// the bytes), the others keeping the fixtures' bytes, and a phase index of one
// step with results.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/PhaseDataList.h"
#include "runtime/Streams.h"
#include "tests/support/ProjectFolders.h"

namespace qvx::fuzz {

// The bytes a fixture wrote to AFileName.
inline std::string FileBytes(const std::string& AFileName) {
  std::string bytes;
  TFileStream stream(AFileName, fmOpenRead);
  bytes.resize(static_cast<std::size_t>(stream.Size()));
  stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

template <std::size_t N>
struct TReplacedProjectFiles {
  std::array<std::string, N> Files;     // the files' names
  std::array<std::string, N> Fixtures;  // their bytes as the fixtures wrote them
  std::size_t Replaced = N;             // the file the last input replaced

  // The input's first byte chooses the file its other bytes replace; the file
  // the previous input replaced gets its fixture's bytes back first. False for
  // an empty input.
  bool Replace(const std::uint8_t* AData, std::size_t ASize) {
    if (ASize < 1) return false;
    const std::size_t chosen = AData[0] % N;
    if (Replaced < N && Replaced != chosen) test::WriteBytesFile(Files[Replaced], Fixtures[Replaced]);
    test::WriteBytesFile(Files[chosen], std::string_view(reinterpret_cast<const char*>(AData + 1), ASize - 1));
    Replaced = chosen;
    return true;
  }
};

// Phase 1 holding one step with results.
inline void AddOneStepPhase(TPhaseDataList& APhases, std::int32_t AStep) {
  auto* phase = new TPhaseData();
  phase->SetPhaseNr(1);
  phase->SetFirstStepNr(AStep);
  phase->SetLastStepNr(AStep);
  phase->SetHasResults(true);
  APhases.Add(phase);
}

}  // namespace qvx::fuzz
