#include "zqMenu.h"

zqMenu::zqMenu(int id, bool touchSelects) : m_id(id), m_touchSelects(touchSelects), m_isReady(false), m_isActive(false)
{
}

// Stand-in: pages have no buttons to animate or draw.
void zqMenu::Update(unsigned int) {}

void zqMenu::Render() {}

void zqMenu::SelectItem(int) {}

void zqMenu::UnSelectAllItem() {}
