// The camera controller in the main menu's hall: the hall's tables, the
// menu view, settling on doors, timed moves and sending the boy.

#include "CameraBench.h"

#include <cmath>
#include <memory>
#include <vector>

#include "CMainGame.h"
#include "MenuManager.h"
#include "MenuPage_SelectLevel.h"

using namespace cameratest;
using velmora::testing::RecordingActor;

namespace
{
const float k_deg = 3.14159265f / 180.0f;
// Stands for "the boy was not sent": no spot in the hall's tables has these coordinates, so a
// target still equal to it was never written.
const vector3df k_marker(99, 98, 97);

//! The view's horizontal direction at the angle (degrees), as the menu view
//! looks down.
vector3df at(float degrees)
{
    // The slope of -0.35 is set before normalizing, so the horizontal part is shorter than 1 but
    // its angle is unchanged. at(0) is the menu view's starting direction (0.9438583, 0,
    // -0.3303504).
    return vector3df(std::cos(degrees * k_deg), std::sin(degrees * k_deg), -0.35f).normalize();
}

//! The angle (degrees) of a direction's horizontal part.
float angleOf(const vector3df& v)
{
    // The result lies between -180 and 180, so a view at the 270 degree door reads as -90.
    return std::atan2(v.Y, v.X) / k_deg;
}

//! The hall: a menu manager with a room page on top, the menu boy (an actor
//! with a model) at a spot of the test's, the controller in the menu view.
struct Hall : CameraBench
{
    Hall()
    {
        // Without the bench's boy the hall stays unbuilt and menus stays null. That is why the
        // tests assert menus before they use anything else.
        if (!boy)
            return;
        menus.reset(new MenuManager());
        // The game must know the manager before the controller enters the menu view and its
        // updates look for the top page.
        getGame()->m_pMenuManager = menus.get();
        menuBoy = actor(5, vector3df(1, 1, 0));
        menus->m_pMenuBoy = menuBoy;
        menus->m_boyTarget = k_marker;
        cam().SetControl(CAM_MAIN_MENU, true);
    }
    ~Hall()
    {
        if (!menus)
            return;
        // The stack holds plain pointers to the pages, so it is emptied while both the pages and
        // the manager still exist.
        menus->ClearMenuStack();
        menus->m_pMenuBoy = nullptr; // the level owns him
        // The game's pointer does not own the manager, which is freed right after this body, so it
        // must not stay behind for the next test.
        getGame()->m_pMenuManager = nullptr;
    }

    MenuPage_SelectLevel* open(int id)
    {
        // The hall owns the page and the manager only gets its address. As each page is a separate
        // allocation, the returned pointer stays valid when the vector grows.
        pages.emplace_back(new MenuPage_SelectLevel(id));
        menus->PushPageWithoutEffect(pages.back().get());
        return pages.back().get();
    }

    // Declared before menus so that it is destroyed after it: members go in reverse order.
    std::vector<std::unique_ptr<MenuPage_SelectLevel>> pages;
    std::unique_ptr<MenuManager> menus;
    RecordingActor* menuBoy = nullptr;
};
} // namespace

TEST(MenuCamera, HallTablesAreTheDoorAnglesAtTheirRadii)
{
    // A point on a circle about the hall's origin. Radius 1 gives the door's direction, 4 the
    // boy's spot before the door, 5 the sprite's and 9 the spot outside.
    auto door = [](float degrees, float r) {
        const float a = degrees * k_deg;
        return vector3df(r * std::cos(a), r * std::sin(a), 0);
    };
    // Allows for the rounding of sine and cosine; the centre entries and angles are plain
    // constants and are compared exactly.
    const float tol = 2e-6f;
    const vector3df centre(0, 0.8f, 0);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const float a = MENU_WORLD_DOOR_ANGLE[i];
        expectVec(MENU_WORLD_DOOR_VECTOR[i], door(a, 1), tol);
        // The centre sits between the doors in the spot tables, so the sixth door (index 5) uses
        // entry 6. Code that indexes these tables by door must make the same jump.
        const int spot = i < 5 ? i : 6; // entry 5 is the centre
        expectVec(MENU_BOY_WORLD_POS[spot], door(a, 4), tol);
        expectVec(MENU_BOY_WORLD_OUTSIDE_POS[spot], door(a, 9), tol);
        expectVec(MENU_SPRITE_SCENE_NODE_WORLD_V_POS[spot], door(a, 5), tol);
    }
    expectVec(MENU_BOY_WORLD_POS[5], centre, 0);
    expectVec(MENU_BOY_WORLD_OUTSIDE_POS[5], centre, 0);
    expectVec(MENU_SPRITE_SCENE_NODE_WORLD_V_POS[5], vector3df(0, 0, 0), 0);
    const float worlds[6] = {90, 150, 30, 210, 330, 270};
    const float levels[4] = {90, 180, 0, 270};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const float a = MENU_LEVEL_DOOR_ANGLE[i];
        EXPECT_EQ(a, levels[i]);
        expectVec(MENU_LEVEL_DOOR_VECTOR[i], door(a, 1), tol);
        // The same jump in the four-door tables: door 3, at 270 degrees, uses entry 4.
        const int spot = i < 3 ? i : 4; // entry 3 is the centre
        expectVec(MENU_BOY_LEVEL_POS[spot], door(a, 4), tol);
        expectVec(MENU_BOY_LEVEL_OUTSIDE_POS[spot], door(a, 9), tol);
        expectVec(MENU_SPRITE_SCENE_NODE_LEVEL_V_POS[spot], door(a, 5), tol);
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(MENU_WORLD_DOOR_ANGLE[i], worlds[i]);
    expectVec(MENU_BOY_LEVEL_POS[3], centre, 0);
    expectVec(MENU_BOY_LEVEL_OUTSIDE_POS[3], centre, 0);
    expectVec(MENU_SPRITE_SCENE_NODE_LEVEL_V_POS[3], vector3df(0, 0, 0), 0);
    const vector3df fire[4] = {{0, -8, 8}, {0, -8, 2.5f}, {0, -8, -0.8f}, {0, -8, -1.3f}};
    for (int i = 0; i < 4; ++i)
        expectVec(FIRE_BALL_OFFSET[i], fire[i], 0);
}

TEST(MenuCamera, MenuViewLooksAtTheHallsCentre)
{
    CameraCallLog calls;
    Hall h;
    ASSERT_NE(h.menus, nullptr);
    CCameraControl& c = h.cam();
    // Values the menu view must overwrite, since the hall's constructor has already entered it
    // once: the acceleration returns to 0 and the distance to 6.5.
    c.m_fTurnAccel = 2;
    c.m_fDistance = 1;
    c.SetControl(CAM_MAIN_MENU, false);
    // The eye is the look-at point less the direction times the distance: 0 - 0.9438583 * 6.5 =
    // -6.135079 and 2.5 + 0.3303504 * 6.5 = 4.647278.
    expectVec(c.m_vEye, vector3df(-6.135079f, 0, 4.647278f), 0);
    expectVec(c.m_vTargetEye, c.m_vEye, 0);
    expectVec(c.m_vDir, vector3df(0.9438583f, 0, -0.3303504f), 0);
    expectVec(c.m_vTargetDir, c.m_vDir, 0);
    expectVec(c.m_vLookAt, vector3df(0, 0, 2.5f), 0);
    EXPECT_EQ(c.m_fDistance, 6.5f);
    EXPECT_EQ(c.m_fTurnAccel, 0.0f);
    // In radians: 67.5 degrees.
    EXPECT_FLOAT_EQ(h.node()->getFOV(), 1.1780972f);
    EXPECT_FLOAT_EQ(h.node()->getAspectRatio(), 0.6666667f);

    // The orbit about the look-at point, and the jump back to the target
    // view with the distance restored.
    c.RotationXYBy(90);
    // A positive angle turns counter-clockwise seen from above, from +X to +Y, and leaves the
    // downward slope alone.
    expectVec(c.m_vDir, vector3df(0, 0.9438583f, -0.3303504f));
    expectVec(c.m_vEye, vector3df(0, 0, 2.5f) - c.m_vDir * 6.5f);
    // Disturbs the distance and leaves a turn pending, to show that the jump back restores the one
    // and drops the other.
    c.m_fDistance = 3;
    c.m_fTurnAngle = 12;
    c.SwitchToTargetCam();
    expectVec(c.m_vEye, vector3df(-6.135079f, 0, 4.647278f), 0);
    EXPECT_EQ(c.m_fDistance, 6.5f);
    EXPECT_EQ(c.m_fTurnAngle, 0.0f);
    expectVec(c.m_vLookAt, vector3df(0, 0, 2.5f));
    // Guards the index size() - 2 below, which would wrap round on a shorter log.
    ASSERT_GE(calls.calls.size(), 2u);
    EXPECT_EQ(calls.calls[calls.calls.size() - 2].name, "RotationXYBy");
    EXPECT_EQ(calls.calls.back().name, "SwitchToTargetCam");
}

TEST(MenuCamera, ReleasedDragSettlesOnTheDoorSlowingDown)
{
    // The speed drops before the frame's step is taken. From 10 degrees the steps are 5.175 and
    // 4.35, together 9.525, so the third frame covers the last 0.475. From 0.6 degrees the drop of
    // 13.75 hits the floor of 0.5 at once, and the second frame covers the last 0.1.
    struct Case
    {
        const char* what;
        float past;
        std::vector<float> speeds;
    };
    // The step falls by 8.25 / past a frame from 6, never below 0.5.
    const Case cases[] = {
        {"10 degrees past", 10, {5.175f, 4.35f, 3.525f}},
        {"0.6 degrees past", 0.6f, {0.5f, 0.5f}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Hall h;
        ASSERT_NE(h.menus, nullptr);
        CCameraControl& c = h.cam();
        MenuPage_SelectLevel* page = h.open(MENU_PAGE_SELECT_LEVEL);
        c.RotationXYBy(k.past); // past door 2 (angle 0), counter-clockwise
        page->m_isTouchReleased = true;
        // Any value but 1 would not be proven to settle; the next test shows that a release on
        // rectangle 1 is left alone.
        page->m_lastRect = 0;
        for (size_t f = 0; f < k.speeds.size(); ++f)
        {
            // Checked before each update, so the boy must not be sent until the frame that ends
            // the turn.
            EXPECT_EQ(h.menus->m_boyTarget, k_marker) << "frame " << f;
            c.Update(33);
            EXPECT_NEAR(c.m_fTurnSpeed, k.speeds[f], 1e-4f) << "frame " << f;
            if (f == 0)
            {
                // The first frame does the choosing: it uses up the release, selects the door and
                // sets the slowing rate. Later frames only carry out the turn.
                EXPECT_NEAR(c.m_fTurnAccel, -8.25f / k.past, 1e-3f);
                EXPECT_FALSE(page->m_isTouchReleased);
                EXPECT_EQ(page->m_selected, 2);
            }
        }
        // The last step is cut to the angle that is left, so the view stops on the door instead of
        // running past it.
        EXPECT_EQ(c.m_fTurnAngle, 0.0f);
        EXPECT_NEAR(angleOf(c.m_vDir), 0.0f, 1e-3f);
        expectVec(c.m_vEye, vector3df(0, 0, 2.5f) - c.m_vDir * 6.5f);
        expectVec(h.menus->m_boyTarget, MENU_BOY_LEVEL_POS[2], 0);
        EXPECT_EQ(page->m_selected, 2);
    }
}

TEST(MenuCamera, ReleaseOnRectangleOneOrWithoutPermissionDoesNotSettle)
{
    Hall h;
    ASSERT_NE(h.menus, nullptr);
    CCameraControl& c = h.cam();
    MenuPage_SelectLevel* page = h.open(MENU_PAGE_SELECT_LEVEL);
    c.RotationXYBy(10);
    const vector3df dir = c.m_vDir;
    page->m_isTouchReleased = true;
    // Here the release is not even used up: the flag stays set and the view stays where it was.
    page->m_lastRect = 1;
    c.Update(33);
    EXPECT_TRUE(page->m_isTouchReleased);
    EXPECT_EQ(c.m_fTurnAngle, 0.0f);
    expectVec(c.m_vDir, dir, 0);

    page->m_lastRect = 0;
    // Without permission the release is used up but starts no turn, unlike the case above.
    page->m_canSnapToDoor = false;
    c.Update(33);
    EXPECT_FALSE(page->m_isTouchReleased);
    EXPECT_EQ(c.m_fTurnAngle, 0.0f);
    expectVec(c.m_vDir, dir, 0);

    // An arrow turn settles at its end, once a turn is pending.
    page->m_canSnapToDoor = true;
    page->m_isArrowTurn = true;
    c.Update(33);
    EXPECT_TRUE(page->m_isArrowTurn);
    // With no angle pending the arrow flag waited through the frame before. A turn of 1 degree
    // fits in one frame, and the door then selected is 2, the nearest to a view about 10 degrees
    // past it.
    c.m_fTurnAngle = 1;
    c.Update(33);
    EXPECT_FALSE(page->m_isArrowTurn);
    EXPECT_EQ(page->m_selected, 2);
}

TEST(MenuCamera, FacingADoorTakesTheFirstWithinItsAngle)
{
    struct Case
    {
        const char* what;
        int page;
        vector3df dir;
        int door;
        float turn; // degrees, positive clockwise
    };
    // The turn is the view's angle less the door's. (-1, 1) lies at 135 degrees, 45 from both door
    // 0 (90) and door 1 (180), and the lower index wins. In the sixth world's room 335 degrees is
    // 5 past door 4 (330); with the four-door table it would have been door 2 instead.
    const Case cases[] = {
        {"level room, exactly between doors 1 and 2", MENU_PAGE_SELECT_LEVEL, vector3df(-1, 1, -0.5f), 0, 45},
        {"level room, 10 degrees short of the last door", MENU_PAGE_SELECT_LEVEL + 2, at(260), 3, -10},
        {"world room", MENU_PAGE_SELECT_WORLD, at(155), 1, 5},
        {"the sixth world's room has six doors", MENU_PAGE_SELECT_LEVEL + 5, at(335), 4, 5},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Hall h;
        ASSERT_NE(h.menus, nullptr);
        CCameraControl& c = h.cam();
        MenuPage_SelectLevel* page = h.open(k.page);
        c.m_vDir = k.dir;
        c.FaceMenuDoor();
        EXPECT_EQ(page->m_selected, k.door);
        EXPECT_NEAR(c.m_fTurnAngle, k.turn, 1e-3f);
    }
}

TEST(MenuCamera, AddedTurnWrapsAboveAFullCircle)
{
    Hall h;
    ASSERT_NE(h.menus, nullptr);
    CCameraControl& c = h.cam();
    c.m_fTurnSpeed = 2;
    c.m_fTurnAccel = -1;
    // Adding nothing must not touch a turn in progress: the speed and acceleration stay as set.
    c.AddRotatingAngle(0);
    EXPECT_EQ(c.m_fTurnSpeed, 2.0f);
    EXPECT_EQ(c.m_fTurnAccel, -1.0f);
    // 370 wraps to 10, and a real addition also restarts the turn at speed 6 with no slowing.
    c.AddRotatingAngle(370);
    EXPECT_NEAR(c.m_fTurnAngle, 10.0f, 1e-5f);
    EXPECT_EQ(c.m_fTurnSpeed, 6.0f);
    EXPECT_EQ(c.m_fTurnAccel, 0.0f);
    // 10 - 30 stays at -20, a counter-clockwise turn, and is not turned into 340.
    c.AddRotatingAngle(-30);
    EXPECT_NEAR(c.m_fTurnAngle, -20.0f, 1e-5f);
}

TEST(MenuCamera, TimedMoveTurnsAndChangesTheDistancePerMillisecond)
{
    Hall h;
    ASSERT_NE(h.menus, nullptr);
    CCameraControl& c = h.cam();
    MenuPage_SelectLevel* page = h.open(MENU_PAGE_SELECT_WORLD);
    page->m_isCutScene = true; // a page scene plays it
    // Distance change, clockwise degrees and milliseconds. In this mode the speed is in degrees
    // per millisecond, 20 / 1500, not degrees per frame as in an ordinary turn.
    c.MoveToForMenuCam(-4.5f, 20, 1500);
    EXPECT_FALSE(c.MenuCamMoveFinished());
    EXPECT_NEAR(c.m_fTurnSpeed, 20.0f / 1500, 1e-9f);
    EXPECT_NEAR(c.m_fDistanceRate, -4.5f / 1500, 1e-9f);
    // 45 frames of 33 ms are 1485 ms: the distance falls by 4.455 to 2.045 and the view turns 19.8
    // degrees clockwise, hence the negative angle.
    for (int f = 0; f < 45; ++f) // 1485 ms
        c.Update(33);
    EXPECT_NEAR(c.m_fDistance, 6.5f - 1485 * 0.003f, 1e-4f);
    EXPECT_NEAR(angleOf(c.m_vDir), -19.8f, 1e-3f);
    EXPECT_NEAR(c.m_fTurnAngle, 20 - 19.8f, 1e-3f);
    expectVec(c.m_vEye, vector3df(0, 0, 2.5f) - c.m_vDir * c.m_fDistance, 1e-5f);
    const vector3df eye = c.m_vEye;
    const vector3df dir = c.m_vDir;
    c.Update(33); // 1518 ms: the overshoot of 18 ms, no turn
    EXPECT_NEAR(c.m_fDistance, 6.5f - 1485 * 0.003f - 18 * 0.003f, 1e-4f);
    EXPECT_TRUE(c.MenuCamMoveFinished());
    EXPECT_EQ(c.m_fTurnAngle, 0.0f);
    EXPECT_EQ(c.m_fDistanceRate, 0.0f);
    expectVec(c.m_vDir, dir, 0);
    expectVec(c.m_vEye, eye, 0);
    // The end of the move clears the angle and the distance rate but keeps the speed per
    // millisecond; ResetMenuMoveToParametor below is what sets it to 0.
    EXPECT_NEAR(c.m_fTurnSpeed, 20.0f / 1500, 1e-9f);
    // A turn that ends while the page's scene plays does not send the boy.
    EXPECT_EQ(h.menus->m_boyTarget, k_marker);

    // During the scene, without a timed move, nothing turns.
    c.m_fTurnAngle = 5;
    c.Update(33);
    EXPECT_EQ(c.m_fTurnAngle, 5.0f);
    expectVec(c.m_vDir, dir, 0);

    c.ResetMenuMoveToParametor();
    EXPECT_EQ(c.m_fTurnAngle, 0.0f);
    EXPECT_EQ(c.m_fTurnSpeed, 0.0f);
}

TEST(MenuCamera, TimedMoveOfNoDurationHappensAtOnce)
{
    Hall h;
    ASSERT_NE(h.menus, nullptr);
    CCameraControl& c = h.cam();
    h.open(MENU_PAGE_SELECT_WORLD);
    // No rate can be formed from a duration of 0, so the whole change is applied inside the call:
    // 6.5 - 1 = 5.5 and 30 degrees clockwise. The speed is left at the ordinary 6.
    c.MoveToForMenuCam(-1, 30, 0);
    EXPECT_TRUE(c.MenuCamMoveFinished());
    EXPECT_EQ(c.m_fDistance, 5.5f);
    EXPECT_NEAR(angleOf(c.m_vDir), -30.0f, 1e-4f);
    expectVec(c.m_vEye, vector3df(0, 0, 2.5f) - c.m_vDir * 5.5f);
    EXPECT_EQ(c.m_fTurnSpeed, 6.0f);
    EXPECT_EQ(c.m_fDistanceRate, 0.0f);
    EXPECT_EQ(c.m_fTurnAngle, 0.0f);
    // An ordinary turn afterwards would spread an infinite or undefined rate into the eye and
    // direction, if one had been stored.
    c.AddRotatingAngle(3);
    c.Update(33);
    EXPECT_TRUE(std::isfinite(c.m_vEye.X) && std::isfinite(c.m_vDir.X));
}

TEST(MenuCamera, EndOfATurnSendsTheBoyUnlessHeStandsAtTheCentre)
{
    struct Case
    {
        const char* what;
        int page;
        float doorAngle;
        vector3df boyAt;
        vector3df sent; // k_marker: not sent
    };
    // The 270 degree door is the last in both rooms, so its spot is past the centre entry: 6 in
    // the world room, 4 in a level room. The last row puts the boy over the centre but 0.5 higher,
    // which does not count as standing there, so he is sent.
    const Case cases[] = {
        {"world room, the last door", MENU_PAGE_SELECT_WORLD, 270, vector3df(1, 1, 0), MENU_BOY_WORLD_POS[6]},
        {"world room, the first door", MENU_PAGE_SELECT_WORLD, 90, vector3df(1, 1, 0), MENU_BOY_WORLD_POS[0]},
        {"world room, boy at the centre", MENU_PAGE_SELECT_WORLD, 270, MENU_BOY_WORLD_POS[5], k_marker},
        {"level room, the last door", MENU_PAGE_SELECT_LEVEL + 1, 270, vector3df(1, 1, 0), MENU_BOY_LEVEL_POS[4]},
        {"level room, boy at the centre", MENU_PAGE_SELECT_LEVEL + 1, 180, MENU_BOY_LEVEL_POS[3], k_marker},
        {"level room, the second door", MENU_PAGE_SELECT_LEVEL + 1, 180, vector3df(0, 0.8f, 0.5f),
         MENU_BOY_LEVEL_POS[1]},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Hall h;
        ASSERT_NE(h.menus, nullptr);
        ASSERT_NE(h.menuBoy->m_pNode, nullptr);
        CCameraControl& c = h.cam();
        h.open(k.page);
        h.menuBoy->m_pNode->setPosition(k.boyAt);
        // Starts 3 degrees counter-clockwise of the door with 3 degrees clockwise pending. That is
        // below the ordinary step of 6, so a single frame ends the turn.
        c.m_vDir = at(k.doorAngle + 3);
        c.m_fTurnAngle = 3;
        c.Update(33);
        EXPECT_EQ(c.m_fTurnAngle, 0.0f);
        // The view slopes down, so its horizontal part is brought back to length 1 before it is
        // compared with the door's direction.
        const vector3df faced = vector3df(c.m_vDir.X, c.m_vDir.Y, 0).normalize();
        expectVec(faced, vector3df(std::cos(k.doorAngle * k_deg), std::sin(k.doorAngle * k_deg), 0), 1e-5f);
        expectVec(h.menus->m_boyTarget, k.sent, 0);
    }
}

TEST(MenuCamera, NothingTurnsOutsideTheRooms)
{
    Hall h;
    ASSERT_NE(h.menus, nullptr);
    CCameraControl& c = h.cam();
    c.m_fTurnAngle = 10;
    c.Update(33); // no page at all
    EXPECT_EQ(c.m_fTurnAngle, 10.0f);
    // The pages pile up on the stack, and the one on top decides whether the view may turn.
    for (int id : {MENU_PAGE_EXTRA, MENU_PAGE_HELP})
    {
        h.open(id);
        c.Update(33);
        EXPECT_EQ(c.m_fTurnAngle, 10.0f);
    }
    h.open(MENU_PAGE_SELECT_WORLD);
    c.Update(33);
    // The pending 10 degrees were kept all along, and the first frame in a room takes the ordinary
    // step of 6 from them.
    EXPECT_NEAR(c.m_fTurnAngle, 4.0f, 1e-5f);
}
