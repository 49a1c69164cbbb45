#version 440

// Draws a picture only where its mask is opaque, the mask stretched over it, then tints and greys it as the recolour
// shader does. Each sprite's vector says where it lies in its texture, as shares of it (x, y, width, height); all zero
// for a picture that fills its texture. After a change, compile it again with
//   qsb --glsl "100es,120,150" --hlsl 50 --msl 12 -o masked.frag.qsb masked.frag
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 tint;
    float grey;
    vec4 _MainSpriteData;
    vec4 _MaskSpriteData;
};
layout(binding = 1) uniform sampler2D source;
layout(binding = 2) uniform sampler2D maskSource;

vec2 inTexture(vec4 sprite, vec2 local) {
    return sprite == vec4(0.0) ? local : sprite.xy + local * sprite.zw;
}

void main() {
    vec4 colour = texture(source, inTexture(_MainSpriteData, qt_TexCoord0));
    float cover = texture(maskSource, inTexture(_MaskSpriteData, qt_TexCoord0)).a;
    float light = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    vec3 shade = mix(colour.rgb, vec3(light), grey);
    fragColor = vec4(shade * tint.rgb, colour.a) * cover * tint.a * qt_Opacity;
}
