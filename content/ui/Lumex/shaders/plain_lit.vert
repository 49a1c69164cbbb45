// The world's models at the lowest quality, where no shadow falls: the sun and the ambient light are worked out once a
// corner rather than once a pixel. The models are flat-faced, so every pixel of a face gets the colour that the lit
// material gives it, at a fraction of the software renderer's cost. Qt Quick 3D compiles this when the game runs.
VARYING vec3 shade;

void MAIN()
{
    vec3 facing = normalize(NORMAL_MATRIX * NORMAL);
    vec3 light = COLOR.rgb * (ambientLight + sunLight * max(dot(facing, towardsSun), 0.0));
    // The lit material's own approximation of the sRGB curve, so that both draw the same colours.
    vec3 first = sqrt(light);
    vec3 second = sqrt(first);
    vec3 third = sqrt(second);
    shade = 0.585122381 * first + 0.783140355 * second - 0.368262736 * third;
    POSITION = MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
