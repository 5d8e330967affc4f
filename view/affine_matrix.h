#pragma once
// The view transform: a 3x3 matrix of doubles applied to row vectors (x, y, 1).
// Rows 0 and 1 hold the linear part, row 2 the translation; m22 keeps the orientation sign.

struct AffineMatrix {
    double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

struct DPoint2 {
    double x = 0.0;
    double y = 0.0;
};

// A null matrix argument stands for the process-wide default matrix.
void MatrixSetIdentity(AffineMatrix* matrix);
void MatrixMultiply(AffineMatrix* a, const AffineMatrix& b);      // a := a x b
void MatrixPreMultiply(AffineMatrix* m, AffineMatrix* b);         // m := b x m (b receives it too)
void MatrixTranslate(AffineMatrix* m, double dx, double dy, AffineMatrix* inverse = nullptr);
void MatrixScale(AffineMatrix* m, double sx, double sy, AffineMatrix* inverse = nullptr);
DPoint2 MatrixTransformPoint(const AffineMatrix* m, DPoint2 in, DPoint2* out = nullptr);
// The same for a given matrix, inline: the paint transforms every point it draws.
inline DPoint2 TransformByMatrix(const AffineMatrix& a, DPoint2 in) {
    return {in.x * a.m[0][0] + in.y * a.m[1][0] + a.m[2][0], in.x * a.m[0][1] + in.y * a.m[1][1] + a.m[2][1]};
}
void MatrixCopy(AffineMatrix* dest, const AffineMatrix& src);
AffineMatrix& DefaultMatrix();
