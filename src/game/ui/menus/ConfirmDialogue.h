#ifndef VELMORA_CONFIRM_DIALOGUE_H
#define VELMORA_CONFIRM_DIALOGUE_H

// The yes/no box of the menus. Stand-in: it is never opened and has no
// buttons to release.

class ConfirmDialogue
{
public:
    ConfirmDialogue() : m_step(-1) {}

    //! Releases the pressed button.
    void ResetButton() {}
    //! The box is shown while its step is not -1.
    bool IsShown() const { return m_step != -1; }

    int m_step; //!< -1 closed; 0-9 growing; 10 open
};

#endif
