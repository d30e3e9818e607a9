#include "visualization/rendering/RenderInit.h"

#include "runtime/UnitGuard.h"
#include "visualization/core/VisCoreInit.h"
#include "visualization/rendering/OpenGLProp.h"
#include "visualization/rendering/Renderer.h"
#include "visualization/rendering/records/RecordRenderers.h"

namespace qvx {

namespace render_init {
UnitGuard guard;
constexpr const char* kRendererClassName = "TOpenGLRenderer";
}  // namespace render_init

void initializeRender() {
  if (!render_init::guard.Enter()) return;
  initializeVisCore();
  RegisterRendererClass(render_init::kRendererClassName,
                        [](TObject* AOwner, bool AIs3D, TColorManager* AColorManager,
                           TVisualizationItems* AVisualizationItems) -> std::unique_ptr<TRenderer_Abstract> {
                          return TRenderer::CreateInstance(AOwner, AIs3D, AColorManager, AVisualizationItems);
                        });
  registerRecordRenderers();
}

void finalizeRender() {
  if (!render_init::guard.Leave()) return;
  TFormOpenGLProp::FreeInstance();
  unregisterRecordRenderers();
  UnregisterRendererClass(render_init::kRendererClassName);
  finalizeVisCore();
}

}  // namespace qvx
