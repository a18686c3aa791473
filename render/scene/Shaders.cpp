/*
 * Holds the GLSL sources of four programs and turns each vertex and fragment pair into a linked GL
 * program. Link compiles both stages through Compile, and the first failure ends the build with
 * its message in the shared error string. A built Program finds its uniform locations on demand,
 * remembers them, and deletes its GL object when destroyed. A current GL context is needed from
 * the first compile to the last destructor.
 */
#include "render/scene/Shaders.h"

#include <vector>

namespace render {

namespace {

// Lit per vertex: the solids are flat-sided and few-sided, so per-pixel light would look the same and
// cost the software rasteriser most of its frame. Warm key light, cool sky and floor bounce, a touch of
// rim light, and darker feet of walls.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // The inverse transpose of a rotation times a scale, without inverting a matrix per vertex.
    mat3 r = mat3(m);
    vec3 n = normalize(r * (aNormal / vec3(dot(r[0], r[0]), dot(r[1], r[1]), dot(r[2], r[2]))));
    vec3 v = normalize(uCameraPos - w.xyz);
    if (dot(n, v) < 0.0) n = -n;
    float sun = max(dot(n, uSunDir), 0.0);
    vec3 sky = vec3(0.95, 0.97, 1.06);
    vec3 bounce = vec3(0.64, 0.57, 0.64);
    vec3 ambient = mix(bounce, sky, n.y * 0.5 + 0.5) * 0.64;
    vec3 light = ambient + vec3(1.0, 0.93, 0.82) * sun * 0.55;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
    float foot = mix(1.0, clamp(0.74 + w.y * 0.35, 0.74, 1.0), 1.0 - abs(n.y));
    vec3 c = iColor.rgb * light * foot + rim;
    float dist = length(uCameraPos - w.xyz);
    c = mix(c, vec3(0.93, 0.88, 0.95), clamp((dist - 40.0) / 120.0, 0.0, 0.5));
    vColor = vec4(c, iColor.a);
    gl_Position = uViewProj * w;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Takes the instance matrix and colour from the same locations as the lit shader and skips the
// normal at 1. Doubling aPos.xz turns a corner at 0.5 into 1, the scale the fragment stage fades
// over; of the colour only alpha is used.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vLocal;
out float vStrength;
void main() {
    vLocal = aPos.xz * 2.0;
    vStrength = iColor.a;
    gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0));
}
)";

// Full strength up to radius 0.25, then a smooth fade to nothing at 1: at 0.625 the smoothstep
// gives 0.5, so half is left.
const char* kShadowFragment = R"(#version 330 core
in vec2 vLocal;
in float vStrength;
out vec4 oColor;
void main() {
    float r = length(vLocal);
    float a = vStrength * (1.0 - smoothstep(0.25, 1.0, r));
    if (a <= 0.0) discard;
    oColor = vec4(0.12, 0.08, 0.16, a);
}
)";

// Negative z runs along uUp, so a corner at z = -0.5 is on the top edge and gets v = 1. The face
// drawn without a texture counts on v growing upwards: eyes at positive f.y, mouth at negative.
const char* kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform vec3 uCenter;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
void main() {
    vUv = vec2(aPos.x + 0.5, 0.5 - aPos.z);
    vec3 w = uCenter + uRight * aPos.x - uUp * aPos.z;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Without its picture a bubble still reads as an emoji: a white round with a face in it.
const char* kBillboardFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uHasTexture;
uniform vec4 uColor;
uniform float uFace;
out vec4 oColor;
void main() {
    if (uHasTexture) {
        vec4 t = texture(uTexture, vUv) * uColor;
        if (t.a < 0.02) discard;
        oColor = t;
        return;
    }
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    if (r > 1.0) discard;
    vec3 c = vec3(1.0);
    if (r > 0.92) c = vec3(0.35, 0.3, 0.45);
    vec2 f = p / 0.72;
    float fr = length(f);
    if (fr < 1.0) {
        vec3 faces[5] = vec3[5](vec3(1.0, 0.82, 0.2), vec3(1.0, 0.55, 0.65), vec3(0.55, 0.8, 1.0),
                                vec3(0.6, 0.9, 0.5), vec3(1.0, 0.65, 0.3));
        c = faces[int(uFace)];
        if (fr > 0.92) c *= 0.75;
        vec2 eye = vec2(abs(f.x) - 0.33, f.y - 0.25);
        if (length(eye * vec2(1.0, 0.7)) < 0.13) c = vec3(0.15, 0.1, 0.12);
        float smile = length(vec2(f.x, f.y + 0.05));
        if (f.y < -0.1 && smile > 0.45 && smile < 0.58) c = vec3(0.4, 0.15, 0.15);
    }
    oColor = vec4(c * uColor.rgb, uColor.a);
}
)";

// One oversized triangle built from gl_VertexID, without attributes: (-1,-1), (3,-1) and (-1,3)
// cover the screen, and vUv runs 0 to 1 over the visible part. With z equal to w it lies on the
// far plane.
const char* kBackgroundVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kBackgroundFragment = R"(#version 330 core
in vec2 vUv;
out vec4 oColor;
void main() {
    vec3 top = vec3(0.45, 0.62, 0.92);
    vec3 bottom = vec3(0.96, 0.78, 0.86);
    oColor = vec4(mix(bottom, top, smoothstep(0.0, 1.0, vUv.y)), 1.0);
}
)";

// Returns 0 on failure, which GL never gives a real shader, so Link can test the result directly.
GLuint Compile(GLenum kind, const char* source, const char* name, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length can be 0 when there is no log; one zeroed char still makes
        // log.data() a valid empty string.
        std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string("the ") + name + " shader does not compile: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Link(Program& p, const char* vs, const char* fs, const char* name, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // While attached, the shaders are only marked for deletion; GL frees them together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("the ") + name + " shaders do not link: " + log;
        // p.id stays set here, so the Program's destructor still deletes the failed program.
        return false;
    }
    return true;
}

} // namespace

// Asks GL once per name. A name the program does not use gives -1, which is cached too and which
// glUniform calls ignore. Relinking the same id would make the cached locations stale.
GLint Program::Uniform(const char* name) const {
    if (auto it = uniforms.find(name); it != uniforms.end()) return it->second;
    const GLint at = glGetUniformLocation(id, name);
    uniforms.emplace(name, at);
    return at;
}

Program::~Program() {
    if (id) glDeleteProgram(id);
}

// Stops at the first failure: if the billboard pair fails, lit and shadow stay built and
// background is not touched.
bool BuildPrograms(Program& lit, Program& shadow, Program& billboard, Program& background, std::string& error) {
    return Link(lit, kLitVertex, kLitFragment, "lit", error) &&
           Link(shadow, kShadowVertex, kShadowFragment, "shadow", error) &&
           Link(billboard, kBillboardVertex, kBillboardFragment, "picture", error) &&
           Link(background, kBackgroundVertex, kBackgroundFragment, "background", error);
}

} // namespace render
