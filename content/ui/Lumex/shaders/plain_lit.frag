// The colour that the corners worked out (plain_lit.vert, plain_lit_copies.vert), as it stands.
VARYING vec3 shade;

void MAIN()
{
    FRAGCOLOR = vec4(shade, 1.0);
}
