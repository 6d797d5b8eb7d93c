/*
 * Plain value types for points, directions, scales and grid squares, with arithmetic that returns
 * new values and leaves its operands alone. Components start at zero. Equality is exact, component
 * by component, with no tolerance, so float results reached by different sums may compare unequal.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace octo {

struct Vector2 {
    float x = 0;
    float y = 0;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    // Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15).
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vector2, Vector2) = default;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vector3 One() { return {1, 1, 1}; }
    // t is not clamped: from 0 to 10, 0.5 gives 5 and 1.5 runs past the end to 15.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr bool operator==(Vector3, Vector3) = default;
};

// Zero for perpendicular vectors, negative when they point more apart than together; a vector with
// itself gives its squared length.
inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The root of the vector's dot product with itself: (3, 4, 0) gives the root of 25, which is 5.
inline float Length(Vector3 v) {
    return std::sqrt(Dot(v, v));
}

// Of unit length in the same direction; the zero vector stays as it is.
inline Vector3 Normalized(Vector3 v) {
    const float length = Length(v);
    // The zero test comes first because 1 / length would be infinite and turn zero components into
    // NaN.
    return length == 0 ? v : v * (1 / length);
}

// A board or pattern square: x counts columns, y counts rows.
struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
};

}  // namespace octo
