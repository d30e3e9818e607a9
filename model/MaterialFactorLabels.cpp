/*
 * Translates the null label's caption at each call, without caching it.
 */
#include "model/MaterialFactorLabels.h"

#include "core/Translate.h"

namespace qvx {

std::string TNullMaterialFactorLabel::GetCaption() const { return TranslateText("(None)"); }

}  // namespace qvx
