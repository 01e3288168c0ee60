#ifndef VELMORA_MENU_PAGE_LANGUAGE_H
#define VELMORA_MENU_PAGE_LANGUAGE_H

// The language page: six flag buttons (English, French, Italian, German,
// Spanish, Japanese), the current language highlighted, and a back button.
// A new choice swaps the font set when Japanese is involved, reloads the
// text and saves at once. On the very first start it is centred, has no
// title and no back button, and a choice leads on to the title screen. In a
// level the state's rectangle ids are one lower: the page raises them by
// one, so 6 is back and 11-16 are the flags in both.

#include <cstdint>

#include "zqMenu.h"

class StringManager;

class MenuPage_Language : public zqMenu
{
public:
    MenuPage_Language();
    ~MenuPage_Language() override;

    //! The title and the seven buttons; centred in a level and on the
    //! first run, else beside the menu boy.
    void Init() override;
    void Reset() override;
    //! A due choice is applied (or back starts the exit); the current
    //! language's flag is highlighted; the ends of the slides.
    void Update(unsigned int dt) override;
    //! On the first run only the flags.
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! The first row slides in from the left, the second from the right.
    void OnPageEnter() override;
    //! Before the menu boy has landed the language is applied again; in
    //! the front end the menu camera turns.
    void OnPageExit() override;

    void RequestToNextPage();
    //! The front-end flag and back rectangles off; on the first run the
    //! flags' rectangles get their normal corners back.
    void DisableLanguageTouchRect();

    int32_t m_chosenRect; //!< 11-16: the flag released last; -1 none

private:
    //! The centred layout is in use.
    static bool Centred();
    //! Rest x of flag i in the layout in use.
    static int RestX(int i);
    //! The new language k, when it differs from the current one.
    void ChangeLanguage(int k);
    //! The first choice: language k, then on to the title.
    void ChooseFirstLanguage(int k);
};

//! The game's string manager.
StringManager* getStrMgr();

#endif
