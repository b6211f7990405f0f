// A doubly linked list with head and tail sentinel nodes. Nodes are owned by the
// list; pointer values are never followed.
#pragma once
#include <cstdint>
#include <utility>

template <class T> class LinkedList {
    struct Node {
        Node* next;
        Node* prev;
        T value;
        Node() : next(nullptr), prev(nullptr), value() {}
        explicit Node(const T& v) : next(nullptr), prev(nullptr), value(v) {}
    };

public:
    class Iterator {
    public:
        Iterator() : node(nullptr) {}
        bool isEnd() const { return node == nullptr || node->next == nullptr; }
        // At the end this is one default value of T kept for the whole run.
        T& value() const { return isEnd() ? endValue() : node->value; }
        T& operator*() const { return value(); }
        T* operator->() const { return &value(); }
        void next() {
            if (!isEnd())
                node = node->next;
        }
        Iterator& operator++() {
            next();
            return *this;
        }
        void advance(uint32_t steps) {
            while (steps-- && !isEnd())
                node = node->next;
        }
        bool operator==(const Iterator& other) const { return node == other.node; }
        bool operator!=(const Iterator& other) const { return node != other.node; }

    private:
        friend class LinkedList;
        explicit Iterator(Node* at) : node(at) {}
        Node* node;
    };

    LinkedList() : found(0), count(0), head(new Node()), tail(new Node()) {
        head->next = tail;
        tail->prev = head;
    }
    LinkedList(const LinkedList& other) : LinkedList() { *this = other; }
    ~LinkedList() {
        clear();
        delete head;
        delete tail;
    }

    LinkedList& operator=(const LinkedList& other) {
        if (&other == this)
            return *this;
        clear();
        Node* position = head;
        for (Node* from = other.head->next; from != other.tail; from = from->next) {
            insert(from->value, Iterator(position));
            position = position->next;
        }
        return *this;
    }

    // Exchanges the elements of two lists without copying them.
    void swap(LinkedList& other) {
        std::swap(found, other.found);
        std::swap(count, other.count);
        std::swap(head, other.head);
        std::swap(tail, other.tail);
    }

    uint32_t size() const { return count; }
    bool isEmpty() const { return head->next == tail; }
    bool wasFound() const { return found != 0; }

    void pushBack(const T& value) { link(tail->prev, new Node(value)); }
    void pushFront(const T& value) { link(head, new Node(value)); }

    // Inserts after the node at where; answers the first element equal to the value.
    Iterator insert(const T& value, Iterator where) {
        if (where.node == tail)
            pushBack(value);
        else if (where.node == head)
            pushFront(value);
        else if (where.node)
            link(where.node, new Node(value));
        return find(value);
    }

    Iterator find(const T& value) {
        found = 0;
        for (Node* n = head->next; n != tail; n = n->next) {
            if (n->value == value) {
                found = 1;
                return Iterator(n);
            }
        }
        return end();
    }

    // The node before the first element equal to the value, or end.
    Iterator findPrev(const T& value) {
        found = 0;
        for (Node* n = head; n->next != tail; n = n->next) {
            if (n->next->value == value) {
                found = 1;
                return Iterator(n);
            }
        }
        return end();
    }

    void remove(const T& value) {
        Iterator before = findPrev(value);
        if (!found || !before.node->next)
            return;
        Node* gone = before.node->next;
        gone->next->prev = before.node;
        before.node->next = gone->next;
        delete gone;
        --count;
    }

    void clear() {
        while (!isEmpty()) {
            Node* first = head->next;
            head->next = first->next;
            first->next->prev = head;
            delete first;
            --count;
        }
    }

    // The element at a 0-based index, growing the list with default values first.
    T& at(uint32_t index) {
        while (count <= index)
            pushBack(T());
        Iterator it(head);
        it.advance(index + 1);
        return it.node->value;
    }

    Iterator begin() const { return Iterator(head->next); }
    Iterator end() const { return Iterator(tail); }
    Iterator beforeBegin() const { return Iterator(head); }

private:
    static T& endValue() {
        static T value{};
        return value;
    }
    void link(Node* after, Node* node) {
        if (!node)
            return;
        node->prev = after;
        node->next = after->next;
        after->next->prev = node;
        after->next = node;
        ++count;
    }

    uint8_t found;
    uint32_t count;
    Node* head;
    Node* tail;
};
