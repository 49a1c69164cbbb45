#include "engine/qt/shader_warm_up.h"

#include <QByteArray>
#include <QString>

// Qt 6.4 declares its shader compiler only in a header that needs another not installed with the development
// package, although the library exports the class. These declarations are what the warm-up calls: the stage by its
// values, the compiler by the members used, and its one pointer to private data.
QT_BEGIN_NAMESPACE
class QShader {
 public:
  enum Stage {
    VertexStage = 0,
    TessellationControlStage,
    TessellationEvaluationStage,
    GeometryStage,
    FragmentStage,
    ComputeStage
  };
};

class QSpirvCompiler {
 public:
  QSpirvCompiler();
  ~QSpirvCompiler();
  QSpirvCompiler(const QSpirvCompiler&) = delete;
  QSpirvCompiler& operator=(const QSpirvCompiler&) = delete;
  void setSourceString(const QByteArray& sourceString, QShader::Stage stage, const QString& fileName = QString());
  QByteArray compileToSpirv();

 private:
  void* d = nullptr;
};
QT_END_NAMESPACE

namespace Tavrin {

namespace {

// The 3D view's materials are generated in this version; the compiler's tables of built-in names are made for a
// version at its first compile, for every stage at once.
constexpr const char* WarmUpSource = R"(#version 440
layout(location = 0) in vec3 attr_pos;
layout(std140, binding = 0) uniform Frame {
  mat4 modelViewProjection;
} frame;
void main() {
  gl_Position = frame.modelViewProjection * vec4(attr_pos, 1.0);
}
)";

}  // namespace

bool CompileWarmUpShader() {
  QSpirvCompiler compiler;
  compiler.setSourceString(QByteArray(WarmUpSource), QShader::VertexStage);
  return !compiler.compileToSpirv().isEmpty();
}

std::jthread WarmShaderCompiler() {
  return std::jthread([] { static_cast<void>(CompileWarmUpShader()); });
}

}  // namespace Tavrin
