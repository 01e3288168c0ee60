#ifndef VELMORA_MENU_PAGE_EXTRA_H
#define VELMORA_MENU_PAGE_EXTRA_H

// The extra page: help, the maker's web page and about, plus back. The
// help and about buttons slide in from the left, the link from the right;
// help, about and back slide them out before the page pushes the chosen
// page or pops itself. The link opens the browser and the page stays.

#include <string>

#include "zqMenu.h"

class MenuPage_Extra : public zqMenu
{
public:
    MenuPage_Extra();
    ~MenuPage_Extra() override;

    //! The title and the four buttons.
    void Init() override;
    void Reset() override;
    //! A due choice opens the link or starts the exit.
    void Update(unsigned int dt) override;
    void Render() override;

    void OnMouseEnter(int x, int y, int id, bool inside) override;
    void OnMouseLeave(int id, bool inside) override;
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    void OnPageEnter() override;
    //! The page stays below the one it opens: nothing to do.
    void OnPageExit() override;

    //! The advertising page's address on host: empty without a host.
    static std::string WebLink(const std::string& host);
    //! Asks the platform to open the advertising page; without a host it
    //! only says so.
    static void OpenWebLink(const std::string& host);
};

#endif
