/*
 * Fills one process-wide table of OpenGL function pointers and tells which groups of them are
 * complete. LoadGLEntryPoints turns the driver's version and extensions into yes/no promises and
 * hands Resolve the names for one entry in order of preference; the first promised name with an
 * address wins. An entry without such a name stays null, which is what the Has... methods test.
 * The load needs a current context and has to run before drawing code calls through GLEntryPoints.
 */
#include "visualization/rendering/GLEntryPoints.h"

#include <mutex>

#include "platform/gl/GLContextHost.h"
#include "platform/gl/GLProbe.h"
#include "visualization/core/OpenGLSupport.h"

namespace qvx {

namespace gl_entry_points {

// The table is built at the first call with its entries null, so it can be asked before the load;
// the Has... methods then answer false.
TGLEntryPoints& Table() {
  static TGLEntryPoints table;
  return table;
}

// A name and whether the driver promises it (its version or an extension):
// a dispatching GL library hands out an address for every name, so the
// address alone says nothing.
struct TCandidate {
  const char* Name;
  bool Promised;
};

// The first promised name the driver offers.
template <class F>
void Resolve(const IGLContextHost& AHost, F& AEntry, std::initializer_list<TCandidate> ACandidates) {
  // List order is the order of preference. A promised name without an address does not end the
  // search, the next one is tried. When none fits, AEntry keeps its value, which is null in a
  // table not yet filled.
  for (const TCandidate& candidate : ACandidates)
    if (candidate.Promised)
      if (TGLProc proc = AHost.GetProcAddress(candidate.Name)) {
        // The address takes the type of the table member, so the signature declared there has to
        // match the GL function; the compiler cannot check it.
        AEntry = reinterpret_cast<F>(proc);
        return;
      }
}

}  // namespace gl_entry_points

// IsRenderbuffer, IsFramebuffer, RenderbufferStorageMultisample and BlitFramebuffer do not count
// here; code that calls them has to test them for null itself.
bool TGLEntryPoints::HasFramebuffers() const {
  return GenFramebuffers && DeleteFramebuffers && BindFramebuffer && FramebufferRenderbuffer &&
         CheckFramebufferStatus && GenRenderbuffers && DeleteRenderbuffers && BindRenderbuffer && RenderbufferStorage;
}

// Covers compiling, linking and using a program. Uniforms and vertex attributes are not tested
// here; HasInstancing adds those it needs.
bool TGLEntryPoints::HasShaders() const {
  return CreateShader && ShaderSource && CompileShader && GetShaderiv && GetShaderInfoLog && DeleteShader &&
         CreateProgram && AttachShader && LinkProgram && GetProgramiv && GetProgramInfoLog && DeleteProgram &&
         UseProgram;
}

// Uniform1f, Uniform4fv and DrawElementsInstanced are not part of the answer, so a true result
// does not allow calling them untested.
bool TGLEntryPoints::HasInstancing() const {
  return HasShaders() && HasBuffers() && GetUniformLocation && Uniform3f && Uniform4f && UniformMatrix4fv &&
         EnableVertexAttribArray && DisableVertexAttribArray && VertexAttribPointer && VertexAttribDivisor &&
         DrawArraysInstanced;
}

const TGLEntryPoints& GLEntryPoints() { return gl_entry_points::Table(); }

void LoadGLEntryPoints(const IGLContextHost& AHost) {
  static std::once_flag loaded;
  // Threads that arrive during the load wait for it to end. Should the lambda throw, the flag
  // stays unset and the next call tries again. The addresses come from the first host and serve
  // the later ones too.
  std::call_once(loaded, [&AHost] {
    using gl_entry_points::Resolve;
    TGLEntryPoints& t = gl_entry_points::Table();
    const TGLDriverFacts& facts = GetOpenGLSupport().Facts();
    std::int32_t major = 0, minor = 0;
    // The version of the current context is preferred; the stored driver facts stand in when it
    // cannot be read.
    if (!ReadCurrentGLVersion(major, minor)) {
      major = facts.MajorVersion;
      minor = facts.MinorVersion;
    }
    // The minor number counts only when the major numbers are equal: 4.0 meets 3.3, while 3.1 does
    // not.
    const auto atLeast = [major, minor](std::int32_t AMajor, std::int32_t AMinor) {
      return major > AMajor || (major == AMajor && minor >= AMinor);
    };
    const bool gl15 = atLeast(1, 5), gl20 = atLeast(2, 0), gl30 = atLeast(3, 0), gl31 = atLeast(3, 1),
               gl33 = atLeast(3, 3);
    // The ARB form has function names of its own, so it needs a flag apart from gl15.
    const bool arbVbo = facts.HasExtension("GL_ARB_vertex_buffer_object");
    // Core 3.0 and the ARB extension use the same names without a suffix, so one flag serves both.
    const bool arbFbo = gl30 || facts.HasExtension("GL_ARB_framebuffer_object");
    const bool extFbo = facts.HasExtension("GL_EXT_framebuffer_object");
    // With the EXT form, multisampled storage and blits are extensions of their own. A driver with
    // extFbo alone gets plain frame buffers, while those two entries stay null.
    const bool extMultisample = facts.HasExtension("GL_EXT_framebuffer_multisample");
    const bool extBlit = facts.HasExtension("GL_EXT_framebuffer_blit");
    const bool nvCoverage = facts.HasExtension("GL_NV_framebuffer_multisample_coverage");
    Resolve(AHost, t.BindBuffer, {{"glBindBuffer", gl15}, {"glBindBufferARB", arbVbo}});
    Resolve(AHost, t.DeleteBuffers, {{"glDeleteBuffers", gl15}, {"glDeleteBuffersARB", arbVbo}});
    Resolve(AHost, t.GenBuffers, {{"glGenBuffers", gl15}, {"glGenBuffersARB", arbVbo}});
    Resolve(AHost, t.BufferData, {{"glBufferData", gl15}, {"glBufferDataARB", arbVbo}});
    Resolve(AHost, t.GenFramebuffers, {{"glGenFramebuffers", arbFbo}, {"glGenFramebuffersEXT", extFbo}});
    Resolve(AHost, t.DeleteFramebuffers, {{"glDeleteFramebuffers", arbFbo}, {"glDeleteFramebuffersEXT", extFbo}});
    Resolve(AHost, t.BindFramebuffer, {{"glBindFramebuffer", arbFbo}, {"glBindFramebufferEXT", extFbo}});
    Resolve(AHost, t.FramebufferRenderbuffer,
            {{"glFramebufferRenderbuffer", arbFbo}, {"glFramebufferRenderbufferEXT", extFbo}});
    Resolve(AHost, t.CheckFramebufferStatus,
            {{"glCheckFramebufferStatus", arbFbo}, {"glCheckFramebufferStatusEXT", extFbo}});
    Resolve(AHost, t.GenRenderbuffers, {{"glGenRenderbuffers", arbFbo}, {"glGenRenderbuffersEXT", extFbo}});
    Resolve(AHost, t.DeleteRenderbuffers, {{"glDeleteRenderbuffers", arbFbo}, {"glDeleteRenderbuffersEXT", extFbo}});
    Resolve(AHost, t.BindRenderbuffer, {{"glBindRenderbuffer", arbFbo}, {"glBindRenderbufferEXT", extFbo}});
    Resolve(AHost, t.IsRenderbuffer, {{"glIsRenderbuffer", arbFbo}, {"glIsRenderbufferEXT", extFbo}});
    Resolve(AHost, t.IsFramebuffer, {{"glIsFramebuffer", arbFbo}, {"glIsFramebufferEXT", extFbo}});
    Resolve(AHost, t.RenderbufferStorage, {{"glRenderbufferStorage", arbFbo}, {"glRenderbufferStorageEXT", extFbo}});
    Resolve(AHost, t.RenderbufferStorageMultisample,
            {{"glRenderbufferStorageMultisample", arbFbo}, {"glRenderbufferStorageMultisampleEXT", extMultisample}});
    Resolve(AHost, t.BlitFramebuffer, {{"glBlitFramebuffer", arbFbo}, {"glBlitFramebufferEXT", extBlit}});
    // From here to VertexAttribPointer there is no second name: below version 2.0 these entries
    // stay null and HasShaders and HasInstancing answer false.
    Resolve(AHost, t.CreateShader, {{"glCreateShader", gl20}});
    Resolve(AHost, t.ShaderSource, {{"glShaderSource", gl20}});
    Resolve(AHost, t.CompileShader, {{"glCompileShader", gl20}});
    Resolve(AHost, t.GetShaderiv, {{"glGetShaderiv", gl20}});
    Resolve(AHost, t.GetShaderInfoLog, {{"glGetShaderInfoLog", gl20}});
    Resolve(AHost, t.DeleteShader, {{"glDeleteShader", gl20}});
    Resolve(AHost, t.CreateProgram, {{"glCreateProgram", gl20}});
    Resolve(AHost, t.AttachShader, {{"glAttachShader", gl20}});
    Resolve(AHost, t.LinkProgram, {{"glLinkProgram", gl20}});
    Resolve(AHost, t.GetProgramiv, {{"glGetProgramiv", gl20}});
    Resolve(AHost, t.GetProgramInfoLog, {{"glGetProgramInfoLog", gl20}});
    Resolve(AHost, t.DeleteProgram, {{"glDeleteProgram", gl20}});
    Resolve(AHost, t.UseProgram, {{"glUseProgram", gl20}});
    Resolve(AHost, t.GetUniformLocation, {{"glGetUniformLocation", gl20}});
    Resolve(AHost, t.Uniform1f, {{"glUniform1f", gl20}});
    Resolve(AHost, t.Uniform3f, {{"glUniform3f", gl20}});
    Resolve(AHost, t.Uniform4f, {{"glUniform4f", gl20}});
    Resolve(AHost, t.Uniform4fv, {{"glUniform4fv", gl20}});
    Resolve(AHost, t.UniformMatrix4fv, {{"glUniformMatrix4fv", gl20}});
    Resolve(AHost, t.EnableVertexAttribArray, {{"glEnableVertexAttribArray", gl20}});
    Resolve(AHost, t.DisableVertexAttribArray, {{"glDisableVertexAttribArray", gl20}});
    Resolve(AHost, t.VertexAttribPointer, {{"glVertexAttribPointer", gl20}});
    // The divisor became core later than the instanced draw calls. A 3.1 driver has
    // glDrawArraysInstanced but needs GL_ARB_instanced_arrays for this entry, without which
    // HasInstancing is false.
    Resolve(
        AHost, t.VertexAttribDivisor,
        {{"glVertexAttribDivisor", gl33}, {"glVertexAttribDivisorARB", facts.HasExtension("GL_ARB_instanced_arrays")}});
    Resolve(
        AHost, t.DrawArraysInstanced,
        {{"glDrawArraysInstanced", gl31}, {"glDrawArraysInstancedARB", facts.HasExtension("GL_ARB_draw_instanced")}});
    Resolve(AHost, t.DrawElementsInstanced,
            {{"glDrawElementsInstanced", gl31},
             {"glDrawElementsInstancedARB", facts.HasExtension("GL_ARB_draw_instanced")}});
    Resolve(AHost, t.RenderbufferStorageMultisampleCoverageNV,
            {{"glRenderbufferStorageMultisampleCoverageNV", nvCoverage}});
  });
}

}  // namespace qvx
