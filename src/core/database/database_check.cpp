// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "database_check.h"

#include "text/cp1250.h"
#include "text/file_error.h"
#include "works_scans.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace verzant {

namespace {

enum class LineEnd { CrLf, Lf, None };

struct FileLine {
    std::string_view raw; // without its line end, lone CRs still in it
    std::string text;     // as the program reads it
    LineEnd end = LineEnd::None;
};

// The same lines as the program's line reader gives, with what it hides.
std::vector<FileLine> SplitLines(std::string_view bytes)
{
    bytes = bytes.substr(0, bytes.find('\x1A'));
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    }
    std::vector<FileLine> lines;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        FileLine line;
        line.raw = bytes.substr(0, lf);
        if (lf == std::string_view::npos) {
            bytes = {};
        } else {
            line.end = line.raw.ends_with('\r') ? LineEnd::CrLf : LineEnd::Lf;
            if (line.end == LineEnd::CrLf) {
                line.raw.remove_suffix(1);
            }
            bytes.remove_prefix(lf + 1);
        }
        line.text.assign(line.raw);
        std::erase(line.text, '\r');
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsMarker(std::string_view line)
{
    return line == kTopicHeader || line == kRecordMarker;
}

bool IsBlank(std::string_view line)
{
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

QString Hex(unsigned char byte)
{
    return QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

// Texts from the file may hold "%1": every piece goes in in one pass.
QString Number(std::size_t value)
{
    return QString::number(value);
}

// The first byte of the line that is no text in the encoding, if any.
std::optional<unsigned char> FirstInvalidByte(std::string_view raw, TextEncoding encoding)
{
    for (std::size_t i = 0; i < raw.size();) {
        const auto byte = static_cast<unsigned char>(raw[i]);
        if (encoding == TextEncoding::Cp1250) {
            if (byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98) {
                return byte;
            }
            ++i;
        } else if (byte < 0x80) {
            ++i;
        } else {
            const std::size_t length = Utf8SequenceLength(raw.substr(i));
            if (length == 0) {
                return byte;
            }
            i += length;
        }
    }
    return std::nullopt;
}

struct Record {
    std::size_t line = 0; // index of its marker
    int topic = -1;       // -1 before the first topic header
    std::string title;
    std::string surname;
    std::string firstName;
};

bool IsRepeat(const Record& before, const Record& record)
{
    return before.surname == record.surname && before.firstName == record.firstName;
}

struct Topic {
    std::size_t line = 0; // index of its header
    std::string name;
    std::set<std::string> titles;
};

class Checker {
public:
    explicit Checker(std::string_view bytes)
        : lines_(SplitLines(bytes))
    {
        report_.encoding = DetectEncoding(bytes);
    }

    CheckReport Run()
    {
        if (report_.encoding == TextEncoding::Utf8) {
            Add(0, Severity::Warning,
                QStringLiteral("soubor je v kódování UTF-8: program ho čte správně, starší verze programu "
                               "ale čtou jen windows-1250"));
        }
        CheckBytesAndLineEnds();
        ReadStructure();
        if (report_.records == 0) {
            Add(0, Severity::Error,
                QStringLiteral("v souboru není žádný záznam (řádek „++“); program takový soubor odmítne"));
        }
        CheckRecords();
        CheckTopicSizes();
        std::stable_sort(report_.problems.begin(), report_.problems.end(),
                         [](const Problem& a, const Problem& b) { return a.line < b.line; });
        return std::move(report_);
    }

private:
    void Add(std::size_t index, Severity severity, const QString& text)
    {
        report_.problems.push_back(Problem{static_cast<int>(index) + 1, severity, text});
    }

    QString Text(std::string_view bytes) const { return DecodeText(bytes, report_.encoding); }

    // Wrong line ends usually come from one editor for the whole file: the
    // first such line stands for all of them.
    void CheckBytesAndLineEnds()
    {
        std::size_t lfOnly = 0;
        std::size_t loneCr = 0;
        std::size_t firstLfOnly = 0;
        std::size_t firstLoneCr = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const FileLine& line = lines_[i];
            if (line.end == LineEnd::Lf && lfOnly++ == 0) {
                firstLfOnly = i;
            }
            if (line.raw.find('\r') != std::string_view::npos && loneCr++ == 0) {
                firstLoneCr = i;
            }
            if (const auto byte = FirstInvalidByte(line.raw, report_.encoding)) {
                Add(i, Severity::Error,
                    QStringLiteral("bajt %1 není v kódování %2 žádný znak")
                        .arg(Hex(*byte), QString::fromLatin1(EncodingName(report_.encoding))));
            }
        }
        const auto onLines = [](std::size_t count) {
            return count == 1 ? QString() : QStringLiteral(" (tak je tomu na %1 řádcích)").arg(count);
        };
        if (lfOnly > 0) {
            Add(firstLfOnly, Severity::Error,
                QStringLiteral("řádek končí jen znakem LF místo CR LF") + onLines(lfOnly));
        }
        if (loneCr > 0) {
            Add(firstLoneCr, Severity::Error,
                QStringLiteral("znak CR bez LF za ním; program ho z řádku vynechá") + onLines(loneCr));
        }
    }

    void ReadStructure()
    {
        const std::size_t count = lines_.size();
        for (std::size_t i = 0; i < count;) {
            const std::string& text = lines_[i].text;
            if (text == kTopicHeader) {
                const bool nameLine = i + 1 < count && !IsMarker(lines_[i + 1].text);
                topics_.push_back(Topic{i, nameLine ? lines_[i + 1].text : std::string(), {}});
                if (!nameLine || IsBlank(lines_[i + 1].text)) {
                    Add(i, Severity::Error, QStringLiteral("značka okruhu „-*-“ nemá na dalším řádku název okruhu"));
                }
                i += nameLine ? 2 : 1;
            } else if (text == kRecordMarker) {
                ++report_.records;
                std::size_t fields = 0;
                while (fields < 3 && i + 1 + fields < count && !IsMarker(lines_[i + 1 + fields].text)) {
                    ++fields;
                }
                if (fields < 3) {
                    CutShort(i, fields);
                } else {
                    records_.push_back(Record{i, static_cast<int>(topics_.size()) - 1, lines_[i + 1].text,
                                              lines_[i + 2].text, lines_[i + 3].text});
                }
                i += 1 + fields;
            } else {
                ++i;
            }
        }
        report_.topics = static_cast<int>(topics_.size());
    }

    void CutShort(std::size_t marker, std::size_t fields)
    {
        static const char* const kMissing[] = {"název, příjmení i jméno", "příjmení a jméno", "jméno"};
        const QString missing = QString::fromUtf8(kMissing[fields]);
        const std::size_t next = marker + 1 + fields;
        if (next < lines_.size()) {
            Add(marker, Severity::Error,
                QStringLiteral("uvnitř záznamu stojí značka „%1“ (řádek %2): záznamu chybí %3; i prázdné "
                               "jméno musí mít svůj řádek")
                    .arg(Text(lines_[next].text), Number(next + 1), missing));
        } else {
            Add(marker, Severity::Error, QStringLiteral("záznam je neúplný, soubor končí: chybí %1").arg(missing));
        }
    }

    void CheckRecords()
    {
        std::map<std::string, const Record*> firstOfTitle;
        std::set<std::pair<std::string, int>> titleInTopicReported;
        std::map<std::tuple<int, std::string, std::string, std::string>, std::size_t> seen;
        // A record without a first name accepts any first name, so beside a
        // record of the same surname that has one it lets the other author's
        // name pass: each such record is reported, with the first record of
        // that surname that has a first name.
        std::map<QString, const Record*> firstNamedOfSurname;
        for (const Record& record : records_) {
            if (!record.firstName.empty())
                firstNamedOfSurname.try_emplace(CzechUpper(Text(record.surname)), &record);
        }
        // The draw takes a title's records standing one after another as one
        // work; a title whose records are apart counts once for each run.
        std::map<std::string, const Record*> lastOfTitle;
        std::set<std::string> apartReported;
        const Record* previous = nullptr;
        for (Record& record : records_) {
            const auto [last, firstRecord] = lastOfTitle.try_emplace(record.title, &record);
            if (!firstRecord && previous->title != record.title && last->second->topic == record.topic &&
                !IsRepeat(*last->second, record) && apartReported.insert(record.title).second) {
                Add(record.line, Severity::Warning,
                    QStringLiteral("záznamy díla „%1“ nestojí pod sebou (předchozí je na řádku %2): v testu by "
                                   "dílo přicházelo na řadu častěji než ostatní")
                        .arg(Text(record.title), Number(last->second->line + 1)));
            }
            last->second = &record;
            previous = &record;
            if (record.topic >= 0) {
                topics_[static_cast<std::size_t>(record.topic)].titles.insert(record.title);
                const auto [first, isNew] = firstOfTitle.try_emplace(record.title, &record);
                const Record& before = *first->second;
                if (!isNew && before.topic != record.topic &&
                    titleInTopicReported.emplace(record.title, record.topic).second) {
                    Add(record.line, Severity::Error,
                        QStringLiteral("dílo „%1“ je už v okruhu „%2“ (řádek %3)")
                            .arg(Text(record.title), TopicName(before.topic), Number(before.line + 1)));
                }
                const auto [same, unique] =
                    seen.try_emplace({record.topic, record.title, record.surname, record.firstName}, record.line);
                if (!unique) {
                    Add(record.line, Severity::Warning,
                        QStringLiteral("dílo „%1“ s týmž autorem je v tomto okruhu už na řádku %2")
                            .arg(Text(record.title), Number(same->second + 1)));
                }
            }
            if (record.firstName.empty()) {
                const auto named = firstNamedOfSurname.find(CzechUpper(Text(record.surname)));
                if (named != firstNamedOfSurname.end()) {
                    Add(record.line, Severity::Warning,
                        QStringLiteral("příjmení „%1“ tu nemá křestní jméno, na řádku %2 ano: u díla „%3“ by "
                                       "prošlo i křestní jméno jiného autora")
                            .arg(Text(record.surname), Number(named->second->line + 1), Text(record.title)));
                }
            }
        }
    }

    void CheckTopicSizes()
    {
        for (const Topic& topic : topics_) {
            if (topic.titles.size() < kFullTestWorks) {
                Add(topic.line, Severity::Warning,
                    QStringLiteral("okruh „%1“ má děl jen %2; test jen z tohoto okruhu bude mít méně než %3 otázek")
                        .arg(Text(topic.name), Number(topic.titles.size()), Number(kFullTestWorks)));
            }
        }
    }

    QString TopicName(int topic) const { return Text(topics_[static_cast<std::size_t>(topic)].name); }

    std::vector<FileLine> lines_;
    std::vector<Topic> topics_;
    std::vector<Record> records_;
    CheckReport report_;
};

} // namespace

int CheckReport::Count(Severity severity) const
{
    return static_cast<int>(std::count_if(problems.begin(), problems.end(),
                                          [severity](const Problem& problem) { return problem.severity == severity; }));
}

CheckReport CheckDatabaseBytes(std::string_view bytes)
{
    return Checker(bytes).Run();
}

CheckReport CheckDatabase(const std::filesystem::path& file)
{
    ReadOnlyFile input(file);
    return CheckDatabaseBytes(input.ReadAll());
}

QString ProblemLine(const QString& fileName, const Problem& problem)
{
    return QStringLiteral("%1:%2: %3: %4")
        .arg(fileName, QString::number(problem.line),
             problem.severity == Severity::Error ? QStringLiteral("chyba") : QStringLiteral("varování"), problem.text);
}

QString CheckSummary(const QString& fileName, const CheckReport& report)
{
    const int errors = report.Count(Severity::Error);
    const int warnings = report.Count(Severity::Warning);
    QString summary = QStringLiteral("%1: záznamů %2, okruhů %3, kódování %4; chyb %5, varování %6.")
                          .arg(fileName, QString::number(report.records), QString::number(report.topics),
                               QString::fromLatin1(EncodingName(report.encoding)), QString::number(errors),
                               QString::number(warnings));
    if (errors == 0 && warnings == 0) {
        summary += QStringLiteral(" Soubor je v pořádku.");
    }
    return summary;
}

int CheckExitCode(const CheckReport& report)
{
    return report.Count(Severity::Error) > 0 ? 1 : 0;
}

} // namespace verzant
