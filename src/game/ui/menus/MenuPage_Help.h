#ifndef VELMORA_MENU_PAGE_HELP_H
#define VELMORA_MENU_PAGE_HELP_H

// The help page: the tutorial book one entry at a time, its text in a dark
// box, previous and next arrows and back. Every visit starts at the first
// entry with the book open. In a level the page shows the first nine
// entries and works on the level state's rectangles (back is 5 there).

#include "Tutorial.h"
#include "zqMenu.h"

class MenuPage_Help : public zqMenu
{
public:
    MenuPage_Help();
    ~MenuPage_Help() override;

    //! The title, the arrows and back for the current category, then the
    //! tutorial's models.
    void Init() override;
    void Reset() override;
    //! A due arrow turns the entry, a due back pops the page.
    void Update(unsigned int dt) override;
    //! Buttons, the entry's box and text, then the book.
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! The arrows' rectangles placed and on; the book opens at entry 0.
    void OnPageEnter() override;
    //! Rectangles 0 and 1 get back the corners of the page below; off.
    void OnPageExit() override;

    Tutorial m_tutorial;
};

#endif
