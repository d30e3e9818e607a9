// Fills the material views' service for the model-information tables
// (MaterialViewsService.h) once the Qt application exists, after starting the
// material views below it (initializeMaterialViews);
// finalizeMaterialViewsQt() empties it and ends them again.
#pragma once

namespace qvx {

void initializeMaterialViewsQt();
void finalizeMaterialViewsQt();

}  // namespace qvx
