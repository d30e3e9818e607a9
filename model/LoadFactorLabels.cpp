/*
 * Translates the null label's caption at each call, without caching it.
 */
#include "model/LoadFactorLabels.h"

#include "core/Translate.h"

namespace qvx {

std::string TNullLoadFactorLabel::GetCaption() const { return TranslateText("(None)"); }

}  // namespace qvx
