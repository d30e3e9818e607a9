/*
 * Loads four shared libraries on the first request, fills a table of function pointers from them
 * and keeps the outcome, good or bad, for the rest of the run. FFmpeg goes through Loaded, which
 * does the work once and afterwards only hands back the stored result. A caller gets the table
 * only when each library and each function was found; otherwise it gets the first failure as text.
 */
#include "ui/views/FFmpegLibraries.h"

extern "C" {
#include <libavcodec/version_major.h>
#include <libavformat/version_major.h>
#include <libavutil/version.h>
#include <libswscale/version_major.h>
}

#include "platform/os/DynamicLibrary.h"

namespace qvx::ffmpeg_libraries {

namespace ffmpeg_libraries_detail {

// The libraries and the functions bound from them; they stay loaded for the rest of the run.
struct TLoaded {
  TDynamicLibrary Util, Codec, Format, Scale;
  TFFmpeg Functions;
  bool Complete = false;
  std::string Reason;
};

const TLoaded& Loaded() {
  // The initialiser of a function-local static runs once, and other threads arriving meanwhile
  // wait for it. The object is never deleted, so the function pointers handed out stay valid even
  // while the program's statics are destroyed.
  static const TLoaded* const loaded = [] {
    auto* result = new TLoaded;
    const auto load = [&](TDynamicLibrary& ALibrary, const char* ABaseName, int AMajor) {
      // After a failure the remaining libraries are not tried, so Reason keeps naming the first
      // cause.
      if (!result->Reason.empty()) return;
      std::string reason;
      ALibrary = TDynamicLibrary::TryLoad(LibraryFileName(ABaseName, AMajor), false, &reason);
      if (!ALibrary.Loaded()) result->Reason = reason.empty() ? "Could not load " + ALibrary.LibraryName() : reason;
    };
    // Each before those that load it.
    load(result->Util, "libavutil", LIBAVUTIL_VERSION_MAJOR);
    load(result->Scale, "libswscale", LIBSWSCALE_VERSION_MAJOR);
    load(result->Codec, "libavcodec", LIBAVCODEC_VERSION_MAJOR);
    load(result->Format, "libavformat", LIBAVFORMAT_VERSION_MAJOR);
    if (!result->Reason.empty()) return result;
// X(Util, av_frame_alloc) looks up "av_frame_alloc" in result->Util. decltype does not evaluate
// its operand, so naming the function here creates no link-time dependency on FFmpeg.
#define QVX_FFMPEG_BIND(ALibrary, AName)                                                                      \
  result->Functions.AName = reinterpret_cast<decltype(&::AName)>(result->ALibrary.TryGetProcAddress(#AName)); \
  if (!result->Functions.AName && result->Reason.empty())                                                     \
    result->Reason = "Could not load " #AName " from " + result->ALibrary.LibraryName();
    QVX_FFMPEG_FUNCTIONS(QVX_FFMPEG_BIND)
#undef QVX_FFMPEG_BIND
    result->Complete = result->Reason.empty();
    return result;
  }();
  return *loaded;
}

}  // namespace ffmpeg_libraries_detail

const TFFmpeg* FFmpeg(std::string* AReason) {
  const ffmpeg_libraries_detail::TLoaded& loaded = ffmpeg_libraries_detail::Loaded();
  // On success AReason is left as the caller passed it.
  if (!loaded.Complete && AReason) *AReason = loaded.Reason;
  return loaded.Complete ? &loaded.Functions : nullptr;
}

std::string LibraryFileName(const char* ABaseName, int AMajorVersion) {
  return std::string(ABaseName) + ".so." + std::to_string(AMajorVersion);
}

}  // namespace qvx::ffmpeg_libraries
