#version 440

// Multiplies an image by a tint and, for `grey`, takes its colour away. After a change, compile it again with
//   qsb --glsl "100es,120,150" --hlsl 50 --msl 12 -o recolour.frag.qsb recolour.frag
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 tint;
    float grey;
};
layout(binding = 1) uniform sampler2D source;

void main() {
    vec4 colour = texture(source, qt_TexCoord0);
    float light = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    vec3 shade = mix(colour.rgb, vec3(light), grey);
    fragColor = vec4(shade * tint.rgb, colour.a) * tint.a * qt_Opacity;
}
