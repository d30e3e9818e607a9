/*
 * Copies contour type lists and grows them on demand: reading and writing by index both go through
 * growTo, so even a read past the end lengthens the list.
 */
#include "model/ContourTypeList.h"

#include <limits>

namespace qvx {

void TContourTypeList::Assign(const TContourTypeList* ASource) {
  // Must come before Clear, which would otherwise empty the source as well.
  if (ASource == this) return;
  FList.Clear();
  if (!ASource) return;
  FList.SetCapacity(ASource->FList.Capacity());
  for (TContourType item : ASource->FList) FList.Add(item);
}

void TContourTypeList::growTo(int AIndex) {
  // The largest index would need a count the list cannot hold.
  if (AIndex < 0 || AIndex == std::numeric_limits<int>::max()) lists_detail::RaiseListIndexError(AIndex);
  // Reserves once for the final size: index 5 on a list of two entries with capacity 2 asks for 6,
  // then four ctNone entries follow.
  if (AIndex >= FList.Capacity()) FList.SetCapacity(AIndex + 1);
  while (FList.Count() <= AIndex) FList.Add(TContourType::ctNone);
}

TContourType TContourTypeList::Items(int AIndex) {
  growTo(AIndex);
  return FList.Items(AIndex);
}

void TContourTypeList::SetItems(int AIndex, TContourType AContourType) {
  growTo(AIndex);
  FList.SetItem(AIndex, AContourType);
}

TContourVectorType MakeContourVectorType(TContourType AX, TContourType AY, TContourType AZ) { return {AX, AY, AZ}; }

void TExtendedContourTypeList::Assign(const TExtendedContourTypeList* ASource) {
  if (ASource == this) return;
  Clear();
  if (!ASource) return;
  for (const TExtendedContourType* item : *ASource)
    if (item) Add(item->Clone());
}

}  // namespace qvx
