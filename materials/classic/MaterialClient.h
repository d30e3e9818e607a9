// The material client: the one process-wide object through which the program
// tells the classic materials the world they live in (2D or 3D, which axis points
// up, whether flow parameters are offered, gravity, material-point mode), and
// which runs the property configurers on every new material.
//
// The program creates one client at start, after the other registrations, and
// installs it with SetMaterialClient; the material views set its dimension and
// flow switches when a project opens. Only the user-interface thread creates,
// installs and changes the client; loading tasks read it while that thread waits.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TQvxMaterial;
class TQvxObjectManager;

#define QVX_COORDINATE_AXIS(X) X(caXAxis) X(caYAxis) X(caZAxis)
QVX_ENUM(TCoordinateAxis, std::uint8_t, QVX_COORDINATE_AXIS)
#undef QVX_COORDINATE_AXIS
using enum TCoordinateAxis;

#define QVX_WORLD_DIMENSIONS(X) X(wd2D) X(wd3D)
QVX_ENUM(TWorldDimensions, std::uint8_t, QVX_WORLD_DIMENSIONS)
#undef QVX_WORLD_DIMENSIONS
using enum TWorldDimensions;

// Adjusts a newly created material (what it offers, its first values).
class TMaterialIPConfigurer {
public:
  virtual ~TMaterialIPConfigurer() = default;
  // Sets AHasChangedPropValues when it changed a value (only allowed with AAllowChangePropValues).
  virtual void Configure(TQvxMaterial* AMaterial, bool AAllowChangePropValues, bool& AHasChangedPropValues) = 0;
};

// The hook every new material runs after its construction (with
// AAllowChangePropValues false); the client created last installs its
// ConfigureMaterial here.
using TConfigureMaterialEvent =
    std::function<void(TQvxMaterial* AMaterial, bool AAllowChangePropValues, bool& AHasChangedPropValues)>;
// The hook now installed (empty when none).
const TConfigureMaterialEvent& OnConfigureMaterial();
// Installs a hook of no client (tests; an empty one removes it).
void SetOnConfigureMaterial(TConfigureMaterialEvent AEvent);

class TMaterialClient : public TObject {
public:
  // Takes the configurers over in order and installs its ConfigureMaterial as
  // the materials' configure hook, replacing any installed before.
  explicit TMaterialClient(std::vector<std::unique_ptr<TMaterialIPConfigurer>> AConfigurers = {});
  // Frees the configurers; removes the configure hook when it is still this client's.
  ~TMaterialClient() override;
  TMaterialClient(const TMaterialClient&) = delete;
  TMaterialClient& operator=(const TMaterialClient&) = delete;
  std::string ClassName() const override { return "TMaterialClient"; }

  void AddConfigurer(std::unique_ptr<TMaterialIPConfigurer> AConfigurer);
  std::size_t ConfigurerCount() const { return FMaterialIPConfigurers.size(); }
  // Runs every configurer in order; the result tells whether any changed a value.
  void ConfigureMaterial(TQvxMaterial* AMaterial, bool AAllowChangePropValues, bool& AHasChangedPropValues);

  bool AllowAdvancedTests() const { return FAllowAdvancedTests; }
  void SetAllowAdvancedTests(bool AValue) { FAllowAdvancedTests = AValue; }
  // False: the soil sets hide the flow data-set parameters and keep the permeabilities editable.
  bool AllowFlow() const { return FAllowFlow; }
  void SetAllowFlow(bool AValue) { FAllowFlow = AValue; }
  bool AllowFlowLinearUserDefined() const { return FAllowFlowLinearUserDefined; }
  void SetAllowFlowLinearUserDefined(bool AValue) { FAllowFlowLinearUserDefined = AValue; }
  bool AllowMultipleMaterials() const { return FAllowMultipleMaterials; }
  void SetAllowMultipleMaterials(bool AValue) { FAllowMultipleMaterials = AValue; }
  double GroundWaterWeight() const { return FGroundWaterWeight; }
  void SetGroundWaterWeight(double AValue) { FGroundWaterWeight = AValue; }
  double GravityInSI() const { return FGravityInSI; }
  void SetGravityInSI(double AValue) { FGravityInSI = AValue; }
  TWorldDimensions WorldDimensions() const { return FWorldDimensions; }
  void SetWorldDimensions(TWorldDimensions AValue) { FWorldDimensions = AValue; }
  TCoordinateAxis VerticalAxis() const { return FVerticalAxis; }
  void SetVerticalAxis(TCoordinateAxis AValue) { FVerticalAxis = AValue; }
  bool Validate() const { return FValidate; }
  void SetValidate(bool AValue) { FValidate = AValue; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }
  // Where materials are created (not owned).
  TQvxObjectManager* ObjectManager() const { return FObjectManager; }
  void SetObjectManager(TQvxObjectManager* AValue) { FObjectManager = AValue; }
  // A material-point project: the soil sets show their material-point parameters.
  bool IsMPM() const { return FIsMPM; }
  void SetIsMPM(bool AValue) { FIsMPM = AValue; }
  bool Is3D() const { return FWorldDimensions == wd3D; }
  void SetIs3D(bool AValue) { FWorldDimensions = AValue ? wd3D : wd2D; }
  // True: a soil material keeps its parameter captions when its drainage type changes.
  bool KeepDrainageCaptions() const { return FKeepDrainageCaptions; }
  void SetKeepDrainageCaptions(bool AValue) { FKeepDrainageCaptions = AValue; }

private:
  std::vector<std::unique_ptr<TMaterialIPConfigurer>> FMaterialIPConfigurers;
  double FGravityInSI = 9.81;
  double FGroundWaterWeight = 10.0;
  bool FValidate = false;
  bool FReadOnly = false;
  TQvxObjectManager* FObjectManager = nullptr;
  bool FAllowAdvancedTests = true;
  bool FAllowFlow = true;
  TWorldDimensions FWorldDimensions = wd3D;
  TCoordinateAxis FVerticalAxis = caYAxis;
  bool FAllowFlowLinearUserDefined = false;
  bool FAllowMultipleMaterials = false;
  bool FIsMPM = false;
  bool FKeepDrainageCaptions = false;
};

// The installed client; null until the program installs one.
TMaterialClient* MaterialClient();
// Installs AClient (null: none), freeing the one installed before unless it is
// the same object.
void SetMaterialClient(std::unique_ptr<TMaterialClient> AClient);

// For its lifetime the installed client reads files as at the program's start (vertical axis y, world 2D,
// flow data allowed, single materials); the options a project's classic load set are given back at the end.
// Converting a classic file must not depend on which project was opened with the classic materials before.
class TMaterialClientStartOptions {
public:
  TMaterialClientStartOptions();
  ~TMaterialClientStartOptions();
  TMaterialClientStartOptions(const TMaterialClientStartOptions&) = delete;
  TMaterialClientStartOptions& operator=(const TMaterialClientStartOptions&) = delete;

private:
  TMaterialClient* FClient = nullptr;
  TWorldDimensions FWorldDimensions = wd2D;
  TCoordinateAxis FVerticalAxis = caYAxis;
  bool FAllowFlow = true;
  bool FAllowFlowLinearUserDefined = false;
  bool FAllowMultipleMaterials = false;
};

// What the program's start does: a client with no configurers, installed, with
// the vertical axis y (AVerticalY) or z and the world 3D (A3D) or 2D.
void InstallHostMaterialClient(bool AVerticalY, bool A3D);

// The file name of the 3D viewer's program: "QueltoMPMVistar.exe" in
// material-point mode, else "Quelto3DVistar.exe".
std::string Get3DViewerExeName();

// Start and end of the mode switches: the new-mesher toggle is read once and kept
// for the run (the material-point mode is read by the calculation model's start).
void InitializeMaterialModeSwitches();

}  // namespace qvx
