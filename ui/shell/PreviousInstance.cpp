#include "ui/shell/PreviousInstance.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace previous_instance {

// Taking the marker is a test and a take: while one instance is between the
// two, the others wait on this gate, so that two instances starting together
// cannot both find themselves alone.
TNamedMarker TakeGate(const std::string& AIdentifier) {
  const std::string gate = AIdentifier + ".gate";
  for (int attempt = 0; attempt < 400; ++attempt) {
    bool busy = false;
    TNamedMarker marker = TNamedMarker::Open(gate, true, &busy);
    if (marker.Held() || !busy) return marker;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {};
}

}  // namespace previous_instance

TPreviousInstance::TPreviousInstance(const std::string& AIdentifier) {
  TNamedMarker gate = previous_instance::TakeGate(AIdentifier);
  if (!gate.Held()) throw Exception(Format("Cannot create mutex with name \"%s\"!", {AIdentifier}));
  // Alone when the marker can be had exclusively; then it is held shared, as by every other instance.
  bool others = false;
  TNamedMarker probe = TNamedMarker::Open(AIdentifier, true, &others);
  const bool alone = probe.Held();
  probe = TNamedMarker();
  FMarker = TNamedMarker::Open(AIdentifier, false);
  if (!FMarker.Held()) throw Exception(Format("Cannot create mutex with name \"%s\"!", {AIdentifier}));
  FHasPreviousInstance = !alone && others;
}

TPreviousInstance::~TPreviousInstance() {
  try {
    FMarker.Close();
  } catch (...) {
    // The marker is gone either way.
  }
}

TJustOne::TJustOne(std::string_view AExecutableFileName, const std::string& AExtraIdentifier)
    : FPreviousInstance(JustOneMarkerName(AExecutableFileName, AExtraIdentifier)),
      FAlreadyActive(FPreviousInstance.HasPreviousInstance()) {}

std::string JustOneExtraIdentifier(std::string_view ATempFolder) {
  std::string folder(ATempFolder);
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  std::string identifier;
  for (const char c : AsciiLowerCase(folder))
    if (c != '/' && c != '\\') identifier += c;
  return std::string(Trim(identifier));
}

std::string JustOneMarkerName(std::string_view AExecutablePath, const std::string& AExtraIdentifier) {
  return std::filesystem::path(AExecutablePath).filename().string() + AExtraIdentifier;
}

}  // namespace qvx
