#ifndef VELMORA_TIARRAY_H
#define VELMORA_TIARRAY_H

// A fixed-capacity array of values (the game keeps pointers in it): data,
// capacity and count. The room is set once; adding to a full array fails.

#include <new>

template <class T, class ArgT> class TIArray
{
public:
    TIArray() : m_pData(nullptr), m_nCapacity(0), m_nCount(0) {}
    ~TIArray() { delete[] m_pData; }

    //! Allocates room for n values; false when the allocation fails. Any
    //! earlier room is freed first.
    bool Allocate(int n)
    {
        Free();
        if (n <= 0)
            return true;
        m_pData = new (std::nothrow) T[n];
        if (!m_pData)
            return false;
        m_nCapacity = n;
        return true;
    }
    //! Frees the room; count and capacity become 0.
    void Free()
    {
        delete[] m_pData;
        m_pData = nullptr;
        m_nCapacity = 0;
        m_nCount = 0;
    }

    //! Appends v; false when the array is full.
    bool Add(ArgT v)
    {
        if (m_nCount >= m_nCapacity)
            return false;
        m_pData[m_nCount++] = v;
        return true;
    }
    //! Removes the value at i; the following ones move down one place.
    void RemoveAt(int i)
    {
        if (i < 0 || i >= m_nCount)
            return;
        for (int j = i + 1; j < m_nCount; ++j)
            m_pData[j - 1] = m_pData[j];
        --m_nCount;
    }
    //! Removes the last value.
    void RemoveLast()
    {
        if (m_nCount > 0)
            --m_nCount;
    }

    T& operator[](int i) { return m_pData[i]; }
    const T& operator[](int i) const { return m_pData[i]; }
    bool HasData() const { return m_pData != nullptr; }
    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }

private:
    TIArray(const TIArray&) = delete;
    TIArray& operator=(const TIArray&) = delete;

    T* m_pData;
    int m_nCapacity;
    int m_nCount;
};

#endif
