// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "works_export/works_export.h"

#include "csv/csv_files.h"
#include "settings/whole_file.h"
#include "text/file_error.h"
#include "works_export/works_table.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zip.h>

#include <cerrno>
#include <string>

namespace verzant::works_export {

namespace {

// The group and the year are numbers; every other column is text.
bool IsNumberColumn(std::size_t column) { return column >= 5; }

// Callers pass the target rather than the scratch file, so the message names the file that was
// asked for. The reason is given without a full stop, which is added here.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason)
{
    throw FileError(file, "nelze zapsat: " + reason + ".");
}

int WriteCsv(const std::vector<WorkRow>& rows, const std::filesystem::path& file)
{
    // The header goes out as text, then one line a row. An empty group or year is still written,
    // as an empty raw cell, so every line keeps its seven columns.
    csv::CsvFileSet set;
    csv::CsvWriter& out = set.Add(file);
    out.TextRow({kHeader.begin(), kHeader.end()});
    for (const WorkRow& row : rows) {
        const auto cells = CellsOf(row);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const std::string cell = cells[column].toStdString();
            if (IsNumberColumn(column))
                out.Raw(cell);
            else
                out.Text(cell);
        }
        out.EndRow();
    }
    // Commit comes only after the last row, so an exception while the rows are being written
    // leaves the set uncommitted.
    set.Commit();
    return static_cast<int>(rows.size());
}

// A workbook is written to a file of its own; the bytes then replace the
// target whole.
void WriteXlsx(const std::vector<WorkRow>& rows, const std::filesystem::path& scratch,
               const std::filesystem::path& file)
{
    lxw_workbook* workbook = workbook_new(scratch.c_str());
    if (!workbook)
        Fail(file, FileErrorReason(errno));
    // The workbook owns the format and the sheet, and workbook_close frees them with it.
    lxw_format* header = workbook_add_format(workbook);
    format_set_bold(header);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Díla");
    lxw_error error = LXW_NO_ERROR;
    // Only the first error is kept and writing goes on, because throwing between here and
    // workbook_close would leave the workbook unfreed.
    const auto keep = [&error](lxw_error result) {
        if (error == LXW_NO_ERROR)
            error = result;
    };
    for (std::size_t column = 0; column < kHeader.size(); ++column)
        keep(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), std::string(kHeader[column]).c_str(),
                                    header));
    // Row 0 holds the header, so the works start at 1.
    lxw_row_t at = 1;
    for (const WorkRow& row : rows) {
        const auto cells = CellsOf(row);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            // The cell is left out; toInt() on an empty text gives 0, and a work without a year
            // would show the year 0.
            if (cells[column].isEmpty())
                continue;
            const auto col = static_cast<lxw_col_t>(column);
            if (IsNumberColumn(column))
                keep(worksheet_write_number(sheet, at, col, cells[column].toInt(), nullptr));
            else
                keep(worksheet_write_string(sheet, at, col, cells[column].toUtf8().constData(), nullptr));
        }
        ++at;
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // Cleared so that a value found after the close was set during it and not by some earlier
    // call.
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    // An error from a cell came first and is kept over the result of the close.
    if (error == LXW_NO_ERROR)
        error = closed;
    // The system's reason is preferred; the library's own text serves when errno stayed 0.
    if (error != LXW_NO_ERROR)
        Fail(file, errno != 0 ? FileErrorReason(errno) : lxw_strerror(error));
}

// Text for an element's content: the five XML escapes, and the blanks an
// OpenDocument paragraph would fold kept as its own elements.
std::string OdfText(const QString& text)
{
    std::string out;
    const std::string utf8 = text.toStdString();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == ' ') {
            // Counts the blanks from i on. Two blanks between letters give one plain blank and a
            // text:s with count 1; two at the start give a text:s with count 2 and no plain blank.
            std::size_t run = 1;
            while (i + run < utf8.size() && utf8[i + run] == ' ')
                ++run;
            // The first blank of a run inside the text is a blank; every
            // other one, and one at either end, is a <text:s/>.
            const bool inside = i > 0 && i + run < utf8.size();
            const std::size_t spaces = inside ? run - 1 : run;
            if (inside)
                out += ' ';
            if (spaces > 0)
                out += "<text:s text:c=\"" + std::to_string(spaces) + "\"/>";
            // The loop adds one more, so i lands on the first character after the run.
            i += run - 1;
        } else if (c == '\t') {
            out += "<text:tab/>";
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            // The cast to unsigned matters: the bytes of Czech letters are 0x80 and above, and as
            // a signed char they would be negative and dropped. An apostrophe also comes through
            // here as it is, which XML allows in an element's content.
            out += c;
        }
        // Other control characters are no XML: the program reads no such text.
    }
    return out;
}

std::string OdsContent(const std::vector<WorkRow>& rows)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Díla\">"
        "<table:table-column table:number-columns-repeated=\"7\"/>";
    // An empty value still gives an empty cell, so the columns after it keep their places. Digits
    // need no escaping, as CellsOf makes them with QString::number; all other text goes through
    // OdfText.
    const auto cell = [&xml](const QString& value, bool number) {
        if (value.isEmpty()) {
            xml += "<table:table-cell/>";
        } else if (number) {
            const std::string digits = value.toStdString();
            xml += "<table:table-cell office:value-type=\"float\" office:value=\"" + digits + "\"><text:p>" + digits +
                   "</text:p></table:table-cell>";
        } else {
            xml += "<table:table-cell office:value-type=\"string\"><text:p>" + OdfText(value) +
                   "</text:p></table:table-cell>";
        }
    };
    // The header uses the same lambda as the rows, with every cell as text.
    xml += "<table:table-row>";
    for (const std::string_view name : kHeader)
        cell(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), false);
    xml += "</table:table-row>";
    for (const WorkRow& row : rows) {
        xml += "<table:table-row>";
        const auto cells = CellsOf(row);
        for (std::size_t column = 0; column < cells.size(); ++column)
            cell(cells[column], IsNumberColumn(column));
        xml += "</table:table-row>";
    }
    xml += "</table:table></office:spreadsheet></office:body></office:document-content>\n";
    return xml;
}

// Stands both in the "mimetype" entry and in the manifest's entry for "/", so the two cannot
// differ.
constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// The path content.xml here must stay the same as the name given to add() in WriteOds.
const std::string kOdsManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\""
    " manifest:version=\"1.2\">"
    "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" +
    std::string(kOdsMimeType) +
    "\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>\n";

// An OpenDocument package: "mimetype" first and stored uncompressed, so that
// its type can be read at a fixed place, then the content and the manifest.
void WriteOds(const std::vector<WorkRow>& rows, const std::filesystem::path& scratch, const std::filesystem::path& file)
{
    int error = 0;
    zip_t* archive = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // Without an archive there is no handle to ask, so the error code is turned into text through
    // a zip_error_t. The text is copied before zip_error_fini releases it.
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const std::string text = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        Fail(file, text);
    }
    // Must live until zip_close: zip_source_buffer keeps a pointer to the bytes, and libzip reads
    // them only when the archive is closed.
    const std::string content = OdsContent(rows);
    const auto add = [archive](const char* name, std::string_view bytes, bool stored) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source)
            return false;
        // On success the archive takes over the source; on failure it still belongs to the caller
        // and is freed here.
        const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        const auto entry = static_cast<zip_uint64_t>(index);
        if (!stored)
            return zip_set_file_compression(archive, entry, ZIP_CM_DEFLATE, 0) == 0;
        // No extra fields either: readers look for the type at byte 38.
        return zip_set_file_compression(archive, entry, ZIP_CM_STORE, 0) == 0 &&
               zip_file_extra_field_delete(archive, entry, ZIP_EXTRA_FIELD_ALL, ZIP_FL_LOCAL | ZIP_FL_CENTRAL) == 0;
    };
    // Entries are written in the order added, so "mimetype" has to be first. Its local header
    // takes 30 bytes and its name 8, which puts the stored type at byte 38. The chain stops at the
    // first failure.
    const bool added = add("mimetype", kOdsMimeType, true) && add("content.xml", content, false) &&
                       add("META-INF/manifest.xml", kOdsManifest, false);
    if (!added) {
        // Copied first, as zip_discard frees the archive that holds the text.
        const std::string text = zip_strerror(archive);
        zip_discard(archive);
        Fail(file, text);
    }
    errno = 0;
    // The file is written here, so a full disk shows up now. A failed close leaves the archive
    // open, and it has to be discarded.
    if (zip_close(archive) != 0) {
        // Saved at once, before the calls below can change errno.
        const int reason = errno;
        const std::string text = zip_strerror(archive);
        zip_discard(archive);
        Fail(file, reason != 0 ? FileErrorReason(reason) : text);
    }
}

} // namespace

std::optional<SheetFormat> FormatOfFile(const std::filesystem::path& file)
{
    // Only the part from the last dot counts: "dila.csv.ODS" is an .ods file, and a file named
    // just ".csv" has no extension and gives nothing.
    const QString extension = QString::fromStdString(file.extension().string()).toLower();
    if (extension == QLatin1String(".csv"))
        return SheetFormat::Csv;
    if (extension == QLatin1String(".xlsx"))
        return SheetFormat::Xlsx;
    if (extension == QLatin1String(".ods"))
        return SheetFormat::Ods;
    return std::nullopt;
}

int ExportWorks(std::string_view database, const QStringList& topics, const std::filesystem::path& file,
                SheetFormat format)
{
    // The rows are read before any file is touched, so an exception here leaves the target alone.
    const std::vector<WorkRow> rows = ReadWorkRows(database, topics);
    if (format == SheetFormat::Csv)
        return WriteCsv(rows, file);
    // The folder is removed with the scratch file when this function ends, also by an exception.
    // Declared before the reader below, it is destroyed after it.
    const QTemporaryDir folder;
    if (!folder.isValid())
        Fail(file, "nelze vytvořit dočasnou složku");
    const std::filesystem::path scratch =
        std::filesystem::path(QFile::encodeName(folder.path()).toStdString()) / "export";
    if (format == SheetFormat::Xlsx)
        WriteXlsx(rows, scratch, file);
    else
        WriteOds(rows, scratch, file);
    // Both writers return only after a successful close and throw otherwise, so the scratch file
    // is complete here and the target has not been touched yet.
    ReadOnlyFile written(scratch);
    SaveWholeFile(file, written.ReadAll());
    // The header row is not counted.
    return static_cast<int>(rows.size());
}

} // namespace verzant::works_export
