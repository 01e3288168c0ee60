#ifndef VELMORA_MENU_PAGE_VIRTUAL_PAD_H
#define VELMORA_MENU_PAGE_VIRTUAL_PAD_H

// The virtual-pad page: the on/off option of the record whose only effect
// is to let the platform's banner messages show (on) or not (off), with
// the button of the current value highlighted, and a back button. Every
// choice is applied and saved at once. In a level the state's rectangle
// ids are one lower: the page raises them by one, so 6 is back, 12 on and
// 15 off in both.

#include <cstdint>

#include "zqMenu.h"

class MenuPage_VirtualPad : public zqMenu
{
public:
    MenuPage_VirtualPad();
    ~MenuPage_VirtualPad() override;

    //! The title and the three buttons for the current category.
    void Init() override;
    void Reset() override;
    //! A due choice is applied and saved (or back starts the exit); the
    //! highlight follows the menu manager's option.
    void Update(unsigned int dt) override;
    //! Title, buttons and the option's caption.
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! On slides in from the left, off from the right.
    void OnPageEnter() override;
    //! In the front end the menu camera turns.
    void OnPageExit() override;

    void RequestToNextPage();
    //! The front-end rectangles off, on and off at their normal corners.
    void DisableLanguageTouchRect();

    int32_t m_chosenRect; //!< 12 or 15: the option button released last; -1 none

private:
    static int RestX();
    //! The option is set, stored, saved and handed to the platform.
    static void Apply(bool on);
};

#endif
