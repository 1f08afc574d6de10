#include "shell/printing/runningheads.h"

#include "engine/text/windows1252.h"

#include <QList>

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <vector>

// The web engine writes a PDF document in one piece: a table of every object's place, each page a
// dictionary of its own with its resources and its contents. The heads are added as a PDF update
// adds to a document: new objects (a font, the heads' drawing, a page tree of the pages kept) and
// new versions of the pages and of what they name, then a table of their places that leads back to
// the first one.

namespace morvane {
namespace {

// The heads are drawn in this built-in font of every PDF reader, in the code page of the catalogue.
const QByteArray kFontName = QByteArrayLiteral("MorvaneHeads");
const QByteArray kFont = QByteArrayLiteral("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                           "/Encoding /WinAnsiEncoding >>");
constexpr double kFontSize = 8;
// The widths of the font's characters from the space to the tilde, in thousandths of its size; the
// others are taken as wide as a small letter.
constexpr std::array<int, 95> kWidths{278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,
                                      556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,
                                      1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
                                      667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,
                                      333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,
                                      556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};
constexpr int kLetterWidth = 556;
// Between the heads on one line, in points.
constexpr double kGap = 24;
// The ellipsis of the code page, which ends a head cut short.
constexpr char kEllipsis = '\x85';

// How deep a page tree may go, against a document whose tree leads round in a circle.
constexpr int kDeepestTree = 64;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c)
{
    return c != '\0' && std::strchr("()<>[]{}/%", c) != nullptr;
}

qsizetype skipSpace(const QByteArray& text, qsizetype at)
{
    while (at < text.size()) {
        if (text[at] == '%') {
            while (at < text.size() && text[at] != '\n' && text[at] != '\r') {
                ++at;
            }
        } else if (isSpace(text[at])) {
            ++at;
        } else {
            break;
        }
    }
    return at;
}

qsizetype tokenEnd(const QByteArray& text, qsizetype at)
{
    while (at < text.size() && !isSpace(text[at]) && !isDelimiter(text[at])) {
        ++at;
    }
    return at;
}

bool isInteger(const QByteArray& token)
{
    bool number = false;
    token.toLongLong(&number);
    return number;
}

std::optional<qsizetype> valueEnd(const QByteArray& text, qsizetype at);

// The end of what follows the opening `open` up to its `close`, values between them.
std::optional<qsizetype> containerEnd(const QByteArray& text, qsizetype at, const QByteArray& close)
{
    // Every value read moves on, and reading past the end fails.
    while (true) {
        at = skipSpace(text, at);
        if (text.mid(at, close.size()) == close) {
            return at + close.size();
        }
        const std::optional<qsizetype> end = valueEnd(text, at);
        if (!end) {
            return std::nullopt;
        }
        at = *end;
    }
}

std::optional<qsizetype> stringEnd(const QByteArray& text, qsizetype at)
{
    int depth = 0;
    for (++at; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
        } else if (text[at] == '(') {
            ++depth;
        } else if (text[at] == ')' && depth-- == 0) {
            return at + 1;
        }
    }
    return std::nullopt;
}

// The end of the value that starts at `at`: a dictionary, an array, a string, a name, a number, a
// word, or an object's reference ("12 0 R").
std::optional<qsizetype> valueEnd(const QByteArray& text, qsizetype at)
{
    if (at >= text.size()) {
        return std::nullopt;
    }
    if (text.mid(at, 2) == "<<") {
        return containerEnd(text, at + 2, QByteArrayLiteral(">>"));
    }
    switch (text[at]) {
    case '[':
        return containerEnd(text, at + 1, QByteArrayLiteral("]"));
    case '(':
        return stringEnd(text, at);
    case '<': {
        const qsizetype close = text.indexOf('>', at);
        return close < 0 ? std::nullopt : std::optional<qsizetype>(close + 1);
    }
    case '/':
        return tokenEnd(text, at + 1);
    default:
        break;
    }
    const qsizetype end = tokenEnd(text, at);
    if (end == at) {
        return std::nullopt;
    }
    // A reference is two numbers and R.
    const QByteArray first = text.mid(at, end - at);
    const qsizetype second = skipSpace(text, end);
    const qsizetype secondEnd = tokenEnd(text, second);
    const qsizetype letter = skipSpace(text, secondEnd);
    if (isInteger(first) && secondEnd > second && isInteger(text.mid(second, secondEnd - second))
        && text.mid(letter, 1) == "R" && tokenEnd(text, letter) == letter + 1) {
        return letter + 1;
    }
    return end;
}

struct Entry {
    QByteArray key;
    qsizetype begin; // of the value
    qsizetype end;
};

// The entries of the dictionary that `dictionary` holds and nothing else, keys without their slash.
std::optional<std::vector<Entry>> entriesOf(const QByteArray& dictionary)
{
    if (!dictionary.startsWith("<<")) {
        return std::nullopt;
    }
    std::vector<Entry> entries;
    qsizetype at = 2;
    while (true) {
        at = skipSpace(dictionary, at);
        if (dictionary.mid(at, 2) == ">>") {
            return entries;
        }
        if (dictionary.mid(at, 1) != "/") {
            return std::nullopt;
        }
        const qsizetype keyEnd = tokenEnd(dictionary, at + 1);
        const qsizetype begin = skipSpace(dictionary, keyEnd);
        const std::optional<qsizetype> end = valueEnd(dictionary, begin);
        if (!end) {
            return std::nullopt;
        }
        entries.push_back(Entry{dictionary.mid(at + 1, keyEnd - at - 1), begin, *end});
        at = *end;
    }
}

std::optional<QByteArray> valueOf(const QByteArray& dictionary, const QByteArray& key)
{
    const std::optional<std::vector<Entry>> entries = entriesOf(dictionary);
    if (entries) {
        for (const Entry& entry : *entries) {
            if (entry.key == key) {
                return dictionary.mid(entry.begin, entry.end - entry.begin);
            }
        }
    }
    return std::nullopt;
}

// `dictionary` with `key` set to `value`, in place of any value it had.
std::optional<QByteArray> withValue(const QByteArray& dictionary, const QByteArray& key, const QByteArray& value)
{
    const std::optional<std::vector<Entry>> entries = entriesOf(dictionary);
    if (!entries) {
        return std::nullopt;
    }
    for (const Entry& entry : *entries) {
        if (entry.key == key) {
            return dictionary.left(entry.begin) + value + dictionary.mid(entry.end);
        }
    }
    const qsizetype close = dictionary.lastIndexOf(">>");
    return dictionary.left(close) + " /" + key + ' ' + value + ' ' + dictionary.mid(close);
}

QByteArray reference(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// The object `value` refers to, if it is a reference.
std::optional<int> referredTo(const QByteArray& value)
{
    const QList<QByteArray> parts = value.simplified().split(' ');
    if (parts.size() != 3 || parts[1] != "0" || parts[2] != "R") {
        return std::nullopt;
    }
    bool number = false;
    const int object = parts[0].toInt(&number);
    return number ? std::optional<int>(object) : std::nullopt;
}

std::vector<double> numbersIn(const QByteArray& array)
{
    std::vector<double> numbers;
    for (const QByteArray& part : array.mid(1, array.size() - 2).simplified().split(' ')) {
        bool number = false;
        const double value = part.toDouble(&number);
        if (number) {
            numbers.push_back(value);
        }
    }
    return numbers;
}

// A document as the web engine writes it, with the objects an update changes.
class Document final {
public:
    static std::optional<Document> read(const QByteArray& bytes);

    // The object's value: its new one once an update has changed it.
    std::optional<QByteArray> object(int number) const;
    void change(int number, QByteArray value) { changed_[number] = std::move(value); }
    int add(QByteArray value)
    {
        changed_[size_] = std::move(value);
        return size_++;
    }
    int reserve() { return size_++; }
    // The catalog, the object the document starts from.
    std::optional<int> root() const { return referredTo(valueOf(trailer_, "Root").value_or(QByteArray())); }
    std::optional<std::vector<int>> pages() const;
    QByteArray updated() const;

private:
    bool readTable(qsizetype at);
    bool collectPages(int node, int depth, std::set<int>& seen, std::vector<int>& pages) const;

    QByteArray bytes_;
    std::map<int, qsizetype> places_;
    std::map<int, QByteArray> changed_;
    int size_ = 0;
    qsizetype table_ = 0;
    QByteArray trailer_;
};

std::optional<Document> Document::read(const QByteArray& bytes)
{
    Document document;
    document.bytes_ = bytes;
    const qsizetype start = bytes.lastIndexOf("startxref");
    if (start < 0) {
        return std::nullopt;
    }
    const qsizetype number = skipSpace(bytes, start + 9);
    bool read = false;
    document.table_ = bytes.mid(number, tokenEnd(bytes, number) - number).toLongLong(&read);
    if (!read || !document.readTable(document.table_)) {
        return std::nullopt;
    }
    // An update of an update would need the tables before it; the web engine writes none.
    bool sized = false;
    document.size_ = valueOf(document.trailer_, "Size").value_or(QByteArray()).toInt(&sized);
    if (!sized || valueOf(document.trailer_, "Prev") || !valueOf(document.trailer_, "Root")) {
        return std::nullopt;
    }
    return document;
}

bool Document::readTable(qsizetype at)
{
    at = skipSpace(bytes_, at);
    if (bytes_.mid(at, 4) != "xref") {
        return false;
    }
    at += 4;
    while (true) {
        at = skipSpace(bytes_, at);
        if (bytes_.mid(at, 7) == "trailer") {
            const qsizetype begin = skipSpace(bytes_, at + 7);
            const std::optional<qsizetype> end = valueEnd(bytes_, begin);
            if (!end) {
                return false;
            }
            trailer_ = bytes_.mid(begin, *end - begin);
            return true;
        }
        const auto word = [&] {
            at = skipSpace(bytes_, at);
            const qsizetype end = tokenEnd(bytes_, at);
            QByteArray token = bytes_.mid(at, end - at);
            at = end;
            return token;
        };
        bool read = false;
        const int first = word().toInt(&read);
        const int count = read ? word().toInt(&read) : 0;
        if (!read || count < 0) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const qsizetype place = word().toLongLong(&read);
            const QByteArray generation = word();
            const QByteArray kind = word();
            if (!read || kind.isEmpty()) {
                return false;
            }
            if (kind == "n" && generation.toInt() == 0) {
                places_[first + i] = place;
            }
        }
    }
}

std::optional<QByteArray> Document::object(int number) const
{
    if (const auto changed = changed_.find(number); changed != changed_.end()) {
        return changed->second;
    }
    const auto place = places_.find(number);
    if (place == places_.end()) {
        return std::nullopt;
    }
    // "12 0 obj", then the value.
    qsizetype at = skipSpace(bytes_, place->second);
    for (const QByteArray& expected : {QByteArray::number(number), QByteArrayLiteral("0"), QByteArrayLiteral("obj")}) {
        const qsizetype end = tokenEnd(bytes_, at);
        if (bytes_.mid(at, end - at) != expected) {
            return std::nullopt;
        }
        at = skipSpace(bytes_, end);
    }
    const std::optional<qsizetype> end = valueEnd(bytes_, at);
    if (!end) {
        return std::nullopt;
    }
    return bytes_.mid(at, *end - at);
}

std::optional<std::vector<int>> Document::pages() const
{
    const std::optional<int> catalogObject = root();
    const std::optional<QByteArray> catalog = catalogObject ? object(*catalogObject) : std::nullopt;
    const std::optional<int> tree =
        catalog ? referredTo(valueOf(*catalog, "Pages").value_or(QByteArray())) : std::nullopt;
    std::vector<int> pages;
    std::set<int> seen;
    if (!tree || !collectPages(*tree, 0, seen, pages)) {
        return std::nullopt;
    }
    return pages;
}

bool Document::collectPages(int node, int depth, std::set<int>& seen, std::vector<int>& pages) const
{
    const std::optional<QByteArray> dictionary = object(node);
    if (depth > kDeepestTree || !seen.insert(node).second || !dictionary) {
        return false;
    }
    const QByteArray type = valueOf(*dictionary, "Type").value_or(QByteArray());
    if (type == "/Page") {
        pages.push_back(node);
        return true;
    }
    const std::optional<QByteArray> kids = valueOf(*dictionary, "Kids");
    if (type != "/Pages" || !kids || !kids->startsWith('[')) {
        return false;
    }
    for (qsizetype at = skipSpace(*kids, 1); kids->mid(at, 1) != "]"; at = skipSpace(*kids, at)) {
        const std::optional<qsizetype> end = valueEnd(*kids, at);
        const std::optional<int> kid = end ? referredTo(kids->mid(at, *end - at)) : std::nullopt;
        if (!kid || !collectPages(*kid, depth + 1, seen, pages)) {
            return false;
        }
        at = *end;
    }
    return true;
}

QByteArray Document::updated() const
{
    QByteArray out = bytes_;
    if (!out.endsWith('\n')) {
        out += '\n';
    }
    std::map<int, qsizetype> places;
    for (const auto& [number, value] : changed_) {
        places[number] = out.size();
        out += QByteArray::number(number) + " 0 obj\n" + value + "\nendobj\n";
    }
    const qsizetype table = out.size();
    out += "xref\n";
    for (auto run = places.begin(); run != places.end();) {
        auto end = std::next(run);
        while (end != places.end() && end->first == std::prev(end)->first + 1) {
            ++end;
        }
        out += QByteArray::number(run->first) + ' ' + QByteArray::number(std::distance(run, end)) + '\n';
        for (; run != end; ++run) {
            out += QByteArray::number(run->second).rightJustified(10, '0') + " 00000 n\r\n";
        }
    }
    QByteArray trailer = "<< /Size " + QByteArray::number(size_) + " /Root " + *valueOf(trailer_, "Root");
    if (const std::optional<QByteArray> info = valueOf(trailer_, "Info")) {
        trailer += " /Info " + *info;
    }
    trailer += " /Prev " + QByteArray::number(table_) + " >>";
    out += "trailer\n" + trailer + "\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return out;
}

// `text` in the code page of the font, a character the code page lacks as a question mark.
QByteArray inCodePage(const QString& text)
{
    QByteArray bytes;
    for (const char32_t c : text.toUcs4()) {
        bytes += static_cast<char>(windows1252Byte(c).value_or('?'));
    }
    return bytes;
}

double widthOf(const QByteArray& text)
{
    double width = 0;
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        width += code >= 32 && code < 32 + kWidths.size() ? kWidths[code - 32] : kLetterWidth;
    }
    return width * kFontSize / 1000;
}

// `text` cut short with an ellipsis where it is wider than `room`.
QByteArray fitted(QByteArray text, double room)
{
    if (widthOf(text) <= room) {
        return text;
    }
    while (!text.isEmpty() && widthOf(text + kEllipsis) > room) {
        text.chop(1);
    }
    return text.isEmpty() ? text : text + kEllipsis;
}

QByteArray pdfString(const QByteArray& text)
{
    QByteArray string = "(";
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')') {
            string += '\\';
        }
        string += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
    return string + ')';
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 2);
}

QByteArray stream(const QByteArray& contents)
{
    return "<< /Length " + QByteArray::number(contents.size()) + " >>\nstream\n" + contents + "\nendstream";
}

// The drawing of one page's heads, after the page's own (whose state the Q leaves behind), on the
// page of `box` (its corners, in points).
QByteArray headsDrawing(const RunningHeads& heads, const QMarginsF& margins, const std::vector<double>& box, int page,
                        int pages)
{
    const double left = box[0] + margins.left();
    const double right = box[2] - margins.right();
    const double room = right - left;
    // In the middle of the margins, the text's middle on the line.
    const double top = box[3] - margins.top() / 2 - kFontSize / 3;
    const double foot = box[1] + margins.bottom() / 2 - kFontSize / 3;

    const QByteArray date = inCodePage(heads.date);
    const QByteArray count = "Page " + QByteArray::number(page) + " of " + QByteArray::number(pages);
    const QByteArray title = fitted(inCodePage(heads.title), room - widthOf(date) - kGap);
    const QByteArray address = fitted(inCodePage(heads.address), room - widthOf(count) - kGap);
    const auto at = [](double x, double y, const QByteArray& text) {
        return "1 0 0 1 " + number(x) + ' ' + number(y) + " Tm " + pdfString(text) + " Tj\n";
    };
    return "Q\nq\nBT\n/" + kFontName + ' ' + number(kFontSize) + " Tf\n0.3 g\n" + at(left, top, title)
         + at(right - widthOf(date), top, date) + at(left, foot, address) + at(right - widthOf(count), foot, count)
         + "ET\nQ";
}

// The font added to the resources `resources` (a dictionary, or a reference to one) of a page.
std::optional<QByteArray> resourcesWithFont(Document& document, const QByteArray& resources, int font)
{
    if (const std::optional<int> held = referredTo(resources)) {
        const std::optional<QByteArray> dictionary = document.object(*held);
        const std::optional<QByteArray> changed =
            dictionary ? resourcesWithFont(document, *dictionary, font) : std::nullopt;
        if (!changed) {
            return std::nullopt;
        }
        document.change(*held, *changed);
        return resources;
    }
    const QByteArray fonts = valueOf(resources, "Font").value_or(QByteArrayLiteral("<< >>"));
    if (const std::optional<int> held = referredTo(fonts)) {
        const std::optional<QByteArray> dictionary = document.object(*held);
        const std::optional<QByteArray> changed =
            dictionary ? withValue(*dictionary, kFontName, reference(font)) : std::nullopt;
        if (!changed) {
            return std::nullopt;
        }
        document.change(*held, *changed);
        return resources;
    }
    const std::optional<QByteArray> changed = withValue(fonts, kFontName, reference(font));
    return changed ? withValue(resources, "Font", *changed) : std::nullopt;
}

// The objects every page's heads share: the tree of the pages kept, the font, and the drawing that
// keeps the page's own state from them.
struct Shared {
    int tree;
    int font;
    int save;
};

// The page's dictionary with its heads drawn after its contents.
std::optional<QByteArray> pageWithHeads(Document& document, const QByteArray& page, const RunningHeads& heads,
                                        const QMarginsF& margins, int number, int pages, const Shared& shared)
{
    const std::vector<double> box = numbersIn(valueOf(page, "MediaBox").value_or(QByteArray()));
    const std::optional<QByteArray> contents = valueOf(page, "Contents");
    if (box.size() != 4 || !contents) {
        return std::nullopt;
    }
    const int save = shared.save;
    const int font = shared.font;
    const int tree = shared.tree;
    const int drawing = document.add(stream(headsDrawing(heads, margins, box, number, pages)));
    const QByteArray own = contents->startsWith('[') ? contents->mid(1, contents->size() - 2) : *contents;
    std::optional<QByteArray> changed =
        withValue(page, "Contents", '[' + reference(save) + ' ' + own + ' ' + reference(drawing) + ']');
    const std::optional<QByteArray> resources =
        resourcesWithFont(document, valueOf(page, "Resources").value_or(QByteArrayLiteral("<< >>")), font);
    if (changed && resources) {
        changed = withValue(*changed, "Resources", *resources);
    }
    return changed ? withValue(*changed, "Parent", reference(tree)) : std::nullopt;
}

} // namespace

std::optional<QByteArray> withRunningHeads(const QByteArray& pdf, const RunningHeads& heads, const QMarginsF& margins,
                                           const std::function<bool(int page)>& kept)
{
    std::optional<Document> document = Document::read(pdf);
    const std::optional<std::vector<int>> pages = document ? document->pages() : std::nullopt;
    if (!pages) {
        return std::nullopt;
    }
    const std::optional<int> root = document->root();
    const std::optional<QByteArray> catalog = root ? document->object(*root) : std::nullopt;
    const Shared shared{document->reserve(), document->add(kFont), document->add(stream("q"))};
    const std::optional<QByteArray> catalogOfTheKept =
        catalog ? withValue(*catalog, "Pages", reference(shared.tree)) : std::nullopt;
    if (!catalogOfTheKept) {
        return std::nullopt;
    }
    document->change(*root, *catalogOfTheKept);
    QByteArray kids;
    int count = 0;
    for (std::size_t i = 0; i < pages->size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (!kept(number)) {
            continue;
        }
        const std::optional<QByteArray> page = document->object((*pages)[i]);
        const std::optional<QByteArray> changed =
            page ? pageWithHeads(*document, *page, heads, margins, number, static_cast<int>(pages->size()), shared)
                 : std::nullopt;
        if (!changed) {
            return std::nullopt;
        }
        document->change((*pages)[i], *changed);
        kids += reference((*pages)[i]) + ' ';
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    document->change(shared.tree,
                     "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(count) + " >>");
    return document->updated();
}

} // namespace morvane
