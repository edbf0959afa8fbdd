// SPDX-FileCopyrightText: 2026 The Verzant developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The teacher's class window on a large class: 1,000 students × 50 tests
// (50,000 tests, 1,000,000 answers) on a throwaway PostgreSQL cluster. It
// measures the time from the window's construction to its first frame
// (open, saying "Načítám…"), to its students shown and to its tables filled
// (the answers judged again against a works database of 600 titles), beside
// the program's own start-up to its first frame (`verzant --quit-after-show`,
// the floor), and the longest the GUI thread went without running its
// events meanwhile.
//
//   verzant_class_window_bench [STUDENTS [TESTS]]
#include "class_window/form_trida.h"
#include "pg_cluster.h"
#include "temp_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Notes the first paint of the widget it watches.
class FirstPaint : public QObject {
public:
    bool at = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            at = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int students = arguments.size() > 1 ? arguments[1].toInt() : 1000;
    const int tests = arguments.size() > 2 ? arguments[2].toInt() : 50;

    PgCluster cluster;
    QFile schema(QStringLiteral(VERZANT_SCHOOL_SQL));
    if (!schema.open(QIODevice::ReadOnly))
        return 2;
    cluster.PsqlScript(schema.readAll());
    cluster.Psql(QStringLiteral("CREATE ROLE ucitel LOGIN IN ROLE verzant_ucitel"));
    // Straight into the tables, as zapis_test would store them.
    cluster.Psql(QStringLiteral(
                     "INSERT INTO verzant.tests (id, login, user_name, started, ended, database_path, database_records,"
                     " mode, clock_on, topics, works_in_test, good, bad, skipped, percentage, success, grade, end_reason)"
                     " SELECT gen_random_uuid(), 'zak' || s, 'zak' || s, now() - t * interval '1 day' - interval '4 minutes',"
                     " now() - t * interval '1 day', '/usr/share/verzant/verzant.ini', 600, 'classic', true,"
                     " ARRAY['Romantismus', 'Baroko'], 20, g, 20 - g, 0, verzant.percent_text(g, 20), g * 5,"
                     " verzant.grade_for(g), 'last_work'"
                     " FROM generate_series(1, %1) s, generate_series(1, %2) t, LATERAL (SELECT (s * 7 + t * 3) %% 21 AS g) x;"
                     " INSERT INTO verzant.answers (test_id, position, number, title, surname, first_name, outcome,"
                     " correct_authors, topic)"
                     " SELECT id, n, n, 'Dílo ' || (abs(hashtext(id::text || n)) %% 600), CASE WHEN n <= good THEN 'Autor'"
                     " ELSE 'Nevím' END, '', CASE WHEN n <= good THEN 'good' ELSE 'wrong' END, 'Autor',"
                     " CASE WHEN n %% 2 = 0 THEN 'Romantismus' ELSE 'Baroko' END"
                     " FROM verzant.tests, generate_series(1, 20) n;"
                     " INSERT INTO verzant.test_topics SELECT test_id, topic, count(*) FILTER (WHERE outcome = 'good'),"
                     " count(*) FROM verzant.answers GROUP BY test_id, topic; ANALYZE")
                     .arg(students)
                     .arg(tests)
                     .replace(QStringLiteral("%%"), QStringLiteral("%")));
    const TempFolder folder;
    std::string works = "-*-\r\nRomantismus\r\n";
    for (int title = 0; title < 600; ++title)
        works += "++\r\nD\xEDlo " + std::to_string(title) + "\r\nAutor\r\n\r\n";
    folder.Write("verzant.ini", works);

    // The floor: the program's start-up to its first frame, five times.
    std::vector<double> starts;
    for (int run = 0; run < 5; ++run) {
        QProcess program;
        QElapsedTimer started;
        started.start();
        program.start(QStringLiteral(VERZANT_PROGRAM), {QStringLiteral("--quit-after-show")});
        program.waitForFinished(30000);
        starts.push_back(started.nsecsElapsed() / 1e6);
    }
    std::sort(starts.begin(), starts.end());

    // Open: from the window's construction to its first frame, shown with
    // "Načítám…"; then its students' table filled, then every table and the
    // check.
    std::vector<double> opens;
    std::vector<double> studentsIn;
    std::vector<double> filled;
    double longestGap = 0;
    for (int run = 0; run < 5; ++run) {
        QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-%1").arg(run));
        server.setConnectOptions(cluster.ConnectOptions(QStringLiteral("ucitel")));
        if (!server.open())
            return 3;
        // A tick every 5 ms on the GUI thread: the gaps between them are
        // how long it went without its events.
        QElapsedTimer sinceTick;
        double gap = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QElapsedTimer opened;
        opened.start();
        {
            FormTrida window(server, folder / "verzant.ini");
            FirstPaint painted;
            window.installEventFilter(&painted);
            window.show();
            sinceTick.start();
            ticker.start(5);
            while (!painted.at)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            opens.push_back(opened.nsecsElapsed() / 1e6);
            if (!window.Nacitani->isVisible())
                std::printf("the window opened without its Načítám…\n");
            while (window.ZaciTable->rowCount() == 0 && !window.Settled())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            studentsIn.push_back(opened.nsecsElapsed() / 1e6);
            while (!window.Settled())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            filled.push_back(opened.nsecsElapsed() / 1e6);
            ticker.stop();
            if (run == 0)
                std::printf("students shown: %d\n", window.ZaciTable->rowCount());
        }
        longestGap = std::max(longestGap, gap);
        server.close();
        server = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench-%1").arg(run));
    }
    for (auto* times : {&opens, &studentsIn, &filled})
        std::sort(times->begin(), times->end());
    std::printf("%d students x %d tests\n", students, tests);
    std::printf("program start-up to first frame (median of 5): %.0f ms\n", starts[2]);
    std::printf("class window to its first frame, Načítám… (median of 5): %.1f ms (%.2f x the start-up)\n", opens[2],
                opens[2] / starts[2]);
    std::printf("class window to its students shown (median of 5): %.0f ms\n", studentsIn[2]);
    std::printf("class window to every table filled and checked (median of 5): %.0f ms\n", filled[2]);
    std::printf("longest the GUI thread went without its events: %.0f ms\n", longestGap);
    return 0;
}
