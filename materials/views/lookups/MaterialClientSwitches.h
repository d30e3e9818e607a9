// The switches of the classic material client that the project loader and the
// material forms set before materials are read or shown. Each does nothing
// while no client is installed.
#pragma once

namespace qvx {

// The model dimension, and the vertical axis with it: z in 3D, y in 2D.
void SetMaterialClientIs3D(bool AIs3D);
// Both flow switches: flow parameters, and flow for linear and user-defined models.
void SetMaterialClientAllowFlow(bool AAllow);
// While set, a soil material keeps its parameter captions when its drainage
// type changes (the loader sets it before reading a material file).
void SetMaterialClientKeepDrainageCaptions(bool AKeep);

}  // namespace qvx
