#ifndef VELMORA_CONFIRM_DIALOGUE_H
#define VELMORA_CONFIRM_DIALOGUE_H

// The yes/no box that pages open over themselves. It grows from the screen
// centre one step per menu-manager update, then shows its question and two
// buttons; while it is open the menu manager hands it every touch. The
// page that opened it reads IsYes and IsNo and closes it.

#include <cstdint>

#include "MenuItem.h"

//! Steps of the growth; the box answers touches only at full size.
const int CONFIRM_DIALOGUE_STEPS = 10;

class ConfirmDialogue
{
public:
    //! Closed, with a yes and a no button (sprite bank 1 is loaded).
    ConfirmDialogue();
    ~ConfirmDialogue();

    //! Opens with the question's string id: growth from step 0, the two
    //! rectangles of the current state enabled and placed.
    void Show(int messageId);
    //! Closed, no answer, the two rectangles disabled.
    void Close();
    bool IsYes() const { return m_buttons[0].m_isCommand; }
    bool IsNo() const { return m_buttons[1].m_isCommand; }
    //! No answer and no highlight.
    void ResetButton();
    //! The box is shown while its step is not -1.
    bool IsShown() const { return m_step != -1; }

    //! One growth step.
    void Update(unsigned int dt);
    void Render();

    void OnMouseEnter(int x, int y, int id, bool inside);
    void OnMouseLeave(int id, bool inside);
    //! At full size: the yes or no rectangle gives the answer and its sound.
    void OnMouseAction(int x, int y, int id, bool inside);
    void OnMouseDrag(int x, int y, int dx, int dy, int id, bool inside);

    int32_t m_step = -1;     //!< -1 closed; 0-9 growing; 10 open
    int32_t m_messageId = 0; //!< string id of the question
    MenuItem* m_buttons;     //!< 0 yes, 1 no
    int32_t m_buttonCount = 2;

private:
    ConfirmDialogue(const ConfirmDialogue&) = delete;
    ConfirmDialogue& operator=(const ConfirmDialogue&) = delete;

    //! The current state's rectangle ids of yes and no (front end or level).
    static int YesRect();
    static int NoRect();
    //! Enables or disables the two rectangles of the current state.
    static void EnableRects(bool on);
};

#endif
