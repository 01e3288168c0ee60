#ifndef VELMORA_MENU_PAGE_ABOUT_H
#define VELMORA_MENU_PAGE_ABOUT_H

// The credits page: one long text with the version put in, rising slowly
// through a dark box and starting again from below once it has passed; a
// finger stops it and drags it up and down. Its only button is back, which
// pops the page at once.

#include <cstdint>

#include "irrString.h"
#include "zqMenu.h"

class MenuPage_About : public zqMenu
{
public:
    MenuPage_About();
    ~MenuPage_About() override;

    //! The title and the back button.
    void Init() override;
    void Reset() override;
    //! The text rises one pixel unless touched; a due back pops the page.
    void Update(unsigned int dt) override;
    //! Title, box, clipped credits and back button.
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    void OnMouseAction(int x, int y, int id, bool inside) override;
    //! The text follows the finger; past either end it goes back to its start.
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! Builds and measures the credits; the scroll starts again.
    void OnPageEnter() override;
    //! Rectangles off, the menu camera turns.
    void OnPageExit() override;

    //! text with its first '%' and the character after it replaced by the
    //! version.
    static irr::core::stringw PutVersion(const irr::core::stringw& text);

    int32_t m_scroll;                //!< text offset, 0 down to -m_scrollLimit
    bool m_isTouching;               //!< a finger is on the page: no rising
    irr::core::stringw m_credits;    //!< built on page enter
    int32_t m_scrollLimit;           //!< rise after which the text starts again
};

#endif
