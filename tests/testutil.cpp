#include "testutil.h"

#include "Unit1.h"
#include "startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QWidget>

WorkDir::WorkDir(int files) : m_previous(QDir::currentPath())
{
    const QString assets = QStringLiteral(KIOSK_DEPLOY_ASSETS);
    if (files & Music)
        QFile::copy(assets + QStringLiteral("/1.mp3"), m_dir.filePath(QStringLiteral("1.mp3")));
    if (files & Picture)
        QFile::copy(assets + QStringLiteral("/1.gif"), m_dir.filePath(QStringLiteral("1.gif")));
    if (files & PriceList) {
        const QString db = m_dir.filePath(QStringLiteral("tavum.mdb"));
        QFile::copy(QStringLiteral(KIOSK_SEED_DB), db);
        QFile(db).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QDir::setCurrent(m_dir.path());
}

WorkDir::~WorkDir()
{
    QDir::setCurrent(m_previous);
}

void WorkDir::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

DialogAnswerer::DialogAnswerer(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer.start(25);
}

DialogAnswerer::~DialogAnswerer() = default;

void DialogAnswerer::pressButton(const QString &text)
{
    m_actions.append([text](QWidget *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == text) {
                    button->click();
                    return;
                }
            }
        }
        qWarning("no button %s in dialog", qPrintable(text));
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
    });
}

void DialogAnswerer::act(Action action)
{
    m_actions.append(std::move(action));
}

QStringList DialogAnswerer::texts() const
{
    QStringList list;
    for (const SeenDialog &d : m_seen)
        list << d.text;
    return list;
}

void DialogAnswerer::poll()
{
    QWidget *dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == m_current || !dialog->isVisible())
        return;
    m_current = dialog;
    SeenDialog seen;
    seen.title = dialog->windowTitle();
    seen.className = QString::fromLatin1(dialog->metaObject()->className());
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
    }
    m_seen.append(seen);
    Action action = m_actions.isEmpty() ? Action() : m_actions.takeFirst();
    QWidget *target = dialog;
    QTimer::singleShot(0, dialog, [this, action, target] {
        if (action) {
            action(target);
        } else if (auto *box = qobject_cast<QMessageBox *>(target)) {
            if (!box->buttons().isEmpty())
                box->buttons().first()->click();
        } else if (auto *d = qobject_cast<QDialog *>(target)) {
            d->accept();
        }
        m_current = nullptr;
    });
}

QWidget *settledFocus(QWidget *dialog)
{
    const auto settled = [dialog] {
        QWidget *focus = QApplication::focusWidget();
        return QApplication::activeWindow() == dialog && focus && focus->window() == dialog;
    };
    return QTest::qWaitFor(settled, 5000) ? QApplication::focusWidget() : nullptr;
}

QString saveScreenshot(QWidget *widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(KIOSK_SCREENSHOT_DIR));
    const QString path = QStringLiteral(KIOSK_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    QWidget *window = widget->window();
    QApplication::processEvents();
    window->grab().save(path);
    return path;
}

void startKiosk(int animationMs)
{
    TForm1::animationMs = animationMs;
    createScreens();
    startRunning();
    QApplication::processEvents();
}

void stopKiosk()
{
    closeLeftoverDialogs();
    destroyScreens();
}

void closeLeftoverDialogs()
{
    while (QWidget *dialog = QApplication::activeModalWidget()) {
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
        else
            dialog->close();
        QApplication::processEvents();
    }
}

const QStringList &workedExampleReceipt()
{
    static const QStringList lines{
        QString(48, u'-'),
        QStringLiteral("        Салон красоты \"ЛАВЕНТИРА\""),
        QString(48, u'-'),
        QStringLiteral("Прическа"),
        QStringLiteral("Цена: 1900тг"),
        QStringLiteral("      "),
        QStringLiteral("Массаж"),
        QStringLiteral("Цена: 2000тг"),
        QStringLiteral("      "),
        QString(44, u'-'),
        QStringLiteral("К оплате:       3900 тенге"),
    };
    return lines;
}

QString receiptText(const QStringList &lines)
{
    return lines.join(u'\n') + u'\n';
}
