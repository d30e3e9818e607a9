// The view of a listable object that the list requests of the scripting server
// walk: its item count, a sub-list over a range of it and the reply content of
// one item.
#pragma once

#include <cstdint>
#include <memory>

namespace qvx {

class TQASContentData;

class TListQueryAdapter {
public:
  virtual ~TListQueryAdapter() = default;
  virtual std::int32_t Count() const = 0;
  // A new adapter over the items from the start index up to but excluding the
  // stop index (both counted from 0).
  virtual std::unique_ptr<TListQueryAdapter> CreateSubList(std::int32_t APositiveStartIndex,
                                                           std::int32_t APositiveStopIndex) const = 0;
  // A new reply value describing the item at the index.
  virtual std::unique_ptr<TQASContentData> CreateResponseObject(std::int32_t AIndex) const = 0;
};

}  // namespace qvx
