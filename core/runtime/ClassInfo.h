// Class references: one ClassInfo object per class that is passed around as a
// value, with its name and its parent, so that type tests and inheritance
// distances need no compiler type information. Families with class-level
// operations (virtual constructors, class virtuals) derive their metaclasses
// from it.
#pragma once

#include <string>

namespace qvx {

class ClassInfo {
public:
  // `name` is the class name as messages show it ("TQvxObject"); `parent` is the
  // class reference of the parent class, or null for a root.
  ClassInfo(std::string name, const ClassInfo* parent) : FName(std::move(name)), FParent(parent) {}
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo& operator=(const ClassInfo&) = delete;
  virtual ~ClassInfo();

  const std::string& ClassName() const { return FName; }
  const ClassInfo* ClassParent() const { return FParent; }

  // True when this class is `ancestor` or derives from it.
  bool InheritsFrom(const ClassInfo& ancestor) const { return InheritanceDistance(ancestor) >= 0; }
  // The number of steps from this class up to `ancestor`: 0 for the class
  // itself, 1 for its parent; -1 when `ancestor` is not among its ancestors.
  int InheritanceDistance(const ClassInfo& ancestor) const;

private:
  std::string FName;
  const ClassInfo* FParent = nullptr;
};

}  // namespace qvx
