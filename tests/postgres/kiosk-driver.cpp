// One kiosk, started as the program starts, worked from another process: the test of two
// kiosks on one server runs two of these. Each line read from the standard input is one
// action on the price list, answered by one line on the standard output:
//
//     open               start-up, then "Прайс"        -> "ok ROWS"
//     click ROW COLUMN   a click on a cell             -> "ok"
//     type TEXT          the characters, one key each  -> "ok"
//     key NAME           Down, Up, Escape, Return, Tab, Insert, CtrlDelete -> "ok"
//     state              -> "row=R mark=M dialogs=N last=TEXT"
//     cell ROW COLUMN    -> the cell's text
//     shot NAME          a screenshot of the price list -> "ok" or "fail"
//     quit               the program's end
//
// Every dialog is answered with its first button (the error box's "OK", "Delete record?"'s
// "OK") and counted; line breaks in answers are written as "\n".
#include "testutil.h"

#include "Unit11.h"
#include "datasource.h"
#include "dbgrid.h"
#include "pricelistui.h"
#include "table.h"

#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using namespace pricelistui;

namespace {

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QString markName(DBGrid::Mark mark)
{
    switch (mark) {
    case DBGrid::Mark::Current:
        return QStringLiteral("current");
    case DBGrid::Mark::Editing:
        return QStringLiteral("editing");
    case DBGrid::Mark::Inserting:
        return QStringLiteral("inserting");
    default:
        return QStringLiteral("none");
    }
}

class Driver : public QObject
{
public:
    Driver() : m_input(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_input, &QSocketNotifier::activated, this, &Driver::readLine);
    }

private:
    void readLine()
    {
        QByteArray line;
        char c;
        while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
            line += c;
        if (line.isEmpty() && c != '\n') {
            quit(); // the test went away
            return;
        }
        const QString command = QString::fromUtf8(line);
        answer(run(command.section(QLatin1Char(' '), 0, 0), command.section(QLatin1Char(' '), 1)));
    }

    QString run(const QString &verb, const QString &rest)
    {
        if (verb == QLatin1String("open")) {
            DBGrid *g = open();
            return g ? QStringLiteral("ok %1").arg(g->model()->rowCount()) : QStringLiteral("fail");
        }
        if (!grid())
            return QStringLiteral("fail: not open");
        if (verb == QLatin1String("click")) {
            clickCell(rest.section(QLatin1Char(' '), 0, 0).toInt(), rest.section(QLatin1Char(' '), 1, 1).toInt());
            return QStringLiteral("ok");
        }
        if (verb == QLatin1String("type")) {
            type(rest);
            return QStringLiteral("ok");
        }
        if (verb == QLatin1String("key")) {
            static const QHash<QString, Qt::Key> keys = {
                {QStringLiteral("Down"), Qt::Key_Down},     {QStringLiteral("Up"), Qt::Key_Up},
                {QStringLiteral("Escape"), Qt::Key_Escape}, {QStringLiteral("Return"), Qt::Key_Return},
                {QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("Insert"), Qt::Key_Insert},
            };
            if (rest == QLatin1String("CtrlDelete"))
                key(Qt::Key_Delete, Qt::ControlModifier);
            else if (keys.contains(rest))
                key(keys.value(rest));
            else
                return QStringLiteral("fail: no key ") + rest;
            // The dialog a key opened has been answered before the answer goes.
            QElapsedTimer waited;
            waited.start();
            while (QApplication::activeModalWidget() && waited.elapsed() < 10000)
                QTest::qWait(20);
            return QApplication::activeModalWidget() ? QStringLiteral("fail: a dialog stays open")
                                                     : QStringLiteral("ok");
        }
        if (verb == QLatin1String("state")) {
            const int row = grid()->currentRowIndex();
            return QStringLiteral("row=%1 mark=%2 dialogs=%3 last=%4")
                .arg(row)
                .arg(markName(grid()->markOf(row)))
                .arg(m_answerer.seen().size())
                .arg(m_answerer.seen().isEmpty() ? QString() : oneLine(m_answerer.seen().constLast().text));
        }
        if (verb == QLatin1String("cell"))
            return oneLine(
                cell(rest.section(QLatin1Char(' '), 0, 0).toInt(), rest.section(QLatin1Char(' '), 1, 1).toInt()));
        if (verb == QLatin1String("shot"))
            return saveScreenshot(Form11, rest).isEmpty() ? QStringLiteral("fail") : QStringLiteral("ok");
        if (verb == QLatin1String("quit")) {
            quit();
            return QStringLiteral("ok");
        }
        return QStringLiteral("fail: unknown ") + verb;
    }

    void answer(const QString &text)
    {
        const QByteArray bytes = text.toUtf8() + '\n';
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    }

    void quit()
    {
        m_input.setEnabled(false);
        QTimer::singleShot(0, qApp, [] {
            stopKiosk();
            QCoreApplication::exit(0);
        });
    }

    QSocketNotifier m_input;
    DialogAnswerer m_answerer;
};

} // namespace

int main(int argc, char **argv)
{
    KioskApplication app(argc, argv);
    Driver driver;
    return app.exec();
}
