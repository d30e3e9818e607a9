// Six on/off display settings that hold for every view of every project and
// survive between runs in the user's registry ("Vistar\SettingsGlobal\"): stresses
// for non-porous materials, cluster borders, nodes, stress points, disabled
// structures and reaction forces. One instance lives for the whole run; each
// setting remembers whether it changed since the last read or write, so that the
// settings dialog can tell what the user altered.
#pragma once

#include <string>

#include "runtime/Object.h"

namespace qvx {

class TGlobalSettings : public TObject {
public:
  // The defaults, then what the registry holds.
  TGlobalSettings();
  std::string ClassName() const override { return "TGlobalSettings"; }

  // Reads every value present; false when the key cannot be opened or a value
  // cannot be read (the values read so far are kept). The changed flags are cleared.
  bool ReadFromRegistry();
  // Writes all six (creating the key) and clears the changed flags.
  void WriteToRegistry();

  bool StressForNonporus() const { return FStressForNonporus; }
  bool StressForNonporusChanged() const { return FStressForNonporusChanged; }
  void SetStressForNonporus(bool AValue) { Set(FStressForNonporus, FStressForNonporusChanged, AValue); }
  bool DisplayClusterBorder() const { return FDisplayClusterBorder; }
  bool DisplayClusterBorderChanged() const { return FDisplayClusterBorderChanged; }
  void SetDisplayClusterBorder(bool AValue) { Set(FDisplayClusterBorder, FDisplayClusterBorderChanged, AValue); }
  bool DisplayNodes() const { return FDisplayNodes; }
  bool DisplayNodesChanged() const { return FDisplayNodesChanged; }
  void SetDisplayNodes(bool AValue) { Set(FDisplayNodes, FDisplayNodesChanged, AValue); }
  bool DisplayStressPoints() const { return FDisplayStressPoints; }
  bool DisplayStressPointsChanged() const { return FDisplayStressPointsChanged; }
  void SetDisplayStressPoints(bool AValue) { Set(FDisplayStressPoints, FDisplayStressPointsChanged, AValue); }
  bool DisplayDisabledStructures() const { return FDisplayDisabledStructures; }
  bool DisplayDisabledStructuresChanged() const { return FDisplayDisabledStructuresChanged; }
  void SetDisplayDisabledStructures(bool AValue) {
    Set(FDisplayDisabledStructures, FDisplayDisabledStructuresChanged, AValue);
  }
  bool DisplayReactionForces() const { return FDisplayReactionForces; }
  bool DisplayReactionForcesChanged() const { return FDisplayReactionForcesChanged; }
  void SetDisplayReactionForces(bool AValue) { Set(FDisplayReactionForces, FDisplayReactionForcesChanged, AValue); }

private:
  static void Set(bool& AField, bool& AChanged, bool AValue) {
    if (AField == AValue) return;
    AChanged = true;
    AField = AValue;
  }

  bool FStressForNonporus = true;
  bool FStressForNonporusChanged = false;
  bool FDisplayClusterBorder = true;
  bool FDisplayClusterBorderChanged = false;
  bool FDisplayNodes = false;
  bool FDisplayNodesChanged = false;
  bool FDisplayStressPoints = false;
  bool FDisplayStressPointsChanged = false;
  bool FDisplayDisabledStructures = false;
  bool FDisplayDisabledStructuresChanged = false;
  bool FDisplayReactionForces = false;
  bool FDisplayReactionForcesChanged = false;
};

// The start-up's making of the process-wide display settings: Initialize reads
// them from the registry (once; a second call keeps the instance), Finalize frees
// them at the end of the run.
class TVistarRegistrySettingsInitializer {
public:
  static void Initialize();
  static void Finalize();
};

// The process-wide settings; null before TVistarRegistrySettingsInitializer::Initialize.
TGlobalSettings* GlobalSettings();

}  // namespace qvx
