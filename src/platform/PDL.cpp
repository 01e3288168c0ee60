/*
 * Keeps one record for the whole process, which the PDL_* calls write and pdlRecord() hands out by
 * reference.
 */
#include "PDL.h"

#include <cstdio>

namespace
{

velmora::platform::PDLRecord Record;

PDL_Err note(velmora::platform::PDLCall& call, int value)
{
    ++call.count;
    call.last = value;
    return PDL_NOERROR;
}

} // namespace

PDL_Err PDL_SetOrientation(PDL_Orientation orientation)
{
    return note(Record.setOrientation, orientation);
}

PDL_Err PDL_ScreenTimeoutEnable(PDL_bool enable)
{
    return note(Record.screenTimeoutEnable, enable);
}

PDL_Err PDL_NotifyMusicPlaying(PDL_bool musicPlaying)
{
    return note(Record.notifyMusicPlaying, musicPlaying);
}

PDL_Err PDL_BannerMessagesEnable(PDL_bool enable)
{
    return note(Record.bannerMessagesEnable, enable);
}

PDL_Err PDL_LaunchBrowser(const char* url)
{
    // Counted before the null test, so a refused call still raises the count; it also clears the
    // address kept from an earlier call.
    ++Record.launchBrowserCount;
    if (!url)
    {
        Record.lastBrowserUrl.clear();
        return PDL_EINVALIDINPUT;
    }
    Record.lastBrowserUrl = url;
    std::printf("PDL_LaunchBrowser: %s\n", url);
    std::fflush(stdout);
    return PDL_NOERROR;
}

namespace velmora
{
namespace platform
{

const PDLRecord& pdlRecord()
{
    return Record;
}

void pdlResetRecord()
{
    // Assigned in place, so references from pdlRecord() stay valid and then read fresh values.
    Record = PDLRecord();
}

} // namespace platform
} // namespace velmora
