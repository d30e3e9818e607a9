#include "visualization/scene/SceneServices.h"

#include "model/datamodel/SoilElements.h"

namespace qvx {

std::unique_ptr<TSoilElemFilter> TSoilElemFilter::Clone() const { return std::make_unique<TSoilElemFilter>(); }

bool TSoilElemFilter::ShouldSkip(const TSoilElem* ASoilElem) const { return !ASoilElem || ASoilElem->IsFiltered(); }

}  // namespace qvx
