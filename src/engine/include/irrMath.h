/*
 * Supplies the scalar constants and small inline helpers that numeric code builds on: conversion,
 * selection, tolerant comparison and roots. The functions keep no state and can be called in any
 * order. Overloads pick the arithmetic by argument type, so floating-point comparisons default to
 * a small tolerance while integer ones default to exact.
 */
#ifndef VELMORA_IRR_MATH_H
#define VELMORA_IRR_MATH_H

#include <cmath>

#include "irrTypes.h"

namespace irr
{
namespace core
{

//! Tolerance of every "equal" and "zero" test of the math types.
const f32 ROUNDING_ERROR_32 = 0.000001f;
const f64 ROUNDING_ERROR_64 = 0.00000001;

const f32 PI = 3.14159265359f;
const f32 RECIPROCAL_PI = 1.0f / PI;
const f32 HALF_PI = PI / 2.0f;
const f64 PI64 = 3.1415926535897932384626433832795028841971693993751;
const f64 RECIPROCAL_PI64 = 1.0 / PI64;

//! Degrees to radians: the single-precision factor and the double one.
const f32 DEGTORAD = 0.017453292f;
const f32 RADTODEG = 180.0f / PI;
const f64 DEGTORAD64 = 0.017453292519943295;
const f64 RADTODEG64 = 180.0 / PI64;

//! f32 to s32, fraction dropped; out-of-range values clamp to the range and
//! NaN gives 0, so no conversion overflows.
inline s32 truncToS32(f32 v)
{
    // Only NaN differs from itself; it would fail both range tests below and reach the cast.
    if (!(v == v))
        return 0;
    // The literal rounds to 2147483648.0f, so the largest value passed on to the cast is
    // 2147483520.
    if (v >= 2147483647.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return (s32)v;
}

// Returns a reference to an argument, so a result taken from temporaries must not be kept by
// reference.
template <class T> inline const T& min_(const T& a, const T& b) { return a < b ? a : b; }
template <class T> inline const T& min_(const T& a, const T& b, const T& c)
{
    return a < b ? min_(a, c) : min_(b, c);
}
template <class T> inline const T& max_(const T& a, const T& b) { return a < b ? b : a; }
template <class T> inline const T& max_(const T& a, const T& b, const T& c)
{
    return a < b ? max_(b, c) : max_(a, c);
}
template <class T> inline T abs_(const T& a) { return a < (T)0 ? -a : a; }
template <class T> inline const T clamp(const T& value, const T& low, const T& high)
{
    // The upper bound is applied last and wins if the bounds cross: value 5, low 10, high 3 gives
    // 10, then 3.
    return min_(max_(value, low), high);
}
template <class T> inline T lerp(const T& a, const T& b, const f32 t)
{
    return (T)(a * (1.f - t)) + (b * t);
}

//! b lies within [a - tolerance, a + tolerance].
inline bool equals(const f32 a, const f32 b, const f32 tolerance = ROUNDING_ERROR_32)
{
    // The tolerance is absolute: near 100 adjacent f32 values lie about 0.0000076 apart, so in
    // single precision the default accepts only an identical value.
    return (b <= a + tolerance) && (b >= a - tolerance);
}
inline bool equals(const f64 a, const f64 b, const f64 tolerance = ROUNDING_ERROR_64)
{
    return (b <= a + tolerance) && (b >= a - tolerance);
}
//! Integers compare exactly unless a tolerance is given.
inline bool equals(const s32 a, const s32 b, const s32 tolerance = 0)
{
    return (b <= a + tolerance) && (b >= a - tolerance);
}
inline bool equals(const u32 a, const u32 b, const u32 tolerance = 0)
{
    // Adding on both sides avoids a - tolerance, which would wrap for a = 1, tolerance = 2.
    return (a + tolerance >= b) && (b + tolerance >= a);
}

inline bool iszero(const f32 a, const f32 tolerance = ROUNDING_ERROR_32)
{
    return std::fabs(a) <= tolerance;
}
inline bool iszero(const f64 a, const f64 tolerance = ROUNDING_ERROR_64)
{
    return std::fabs(a) <= tolerance;
}
inline bool iszero(const s32 a, const s32 tolerance = 0) { return a <= tolerance && a >= -tolerance; }
inline bool iszero(const u32 a, const u32 tolerance = 0) { return a <= tolerance; }

inline f32 reciprocal(const f32 f) { return 1.f / f; }
inline f64 reciprocal(const f64 f) { return 1.0 / f; }
inline f32 squareroot(const f32 f) { return std::sqrt(f); }
inline f64 squareroot(const f64 f) { return std::sqrt(f); }
// Drops the fraction: 10 gives 3.
inline s32 squareroot(const s32 f) { return (s32)std::sqrt((f32)f); }
inline f32 reciprocal_squareroot(const f32 x) { return 1.f / std::sqrt(x); }
inline f64 reciprocal_squareroot(const f64 x) { return 1.0 / std::sqrt(x); }

} // namespace core
} // namespace irr

#endif
