// Pages whose stand-ins are only their flags.
#include "MenuManager.h"
#include "MenuPage_About.h"
#include "MenuPage_Sound.h"

MenuPage_Sound::MenuPage_Sound() : zqMenu(MENU_PAGE_SOUND, true), m_sfxGrabbed(false), m_bgmGrabbed(false) {}

MenuPage_About::MenuPage_About() : zqMenu(MENU_PAGE_ABOUT, true), m_isTouching(false) {}
