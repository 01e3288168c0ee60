#ifndef VELMORA_MENU_PAGE_PLAY_H
#define VELMORA_MENU_PAGE_PLAY_H

// The play page: continue (hidden while nothing has been played since the
// progress was last reset), new game and back. Continue leads to the world
// selection, or straight to the current world's level selection when a
// freshly opened level waits there; new game asks before it throws away
// progress, then starts the opening cut-scene level through the loading
// page; back returns to the main page.

#include "zqMenu.h"

class MenuPage_Play : public zqMenu
{
public:
    MenuPage_Play();
    ~MenuPage_Play() override;

    //! The title and the three buttons.
    void Init() override;
    void Reset() override;
    //! While the dialogue is open only its answer; else the buttons step, a
    //! due choice is acted on, and the ends of the entry and exit slides
    //! switch the rectangles on or lead to the chosen place.
    void Update(unsigned int dt) override;
    //! Back is hidden while the dialogue is open.
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    //! Without a pending action: continue (while shown), new game or back
    //! becomes the command item with its sound.
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! The title music, the menu boy beside the page, the big buttons slide
    //! in; continue is shown only when there is progress.
    void OnPageEnter() override;
    //! The menu camera snaps back to its target and turns.
    void OnPageExit() override;

    //! Rectangles off; the big buttons bounce and slide out.
    void RequestToNextPage();

private:
    //! Nothing has been played since the progress was last reset.
    static bool NoProgress();
    //! The exit slide has ended: pop, start the opening level or continue.
    void Leave();
};

#endif
