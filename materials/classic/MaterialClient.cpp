#include "materials/classic/MaterialClient.h"

#include <utility>

#include "core/HiddenSettings.h"
#include "model/MPMMode.h"

namespace qvx {

namespace material_client_detail {

// The configure hook and the client that installed it (null for a hook of no
// client), so that a client going away takes its own hook with it.
struct THook {
  TConfigureMaterialEvent Event;
  const TMaterialClient* Owner = nullptr;
};

THook& Hook() {
  static THook hook;
  return hook;
}

std::unique_ptr<TMaterialClient>& Singleton() {
  static std::unique_ptr<TMaterialClient> client;
  return client;
}

void InstallHookOf(TMaterialClient* AClient) {
  Hook() = THook{[AClient](TQvxMaterial* AMaterial, bool AAllowChangePropValues, bool& AHasChangedPropValues) {
                   AClient->ConfigureMaterial(AMaterial, AAllowChangePropValues, AHasChangedPropValues);
                 },
                 AClient};
}

}  // namespace material_client_detail

using namespace material_client_detail;

const TConfigureMaterialEvent& OnConfigureMaterial() { return Hook().Event; }

void SetOnConfigureMaterial(TConfigureMaterialEvent AEvent) { Hook() = THook{std::move(AEvent), nullptr}; }

TMaterialClient::TMaterialClient(std::vector<std::unique_ptr<TMaterialIPConfigurer>> AConfigurers) {
  for (auto& configurer : AConfigurers) AddConfigurer(std::move(configurer));
  InstallHookOf(this);
}

TMaterialClient::~TMaterialClient() {
  // A hook left pointing at a freed client would run it on the next new material:
  // the installed client's hook takes its place, or none.
  if (Hook().Owner != this) return;
  TMaterialClient* installed = Singleton().get();
  if (installed && installed != this) InstallHookOf(installed);
  else Hook() = THook{};
}

void TMaterialClient::AddConfigurer(std::unique_ptr<TMaterialIPConfigurer> AConfigurer) {
  if (AConfigurer) FMaterialIPConfigurers.push_back(std::move(AConfigurer));
}

void TMaterialClient::ConfigureMaterial(TQvxMaterial* AMaterial, bool AAllowChangePropValues,
                                        bool& AHasChangedPropValues) {
  AHasChangedPropValues = false;
  for (const auto& configurer : FMaterialIPConfigurers) {
    bool changed = false;
    configurer->Configure(AMaterial, AAllowChangePropValues, changed);
    AHasChangedPropValues = AHasChangedPropValues || changed;
  }
}

TMaterialClient* MaterialClient() { return Singleton().get(); }

void SetMaterialClient(std::unique_ptr<TMaterialClient> AClient) {
  auto& current = Singleton();
  if (AClient && AClient.get() == current.get()) {
    (void)AClient.release();  // already installed: the singleton keeps owning it
    return;
  }
  current = std::move(AClient);
}

void InstallHostMaterialClient(bool AVerticalY, bool A3D) {
  SetMaterialClient(std::make_unique<TMaterialClient>());
  MaterialClient()->SetVerticalAxis(AVerticalY ? caYAxis : caZAxis);
  MaterialClient()->SetWorldDimensions(A3D ? wd3D : wd2D);
}

TMaterialClientStartOptions::TMaterialClientStartOptions() : FClient(MaterialClient()) {
  if (!FClient) return;
  FWorldDimensions = FClient->WorldDimensions();
  FVerticalAxis = FClient->VerticalAxis();
  FAllowFlow = FClient->AllowFlow();
  FAllowFlowLinearUserDefined = FClient->AllowFlowLinearUserDefined();
  FAllowMultipleMaterials = FClient->AllowMultipleMaterials();
  // As InstallHostMaterialClient(true, false) leaves a new client.
  FClient->SetWorldDimensions(wd2D);
  FClient->SetVerticalAxis(caYAxis);
  FClient->SetAllowFlow(true);
  FClient->SetAllowFlowLinearUserDefined(false);
  FClient->SetAllowMultipleMaterials(false);
}

TMaterialClientStartOptions::~TMaterialClientStartOptions() {
  // The client may have been replaced meanwhile; the options go back only to the one they came from.
  if (!FClient || FClient != MaterialClient()) return;
  FClient->SetWorldDimensions(FWorldDimensions);
  FClient->SetVerticalAxis(FVerticalAxis);
  FClient->SetAllowFlow(FAllowFlow);
  FClient->SetAllowFlowLinearUserDefined(FAllowFlowLinearUserDefined);
  FClient->SetAllowMultipleMaterials(FAllowMultipleMaterials);
}

std::string Get3DViewerExeName() { return IsMPMMode() ? "QueltoMPMVistar.exe" : "Quelto3DVistar.exe"; }

void InitializeMaterialModeSwitches() { SetHiddenSetting("USE_NEW_MESHER", GetHiddenSetting("USE_NEW_MESHER")); }

}  // namespace qvx
