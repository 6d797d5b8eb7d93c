/*
 * Builds, combines, inverts and takes apart affine transforms. TRS packs scale and rotation into
 * the upper three by three and the position into the last column; MultiplyPoint, InverseAffine and
 * the decomposing methods rely on that layout and on a bottom row of 0, 0, 0, 1. EulerAngles
 * divides out LossyScale first, then undoes the rotation formula in TRS.
 */
#include "platform/core/Matrix4x4.h"

#include <cmath>
#include <numbers>

namespace octo {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float Length(float x, float y, float z) {
    return std::sqrt(x * x + y * y + z * z);
}

// Keeps angles in [0, 360) as an inspector shows them.
float Wrap(float degrees) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) {
        wrapped += 360.0f;
    }
    // A tiny negative angle such as -0.0001 wraps to just under 360; it is shown as 0 rather than
    // as nearly a full turn.
    return wrapped >= 359.9995f ? 0.0f : wrapped;
}

}  // namespace

Matrix4x4 Matrix4x4::Identity() {
    Matrix4x4 m;
    for (int i = 0; i < 4; ++i) {
        m.Ref(i, i) = 1;
    }
    return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    const float cx = std::cos(eulerDegrees.x * kDegToRad), sx = std::sin(eulerDegrees.x * kDegToRad);
    const float cy = std::cos(eulerDegrees.y * kDegToRad), sy = std::sin(eulerDegrees.y * kDegToRad);
    const float cz = std::cos(eulerDegrees.z * kDegToRad), sz = std::sin(eulerDegrees.z * kDegToRad);
    // R = Ry * Rx * Rz
    const float r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    const float s[3] = {scale.x, scale.y, scale.z};
    Matrix4x4 m;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Scaling by column applies the scale along the object's own axes, before the
            // rotation.
            m.Ref(row, column) = r[row][column] * s[column];
        }
    }
    m.Ref(0, 3) = position.x;
    m.Ref(1, 3) = position.y;
    m.Ref(2, 3) = position.z;
    m.Ref(3, 3) = 1;
    return m;
}

// In a product a * b, b acts on the point first, so a parent's matrix goes on the left.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& other) const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += At(row, k) * other.At(k, column);
            }
            result.Ref(row, column) = sum;
        }
    }
    return result;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
    const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
    const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A flattened transform has no inverse. Zero here makes the result send every point to the
    // origin instead of filling it with infinities.
    const float inv = det == 0 ? 0 : 1 / det;
    Matrix4x4 m;
    m.Ref(0, 0) = (e * i - f * h) * inv;
    m.Ref(0, 1) = (c * h - b * i) * inv;
    m.Ref(0, 2) = (b * f - c * e) * inv;
    m.Ref(1, 0) = (f * g - d * i) * inv;
    m.Ref(1, 1) = (a * i - c * g) * inv;
    m.Ref(1, 2) = (c * d - a * f) * inv;
    m.Ref(2, 0) = (d * h - e * g) * inv;
    m.Ref(2, 1) = (b * g - a * h) * inv;
    m.Ref(2, 2) = (a * e - b * d) * inv;
    const Vector3 t = Translation();
    for (int row = 0; row < 3; ++row) {
        // The move is undone after the inverse scale and rotation, so it must pass through them.
        // With scale 2 and position 10, point 1 goes to 12; the inverse has scale 0.5 and position
        // -5, and 12 comes back to 1.
        m.Ref(row, 3) = -(m.At(row, 0) * t.x + m.At(row, 1) * t.y + m.At(row, 2) * t.z);
    }
    m.Ref(3, 3) = 1;
    return m;
}

// Lengths are never negative, so a mirrored axis loses its sign here.
Vector3 Matrix4x4::LossyScale() const {
    return {Length(At(0, 0), At(1, 0), At(2, 0)), Length(At(0, 1), At(1, 1), At(2, 1)),
            Length(At(0, 2), At(1, 2), At(2, 2))};
}

Vector3 Matrix4x4::EulerAngles() const {
    const Vector3 s = LossyScale();
    auto r = [&](int row, int column) {
        const float axis = column == 0 ? s.x : column == 1 ? s.y : s.z;
        // An axis scaled to zero has no direction left; 0 avoids a division that would give NaN.
        return axis == 0 ? 0.0f : At(row, column) / axis;
    };
    const float sx = -r(1, 2);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float x = std::asin(sx < -1 ? -1 : sx > 1 ? 1 : sx);
    float y = 0;
    float z = 0;
    // The limit is near 89.2 degrees. Beyond it cos x is almost zero, and so are both arguments of
    // each atan2. For x 90, y 30, z 50 the other branch gives x 90, y 0, z 20, the same rotation.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Looking straight up or down: y and z turn about the same axis, so z takes all of it.
        z = std::atan2(-r(0, 1), r(0, 0));
    }
    return {Wrap(x * kRadToDeg), Wrap(y * kRadToDeg), Wrap(z * kRadToDeg)};
}

}  // namespace octo
