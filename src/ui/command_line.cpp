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
    const QCommandLineOption exportHistory(
        QStringLiteral("export-historie"),
        QStringLiteral("Uloží historii testů do složky SLOZKA jako dva soubory CSV (testy a odpovědi) a skončí."),
        QStringLiteral("SLOZKA"));
    const QCommandLineOption classWindow(QStringLiteral("trida"),
                                         QStringLiteral("Otevře přehled třídy ze serveru školy (skola.ini, "
                                                        "přihlášení učitele)."));
    QCommandLineOption quitAfterShow(QStringLiteral("quit-after-show"));
    quitAfterShow.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(check);
    parser.addOption(exportHistory);
    parser.addOption(classWindow);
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
    if (parsed && parser.isSet(exportHistory))
        return {.exportFolder = parser.value(exportHistory)};
    if (!parsed && unknownOptions == UnknownOptions::Report) {
        Print(stderr, parser.errorText() + QStringLiteral("\nNápovědu vypíše „%1 --help“.\n")
                                               .arg(QCoreApplication::applicationName()));
        return {.exitCode = 2};
    }
    return {.classWindow = parser.isSet(classWindow), .quitAfterShow = parser.isSet(quitAfterShow)};
}
