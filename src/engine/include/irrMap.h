#ifndef VELMORA_IRR_MAP_H
#define VELMORA_IRR_MAP_H

#include "irrAllocator.h"
#include "irrOrder.h"
#include "irrTypes.h"

namespace irr
{
namespace core
{
//! The engine's ordered map: a red-black tree keyed by the key's less-than
//! (wide characters as unsigned values). Insertion rebalances; removal
//! keeps the order but not the balance. Nodes come from the hinted operator
//! new and go back through the plain delete. Reading an absent key through
//! operator[] throws the character string "Item not found": data-driven
//! look-ups use find.
template <class KeyType, class ValueType>
class map
{
    class RBTree
    {
    public:
        RBTree(const KeyType& k, const ValueType& v)
            : LeftChild(0), RightChild(0), Parent(0), Key(k), Value(v), IsRed(true)
        {
        }

        void setLeftChild(RBTree* p)
        {
            LeftChild = p;
            if (p)
                p->Parent = this;
        }
        void setRightChild(RBTree* p)
        {
            RightChild = p;
            if (p)
                p->Parent = this;
        }
        void setParent(RBTree* p) { Parent = p; }
        void setValue(const ValueType& v) { Value = v; }
        void setRed() { IsRed = true; }
        void setBlack() { IsRed = false; }

        RBTree* getLeftChild() const { return LeftChild; }
        RBTree* getRightChild() const { return RightChild; }
        RBTree* getParent() const { return Parent; }
        const KeyType& getKey() const { return Key; }
        ValueType& getValue() { return Value; }
        const ValueType& getValue() const { return Value; }

        bool isRoot() const { return Parent == 0; }
        bool isLeftChild() const { return Parent != 0 && Parent->LeftChild == this; }
        bool isRightChild() const { return Parent != 0 && Parent->RightChild == this; }
        bool isLeaf() const { return LeftChild == 0 && RightChild == 0; }
        bool isRed() const { return IsRed; }
        bool isBlack() const { return !IsRed; }

    private:
        RBTree* LeftChild;
        RBTree* RightChild;
        RBTree* Parent;
        KeyType Key;
        ValueType Value;
        bool IsRed;
    };

public:
    typedef RBTree Node;

    //! Walks the nodes in key order.
    class Iterator
    {
    public:
        Iterator() : Root(0), Cur(0) {}
        explicit Iterator(Node* root) : Root(root), Cur(0) { reset(); }

        void reset(bool atLowest = true) { Cur = atLowest ? lowest(Root) : highest(Root); }
        bool atEnd() const { return Cur == 0; }
        Node* getNode() const { return Cur; }

        Iterator& operator++()
        {
            if (!Cur)
                return *this;
            if (Cur->getRightChild())
                Cur = lowest(Cur->getRightChild());
            else
                Cur = firstAncestorFrom(Cur, &Node::isRightChild);
            return *this;
        }

        Iterator& operator--()
        {
            if (!Cur)
                return *this;
            if (Cur->getLeftChild())
                Cur = highest(Cur->getLeftChild());
            else
                Cur = firstAncestorFrom(Cur, &Node::isLeftChild);
            return *this;
        }

        Node* operator->() const { return Cur; }
        Node& operator*() const { return *Cur; }

    private:
        static Node* lowest(Node* n)
        {
            while (n && n->getLeftChild())
                n = n->getLeftChild();
            return n;
        }
        static Node* highest(Node* n)
        {
            while (n && n->getRightChild())
                n = n->getRightChild();
            return n;
        }
        //! Climbs while the node is the given kind of child, then one more.
        static Node* firstAncestorFrom(Node* n, bool (Node::*isSide)() const)
        {
            while ((n->*isSide)())
                n = n->getParent();
            return n->getParent();
        }

        Node* Root;
        Node* Cur;
    };

    //! What operator[] gives: assigning writes the key, reading it throws
    //! "Item not found" for an absent key.
    class AccessClass
    {
        friend class map<KeyType, ValueType>;

    public:
        void operator=(const ValueType& value) { Tree.set(Key, value); }

        operator ValueType()
        {
            Node* node = Tree.find(Key);
            if (!node)
                throw "Item not found";
            return node->getValue();
        }

    private:
        AccessClass(map& tree, const KeyType& key) : Tree(tree), Key(key) {}
        map& Tree;
        const KeyType& Key;
    };

    map() : Root(0), Size(0) {}
    ~map() { clear(); }

    map(const map&) = delete;
    map& operator=(const map&) = delete;

    //! Inserts the pair and rebalances; false (nothing changes) when the key
    //! is present.
    bool insert(const KeyType& keyNew, const ValueType& v)
    {
        Node* newNodePtr;
        if (!Root)
        {
            newNodePtr = newNode<Node>(keyNew, v);
            setRoot(newNodePtr);
            Size = 1;
            return true;
        }
        Node* p = Root;
        for (;;)
        {
            if (keyNew == p->getKey())
                return false;
            if (less(keyNew, p->getKey()))
            {
                if (!p->getLeftChild())
                {
                    newNodePtr = newNode<Node>(keyNew, v);
                    p->setLeftChild(newNodePtr);
                    break;
                }
                p = p->getLeftChild();
            }
            else
            {
                if (!p->getRightChild())
                {
                    newNodePtr = newNode<Node>(keyNew, v);
                    p->setRightChild(newNodePtr);
                    break;
                }
                p = p->getRightChild();
            }
        }
        ++Size;
        rebalanceAfterInsert(newNodePtr);
        return true;
    }

    //! Replaces the value of a present key, else inserts the pair.
    void set(const KeyType& k, const ValueType& v)
    {
        Node* p = find(k);
        if (p)
            p->setValue(v);
        else
            insert(k, v);
    }

    //! The node of the key, or null.
    Node* find(const KeyType& keyToFind) const
    {
        Node* pNode = Root;
        while (pNode)
        {
            if (keyToFind == pNode->getKey())
                return pNode;
            pNode = less(keyToFind, pNode->getKey()) ? pNode->getLeftChild() : pNode->getRightChild();
        }
        return 0;
    }

    //! Removes the key's node: it is rotated left until it has no right
    //! child, then its left child takes its place. The tree stays ordered;
    //! colours are not restored. False when the key is absent.
    bool remove(const KeyType& k)
    {
        Node* p = find(k);
        if (!p)
            return false;
        while (p->getRightChild())
            rotateLeft(p);
        replaceInParent(p, p->getLeftChild());
        delete p;
        --Size;
        return true;
    }

    //! Deletes every node, children before their parent. The walk follows
    //! parent links instead of recursing, since removals can leave the tree
    //! deep.
    void clear()
    {
        Node* n = Root;
        while (n)
        {
            if (n->getLeftChild())
                n = n->getLeftChild();
            else if (n->getRightChild())
                n = n->getRightChild();
            else
            {
                Node* parent = n->getParent();
                if (parent)
                {
                    if (parent->getLeftChild() == n)
                        parent->setLeftChild(0);
                    else
                        parent->setRightChild(0);
                }
                delete n;
                n = parent;
            }
        }
        Root = 0;
        Size = 0;
    }

    bool isEmpty() const { return Root == 0; }
    u32 size() const { return Size; }
    Node* getRoot() const { return Root; }

    Iterator getIterator() const { return Iterator(Root); }

    AccessClass operator[](const KeyType& k) { return AccessClass(*this, k); }

private:
    static bool less(const KeyType& a, const KeyType& b) { return elementOrder(a) < elementOrder(b); }

    //! Makes n the root: no parent, black. n may be null.
    void setRoot(Node* n)
    {
        Root = n;
        if (n)
        {
            n->setParent(0);
            n->setBlack();
        }
    }

    //! Puts child where p was under p's parent, or makes it the root.
    void replaceInParent(Node* p, Node* child)
    {
        if (p->isLeftChild())
            p->getParent()->setLeftChild(child);
        else if (p->isRightChild())
            p->getParent()->setRightChild(child);
        else
            setRoot(child);
    }

    void rotateLeft(Node* p)
    {
        Node* r = p->getRightChild();
        p->setRightChild(r->getLeftChild());
        replaceInParent(p, r);
        r->setLeftChild(p);
    }

    void rotateRight(Node* p)
    {
        Node* l = p->getLeftChild();
        p->setLeftChild(l->getRightChild());
        replaceInParent(p, l);
        l->setRightChild(p);
    }

    //! Restores the red-black rules above a new red node. The cases for a
    //! parent on the right mirror those for a parent on the left.
    void rebalanceAfterInsert(Node* n)
    {
        while (!n->isRoot() && n->getParent()->isRed())
        {
            Node* parent = n->getParent();
            Node* grand = parent->getParent();
            const bool parentIsLeft = parent->isLeftChild();
            Node* uncle = parentIsLeft ? grand->getRightChild() : grand->getLeftChild();
            if (uncle && uncle->isRed())
            {
                parent->setBlack();
                uncle->setBlack();
                grand->setRed();
                n = grand;
                continue;
            }
            if (parentIsLeft ? n->isRightChild() : n->isLeftChild())
            {
                n = parent;
                rotate(n, parentIsLeft);
            }
            n->getParent()->setBlack();
            n->getParent()->getParent()->setRed();
            rotate(n->getParent()->getParent(), !parentIsLeft);
        }
        Root->setBlack();
    }

    void rotate(Node* p, bool left)
    {
        if (left)
            rotateLeft(p);
        else
            rotateRight(p);
    }

    Node* Root;
    u32 Size;
};

} // namespace core
} // namespace irr

#endif
