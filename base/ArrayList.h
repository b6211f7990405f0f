// The system's growable array: u16 count and capacity, growth by 4 elements,
// elements stored by value. The list frees its array, never what elements point to.
#pragma once
#include <cstdint>
#include <cstdlib>

template <class T> class List {
public:
    explicit List(uint16_t initialCapacity) : count(0), capacity(initialCapacity) {}
    virtual ~List() {}
    virtual T get(uint16_t index) = 0;
    virtual void add(T value) = 0;
    virtual void sort(int (*compare)(const void*, const void*)) = 0;
    virtual void removeAt(uint16_t index) = 0;

    uint16_t getCount() const { return count; }
    void setCapacity(uint16_t newCapacity) { capacity = newCapacity; }
    uint16_t getCapacity() const { return capacity; }
    T elementAt(uint16_t index) { return get(index); }

    // Whether a position from first to last (inclusive, clipped to the count) holds the value.
    bool contains(T value, uint16_t first, uint16_t last) {
        if (count <= first || first > last)
            return false;
        if (last >= count)
            last = static_cast<uint16_t>(count - 1);
        for (uint32_t i = first; i <= last; ++i) {
            if (get(static_cast<uint16_t>(i)) == value)
                return true;
        }
        return false;
    }

    // Appends; with unique set a value already held is not appended again.
    void append(T value, bool unique) {
        if (unique && contains(value, 0, static_cast<uint16_t>(count - 1)))
            return;
        add(value);
    }

protected:
    uint16_t count;
    uint16_t capacity;
};

template <class T> class ArrayList : public List<T> {
public:
    explicit ArrayList(uint16_t initialCapacity = 0)
        : List<T>(initialCapacity), items(initialCapacity ? new T[initialCapacity] : nullptr) {
        if (!items)
            this->capacity = 0; // allocation failed (the allocator returned null)
    }
    ~ArrayList() override { delete[] items; }
    ArrayList(const ArrayList&) = delete;
    ArrayList& operator=(const ArrayList&) = delete;

    // No bounds check: callers test the index against getCount first.
    T get(uint16_t index) override { return items[index]; }

    void add(T value) override {
        if (this->count >= this->capacity) {
            // Growth is by 4; beyond the u16 range the list refuses the element.
            uint32_t grown = static_cast<uint32_t>(this->capacity) + 4;
            if (grown > 0xFFFF)
                return;
            T* bigger = new T[grown];
            if (!bigger)
                return;
            for (uint16_t i = 0; i < this->count; ++i)
                bigger[i] = items[i];
            delete[] items;
            items = bigger;
            this->capacity = static_cast<uint16_t>(grown);
        }
        items[this->count] = value;
        ++this->count;
    }

    void sort(int (*compare)(const void*, const void*)) override {
        if (this->count > 1)
            qsort(items, this->count, sizeof(T), compare);
    }

    void removeAt(uint16_t index) override {
        if (index >= this->count)
            return;
        for (uint16_t i = index; i + 1 < this->count; ++i)
            items[i] = items[i + 1];
        --this->count;
    }

private:
    T* items;
};

template <class T> class ArrayListIterator {
public:
    ArrayListIterator(List<T>* iterated, uint16_t start) : list(iterated), index(start) {}
    virtual ~ArrayListIterator() {}
    void first() { index = 0; }
    void next() { ++index; }
    bool isDone() const { return index >= list->getCount(); }
    T currentItem() { return list->get(index); }
    uint16_t getIndex() const { return index; }

private:
    List<T>* list;
    uint16_t index;
};
