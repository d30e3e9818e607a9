// The definition of a cross section: its kind, up to three points and whether
// it extends beyond its two points. Views store it, dialogs fill it, text
// commands give it as text ("cstVertical 0 0 0 10 0 0").
#pragma once

#include <string>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/manager/VistarScriptingServices.h"

namespace qvx {

struct TCrossSectionPoints : public TCrossSectionPoints_Virtual {
  TCrossSectionType CSType = TCrossSectionType::cstHorizontal;
  TQvxPointRec P1;  // for cstHorizontal its Y holds the height
  TQvxPointRec P2;
  TQvxPointRec P3;  // cstFree only
  bool IsInfinite = false;

  // A horizontal section at height 0, finite, all points at the origin.
  void Clear();
  static TCrossSectionPoints CreateHorizontalCSPoints(double AHeight);
  static TCrossSectionPoints CreateVerticalCSPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2, bool AIsInfinite);
  static TCrossSectionPoints CreateFreeCSPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2,
                                                const TQvxPointRec& AP3);
  static TCrossSectionPoints Create2DCSPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2, bool AIsInfinite);
  static TCrossSectionPoints Create3DLineCSPoints(const TQvxPointRec& AP1, const TQvxPointRec& AP2, bool AIsInfinite);

  double Height() const { return P1.Y; }
  void SetHeight(double AValue) { P1.Y = AValue; }

  // The kind's name and its numbers, each after one blank, in general format
  // with 15 significant digits and a decimal point: the height of a horizontal
  // section, the six coordinates of P1 and P2 of the vertical, 2D and line
  // kinds, the nine of P1, P2 and P3 of a free one. IsInfinite is not written.
  std::string ToString() const;
  // Clears, then reads the words of AText (runs of blanks separate them): the
  // kind from the first (its name, ignoring case; cstNone for another word),
  // then its numbers when all are there (a word that is no number reads 0);
  // with fewer the points stay cleared.
  void FromString(const std::string& AText) override;
};

// The section of a user's text "<kind> <numbers>", strictly: the kind's name
// (any letter case; cstHorizontal, cstVertical, cstFree, cst2D, cst3DLine) and
// exactly its numbers (one height, six or nine coordinates), each a finite
// number with a decimal point. Lines and vertical planes go on beyond their two
// points (IsInfinite), as the view's dialogs make them; line cuts of a 3D model
// end at theirs. False with the reason in AWhy for a text that is not one.
bool ParseCrossSectionText(const std::string& AText, TCrossSectionPoints& APoints, std::string& AWhy);

}  // namespace qvx
