// Class references: one ClassInfo object per class that is passed around as a
// value, with its name and its parent, so that type tests and inheritance
// distances need no compiler type information. Families with class-level
// operations (virtual constructors, class virtuals) derive their metaclasses
// from it.
#pragma once

#include <string>
#include <type_traits>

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

// Gives a class its class reference at the head of its body: StaticClassType()
// (parent: Parent's), the virtual ClassType() and ClassName(), and `inherited`.
// The family's root declares StaticClassType(), a virtual ClassType() and its
// ClassName() itself.
#define QVX_CLASS_REFERENCE(Class, Parent)                                                \
public:                                                                                   \
  using inherited = Parent;                                                               \
  static const ::qvx::ClassInfo& StaticClassType() {                                      \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent); \
    static const ::qvx::ClassInfo info(#Class, &Parent::StaticClassType());               \
    return info;                                                                          \
  }                                                                                       \
  const ::qvx::ClassInfo& ClassType() const override { return StaticClassType(); }        \
  std::string ClassName() const override { return #Class; }                               \
                                                                                          \
private:
