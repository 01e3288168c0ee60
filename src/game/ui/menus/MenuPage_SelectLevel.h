#ifndef VELMORA_MENU_PAGE_SELECT_LEVEL_H
#define VELMORA_MENU_PAGE_SELECT_LEVEL_H

// The door rooms of the 3D menu: the world room (page 7, six doors) and the
// rooms of the worlds (pages 8-12 with four doors, page 13 with six). The
// camera stands in the middle and turns between the doors by drags and the
// arrows; the menu boy walks to the door in front; a tap on a door walks
// him through it behind the closing iris, and then the next room opens or
// the level starts through the loading page. The page shows the doors'
// states, the star coins and best score of the level at the boy's door, the
// lives and a scrolling hint line.

#include <cstdint>

#include "vector3d.h"
#include "zqMenu.h"

class MenuPage_SelectLevel : public zqMenu
{
public:
    //! Page id 7-13; the selection starts on the middle door.
    explicit MenuPage_SelectLevel(int id);
    ~MenuPage_SelectLevel() override;

    //! The door buttons, back, the two arrows and the title.
    void Init() override;
    void Reset() override;
    //! Due commands, the boy's arrival, the scene, the captions, the hint line.
    void Update(unsigned int dt) override;
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! Shows the room, takes the boy in, sets the rectangles, arms a scene
    //! or opens the iris.
    void OnPageEnter() override;
    //! Gives the rectangles back, hides the room, turns the camera toward
    //! the door the boy comes out of.
    void OnPageExit() override;

    //! Lights the selected door and places the markers of completed doors
    //! (show), or hides the markers.
    void SetV(bool show);
    //! Every door's clip from the saved states.
    void UpdateDoor();
    //! The camera settled on door index: it becomes the selection.
    void SetLevelIndex(int index);
    //! Moves the selection by delta with wrap-around.
    void IncreaseLevelIndex(int delta);
    //! Starts closing the iris; the boy is leaving.
    void StartLeavingEffect(bool unused);
    //! The boy comes back out of the door of the world of the room on top,
    //! in the world room.
    void SetBoyBackPos();
    //! At most one step of the pending scene.
    void PlayCutScene();

    //! A scripted scene of the room is pending or playing.
    bool m_isCutScene = false;
    int32_t m_cutSceneStep = 0;
    int32_t m_cutSceneTime = 0;
    bool m_isTextTapped = false;
    int32_t m_textLine = 0;
    int32_t m_textLineCount = 0;
    //! Touch rectangle of the last finger release.
    int32_t m_lastRect = -1;
    //! Set by every finger release, cleared by every press; the camera
    //! settles on a door after a release and clears it.
    bool m_isTouchReleased = false;
    //! An arrow turn runs; the camera settles on a door at its end and
    //! clears it.
    bool m_isArrowTurn = false;
    //! The boy is leaving the room behind the closing iris.
    bool m_isLeaving = false;
    //! x of the scrolling hint line.
    float m_tickerX = -1.0f;
    //! The boy stands where the page expects him; door commands wait for it.
    bool m_isBoyInPlace = false;
    //! The page's entry keeps the camera its caller placed.
    bool m_isOpenedFromLevel;
    float m_cutSceneScale = 0.0f;
    //! Count-down of the scene's skip button in ms; -10000 not pressed.
    int32_t m_skipTimer = -10000;
    //! The camera may settle on doors (cleared while the boy leaves).
    bool m_canSnapToDoor = true;
    //! Back was pressed: the page leaves to the previous room.
    bool m_isBackRequested = false;

    //! Where a door (or the centre spot) of a room leads: a page to push or
    //! a level to start, and the state that decides whether it is open.
    struct Destination
    {
        int page = -1;  //!< page to push; -1 when a level starts
        int level = -1; //!< level to start; -1 when a page opens
        bool locked = true;
    };
    //! The destination of door index (centre false) or of the centre spot
    //! of the room; nothing (page and level -1) for the exit door or an index
    //! outside the room.
    Destination DestinationOf(int index, bool centre) const;

    //! The villain's balloon for a page of n lines of W x H pixels: its
    //! scales in percent and the point of the page's text.
    struct Balloon
    {
        int scaleX, scaleY, textX, textY;
    };
    static Balloon BalloonLayout(int width, int height, int lines);

private:
    bool SixDoors() const;
    //! Index of the exit door: 5 or 3.
    int ExitIndex() const;
    //! The boy's spot at door index (the exit spot for the exit index) and
    //! outside it; the centre spot.
    irr::core::vector3df DoorSpot(int index) const;
    irr::core::vector3df OutsideSpot(int index) const;
    irr::core::vector3df CentreSpot() const;
    //! World index of the page's room (id - 8); -1 for the world room.
    int World() const;
    //! The world room's selection (the world the player went into).
    int WorldPageSelection() const;
    //! The door state a tap or a marker reads: the world state on page 7,
    //! the level state of door i elsewhere.
    int DoorState(int i) const;
    //! A door command of m_lastRect that became due.
    void DoorCommand(int iris);
    //! The boy has walked in: the room turns to the first entered door.
    void TurnToFirstPlayedDoor();
    void UpdateCaptions();
    void UpdateTicker();
    void RenderLives();
    void RenderLevelRecord();
    void RenderHint();
    void RenderPointer();
    //! The scene's tables are read at w and l; false ends the scene.
    bool SceneFits(int w, int l) const;
    //! A text page is turned by a tap; true once its last lines were shown.
    bool TurnTextPage();
    //! The scenes' steps (PlayCutScene), one function a scene or part of one.
    void PlayFirstVisitArrival();
    void PlayVillainSpeech();
    void PlayNewWorldScene(int w);
    void PlayNextLevelScene(int w, int l);
    //! The scene ends at once: marks by the step reached, the boy and the
    //! camera at the scene's door (with `marks` false only the doors, the
    //! boy's index and the hint line).
    void SkipCutScene(bool marks);
    void RenderCutScene();
    int BackItem() const { return SixDoors() ? 6 : 5; }
    int LeftItem() const { return SixDoors() ? 7 : 6; }
    int RightItem() const { return SixDoors() ? 8 : 7; }
};

#endif
