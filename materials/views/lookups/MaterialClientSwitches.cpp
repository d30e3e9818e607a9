/*
 * Forwards each switch to the client that MaterialClient() returns at the moment of the call; a
 * value set while there is none is not remembered, so it must be set again afterwards.
 */
#include "materials/views/lookups/MaterialClientSwitches.h"

#include "materials/classic/MaterialClient.h"

namespace qvx {

void SetMaterialClientIs3D(bool AIs3D) {
  TMaterialClient* client = MaterialClient();
  if (!client) return;
  client->SetIs3D(AIs3D);
  client->SetVerticalAxis(AIs3D ? caZAxis : caYAxis);
}

void SetMaterialClientAllowFlow(bool AAllow) {
  TMaterialClient* client = MaterialClient();
  if (!client) return;
  client->SetAllowFlow(AAllow);
  client->SetAllowFlowLinearUserDefined(AAllow);
}

void SetMaterialClientKeepDrainageCaptions(bool AKeep) {
  if (TMaterialClient* client = MaterialClient()) client->SetKeepDrainageCaptions(AKeep);
}

}  // namespace qvx
