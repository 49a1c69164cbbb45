// The copies of a mesh that one model draws, lit as plain_lit.vert lights a model. A copy's placement turns, moves and
// sizes it alike along every axis, so its corners' normals turn with the placement and keep their direction.
VARYING vec3 shade;

void MAIN()
{
    vec3 facing = normalize(mat3(INSTANCE_MODEL_MATRIX) * NORMAL);
    vec3 light = COLOR.rgb * (ambientLight + sunLight * max(dot(facing, towardsSun), 0.0));
    // The lit material's own approximation of the sRGB curve, so that both draw the same colours.
    vec3 first = sqrt(light);
    vec3 second = sqrt(first);
    vec3 third = sqrt(second);
    shade = 0.585122381 * first + 0.783140355 * second - 0.368262736 * third;
    POSITION = INSTANCE_MODELVIEWPROJECTION_MATRIX * vec4(VERTEX, 1.0);
}
