// The list adapters of the list requests over the object-to-list converters:
// the items of a listable object (each described as a model object) and the
// value of one member (intrinsic property) of every item.
#pragma once

#include <memory>
#include <string>

#include "scripting/ListQueryAdapter.h"

namespace qvx {

class IQASObjectRepresenter;
class TQvxObject;

// None when no converter lists the object. The representer (not owned) gives
// the values of properties in the items' descriptions.
std::unique_ptr<TListQueryAdapter> CreateObjectListAdapter(TQvxObject* AObject, IQASObjectRepresenter* ARepresenter);
// The values of the member in every item, each looked up only when asked for;
// a sub-list over a range in which an item lacks the member has no items. None
// when the object is not listable.
std::unique_ptr<TListQueryAdapter> CreateMemberListAdapter(TQvxObject* AObject, const std::string& AMemberName,
                                                           IQASObjectRepresenter* ARepresenter);

}  // namespace qvx
