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
void MatrixTranslate(AffineMatrix* m, int dx, int dy, AffineMatrix* inverse = nullptr);
void MatrixScale(AffineMatrix* m, double sx, double sy, AffineMatrix* inverse = nullptr);
DPoint2 MatrixTransformPoint(const AffineMatrix* m, DPoint2 in, DPoint2* out = nullptr);
void MatrixCopy(AffineMatrix* dest, const AffineMatrix& src);
AffineMatrix& DefaultMatrix();
