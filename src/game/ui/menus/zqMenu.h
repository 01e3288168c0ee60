#ifndef VELMORA_ZQ_MENU_H
#define VELMORA_ZQ_MENU_H

// A menu page: a game state with a page id, touch buttons, a highlighted
// and a command item, and the two hooks the menu manager calls when the
// page becomes, or stops being, the top of its page stack. Touches reach a
// page through the manager with the id of the current state's rectangle;
// button i answers rectangle i.

#include <cstdint>

#include "MenuItem.h"
#include "zqGameState.h"

class zqMenu : public zqGameState
{
public:
    //! Makes the default item (240, 48), visible, no look, font 3.
    zqMenu(int id, bool touchSelects);
    ~zqMenu() override;

    //! Pages build their buttons here (called once after construction).
    void Init() override {}
    //! Drops the touch holds, then Init again.
    void Reset() override;
    //! Steps the title item, the default item, the buttons, the extra buttons.
    void Update(unsigned int dt) override;
    //! Draws the title item and the default item; pages draw their buttons.
    void Render() override;

    //! Touch selection: rectangle id highlights button id.
    void OnMouseEnter(int x, int y, int id, bool inside) override;
    //! Touch selection: rectangle id unhighlights button id.
    void OnMouseLeave(int id, bool inside) override;
    //! Touch selection: rectangle id unhighlights button id.
    void OnMouseAction(int x, int y, int id, bool inside) override;
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside) override;

    //! The page becomes the top of the page stack.
    virtual void OnPageEnter() {}
    //! The page stops being the top.
    virtual void OnPageExit() {}
    using zqGameState::OnMouseDragEnter;
    virtual void OnMouseDragEnter(int x, int y) { (void)x, (void)y; }

    //! Highlights button n instead of the highlighted one (n below the count).
    void SelectItem(int n);
    //! item becomes the command item (null only clears the previous one).
    void SetCommandItem(MenuItem* item);
    MenuItem* GetCommandItem() const { return m_pCommandItem; }
    //! Clears the highlight of every button of both arrays.
    void UnSelectAllItem();
    //! Clears the command flag of every button of both arrays; no command item.
    void CleanCommandItem();

    //! The pages' shared checks. The enter or exit slide has ended: every
    //! button but the last rests at its place (the last, the back or corner
    //! button, never moves).
    bool SlideEnded() const;
    //! A touched action is pending and its time has come.
    bool ActionIsDue() const;

    int32_t m_id;                     //!< MENU_PAGE_ id; -1 for the blank page
    MenuItem* m_pTitleItem = nullptr; //!< made and deleted by the page
    MenuItem* m_pDefaultItem = nullptr;
    MenuItem* m_items = nullptr;      //!< made with new[] by the page's Init, deleted by the page
    int32_t m_selected = 0;
    int32_t m_itemCount = 0;
    bool m_touchSelects;              //!< touches highlight buttons
    MenuItem* m_extraItems = nullptr; //!< second button array of some pages
    int32_t m_extraItemCount = 0;
    MenuItem* m_pCommandItem = nullptr; //!< the button whose action is pending
    int64_t m_actionTime = -1;        //!< game ms of the last accepted touch; -1 none pending
    bool m_isReady = false;           //!< the enter animation has finished
    bool m_isActive = false;          //!< shown and not leaving
    zqMenu* m_pRequestedPage = nullptr; //!< pushed when the exit animation ends
};

#endif
