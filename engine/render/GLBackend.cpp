// The OpenGL 3.3 core backend. Meshes and textures are uploaded on first use and after each
// change; draw items that follow each other with the same mesh, material and facing are drawn
// as one instanced call (model matrices in a per-camera instance buffer).
// GPU objects remember the context they were made in: after the backend (and its context) is
// gone, assets still holding them re-upload in the next context instead of using stale names.
// Index: GPU objects (GLTexture, GLMesh) -> shader sources and Program (Compile, Link) ->
// GLBackend: frame and cameras (BeginFrame ...), the GUI pass (DrawGui), read-back
// (ReadPixels), programs and textures (ProgramFor, BindTexture), mesh upload (PrepareMesh),
// batching and instanced draws (SameBatch, GroupOpaque, DrawBatch) -> MakeGLBackend.
// A frame is drawn into an offscreen target of the logical screen's size, read back from there
// and, at its end, copied into the window scaled to fit with its aspect kept. So the frame in
// which a screen turns is already drawn at its new shape, whatever size the window (or the
// offscreen driver's fixed surface) still has.
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tf {

namespace {

// Each backend takes the next number as its generation and stamps it on the GPU objects it makes.
// Counting starts at 1, so 0 is free to mean that no context is live.
uint64_t gNextGeneration = 1;
uint64_t gLiveGeneration = 0;  // the context objects may be deleted in; 0 when none

// The GL side of one Texture, owned through its gpu.resource. An asset can outlive the backend, so
// the destructor deletes the name only while the context it was made in is the live one; in a
// later context the same number could belong to some other texture.
struct GLTexture final : GpuResource {
  GLuint id = 0;
  int width = 0, height = 0;
  // The start value -1 matches no GL enum, so the first bind sets both parameters. That matters
  // because GL's default minifying filter expects mipmaps, and none are uploaded here.
  GLint wrap = -1, filter = -1;  // as last set on the GL object
  uint64_t generation = 0;
  ~GLTexture() override {
    if (id && generation == gLiveGeneration) glDeleteTextures(1, &id);
  }
};

// The GL side of one Mesh, under the same generation rule as GLTexture. vboBytes and iboBytes are
// the allocated sizes, which can be larger than what the current mesh fills; indexCount is what is
// drawn. invalid marks a version that failed validation, which DrawBatch skips.
struct GLMesh final : GpuResource {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  size_t vboBytes = 0, iboBytes = 0;
  bool invalid = false;
  uint64_t generation = 0;
  ~GLMesh() override {
    if (generation != gLiveGeneration) return;
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
  }
};

// One interleaved vertex of 12 floats, 48 bytes. The order and sizes here must agree with the
// attribute setup in PrepareMesh and with locations 0 to 3 of kVertexSource.
struct MeshVertex {
  float pos[3];
  float normal[3];
  float uv[2];
  float color[4];
};

// Shared by all mesh programs; Link puts the version line and the feature defines in front. aModel
// is a per-instance mat4 and fills the four attribute locations 4 to 7, one per column, so a new
// vertex attribute has to start at 8.
constexpr const char* kVertexSource = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uMainST;
uniform vec4 uMain2ST;
out vec3 vNormal;
out vec2 vUV;
out vec2 vUV2;
out vec4 vColor;
out float vDist;
void main() {
  vec4 world = aModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
  // The inverse transpose of rotation times scale is rotation over scale, which is cheaper than
  // a per-vertex inverse and exact unless a parent's non-uniform scale shears the child.
  mat3 m = mat3(aModel);
  vec3 invScaleSq = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
  vNormal = m * (aNormal * invScaleSq);
  vUV = aUV * uMainST.xy + uMainST.zw;
  vUV2 = aUV * uMain2ST.xy + uMain2ST.zw;
  vColor = aColor;
  vDist = distance(world.xyz, uCameraPos);
}
)";

// The defines from ProgramFor choose which inputs count. The alpha cut comes before fog and tests
// the final alpha, after colour, vertex colour and texture are multiplied. Fog changes only rgb:
// with density 0.02 at distance 50, d is 1 and f is about 0.37, so 37 percent of the surface
// colour is left. Light directions point the way the light travels, hence the minus sign. The
// light arrays hold four entries, which limits the count of a light set.
constexpr const char* kFragmentSource = R"(
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV2;
in vec4 vColor;
in float vDist;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uMainTex2;
uniform float uBlendValue;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uAlphaCut;
void main() {
  vec4 c = uColor;
#ifdef VERTEX_COLOR
  c *= vColor;
#endif
#ifdef TEXTURED
  vec4 t = texture(uMainTex, vUV);
#ifdef BLEND2
  t = mix(t, texture(uMainTex2, vUV2), clamp(uBlendValue, 0.0, 1.0));
#endif
  c *= t;
#endif
#ifdef LIT
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i) light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
  c.rgb *= light;
#endif
  if (c.a < uAlphaCut) discard;
  if (uFog != 0) {
    float d = uFogDensity * vDist;
    float f = clamp(exp(-d * d), 0.0, 1.0);
    c.rgb = mix(uFogColor, c.rgb, f);
  }
  fragColor = c;
}
)";

// Turns pixels with a top-left origin into clip space, flipping y. On an 800 x 600 screen (0, 0)
// becomes (-1, 1), (400, 150) becomes (0, 0.5) and (800, 600) becomes (1, -1).
constexpr const char* kGuiVertexSource = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
  vUV = aUV;
  vColor = aColor;
}
)";

constexpr const char* kGuiFragmentSource = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

// A linked program with its uniform locations and a note of what its uniforms hold now. GL keeps
// uniform values per program, so the two stamps let DrawBatch skip uploads that would change
// nothing. A location of -1 means the variant does not use that uniform, and GL ignores writes to
// it.
struct Program {
  GLuint id = 0;
  GLint viewProj = -1, cameraPos = -1, mainST = -1, main2ST = -1, color = -1, mainTex = -1, mainTex2 = -1,
        blendValue = -1, ambient = -1, lightCount = -1, lightDir = -1, lightColor = -1, fog = -1, fogColor = -1,
        fogDensity = -1, alphaCut = -1;
  int cameraStamp = -1;  // the camera drawing these per-camera uniforms are set for
  int lightSet = -1;     // the camera's light set the light uniforms hold
};

// Returns 0 after logging the compiler's message, with the shader object already deleted, so the
// caller has nothing to free on failure.
GLuint Compile(GLenum type, const std::string& source, const std::string& what) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    LogErrorF("render: shader '{}' does not compile: {}", what, log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Compiles both stages before checking either, so one run reports the errors of both. The version
// line has to come first in GLSL, which is why the defines follow it. Returns 0 on failure;
// otherwise the caller owns the program.
GLuint Link(const std::string& defines, const char* vs, const char* fs, const std::string& what) {
  std::string head = "#version 330 core\n" + defines;
  GLuint v = Compile(GL_VERTEX_SHADER, head + vs, what);
  GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, what);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The shaders are still attached, so GL only marks them here and frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    LogErrorF("render: shader '{}' does not link: {}", what, log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

Vector4 ST(const Vector2& scale, const Vector2& offset) { return Vector4(scale.x, scale.y, offset.x, offset.y); }

class GLBackend final : public RenderBackend {
 public:
  // Needs a current GL context, since it creates objects at once. The GUI vertex array is set up
  // here for good: it remembers the index buffer and, for each attribute, the buffer bound to
  // GL_ARRAY_BUFFER at the time of the pointer call. DrawGui therefore only refills the buffers.
  // Attribute locations 0 to 2 match kGuiVertexSource.
  explicit GLBackend(Window& window) : window_(window), generation_(gNextGeneration++) {
    gLiveGeneration = generation_;
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &guiVao_);
    glGenBuffers(1, &guiVbo_);
    glGenBuffers(1, &guiIbo_);
    glBindVertexArray(guiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, guiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, guiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    guiProgram_ = Link("", kGuiVertexSource, kGuiFragmentSource, "GUI");
    guiScreen_ = glGetUniformLocation(guiProgram_, "uScreen");
    guiTex_ = glGetUniformLocation(guiProgram_, "uTex");
    // Stands in wherever no texture is given. Multiplying by white changes nothing, so untextured
    // batches can use the same shader as textured ones.
    white_ = std::make_shared<Texture>(1, 1, Colors::white);
    white_->name = "white";
  }

  // Has to run while the context is still current.
  ~GLBackend() override {
    // Released while this generation is still the live one, so that its GL texture is really
    // deleted. After the last line of this destructor the name would just be dropped.
    white_.reset();
    for (auto& [name, p] : programs_)
      if (p.id) glDeleteProgram(p.id);
    if (guiProgram_) glDeleteProgram(guiProgram_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &guiVbo_);
    glDeleteBuffers(1, &guiIbo_);
    glDeleteVertexArrays(1, &guiVao_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    // A newer backend may already have made its own generation live; that one must stay.
    if (gLiveGeneration == generation_) gLiveGeneration = 0;
  }

  bool isNull() const override { return false; }
  int targetWidth() const override { return Screen::width(); }
  int targetHeight() const override { return Screen::height(); }

  // Makes or resizes the target, so a change of the logical screen size takes effect here. glClear
  // obeys the scissor test and the write masks, so state left by earlier drawing is reset before
  // the clear.
  void BeginFrame() override {
    ++cameraStamp_;
    BindTarget();
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Whatever no camera covers reads as black, not as last frame's leftovers.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  // Draws one camera into its part of the target: clear, group the items, upload all model
  // matrices, then one instanced call per batch. The items are expected in draw order already;
  // GroupOpaque only gathers equal ones inside opaque stretches. A camera without items still
  // clears its rectangle.
  void DrawCamera(const Camera& camera, const FrameLighting& lighting, const std::vector<DrawItem>& items,
                  RenderStats& stats) override {
    // A new stamp makes every program upload its camera and lighting uniforms again on first use.
    ++cameraStamp_;
    float sx = static_cast<float>(width_) / static_cast<float>(Screen::width());
    float sy = static_cast<float>(height_) / static_cast<float>(Screen::height());
    Rect pr = camera.pixelRect();
    GLint vx = static_cast<GLint>(std::lround(pr.x * sx)), vy = static_cast<GLint>(std::lround(pr.y * sy));
    // The edges are rounded, not the width, so neighbouring cameras meet without a gap or overlap.
    // On a target 101 pixels wide, two halves meeting at 50.5 give 0 to 51 and 51 to 101.
    GLsizei vw = static_cast<GLsizei>(std::lround(pr.xMax() * sx)) - vx;
    GLsizei vh = static_cast<GLsizei>(std::lround(pr.yMax() * sy)) - vy;
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    // glViewport does not limit glClear. The scissor keeps this camera's clear inside its own
    // rectangle, so pictures of other cameras survive.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& bg = camera.backgroundColor;
    switch (camera.clearFlags) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClearFlags::Nothing:
        break;
    }
    if (items.empty()) return;

    // The render matrices are used, not the transform's, so that the camera's render offset shows
    // in the picture.
    viewProj_ = camera.renderViewProjectionMatrix();
    cameraPos_ = camera.renderPosition();
    lighting_ = &lighting;

    // Must come before the matrices are copied: a batch is a range of positions in order_, and the
    // same range is read from instanceData_.
    GroupOpaque(items);
    // Every model matrix of this camera in one upload; batches point into it.
    instanceData_.resize(order_.size());
    for (size_t i = 0; i < order_.size(); ++i) instanceData_[i] = items[order_[i]].model;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Matrix4)), instanceData_.data(),
                 GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // Other passes may have changed the bound program and textures since. Zero is never the name
    // of a made object, so the first batch binds everything anew.
    currentProgram_ = 0;
    bound_[0] = bound_[1] = 0;
    size_t i = 0;
    // Takes the longest run of neighbours that share all batch state. For the meshes A, A, B with
    // equal state otherwise, this draws (first 0, count 2) and then (first 2, count 1).
    while (i < order_.size()) {
      const DrawItem& first = items[order_[i]];
      size_t j = i + 1;
      while (j < order_.size() && SameBatch(items[order_[j]], first)) ++j;
      DrawBatch(first, i, j - i, stats);
      i = j;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
  }

  // Draws the list's batches in order over the finished 3D picture, with depth test, depth writes
  // and culling off. Positions are divided by the logical screen size, while viewport and scissors
  // are in target pixels; sx and sy convert between the two and are 1 unless the screen changed
  // since the target was made.
  void DrawGui(const Draw2D& list, RenderStats& stats) override {
    if (list.empty() || !guiProgram_) return;
    // Into this frame's target as it is: a screen that turned since BeginFrame shows next frame.
    if (targetMade_)
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    else
      BindTarget();
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha channel has its own factors so that it adds up as coverage. Half-transparent over
    // opaque gives 0.5 + 1 * 0.5 = 1, while the colour factors would give 0.5 * 0.5 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(guiProgram_);
    currentProgram_ = guiProgram_;
    bound_[0] = bound_[1] = 0;
    glUniform2f(guiScreen_, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    glUniform1i(guiTex_, 0);
    glBindVertexArray(guiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, guiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(Vertex2D)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, guiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    float sx = static_cast<float>(width_) / static_cast<float>(Screen::width());
    float sy = static_cast<float>(height_) / static_cast<float>(Screen::height());
    for (const Batch2D& b : list.batches()) {
      if (b.indexCount == 0) continue;
      if (b.scissor) {
        // GUI rectangles are top-left based, GL scissors bottom-left based.
        const Rect& r = *b.scissor;
        GLint x0 = static_cast<GLint>(std::lround(r.x * sx));
        GLint x1 = static_cast<GLint>(std::lround(r.xMax() * sx));
        GLint yTop = static_cast<GLint>(std::lround(r.y * sy));
        GLint yBottom = static_cast<GLint>(std::lround(r.yMax() * sy));
        glEnable(GL_SCISSOR_TEST);
        // For a target 720 high, a rectangle from y 100 to 150 becomes a scissor at 570 with
        // height 50. Negative sizes are a GL error, so an inverted rectangle is cut to an empty
        // one.
        glScissor(x0, height_ - yBottom, std::max(0, x1 - x0), std::max(0, yBottom - yTop));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      BindTexture(0, b.texture ? b.texture.get() : white_.get());
      // The last argument is a byte offset into the index buffer: firstIndex 6 means byte 24. The
      // indices already count from the start of the whole vertex list, so no base vertex is
      // needed.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
      ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
  }

  // Copies the frame into the window: scaled to fit, aspect kept, centred on black.
  void EndFrame() override {
    // No target exists until the first BindTarget, so there is nothing to copy yet.
    if (!fbo_) return;
    const int dw = window_.drawableWidth(), dh = window_.drawableHeight();
    // The smaller ratio makes the picture fit both ways. A 1080 x 1920 frame in a 1280 x 720
    // window gets the scale 0.375, so it is drawn 405 x 720 at x = 437, y = 0.
    const float scale = std::min(static_cast<float>(dw) / static_cast<float>(width_),
                                 static_cast<float>(dh) / static_cast<float>(height_));
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * scale)));
    const int x = (dw - w) / 2, y = (dh - h) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // Only needed when bars are left beside the picture. The blit does not touch them, and the
    // window's back buffer may hold anything.
    if (w != dw || h != dh) {
      glViewport(0, 0, dw, dh);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                      w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
    // Binds the target again so that later drawing does not land in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  }

  // Gives the target's pixels as RGBA with the top row first, at the target's size, whatever the
  // window's size is. Before the first target is made it returns false and leaves the outputs
  // alone.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override {
    if (!fbo_) return false;
    width = width_;
    height = height_;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // GL rows start at the bottom; images start at the top. Pictures are opaque.
    for (int y = 0; y < height; ++y) {
      // With 3 rows, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
      std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
      for (size_t x = 3; x < row; x += 4) rgba[static_cast<size_t>(y) * row + x] = 255;
    }
    return glGetError() == GL_NO_ERROR;
  }

 private:
  // Binds the frame's target, made (again) at the logical screen's size when that changed.
  void BindTarget() {
    const int w = Screen::width(), h = Screen::height();
    if (!fbo_) {
      glGenFramebuffers(1, &fbo_);
      glGenRenderbuffers(1, &colorRb_);
      glGenRenderbuffers(1, &depthRb_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // targetMade_ is checked as well because width_ and height_ start at 1 x 1, which a real
    // screen size could match before any storage exists.
    if (w == width_ && h == height_ && targetMade_) return;
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    // Depth and stencil share one buffer. It has to be resized along with the colour buffer, since
    // the drawable area of a framebuffer is only what all its attachments cover.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      LogErrorF("render: the {}x{} frame target is not complete", w, h);
    width_ = w;
    height_ = h;
    targetMade_ = true;
  }

  // Finds or builds the program for a shader, cached by name alone: two ShaderInfo with the same
  // name share a program, so their flags must agree. A failed build is cached too, with id 0, so
  // it is logged once and not compiled again for every batch. References into the map stay valid
  // when others are added.
  Program& ProgramFor(const ShaderInfo& info) {
    auto it = programs_.find(info.name);
    if (it != programs_.end()) return it->second;
    std::string defines;
    if (info.lit) defines += "#define LIT\n";
    if (info.textured) defines += "#define TEXTURED\n";
    if (info.blend2) defines += "#define BLEND2\n";
    if (info.vertexColor) defines += "#define VERTEX_COLOR\n";
    Program p;
    p.id = Link(defines, kVertexSource, kFragmentSource, info.name);
    if (p.id) {
      auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
      p.viewProj = loc("uViewProj");
      p.cameraPos = loc("uCameraPos");
      p.mainST = loc("uMainST");
      p.main2ST = loc("uMain2ST");
      p.color = loc("uColor");
      p.mainTex = loc("uMainTex");
      p.mainTex2 = loc("uMainTex2");
      p.blendValue = loc("uBlendValue");
      p.ambient = loc("uAmbient");
      p.lightCount = loc("uLightCount");
      p.lightDir = loc("uLightDir");
      p.lightColor = loc("uLightColor");
      p.fog = loc("uFog");
      p.fogColor = loc("uFogColor");
      p.fogDensity = loc("uFogDensity");
      p.alphaCut = loc("uAlphaCut");
      glUseProgram(p.id);
      currentProgram_ = p.id;
      // Sampler units never change, so they are set once here: the main texture on unit 0, the
      // second on unit 1, as BindTexture is called in DrawBatch. glUniform writes to the program
      // in use, hence the glUseProgram before it.
      glUniform1i(p.mainTex, 0);
      glUniform1i(p.mainTex2, 1);
    }
    return programs_.emplace(info.name, p).first->second;
  }

  // Binds a texture to a unit and brings its GL object up to date: made if missing or from another
  // context, pixels uploaded if the version moved on, wrap and filter set if they differ. A null
  // texture binds white. The early return needs all of these to match already, and bound_ to be
  // right, so within a pass textures may only be bound through this method.
  void BindTexture(int unit, const Texture* t) {
    if (!t) t = white_.get();
    auto* res = dynamic_cast<GLTexture*>(t->gpu.resource.get());
    if (res && res->generation == generation_ && bound_[unit] == res->id && t->gpu.uploadedVersion == t->version() &&
        res->wrap == (t->wrapMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE) &&
        res->filter == (t->filterMode == TextureFilter::Point ? GL_NEAREST : GL_LINEAR))
      return;
    glActiveTexture(GL_TEXTURE0 + unit);
    if (res && res->generation != generation_) {
      // The name belongs to a context that is gone. Its destructor sees a generation that is not
      // live and leaves GL alone, and a fresh object is made below.
      t->gpu.Reset();
      res = nullptr;
    }
    if (!res) {
      auto fresh = std::make_unique<GLTexture>();
      fresh->generation = generation_;
      glGenTextures(1, &fresh->id);
      res = fresh.get();
      t->gpu.resource = std::move(fresh);
      t->gpu.uploadedVersion = 0;
    }
    glBindTexture(GL_TEXTURE_2D, res->id);
    bound_[unit] = res->id;
    if (t->gpu.uploadedVersion != t->version()) {
      int w = t->width(), h = t->height();
      const auto& px = t->pixels();
      // Pixels that do not fill the stated size are not uploaded, because GL would read past the
      // end of the buffer.
      if (w > 0 && h > 0 && px.size() == static_cast<size_t>(w) * h * 4) {
        // Texture rows are stored top first; GL wants the bottom row (v = 0) first.
        flip_.resize(px.size());
        size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y)
          std::memcpy(&flip_[static_cast<size_t>(y) * row], &px[static_cast<size_t>(h - 1 - y) * row], row);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The same size reuses the existing storage; only a new size allocates.
        if (res->width == w && res->height == h)
          glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, flip_.data());
        else
          glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flip_.data());
        res->width = w;
        res->height = h;
      }
      t->gpu.uploadedVersion = t->version();
    }
    GLint wrap = t->wrapMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint filter = t->filterMode == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    if (res->wrap != wrap) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
      res->wrap = wrap;
    }
    if (res->filter != filter) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
      res->filter = filter;
    }
  }

  // Returns the mesh's GL object, uploading when the mesh's version changed. It binds vertex
  // arrays and buffers on the way, so DrawBatch binds its own afterwards. The result can be marked
  // invalid, which the caller has to check.
  GLMesh* PrepareMesh(const Mesh& mesh) {
    auto* res = dynamic_cast<GLMesh*>(mesh.gpu.resource.get());
    if (res && res->generation != generation_) {
      mesh.gpu.Reset();
      res = nullptr;
    }
    if (!res) {
      auto fresh = std::make_unique<GLMesh>();
      fresh->generation = generation_;
      glGenVertexArrays(1, &fresh->vao);
      glGenBuffers(1, &fresh->vbo);
      glGenBuffers(1, &fresh->ibo);
      glBindVertexArray(fresh->vao);
      glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
      auto attrib = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offset));
      };
      attrib(0, 3, offsetof(MeshVertex, pos));
      attrib(1, 3, offsetof(MeshVertex, normal));
      attrib(2, 2, offsetof(MeshVertex, uv));
      attrib(3, 4, offsetof(MeshVertex, color));
      // The four columns of aModel advance once per instance instead of once per vertex. Their
      // pointers are left out here, since they differ from batch to batch and DrawBatch sets them.
      for (GLuint k = 0; k < 4; ++k) {
        glEnableVertexAttribArray(4 + k);
        glVertexAttribDivisor(4 + k, 1);
      }
      res = fresh.get();
      mesh.gpu.resource = std::move(fresh);
      mesh.gpu.uploadedVersion = 0;
    }
    if (mesh.gpu.uploadedVersion != mesh.version()) {
      // Stored before validation, so a broken mesh is checked once per version and not at every
      // draw.
      mesh.gpu.uploadedVersion = mesh.version();
      std::string problem = mesh.Validate();
      res->invalid = !problem.empty();
      if (res->invalid) {
        // Keyed by name and version, so each broken version is logged once even if it is validated
        // again, for instance in a new context.
        if (reportedMeshes_.insert(mesh.name + "#" + std::to_string(mesh.version())).second)
          LogErrorF("render: mesh '{}' is not drawn: {}", mesh.name, problem);
        return res;
      }
      const auto& v = mesh.vertices();
      const auto& n = mesh.normals();
      const auto& uv = mesh.uv();
      const auto& c = mesh.colors();
      vertexScratch_.resize(v.size());
      for (size_t i = 0; i < v.size(); ++i) {
        MeshVertex& mv = vertexScratch_[i];
        // Missing streams get neutral values: normal up, UV zero, colour white. So one vertex
        // layout serves every mesh.
        Vector3 nn = n.empty() ? Vec3::up : n[i];
        Vector2 tt = uv.empty() ? Vector2(0) : uv[i];
        Color cc = c.empty() ? Colors::white : c[i];
        std::memcpy(mv.pos, &v[i], sizeof(mv.pos));
        std::memcpy(mv.normal, &nn, sizeof(mv.normal));
        std::memcpy(mv.uv, &tt, sizeof(mv.uv));
        std::memcpy(mv.color, &cc, sizeof(mv.color));
      }
      // The index buffer binding is part of the vertex array. Without this line the index upload
      // below would go to the buffer of whichever array was bound last.
      glBindVertexArray(res->vao);
      glBindBuffer(GL_ARRAY_BUFFER, res->vbo);
      size_t vb = vertexScratch_.size() * sizeof(MeshVertex);
      // The buffer is kept while the data fits and fills at least a quarter of it. With 4800 bytes
      // allocated, 30 vertices (1440 bytes) are written in place, while 20 (960 bytes) get a new,
      // smaller buffer.
      if (vb > res->vboBytes || vb * 4 < res->vboBytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), vertexScratch_.data(), GL_DYNAMIC_DRAW);
        res->vboBytes = vb;
      } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), vertexScratch_.data());
      }
      size_t ib = mesh.triangles().size() * sizeof(uint32_t);
      if (ib > res->iboBytes || ib * 4 < res->iboBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), mesh.triangles().data(), GL_DYNAMIC_DRAW);
        res->iboBytes = ib;
      } else {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), mesh.triangles().data());
      }
      res->indexCount = static_cast<GLsizei>(mesh.triangles().size());
    }
    return res;
  }

  // Compares everything DrawBatch reads from the first item on behalf of the whole batch, apart
  // from the mesh's own data. Any further per-item state used there must be added here and to
  // GroupKey.
  static bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && a.mirrored == b.mirrored && a.twoSided == b.twoSided &&
           a.lightSet == b.lightSet;
  }

  // Draw order for this camera. Within a stretch of opaque items of one queue and sorting
  // order, items sharing mesh and material are pulled together (each group placed where its
  // nearest item was, near to far inside it) so they draw as one instanced call; with depth
  // testing the picture is the same, only ties between coplanar surfaces may resolve
  // differently. Transparent items keep their exact back-to-front order.
  void GroupOpaque(const std::vector<DrawItem>& items) {
    order_.clear();
    order_.reserve(items.size());
    size_t i = 0;
    while (i < items.size()) {
      const DrawItem& a = items[i];
      bool opaque = !IsTransparentQueue(a.queue) && a.material && a.material->shaderInfo().blend == BlendMode::Opaque;
      size_t j = i + 1;
      if (opaque)
        while (j < items.size() && items[j].queue == a.queue && items[j].sortingOrder == a.sortingOrder &&
               items[j].material && items[j].material->shaderInfo().blend == BlendMode::Opaque)
          ++j;
      // One or two items cannot be improved by grouping: two equal ones are neighbours already.
      // Transparent items take this way too, as stretches of one.
      if (j - i <= 2) {
        for (size_t k = i; k < j; ++k) order_.push_back(static_cast<uint32_t>(k));
      } else {
        groups_.clear();
        groupOf_.clear();
        for (size_t k = i; k < j; ++k) {
          const DrawItem& it = items[k];
          GroupKey key{it.mesh, it.material, it.mirrored, it.twoSided, it.lightSet};
          // A new key gets the next group index, so groups keep the order in which their first
          // item appeared. Items using meshes A, B, A, C make the groups (0, 2), (1), (3) and the
          // order 0, 2, 1, 3.
          auto [pos, fresh] = groupOf_.try_emplace(key, groups_.size());
          if (fresh) groups_.emplace_back();
          groups_[pos->second].push_back(static_cast<uint32_t>(k));
        }
        for (const auto& g : groups_) order_.insert(order_.end(), g.begin(), g.end());
      }
      i = j;
    }
  }

  // Draws count instances whose matrices start at position first of the instance buffer; mesh,
  // material and facing come from item, the first of them. A batch with no mesh or material, a
  // failed program or a mesh that is invalid or empty is skipped without counting a draw call.
  void DrawBatch(const DrawItem& item, size_t first, size_t count, RenderStats& stats) {
    if (!item.mesh || !item.material) return;
    const Material& m = *item.material;
    const ShaderInfo& info = m.shaderInfo();
    Program& p = ProgramFor(info);
    if (!p.id) return;
    GLMesh* gm = PrepareMesh(*item.mesh);
    if (!gm || gm->invalid || gm->indexCount == 0) return;

    if (currentProgram_ != p.id) {
      glUseProgram(p.id);
      currentProgram_ = p.id;
    }
    // The first use of this program for this camera. Uniforms that stay the same for the whole
    // camera are sent once, however many batches follow.
    if (p.cameraStamp != cameraStamp_) {
      p.cameraStamp = cameraStamp_;
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj_[0][0]);
      glUniform3fv(p.cameraPos, 1, &cameraPos_[0]);
      glUniform3f(p.ambient, lighting_->ambient.r, lighting_->ambient.g, lighting_->ambient.b);
      // Light set numbers refer to the current camera's lighting, so an equal number from the last
      // camera may mean other lights. -1 matches no item and forces the upload below.
      p.lightSet = -1;
      bool fog = lighting_->fog && info.fog;
      glUniform1i(p.fog, fog ? 1 : 0);
      // Added light fades out in fog rather than turning fog-coloured.
      Color fc = info.blend == BlendMode::Additive ? Colors::black : lighting_->fogColor;
      glUniform3f(p.fogColor, fc.r, fc.g, fc.b);
      glUniform1f(p.fogDensity, lighting_->fogDensity);
    }
    if (p.lightSet != item.lightSet && item.lightSet < lighting_->lightSets.size()) {
      p.lightSet = item.lightSet;
      const LightSet& set = lighting_->lightSets[item.lightSet];
      glUniform1i(p.lightCount, set.count);
      for (int k = 0; k < set.count; ++k) {
        const DirectionalLightData& light = lighting_->lights[set.index[k]];
        Vector3 d = Normalized(light.direction);
        // An unlit program has no light arrays (location -1): -1 + k would name another uniform.
        if (p.lightDir >= 0) glUniform3f(p.lightDir + k, d.x, d.y, d.z);
        if (p.lightColor >= 0) glUniform3f(p.lightColor + k, light.color.r, light.color.g, light.color.b);
      }
    }
    // A material whose shader is not known shows in magenta, so it stands out in the picture.
    Color color = m.shaderKnown() ? m.color() : Color(1, 0, 1, 1);
    glUniform4fv(p.color, 1, &color[0]);
    Vector4 st = ST(m.mainTextureScale(), m.mainTextureOffset());
    glUniform4fv(p.mainST, 1, &st[0]);
    Vector4 st2 = ST(m.GetTextureScale("_MainTex2"), m.GetTextureOffset("_MainTex2"));
    glUniform4fv(p.main2ST, 1, &st2[0]);
    glUniform1f(p.blendValue, m.GetFloat("_BlendValue"));
    // Shaders that write depth leave fully transparent texels out, so they hide nothing.
    glUniform1f(p.alphaCut, info.zWrite ? 0.004f : 0.0f);
    if (info.textured) {
      BindTexture(0, m.mainTexture().get());
      if (info.blend2) BindTexture(1, m.GetTexture("_MainTex2").get());
    }

    switch (info.blend) {
      case BlendMode::Opaque:
        glDisable(GL_BLEND);
        break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Same factors as in the GUI pass, so an opaque target keeps alpha 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        // Adds colour weighted by source alpha and leaves the target's alpha as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
    // Set for each batch, since the one before may have turned depth writes off. DrawCamera turns
    // them on again at the end, because a depth clear needs them.
    glDepthMask(info.zWrite ? GL_TRUE : GL_FALSE);
    if (item.twoSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // A mirrored model matrix reverses the winding of its triangles on screen. The front face is
      // swapped to match, or the near sides would be culled.
      glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    }

    glBindVertexArray(gm->vao);
    // Attribute pointers take the buffer bound at this moment, and PrepareMesh may have left a
    // vertex buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // GL 3.3 has no base instance for draws, so the batch's start goes into the pointers. For
    // first = 3 and column k = 2 the offset is 3 * 64 + 2 * 16 = 224 bytes.
    for (GLuint k = 0; k < 4; ++k)
      glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                            reinterpret_cast<void*>(first * sizeof(Matrix4) + k * sizeof(Vector4)));
    glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
  }

  Window& window_;
  uint64_t generation_;
  int width_ = 1, height_ = 1;  // of the frame target
  GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  bool targetMade_ = false;
  std::map<std::string, Program, std::less<>> programs_;
  GLuint instanceVbo_ = 0;
  GLuint guiVao_ = 0, guiVbo_ = 0, guiIbo_ = 0, guiProgram_ = 0;
  GLint guiScreen_ = -1, guiTex_ = -1;
  std::shared_ptr<Texture> white_;
  // The fields must stay the same as those compared in SameBatch. If one were missing here, a
  // group could mix items that SameBatch splits again, which costs extra draw calls.
  struct GroupKey {
    const Mesh* mesh;
    const Material* material;
    bool mirrored, twoSided;
    uint16_t lightSet;
    bool operator==(const GroupKey&) const = default;
  };
  struct GroupKeyHash {
    size_t operator()(const GroupKey& k) const {
      size_t h = std::hash<const void*>()(k.mesh) * 31 + std::hash<const void*>()(k.material);
      // The two flags go into the two low bits made free by the multiplication by 4, so the four
      // combinations of mirrored and two-sided add 0 to 3.
      return (h * 4 + (k.mirrored ? 2 : 0) + (k.twoSided ? 1 : 0)) * 31 + k.lightSet;
    }
  };
  // Indices into the current camera's item list, in draw order. Like the other scratch containers
  // here, it is a member so that its memory is reused from camera to camera.
  std::vector<uint32_t> order_;
  std::vector<std::vector<uint32_t>> groups_;
  std::unordered_map<GroupKey, size_t, GroupKeyHash> groupOf_;
  GLuint currentProgram_ = 0;
  GLuint bound_[2] = {0, 0};  // texture names bound to units 0 and 1 during one pass
  std::vector<Matrix4> instanceData_;
  std::vector<MeshVertex> vertexScratch_;
  std::vector<uint8_t> flip_;
  std::unordered_set<std::string> reportedMeshes_;
  Matrix4 viewProj_{1.0f};
  Vector3 cameraPos_{0, 0, 0};
  // Not owned. It points at the argument of the current DrawCamera call and must not be read
  // outside of it.
  const FrameLighting* lighting_ = nullptr;
  int cameraStamp_ = 0;
};

}  // namespace

// The window's GL context must be current, as both the version query and the backend's constructor
// call GL. The caller has to handle a null result. The backend keeps a reference to the window,
// which therefore has to outlive it.
std::unique_ptr<RenderBackend> MakeGLBackend(Window& window) {
  if (!epoxy_has_gl_extension("GL_ARB_instanced_arrays") && epoxy_gl_version() < 33) {
    LogError("render: the GL context is older than 3.3");
    return nullptr;
  }
  return std::make_unique<GLBackend>(window);
}

}  // namespace tf
