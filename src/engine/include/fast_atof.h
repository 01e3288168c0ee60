#ifndef VELMORA_FAST_ATOF_H
#define VELMORA_FAST_ATOF_H

namespace irr
{
namespace core
{

//! Entry n is 10 to the power -n (entry 0 is 0): scales a decimal fraction
//! of n digits.
inline const float fast_atof_table[16] = {0.f,     0.1f,     0.01f,     0.001f,     0.0001f,     0.00001f,
                                          0.000001f, 0.0000001f, 0.00000001f, 0.000000001f, 0.0000000001f,
                                          0.00000000001f, 0.000000000001f, 0.0000000000001f,
                                          0.00000000000001f, 0.000000000000001f};

} // namespace core
} // namespace irr

#endif
