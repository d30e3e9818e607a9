/*
 * Hooks the generator onto its centre line when constructed, so the line passed in must not be
 * null.
 */
#include "features/forces/CenterLineSamplesGenerator.h"

#include "features/forces/StructuralForcesCenterLine.h"

namespace qvx {

TCenterLineSamplesGenerator::TCenterLineSamplesGenerator(TStructuralForcesCenterLine* ACenterLine)
    : FCenterLine(ACenterLine) {
  FCenterLine->OnInvalidated().AddHandler({this, &TCenterLineSamplesGenerator::centerLineInvalidated});
}

}  // namespace qvx
