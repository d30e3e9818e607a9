// The GLSL texts of the node and stress-point collections' mode 6, as the
// program has always carried them (no version line, fixed-function built-ins,
// lines ended by LF CR), without the declarations of built-ins (gl_Color,
// gl_FrontColor) they once carried, which no compiler accepts.
//
// The 2D vertex texts move every vertex by the uniform "scale" along its
// normal (nodes) or its first texture coordinate (stress points: the unit
// offset of the octahedron's corner), so that a symbol built at one draw
// factor is drawn at another without rebuilding its buffers. The uniform
// "light" is declared and never set.
#pragma once

namespace qvx::collection_shader_texts {

inline constexpr const char* kVertex3D =
    "varying vec3 normal, lightDir, eyeVec;uniform vec4 light;void main(){\tnormal = gl_NormalMatrix * "
    "gl_Normal;\n\r\tvec3 vVertex = vec3(gl_ModelViewMatrix * gl_Vertex);\n\r\tlightDir = "
    "vec3(gl_LightSource[0].position.xyz - vVertex);\n\r\teyeVec = -vVertex;\n\r gl_FrontColor = "
    "gl_Color;\tgl_Position "
    "= ftransform();}";

inline constexpr const char* kNodeVertex2D =
    "varying vec3 normal, lightDir, eyeVec;uniform vec4 light;uniform float scale;void main(){\tnormal = "
    "gl_NormalMatrix * gl_Normal;\n\r vec4 v = gl_Vertex + scale * vec4(gl_Normal, 0.0);\n\r\tvec3 vVertex = "
    "vec3(gl_ModelViewMatrix * v);\n\r\tlightDir = vec3(gl_LightSource[0].position.xyz - vVertex);\n\r\teyeVec = "
    "vec3(0.0, 0.0, 1.0);\n\r gl_FrontColor = gl_Color;\tgl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * "
    "v;\n\r}";

inline constexpr const char* kStressPointVertex2D =
    "varying vec3 normal, lightDir, eyeVec;uniform vec4 light;uniform float scale;void main(){\tnormal = "
    "gl_NormalMatrix * gl_Normal;\n\r vec4 v = gl_Vertex + scale * vec4(gl_MultiTexCoord0.xyz, 0.0);\n\r\tvec3 vVertex "
    "= vec3(gl_ModelViewMatrix * v);\n\r\tlightDir = vec3(gl_LightSource[0].position.xyz - vVertex);\n\r\teyeVec = "
    "vec3(0.0, 0.0, 1.0);\n\r gl_FrontColor = gl_Color;\tgl_Position = gl_ProjectionMatrix * gl_ModelViewMatrix * "
    "v;\n\r}";

// Ambient plus diffuse from light source 0, and a grey specular term of shininess 6.
inline constexpr const char* kLitFragment =
    "varying vec3 normal;varying vec3 lightDir;varying vec3 eyeVec;float shininess = 6.0;void main (void){\tvec4 "
    "final_color = (gl_LightSource[0].ambient * gl_Color);\tvec3 N = normalize(normal);\tvec3 L = "
    "normalize(lightDir);\tfloat lambertTerm = dot(N,L);\tif(lambertTerm > 0.0)\t{\t\tfinal_color += "
    "gl_LightSource[0].diffuse *\t\t               gl_Color *\t\t\t\t\t         lambertTerm;\t\tvec3 E = "
    "normalize(eyeVec);\t\tvec3 R = reflect(-L, N);\t\tfloat specular = pow( max(dot(R, E), 0.0), shininess "
    ");\t\tfinal_color += vec4(1.0) *\t\t               vec4(0.6, 0.6, 0.6, 1.0) *\t\t\t\t\t         "
    "specular;\t}\tgl_FragColor = final_color;}";

// The pick pass: the pick colour reaches the frame buffer unchanged.
inline constexpr const char* kFlatFragment = "void main (void){  gl_FragColor = gl_Color;}";

// The lit text for drawing, the flat one for picking.
inline const char* Fragment(bool APicking) { return APicking ? kFlatFragment : kLitFragment; }

}  // namespace qvx::collection_shader_texts
