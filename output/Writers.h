// The three writers of reply trees: JSON text, text tables, and the silent
// writer of every other output mode. Each writes only through the sink.
#pragma once
#include <cstdint>
#include <string>

#include "base/LinkedList.h"
#include "output/Json.h"
#include "output/OutputSink.h"

namespace json {

// Visits forward to writeElement of the same kind.
class WriterBase : private ConstVisitor, public Writer {
public:
    void writeElement(const UnknownElement& element) override { element.Accept(*this); }
    using Writer::writeElement;

private:
    void Visit(const Array& array) override { writeElement(array); }
    void Visit(const Object& object) override { writeElement(object); }
    void Visit(const TrivialType_T<long>& number) override { writeElement(number); }
    void Visit(const TrivialType_T<unsigned long long>& number) override { writeElement(number); }
    void Visit(const TrivialType_T<std::string>& string) override { writeElement(string); }
    void Visit(const TrivialType_T<bool>& boolean) override { writeElement(boolean); }
    void Visit(const Null& null) override { writeElement(null); }
};

// Indented JSON, one tab per level.
class JWriter : public WriterBase {
public:
    JWriter() : depth(0) {}
    using WriterBase::writeElement;
    void writeElement(const Object& object) override;
    void writeElement(const Array& array) override;
    void writeElement(const TrivialType_T<std::string>& string) override;
    void writeElement(const TrivialType_T<long>& number) override;
    void writeElement(const TrivialType_T<unsigned long long>& number) override;
    void writeElement(const TrivialType_T<bool>& boolean) override;
    void writeElement(const Null& null) override;

private:
    void indent();
    uint32_t depth;
};

// Name = value lines, underlined headings for nested containers, and column
// tables for arrays of objects and for the members between "Begin Table" and
// "End Table".
class LWriter : public WriterBase {
public:
    LWriter() : inTable(0), gap(1) {}
    using WriterBase::writeElement;
    void writeElement(const Object& object) override;
    void writeElement(const Array& array) override;
    void writeElement(const TrivialType_T<std::string>& string) override;
    void writeElement(const TrivialType_T<long>& number) override;
    void writeElement(const TrivialType_T<unsigned long long>& number) override;
    void writeElement(const TrivialType_T<bool>& boolean) override;
    void writeElement(const Null& null) override;

private:
    void printDashLine();
    void printHeaderLine();
    void printValuesLine(LinkedList<std::string>& cells);
    void printCell(uint32_t column, const std::string& text, bool header);

    uint8_t inTable;
    LinkedList<uint32_t> widths;
    LinkedList<std::string> texts;
    LinkedList<uint32_t> rowCounters;
    LinkedList<uint32_t> kinds;
    uint32_t gap;
};

// Prints nothing at all.
class UnknowWriter : public WriterBase {
public:
    using WriterBase::writeElement;
    void writeElement(const Object&) override {}
    void writeElement(const Array&) override {}
    void writeElement(const TrivialType_T<std::string>&) override {}
    void writeElement(const TrivialType_T<long>&) override {}
    void writeElement(const TrivialType_T<unsigned long long>&) override {}
    void writeElement(const TrivialType_T<bool>&) override {}
    void writeElement(const Null&) override {}
};

} // namespace json
