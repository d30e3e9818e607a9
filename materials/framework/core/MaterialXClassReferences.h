// Class references of the framework's families that are never instantiated
// (organizers, configuration groups, factory functions): the one static object of
// a class is its class reference, and its class-level operations are the virtual
// members of that object. A class of such a family is declared as
//
//   class TMyOrganizer : public TMXAssociatedParameterGroupOrganizer {
//     QVX_MX_CLASS(TMyOrganizer, TMXAssociatedParameterGroupOrganizer)
//   public:
//     void DoEnumerateRegisteredParameters(const TEnumRegisteredParametersProc& AEnumProc) const override;
//   };
//
// and referred to as &TMyOrganizer::StaticClassType(); registries key on these
// pointers, so keys compare by identity.
#pragma once

#include <type_traits>

#include "runtime/ClassInfo.h"

#define QVX_MX_CLASS(Class, Parent)                                                       \
public:                                                                                   \
  using inherited = Parent;                                                               \
  static const Class& StaticClassType() {                                                 \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent); \
    static const Class info(#Class, &Parent::StaticClassType());                          \
    return info;                                                                          \
  }                                                                                       \
                                                                                          \
protected:                                                                                \
  using Parent::Parent;                                                                   \
                                                                                          \
private:
