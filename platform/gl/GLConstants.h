// Constants of OpenGL versions after 1.1 and of extensions, which the 1.x
// header of the system lacks; one home for the context host and the renderer.
#pragma once

#include <GL/gl.h>

namespace qvx::gl_constants {

constexpr GLenum kArrayBuffer = 0x8892;
constexpr GLenum kElementArrayBuffer = 0x8893;
constexpr GLenum kStaticDraw = 0x88E4;
constexpr GLenum kFramebuffer = 0x8D40;
constexpr GLenum kReadFramebuffer = 0x8CA8;
constexpr GLenum kDrawFramebuffer = 0x8CA9;
constexpr GLenum kRenderbuffer = 0x8D41;
constexpr GLenum kColorAttachment0 = 0x8CE0;
constexpr GLenum kDepthAttachment = 0x8D00;
constexpr GLenum kFramebufferComplete = 0x8CD5;
constexpr GLenum kDepthComponent24 = 0x81A6;
constexpr GLenum kRGBA8 = 0x8058;
constexpr GLenum kBGRA = 0x80E1;
constexpr GLenum kMaxSamples = 0x8D57;
constexpr GLenum kMaxRenderbufferSize = 0x84E8;
constexpr GLenum kMultisample = 0x809D;
constexpr GLenum kMultisampleFilterHintNV = 0x8534;
constexpr GLenum kFragmentShader = 0x8B30;
constexpr GLenum kVertexShader = 0x8B31;
constexpr GLenum kCompileStatus = 0x8B81;
constexpr GLenum kLinkStatus = 0x8B82;
constexpr GLenum kInfoLogLength = 0x8B84;

}  // namespace qvx::gl_constants
