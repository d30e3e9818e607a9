// The single-instance guard: whether another instance of the same executable,
// working with the same folder for temporary project copies, is running. The
// running instance holds a named marker (platform/os/NamedMarkers.h) shared for
// its whole life; "already existed" means another holder was present when it
// was taken. Nothing is sent to the other instance.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/NamedMarkers.h"

namespace qvx {

class TPreviousInstance {
public:
  // Takes the marker named exactly AIdentifier. Raises Exception "Cannot create
  // mutex with name "%s"!" when it cannot be had.
  explicit TPreviousInstance(const std::string& AIdentifier);
  // Releases the marker (an error while closing is ignored).
  ~TPreviousInstance();
  TPreviousInstance(const TPreviousInstance&) = delete;
  TPreviousInstance& operator=(const TPreviousInstance&) = delete;

  bool HasPreviousInstance() const { return FHasPreviousInstance; }
  bool Held() const { return FMarker.Held(); }

private:
  TNamedMarker FMarker;
  bool FHasPreviousInstance = false;
};

class TJustOne {
public:
  // The marker of the executable's file name (without folder) followed by
  // AExtraIdentifier.
  TJustOne(std::string_view AExecutableFileName, const std::string& AExtraIdentifier);
  bool AlreadyActive() const { return FAlreadyActive; }
  bool Held() const { return FPreviousInstance.Held(); }

private:
  TPreviousInstance FPreviousInstance;
  bool FAlreadyActive = false;
};

// The guard's extra identifier for a folder of temporary project copies: with a
// trailing delimiter, in lower case, without any "\" or "/", trimmed.
std::string JustOneExtraIdentifier(std::string_view ATempFolder);
// The marker name: the file name of the executable path followed by the extra identifier.
std::string JustOneMarkerName(std::string_view AExecutablePath, const std::string& AExtraIdentifier);

}  // namespace qvx
