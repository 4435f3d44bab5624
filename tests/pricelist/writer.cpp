// A stream of row writes through the price list's table, for the kill test: it inserts,
// updates and deletes rows of its own (marked "kill" in "Услуга") until it is killed.
// Before each write it prints "will <write>", after the write is committed "done",
// each line flushed at once. Given STOP, it stops itself (SIGSTOP) once its STOP-th write
// is committed and before it says "done": a kill then lands between a commit and its report.
//
// Usage: pricelist_writer FILE RUN SEED [STOP]
#include "errors.h"
#include "sqliteengine.h"
#include "table.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>

namespace {

void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Waits for the table's answer to the opening or the write under way; raises a refusal.
void await(Table &table)
{
    QString error;
    QEventLoop loop;
    const auto refused = [&](const QString &message) {
        error = message;
        loop.quit();
    };
    QObject::connect(&table, &Table::opened, &loop, &QEventLoop::quit);
    QObject::connect(&table, &Table::openFailed, &loop, refused);
    QObject::connect(&table, &Table::writeFinished, &loop, refused);
    if (table.isOpening() || table.isBusy())
        loop.exec();
    if (!error.isEmpty())
        throw EDatabaseError(error);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: pricelist_writer FILE RUN SEED\n");
        return 2;
    }
    const QString run = QString::fromLocal8Bit(argv[2]);
    QRandomGenerator random(quint32(QByteArray(argv[3]).toULong()));
    const int stopAfter = argc > 4 ? QByteArray(argv[4]).toInt() : 0;
    try {
        Table table;
        table.setEngine(std::make_unique<SqliteEngine>(QString::fromLocal8Bit(argv[1])));
        table.setTableName(QStringLiteral("1"));
        table.open();
        await(table);
        const int service = table.findField(QStringLiteral("Услуга"));
        const int name = table.findField(QStringLiteral("Название"));
        const int price = table.findField(QStringLiteral("Цена(тг)"));
        const QString mark = QStringLiteral("kill");
        for (int i = 0;; ++i) {
            QVector<int> own;
            for (int r = 0; r < table.recordCount(); ++r) {
                if (table.value(r, service).toString() == mark)
                    own << r;
            }
            const double choice = random.generateDouble();
            const int value = int(random.bounded(100000));
            if (!own.isEmpty() && choice < 0.35) {
                const int row = own[int(random.bounded(own.size()))];
                const QString target = table.value(row, name).toString();
                table.moveTo(row);
                if (choice < 0.25) {
                    say(QStringLiteral("will update %1 %2").arg(value).arg(target));
                    table.edit();
                    table.setText(price, QString::number(value));
                    table.post();
                } else {
                    say(QStringLiteral("will delete 0 %1").arg(target));
                    table.remove();
                }
                await(table);
            } else {
                const QString added = QStringLiteral("run %1 row %2").arg(run).arg(i);
                say(QStringLiteral("will insert %1 %2").arg(value).arg(added));
                table.append();
                table.setText(service, mark);
                table.setText(name, added);
                table.setText(price, QString::number(value));
                table.post();
                await(table);
            }
            if (i + 1 == stopAfter)
                std::raise(SIGSTOP);
            say(QStringLiteral("done"));
        }
    } catch (const Exception &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
