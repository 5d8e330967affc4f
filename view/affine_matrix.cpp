/*
 * Keeps a process-wide default matrix that replaces any null matrix argument, and one scratch
 * matrix that translate and scale fill with a step before folding it into the target with
 * MatrixMultiply and, given an inverse, into that with MatrixPreMultiply. Products keep only two
 * columns; the third is reset to (0, 0, ±1), so m22 holds just the orientation sign.
 */
#include "view/affine_matrix.h"

namespace {
AffineMatrix g_default;
AffineMatrix g_scratch;  // shared by translate and scale: UI thread only

AffineMatrix* OrDefault(AffineMatrix* m) { return m ? m : &g_default; }
}  // namespace

AffineMatrix& DefaultMatrix() { return g_default; }

void MatrixSetIdentity(AffineMatrix* matrix) {
    AffineMatrix* m = OrDefault(matrix);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m->m[r][c] = r == c ? 1.0 : 0.0;
}

void MatrixMultiply(AffineMatrix* a, const AffineMatrix& b) {
    a = OrDefault(a);
    // Flips on b's diagonal product alone: a scale of sx = -1, sy = 2 turns m22 from 1 to -1.
    const bool mirrored = (a->m[2][2] < 0) != (b.m[0][0] * b.m[1][1] < 0);
    // Reset so b's translation row is added once, not weighted by the sign.
    a->m[2][2] = 1.0;
    double t[3][3];
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r)
            t[r][c] = a->m[r][0] * b.m[0][c] + a->m[r][1] * b.m[1][c] + a->m[r][2] * b.m[2][c];
    t[0][2] = t[1][2] = 0.0;
    t[2][2] = mirrored ? -1.0 : 1.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) a->m[r][c] = t[r][c];
}

// b is overwritten with the product, so a caller's step matrix in b is lost.
void MatrixPreMultiply(AffineMatrix* m, AffineMatrix* b) {
    MatrixMultiply(b, *m);
    MatrixCopy(m, *b);
}

void MatrixTranslate(AffineMatrix* m, double dx, double dy, AffineMatrix* inverse) {
    MatrixSetIdentity(&g_scratch);
    g_scratch.m[2][0] = dx;
    g_scratch.m[2][1] = dy;
    MatrixMultiply(OrDefault(m), g_scratch);
    if (inverse) {
        g_scratch.m[2][0] = -dx;
        g_scratch.m[2][1] = -dy;
        MatrixPreMultiply(inverse, &g_scratch);
    }
}

void MatrixScale(AffineMatrix* m, double sx, double sy, AffineMatrix* inverse) {
    MatrixSetIdentity(&g_scratch);
    g_scratch.m[0][0] = sx;
    g_scratch.m[1][1] = sy;
    MatrixMultiply(OrDefault(m), g_scratch);
    if (inverse) {
        g_scratch.m[0][0] = 1.0 / sx;
        g_scratch.m[1][1] = 1.0 / sy;
        MatrixPreMultiply(inverse, &g_scratch);
    }
}

DPoint2 MatrixTransformPoint(const AffineMatrix* m, DPoint2 in, DPoint2* out) {
    const AffineMatrix& a = m ? *m : g_default;
    const DPoint2 r = TransformByMatrix(a, in);
    if (out) *out = r;
    return r;
}

void MatrixCopy(AffineMatrix* dest, const AffineMatrix& src) { *OrDefault(dest) = src; }
