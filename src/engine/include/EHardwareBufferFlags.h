#ifndef VELMORA_E_HARDWARE_BUFFER_FLAGS_H
#define VELMORA_E_HARDWARE_BUFFER_FLAGS_H

namespace irr
{
namespace scene
{

//! How the driver may keep a buffer's array in graphics memory. Buffers only
//! store the hint; the driver's hardware-buffer links read it.
enum E_HARDWARE_MAPPING
{
    EHM_NEVER = 0,
    EHM_STATIC,
    EHM_DYNAMIC,
    EHM_STREAM
};

//! Which of a buffer's two arrays an operation concerns.
enum E_BUFFER_TYPE
{
    EBT_NONE = 0,
    EBT_VERTEX = 1,
    EBT_INDEX = 2,
    EBT_VERTEX_AND_INDEX = 3
};

} // namespace scene
} // namespace irr

#endif
