// How model objects are named in commands, and how positions in an object's
// subgroup list move when user features of some kinds are hidden (the model
// explorer hides them, the commands count the full list).
//
//   TAccessorTools::GetCommandsCompatibleObjectName(soil)        // "Soil"
//   TAccessorTools::GetFilteredSubgroupIndex(0, owner, {&A::StaticClassType()}, false)
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "runtime/ClassInfo.h"

namespace qvx {

class TObject;
class TQvxObject;
class TQvxUserFeature;

class TAccessorTools {
public:
  TAccessorTools() = delete;

  // The name through the accessor of the object's class; the object's own name
  // when its class has none (or the accessor is no model-object accessor).
  static std::string GetCommandsCompatibleObjectName(TQvxObject* AQvxObject);
  // The accessor's caption (the name shortened to its last AMaxSeparatorCount + 1
  // dot-separated parts); the object's own name without accessor.
  static std::string GetCommandsCompatibleObjectCaption(TQvxObject* AQvxObject, int AMaxSeparatorCount);

  // AOriginalCount less the object's user features of a filtered kind.
  static std::int32_t GetFilteredSubgroupCount(std::int32_t AOriginalCount, TQvxObject* AQvxObject,
                                               std::span<const ClassInfo* const> AFilteredUserFeatureTypes,
                                               bool AAllowSubclass);
  // The position in the full list of the item at AOriginalIndex of the list
  // without the filtered features.
  static std::int32_t GetFilteredSubgroupIndex(std::int32_t AOriginalIndex, TQvxObject* AQvxObject,
                                               std::span<const ClassInfo* const> AFilteredUserFeatureTypes,
                                               bool AAllowSubclass);

  // True when the feature's class is one of the types (exactly, or by descent
  // with AAllowSubclass).
  static bool IsFeatureOfFilteredType(const TQvxUserFeature* AFeature,
                                      std::span<const ClassInfo* const> AFilteredUserFeatureTypes, bool AAllowSubclass);
};

}  // namespace qvx
