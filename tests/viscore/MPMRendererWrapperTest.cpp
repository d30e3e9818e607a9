// The material-point renderer wrapper against the fake library: the call
// sequence of a rendering, point sizes, legend colours, visible clusters and
// their colours, the version check, enum errors, failing calls and a missing
// library; and the mappings from display settings.
#include "visualization/core/MPMRendererWrapper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/gl/GLProbe.h"
#include "platform/os/DynamicLibrary.h"
#include "tests/support/FakeMPMRenderer.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/GLContextGuard.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedRegistry.h"

namespace qvx {
namespace mpm_renderer_wrapper_test {

using enum TContourType;
using enum TMPMRenderPlotType;

class MPMRendererWrapperTest : public ::testing::Test {
protected:
  std::vector<TCluster*> Clusters() const {
    std::vector<TCluster*> clusters;
    for (TCluster* cluster : FProject.GetDataModel()->Clusters()) clusters.push_back(cluster);
    return clusters;
  }
  // Builds the log line the fake is expected to write for one cluster. The library index is
  // zero-based, hence ID - 1. The low byte of the colour goes first and each channel is divided by
  // 255, so 0x0080FF gives "1 0.501961 0" with the six significant digits of %g.
  static std::string ColorOf(const TCluster* ACluster) {
    const auto color = static_cast<std::uint32_t>(ACluster->SoilMatColor());
    char text[96];
    std::snprintf(text, sizeof text, "SetClusterColor %d %g %g %g", ACluster->ID() - 1,
                  static_cast<double>((color & 0xFF) / 255.0f), static_cast<double>(((color >> 8) & 0xFF) / 255.0f),
                  static_cast<double>(((color >> 16) & 0xFF) / 255.0f));
    return text;
  }

  // The registry and the fake library stand before FWrapper because members are built in this
  // order and destroyed in reverse: the wrapper then finds the fake when it is built and is gone
  // before the fake is.
  test::ScopedRegistry FRegistry;
  test::ScopedFakeMPMRenderLibrary FLibrary;
  test::FakeVisualizationProject FProject;
  // The version text is handed in through a reader, so the wrapper can be tested without a current
  // OpenGL context; 4.5 lies above the required 3.3.
  TMPMRendererWrapper FWrapper{nullptr, [] { return std::string("4.5 (Compatibility Profile) Mesa 22.3.6"); }};
};

TEST_F(MPMRendererWrapperTest, RenderHandsOverParametersThenDrawsEveryVisibleCluster) {
  FWrapper.Render(false);
  EXPECT_TRUE(FLibrary.Log().empty());  // no cluster visible

  FWrapper.SetResultIdx(7);
  FWrapper.SetPlotType(3);
  FWrapper.SetTensorVisualizationMode(2);
  // The channels come out of Render as fractions: 255, 128, 0, 255 become the "1 0.501961 0 1" at
  // the end of the SetLegend entry.
  FWrapper.SetLegendColorMap({{255, 128, 0, 255}}, -1, 3);
  FWrapper.SetArrowScale(0.5f);
  FWrapper.SetPointSize(1);
  const std::vector<TCluster*> clusters = Clusters();
  ASSERT_EQ(clusters.size(), 2u);
  FWrapper.SetVisibleClusters(clusters);
  // The setters for the result index, plot type, tensor mode, legend, arrow scale and point size
  // leave no entry here: they only store, and Render passes the values on. Only the cluster
  // colours go to the library at once.
  EXPECT_EQ(FLibrary.Log(), (std::vector<std::string>{ColorOf(clusters[0]), ColorOf(clusters[1])}));

  FLibrary.Log().clear();
  FWrapper.Render(true);
  // The comparison is exact and ordered: all parameters must precede the first RenderCluster. The
  // size index 1 set above arrives as 20 pixels, and the argument of Render as SetForPicking.
  EXPECT_EQ(FLibrary.Log(),
            (std::vector<std::string>{"SetResults nil", "SetResultIndex 7", "SetPlotType 3", "SetPointSize 20",
                                      "SetForPicking true", "SetArrowScale 0.5", "SetTensorVisualizationMode 2",
                                      "SetLegend 7 -1 4 4 1 0.501961 0 1", "RenderCluster 0", "RenderCluster 1"}));

  // New results leave no cluster visible.
  FLibrary.Log().clear();
  FWrapper.SetResults(nullptr);
  FWrapper.Render(false);
  EXPECT_TRUE(FLibrary.Log().empty());
}

TEST_F(MPMRendererWrapperTest, PointSizes) {
  // The argument is a size index and not a pixel count: 0 stands for 3 pixels and 1 for 20.
  FWrapper.SetPointSize(0);
  EXPECT_EQ(FWrapper.PointSizeInPixels(), 3u);
  FWrapper.SetPointSize(1);
  EXPECT_EQ(FWrapper.PointSizeInPixels(), 20u);
  // Scaling multiplies the current size, 20 * 2 = 40, and does not pick another index.
  FWrapper.ScalePointSize(2);
  EXPECT_EQ(FWrapper.PointSizeInPixels(), 40u);
}

TEST_F(MPMRendererWrapperTest, VersionIsCheckedOnceAndMustBeAtLeast33) {
  struct Case {
    const char* Text;
    bool Ok;
  };
  // "4.0" guards against comparing the minor number alone, as 0 is below 3 but the major number
  // decides. "3.2" has the right major number and fails on the minor one. An empty text counts as
  // a refusal and must not raise.
  for (const Case& c : {Case{"3.3 Mesa", true}, Case{"3.2", false}, Case{"4.0", true}, Case{"", false},
                        Case{"OpenGL ES 3.2", false}, Case{"2.1 Mesa", false}}) {
    int reads = 0;
    TMPMRendererWrapper wrapper(nullptr, [&] {
      ++reads;
      return std::string(c.Text);
    });
    EXPECT_EQ(wrapper.CheckOpenGLVersion(), c.Ok) << c.Text;
    // The second call must be answered from the stored result, for a refusal as well as for a
    // success; the count of reads below proves it.
    EXPECT_EQ(wrapper.CheckOpenGLVersion(), c.Ok) << c.Text;
    EXPECT_EQ(reads, 1);
  }
}

TEST_F(MPMRendererWrapperTest, WithoutAReaderTheCurrentContextsVersionIsChecked) {
  // This wrapper is asked before the guard provides a context, so its first answer is a refusal.
  TMPMRendererWrapper outside(nullptr);
  EXPECT_FALSE(outside.CheckOpenGLVersion());
  test::GLContextGuard gl;
  std::int32_t major = 0, minor = 0;
  ASSERT_TRUE(ReadCurrentGLVersion(major, minor));
  TMPMRendererWrapper inside(nullptr);
  // The expected answer is worked out from the context that is really current, so the test holds
  // on machines with different OpenGL versions.
  EXPECT_EQ(inside.CheckOpenGLVersion(), major > 3 || (major == 3 && minor >= 3)) << major << "." << minor;
  // The answer of the first check stays.
  EXPECT_FALSE(outside.CheckOpenGLVersion());
}

TEST_F(MPMRendererWrapperTest, ValuesOutsideTheEnumerationsAreRefused) {
  EXPECT_EQ(test::MessageOf([&] { FWrapper.SetPlotType(4); }), "Unsupported enum: 4");
  // The tensor modes start at 1, so 0 is refused just like 5, which lies past the end.
  EXPECT_EQ(test::MessageOf([&] { FWrapper.SetTensorVisualizationMode(0); }), "Unsupported enum: 0");
  EXPECT_EQ(test::MessageOf([&] { FWrapper.SetTensorVisualizationMode(5); }), "Unsupported enum: 5");
  FWrapper.SetPlotType(2);
  EXPECT_EQ(FWrapper.GetPlotType(), mpmrptVector);
}

TEST_F(MPMRendererWrapperTest, CloneHasItsOwnLibraryObjectAndTheSameParameters) {
  FWrapper.SetPlotType(1);
  FWrapper.SetPointSize(1);
  FWrapper.SetVisibleClusters(Clusters());
  FLibrary.Log().clear();
  const auto copy = FWrapper.Clone();
  // One library object belongs to FWrapper and one to the copy.
  EXPECT_EQ(FLibrary.Created(), 2);
  EXPECT_EQ(copy->GetPlotType(), mpmrptScalar);
  EXPECT_EQ(copy->PointSizeInPixels(), 20u);
  EXPECT_EQ(copy->VisibleClusters(), Clusters());
  EXPECT_EQ(FLibrary.Log().size(), 2u);  // the cluster colours again
}

TEST_F(MPMRendererWrapperTest, FailingLibraryCallsRaise) {
  // This succeeds with the same clusters, so the failure below can only come from the call status.
  FWrapper.SetVisibleClusters(Clusters());
  // The status of calls and the status of creation are separate: the wrapper built next is still
  // created, and only its SetVisibleClusters raises.
  FLibrary.SetCallStatus(VISTAR_E_FAIL);
  TMPMRendererWrapper failing(nullptr, {});
  EXPECT_THROW(failing.SetVisibleClusters(Clusters()), ESafecallException);
  FLibrary.SetCreateStatus(VISTAR_E_INVALIDARG);
  EXPECT_THROW(TMPMRendererWrapper(nullptr, {}), ESafecallException);
}

// A plain TEST without the fixture: no fake library is installed here, so the wrapper goes through
// the real loading.
TEST(MPMRenderLibrary, MissingLibraryNamesIt) {
  // The test program's folder holds no renderer library.
  EXPECT_EQ(test::MessageOf([] { TMPMRendererWrapper wrapper(nullptr, {}); }), "Could not load libMatPointRender.so.");
  EXPECT_THROW(TMPMRendererWrapper(nullptr, {}), ELoadLibrary);
}

TEST(MPMParameterMappings, PlotTypesAndTensorComponents) {
  EXPECT_EQ(MPMPlotTypeOf(TPlotType::ptShadings), mpmrptScalar);
  EXPECT_EQ(MPMPlotTypeOf(TPlotType::ptDistributionColor), mpmrptScalar);
  EXPECT_EQ(MPMPlotTypeOf(TPlotType::ptGridArrows), mpmrptVector);
  EXPECT_EQ(MPMPlotTypeOf(TPlotType::ptCenterPrincipalDirections), mpmrptTensor);
  // Contour lines are not treated as a scalar plot, unlike shadings and distribution colours.
  EXPECT_EQ(MPMPlotTypeOf(TPlotType::ptColorContourLines), mpmrptNoResult);
  EXPECT_EQ(MPMPlotTypeOf(TPlotType::ptNone), mpmrptNoResult);

  EXPECT_EQ(TensorContourTypeOf(ctSigmaEffective2), ctPrincipalEffectiveStress);
  // A numbered principal type splits into a common contour type and a component from 1 to 3,
  // whereas ctUx, which is no principal value, stays itself and gets component 4.
  EXPECT_EQ(TensorComponentOf(ctSigmaEffective2), 2u);
  EXPECT_EQ(TensorContourTypeOf(ctdEps3), ctIncPrincipalStrain);
  EXPECT_EQ(TensorComponentOf(ctdEps3), 3u);
  EXPECT_EQ(TensorContourTypeOf(ctEps1), ctTotPrincipalStrain);
  EXPECT_EQ(TensorComponentOf(ctEps1), 1u);
  EXPECT_EQ(TensorContourTypeOf(ctUx), ctUx);
  EXPECT_EQ(TensorComponentOf(ctUx), 4u);
}

}  // namespace mpm_renderer_wrapper_test
}  // namespace qvx
