// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_table.h"

#include "text/file_error.h"
#include "text/text_encoding.h"

#include <orcus/csv_parser.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/sax_parser.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <QLocale>
#include <zip.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

namespace verzant::school_list {

namespace ss = orcus::spreadsheet;

namespace {

// The apostrophe a CSV export puts before a text a spreadsheet would take
// for a formula (csv/csv_files.h) is not part of the text.
QString WithoutFormulaGuard(QString text)
{
    // The guard is stripped only when one of these characters follows it: "'=1+2" becomes "=1+2",
    // while "'t Hooft" and a lone apostrophe stay as they are.
    static const QString guarded = QStringLiteral("=+-@\t\r");
    if (text.size() >= 2 && text[0] == u'\'' && guarded.contains(text[1]))
        text.remove(0, 1);
    return text;
}

// A reading list has some hundreds of rows and a few columns; a file far
// beyond that (a few bytes can repeat a cell a million times) is refused
// rather than filling the memory.
constexpr std::size_t kMaxRows = 100'000;
constexpr std::size_t kMaxColumns = 100;
// A type of its own lets ReadSheetTable tell a table past the limits from a malformed file and
// word the two errors differently.
struct TooLarge : std::runtime_error {
    TooLarge() : std::runtime_error("tabulka má víc než 100 000 řádků nebo 100 sloupců") {}
};

// The one way the readers' callbacks store a cell, so the limits and the guard's removal hold for
// ODS, XLSX and CSV alike. Rows grow only as far as needed and may differ in length: a text at row
// 4, column 2 of an empty table makes five rows, the first four without cells and the last with
// three. A later text for the same cell replaces the earlier one.
void Put(SheetTable& table, std::size_t row, std::size_t column, QString text)
{
    // Checked before any resize, so an index far out costs no memory.
    if (row >= kMaxRows || column >= kMaxColumns)
        throw TooLarge{};
    if (table.rows.size() <= row)
        table.rows.resize(row + 1);
    auto& cells = table.rows[row];
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = WithoutFormulaGuard(std::move(text));
}

// The bound of 1e15 keeps the cast to long long in range and fails for NaN and infinities, which
// go to the locale instead. 1848.0 gives "1848" and 2.5 gives "2,5". Fifteen significant digits
// hide binary rounding, so 0.1 + 0.2 reads "0,3".
QString NumberText(double value)
{
    // A whole number (a year, "-430" before Christ) as digits, the rest as a
    // Czech spreadsheet shows it ("2,5").
    if (std::abs(value) < 1e15 && value == std::floor(value))
        return QString::number(static_cast<long long>(value));
    return QLocale(QLocale::Czech).toString(value, 'g', 15);
}

// The pool of texts that cells refer to by index. An index is a position in `strings`, so entries
// are added at the end and not removed or reordered.
class SharedStrings final : public ss::iface::import_shared_strings {
public:
    std::vector<QString> strings;

    // Repeated texts are stored again here: the caller counts positions, and merging two equal
    // entries would shift the index of every later one.
    std::size_t append(std::string_view s) override
    {
        strings.push_back(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
        return strings.size() - 1;
    }
    std::size_t add(std::string_view s) override
    {
        const QString text = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        // The current size is the index the text gets if it is new. With two strings stored, a new
        // text gets 2, and adding it again returns 2 without storing it twice.
        const auto [place, added] = indexOf_.try_emplace(text, strings.size());
        if (added)
            strings.push_back(text);
        return place->second;
    }
    void set_segment_font(std::size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
    // A text with mixed formatting arrives in pieces. They are joined as UTF-8 bytes and decoded
    // once at the commit, and the formatting calls above are ignored because only the text
    // matters.
    void append_segment(std::string_view s) override { segments_.append(s); }
    std::size_t commit_segments() override
    {
        const std::size_t index = append(segments_);
        // Emptied so the next formatted text does not begin with this one.
        segments_.clear();
        return index;
    }

private:
    std::map<QString, std::size_t> indexOf_;
    std::string segments_;
};

// Receives one sheet's cells from liborcus as display texts, whatever their type. The table is not
// final once reading ends: FirstSheetWithCells still has to shift cells past covered ones and
// spread the merged areas.
class Sheet final : public ss::iface::import_sheet, public ss::iface::import_sheet_properties {
public:
    Sheet(const SharedStrings& strings) : strings_(strings) {}

    SheetTable table;
    std::vector<ss::range_t> merged;

    // The sheet is its own properties object, so merged areas reported through that interface land
    // beside the cells they concern.
    ss::iface::import_sheet_properties* get_sheet_properties() override { return this; }

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override
    {
        Put(table, Index(row), Index(col), QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override
    {
        // The text is looked up at once, so the pool must already hold it when the cell arrives.
        // An index past its end stores nothing.
        if (index < strings_.strings.size())
            Put(table, Index(row), Index(col), strings_.strings[index]);
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override
    {
        Put(table, Index(row), Index(col), NumberText(value));
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override
    {
        Put(table, Index(row), Index(col), value ? QStringLiteral("PRAVDA") : QStringLiteral("NEPRAVDA"));
    }
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int, int, double) override
    {
        // Day first, as Czech dates are written, with the time dropped: 1 May 1836 becomes
        // "1.5.1836".
        Put(table, Index(row), Index(col), QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year));
    }
    void set_format(ss::row_t, ss::col_t, std::size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, std::size_t) override {}
    void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override
    {
        // Taken as a copy, since Put may reallocate the rows while the text is still being
        // written. `size` counts the cells below the source: row 3 with size 2 fills rows 4 and 5.
        const QString text = table.Cell(Index(row), Index(col));
        for (ss::row_t below = 1; below <= size; ++below)
            Put(table, Index(row + below), Index(col), text);
    }
    // The grid that liborcus is told of, in rows and columns. It is far larger than what Put
    // accepts, so the real limit is enforced there.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

    void set_column_width(ss::col_t, double, orcus::length_unit_t) override {}
    void set_column_hidden(ss::col_t, bool) override {}
    void set_row_height(ss::row_t, double, orcus::length_unit_t) override {}
    void set_row_hidden(ss::row_t, bool) override {}
    // Only remembered here. The text is spread after the whole sheet is read, when the top-left
    // cell is sure to have its content.
    void set_merge_cell_range(const ss::range_t& range) override { merged.push_back(range); }

    // Puts each cell of a row back after the covered cells liborcus passed
    // over (see CoveredCellsOfOds).
    void PlaceAfterCoveredCells(const std::vector<std::vector<bool>>& covered)
    {
        // Rows beyond the shape's last one have no covered cells and stay as read.
        for (std::size_t row = 0; row < table.rows.size() && row < covered.size(); ++row) {
            if (covered[row].empty())
                continue;
            std::vector<QString> placed;
            std::size_t column = 0;
            for (QString& cell : table.rows[row]) {
                // Skips to the next free column. With column 1 covered, the cells "A", "B" go to
                // columns 0 and 2, and column 1 stays empty until the merged text is spread into
                // it.
                while (column < covered[row].size() && covered[row][column])
                    ++column;
                if (column >= kMaxColumns)
                    throw TooLarge{};
                if (placed.size() <= column)
                    placed.resize(column + 1);
                placed[column++] = std::move(cell);
            }
            table.rows[row] = std::move(placed);
        }
    }

    // Every cell of a merged area shows its top-left text: a section merged
    // down over its works belongs to each of them.
    void SpreadMergedCells()
    {
        for (const ss::range_t& range : merged) {
            const QString text = table.Cell(Index(range.first.row), Index(range.first.column));
            // An empty corner has nothing to spread, and skipping it keeps a blank merged area
            // from enlarging the table.
            if (text.isEmpty())
                continue;
            for (ss::row_t row = range.first.row; row <= range.last.row; ++row) {
                for (ss::col_t col = range.first.column; col <= range.last.column; ++col)
                    Put(table, Index(row), Index(col), text);
            }
        }
    }

private:
    // Turns liborcus's signed indexes into unsigned ones. A negative index becomes 0 rather than
    // wrapping to a huge number.
    static std::size_t Index(int value) { return static_cast<std::size_t>(std::max(value, 0)); }
    const SharedStrings& strings_;
};

// The XLSX reader places each cell by its "A1" name. liborcus leaves the
// names to the formula engine (libixion, not installed with it): a cell name
// is letters and digits, the one rule needed here.
class CellNames final : public ss::iface::import_reference_resolver {
public:
    // Gives zero-based indexes on sheet 0, whichever sheet the name mentions: "List1!$B$12" loses
    // its sheet part and its dollar signs and becomes column 1, row 11.
    ss::src_address_t resolve_address(std::string_view name) override
    {
        // The last '!' is the divider, because a quoted sheet name may contain one itself.
        if (const auto mark = name.rfind('!'); mark != std::string_view::npos)
            name.remove_prefix(mark + 1);
        ss::src_address_t address{0, 0, 0};
        int column = 0;
        int row = 0;
        for (const char c : name) {
            // Letters count in base 26 without a zero: A is 1, Z is 26 and AA is 1 * 26 + 1 = 27,
            // so one is subtracted at the end.
            if (c >= 'A' && c <= 'Z')
                column = column * 26 + (c - 'A' + 1);
            else if (c >= 'a' && c <= 'z')
                column = column * 26 + (c - 'a' + 1);
            else if (c >= '0' && c <= '9')
                row = row * 10 + (c - '0');
            else if (c != '$')
                throw std::invalid_argument("cell name " + std::string(name));
            // Tested after each character, so a long run of letters or digits is refused before
            // the int can overflow. The last column allowed, XFD, is exactly 16384.
            if (column > 16384 || row > 1048576)
                throw std::invalid_argument("cell name " + std::string(name));
        }
        // A name lacking its letters or its digits leaves that count at 0, which is kept at index
        // 0 instead of -1.
        address.column = std::max(column - 1, 0);
        address.row = std::max(row - 1, 0);
        return address;
    }
    ss::src_range_t resolve_range(std::string_view range) override
    {
        // Without a colon the range is a single cell, and both of its ends are the same address.
        const auto colon = range.find(':');
        const ss::src_address_t first = resolve_address(range.substr(0, colon));
        return {first, colon == std::string_view::npos ? first : resolve_address(range.substr(colon + 1))};
    }
};

// The document as liborcus builds it: it asks here for the shared texts, the name resolver and a
// Sheet for each table. One string pool serves all the sheets, which hold a reference to it, so
// the workbook must outlive any reading into them.
class Workbook final : public ss::iface::import_factory {
public:
    // Held by pointer so that the addresses given to liborcus stay valid when the vector grows.
    // The order is that of appending, by which FirstSheetWithCells pairs sheets with their ODS
    // shapes.
    std::vector<std::unique_ptr<Sheet>> sheets;

    ss::iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override
    {
        return &cellNames_;
    }

    ss::iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override
    {
        sheets.push_back(std::make_unique<Sheet>(strings_));
        // Kept in step with `sheets`: a name's position is its sheet's position, which the lookup
        // by name relies on.
        names_.emplace_back(name);
        return sheets.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override
    {
        const auto found = std::find(names_.begin(), names_.end(), name);
        return found == names_.end() ? nullptr : sheets[static_cast<std::size_t>(found - names_.begin())].get();
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override
    {
        return index >= 0 && static_cast<std::size_t>(index) < sheets.size() ? sheets[index].get() : nullptr;
    }
    void finalize() override {}

private:
    SharedStrings strings_;
    CellNames cellNames_;
    std::vector<std::string> names_;
};

// liborcus 0.17 reads an ODS row's covered cells (the hidden part of a
// merged area, <table:covered-table-cell>) as no cells at all, so each cell
// after them comes one column early per covered cell, and it reports no
// merged areas. The sheets' content.xml, read again with liborcus's own zip
// and XML parsers, tells where the covered cells and the merged areas are.
struct OdsSheetShape {
    std::vector<std::vector<bool>> covered; // by row, by column
    std::vector<ss::range_t> merged;
};

// Handler for the XML parser that follows only rows, cells and their repeat and span counts. An
// element's attributes are reported before its start, so they wait in the members below until
// start_element uses them.
class OdsShapeReader {
public:
    std::vector<OdsSheetShape> sheets;

    void doctype(const orcus::sax::doctype_declaration&) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) {}
    void characters(std::string_view, bool) {}
    void attribute(const orcus::sax::parser_attribute& attribute)
    {
        if (attribute.ns != "table")
            return;
        // Reads a count between 1 and kMaxRows. Capping at each digit prevents overflow, so
        // "999999999" gives 100000, while "0", an empty value or one with a non-digit gives 1.
        const auto number = [&attribute]() {
            std::size_t value = 0;
            for (const char c : attribute.value) {
                if (c < '0' || c > '9')
                    return std::size_t{1};
                value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(c - '0'), kMaxRows);
            }
            return std::max<std::size_t>(value, 1);
        };
        if (attribute.name == "number-rows-repeated")
            rowsRepeated_ = number();
        else if (attribute.name == "number-columns-repeated")
            columnsRepeated_ = number();
        else if (attribute.name == "number-rows-spanned")
            rowsSpanned_ = number();
        else if (attribute.name == "number-columns-spanned")
            columnsSpanned_ = number();
    }
    void start_element(const orcus::sax::parser_element& element)
    {
        if (element.ns == "table" && element.name == "table") {
            sheets.emplace_back();
            row_ = 0;
        } else if (element.ns == "table" && element.name == "table-row" && !sheets.empty()) {
            column_ = 0;
            // Saved apart because the reset below clears the pending counts, and the row's own
            // count is needed again at its end, after its cells have been read.
            rowRepeats_ = rowsRepeated_;
        } else if (element.ns == "table" && (element.name == "table-cell" || element.name == "covered-table-cell") &&
                   !sheets.empty()) {
            if (element.name == "covered-table-cell" && row_ < kMaxRows) {
                auto& covered = sheets.back().covered;
                if (covered.size() <= row_)
                    covered.resize(row_ + 1);
                // Covered columns past the limit are not recorded, which bounds the row's size
                // however large the repeat count is.
                const std::size_t end = std::min(column_ + columnsRepeated_, kMaxColumns);
                if (covered[row_].size() < end)
                    covered[row_].resize(end);
                for (std::size_t column = column_; column < end; ++column)
                    covered[row_][column] = true;
            } else if ((rowsSpanned_ > 1 || columnsSpanned_ > 1) && row_ < kMaxRows && column_ < kMaxColumns) {
                const auto at = [](std::size_t value) { return static_cast<int>(std::min(value, kMaxRows)); };
                // Both ends are inclusive, hence the -1: a cell at row 1, column 0 spanning three
                // rows covers rows 1 to 3 of that column.
                sheets.back().merged.push_back(
                    {{at(row_), at(column_)}, {at(row_ + rowsSpanned_ - 1), at(column_ + columnsSpanned_ - 1)}});
            }
            column_ += columnsRepeated_;
        }
        // Done for every element, including those of no interest here, so a count does not leak
        // into the next element that lacks the attribute.
        rowsRepeated_ = columnsRepeated_ = rowsSpanned_ = columnsSpanned_ = 1;
    }
    void end_element(const orcus::sax::parser_element& element)
    {
        if (element.ns == "table" && element.name == "table-row" && !sheets.empty()) {
            // A repeated row repeats its covered cells.
            auto& covered = sheets.back().covered;
            if (row_ < covered.size() && rowRepeats_ > 1) {
                // `covered` ends at this row whenever it reaches it, so the resize only adds rows.
                // Row 4 repeated three times gives rows 5 and 6 the same covered columns. The
                // flags are copied first because the resize may move them.
                const std::vector<bool> same = covered[row_];
                covered.resize(std::min(row_ + rowRepeats_, kMaxRows), same);
            }
            row_ = std::min(row_ + rowRepeats_, kMaxRows);
        }
    }

private:
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    std::size_t rowRepeats_ = 1;
    std::size_t rowsRepeated_ = 1;
    std::size_t columnsRepeated_ = 1;
    std::size_t rowsSpanned_ = 1;
    std::size_t columnsSpanned_ = 1;
};

// Reads the archive a second time, apart from liborcus's own import. An archive without
// content.xml yields no shapes, and the sheets then keep their cells where the import put them.
std::vector<OdsSheetShape> ShapesOfOds(std::string_view bytes)
{
    orcus::zip_archive_stream_blob stream(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    orcus::zip_archive archive(&stream);
    archive.load();
    std::vector<unsigned char> content;
    if (!archive.read_file_entry("content.xml", content))
        return {};
    OdsShapeReader reader;
    orcus::sax_parser<OdsShapeReader> parser(reinterpret_cast<const char*>(content.data()), content.size(), reader);
    parser.parse();
    // `sheets` is a member of the reader, not a local variable, so without the move it would be
    // copied.
    return std::move(reader.sheets);
}

// liborcus 0.17 takes an archive entry's sizes from its directory on trust
// and allocates them at once: a few changed bytes ask for gigabytes. libzip
// reads the directory first, and an entry larger than the file it lies in,
// or beyond what a reading list needs, is refused.
constexpr std::uint64_t kMaxEntryBytes = 128ull << 20;

// Must run before liborcus opens the archive. It compares declared sizes only, without unpacking
// an entry, and answers false as well when libzip cannot open the archive.
bool ArchiveSizesAreSound(std::string_view bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads `bytes` in place and does not free it.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        // A successful open takes over the source, but after a failed one it still has to be freed
        // here.
        if (source)
            zip_source_free(source);
        return false;
    }
    bool sound = true;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; sound && i < entries; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // A size counts only when libzip marks it as known, so an entry with an unknown size is
        // refused too. The first bad entry ends the loop.
        sound = zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0 &&
                (stat.valid & ZIP_STAT_COMP_SIZE) && (stat.valid & ZIP_STAT_SIZE) && stat.comp_size <= bytes.size() &&
                stat.size <= kMaxEntryBytes;
    }
    zip_discard(archive); // frees the source too
    return sound;
}

// Finishes the sheets in document order and moves out the first one with any rows, so leading
// empty sheets are passed over. If none has rows, the result is an empty table. XLSX passes no
// shapes, as its merged areas come through set_merge_cell_range.
SheetTable FirstSheetWithCells(Workbook& book, const std::vector<OdsSheetShape>& shapes = {})
{
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        auto& sheet = book.sheets[i];
        if (i < shapes.size()) {
            // The shift must come before the merged texts are spread. Done afterwards, it would
            // take the filled-in copies for cells of their own and push them along too.
            sheet->PlaceAfterCoveredCells(shapes[i].covered);
            sheet->merged.insert(sheet->merged.end(), shapes[i].merged.begin(), shapes[i].merged.end());
        }
        sheet->SpreadMergedCells();
        if (!sheet->table.rows.empty())
            return std::move(sheet->table);
    }
    return {};
}

// Collects the CSV parser's cells by counting them, since they arrive without positions. The
// parser must be given UTF-8.
class CsvCells {
public:
    SheetTable table;

    void begin_parse() {}
    void end_parse() {}
    void begin_row() { column_ = 0; }
    void end_row() { ++row_; }
    void cell(const char* p, std::size_t n, bool)
    {
        // An empty cell is not stored but still advances the column, so its right-hand neighbours
        // keep their places and trailing separators do not widen the row.
        if (n > 0)
            Put(table, row_, column_, QString::fromUtf8(p, static_cast<qsizetype>(n)));
        ++column_;
    }

private:
    std::size_t row_ = 0;
    std::size_t column_ = 0;
};

// The separator a spreadsheet used: the one of ';', ',' and tab found most
// often outside quotes in the first lines.
char GuessSeparator(std::string_view text)
{
    std::array<std::size_t, 3> counts{};
    constexpr std::array<char, 3> separators{';', ',', '\t'};
    bool quoted = false;
    int lines = 0;
    for (const char c : text) {
        // A doubled quote inside a quoted text flips the state twice and so changes nothing.
        // Separators and line ends within quotes are not counted.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '\n' && ++lines == 20)
            break;
        else if (!quoted)
            for (std::size_t i = 0; i < separators.size(); ++i)
                counts[i] += c == separators[i];
    }
    // max_element returns the first of equal counts, so a tie goes to ';' before ',' before tab,
    // and a text with no separator at all gets ';'.
    return separators[static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin())];
}

} // namespace

// A position outside the table reads as empty text, so callers can treat rows of unequal length as
// a full grid.
QString SheetTable::Cell(std::size_t row, std::size_t column) const
{
    return row < rows.size() && column < rows[row].size() ? rows[row][column] : QString();
}

// The longest row decides, since rows end at their last stored cell. An empty table has width 0.
std::size_t SheetTable::Width() const
{
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    return width;
}

SheetTable ReadCsvTable(std::string_view bytes)
{
    // Removed before decoding so that the mark does not become part of the first cell, where it
    // would spoil a heading comparison.
    if (bytes.starts_with(kUtf8ByteOrderMark))
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    // The parser ends a row at LF alone; a CR before it is no part of a cell.
    QString decoded = DecodeText(bytes, DetectEncoding(bytes));
    decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Back to UTF-8 whatever the file's encoding was, as CsvCells decodes its cells from it. The
    // parser reads from this string, so it must live until parse() returns.
    const std::string text = decoded.toStdString();
    orcus::csv::parser_config config;
    config.delimiters.push_back(GuessSeparator(text));
    config.text_qualifier = '"';
    CsvCells cells;
    orcus::csv_parser<CsvCells> parser(text.data(), text.size(), cells, config);
    parser.parse();
    return std::move(cells.table);
}

// The content decides the format, not the file's extension: ODS is tried first, then XLSX, and
// what is not a ZIP archive is read as CSV. Errors raised while interpreting the bytes leave as
// FileError naming the file.
SheetTable ReadSheetTable(const std::filesystem::path& file)
{
    const std::string bytes = ReadOnlyFile(file).ReadAll();
    const auto* blob = reinterpret_cast<const unsigned char*>(bytes.data());
    try {
        Workbook book;
        if (bytes.starts_with("PK\x03\x04") && !ArchiveSizesAreSound(bytes))
            throw FileError(file, "nelze přečíst jako tabulku: archiv ZIP je poškozený nebo neúplný");
        if (orcus::orcus_ods::detect(blob, bytes.size())) {
            orcus::orcus_ods(&book).read_stream(bytes);
            // The shapes come from the same bytes, so their order matches that of the sheets just
            // imported.
            return FirstSheetWithCells(book, ShapesOfOds(bytes));
        }
        if (orcus::orcus_xlsx::detect(blob, bytes.size())) {
            orcus::orcus_xlsx(&book).read_stream(bytes);
            return FirstSheetWithCells(book);
        }
        // Reached when neither format recognised the archive. Without this test its binary content
        // would go on to be read as CSV text.
        if (bytes.starts_with("PK\x03\x04"))
            throw FileError(file, "nelze přečíst jako tabulku: je to archiv ZIP, ale ne celá tabulka ODS ani XLSX (je poškozený nebo neúplný?)");
        return ReadCsvTable(bytes);
    } catch (const FileError&) {
        // Passed on unchanged, since the last handler would otherwise wrap a message that is
        // already complete. TooLarge is also caught before std::exception, from which it derives.
        throw;
    } catch (const TooLarge& error) {
        throw FileError(file, std::string("nelze přečíst jako seznam děl: ") + error.what());
    } catch (const std::exception& error) {
        throw FileError(file, std::string("nelze přečíst jako tabulku (chyba ve formátu: ") + error.what() + ")");
    }
}

} // namespace verzant::school_list
