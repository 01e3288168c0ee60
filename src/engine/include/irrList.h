#ifndef VELMORA_IRR_LIST_H
#define VELMORA_IRR_LIST_H

#include "irrAllocator.h"
#include "irrTypes.h"

namespace irr
{
namespace core
{
//! The engine's doubly linked list, walked in insertion order. Nodes are
//! allocated one by one with the hinted operator new and released with the
//! plain delete.
template <class T>
class list
{
    struct SKListNode
    {
        explicit SKListNode(const T& e) : Next(0), Prev(0), Element(e) {}
        SKListNode* Next;
        SKListNode* Prev;
        T Element;
    };

    //! Walks the nodes by their next and previous links; the end is null.
    template <class NodeT, class ElemT>
    class IteratorOf
    {
    public:
        IteratorOf() : Current(0) {}

        //! An Iterator converts to a ConstIterator.
        template <class N, class E>
        IteratorOf(const IteratorOf<N, E>& other) : Current(other.Current)
        {
        }

        IteratorOf& operator++()
        {
            Current = Current->Next;
            return *this;
        }
        IteratorOf& operator--()
        {
            Current = Current->Prev;
            return *this;
        }
        IteratorOf operator++(int)
        {
            IteratorOf tmp = *this;
            Current = Current->Next;
            return tmp;
        }
        IteratorOf operator--(int)
        {
            IteratorOf tmp = *this;
            Current = Current->Prev;
            return tmp;
        }

        bool operator==(const IteratorOf& other) const { return Current == other.Current; }
        bool operator!=(const IteratorOf& other) const { return Current != other.Current; }

        ElemT& operator*() const { return Current->Element; }
        ElemT* operator->() const { return &Current->Element; }

    private:
        explicit IteratorOf(NodeT* node) : Current(node) {}
        NodeT* Current;
        friend class list<T>;
        template <class N, class E>
        friend class IteratorOf;
    };

public:
    typedef IteratorOf<SKListNode, T> Iterator;
    typedef IteratorOf<const SKListNode, const T> ConstIterator;

    list() : First(0), Last(0), Size(0) {}

    list(const list& other) : First(0), Last(0), Size(0) { *this = other; }

    ~list() { clear(); }

    list& operator=(const list& other)
    {
        if (&other == this)
            return *this;
        clear();
        for (const SKListNode* node = other.First; node; node = node->Next)
            push_back(node->Element);
        return *this;
    }

    u32 size() const { return Size; }
    bool empty() const { return First == 0; }

    //! Deletes the nodes from the first on; the elements' destructors run.
    void clear()
    {
        SKListNode* node = First;
        while (node)
        {
            SKListNode* next = node->Next;
            delete node;
            node = next;
        }
        First = Last = 0;
        Size = 0;
    }

    //! Appends a copy; the value may be an element of this list.
    void push_back(const T& element)
    {
        SKListNode* node = newNode<SKListNode>(element);
        node->Prev = Last;
        if (Last)
            Last->Next = node;
        else
            First = node;
        Last = node;
        ++Size;
    }

    Iterator begin() { return Iterator(First); }
    ConstIterator begin() const { return ConstIterator(First); }
    Iterator end() { return Iterator(0); }
    ConstIterator end() const { return ConstIterator(0); }
    Iterator getLast() { return Iterator(Last); }
    ConstIterator getLast() const { return ConstIterator(Last); }

    //! Removes the node at it and returns the iterator of the next node; it
    //! is left at the end. Erasing at the end does nothing.
    Iterator erase(Iterator& it)
    {
        SKListNode* node = it.Current;
        if (!node)
            return end();
        Iterator next(node->Next);
        if (node == First)
            First = node->Next;
        else
            node->Prev->Next = node->Next;
        if (node == Last)
            Last = node->Prev;
        else
            node->Next->Prev = node->Prev;
        delete node;
        it.Current = 0;
        --Size;
        return next;
    }

private:
    SKListNode* First;
    SKListNode* Last;
    u32 Size;
};

} // namespace core
} // namespace irr

#endif
