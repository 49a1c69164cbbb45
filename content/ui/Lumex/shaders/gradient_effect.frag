#version 440

// Copies of a label's shape moved by `offset` (one for a shadow, one towards each diagonal for an outline), coloured
// along a vertical gradient by the height where each copy is drawn within the label's rectangle. After a change,
// compile it again with
//   qsb --glsl "100es,120,150" --hlsl 50 --msl 12 -o gradient_effect.frag.qsb gradient_effect.frag
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    // The copy's offset in texture units, y down.
    vec2 offset;
    // The label's rectangle in texture units: left, top, right, bottom.
    vec4 label;
    vec4 bottomColour;
    vec4 topColour;
    float outline;
};
layout(binding = 1) uniform sampler2D picture;

float coverage(vec2 at) {
    if (at.x < 0.0 || at.y < 0.0 || at.x > 1.0 || at.y > 1.0) {
        return 0.0;
    }
    return texture(picture, at).a;
}

void main() {
    vec2 at = qt_TexCoord0;
    float height = label.w - label.y;
    // 0 at the label's bottom edge, 1 at its top; a flat label takes the gradient's start.
    float up = height > 0.0 ? clamp((label.w - at.y) / height, 0.0, 1.0) : 0.0;
    vec4 colour = mix(bottomColour, topColour, up);
    // Copies of one colour laid over each other.
    float clear = 1.0 - coverage(at - offset) * colour.a;
    if (outline > 0.5) {
        clear *= 1.0 - coverage(at - vec2(offset.x, -offset.y)) * colour.a;
        clear *= 1.0 - coverage(at - vec2(-offset.x, offset.y)) * colour.a;
        clear *= 1.0 - coverage(at + offset) * colour.a;
    }
    float alpha = 1.0 - clear;
    fragColor = vec4(colour.rgb * alpha, alpha) * qt_Opacity;
}
