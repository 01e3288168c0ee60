#ifndef VELMORA_C_DYNAMIC_OBJECT_H
#define VELMORA_C_DYNAMIC_OBJECT_H

// The actor base. Stand-in: only the level pointer every actor reaches the
// level through, and an animation start that does nothing (there are no
// models yet).

class CLevel;

class CDynamicObject
{
public:
    CDynamicObject() {}
    virtual ~CDynamicObject() {}

    //! Starts the named animation clip of the actor's model.
    void StartAnim(const char* clip, bool loop);

    //! The current level; set by the game's start-up.
    static CLevel* g_pLevel;

private:
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;
};

#endif
