// Pages whose stand-ins are only their flags.
#include "MenuManager.h"
#include "MenuPage_About.h"
#include "MenuPage_Load.h"

MenuPage_About::MenuPage_About() : zqMenu(MENU_PAGE_ABOUT, true), m_isTouching(false) {}

MenuPage_Load::MenuPage_Load() : zqMenu(MENU_PAGE_LOAD, true) {}

void MenuPage_Load::SetBoyNextPos()
{
    ++m_stepsShown;
}
