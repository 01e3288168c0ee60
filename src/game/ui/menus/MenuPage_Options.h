#ifndef VELMORA_MENU_PAGE_OPTIONS_H
#define VELMORA_MENU_PAGE_OPTIONS_H

// The options page: three entries leading to the sound, language and
// virtual-pad pages, and a back button. Laid out for the front end or for a
// level by the menu category; it saves nothing.

#include "zqMenu.h"

class MenuPage_Options : public zqMenu
{
public:
    MenuPage_Options();
    ~MenuPage_Options() override;

    //! The title and the four buttons for the current category.
    void Init() override;
    void Reset() override;
    //! Nothing while the dialogue is open; else the buttons step, a due
    //! choice starts the exit, and the ends of the entry and exit slides
    //! switch the rectangles on and push (or pop).
    void Update(unsigned int dt) override;
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    //! Entries 0-2 and back become the command item (one at a time).
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! The three entries slide in (0 and 2 from the left, 1 from the right).
    void OnPageEnter() override;
    //! In the front end the menu camera turns (also when a sub-page is pushed).
    void OnPageExit() override;

    //! Rectangles off; the entries bounce and slide out; the command item's
    //! next page is pushed when they have left (none: back, the page pops).
    void RequestToNextPage();

private:
    //! Rest x of entry i in the current category.
    static int RestX(int i);
    //! The back button's rectangle: 6, or 5 in a level.
    static bool IsBack(int id);
    //! Rectangles of the current category on or off.
    static void SwitchRects(bool on);
};

#endif
