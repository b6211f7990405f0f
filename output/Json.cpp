/*
 * Holds JSON values of any kind behind one element type and gives them copying, comparison,
 * conversion and a text form. Each element owns a heap holder that knows the real type, and the
 * kind is found by sending a visitor through Accept: the holder calls the overload for its type.
 * Mutable access turns an element into the requested kind, while const access leaves it alone and
 * falls back to shared empty values. Objects and arrays keep their elements in linked lists, so a
 * lookup by name or index walks from the front. A tree is therefore built through mutable access
 * and can be read through const access without being changed.
 */
#include "output/Json.h"

#include <cstdio>

namespace json {

// The extern declaration in the header gives this constant external linkage; without it a
// namespace-level const would be local to one source file.
const char* const kLegacyMessage = "Legacy Message";

// ---- the held value -------------------------------------------------------

class UnknownElement::Imp {
public:
    // Needed because the element deletes its holder through this base type.
    virtual ~Imp() {}
    virtual Imp* Clone() const = 0;
    virtual bool Compare(const Imp& other) const = 0;
    virtual void Accept(ConstVisitor& visitor) const = 0;
    virtual void Accept(Visitor& visitor) = 0;
};

// Ignores every kind by default, so a derived cast needs to override only the one it looks for.
class UnknownElement::CastVisitor : public Visitor {
public:
    void Visit(Array&) override {}
    void Visit(Object&) override {}
    void Visit(TrivialType_T<long>&) override {}
    void Visit(TrivialType_T<unsigned long long>&) override {}
    void Visit(TrivialType_T<std::string>&) override {}
    void Visit(TrivialType_T<bool>&) override {}
    void Visit(Null&) override {}
};

// Accepting this visitor works as a checked cast: element points at the held value when its kind
// is T and stays null otherwise. The pointer is borrowed and lasts only as long as the holder.
template <typename T> class UnknownElement::CastVisitor_T : public CastVisitor {
public:
    CastVisitor_T() : element(nullptr) {}
    using CastVisitor::Visit;
    void Visit(T& value) override { element = &value; }
    T* element;
};

// The read-only counterpart, for elements that may not be changed.
class UnknownElement::ConstCastVisitor : public ConstVisitor {
public:
    void Visit(const Array&) override {}
    void Visit(const Object&) override {}
    void Visit(const TrivialType_T<long>&) override {}
    void Visit(const TrivialType_T<unsigned long long>&) override {}
    void Visit(const TrivialType_T<std::string>&) override {}
    void Visit(const TrivialType_T<bool>&) override {}
    void Visit(const Null&) override {}
};

template <typename T> class UnknownElement::ConstCastVisitor_T : public ConstCastVisitor {
public:
    ConstCastVisitor_T() : element(nullptr) {}
    using ConstCastVisitor::Visit;
    void Visit(const T& value) override { element = &value; }
    const T* element;
};

// Stores its own copy of the value. Since T itself copies by value, cloning an Object or Array
// holder copies the whole subtree.
template <typename T> class UnknownElement::Imp_T : public UnknownElement::Imp {
public:
    explicit Imp_T(const T& v) : value(v) {}
    Imp* Clone() const override { return new Imp_T<T>(value); }
    // The other holder is cast to this one's kind first, so different kinds are unequal even with
    // the same number: a long 5 does not equal an unsigned long long 5.
    bool Compare(const Imp& other) const override {
        ConstCastVisitor_T<T> cast;
        other.Accept(cast);
        return cast.element && value == *cast.element;
    }
    void Accept(ConstVisitor& visitor) const override { visitor.Visit(value); }
    void Accept(Visitor& visitor) override { visitor.Visit(value); }

private:
    T value;
};

namespace {

// One constant per kind that lives until the program ends, so views can return a reference to it.
template <typename T> const T& emptyValue() {
    static const T value{};
    return value;
}

} // namespace

// ---- UnknownElement -------------------------------------------------------

UnknownElement::UnknownElement() : imp(new Imp_T<Null>(Null())) {}
UnknownElement::UnknownElement(const UnknownElement& other) : imp(other.imp ? other.imp->Clone() : nullptr) {}
UnknownElement::UnknownElement(const Object& object) : imp(new Imp_T<Object>(object)) {}
UnknownElement::UnknownElement(const Array& array) : imp(new Imp_T<Array>(array)) {}
// The whole scalar is copied, so its format flag comes along with the number.
UnknownElement::UnknownElement(const TrivialType_T<long>& number)
    : imp(new Imp_T<TrivialType_T<long>>(number)) {}
UnknownElement::UnknownElement(const TrivialType_T<unsigned long long>& number)
    : imp(new Imp_T<TrivialType_T<unsigned long long>>(number)) {}
UnknownElement::UnknownElement(const TrivialType_T<std::string>& string)
    : imp(new Imp_T<TrivialType_T<std::string>>(string)) {}
UnknownElement::UnknownElement(const TrivialType_T<bool>& boolean)
    : imp(new Imp_T<TrivialType_T<bool>>(boolean)) {}
UnknownElement::UnknownElement(const Null& null) : imp(new Imp_T<Null>(null)) {}

UnknownElement::~UnknownElement() {
    delete imp;
}

// Whatever the old value held is destroyed, so references taken into it earlier are no longer
// valid.
UnknownElement& UnknownElement::operator=(const UnknownElement& other) {
    if (this != &other) {
        // Clone first: the other element may live inside this one.
        Imp* copy = other.imp ? other.imp->Clone() : nullptr;
        delete imp;
        imp = copy;
    }
    return *this;
}

// Asking for another kind discards the old content: a String "x" used as an Object becomes an
// empty Object. The second Accept is needed to find the new value, as the assignment replaced the
// holder.
template <typename T> T& UnknownElement::convertTo() {
    CastVisitor_T<T> cast;
    Accept(cast);
    if (!cast.element) {
        *this = UnknownElement(T());
        Accept(cast);
    }
    if (!cast.element) {
        // Only when memory ran out: hand out a scratch value instead of null.
        static T scratch;
        // The scratch value is shared by all calls for this kind, so it is reset to hide what an
        // earlier caller wrote.
        scratch = T();
        return scratch;
    }
    return *cast.element;
}

// Never converts: a Number viewed as an Object gives the shared empty Object, and the Number
// stays.
template <typename T> const T& UnknownElement::viewAs() const {
    ConstCastVisitor_T<T> cast;
    Accept(cast);
    return cast.element ? *cast.element : emptyValue<T>();
}

UnknownElement::operator Object&() {
    return convertTo<Object>();
}
UnknownElement::operator Array&() {
    return convertTo<Array>();
}
UnknownElement::operator TrivialType_T<long>&() {
    return convertTo<TrivialType_T<long>>();
}
UnknownElement::operator TrivialType_T<unsigned long long>&() {
    return convertTo<TrivialType_T<unsigned long long>>();
}
UnknownElement::operator TrivialType_T<std::string>&() {
    return convertTo<TrivialType_T<std::string>>();
}
UnknownElement::operator TrivialType_T<bool>&() {
    return convertTo<TrivialType_T<bool>>();
}
UnknownElement::operator Null&() {
    return convertTo<Null>();
}

UnknownElement::operator const Object&() const {
    return viewAs<Object>();
}
UnknownElement::operator const Array&() const {
    return viewAs<Array>();
}
UnknownElement::operator const TrivialType_T<long>&() const {
    return viewAs<TrivialType_T<long>>();
}
UnknownElement::operator const TrivialType_T<unsigned long long>&() const {
    return viewAs<TrivialType_T<unsigned long long>>();
}
UnknownElement::operator const TrivialType_T<std::string>&() const {
    return viewAs<TrivialType_T<std::string>>();
}
UnknownElement::operator const TrivialType_T<bool>&() const {
    return viewAs<TrivialType_T<bool>>();
}
UnknownElement::operator const Null&() const {
    return viewAs<Null>();
}

// On a Null element this first makes an Object, then appends the member as Null, so chained names
// build nested objects on the way.
UnknownElement& UnknownElement::operator[](const std::string& name) {
    return convertTo<Object>()[name];
}
UnknownElement& UnknownElement::operator[](size_t index) {
    return convertTo<Array>()[index];
}
// Chained reads need no checks between steps: a missing member gives the shared Null, which is
// viewed as an empty Object and gives Null again.
const UnknownElement& UnknownElement::operator[](const std::string& name) const {
    return viewAs<Object>()[name];
}
const UnknownElement& UnknownElement::operator[](size_t index) const {
    return viewAs<Array>()[index];
}

void UnknownElement::Accept(ConstVisitor& visitor) const {
    if (imp)
        static_cast<const Imp*>(imp)->Accept(visitor);
    else
        visitor.Visit(emptyValue<Null>());
}

// The visitor may write to what it visits, so a missing holder is replaced by a real Null instead
// of the shared constant.
void UnknownElement::Accept(Visitor& visitor) {
    if (!imp)
        imp = new Imp_T<Null>(Null());
    if (imp)
        imp->Accept(visitor);
}

bool UnknownElement::operator==(const UnknownElement& other) const {
    // A missing holder equals a held Null, since isNull reports true for both.
    if (!imp || !other.imp)
        return isNull() && other.isNull();
    return imp->Compare(*other.imp);
}

bool UnknownElement::isObject() const {
    ConstCastVisitor_T<Object> cast;
    Accept(cast);
    return cast.element != nullptr;
}

bool UnknownElement::isArray() const {
    ConstCastVisitor_T<Array> cast;
    Accept(cast);
    return cast.element != nullptr;
}

bool UnknownElement::isNull() const {
    ConstCastVisitor_T<Null> cast;
    Accept(cast);
    return cast.element != nullptr;
}

// ---- text form -------------------------------------------------------------

void UnknownElement::const_toStringVisitor::Visit(const Array&) {
    text = "<Array>";
    kind = 1;
}

void UnknownElement::const_toStringVisitor::Visit(const Object&) {
    text = "<Object>";
    kind = 1;
}

void UnknownElement::const_toStringVisitor::Visit(const TrivialType_T<long>& number) {
    char buffer[32];
    long value = number.Value();
    // The sign is tested before the flag, so -1 gives "255" even with flag 1, while 26 with flag 1
    // gives "0x1A".
    if (value < 0)
        snprintf(buffer, sizeof(buffer), "%d", 255);
    else if (number.Format() == 1)
        snprintf(buffer, sizeof(buffer), "0x%lX", static_cast<unsigned long>(value));
    else
        snprintf(buffer, sizeof(buffer), "%ld", value);
    text = buffer;
    kind = 2;
}

void UnknownElement::const_toStringVisitor::Visit(const TrivialType_T<unsigned long long>& number) {
    char buffer[32];
    // Flag 2 reads the bits as signed: 18446744073709551615 prints as "-1", and in full with other
    // flags.
    if (number.Format() == 2)
        snprintf(buffer, sizeof(buffer), "%lld", static_cast<long long>(number.Value()));
    else
        snprintf(buffer, sizeof(buffer), "%llu", number.Value());
    text = buffer;
    kind = 2;
}

void UnknownElement::const_toStringVisitor::Visit(const TrivialType_T<std::string>& string) {
    text = string.Value();
    // Only flag 2 matters here, giving the string the kind of a number; flag 1 leaves the text
    // unbroken.
    kind = string.Format() == 2 ? 2 : 1;
}

void UnknownElement::const_toStringVisitor::Visit(const TrivialType_T<bool>& boolean) {
    text = boolean.Value() ? "true" : "false";
    kind = 1;
}

void UnknownElement::const_toStringVisitor::Visit(const Null&) {
    text = "<Null>";
    kind = 1;
}

// ---- Object ----------------------------------------------------------------

Object::iterator Object::Find(const std::string& name) const {
    for (iterator it = members.begin(); !it.isEnd(); it.next()) {
        if (it->name == name)
            return it;
    }
    return members.end();
}

Object::iterator Object::last() const {
    // Starting before the first member, a list of three takes three steps to reach the third.
    iterator it = members.beforeBegin();
    it.advance(members.size());
    return it;
}

Object::iterator Object::Insert(const Member& member) {
    // The repeatable name skips the search and is appended each time.
    if (member.name != kLegacyMessage) {
        iterator existing = Find(member.name);
        if (existing != End()) {
            ::puts("\nObject member already exists");
            return existing;
        }
    }
    members.pushBack(member);
    return last();
}

void Object::InsertAll(const Object& other) {
    // Without this test, repeatable members would be appended to the very list being walked.
    if (&other == this)
        return;
    // On a name clash the member already here keeps its value, as Insert refuses the newcomer.
    for (iterator it = other.Begin(); !it.isEnd(); it.next())
        Insert(*it);
}

UnknownElement& Object::operator[](const std::string& name) {
    if (name != kLegacyMessage) {
        iterator existing = Find(name);
        if (existing != End())
            return existing->element;
    }
    members.pushBack(Member(name));
    return last()->element;
}

// Never appends, not even for the repeatable name, where it returns the first such member.
const UnknownElement& Object::operator[](const std::string& name) const {
    iterator existing = Find(name);
    if (existing != End())
        return existing->element;
    static const UnknownElement null;
    return null;
}

bool Object::operator==(const Object& other) const {
    if (Size() != other.Size())
        return false;
    // Members are compared in pairs by position, so the same members in another order are unequal.
    // Equal sizes let the end test on one iterator serve for both.
    for (iterator a = Begin(), b = other.Begin(); !a.isEnd(); a.next(), b.next()) {
        if (!(*a == *b))
            return false;
    }
    return true;
}

// ---- Array -----------------------------------------------------------------

Array::iterator Array::Insert(const UnknownElement& element) {
    elements.pushBack(element);
    iterator it = elements.beforeBegin();
    it.advance(elements.size());
    return it;
}

UnknownElement& Array::operator[](size_t index) {
    // Index 2 on an empty array appends three Nulls, and the last of them is returned.
    while (elements.size() <= index) {
        size_t before = elements.size();
        elements.pushBack(UnknownElement());
        if (elements.size() == before)
            break; // out of memory
    }
    iterator it = elements.beforeBegin();
    it.advance(static_cast<uint32_t>(index + 1));
    return *it;
}

const UnknownElement& Array::operator[](size_t index) const {
    // Reading past the end leaves the size as it is.
    if (index >= elements.size()) {
        static const UnknownElement null;
        return null;
    }
    iterator it = elements.beforeBegin();
    // The walk starts before the first element, so index 0 takes one step.
    it.advance(static_cast<uint32_t>(index + 1));
    return *it;
}

bool Array::operator==(const Array& other) const {
    if (Size() != other.Size())
        return false;
    // Order counts here too, and nested elements are compared through their own equality.
    for (iterator a = Begin(), b = other.Begin(); !a.isEnd(); a.next(), b.next()) {
        if (!(*a == *b))
            return false;
    }
    return true;
}

} // namespace json
