// Registration of the record-renderer families with the renderer factory, by class name.
#pragma once

namespace qvx {

void registerRecordRenderers();
void unregisterRecordRenderers();

}  // namespace qvx
