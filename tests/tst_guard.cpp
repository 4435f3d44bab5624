// The one guard around every handler: each kind of handler, failing in each way, shows one
// error box and the program goes on. The test runs under a plain QApplication, whose
// notify() catches nothing: a failure that got past the guard into Qt's frames would end
// the test program.
#include "coreutil.h"

#include "errors.h"
#include "guard.h"
#include "widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include <stdexcept>

namespace {

// Each value selects one throw in fail(). The last one throws a plain int, which no catch clause
// for an exception class would match, so the guard needs a way to stop that too.
enum class Failure { DomainError, StandardException, OtherValue };

// The handler's own step that fails.
void fail(Failure failure)
{
    switch (failure) {
    case Failure::DomainError:
        throw EConvertError(QStringLiteral("'abc' is not a valid integer value"));
    case Failure::StandardException:
        throw std::runtime_error("out of paper");
    case Failure::OtherValue:
        throw 42;
    }
}

// What one handler does: its failing step, then a step that must not run after it.
struct Handler {
    Failure failure = Failure::DomainError;
    bool failing = true;
    // Counts only the runs that got past the failing step. After two failing triggers and one good
    // one, runs is 3 and stepsAfter is 1.
    int stepsAfter = 0;
    int runs = 0;

    void operator()()
    {
        // Counted before the step that may throw, so that a failed run counts as well.
        ++runs;
        if (failing)
            fail(failure);
        ++stepsAfter;
    }
};

// A grid whose key, mouse and general event handlers run inside the guard.
class Grid : public QTableView
{
public:
    // The handler is held by reference and must outlive the grid. The model is a member because
    // setModel does not take ownership of it.
    explicit Grid(Handler &handler) : m_handler(handler)
    {
        m_model.setRowCount(3);
        m_model.setColumnCount(2);
        setModel(&m_model);
    }

    bool event(QEvent *event) override
    {
        // Only the posted user event goes to the handler. Everything else, key presses included,
        // must reach the base class, which passes it on to handlers such as keyPressEvent.
        if (event->type() != QEvent::User)
            return QTableView::event(event);
        guarded(m_handler);
        // The event counts as dealt with even when the handler failed, as the result of guarded()
        // is not looked at.
        return true;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The base class call stands inside the guard, after the handler: when the handler throws,
        // the grid's own response to the key is skipped too.
        guarded([&] {
            m_handler();
            QTableView::keyPressEvent(event);
        });
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        guarded([&] {
            m_handler();
            QTableView::mousePressEvent(event);
        });
    }

private:
    Handler &m_handler;
    QStandardItemModel m_model;
};

// A window whose timer and close handlers run inside the guard.
class Window : public QWidget
{
public:
    explicit Window(Handler &handler) : m_handler(handler) {}

    void startOneShot() { m_timer = startTimer(0); }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        // Timers other than the one started by startOneShot() are not the handler's business.
        if (event->timerId() != m_timer)
            return;
        // A timer of 0 ms repeats until it is killed. It is stopped before the handler runs, or it
        // could fire again from the event loop of an open error box, and one trigger would give
        // several runs.
        killTimer(m_timer);
        guarded(m_handler);
    }
    void closeEvent(QCloseEvent *event) override
    {
        guarded([&] {
            // A close event arrives accepted. Ignoring it first means that a handler that throws
            // leaves the window open, since accept() is reached only after the handler has come to
            // its end.
            event->ignore();
            m_handler();
            event->accept();
        });
    }

private:
    Handler &m_handler;
    int m_timer = 0;
};

} // namespace

// Lets the enum travel as a test data column and be read back with QFETCH. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Failure)

class TestGuard : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void oneBoxAndTheProgramGoesOn_data();
    void oneBoxAndTheProgramGoesOn();
    void handlerThatSucceedsShowsNothing();
    void guardedReportsTheOutcome();
    void memberFunctionsTakeTheSignalsArguments();

    // The test tools' own failures, each seen from a second run of this program.
    void toolFailuresFailTheTest_data();
    void toolFailuresFailTheTest();
    void wrongControlName();
    void unsavableScreenshot();
};

// Runs after every test function and data row, also after a failed one, so that a box left open
// does not disturb the next.
void TestGuard::cleanup()
{
    closeLeftoverDialogs();
}

void TestGuard::oneBoxAndTheProgramGoesOn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("text");

    const QStringList kinds{QStringLiteral("button click"), QStringLiteral("radio option"),
                            QStringLiteral("grid key"),     QStringLiteral("grid mouse"),
                            QStringLiteral("grid event"),   QStringLiteral("timer event"),
                            QStringLiteral("timer signal"), QStringLiteral("close event")};
    const struct {
        const char *name;
        Failure failure;
        // The text expected in the box. It ends in a full stop that the thrown message lacks: "out
        // of paper" is thrown and "out of paper." is expected.
        QString text;
    } failures[] = {
        {"domain error", Failure::DomainError, QStringLiteral("'abc' is not a valid integer value.")},
        {"std::exception", Failure::StandardException, QStringLiteral("out of paper.")},
        {"throw 42", Failure::OtherValue, QStringLiteral("Unknown exception.")},
    };
    // Eight kinds times three failures give 24 rows.
    for (const QString &kind : kinds) {
        for (const auto &f : failures)
            QTest::addRow("%s, %s", qPrintable(kind), f.name) << kind << f.failure << f.text;
    }
}

// Sets up a handler of the given kind and returns what triggers it once.
static std::function<void()> handlerOfKind(const QString &kind, Handler &handler, QWidget &window)
{
    if (kind == QLatin1String("button click")) {
        auto *button = new QPushButton(QStringLiteral("go"), &window);
        // The lambda refers to the test's own handler, so the counts land there and not in a copy,
        // and a later change of failing takes effect.
        QObject::connect(button, &QPushButton::clicked, &window, guard([&handler] { handler(); }));
        return [button] { QTest::mouseClick(button, Qt::LeftButton); };
    }
    if (kind == QLatin1String("radio option")) {
        // Two options of one parent: each trigger turns the other one on.
        auto *first = new RadioOption(&window);
        auto *second = new RadioOption(&window);
        first->move(0, 40);
        second->move(0, 70);
        QObject::connect(first, &RadioOption::turnedOn, &window, guard([&handler] { handler(); }));
        QObject::connect(second, &RadioOption::turnedOn, &window, guard([&handler] { handler(); }));
        // With both options off at the start, three triggers click first, second and first again.
        return [first, second] { QTest::mouseClick(first->isChecked() ? second : first, Qt::LeftButton); };
    }
    if (kind.startsWith(QLatin1String("grid"))) {
        auto *grid = new Grid(handler);
        // The window takes ownership of the grid here, because the grid's constructor has no
        // parent argument.
        grid->setParent(&window);
        grid->setGeometry(0, 100, 300, 150);
        if (kind == QLatin1String("grid key"))
            return [grid] { QTest::keyClick(grid, Qt::Key_Down); };
        // A table view gets its mouse events through its viewport, so the click is sent there and
        // not to the grid itself.
        if (kind == QLatin1String("grid mouse"))
            return [grid] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 10)); };
        // postEvent takes ownership of the event, hence a new one for each trigger. The handler
        // runs only once the event loop delivers it.
        return [grid] { QCoreApplication::postEvent(grid, new QEvent(QEvent::User)); };
    }
    if (kind == QLatin1String("timer signal"))
        return [&handler, &window] { QTimer::singleShot(0, &window, guard([&handler] { handler(); })); };
    // The timer and close events belong to a window of their own.
    auto *own = new Window(handler);
    // Qt::Window keeps it a separate top-level window although the parent owns and deletes it.
    own->setParent(&window, Qt::Window);
    own->resize(200, 100);
    own->show();
    if (kind == QLatin1String("timer event"))
        return [own] { own->startOneShot(); };
    return [own] {
        // A close that succeeded hides the window, so it is shown again before the next attempt.
        // After a refused close it is still open and this changes nothing.
        own->show();
        own->close();
    };
}

void TestGuard::oneBoxAndTheProgramGoesOn()
{
    QFETCH(QString, kind);
    QFETCH(Failure, failure);
    QFETCH(QString, text);

    // Declared before the window and so destroyed after it: the window's children hold references
    // to the handler.
    Handler handler;
    handler.failure = failure;
    QWidget window;
    window.resize(320, 260);
    const std::function<void()> trigger = handlerOfKind(kind, handler, window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Must exist before the trigger, because a click or a close runs the handler at once and the
    // call does not return until the error box has been answered.
    DialogAnswerer answerer;
    trigger();
    // Posted events and timers reach the handler only through the event loop, so the box is waited
    // for.
    QTRY_COMPARE(answerer.seen().size(), 1);
    QCOMPARE(describeDialog(answerer.seen().first()), errorBox(text));
    // The answerer may have recorded the box before it has closed. The counts are read once no
    // modal window is left.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(handler.runs, 1);
    QCOMPARE(handler.stepsAfter, 0);

    // The program goes on: the same handler fails again with a box of its own, and then
    // runs to its end once it no longer fails.
    trigger();
    QTRY_COMPARE(answerer.seen().size(), 2);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    handler.failing = false;
    trigger();
    // The third run succeeds: stepsAfter goes from 0 to 1, runs reaches 3, and the number of boxes
    // stays at 2.
    QTRY_COMPARE(handler.stepsAfter, 1);
    QCOMPARE(handler.runs, 3);
    QCOMPARE(answerer.seen().size(), 2);
}

void TestGuard::handlerThatSucceedsShowsNothing()
{
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("go"), &window);
    int runs = 0;
    connect(button, &QPushButton::clicked, &window, guard([&runs] { ++runs; }));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DialogAnswerer answerer;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    // Leaves time for a box that might open late, so that its absence means something.
    QTest::qWait(100);
    QVERIFY(answerer.seen().isEmpty());
}

void TestGuard::guardedReportsTheOutcome()
{
    DialogAnswerer answerer;
    // guarded() returns true when the function ran to its end and false when an exception was
    // stopped.
    QVERIFY(guarded([] {}));
    QVERIFY(!guarded([] { throw std::logic_error("broken"); }));
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("broken.")});
}

namespace {
class Receiver : public QObject
{
public:
    void take(const QString &text) { taken << text; }
    // Takes no argument although the signal carries a string: guard() has to accept a member
    // function with fewer parameters than the signal.
    void fails() { throw EPrinter(QStringLiteral("Printing in progress")); }
    QStringList taken;
};
} // namespace

void TestGuard::memberFunctionsTakeTheSignalsArguments()
{
    QObject sender;
    Receiver receiver;
    connect(&sender, &QObject::objectNameChanged, &receiver, guard(&receiver, &Receiver::take));
    connect(&sender, &QObject::objectNameChanged, &receiver, guard(&receiver, &Receiver::fails));
    DialogAnswerer answerer;
    // The signal calls both slots directly, within this call, so the results can be checked on the
    // next lines without waiting.
    sender.setObjectName(QStringLiteral("first"));
    QCOMPARE(receiver.taken, QStringList{QStringLiteral("first")});
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Printing in progress.")});
}

void TestGuard::toolFailuresFailTheTest_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong control name") << "wrongControlName"
                                        << "control nosuch not found in window";
    QTest::newRow("unsavable screenshot") << "unsavableScreenshot"
                                          << "could not be saved";
}

void TestGuard::toolFailuresFailTheTest()
{
    QFETCH(QString, function);
    QFETCH(QString, message);
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The variable marks the second run. Without it the two functions skip themselves, so the
    // ordinary run does not fail on purpose.
    environment.insert(QStringLiteral("KIOSK_TOOL_FAILURE"), function);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The function's name as an argument makes Qt Test run that function alone.
    run.start(QCoreApplication::applicationFilePath(), {function});
    QVERIFY(run.waitForFinished(60000));
    const QString output = QString::fromUtf8(run.readAll());
    // The failure must come as a test result with a non-zero exit code; a crash would not do.
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() != 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("FAIL!  : TestGuard::") + function + QStringLiteral("() ")),
             qPrintable(output));
    QVERIFY2(output.contains(message), qPrintable(output));
    // wrongControlName() prints this only if control() came back, so its absence shows that the
    // test stopped at the missing control.
    QVERIFY2(!output.contains(QStringLiteral("went on")), qPrintable(output));
}

// Run only as the second run of toolFailuresFailTheTest.
void TestGuard::wrongControlName()
{
    if (qEnvironmentVariable("KIOSK_TOOL_FAILURE") != QLatin1String("wrongControlName"))
        QSKIP("runs only inside toolFailuresFailTheTest");
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    control<QPushButton>(&window, "nosuch")->click();
    qInfo("went on");
}

void TestGuard::unsavableScreenshot()
{
    if (qEnvironmentVariable("KIOSK_TOOL_FAILURE") != QLatin1String("unsavableScreenshot"))
        QSKIP("runs only inside toolFailuresFailTheTest");
    QWidget window;
    window.resize(50, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // This check passes when saving fails and returns an empty path. The FAIL line that the first
    // run looks for must therefore come from saveScreenshot() itself.
    QVERIFY(saveScreenshot(&window, QStringLiteral("no/such/folder/shot")).isEmpty());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestGuard tc;
    QTEST_SET_MAIN_SOURCE_PATH
    try {
        // A MissingControl that leaves a test function and passes out of qExec is caught below.
        return QTest::qExec(&tc, argc, argv);
    } catch (const MissingControl &) {
        endAfterMissingControl();
    }
}

#include "tst_guard.moc"
