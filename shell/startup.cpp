#include "startup.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"
#include "errors.h"
#include "guard.h"
#include "pictures.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cxxabi.h>
#include <typeinfo>

namespace {

// Until start-up ends the screens take no input; the start-up error boxes do.
class StartupInputBlocker : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            if (auto *widget = qobject_cast<QWidget *>(watched))
                return qobject_cast<Form *>(widget->window()) != nullptr;
            return false;
        default:
            return false;
        }
    }
};

StartupInputBlocker *inputBlocker = nullptr;

template <typename T> void createScreen(T *&reference)
{
    reference = new T;
    guarded([reference] {
        reference->loaded();
        reference->FormCreate();
    });
}

QString exceptionClassName()
{
    try {
        throw;
    } catch (const Exception &e) {
        return QString::fromLatin1(e.className());
    } catch (const std::exception &e) {
        int status = 0;
        char *name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        const QString result = QString::fromLatin1(status == 0 ? name : typeid(e).name());
        free(name);
        return result;
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

QString exceptionMessage()
{
    try {
        throw;
    } catch (const Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

} // namespace

void createScreens()
{
    Q_INIT_RESOURCE(assets);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/kiosk.ico")));
    if (!inputBlocker) {
        inputBlocker = new StartupInputBlocker;
        qApp->installEventFilter(inputBlocker);
    }
    createScreen(Form1);
    createScreen(Form2);
    createScreen(Form3);
    createScreen(Form4);
    createScreen(Form5);
    createScreen(Form6);
    createScreen(Form7);
    createScreen(Form8);
    createScreen(Form9);
    createScreen(Form10);
    createScreen(Form11);
    createScreen(Form12);
    placeLoadedPictures();
}

void startRunning()
{
    if (inputBlocker) {
        qApp->removeEventFilter(inputBlocker);
        delete inputBlocker;
        inputBlocker = nullptr;
    }
    showScreen(Form1);
}

void destroyScreens()
{
    QList<Form *> screens = Form::screens();
    while (!screens.isEmpty())
        delete screens.takeLast();
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    Form7 = nullptr;
    Form8 = nullptr;
    Form9 = nullptr;
    Form10 = nullptr;
    Form11 = nullptr;
    Form12 = nullptr;
}

int runKiosk()
{
    try {
        createScreens();
    } catch (...) {
        const QString text = QStringLiteral("%1: %2").arg(exceptionClassName(), errorBoxText(exceptionMessage()));
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("ApplicationErrorBox"));
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
        destroyScreens();
        return 1;
    }
    startRunning();
    const int code = QApplication::exec();
    destroyScreens();
    return code;
}
