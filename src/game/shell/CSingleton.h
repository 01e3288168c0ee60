#ifndef VELMORA_CSINGLETON_H
#define VELMORA_CSINGLETON_H

//! The one object of T: a function-local static, constructed on first use
//! and destroyed by the runtime at exit.
template <class T> class CSingleton
{
public:
    static T* GetInstance()
    {
        static T instance;
        return &instance;
    }
};

#endif
