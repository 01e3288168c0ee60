// Pages whose stand-ins are only their flags.
#include "MenuManager.h"
#include "MenuPage_About.h"

MenuPage_About::MenuPage_About() : zqMenu(MENU_PAGE_ABOUT, true), m_isTouching(false) {}
