#include "engine/qt/shader_warm_up.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QString>
// Qt 6.4 offers its shader compiler, which its 3D view bakes the materials with, only among its private classes.
#include <QtShaderTools/private/qspirvcompiler_p.h>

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

std::jthread WarmInterfaceLibraries(std::string family) {
  return std::jthread([family = std::move(family)] {
    static_cast<void>(QImageReader::supportedImageFormats());
    static_cast<void>(QFontMetricsF(QFont(QString::fromStdString(family))).height());
  });
}

}  // namespace Tavrin
