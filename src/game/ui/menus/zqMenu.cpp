/*
 * Keeps a menu page's highlight and command flags in step with touches, and steps and draws the
 * items common to pages. A touch's rectangle id doubles as an index into m_items, and the touch
 * handlers act only when m_touchSelects is set. m_selected remembers the last button chosen even
 * after its highlight is cleared, so the next choice can clear the old one. The extra buttons are
 * stepped and cleaned here but take no touches.
 */
#include "zqMenu.h"

#include "MenuPageTools.h"

zqMenu::zqMenu(int id, bool touchSelects) : m_id(id), m_touchSelects(touchSelects)
{
    m_pDefaultItem = new MenuItem();
    m_pDefaultItem->m_x = 240;
    m_pDefaultItem->m_y = 48;
    m_pDefaultItem->m_isVisible = true;
    m_pDefaultItem->m_font = 3;
}

zqMenu::~zqMenu()
{
    // Only the default item is made here, so only it is freed; the title item and button arrays
    // belong to the page.
    delete m_pDefaultItem;
}

void zqMenu::Reset()
{
    zqGameState::Reset();
    Init();
}

void zqMenu::Update(unsigned int dt)
{
    if (m_pTitleItem)
        m_pTitleItem->Update(dt);
    if (m_pDefaultItem)
        m_pDefaultItem->Update(dt);
    for (int i = 0; m_items && i < m_itemCount; ++i)
        m_items[i].Update(dt);
    for (int i = 0; m_extraItems && i < m_extraItemCount; ++i)
        m_extraItems[i].Update(dt);
}

void zqMenu::Render()
{
    if (m_pTitleItem)
        m_pTitleItem->Render();
    if (m_pDefaultItem)
        m_pDefaultItem->Render();
}

void zqMenu::SelectItem(int n)
{
    if (n >= m_itemCount || !m_items)
        return;
    // The old highlight goes first, so choosing the same button again leaves it lit.
    if (m_selected >= 0 && m_selected < m_itemCount)
        m_items[m_selected].m_isSelected = false;
    m_selected = n;
    m_items[n].m_isSelected = true;
}

void zqMenu::SetCommandItem(MenuItem* item)
{
    // Cleared before the new flag is set, so passing the current item again keeps it flagged.
    if (m_pCommandItem)
        m_pCommandItem->m_isCommand = false;
    m_pCommandItem = item;
    if (item)
        item->m_isCommand = true;
}

void zqMenu::UnSelectAllItem()
{
    for (int i = 0; m_items && i < m_itemCount; ++i)
        m_items[i].m_isSelected = false;
    for (int i = 0; m_extraItems && i < m_extraItemCount; ++i)
        m_extraItems[i].m_isSelected = false;
}

void zqMenu::CleanCommandItem()
{
    for (int i = 0; m_items && i < m_itemCount; ++i)
        m_items[i].m_isCommand = false;
    for (int i = 0; m_extraItems && i < m_extraItemCount; ++i)
        m_extraItems[i].m_isCommand = false;
    m_pCommandItem = nullptr;
}

void zqMenu::OnMouseEnter(int, int, int id, bool)
{
    if (!m_touchSelects || id < 0 || id >= m_itemCount || !m_items)
        return;
    if (m_selected >= 0 && m_selected < m_itemCount)
        m_items[m_selected].m_isSelected = false;
    m_selected = id;
    m_items[id].m_isSelected = true;
}

void zqMenu::OnMouseLeave(int id, bool)
{
    // m_selected stays as it was; only the highlight goes.
    if (m_touchSelects && id >= 0 && id < m_itemCount && m_items)
        m_items[id].m_isSelected = false;
}

void zqMenu::OnMouseAction(int, int, int id, bool)
{
    if (m_touchSelects && id >= 0 && id < m_itemCount && m_items)
        m_items[id].m_isSelected = false;
}

void zqMenu::OnMouseDrag(int, int, int, int, int, bool) {}

bool zqMenu::SlideEnded() const
{
    return menu_page::RestingItems(*this) == m_itemCount - 1;
}

bool zqMenu::ActionIsDue() const
{
    // The -1 test comes first, so an idle page never asks whether a time is due.
    return m_actionTime != -1 && menu_page::ActionDue(m_actionTime);
}
