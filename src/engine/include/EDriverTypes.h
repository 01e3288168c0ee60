#ifndef VELMORA_E_DRIVER_TYPES_H
#define VELMORA_E_DRIVER_TYPES_H

namespace irr
{
namespace video
{

//! The kinds of video driver the device can be asked for.
enum E_DRIVER_TYPE
{
    EDT_NULL = 0,
    EDT_SOFTWARE = 1,
    EDT_SOFTWARE2 = 2,
    EDT_DIRECT3D8 = 3,
    EDT_DIRECT3D9 = 4,
    EDT_OGLES1 = 5
};

} // namespace video
} // namespace irr

#endif
