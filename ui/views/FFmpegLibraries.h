// FFmpeg's libraries, loaded when a film is first made or its encoders are
// listed instead of with the program: with what they load in turn (some
// hundred codec, network and graphics libraries) they take about 15 MB of the
// memory of every run, and most runs (a picture, an export, a served project)
// make no film. The functions the film writer calls are bound by name from the
// libraries of the major versions the program was built against.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace qvx::ffmpeg_libraries {

// The functions, each of the name and type of FFmpeg's own, by library.
// clang-format off
#define QVX_FFMPEG_FUNCTIONS(X)                                                                                      \
  X(Util, av_frame_alloc) X(Util, av_frame_free) X(Util, av_frame_get_buffer) X(Util, av_frame_make_writable)        \
  X(Util, av_log_set_level) X(Util, av_pix_fmt_count_planes) X(Util, av_pix_fmt_desc_get)                            \
  X(Codec, av_packet_alloc) X(Codec, av_packet_free) X(Codec, av_packet_rescale_ts) X(Codec, avcodec_alloc_context3) \
  X(Codec, avcodec_find_encoder_by_name) X(Codec, avcodec_free_context) X(Codec, avcodec_open2)                      \
  X(Codec, avcodec_parameters_from_context) X(Codec, avcodec_receive_packet) X(Codec, avcodec_send_frame)            \
  X(Format, av_interleaved_write_frame) X(Format, av_write_trailer) X(Format, avformat_alloc_output_context2)         \
  X(Format, avformat_free_context) X(Format, avformat_new_stream) X(Format, avformat_write_header)                    \
  X(Format, avio_closep) X(Format, avio_open)                                                                         \
  X(Scale, sws_freeContext) X(Scale, sws_getContext) X(Scale, sws_scale)
// clang-format on

struct TFFmpeg {
#define QVX_FFMPEG_MEMBER(ALibrary, AName) decltype(&::AName) AName = nullptr;
  QVX_FFMPEG_FUNCTIONS(QVX_FFMPEG_MEMBER)
#undef QVX_FFMPEG_MEMBER
};

// The functions, the libraries loaded at the first call (from any thread);
// null when a library or one of the functions cannot be loaded, the loader's
// reason in AReason then.
const TFFmpeg* FFmpeg(std::string* AReason = nullptr);

// The file names the libraries are loaded by (libavutil.so.57, ...).
std::string LibraryFileName(const char* ABaseName, int AMajorVersion);

}  // namespace qvx::ffmpeg_libraries
