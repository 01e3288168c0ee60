#include "SampleStory.h"

#include "CLevel.h"

namespace velmora
{
namespace sampledata
{
namespace
{
using namespace story;
namespace shape = formats::shape;
namespace wp = formats::wp;

//! Pose numbers of the puppets' moves (the clips their kinds play).
const int16_t k_poseStand = 0, k_poseLook = 4, k_poseCaught = 5, k_poseLaugh = 24;

//! Puppet wp walks from way point from to way point to in ms, in pose.
std::vector<int16_t> walk(int wpIndex, int from, int to, int ms, int16_t pose)
{
    return {static_cast<int16_t>(wpIndex), static_cast<int16_t>(from), static_cast<int16_t>(to),
            static_cast<int16_t>(ms), pose, -1, 1};
}

//! The lane, the backdrop, the player with his path and the three puppets
//! at their starts; the markers come after.
formats::LevelFiles stage(int level, const float (&start)[3][3], uint32_t ground, uint32_t wall)
{
    formats::LevelFiles files(level);
    formats::LevelSpec& spec = files.level;
    const shape::Lane lane{-6.0f, 6.0f};
    const formats::Shape floor = shape::floor(-6.0f, 24.0f, 0.0f, lane);
    spec.ground = floor;
    spec.groundColour[0] = static_cast<uint8_t>(ground >> 16);
    spec.groundColour[1] = static_cast<uint8_t>(ground >> 8);
    spec.groundColour[2] = static_cast<uint8_t>(ground);
    spec.collide(formats::ColKind::Solid, floor);
    spec.show("backdrop", shape::box({-6.0f, 24.0f, 0.0f}, {6.0f, 25.0f, 6.0f}), static_cast<uint8_t>(wall >> 16),
              static_cast<uint8_t>(wall >> 8), static_cast<uint8_t>(wall));
    spec.cameraAndLight = true;

    spec.waypoint(wp::WP_PLAYER, {0.0f, 0.0f, 1.0f}).link(1).scriptRow(static_cast<int16_t>(ScriptRow));
    spec.waypoint(wp::WP_PATH_POINT, {0.0f, 20.0f, 0.0f});
    const int16_t kinds[3] = {Boy, Girl, Wizard};
    for (int k = 0; k < 3; ++k)
        spec.waypoint(wp::WP_TRAILER_ACTOR, {start[k][0], start[k][1], start[k][2]}).withParams({kinds[k]});
    return files;
}

//! A marker way point at (x, y, z); its index.
int marker(formats::LevelSpec& spec, float x, float y, float z)
{
    spec.waypoint(wp::WP_MARKER, {x, y, z});
    return static_cast<int>(spec.entry.waypoints.size()) - 1;
}
} // namespace

std::vector<int16_t> story::bubble(int line)
{
    return {static_cast<int16_t>(line), 240, 150, 0, 0, 0};
}

formats::LevelFiles openingLevel()
{
    formats::LevelFiles files = stage(OpeningLevel, OpeningStart, OpeningGround, OpeningWall);
    formats::LevelSpec& spec = files.level;
    const int girlStops = marker(spec, -0.5f, 5.0f, 0.0f);
    const int wizardLands = marker(spec, 0.5f, 6.0f, 1.5f);
    const int girlAway = marker(spec, 3.0f, 16.0f, 2.0f);
    const int wizardAway = marker(spec, 4.0f, 16.0f, 3.0f);
    const int boyRuns = marker(spec, 0.0f, 7.0f, 0.0f);

    // The girl walks up and speaks; the wizard swoops down laughing, takes
    // her away and follows; the boy runs after them and calls; the picture
    // turns away into level 0's loading.
    formats::LevelScript& s = spec.entry.script(static_cast<int16_t>(ScriptRow));
    s.action(SCRIPT_ACT_CUTSCENE_BEGIN);
    s.action(SCRIPT_ACT_MOVE_ACTOR, walk(GirlWaypoint, GirlWaypoint, girlStops, 1500, k_poseLook));
    s.action(SCRIPT_ACT_DIALOGUE, bubble(OpeningLines[0]));
    s.action(SCRIPT_ACT_MOVE_ACTOR, walk(WizardWaypoint, WizardWaypoint, wizardLands, 1200, k_poseLaugh));
    s.action(SCRIPT_ACT_DIALOGUE, bubble(OpeningLines[1]));
    s.action(SCRIPT_ACT_MOVE_ACTOR, walk(GirlWaypoint, girlStops, girlAway, 1500, k_poseCaught));
    s.action(SCRIPT_ACT_MOVE_ACTOR, walk(WizardWaypoint, wizardLands, wizardAway, 1000, k_poseLaugh));
    s.action(SCRIPT_ACT_MOVE_ACTOR, walk(BoyWaypoint, BoyWaypoint, boyRuns, 1200, k_poseLook));
    s.action(SCRIPT_ACT_DIALOGUE, bubble(OpeningLines[2]));
    s.action(SCRIPT_ACT_WAIT, {300});
    s.action(SCRIPT_ACT_TRANSITION);
    s.action(SCRIPT_ACT_CUTSCENE_END);
    return files;
}

formats::LevelFiles endingLevel()
{
    formats::LevelFiles files = stage(EndingLevel, EndingStart, EndingGround, EndingWall);
    formats::LevelSpec& spec = files.level;
    const int boyMeets = marker(spec, -0.4f, 7.0f, 0.0f);
    const int girlMeets = marker(spec, 0.4f, 7.0f, 0.0f);
    const int wizardFlees = marker(spec, 8.0f, 22.0f, 4.0f);
    const int homeward = marker(spec, -0.4f, 16.0f, 0.0f);

    // The boy and the girl meet; she thanks him; the beaten wizard flies
    // off; the boy answers and walks home; the picture turns away into the
    // menus.
    formats::LevelScript& s = spec.entry.script(static_cast<int16_t>(ScriptRow));
    s.action(SCRIPT_ACT_CUTSCENE_BEGIN);
    s.action(SCRIPT_ACT_MOVE_ACTOR, walk(GirlWaypoint, GirlWaypoint, girlMeets, 1500, k_poseLook));
    s.action(SCRIPT_ACT_MOVE_ACTOR, walk(BoyWaypoint, BoyWaypoint, boyMeets, 1000, k_poseLook));
    s.action(SCRIPT_ACT_DIALOGUE, bubble(EndingLines[0]));
    s.action(SCRIPT_ACT_MOVE_ACTOR, walk(WizardWaypoint, WizardWaypoint, wizardFlees, 1200, k_poseLaugh));
    s.action(SCRIPT_ACT_DIALOGUE, bubble(EndingLines[1]));
    s.action(SCRIPT_ACT_MOVE_ACTOR, walk(BoyWaypoint, boyMeets, homeward, 1500, k_poseStand));
    s.action(SCRIPT_ACT_WAIT, {300});
    s.action(SCRIPT_ACT_TRANSITION);
    s.action(SCRIPT_ACT_CUTSCENE_END);
    return files;
}

} // namespace sampledata
} // namespace velmora
