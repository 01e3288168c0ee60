#ifndef VELMORA_PLATFORM_PDL_H
#define VELMORA_PLATFORM_PDL_H

#include <string>

// Stand-ins for the phone platform's calls. There is no phone platform here:
// each call records what it was asked, answers success and does nothing
// else. Tests read the record through pdlRecord().

typedef int PDL_Err;
enum
{
    PDL_NOERROR = 0,
    // The only failure: PDL_LaunchBrowser without an address.
    PDL_EINVALIDINPUT = 1
};

typedef int PDL_bool;

// Screen orientation; the game asks for 3.
typedef int PDL_Orientation;

PDL_Err PDL_SetOrientation(PDL_Orientation orientation);
PDL_Err PDL_ScreenTimeoutEnable(PDL_bool enable);
PDL_Err PDL_NotifyMusicPlaying(PDL_bool musicPlaying);
PDL_Err PDL_BannerMessagesEnable(PDL_bool enable);
// Writes "PDL_LaunchBrowser: <url>" to standard output; opens nothing.
PDL_Err PDL_LaunchBrowser(const char* url);

namespace velmora
{
namespace platform
{

// How often one call was made and the value it was last given (-1 before
// the first call).
struct PDLCall
{
    int count = 0;
    int last = -1;
};

struct PDLRecord
{
    PDLCall setOrientation;
    PDLCall screenTimeoutEnable;
    PDLCall notifyMusicPlaying;
    PDLCall bannerMessagesEnable;
    int launchBrowserCount = 0;
    std::string lastBrowserUrl;
};

// What the PDL_* calls were asked since the start or the last reset.
const PDLRecord& pdlRecord();
void pdlResetRecord();

} // namespace platform
} // namespace velmora

#endif
