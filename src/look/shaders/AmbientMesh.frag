#version 440
// A 3 x 3 mesh gradient whose centre point moves; the other eight points stay on the edges.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 centre;
    vec4 c0;
    vec4 c1;
    vec4 c2;
    vec4 c3;
    vec4 c4;
    vec4 c5;
    vec4 c6;
    vec4 c7;
    vec4 c8;
};

float cross2(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }

// Where p lies in the quad a (top-left), b (top-right), c (bottom-right), d (bottom-left), as (u, v).
vec2 quadCoordinates(vec2 p, vec2 a, vec2 b, vec2 c, vec2 d) {
    vec2 e = b - a;
    vec2 f = d - a;
    vec2 g = a - b + c - d;
    vec2 h = p - a;
    float k2 = cross2(g, f);
    float k1 = cross2(e, f) + cross2(h, g);
    float k0 = cross2(h, e);
    if (abs(k2) < 1e-6) {
        float v = -k0 / k1;
        return vec2((h.x - f.x * v) / (e.x + g.x * v), v);
    }
    float w = k1 * k1 - 4.0 * k0 * k2;
    if (w < 0.0) return vec2(-1.0);
    w = sqrt(w);
    float v = (-k1 - w) / (2.0 * k2);
    float u = (h.x - f.x * v) / (e.x + g.x * v);
    if (u < -0.001 || u > 1.001 || v < -0.001 || v > 1.001) {
        v = (-k1 + w) / (2.0 * k2);
        u = (h.x - f.x * v) / (e.x + g.x * v);
    }
    return vec2(u, v);
}

bool inside(vec2 uv) { return uv.x >= -0.001 && uv.x <= 1.001 && uv.y >= -0.001 && uv.y <= 1.001; }

// Catmull-Rom through three values at g in 0...2, ends held flat, so colours blend without creases.
vec4 smoothThrough(vec4 a, vec4 b, vec4 c, float g) {
    vec4 p0; vec4 p1; vec4 p2; vec4 p3; float t;
    if (g < 1.0) { p0 = a; p1 = a; p2 = b; p3 = c; t = g; }
    else { p0 = a; p1 = b; p2 = c; p3 = c; t = g - 1.0; }
    float t2 = t * t;
    float t3 = t2 * t;
    return 0.5 * ((2.0 * p1) + (-p0 + p2) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t2 +
                  (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t3);
}

void main() {
    vec2 p = qt_TexCoord0;
    vec2 grid;
    vec2 uv = quadCoordinates(p, vec2(0.0, 0.0), vec2(0.5, 0.0), centre, vec2(0.0, 0.5));
    if (inside(uv)) grid = uv;
    else {
        uv = quadCoordinates(p, vec2(0.5, 0.0), vec2(1.0, 0.0), vec2(1.0, 0.5), centre);
        if (inside(uv)) grid = uv + vec2(1.0, 0.0);
        else {
            uv = quadCoordinates(p, vec2(0.0, 0.5), centre, vec2(0.5, 1.0), vec2(0.0, 1.0));
            if (inside(uv)) grid = uv + vec2(0.0, 1.0);
            else grid = clamp(quadCoordinates(p, centre, vec2(1.0, 0.5), vec2(1.0, 1.0), vec2(0.5, 1.0)), 0.0, 1.0)
                        + vec2(1.0, 1.0);
        }
    }
    grid = clamp(grid, 0.0, 2.0);
    vec4 top = smoothThrough(c0, c1, c2, grid.x);
    vec4 middle = smoothThrough(c3, c4, c5, grid.x);
    vec4 bottom = smoothThrough(c6, c7, c8, grid.x);
    fragColor = clamp(smoothThrough(top, middle, bottom, grid.y), 0.0, 1.0) * qt_Opacity;
}
