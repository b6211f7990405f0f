#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "output/Writers.h"

namespace json {

namespace {

const uint32_t kRightAligned = 2;
const size_t kStringBreak = 48;
const uint32_t kWidthProbeRow = 999;

bool isSizeColumn(const std::string& name) {
    return name == "SIZE" || name == "Size" || name == "size";
}

bool endsWithAmpersand(const std::string& name) {
    return !name.empty() && name[name.size() - 1] == '&';
}

std::string textForm(const UnknownElement& element, int32_t* kind = nullptr) {
    UnknownElement::const_toStringVisitor visitor;
    element.Accept(visitor);
    if (kind)
        *kind = visitor.kind;
    return visitor.text;
}

std::string nestedCellText(const std::string& name, uint32_t row) {
    char text[32];
    snprintf(text, sizeof(text), " %u>", row);
    return "<" + name + text;
}

bool isContainer(const UnknownElement& element) {
    return element.isObject() || element.isArray();
}

} // namespace

void LWriter::printCell(uint32_t column, const std::string& text, bool header) {
    uint32_t width = widths.at(column);
    uint32_t length = static_cast<uint32_t>(text.size());
    uint32_t padding = width > length ? width - length : 0;
    bool right = kinds.at(column) == kRightAligned;
    if (right)
        putcN(' ', padding);
    if (header && endsWithAmpersand(text))
        putcN(' ', length);
    else
        puts(text.c_str());
    if (!right)
        putcN(' ', padding);
    putcN(' ', gap);
}

void LWriter::printDashLine() {
    for (uint32_t column = 0; column < widths.size(); ++column) {
        putcN('-', widths.at(column));
        putcN('-', gap);
    }
}

void LWriter::printHeaderLine() {
    for (uint32_t column = 0; column < texts.size(); ++column)
        printCell(column, texts.at(column), true);
}

void LWriter::printValuesLine(LinkedList<std::string>& cells) {
    for (uint32_t column = 0; column < widths.size(); ++column)
        printCell(column, cells.at(column), false);
}

void LWriter::writeElement(const Object& object) {
    if (object.Empty())
        return;
    bool oneRowTable = false;
    LinkedList<std::string> cells;
    for (Object::iterator it = object.Begin(); !it.isEnd(); it.next()) {
        const std::string& name = it->name;
        const UnknownElement& element = it->element;
        if (name == "Begin Table") {
            oneRowTable = true;
            texts.clear();
            widths.clear();
            kinds.clear();
            cells.clear();
        } else if (name == "End Table") {
            oneRowTable = false;
            printHeaderLine();
            putc('\n');
            printDashLine();
            putc('\n');
            printValuesLine(cells);
            putc('\n');
            cells.clear();
        } else if (name == "Object Information") {
            continue;
        } else if (oneRowTable) {
            int32_t kind = 0;
            std::string text = textForm(element, &kind);
            uint32_t width = static_cast<uint32_t>(name.size());
            if (text.size() > width)
                width = static_cast<uint32_t>(text.size());
            texts.pushBack(name);
            widths.pushBack(width);
            kinds.pushBack(static_cast<uint32_t>(kind));
            cells.pushBack(text);
        } else if (name == kLegacyMessage || name == "Command Status" || name == "Response Data") {
            writeElement(element);
            putc('\n');
        } else if (isContainer(element)) {
            printf("\n%s%s", name.c_str(), " :\n");
            putcN('=', static_cast<uint32_t>(name.size()));
            putc('\n');
            writeElement(element);
            putc('\n');
        } else {
            std::string label = name;
            if (endsWithAmpersand(label))
                label.erase(label.size() - 1);
            printf("%s%s", label.c_str(), " = ");
            writeElement(element);
            putc('\n');
        }
    }
}

void LWriter::writeElement(const Array& array) {
    if (inTable || array.Empty())
        return;
    inTable = 1;
    putc('\n');
    const UnknownElement& first = *array.Begin();
    if (!first.isObject()) {
        inTable = 0;
        return;
    }

    // Columns: the members of every row in first-seen order (a row holds a
    // name once), so a row's members are matched by name, never by position.
    kinds.clear();
    texts.clear();
    widths.clear();
    rowCounters.clear();
    std::map<std::string, uint32_t> columnOf;
    std::vector<std::vector<uint32_t>> rowColumns; // per object row, the column of each member
    for (Array::iterator row = array.Begin(); !row.isEnd(); row.next()) {
        const UnknownElement& rowElement = *row;
        if (!rowElement.isObject())
            continue;
        const Object& members = rowElement;
        std::vector<uint32_t> placed;
        for (Object::iterator it = members.Begin(); !it.isEnd(); it.next()) {
            if (it->name == kLegacyMessage)
                continue;
            std::map<std::string, uint32_t>::iterator found = columnOf.find(it->name);
            if (found == columnOf.end()) {
                int32_t kind = 0;
                textForm(it->element, &kind);
                found = columnOf.insert(std::make_pair(it->name, static_cast<uint32_t>(texts.size()))).first;
                texts.pushBack(it->name);
                widths.pushBack(static_cast<uint32_t>(it->name.size()));
                rowCounters.pushBack(0);
                kinds.pushBack(isSizeColumn(it->name) ? kRightAligned : static_cast<uint32_t>(kind));
            }
            placed.push_back(found->second);
        }
        rowColumns.push_back(placed);
    }
    const uint32_t columns = texts.size();

    // Widths: each member widens its own column.
    size_t objectRow = 0;
    for (Array::iterator row = array.Begin(); !row.isEnd(); row.next()) {
        const UnknownElement& rowElement = *row;
        if (!rowElement.isObject())
            continue;
        const Object& members = rowElement;
        const std::vector<uint32_t>& placed = rowColumns.at(objectRow++);
        size_t m = 0;
        for (Object::iterator it = members.Begin(); !it.isEnd(); it.next()) {
            if (it->name == kLegacyMessage)
                continue;
            uint32_t column = placed.at(m++);
            std::string text =
                isContainer(it->element) ? nestedCellText(it->name, kWidthProbeRow) : textForm(it->element);
            if (text.size() > widths.at(column))
                widths.at(column) = static_cast<uint32_t>(text.size());
        }
    }

    printDashLine();
    putc('\n');
    printHeaderLine();
    putc('\n');
    printDashLine();
    putc('\n');

    // Rows, each value under its own column and an empty cell where the row
    // lacks the member; nested containers print after the table under their
    // cell text.
    LinkedList<std::string> pendingTexts;
    Array pendingElements;
    objectRow = 0;
    for (Array::iterator row = array.Begin(); !row.isEnd(); row.next()) {
        const UnknownElement& rowElement = *row;
        if (!rowElement.isObject())
            continue;
        const Object& members = rowElement;
        const std::vector<uint32_t>& placed = rowColumns.at(objectRow++);
        LinkedList<std::string> cells;
        for (uint32_t column = 0; column < columns; ++column)
            cells.pushBack(std::string());
        size_t m = 0;
        for (Object::iterator it = members.Begin(); !it.isEnd(); it.next()) {
            if (it->name == kLegacyMessage)
                continue;
            uint32_t column = placed.at(m++);
            std::string text;
            if (isContainer(it->element)) {
                text = nestedCellText(it->name, rowCounters.at(column));
                pendingTexts.pushBack(text);
                pendingElements.Insert(it->element);
            } else {
                text = textForm(it->element);
            }
            cells.at(column) = text;
            ++rowCounters.at(column);
        }
        printValuesLine(cells);
        putc('\n');
    }
    printDashLine();
    putc('\n');
    inTable = 0;

    LinkedList<std::string>::Iterator text = pendingTexts.begin();
    for (Array::iterator element = pendingElements.Begin(); !element.isEnd(); element.next(), text.next()) {
        printf("\n%s:\n", text->c_str());
        putcN('=', static_cast<uint32_t>(text->size()));
        putc('\n');
        writeElement(*element);
    }
}

void LWriter::writeElement(const TrivialType_T<std::string>& string) {
    const std::string& text = string.Value();
    if (string.Format() != 1) {
        puts(text.c_str());
        return;
    }
    putc('\n');
    for (size_t start = 0; start < text.size(); start += kStringBreak) {
        puts(text.substr(start, kStringBreak).c_str());
        if (start + kStringBreak <= text.size())
            putc('\n');
    }
}

void LWriter::writeElement(const TrivialType_T<long>& number) {
    long value = number.Value();
    if (value < 0)
        printf("%d", 255);
    else if (number.Format() == 1)
        printf("0x%lX", static_cast<unsigned long>(value));
    else
        printf("%ld", value);
}

void LWriter::writeElement(const TrivialType_T<unsigned long long>& number) {
    if (number.Format() == 2)
        printf("%lld", static_cast<long long>(number.Value()));
    else
        printf("%llu", number.Value());
}

void LWriter::writeElement(const TrivialType_T<bool>& boolean) {
    puts(boolean.Value() ? "true" : "false");
}

void LWriter::writeElement(const Null&) {
    puts("null");
}

} // namespace json
