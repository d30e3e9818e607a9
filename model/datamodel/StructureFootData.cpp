/*
 * Each force getter asks the registered source anew on every call and falls back on its own stored
 * number only when there is none, so stored values stay hidden while a source is registered.
 */
#include "model/datamodel/StructureFootData.h"

#include "model/datamodel/ResultDataWithoutContourType.h"
#include "model/datamodel/Structure.h"
#include "platform/tabulon/ProjectDBVocabulary.h"

namespace qvx {

std::int32_t TStructureFootData::ChainNo() const { return FStructure ? FStructure->ChainNo() : 0; }

bool TStructureFootData::SourceFootForce(TQvxPointRec& AForce) const {
  const TResultDataWithoutContourType_Virtual* source = TResultProviderWithoutContourTypeRegistry::GetResultProvider();
  if (!source) return false;
  const auto variable = static_cast<std::int32_t>(TProjectDB::rvAxialFootForce);
  // A pile row answering 12.5 gives (12.5, 0, 0), so its two shear values read 0, not the stored
  // ones. A record without structure takes the vector branch.
  if (FStructure && FStructure->StructureType() == TStructureType::fsEmbeddedPileRow)
    AForce = TQvxPointRec(source->GetStructureResultScalar(FStructure, FNodeNo, variable), 0.0, 0.0);
  else AForce = source->GetStructureResultVector(FStructure, FNodeNo, variable);
  return true;
}

double TStructureFootData::FNValue() const {
  TQvxPointRec force;
  return SourceFootForce(force) ? force.X : FFNValue;
}

double TStructureFootData::FSValue() const {
  TQvxPointRec force;
  return SourceFootForce(force) ? force.Y : FFSValue;
}

double TStructureFootData::FTValue() const {
  TQvxPointRec force;
  return SourceFootForce(force) ? force.Z : FFTValue;
}

TStructureFootData* TStructureFootDataList::GetStructureFootDataByChainNo(std::int32_t AChainNo) const {
  // A record without structure counts as chain 0, so asking for 0 can return it.
  for (TStructureFootData* item : *this)
    if (item && item->ChainNo() == AChainNo) return item;
  return nullptr;
}

}  // namespace qvx
