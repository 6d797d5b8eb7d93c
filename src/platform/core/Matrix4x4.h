#pragma once

#include <array>

#include "platform/core/Vector.h"

namespace octo {

// An affine transform, column-major. Rotations are Euler angles in degrees applied z, then x, then y.
class Matrix4x4 {
public:
    static Matrix4x4 Identity();
    static Matrix4x4 TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);

    Matrix4x4 operator*(const Matrix4x4& other) const;
    Vector3 MultiplyPoint(Vector3 point) const;
    // A direction: rotated and scaled, not moved.
    Vector3 MultiplyVector(Vector3 vector) const;
    Matrix4x4 InverseAffine() const;

    Vector3 Translation() const { return {m_[12], m_[13], m_[14]}; }
    // Length of each basis axis: the scale as seen from the world.
    Vector3 LossyScale() const;
    // The rotation part as Euler angles in degrees, assuming no shear.
    Vector3 EulerAngles() const;

    float At(int row, int column) const { return m_[column * 4 + row]; }

private:
    float& Ref(int row, int column) { return m_[column * 4 + row]; }
    std::array<float, 16> m_{};
};

}  // namespace octo
