#pragma once

// A result that remembers the objects it was made from: it owns the result, not the sources.

#include "geombridge/WObjectContainer.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace qvx {

class WObject_Export;

class GEOMBRIDGE_API SourcedObject_Export {
public:
  virtual ~SourcedObject_Export();
  virtual std::size_t getSourceCount() const = 0;
  virtual const WObject_Export* getSource(std::size_t index) const = 0;
  virtual WObject_Export* getObject() const = 0;
  virtual int getObjectType() const = 0;
  virtual int getShapeKind() const = 0;
  virtual WObject_Export* cloneObject() const = 0;
};

class GEOMBRIDGE_API SourcedObject : public SourcedObject_Export {
public:
  // Takes ownership of the object.
  explicit SourcedObject(WObject_Export* object);
  explicit SourcedObject(std::unique_ptr<WObject_Export> object);
  SourcedObject(const SourcedObject&) = delete;
  SourcedObject& operator=(const SourcedObject&) = delete;
  ~SourcedObject() override;

  std::size_t getSourceCount() const override;
  const WObject_Export* getSource(std::size_t index) const override;
  WObject_Export* getObject() const override;
  int getObjectType() const override;
  int getShapeKind() const override;
  WObject_Export* cloneObject() const override;

  bool addSource(WObject_Export* source) { return sources.add(source); }

  // Both have the same number of sources and every source of the other is one of these (order
  // is not compared). False for a null pointer.
  bool hasSameSources(const SourcedObject* other) const;
  // Every source has the result's shape kind, where a single curve and a chain of curves count as
  // one kind; true without sources.
  bool sourcesMatchKind() const;
  bool hasSource(const WObject_Export* source) const;

private:
  std::unique_ptr<WObject_Export> object;
  WObjectContainer sources;
};

// Sorts by the held objects in the canonical object order (stable).
GEOMBRIDGE_API void sortSourcedObjects(std::vector<SourcedObject*>& objects);

}  // namespace qvx
