// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QTranslator>
#include <cstdio>

namespace {

// The parser's own texts in Czech, whatever the user's language.
class CzechParserTexts : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        static const QHash<QByteArray, QString> texts{
            {"Usage: %1", QStringLiteral("Použití: %1")},
            {"Options:", QStringLiteral("Volby:")},
            {"Arguments:", QStringLiteral("Argumenty:")},
            {"[options]", QStringLiteral("[volby]")},
            {"Unknown option '%1'.", QStringLiteral("Neznámá volba „%1“.")},
            {"Unknown options: %1.", QStringLiteral("Neznámé volby: %1.")},
            {"Missing value after '%1'.", QStringLiteral("Za „%1“ chybí hodnota.")},
            {"Unexpected value after '%1'.", QStringLiteral("Za „%1“ nemá být hodnota.")},
        };
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        return texts.value(QByteArray(sourceText));
    }
    bool isEmpty() const override { return false; }
};

void Print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

CommandLineRequest ParseCommandLine(const QStringList& arguments, UnknownOptions unknownOptions)
{
    CzechParserTexts czech;
    QCoreApplication::installTranslator(&czech);
    struct RemoveTranslator {
        QTranslator* translator;
        ~RemoveTranslator() { QCoreApplication::removeTranslator(translator); }
    } removeTranslator{&czech};

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Verzant – zkoušení z literatury: program ukáže literární dílo a vy napíšete jeho autora."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Vypíše tuto nápovědu a skončí."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Vypíše verzi programu a skončí."));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Zkontroluje databázi děl SOUBOR (bez něj tu, kterou by program "
                                                  "použil), vypíše nalezené chyby a varování a skončí."));
    const QCommandLineOption paperTest(QStringLiteral("tisk-testu"),
                                       QStringLiteral("Uloží písemný test s klíčem jako PDF (bez okna): díla "
                                                      "vylosuje z okruhů --okruh (bez nich ze všech)."));
    const QCommandLineOption count(QStringLiteral("pocet"), QStringLiteral("Počet děl písemného testu."),
                                   QStringLiteral("N"));
    const QCommandLineOption topic(QStringLiteral("okruh"),
                                   QStringLiteral("Okruh, z něhož se losuje; lze zadat vícekrát."),
                                   QStringLiteral("NÁZEV"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Číslo losu: se stejným číslem vyjde týž test znovu."),
                                  QStringLiteral("S"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("vystup")},
                                    QStringLiteral("Soubor PDF, do něhož se test uloží."), QStringLiteral("SOUBOR"));
    const QCommandLineOption allForms(QStringLiteral("vsechny-tvary"),
                                      QStringLiteral("Klíč písemného testu uvede u každého díla i další uznávané "
                                                     "tvary jména autora."));
    const QCommandLineOption database(QStringLiteral("databaze"),
                                      QStringLiteral("Databáze děl pro --tisk-testu (bez ní ta, kterou by program "
                                                     "použil)."),
                                      QStringLiteral("SOUBOR"));
    const QCommandLineOption exportHistory(
        QStringLiteral("export-historie"),
        QStringLiteral("Uloží historii testů do složky SLOZKA jako dva soubory CSV (testy a odpovědi) a skončí."),
        QStringLiteral("SLOZKA"));
    const QCommandLineOption classWindow(QStringLiteral("trida"),
                                         QStringLiteral("Otevře přehled třídy ze serveru školy (skola.ini, "
                                                        "přihlášení učitele)."));
    const QCommandLineOption importList(
        QStringLiteral("import-seznamu"),
        QStringLiteral("Porovná školní seznam děl SOUBOR (.ods, .xlsx, .csv) s databází děl, vypíše výsledek "
                       "každého řádku a s -o DATABAZE uloží z něj databázi děl (okruh „Školní seznam“, s "
                       "--oddily okruhy podle oddílů seznamu)."),
        QStringLiteral("SOUBOR"));
    const QCommandLineOption sections(QStringLiteral("oddily"),
                                      QStringLiteral("Okruhy importované databáze podle oddílů seznamu."));
    QCommandLineOption quitAfterShow(QStringLiteral("quit-after-show"));
    quitAfterShow.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(check);
    for (const QCommandLineOption* option : {&paperTest, &count, &topic, &seed, &output, &allForms, &database})
        parser.addOption(*option);
    parser.addOption(exportHistory);
    parser.addOption(classWindow);
    parser.addOption(importList);
    parser.addOption(sections);
    parser.addOption(quitAfterShow);
    parser.addPositionalArgument(QStringLiteral("soubor"), QStringLiteral("Databáze děl pro --check."),
                                 QStringLiteral("[SOUBOR]"));

    const bool parsed = parser.parse(arguments);
    if (parser.isSet(help)) {
        Print(stdout, parser.helpText());
        return {.exitCode = 0};
    }
    if (parser.isSet(version)) {
        Print(stdout, QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return {.exitCode = 0};
    }
    if (parser.isSet(check)) {
        const QStringList files = parser.positionalArguments();
        if (files.size() > 1) {
            Print(stderr, QStringLiteral("Volba --check zkontroluje jen jeden soubor.\n"));
            return {.exitCode = 2};
        }
        return {.check = true, .checkFile = files.value(0)};
    }
    if (parser.isSet(paperTest)) {
        if (!parsed) {
            Print(stderr, parser.errorText() + u'\n');
            return {.exitCode = 2};
        }
        PaperTestRequest request;
        bool countValid = false;
        request.count = parser.value(count).toInt(&countValid);
        if (!countValid || request.count < 1) {
            Print(stderr, QStringLiteral("Volba --pocet chce kladný počet děl testu.\n"));
            return {.exitCode = 2};
        }
        if (parser.value(output).isEmpty()) {
            Print(stderr, QStringLiteral("Volba -o chce soubor PDF, do něhož se test uloží.\n"));
            return {.exitCode = 2};
        }
        request.output = parser.value(output);
        request.topics = parser.values(topic);
        if (parser.isSet(seed)) {
            bool seedValid = false;
            const uint value = parser.value(seed).toUInt(&seedValid);
            if (!seedValid) {
                Print(stderr, QStringLiteral("Volba --seed chce celé číslo od 0 do 4294967295.\n"));
                return {.exitCode = 2};
            }
            request.seed = value;
        }
        request.allForms = parser.isSet(allForms);
        return {.paperTest = request, .database = parser.value(database)};
    }
    if (parser.isSet(importList)) {
        if (!parsed) {
            Print(stderr, parser.errorText() + u'\n');
            return {.exitCode = 2};
        }
        return {.importList = CommandLineRequest::ImportList{.list = parser.value(importList),
                                                             .output = parser.value(output),
                                                             .sectionsAsTopics = parser.isSet(sections)}};
    }
    if (parsed && parser.isSet(exportHistory))
        return {.exportFolder = parser.value(exportHistory)};
    if (!parsed && unknownOptions == UnknownOptions::Report) {
        Print(stderr, parser.errorText() + QStringLiteral("\nNápovědu vypíše „%1 --help“.\n")
                                               .arg(QCoreApplication::applicationName()));
        return {.exitCode = 2};
    }
    return {.classWindow = parser.isSet(classWindow), .quitAfterShow = parser.isSet(quitAfterShow)};
}
