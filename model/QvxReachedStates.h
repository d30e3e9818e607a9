// The reached-value state of a phase: what the calculation reached at the end
// of the phase (time, stiffness, forces, pore pressure, multipliers). Its values
// are read only and published only once the phase has been calculated.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"
#include "model/QvxPhaseStates.h"

namespace qvx {

#define QVX_FORCE_TYPE(X) X(ftLinearForce) X(ftAngularForce)
QVX_ENUM(TForceType, std::uint8_t, QVX_FORCE_TYPE)
#undef QVX_FORCE_TYPE
using enum TForceType;

class TPSReachedValues : public TQvxPhaseState {
  QVX_METACLASS(TPSReachedValues, TQvxPhaseState)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Reached"; }
  // "Time", "RelativeStiffness", "ForceX", "ForceY", "ForceZ", "Pmax",
  // "SumMstage", "SumMweight", "SumMsf" (read only) and the derived
  // "AngularForceX", "AngularForceY" (read only, not published).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  // The names of older files ("ReachedTime", ...).
  static void RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self);
  // The shared declarations: linear forces publish "ForceX" and "ForceY" and
  // hide the angular pair; angular forces the reverse.
  static void UseForceType(TForceType ANewForceType);

  bool IsPublished() const { return FIsPublished; }
  // Stores the flag; each of the nine values is published when the flag is set
  // and its declaration is published (see UseForceType).
  void SetIsPublished(bool AValue);

  double Time() const { return value("Time"); }
  double Stiffness() const { return value("RelativeStiffness"); }
  double ForceX() const { return value("ForceX"); }
  double ForceY() const { return value("ForceY"); }
  double ForceZ() const { return value("ForceZ"); }
  double PMax() const { return value("Pmax"); }
  double MStage() const { return value("SumMstage"); }
  double MWeight() const { return value("SumMweight"); }
  double Msf() const { return value("SumMsf"); }
  void SetValue(const std::string& AName, double AValue);

private:
  double value(const char* AName) const;
  // A number that changes with every change of the shared declarations.
  static int currentForceType();
  bool FIsPublished = false;
  bool FPublishedApplied = false;
  int FPublishedForceType = 0;
};

}  // namespace qvx
