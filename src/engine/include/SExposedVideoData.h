#ifndef VELMORA_S_EXPOSED_VIDEO_DATA_H
#define VELMORA_S_EXPOSED_VIDEO_DATA_H

namespace irr
{
namespace video
{

//! Platform handles a driver may expose; three pointer-sized words, all
//! null in every driver of this system.
struct SExposedVideoData
{
    SExposedVideoData() : Window(0), Display(0), Context(0) {}

    void* Window;
    void* Display;
    void* Context;
};

} // namespace video
} // namespace irr

#endif
