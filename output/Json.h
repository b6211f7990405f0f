// The reply tree: JSON elements held by value. Putting an element into an object
// or an array copies it; copying an element copies its whole subtree.
#pragma once
#include <cstdint>
#include <string>

#include "base/LinkedList.h"

namespace json {

class UnknownElement;
class Object;
class Array;
class Null;
template <typename DataTypeT> class TrivialType_T;

typedef TrivialType_T<long> Number;
typedef TrivialType_T<unsigned long long> Number64;
typedef TrivialType_T<std::string> String;
typedef TrivialType_T<bool> Boolean;

// The name that may occur any number of times in one object. It prints as a bare
// line in text and not at all in JSON.
extern const char* const kLegacyMessage;

class Visitor {
public:
    virtual ~Visitor() {}
    virtual void Visit(Array& array) = 0;
    virtual void Visit(Object& object) = 0;
    virtual void Visit(TrivialType_T<long>& number) = 0;
    virtual void Visit(TrivialType_T<unsigned long long>& number) = 0;
    virtual void Visit(TrivialType_T<std::string>& string) = 0;
    virtual void Visit(TrivialType_T<bool>& boolean) = 0;
    virtual void Visit(Null& null) = 0;
};

class ConstVisitor {
public:
    virtual ~ConstVisitor() {}
    virtual void Visit(const Array& array) = 0;
    virtual void Visit(const Object& object) = 0;
    virtual void Visit(const TrivialType_T<long>& number) = 0;
    virtual void Visit(const TrivialType_T<unsigned long long>& number) = 0;
    virtual void Visit(const TrivialType_T<std::string>& string) = 0;
    virtual void Visit(const TrivialType_T<bool>& boolean) = 0;
    virtual void Visit(const Null& null) = 0;
};

// A scalar value and the format flag that tells the text writer how to print it:
//   long                flag 1: "0x%X" in text (JSON always decimal)
//   unsigned long long  flag 2: "%lld"; other flags: unsigned decimal
//   std::string         flag 1: on a new line, broken after every 48 characters;
//                       flag 2: right-aligned in a table column, as numbers are
// A negative long prints as 255 in both writers.
template <typename DataTypeT> class TrivialType_T {
public:
    TrivialType_T(const DataTypeT& value = DataTypeT()) : data(value), format(0) {}
    TrivialType_T(const DataTypeT& value, int formatFlag) : data(value), format(formatFlag) {}

    DataTypeT& Value() { return data; }
    const DataTypeT& Value() const { return data; }
    int Format() const { return format; }
    void SetFormat(int formatFlag) { format = formatFlag; }

    operator DataTypeT&() { return data; }
    operator const DataTypeT&() const { return data; }

    // The format flag takes no part in equality.
    bool operator==(const TrivialType_T& other) const { return data == other.data; }

private:
    DataTypeT data;
    int32_t format;
};

class Null {
public:
    bool operator==(const Null&) const { return true; }
};

// An element of any kind. A null internal pointer (an allocation that failed)
// behaves as Null.
class UnknownElement {
public:
    UnknownElement();
    UnknownElement(const UnknownElement& other);
    UnknownElement(const Object& object);
    UnknownElement(const Array& array);
    UnknownElement(const TrivialType_T<long>& number);
    UnknownElement(const TrivialType_T<unsigned long long>& number);
    UnknownElement(const TrivialType_T<std::string>& string);
    UnknownElement(const TrivialType_T<bool>& boolean);
    UnknownElement(const Null& null);
    ~UnknownElement();

    UnknownElement& operator=(const UnknownElement& other);

    // Filling in place: when the element does not hold the requested kind, it is
    // first replaced by the empty value of that kind.
    operator Object&();
    operator Array&();
    operator TrivialType_T<long>&();
    operator TrivialType_T<unsigned long long>&();
    operator TrivialType_T<std::string>&();
    operator TrivialType_T<bool>&();
    operator Null&();

    // Read-only views: the held value, or a shared empty value of the kind.
    operator const Object&() const;
    operator const Array&() const;
    operator const TrivialType_T<long>&() const;
    operator const TrivialType_T<unsigned long long>&() const;
    operator const TrivialType_T<std::string>&() const;
    operator const TrivialType_T<bool>&() const;
    operator const Null&() const;

    // Member access on an element that is (or becomes) an object or an array.
    UnknownElement& operator[](const std::string& name);
    UnknownElement& operator[](size_t index);
    // Read-only member access: a shared Null when there is no such member.
    const UnknownElement& operator[](const std::string& name) const;
    const UnknownElement& operator[](size_t index) const;

    void Accept(ConstVisitor& visitor) const;
    void Accept(Visitor& visitor);

    // Same kind and equal value; format flags take no part.
    bool operator==(const UnknownElement& other) const;
    bool operator!=(const UnknownElement& other) const { return !(*this == other); }

    // Kind tests without conversion.
    bool isObject() const;
    bool isArray() const;
    bool isNull() const;

    class Imp;
    template <typename T> class Imp_T;
    class CastVisitor;
    template <typename T> class CastVisitor_T;
    class ConstCastVisitor;
    template <typename T> class ConstCastVisitor_T;

    // The text form of one value and its kind: 2 for numbers, 1 for everything
    // else, 0 until something is visited.
    class const_toStringVisitor : public ConstVisitor {
    public:
        const_toStringVisitor() : kind(0) {}
        void Visit(const Array& array) override;
        void Visit(const Object& object) override;
        void Visit(const TrivialType_T<long>& number) override;
        void Visit(const TrivialType_T<unsigned long long>& number) override;
        void Visit(const TrivialType_T<std::string>& string) override;
        void Visit(const TrivialType_T<bool>& boolean) override;
        void Visit(const Null& null) override;

        std::string text;
        int32_t kind;
    };

private:
    template <typename T> T& convertTo();
    template <typename T> const T& viewAs() const;

    Imp* imp;
};

class Object {
public:
    struct Member {
        Member() {}
        Member(const std::string& memberName, const UnknownElement& memberElement = UnknownElement())
            : name(memberName), element(memberElement) {}
        bool operator==(const Member& other) const { return name == other.name && element == other.element; }

        std::string name;
        UnknownElement element;
    };

    typedef LinkedList<Member> Members;
    typedef Members::Iterator iterator;
    typedef Members::Iterator const_iterator;

    bool Empty() const { return members.isEmpty(); }
    size_t Size() const { return members.size(); }
    iterator Begin() const { return members.begin(); }
    iterator End() const { return members.end(); }

    // The first member of that name, or End().
    iterator Find(const std::string& name) const;

    // Appends a copy; a second member of a name other than "Legacy Message" is
    // refused with a message and the position of the existing member is returned.
    iterator Insert(const Member& member);
    void InsertAll(const Object& other);

    // The element of the member of that name, appended as Null when missing. The
    // name "Legacy Message" always appends a new member.
    UnknownElement& operator[](const std::string& name);
    const UnknownElement& operator[](const std::string& name) const;

    void Clear() { members.clear(); }
    // Exchanges the members of two objects without copying them.
    void Swap(Object& other) { members.swap(other.members); }

    bool operator==(const Object& other) const;

private:
    iterator last() const;
    Members members;
};

class Array {
public:
    typedef LinkedList<UnknownElement> Elements;
    typedef Elements::Iterator iterator;
    typedef Elements::Iterator const_iterator;

    bool Empty() const { return elements.isEmpty(); }
    size_t Size() const { return elements.size(); }
    iterator Begin() const { return elements.begin(); }
    iterator End() const { return elements.end(); }

    // Appends a copy at the end and returns its position.
    iterator Insert(const UnknownElement& element);

    // Grows the array with Null elements up to the index first.
    UnknownElement& operator[](size_t index);
    const UnknownElement& operator[](size_t index) const;

    void Clear() { elements.clear(); }
    // Exchanges the elements of two arrays without copying them.
    void Swap(Array& other) { elements.swap(other.elements); }

    bool operator==(const Array& other) const;

private:
    Elements elements;
};

} // namespace json
